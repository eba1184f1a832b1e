#!/usr/bin/env python3
"""Reads a screenshot of the board the way a person checks it, for scale_e2e.sh.

  board SHOT WIDTH HEIGHT FACTOR
      Finds the blackboard's edges and the ink of its cells in a screenshot of a WIDTHxHEIGHT
      screen on which the program is drawn at FACTOR (the desktop's scale times the board's),
      and checks them against where the board's own coordinates put them. Prints what it found.
  changed SHOT1 SHOT2 WIDTH HEIGHT FACTOR
      Prints the share of the blackboard's pixels that differ between two screenshots.
  sharpness PICTURE
      Prints the mean squared brightness step between neighbouring pixels: edges drawn for
      the screen's pixels give a larger figure than the same picture enlarged afterwards.
  loud RAW
      Prints the number of samples above 800 in a recording (16-bit little-endian mono).
"""
import math
import re
import struct
import subprocess
import sys

# The board's own coordinates: the dark board area on the 800x600 board (the lesson's title
# and the clock are written on its top strip), the blackboard of cells on it, and the cells.
BOARD_W, BOARD_H = 800, 600
BOARD_AREA = (15, 86, 770, 386)
BLACKBOARD = (30, 122, 740, 350)
CHARACTER_CELL = (25, 45, 120, 120)
PINYIN_CELL = (25, 15, 120, 30)
CELL_STEP = (140, 170)


class Picture:
    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                              capture_output=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if header is None:
            raise SystemExit(f"{path}: not a colour picture")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def ink_in_row(self, y, x0, x1, colour):
        """The x of every pixel in row y from x0 to x1 (exclusive) that differs from colour
        by more than 60 (the three channels' differences added). Whole rows are compared
        at once, so that a large screen is read in seconds."""
        row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
        # A pixel that differs by more than 60 differs by more than 20 in some channel.
        near = 0
        for channel, value in enumerate(colour):
            table = bytes(int(abs(v - value) > 20) for v in range(256))
            near |= int.from_bytes(row[channel::3].translate(table), "big")
        flags = near.to_bytes(x1 - x0, "big")
        found, i = [], flags.find(1)
        while i >= 0:
            if distance(self.at(x0 + i, y), colour) > 60:
                found.append(x0 + i)
            i = flags.find(1, i + 1)
        return found

    def brightness(self, x, y):
        r, g, b = self.at(x, y)
        return 0.299 * r + 0.587 * g + 0.114 * b


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


class Placement:
    """Where a rectangle of the board's coordinates lies on the screen, in device pixels."""

    def __init__(self, width, height, factor):
        self.factor = factor
        logical_w, logical_h = round(width / factor), round(height / factor)
        self.left = (logical_w - BOARD_W) // 2
        self.top = (logical_h - BOARD_H) // 2

    def rect(self, x, y, w, h):
        f = self.factor
        return (round((self.left + x) * f), round((self.top + y) * f),
                round((self.left + x + w) * f), round((self.top + y + h) * f))


