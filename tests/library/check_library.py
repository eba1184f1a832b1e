#!/usr/bin/env python3
"""Checks the generated 课本.dat against Debian's Unihan: its characters are exactly level 1
of the 2013 table (kTGH 2013:1..3500), and the books grow harder: the mean stroke count
(kTotalStrokes) of book 1 lies well under that of book 35, and no book's mean falls far
below the book before it.

Usage: check_library.py UNIHAN_DIR LIBRARY.dat
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_library  # noqa: E402


def main(argv):
    unihan, path = argv[1:]
    with open(path, "rb") as source:
        lines = source.read().decode("gbk").split("\n")
    assert lines[0] == make_library.HEADER, lines[0]
    lessons = [line for line in lines[1:] if line]
    assert len(lessons) == 350, len(lessons)
    books = ["".join(lesson[:10] for lesson in lessons[b * 10 : b * 10 + 10]) for b in range(35)]
    placed = "".join(books)
    level_one = make_library.level_one_characters(unihan)
    assert len(placed) == len(set(placed)) == 3500
    assert set(placed) == set(level_one), sorted(set(placed) ^ set(level_one))[:20]
    strokes = make_library.stroke_counts(unihan)
    means = [sum(strokes[c] for c in book) / len(book) for book in books]
    shown = ", ".join(f"{means[i - 1]:.2f}" for i in (1, 10, 20, 35))
    print("mean strokes of books 1, 10, 20, 35:", shown)
    assert means[0] + 3 < means[34], means
    for b in range(1, 35):
        assert means[b] > means[b - 1] - 1.5, (b + 1, means)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
