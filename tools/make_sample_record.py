#!/usr/bin/env python3
"""Writes a made-up learning record for trying out the parents' centre and for its pictures:
make_sample_record.py SCHEMA_HEADER OUT.db [DAYS]

The tables come from the schema in SCHEMA_HEADER (src/progress/RecordSchema.h), so the file is
what the child's program writes. DAYS (default 40) days up to now, each with a run of the
program, clicks on characters and test rounds; a fixed seed makes it the same every time but
for the dates. Some characters end known, some missed in their last round, some heard only,
and one known character was last met three weeks ago."""

import random
import re
import sqlite3
import sys
import time

READINGS = {
    "一": "yī", "二": "èr", "三": "sān", "四": "sì", "五": "wǔ", "六": "liù", "七": "qī",
    "八": "bā", "九": "jiǔ", "十": "shí", "人": "rén", "口": "kǒu", "手": "shǒu", "大": "dà",
    "小": "xiǎo", "上": "shàng", "下": "xià", "山": "shān", "水": "shuǐ", "日": "rì",
    "月": "yuè", "木": "mù", "火": "huǒ", "土": "tǔ", "天": "tiān", "爸": "bà", "妈": "mā",
    "我": "wǒ", "你": "nǐ", "好": "hǎo", "学": "xué", "习": "xí", "宝": "bǎo", "爱": "ài",
}


def schema(header):
    text = open(header, encoding="utf-8").read()
    match = re.search(r'kRecordSchemaV1 = R"sql\((.*?)\)sql"', text, re.S)
    if not match:
        sys.exit("no schema in " + header)
    return match.group(1)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    days = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    db = sqlite3.connect(sys.argv[2])
    db.executescript(schema(sys.argv[1]))
    db.execute("PRAGMA user_version = 1")
    rng = random.Random(17)
    now = int(time.time() * 1000)
    day = 24 * 3600 * 1000
    characters = list(READINGS)
    # Known: found at the first card in the last two rounds; review: missed last time.
    known = set(characters[:12])
    missed = set(characters[12:18])
    heard_only = set(characters[28:])
    stale = "口"
    for d in range(days, -1, -1):
        if rng.random() < 0.3 and d > 0:
            continue
        start = now - d * day - rng.randint(2, 5) * 3600 * 1000
        minutes = rng.randint(8, 35)
        db.execute("INSERT INTO sessions (started, ended) VALUES (?, ?)",
                   (start, start + minutes * 60 * 1000))
        at = start
        for _ in range(rng.randint(10, 40)):
            at += rng.randint(5, 40) * 1000
            c = rng.choice(characters)
            if c == stale and d < 21:
                continue
            db.execute("INSERT INTO heard (at, character, reading) VALUES (?, ?, ?)",
                       (at, c, READINGS[c]))
        for _ in range(rng.randint(1, 4)):
            at += rng.randint(20, 60) * 1000
            c = rng.choice([c for c in characters if c not in heard_only])
            if c == stale and d < 21:
                continue
            final = d <= 1 or (c == stale and d <= 22)
            if c in known and final:
                wrong = 0
            elif c in missed and final:
                wrong = rng.randint(1, 3)
            else:
                wrong = rng.choice([0, 0, 1, 2])
            won = 1 if wrong < 3 else 0
            db.execute("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, "
                       "time_limit) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       (at, c, READINGS[c], wrong, rng.uniform(1.5, 9.0), won, 10))
    # The last two rounds of each known character were found at the first card, and of each
    # missed one the last round was missed.
    for c in sorted(known | missed):
        for k, back in enumerate((2, 1)):
            when = now - back * 3600 * 1000 - k * 1000 if c != stale else now - 21 * day - (2 - k) * 1000
            wrong = 0 if c in known else (0 if k == 0 else 2)
            db.execute("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, "
                       "time_limit) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       (when, c, READINGS[c], wrong, 3.0, 1, 10))
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