def cells():
    """Every character and pinyin cell as (kind, number, rect on the board)."""
    bx, by = BLACKBOARD[0], BLACKBOARD[1]
    found = []
    for n in range(10):
        dx, dy = CELL_STEP[0] * (n % 5), CELL_STEP[1] * (n // 5)
        for kind, (x, y, w, h) in (("character", CHARACTER_CELL), ("pinyin", PINYIN_CELL)):
            found.append((kind, n + 1, (bx + x + dx, by + y + dy, w, h)))
    return found


def run_along(picture, x, y, dx, dy, colour):
    """The last pixel from x,y in the direction dx,dy that still has the blackboard's colour."""
    while 0 <= x + dx < picture.width and 0 <= y + dy < picture.height and \
            distance(picture.at(x + dx, y + dy), colour) <= 30:
        x, y = x + dx, y + dy
    return x, y


def check_board(path, width, height, factor):
    picture = Picture(path)
    if (picture.width, picture.height) != (width, height):
        return [f"the screenshot is {picture.width}x{picture.height}"]
    place = Placement(width, height, factor)
    problems = []
    slack = math.ceil(factor) + 1
    # The board's colour, in the blackboard's margin above the first row of pinyin.
    margin_x, margin_y = place.rect(400, BLACKBOARD[1] + 6, 1, 1)[:2]
    colour = picture.at(margin_x, margin_y)
    # The board area's edges: along that margin, and down a column between two cells
    # that the title and the clock leave free.
    found_left = run_along(picture, margin_x, margin_y, -1, 0, colour)[0]
    found_right = run_along(picture, margin_x, margin_y, 1, 0, colour)[0] + 1
    column_x, middle_y = place.rect(600, 300, 1, 1)[:2]
    found_top = run_along(picture, column_x, middle_y, 0, -1, colour)[1]
    found_bottom = run_along(picture, column_x, middle_y, 0, 1, colour)[1] + 1
    expected = place.rect(*BOARD_AREA)
    found = (found_left, found_top, found_right, found_bottom)
    print("board area: expected {},{} to {},{}; found {},{} to {},{}".format(*expected, *found))
    for name, want, got in zip(("left", "top", "right", "bottom"), expected, found):
        if abs(want - got) > slack:
            problems.append(f"the board area's {name} edge is at {got}, not {want}")
    if problems:
        return problems

    # Ink: whatever is drawn on the blackboard in another colour. All of it must lie in
    # the cells, each character cell must hold a character near its middle, each pinyin
    # cell its syllable.
    left, top, right, bottom = place.rect(*BLACKBOARD)
    rects = [(kind, n, place.rect(*r)) for kind, n, r in cells()]
    ink = {(kind, n): [] for kind, n, _ in rects}
    stray = []
    for y in range(top + slack, bottom - slack):
        row_rects = [(kind, n, (x0, y0, x1, y1)) for kind, n, (x0, y0, x1, y1) in rects
                     if y0 - 1 <= y <= y1]
        for x in picture.ink_in_row(y, left + slack, right - slack, colour):
            home = next(((kind, n) for kind, n, (x0, y0, x1, y1) in row_rects
                         if x0 - 1 <= x <= x1), None)
            if home is None:
                stray.append((x, y))
            else:
                ink[home].append((x, y))
    if stray:
        problems.append(f"{len(stray)} pixels drawn outside the cells, the first at {stray[0]}")
    for kind, n, (x0, y0, x1, y1) in rects:
        points = ink[(kind, n)]
        if len(points) < (400 if kind == "character" else 40) * factor * factor:
            problems.append(f"{kind} cell {n} at {x0},{y0} holds {len(points)} pixels of ink")
            continue
        cx = (min(p[0] for p in points) + max(p[0] for p in points)) / 2
        cy = (min(p[1] for p in points) + max(p[1] for p in points)) / 2
        off_x = abs(cx - (x0 + x1) / 2) / (x1 - x0)
        off_y = abs(cy - (y0 + y1) / 2) / (y1 - y0)
        if kind == "character" and (off_x > 0.08 or off_y > 0.08):
            problems.append(f"the character in cell {n} is centred at {cx:.0f},{cy:.0f}, "
                            f"off the cell's middle by {off_x:.0%} and {off_y:.0%}")
        if kind == "pinyin" and off_x > 0.05:
            problems.append(f"the pinyin in cell {n} is centred at x {cx:.0f}, off by {off_x:.0%}")
    print(f"cells: ten characters and ten syllables inked; {len(stray)} stray pixels")
    return problems


def changed(first, second, width, height, factor):
    left, top, right, bottom = Placement(width, height, factor).rect(*BLACKBOARD)
    crop = f"{right - left}x{bottom - top}+{left}+{top}"
    # ImageMagick counts the pixels that differ by more than a tenth (it reports on stderr).
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%",
                             f"{first}[{crop}]", f"{second}[{crop}]", "null:"],
                            capture_output=True, text=True)
    return float(result.stderr.split()[0]) / ((right - left) * (bottom - top))


def sharpness(path):
    picture = Picture(path)
    light = [[picture.brightness(x, y) for x in range(picture.width)]
             for y in range(picture.height)]
    total = 0.0
    for y in range(picture.height - 1):
        for x in range(picture.width - 1):
            total += (light[y][x + 1] - light[y][x]) ** 2 + (light[y + 1][x] - light[y][x]) ** 2
    return total / ((picture.width - 1) * (picture.height - 1))


def loud(path):
    with open(path, "rb") as f:
        data = f.read()
    samples = struct.unpack(f"<{len(data) // 2}h", data[:len(data) // 2 * 2])
    return sum(1 for s in samples if abs(s) > 800)


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "board" and len(argv) == 6:
        problems = check_board(argv[2], int(argv[3]), int(argv[4]), float(argv[5]))
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    if command == "changed" and len(argv) == 7:
        print(f"{changed(argv[2], argv[3], int(argv[4]), int(argv[5]), float(argv[6])):.4f}")
        return 0
    if command == "sharpness" and len(argv) == 3:
        print(f"{sharpness(argv[2]):.1f}")
        return 0
    if command == "loud" and len(argv) == 3:
        print(loud(argv[2]))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
