#!/usr/bin/env python3
"""Checks the generated 课本.dat against the school's lists, Unihan, the character database
and the reviewed reading list:
- its characters are exactly level 1 of the 2013 table (kTGH 2013:1..3500);
- books 1-3 are exactly the 300 basic characters; books 4-25 hold only the rest of
  常用字表一, and with the first character of book 26 all of it; books 26-35 hold the rest of
  常用字表二 and that one character;
- every reading is one of the character's readings in the character database, a polyphone's
  reading is the one a child meets first (a table of cases), and every correction of the
  override file is applied;
- the build's reading list is the reviewed one kept in the project (a change of the rule or
  of the data shows up here, to be looked at and copied over).

Usage: check_library.py UNIHAN_DIR CURRICULUM_DIR CHARDB.db LIBRARY.dat READINGS.tsv
                        REVIEWED.tsv OVERRIDES.tsv
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_library  # noqa: E402

# The reading a child meets first, for polyphones a child meets early and for readings that
# belong only inside one word.
FIRST_READINGS = {
    "长": "cháng",  # 长短, not 增长 or 校长
    "只": "zhǐ",  # the words decide: 只有 只要 outweigh 一只
    "子": "zǐ",  # not the neutral zi of 桌子
    "卜": "bǔ",  # not bo, which belongs to 萝卜
    "匙": "chí",  # not shi, which belongs to 钥匙
    "裳": "cháng",  # not shang, which belongs to 衣裳
    "的": "de",
    "了": "le",
    "着": "zhe",
    "们": "men",
    "吗": "ma",
    "呢": "ne",
    "吧": "ba",
    "么": "me",
    "啊": "a",
    "都": "dōu",
    "还": "hái",
    "行": "xíng",
    "好": "hǎo",
    "地": "dì",
    "中": "zhōng",
    "少": "shǎo",
    "为": "wèi",
    "大": "dà",
    "和": "hé",
    "看": "kàn",
    "乐": "lè",
    "觉": "jué",
}


def main(argv):
    unihan, curriculum_dir, chardb, path, readings_path, reviewed_path, overrides_path = argv[1:]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with open(path, "rb") as source:
        lines = source.read().decode("gbk").split("\n")
    assert lines[0] == make_library.HEADER, lines[0]
    lessons = [line for line in lines[1:] if line]
    assert len(lessons) == 350, len(lessons)
    books = ["".join(lesson[:10] for lesson in lessons[b * 10 : b * 10 + 10]) for b in range(35)]
    placed = "".join(books)
    level_one = make_library.level_one_characters(unihan)
    check(len(placed) == len(set(placed)) == 3500, "3,500 different characters")
    check(set(placed) == set(level_one), "the characters are level 1 of the 2013 table")

    basic, one, two = make_library.read_curriculum(curriculum_dir)
    first_three = set("".join(books[:3]))
    check(first_three == set(basic), f"books 1-3 are the basic characters: {first_three ^ set(basic)}")
    rest_one = set(one) - set(basic)
    rest_two = set(two) - set(basic)
    middle = set("".join(books[3:25]))
    check(middle <= rest_one, f"books 4-25 are of 常用字表一: {middle - rest_one}")
    spill = rest_one - middle
    check(len(spill) == 1 and books[25][0] in spill,
          f"one character of 常用字表一 opens book 26: {spill}")
    last = set("".join(books[25:]))
    check(last == rest_two | spill, f"books 26-35 are 常用字表二: {last ^ (rest_two | spill)}")

    reading = {}
    for lesson in lessons:
        characters, _, pinyin = lesson.partition("*^*")
        for character, syllable in zip(characters, pinyin.split("&*&")):
            reading[character] = syllable.replace("\u0261", "g")
    connection = sqlite3.connect(f"file:{chardb}?mode=ro", uri=True)
    for character, syllable in reading.items():
        known = {row[0].replace("\u0261", "g") for row in connection.execute(
            "SELECT pinyin FROM records WHERE character = ?", (character,))}
        check(syllable in known, f"{character} {syllable} is a reading of the database")
    connection.close()
    for character, expected in FIRST_READINGS.items():
        check(reading.get(character) == expected,
              f"{character} reads {expected}, not {reading.get(character)}")
    for character, (expected, _) in make_library.read_overrides(overrides_path).items():
        check(reading.get(character) == expected.replace("\u0261", "g"),
              f"the override {character} {expected} is applied")

    with open(readings_path, encoding="utf-8") as built, \
            open(reviewed_path, encoding="utf-8") as reviewed:
        check(built.read() == reviewed.read(),
              f"{readings_path} is the reviewed {reviewed_path} (look at the change, copy it)")

    for failure in failures:
        print("FAILED:", failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
