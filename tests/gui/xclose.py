#!/usr/bin/python3
"""Sends WM_DELETE_WINDOW to a window, as a window manager does when the
user closes it: xclose.py WINDOW-ID (decimal or 0x hex)."""
import sys

from Xlib import X, display, protocol


def main():
    d = display.Display()
    w = d.create_resource_object("window", int(sys.argv[1], 0))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    ev = protocol.event.ClientMessage(window=w, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(ev, event_mask=X.NoEventMask)
    d.sync()


if __name__ == "__main__":
    main()
