#!/usr/bin/python3
"""A frame of code page 437 box, block and picture characters in several
colours, as a BASIC program and as the cells it leaves, and a check of a
screenshot of its window against those cells.

  cellpicture.py program                       the BASIC program, on stdout
  cellpicture.py check SHOT.png CELLW CELLH    exit 0 when the picture matches

The check compares every pixel of every cell with the cell's two colours
(glyph pixels in the foreground, the rest in the background; blanks only
background, full blocks only foreground) and, where two box characters
meet, the pixels on both sides of the edge between them: a line leaving one
cell must go on in the next at the same place."""
import subprocess
import sys
import unicodedata

COLS, ROWS = 24, 12  # the text window: REM WINDOWS SIZE 1,1,24,12
PALETTE = [(0, 0, 0), (0, 0, 0xC0), (0, 0xC0, 0), (0, 0xC0, 0xC0), (0xC0, 0, 0), (0xC0, 0, 0xC0),
           (0xC0, 0xC0, 0), (0xC0, 0xC0, 0xC0), (0x60, 0x60, 0x60), (0, 0, 0xFF), (0, 0xFF, 0),
           (0, 0xFF, 0xFF), (0xFF, 0, 0), (0xFF, 0, 0xFF), (0xFF, 0xFF, 0), (0xFF, 0xFF, 0xFF)]


def text(s):
    return list(s.encode("cp437"))


# (row, first column, foreground, background, codes)
SEGMENTS = [
    (2, 2, 14, 1, [201] + [205] * 8 + [203] + [205] * 8 + [187]),
    (3, 2, 15, 4, [186] + text(" WTW    ") + [186] + [219, 223, 220, 221, 222, 176, 177, 178] + [186]),
    (4, 2, 10, 1, [204] + [205] * 8 + [206] + [205] * 8 + [185]),
    (5, 2, 11, 5, [186] + [1, 2, 3, 4, 5, 6, 8, 15] + [186] + text("\u00e9\u00c4\u00f1\u00b5\u03c0\u00bd\u2248\u00b2") + [186]),
    (6, 2, 14, 1, [200] + [205] * 8 + [202] + [205] * 8 + [188]),
    (8, 2, 12, 0, [218] + [196] * 4 + [194] + [196] * 4 + [191] + [213, 205, 209, 205, 184]),
    (9, 2, 7, 2, [179] + text("Box ") + [179] + text("Ok! ") + [179] + [179, 32, 179, 32, 179]),
    (10, 2, 13, 0, [195] + [196] * 4 + [197] + [196] * 4 + [180] + [198, 205, 216, 205, 181]),
    (11, 2, 9, 7, [192] + [196] * 4 + [193] + [196] * 4 + [217] + [212, 205, 207, 205, 190]),
]


def cells():
    """Every cell of the text window: (code, foreground, background)."""
    grid = {(r, c): (32, 7, 0) for r in range(1, ROWS + 1) for c in range(1, COLS + 1)}
    for row, col, fg, bg, codes in SEGMENTS:
        for i, code in enumerate(codes):
            grid[(row, col + i)] = (code, fg, bg)
    return grid


def program():
    lines = ['REM WINDOWS NAME "Cells"', "REM WINDOWS SIZE 1,1,24,12"]
    for row, col, fg, bg, codes in SEGMENTS:
        chars = "; ".join("CHR$(%d)" % c for c in codes)
        lines.append("COLOR %d, %d: LOCATE %d, %d: PRINT %s;" % (fg, bg, row, col, chars))
    # The cursor mark off, so no cell is covered; then wait for Enter.
    lines.append("COLOR 7, 0: LOCATE 12, 1, 0")
    lines.append('INPUT "", A$')
    return "\n".join(lines) + "\n"


def arms(code):
    """The sides a box character's lines leave its cell by."""
    if not 0xB3 <= code <= 0xDA:
        return set()
    name = unicodedata.name(bytes([code]).decode("cp437"))
    sides = set()
    for word, side in (("UP", "u"), ("DOWN", "d"), ("LEFT", "l"), ("RIGHT", "r")):
        if word in name.split():
            sides.add(side)
    if "HORIZONTAL" in name:
        sides |= {"l", "r"}
    if "VERTICAL" in name:
        sides |= {"u", "d"}
    return sides


def check(shot, cw, ch):
    width, height = COLS * cw, ROWS * ch
    raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    if len(raw) != width * height * 3:
        return ["the picture has %d bytes, not %d x %d pixels" % (len(raw), width, height)]

    def px(x, y):
        i = (y * width + x) * 3
        return tuple(raw[i:i + 3])

    grid = cells()
    faults = []
    on = {}  # (row, col) -> set of (x, y) in the foreground, relative to the cell
    for (row, col), (code, fg, bg) in sorted(grid.items()):
        x0, y0 = (col - 1) * cw, (row - 1) * ch
        fgs = set()
        wrong = 0
        for y in range(ch):
            for x in range(cw):
                p = px(x0 + x, y0 + y)
                if p == PALETTE[fg]:
                    fgs.add((x, y))
                elif p != PALETTE[bg]:
                    wrong += 1
        on[(row, col)] = fgs
        where = "cell %d,%d (code %d)" % (row, col, code)
        if wrong:
            faults.append("%s: %d pixels in neither of its colours" % (where, wrong))
        if code in (0, 32, 255) and fgs:
            faults.append("%s: a blank shows %d foreground pixels" % (where, len(fgs)))
        elif code == 219 and len(fgs) != cw * ch:
            faults.append("%s: the full block is not full" % where)
        elif code not in (0, 32, 255) and not fgs:
            faults.append("%s: nothing drawn" % where)
        if code in (219, 32):
            centre = px(x0 + cw // 2, y0 + ch // 2)
            if centre != PALETTE[fg if code == 219 else bg]:
                faults.append("%s: centre pixel %s" % (where, centre))

    def edge(row, col, side):
        f = on[(row, col)]
        if side in "lr":
            x = 0 if side == "l" else cw - 1
            return {y for (px_, y) in f if px_ == x}
        y = 0 if side == "u" else ch - 1
        return {x for (x, py) in f if py == y}

    for (row, col), (code, _, _) in grid.items():
        a = arms(code)
        if not a:
            continue
        for side, (dr, dc, other) in {"r": (0, 1, "l"), "d": (1, 0, "u")}.items():
            n = (row + dr, col + dc)
            if n not in grid or other not in arms(grid[n][0]):
                continue
            here, there = edge(row, col, side), edge(n[0], n[1], other)
            if side in a and (not here or here != there):
                faults.append("cells %d,%d and %d,%d do not join: %s against %s" %
                              (row, col, n[0], n[1], sorted(here), sorted(there)))
    return faults


def main():
    if sys.argv[1:2] == ["program"]:
        sys.stdout.write(program())
        return 0
    if sys.argv[1:2] == ["check"] and len(sys.argv) == 5:
        faults = check(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
        for f in faults[:20]:
            print(f)
        return 1 if faults else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
