#!/usr/bin/python3
"""Compares the result list in a screenshot of the compiler window with the
listing the compiler printed: listlines.py SHOT.png LISTING.txt

The list is the framed white box below the buttons: its top and bottom
frame are the first and last pixels that are not white in the column three
quarters across the window (nothing else is drawn there), its left and
right frame the outermost ones in its middle row. Inside it every run of rows with dark pixels is one text
line. The listing's lines that are not blank must show as such runs, with
the blank lines as the gaps between them, as far as the box holds lines.
Exits 0 when they agree; otherwise prints what it saw."""
import subprocess
import sys

DARK = 100  # text
WHITE = 245  # anything below is drawn


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-colorspace", "gray", "-depth", "8", "gray:-"],
                         check=True, capture_output=True).stdout
    return w, h, raw


def main():
    w, h, raw = pixels(sys.argv[1])
    px = lambda x, y: raw[y * w + x]
    col = w * 3 // 4
    drawn = [y for y in range(h) if px(col, y) < WHITE]
    if len(drawn) < 2 or drawn[-1] - drawn[0] < 50:
        print("no list box found")
        return 1
    top, bottom = drawn[0], drawn[-1]
    mid = (top + bottom) // 2
    left = next((x for x in range(w) if px(x, mid) < WHITE), None)
    right = next((x for x in range(w - 1, -1, -1) if px(x, mid) < WHITE), None)
    if left is None or right - left < 50:
        print("no list box found")
        return 1

    # Rows with text, inside the frame (a few pixels of border left out).
    rows = [any(px(x, y) < DARK for x in range(left + 4, right - 20))
            for y in range(top + 3, bottom - 2)]
    bands = []
    for i, r in enumerate(rows):
        if r and (i == 0 or not rows[i - 1]):
            bands.append([i, i])
        elif r:
            bands[-1][1] = i

    lines = open(sys.argv[2]).read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not bands:
        print("the list shows no text; the listing has %d lines" % len(lines))
        return 1
    # Line height from the first two lines of the listing, which are never blank.
    if len(bands) < 2:
        print("the list shows %d text line(s)" % len(bands))
        return 1
    step = bands[1][0] - bands[0][0]
    shown = set()
    for b in bands:
        shown.add(round((b[0] - bands[0][0]) / step))
    visible = (bottom - top) // step
    want = {i for i, l in enumerate(lines[:visible]) if l.strip()}
    if shown != want:
        print("list rows with text: %s; listing lines with text: %s" % (sorted(shown), sorted(want)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
