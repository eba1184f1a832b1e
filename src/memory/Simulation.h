#pragma once
// Does the memory teach better? A simulated child plays rounds by ear for a number of days,
// taught either as the program always did (targets drawn uniformly from the lesson on the
// board, a new lesson every few days) or with the memory (targets by ChooseTarget, and
// 今日复习 of the due characters first each day, at most half the day's rounds and one round a
// due character, then the lesson). No Qt.
//
// The child's memory is a model of its own, not the scheduler's: every character has a true
// half-life, drawn log-normally when the child first meets it (median halfLifeDays, the
// logarithm's spread halfLifeSpread); its chance of recall is 2^(-t / half-life), t the days
// since it last saw the character. A round: the child recalls the target with that chance and
// picks it at once, which doubles its half-life (once a day at most: a success again the same
// day finds the character fresh and adds nothing); otherwise it guesses among the characters
// still on the board (1/n each, a wrong one dimmed) until it finds it, which doubles nothing.
// Either way the round ends with the target in sight, so t starts again. Meeting a lesson's
// characters when it is taken counts as seeing them.

#include <cstdint>
#include <string>
#include <vector>

namespace kivola::memory {

enum class Teaching {
    Uniform,    // as the program always did
    WithMemory, // ChooseTarget on the lesson, and 今日复习 first
};

struct SimulationOptions {
    int days = 60;
    int roundsPerDay = 10;
    int daysPerLesson = 3;       // a new lesson taken every this many days
    double halfLifeDays = 3.0;   // median of the first half-life
    double halfLifeSpread = 0.5; // sigma of the half-life's logarithm
    unsigned seed = 1;           // the same seed gives the same child to both teachings
};

struct SimulationResult {
    int read = 0; // characters whose true recall on the last evening is at least 0.9
    int met = 0;  // characters the child met
    int rounds = 0;
    int reviewRounds = 0; // rounds played on 今日复习
    int foundAtOnce = 0;  // rounds found at the first pick
};

// Plays the days over lessons (each up to ten characters, in the order they are taken).
SimulationResult Simulate(const std::vector<std::vector<std::string>>& lessons, Teaching teaching,
                          const SimulationOptions& options);

} // namespace kivola::memory
