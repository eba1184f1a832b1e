#!/usr/bin/env python3
"""Builds the library of lessons 课本.dat: the 3,500 common characters in 35 books.

The characters are level 1 of the 2013 table of common characters (通用规范汉字表), as
Unihan's field kTGH gives them ("2013:N" with N <= 3500). They are put in an order fit for
a young child, the most frequent and simplest first:

1. Each character's frequency is the sum of the counts of all words of the jieba
   dictionary that hold it (a word holding it twice counts twice). Characters that no word
   holds count 0.
2. The characters are ranked by that frequency (most frequent first; ties by fewer strokes,
   then by code point), and cut into 35 books of 100: book 1 holds the 100 most frequent.
3. Within a book the characters are lined up by stroke count (Unihan kTotalStrokes, the
   first value), fewest first; equal counts keep the order of frequency.
4. The lessons are filled one after another from that line, so that characters that make
   words together sit side by side: a lesson starts with the first character left in the
   line; each next character is, among the next 15 left in the line, the one that forms
   the most frequent two-character word of the dictionary with a character already in the
   lesson (either order), or, when none forms a word, the first left in the line.

Each lesson is written as the lesson editor writes a lesson of those ten characters: the
characters, "*^*", then each character's first reading in the character database followed
by "&*&", all in GBK. The file is GBK text with LF line ends: a first line
"KIVOLA-LIBRARY 1", then 350 lines, one lesson each, book 1 lesson 1 first.

Usage: make_library.py UNIHAN_DIR JIEBA_DICT CHARDB.db OUTPUT.dat
"""

import bz2
import os
import sqlite3
import sys

HEADER = "KIVOLA-LIBRARY 1"
BOOKS = 35
LESSONS = 10
PER_LESSON = 10
LEVEL_ONE = BOOKS * LESSONS * PER_LESSON
# How far ahead in a book's line a lesson may reach for a character that makes a word.
WORD_WINDOW = 15


def open_unihan(directory, name):
    """A Unihan file, plain or compressed with bzip2 as Debian ships it."""
    plain = os.path.join(directory, name)
    if os.path.exists(plain):
        return open(plain, encoding="utf-8")
    return bz2.open(plain + ".bz2", "rt", encoding="utf-8")


def unihan_field(directory, name, field):
    """{character: value} of one field of one Unihan file."""
    values = {}
    with open_unihan(directory, name) as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] == field:
                values[chr(int(parts[0][2:], 16))] = parts[2]
    return values


def level_one_characters(directory):
    """The characters of level 1 of the 2013 table, in the table's order."""
    numbered = {}
    for character, value in unihan_field(directory, "Unihan_OtherMappings.txt", "kTGH").items():
        for entry in value.split():
            year, _, number = entry.partition(":")
            if year == "2013" and number.isdigit() and int(number) <= LEVEL_ONE:
                numbered[int(number)] = character
    if sorted(numbered) != list(range(1, LEVEL_ONE + 1)):
        raise ValueError(f"kTGH gives {len(numbered)} of the {LEVEL_ONE} level-1 numbers")
    return [numbered[n] for n in range(1, LEVEL_ONE + 1)]


def stroke_counts(directory):
    counts = {}
    for name in ("Unihan_IRGSources.txt", "Unihan_DictionaryLikeData.txt"):
        try:
            field = unihan_field(directory, name, "kTotalStrokes")
        except FileNotFoundError:
            continue
        for character, value in field.items():
            counts.setdefault(character, int(value.split()[0]))
    return counts


def read_dictionary(path):
    """Each character's frequency, and the counts of the two-character words."""
    frequencies = {}
    pairs = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            parts = line.split()
            if len(parts) < 2 or not parts[1].isdigit():
                raise ValueError(f"{path}:{number}: unexpected entry: {line.strip()}")
            count = int(parts[1])
            for character in parts[0]:
                frequencies[character] = frequencies.get(character, 0) + count
            if len(parts[0]) == 2:
                pairs[parts[0]] = pairs.get(parts[0], 0) + count
    return frequencies, pairs


def lessons_of(line, pairs):
    """A book's line of characters cut into lessons that keep words together."""
    left = list(line)
    lessons = []
    while left:
        lesson = [left.pop(0)]
        while len(lesson) < PER_LESSON and left:
            best, best_count = 0, 0
            for i, candidate in enumerate(left[:WORD_WINDOW]):
                count = max(
                    pairs.get(c + candidate, 0) + pairs.get(candidate + c, 0) for c in lesson
                )
                if count > best_count:
                    best, best_count = i, count
            lesson.append(left.pop(best))
        lessons.append(lesson)
    return lessons


def first_readings(database, characters):
    connection = sqlite3.connect(f"file:{database}?mode=ro", uri=True)
    try:
        readings = {}
        for character in characters:
            row = connection.execute(
                "SELECT pinyin FROM records WHERE character = ? ORDER BY rowid LIMIT 1",
                (character,),
            ).fetchone()
            if row is None:
                raise ValueError(f"the character database has no reading for {character}")
            readings[character] = row[0]
        return readings
    finally:
        connection.close()


def order(characters, strokes, frequencies):
    missing = [c for c in characters if c not in strokes]
    if missing:
        raise ValueError(f"no stroke count for {''.join(missing)}")
    ranked = sorted(characters, key=lambda c: (-frequencies.get(c, 0), strokes[c], ord(c)))
    books = []
    for b in range(BOOKS):
        book = ranked[b * 100 : (b + 1) * 100]
        rank = {c: i for i, c in enumerate(book)}
        books.append(sorted(book, key=lambda c: (strokes[c], rank[c])))
    return books


def lesson_text(characters, readings):
    return "".join(characters) + "*^*" + "".join(readings[c] + "&*&" for c in characters)


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    unihan, dictionary, database, output = argv[1:]
    try:
        characters = level_one_characters(unihan)
        strokes = stroke_counts(unihan)
        frequencies, pairs = read_dictionary(dictionary)
        books = order(characters, strokes, frequencies)
        readings = first_readings(database, characters)
        lines = [HEADER]
        for book in books:
            for lesson in lessons_of(book, pairs):
                lines.append(lesson_text(lesson, readings))
        data = ("\n".join(lines) + "\n").encode("gbk")
        temporary = output + ".tmp"
        with open(temporary, "wb") as target:
            target.write(data)
        os.replace(temporary, output)
    except (OSError, ValueError, UnicodeError, sqlite3.Error) as error:
        print(f"make_library: {error}", file=sys.stderr)
        return 1
    means = [sum(strokes[c] for c in book) / len(book) for book in books]
    print(
        f"make_library: {BOOKS} books -> {output}; mean strokes of books 1, 10, 20, 35: "
        + ", ".join(f"{means[i - 1]:.2f}" for i in (1, 10, 20, 35))
    )
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
