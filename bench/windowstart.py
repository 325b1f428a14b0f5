#!/usr/bin/python3
# Times how long a program takes to put its window on the screen: from the
# moment it is started until its top-level window is mapped, and until that
# window shows anything but its background (the first text drawn). Run on a
# private X server; prints the two medians in milliseconds. The program
# should wait once it has drawn (an INPUT), as the window closes when it ends.
#
#   windowstart.py RUNS COMMAND...
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def once(command):
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, WTW_DISPLAY="gui"))
    mapped = drawn = None
    window = None
    deadline = start + 10
    try:
        while mapped is None and time.monotonic() < deadline:
            while d.pending_events():
                e = d.next_event()
                if e.type == X.MapNotify and e.window.get_attributes().map_state == X.IsViewable:
                    window = e.window
                    mapped = time.monotonic()
                    break
            if mapped is None:
                time.sleep(0.0002)
        # The first image of the window that is not all one colour.
        while window is not None and drawn is None and time.monotonic() < deadline:
            try:
                g = window.get_geometry()
                img = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
            except Exception:
                break  # the window is gone: the program ended
            if img and img.count(img[:4]) * 4 != len(img):
                drawn = time.monotonic()
            else:
                time.sleep(0.0005)
    finally:
        child.kill()
        child.wait()
        d.close()
    if mapped is None or drawn is None:
        return None
    return (mapped - start) * 1000, (drawn - start) * 1000


def main():
    runs = int(sys.argv[1])
    command = sys.argv[2:]
    results = [r for r in (once(command) for _ in range(runs)) if r]
    if not results:
        print("no window")
        return 1
    print("%.1f %.1f" % (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
