#!/usr/bin/env python3
"""Checks the generated word book 词语.dat and its pictures' folder against the library, the
deny list and the reviewed picture list:
- at least 3,000 of the 3,500 characters have a word and at least 150 a picture;
- every word holds its character, has one numbered syllable per character and a shown pinyin
  that is those syllables tone-marked, is in no deny list, and reads the character as its
  book does where the word book says it can (the first word of each of a table of
  characters);
- every picture is a pair marked 用 in the reviewed list, its SVG lies in the folder, and the
  folder holds nothing else; 是 has no picture.

Usage: check_words.py LIBRARY.dat WORDS.dat PICTURE_DIR DENY.txt PICTURES.tsv
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_words  # noqa: E402
import word_sources  # noqa: E402

SYLLABLE = re.compile(r"^[a-z]+[1-5]$")
# Characters whose first word a child knows, and that word.
FIRST_WORDS = {"妈": "妈妈", "爸": "爸爸", "们": "我们", "饭": "吃饭", "长": "长短",
               "孩": "孩子", "子": "孩子"}
# Characters that must have no picture: the picture would be wrong (是 is no salute).
NO_PICTURE = "是好大小一不"


def main(argv):
    library_path, words_path, picture_dir, deny_path, pictures_path = argv[1:]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    book_of, readings, order = make_words.read_library(library_path)
    deny = make_words.read_deny_list(deny_path)
    reviewed = make_words.read_picture_list(pictures_path)
    entries = {}
    with open(words_path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            entries[fields[0]] = fields
    with_word = [c for c, f in entries.items() if len(f) >= 5]
    with_picture = {c: f[1] for c, f in entries.items() if f[1]}
    print(f"{len(with_word)} characters have a word, {len(with_picture)} a picture")
    check(len(with_word) >= 3000, f"3,000 characters have a word: {len(with_word)}")
    check(len(with_picture) >= 150, f"150 characters have a picture: {len(with_picture)}")
    check(set(entries) <= set(book_of), "every character is a book's")

    for character, fields in entries.items():
        words = fields[2:]
        check(len(words) % 3 == 0 and len(words) <= 6, f"{character}: fields {fields}")
        for i in range(0, len(words) - 2, 3):
            word, syllables, shown = words[i].strip(), words[i + 1].split(" "), words[i + 2]
            check(character in word, f"{word} holds {character}")
            check(word not in deny, f"{word} is in the deny list")
            check(len(syllables) == len(word) and all(SYLLABLE.match(s) for s in syllables),
                  f"{word}: syllables {syllables}")
            check(shown == make_words.shown_pinyin(syllables), f"{word}: pinyin {shown}")
    for character, word in FIRST_WORDS.items():
        fields = entries.get(character, [])
        check(len(fields) > 2 and fields[2] == word,
              f"{character}'s first word is {word}, not {fields[2:3]}")
        if len(fields) > 3:
            at = fields[2].index(character)
            check(make_words.fits(fields[3].split(" ")[at], readings[character]),
                  f"{fields[2]} reads {character} as its book does")

    names = set(os.listdir(picture_dir))
    check(names == set(with_picture.values()), f"the folder holds the pictures: {names ^ set(with_picture.values())}")
    for character, svg in with_picture.items():
        check(reviewed.get((character, svg)) == "用", f"{character} {svg} is a reviewed pair")
    for character in NO_PICTURE:
        check(character not in with_picture, f"{character} has no picture")

    for failure in failures:
        print("FAILED:", failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
