#pragma once
// The record of what the child has heard and found: one SQLite file, 学习记录.db, beside the
// settings file by the same rule. The child's program writes it; the parents' centre reads it.
// Texts in it are UTF-8; times are milliseconds since 1970 (UTC).

#include "app/Settings.h"

#include <cstdint>
#include <string>

namespace kivola {

inline constexpr const char* kRecordFileName = "学习记录.db";

// The schema's version, kept in PRAGMA user_version. A file with a lower version is migrated
// forward when the program opens it; one with a higher version is only read.
inline constexpr int kRecordSchemaVersion = 2;

// Version 1. heard: one row per click on a character (the reading as its pinyin cell showed
// it, tone-marked, empty when none). rounds: one row per round of the test: the target and its
// reading, the wrong cards turned before the target was found (0: found at the first card)
// or before the time ran out, the seconds it took, whether it was won, and the time limit in
// seconds (0: none). sessions: one row per run of the program; ended is moved forward while it
// runs, so a run that was killed still counts up to its last beat.
inline constexpr const char* kRecordSchemaV1 = R"sql(
CREATE TABLE IF NOT EXISTS heard (
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    character TEXT NOT NULL,
    reading TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS heard_by_character ON heard(character, at);
CREATE TABLE IF NOT EXISTS rounds (
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    target TEXT NOT NULL,
    reading TEXT NOT NULL DEFAULT '',
    wrong_cards INTEGER NOT NULL,
    seconds REAL NOT NULL,
    won INTEGER NOT NULL,
    time_limit INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS rounds_by_target ON rounds(target, at);
CREATE TABLE IF NOT EXISTS sessions (
    id INTEGER PRIMARY KEY,
    started INTEGER NOT NULL,
    ended INTEGER NOT NULL
);
)sql";

// Version 2, a step from version 1 that keeps every row. rounds gains kind ('ear': the heard
// character found among the visible ones; 'cards': cards turned to find the shown one, as
// every round of version 1 was) and abandoned (1: left unfinished, neither won nor lost).
// wrong_picks: one row per character picked in a round's target's place, in the order picked
// (round is the row of rounds). active: the child's active time as spans of input, joined
// while no more than a minute passes without any; a span's time is ended - started.
inline constexpr const char* kRecordSchemaV2 = R"sql(
ALTER TABLE rounds ADD COLUMN kind TEXT NOT NULL DEFAULT 'cards';
ALTER TABLE rounds ADD COLUMN abandoned INTEGER NOT NULL DEFAULT 0;
CREATE TABLE wrong_picks (
    id INTEGER PRIMARY KEY,
    round INTEGER NOT NULL,
    picked TEXT NOT NULL
);
CREATE INDEX wrong_picks_by_round ON wrong_picks(round);
CREATE TABLE active (
    id INTEGER PRIMARY KEY,
    started INTEGER NOT NULL,
    ended INTEGER NOT NULL
);
CREATE INDEX active_by_end ON active(ended);
)sql";

// Longest pause in the child's input that still counts as active time.
inline constexpr std::int64_t kActiveGapMillis = 60'000;

// Where the record lives for a program in programDirectory.
inline std::string ChooseRecordPath(const std::string& programDirectory) {
    return ChooseCompanionPath(programDirectory, kRecordFileName, UserFolder::Data);
}

} // namespace kivola
