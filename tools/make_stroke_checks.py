#!/usr/bin/env python3
"""Writes the lists the stroke-order data is checked against.

GB2312.txt: the 6,763 characters of GB2312 (rows 16-87), one code point a line, as
hexadecimal. COMMON.txt: the 3,500 common characters of the 2013 General Table (Unihan's
kTGH "2013:N" with N up to 3500) and their stroke counts (kTotalStrokes, the first value),
"code count" a line. Unihan comes from Debian's unicode-data.

Usage: make_stroke_checks.py UNIHAN-DIRECTORY OUTPUT-DIRECTORY
"""

import bz2
import os
import sys

COMMON = 3500


def unihan_field(path, field):
    values = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, name, value = line.rstrip("\n").split("\t", 2)
            if name == field:
                values[int(code[2:], 16)] = value
    return values


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    unihan, output = argv[1:]
    os.makedirs(output, exist_ok=True)

    gb2312 = []
    for row in range(0xB0, 0xF8):
        for cell in range(0xA1, 0xFF):
            try:
                gb2312.append(ord(bytes([row, cell]).decode("gb2312")))
            except UnicodeDecodeError:
                pass
    with open(os.path.join(output, "GB2312.txt"), "w") as f:
        f.writelines(f"{code:X}\n" for code in gb2312)

    tables = unihan_field(os.path.join(unihan, "Unihan_OtherMappings.txt.bz2"), "kTGH")
    strokes = unihan_field(os.path.join(unihan, "Unihan_IRGSources.txt.bz2"), "kTotalStrokes")
    common = []
    for code, value in tables.items():
        for entry in value.split():
            year, _, number = entry.partition(":")
            if year == "2013" and int(number) <= COMMON:
                common.append((code, int(strokes[code].split()[0])))
    with open(os.path.join(output, "COMMON.txt"), "w") as f:
        f.writelines(f"{code:X} {count}\n" for code, count in sorted(common))
    print(f"{output}: {len(gb2312)} GB2312 characters, {len(common)} common ones")


if __name__ == "__main__":
    main(sys.argv)
