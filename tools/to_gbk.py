#!/usr/bin/env python3
"""Copies a UTF-8 text file as GBK, naming the new charset where the text declares one.

The CHM compiler stores the contents and project files as they are, and a viewer reads them
in the help's language code page (936 for Chinese), so they are written in GBK.

Usage: to_gbk.py IN OUT
"""

import sys


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        text = source.read()
    text = text.replace("charset=UTF-8", "charset=gb2312")
    with open(argv[2], "wb") as target:
        target.write(text.encode("gbk"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
