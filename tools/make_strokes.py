#!/usr/bin/env python3
"""Builds the stroke-order file 笔顺.dat from the npm package hanzi-writer-data.

The package (a .tgz as `npm pack` leaves it) holds one JSON file per character,
package/永.json:

    {"strokes": ["M 440 788 Q 497 731 535 718 ... Z", ...],
     "medians": [[[458, 810], [520, 756]], ...], "radStrokes": [...]}

Each stroke is an SVG path outline (M, L, Q, C, Z) on a 1024 grid with y upward and
the baseline at y = 0 (the glyph spans -124..900); its median is the stroke's centre
line from where the brush starts to where it lifts.

Only characters that GBK writes as one double-byte character are kept. GBK's
compatibility ideographs (such as U+F92C for 郎) take the strokes of the character
they stand for.

The file, all numbers little-endian:

    "KVSTRK2\\0"                         8 bytes
    count                                u32
    step                                 u32: the grid the points are stored on (4: a
                                         stored 1 is 4 units of the 1024 grid)
    count × (code point u32, offset u32) sorted by code point; offset from the file start
    records, one after another:
      strokes                            varint
      for each stroke:
        outline steps                    varint
        each step: op byte (0 M, 1 L, 2 Q, 3 C, 4 Z) and its 1, 1, 2, 3 or 0 points
        median points                    varint
        the median's points
    points are zig-zag varint deltas (x then y) from the record's previous point, the
    first from (0, 0), in steps of the grid; outline and median points share one running
    point. A step of 4 units (a quarter of a pixel at 256 pixels to the em) keeps the shapes
    as they are and lets the package compress the file to 3.7 MB instead of 5.2.

The licence text of the data is copied beside the file.

Usage: make_strokes.py PACKAGE.tgz OUTPUT.dat LICENCE-OUTPUT
"""

import json
import os
import re
import struct
import sys
import tarfile
import unicodedata

MAGIC = b"KVSTRK2\0"
STEP = 4
OPS = {"M": (0, 1), "L": (1, 1), "Q": (2, 2), "C": (3, 3), "Z": (4, 0)}
TOKEN = re.compile(r"[A-Za-z]|-?\d+(?:\.\d+)?")


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def zigzag(value):
    return (value << 1) if value >= 0 else ((-value << 1) - 1)


class Points:
    """The running point: each point is written as its difference from the last."""

    def __init__(self):
        self.x = 0
        self.y = 0

    def __call__(self, x, y):
        x, y = round(float(x) / STEP), round(float(y) / STEP)
        out = varint(zigzag(x - self.x)) + varint(zigzag(y - self.y))
        self.x, self.y = x, y
        return out


def encode(record, name):
    strokes, medians = record["strokes"], record["medians"]
    if len(strokes) != len(medians):
        raise ValueError(f"{name}: {len(strokes)} strokes but {len(medians)} medians")
    point = Points()
    out = bytearray(varint(len(strokes)))
    for outline, median in zip(strokes, medians):
        tokens = TOKEN.findall(outline)
        steps = bytearray()
        count = 0
        at = 0
        while at < len(tokens):
            op = tokens[at]
            if op not in OPS:
                raise ValueError(f"{name}: unknown path command {op!r}")
            code, points = OPS[op]
            args = tokens[at + 1 : at + 1 + 2 * points]
            if len(args) != 2 * points or any(a.isalpha() for a in args):
                raise ValueError(f"{name}: short path command {op!r}")
            at += 1 + 2 * points
            count += 1
            steps.append(code)
            for i in range(points):
                steps += point(args[2 * i], args[2 * i + 1])
        out += varint(count) + steps
        out += varint(len(median))
        for x, y in median:
            out += point(x, y)
    return bytes(out)


def gbk_characters():
    """Every character GBK writes as one double-byte code, in code order."""
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                text = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(text) == 1:
                yield text


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    package, output, licence_output = argv[1:]
    data = {}
    licence = None
    with tarfile.open(package, "r:gz") as tar:
        for member in tar:
            if not member.isfile():
                continue
            name = member.name
            if name == "package/ARPHICPL.TXT":
                licence = tar.extractfile(member).read()
                continue
            if not name.startswith("package/") or not name.endswith(".json"):
                continue
            stem = name[len("package/") : -len(".json")]
            if len(stem) != 1:
                continue
            data[stem] = tar.extractfile(member).read()
    if licence is None:
        sys.exit(f"{package}: no ARPHICPL.TXT")

    records = {}
    for ch in gbk_characters():
        source = ch if ch in data else unicodedata.normalize("NFC", ch)
        if source not in data:
            continue
        records[ord(ch)] = encode(json.loads(data[source]), source)

    codes = sorted(records)
    header = MAGIC + struct.pack("<II", len(codes), STEP)
    offset = len(header) + 8 * len(codes)
    index = bytearray()
    body = bytearray()
    for code in codes:
        index += struct.pack("<II", code, offset + len(body))
        body += records[code]
    tmp = output + ".tmp"
    with open(tmp, "wb") as f:
        f.write(header + index + body)
    os.replace(tmp, output)
    with open(licence_output, "wb") as f:
        f.write(licence)
    print(f"{output}: {len(codes)} characters, {offset + len(body)} bytes")


if __name__ == "__main__":
    main(sys.argv)
