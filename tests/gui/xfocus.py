#!/usr/bin/python3
"""Takes the keyboard focus away from every window, as clicking another
program would: xfocus.py."""
from Xlib import X, display


def main():
    d = display.Display()
    d.set_input_focus(X.NONE, X.RevertToNone, X.CurrentTime)
    d.sync()


if __name__ == "__main__":
    main()
