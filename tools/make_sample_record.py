#!/usr/bin/env python3
"""Writes a made-up learning record for trying out the parents' centre and for its pictures:
make_sample_record.py SCHEMA_HEADER OUT.db [DAYS]

The tables come from the schema in SCHEMA_HEADER (src/progress/RecordSchema.h), so the file is
what the child's program writes. DAYS (default 40) days up to now, each with a run of the
program, the child's active time, clicks on characters and test rounds (by ear, a few by cards
and a few left unfinished); a fixed seed makes it the same every time but for the dates. Some
characters end known, some missed in their last round (with the characters picked in their
place), some heard only, and one known character was last met three weeks ago."""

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

# Characters a child mixes up with each: picked in their place.
CONFUSED = {
    "大": ["天", "太", "人"], "人": ["入", "八", "大"], "日": ["月", "目"], "月": ["日", "用"],
    "木": ["本", "水"], "土": ["上", "士"], "上": ["下", "土"], "下": ["上", "卜"],
    "手": ["毛", "乎"], "我": ["找", "你"], "你": ["他", "我"], "小": ["少", "水"],
}


def schema(header):
    text = open(header, encoding="utf-8").read()
    steps = re.findall(r'kRecordSchemaV\d+ = R"sql\((.*?)\)sql"', text, re.S)
    if not steps:
        sys.exit("no schema in " + header)
    return steps


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    days = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    db = sqlite3.connect(sys.argv[2])
    steps = schema(sys.argv[1])
    for step in steps:
        db.executescript(step)
    db.execute("PRAGMA user_version = %d" % len(steps))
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
        # Active most of the run, with a pause in the middle.
        pause = start + minutes * 60 * 1000 // 2
        db.execute("INSERT INTO active (started, ended) VALUES (?, ?)", (start + 5000, pause))
        db.execute("INSERT INTO active (started, ended) VALUES (?, ?)",
                   (pause + 3 * 60 * 1000, start + minutes * 60 * 1000 - 5000))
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
            kind = "cards" if d > 30 else "ear"
            abandoned = 1 if rng.random() < 0.05 else 0
            db.execute("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, "
                       "time_limit, kind, abandoned) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       (at, c, READINGS[c], wrong, rng.uniform(1.5, 9.0), won * (1 - abandoned),
                        10, kind, abandoned))
            if kind == "ear":
                round_id = db.execute("SELECT max(id) FROM rounds").fetchone()[0]
                for _ in range(wrong):
                    db.execute("INSERT INTO wrong_picks (round, picked) VALUES (?, ?)",
                               (round_id, rng.choice(CONFUSED.get(c, characters))))
    # The last two rounds of each known character were found at the first card, and of each
    # missed one the last round was missed.
    for c in sorted(known | missed):
        for k, back in enumerate((2, 1)):
            when = now - back * 3600 * 1000 - k * 1000 if c != stale else now - 21 * day - (2 - k) * 1000
            wrong = 0 if c in known else (0 if k == 0 else 2)
            db.execute("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, "
                       "time_limit, kind) VALUES (?, ?, ?, ?, ?, ?, ?, 'ear')",
                       (when, c, READINGS[c], wrong, 3.0, 1, 10))
            round_id = db.execute("SELECT max(id) FROM rounds").fetchone()[0]
            for _ in range(wrong):
                db.execute("INSERT INTO wrong_picks (round, picked) VALUES (?, ?)",
                           (round_id, rng.choice(CONFUSED.get(c, characters))))
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
