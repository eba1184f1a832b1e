#!/usr/bin/env python3
"""The rules of the library and word tools on small made-up data: how a polyphone's reading is
chosen, how overrides apply, how a word is picked and how pinyin is written.

Usage: check_rules.py
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_library  # noqa: E402
import make_words  # noqa: E402
import word_sources  # noqa: E402
from word_sources import CedictEntry  # noqa: E402


def entry(word, pinyin, senses="a sense"):
    return CedictEntry(word, pinyin.split(), [senses])


def choose(readings, cedict, jieba, overrides=None, early=""):
    """The reading chosen for each character of a one-lesson book."""
    characters = list(readings)
    books = [[characters]]
    scores = make_library.word_scores(cedict, jieba, set(early))
    chosen, _ = make_library.choose_readings(books, readings, scores, overrides or {})
    return chosen


class Readings(unittest.TestCase):
    def test_the_words_decide_between_two_tones(self):
        cedict = [entry("长短", "chang2 duan3"), entry("校长", "xiao4 zhang3")]
        jieba = {"长短": (500, "n"), "校长": (300, "n")}
        self.assertEqual(choose({"长": ["zhǎnɡ", "chánɡ"]}, cedict, jieba)["长"], "chánɡ")

    def test_words_of_the_first_books_weigh_more(self):
        cedict = [entry("长大", "zhang3 da4"), entry("长期", "chang2 qi1")]
        jieba = {"长大": (300, "v"), "长期": (1000, "d")}
        chosen = choose({"长": ["chánɡ", "zhǎnɡ"]}, cedict, jieba, early="长大")
        self.assertEqual(chosen["长"], "zhǎnɡ")

    def test_a_neutral_tone_inside_a_word_is_the_words(self):
        # 萝卜 luo2 bo5 is frequent, 占卜 rare: still bǔ.
        cedict = [entry("萝卜", "luo2 bo5"), entry("占卜", "zhan1 bu3")]
        jieba = {"萝卜": (5000, "n"), "占卜": (10, "v")}
        self.assertEqual(choose({"卜": ["bo", "bǔ"]}, cedict, jieba)["卜"], "bǔ")

    def test_a_particle_alone_reads_in_the_neutral_tone(self):
        cedict = [entry("目的", "mu4 di4"), entry("的确", "di2 que4")]
        jieba = {"目的": (400, "n"), "的确": (200, "d"), "的": (9000, "uj")}
        self.assertEqual(choose({"的": ["de", "dí", "dì"]}, cedict, jieba)["的"], "de")

    def test_a_neutral_tone_after_many_characters_is_the_characters_own(self):
        cedict = [entry(w, p) for w, p in
                  (("我们", "wo3 men5"), ("你们", "ni3 men5"), ("他们", "ta1 men5"))]
        jieba = {"我们": (100, "r"), "你们": (100, "r"), "他们": (100, "r")}
        self.assertEqual(choose({"们": ["mén", "men"]}, cedict, jieba)["们"], "men")
        # After one character only (喇叭) it stays the word's.
        cedict = [entry("喇叭", "la3 ba5")]
        chosen = choose({"叭": ["bā", "ba"]}, cedict, {"喇叭": (400, "n")})
        self.assertEqual(chosen["叭"], "bā")

    def test_names_and_words_jieba_lacks_do_not_count(self):
        cedict = [entry("长江", "Chang2 jiang1"), entry("长官", "zhang3 guan1"),
                  entry("长袍", "chang2 pao2")]
        jieba = {"长江": (90000, "ns"), "长官": (50, "n")}
        self.assertEqual(choose({"长": ["chánɡ", "zhǎnɡ"]}, cedict, jieba)["长"], "zhǎnɡ")

    def test_no_words_take_the_first_reading_that_is_not_neutral(self):
        self.assertEqual(choose({"叭": ["ba", "bā"]}, [], {})["叭"], "bā")

    def test_an_override_wins_and_must_be_a_reading(self):
        cedict = [entry("增长", "zeng1 zhang3")]
        jieba = {"增长": (9000, "v")}
        overrides = {"长": ("chánɡ", "a child's word")}
        self.assertEqual(choose({"长": ["zhǎnɡ", "chánɡ"]}, cedict, jieba, overrides)["长"],
                         "chánɡ")
        with self.assertRaises(ValueError):
            choose({"长": ["zhǎnɡ", "chánɡ"]}, cedict, jieba, {"长": ("zhànɡ", "no")})
        with self.assertRaises(ValueError):
            choose({"长": ["zhǎnɡ", "chánɡ"]}, cedict, jieba, {"马": ("mǎ", "not in a book")})


class Words(unittest.TestCase):
    def pick(self, cedict, jieba, books, readings, deny=()):
        words = make_words.candidate_words(cedict, jieba, books, set(deny))
        order = sorted(books, key=lambda c: books[c])
        return make_words.choose_words(order, books, readings, words, jieba)

    def test_the_books_reading_then_earlier_books_then_counts(self):
        cedict = [entry("校长", "xiao4 zhang3"), entry("长短", "chang2 duan3"),
                  entry("长城", "Chang2 cheng2"), entry("长处", "chang2 chu4")]
        jieba = {"校长": (900, "n"), "长短": (100, "n"), "长城": (800, "ns"),
                 "长处": (500, "n")}
        books = {"长": 1, "短": 1, "校": 2, "城": 1, "处": 3}
        readings = {c: "x1" for c in books} | {"长": "chang2"}
        chosen = self.pick(cedict, jieba, books, readings)
        self.assertEqual([w for w, _ in chosen["长"]], ["长短", "长处"])

    def test_unfit_words_are_left_out(self):
        cedict = [entry("狗屁", "gou3 pi4", "(vulgar) nonsense"), entry("小狗", "xiao3 gou3"),
                  entry("狗熊", "gou3 xiong2"), entry("狗儿", "gou3 r5")]
        jieba = {w.word: (100, "n") for w in cedict}
        books = {"狗": 1, "屁": 1, "小": 1, "熊": 1, "儿": 1}
        readings = {c: "x1" for c in books} | {"狗": "gou3"}
        chosen = self.pick(cedict, jieba, books, readings, deny=["狗熊"])
        self.assertEqual([w for w, _ in chosen["狗"]], ["小狗"])

    def test_the_second_word_does_not_hold_the_first(self):
        cedict = [entry("一个", "yi1 ge4"), entry("一个个", "yi1 ge4 ge4"),
                  entry("几个", "ji3 ge4")]
        jieba = {"一个": (900, "m"), "一个个": (500, "m"), "几个": (100, "m")}
        books = {"个": 1, "一": 1, "几": 1}
        chosen = self.pick(cedict, jieba, books, {"个": "ge4", "一": "yi1", "几": "ji3"})
        self.assertEqual([w for w, _ in chosen["个"]], ["一个", "几个"])

    def test_pinyin_is_written_as_a_word(self):
        for syllables, shown in ((["xue2", "xi2"], "xuéxí"), (["lv4", "se4"], "lǜsè"),
                                 (["hai2", "zi5"], "háizi"), (["xi1", "an1"], "xī'ān"),
                                 (["gui4"], "guì"), (["liu2"], "liú"), (["shou3"], "shǒu"),
                                 (["er2"], "ér")):
            self.assertEqual(make_words.shown_pinyin(syllables), shown)

    def test_cedict_syllables_become_the_voices(self):
        for given, wanted in (("lu:4", "lv4"), ("Chang2", "chang2"), ("zi5", "zi5"),
                              ("r5", None), ("A", None), ("xx", None)):
            self.assertEqual(word_sources.cedict_syllable(given), wanted)
        for given, wanted in (("zhǎnɡ", "zhang3"), ("lǜ", "lv4"), ("de", "de5")):
            self.assertEqual(word_sources.numbered(given), wanted)


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=1).result
    failed = len(result.failures) + len(result.errors)
    print(f"{result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
