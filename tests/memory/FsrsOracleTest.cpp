// FSRS-6 against an independent implementation, ts-fsrs, run with node over a table of review
// histories: difficulty and the recall at each review agree to 1e-6, stability to 1e-6 of
// itself, the next interval exactly. (ts-fsrs rounds every intermediate number to 8 decimals,
// which moves a stability of a hundred days by a few millionths of a day.)
#include "memory/Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kivola::memory;

namespace {

using fsrs::Again;
using fsrs::Easy;
using fsrs::Good;
using fsrs::Hard;

struct Step {
    double days; // since the last review; 0: the same day
    fsrs::Grade grade;
};

// Histories a child makes (Good and Again only, same days, long gaps, lapses after long
// stability) and the other grades for completeness.
const std::vector<std::vector<Step>> kHistories = {
    {{0, Good}},
    {{0, Again}},
    {{0, Good}, {2, Good}, {7, Good}, {21, Good}, {60, Good}},
    {{0, Again}, {0, Again}, {0, Good}, {1, Good}, {3, Again}, {1, Good}},
    {{0, Good}, {0, Good}, {0, Good}, {1, Good}},
    {{0, Good}, {0, Again}, {0, Good}, {4, Good}, {0, Again}},
    {{0, Good}, {5, Good}, {30, Again}, {0, Good}, {2, Good}, {10, Good}},
    {{0, Good}, {1, Good}, {1, Good}, {1, Good}, {1, Good}, {1, Good}, {1, Good}},
    {{0, Good}, {60, Good}, {60, Good}, {60, Good}, {200, Again}},
    {{0, Again}, {14, Again}, {14, Again}, {14, Again}},
    {{0, Good}, {2.5, Good}, {0.75, Again}},
    {{0, Hard}, {1, Easy}, {3, Hard}, {0, Easy}, {9, Again}},
    {{0, Easy}, {15, Easy}, {45, Easy}},
};

struct Row {
    double stability, difficulty, retrievability;
    int interval;
};

std::vector<std::vector<Row>> Oracle(const std::string& input) {
    const std::string in = "fsrs-oracle-input.txt";
    std::ofstream(in) << input;
    const std::string command =
        std::string(KIVOLA_NODE) + " " + KIVOLA_ORACLE_SCRIPT + " " + KIVOLA_TS_FSRS + " < " + in;
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    if (pipe != nullptr) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, got);
        }
        pclose(pipe);
    }
    std::vector<std::vector<Row>> histories(1);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            histories.emplace_back();
            continue;
        }
        Row row{};
        std::istringstream(line) >> row.stability >> row.difficulty >> row.retrievability >>
            row.interval;
        histories.back().push_back(row);
    }
    return histories;
}

TEST(FsrsOracle, AgreesWithTsFsrs) {
    std::string input;
    for (const auto& history : kHistories) {
        for (const Step& step : history) {
            input += std::to_string(step.days) + ":" + std::to_string(step.grade) + " ";
        }
        input += "\n";
    }
    const std::vector<std::vector<Row>> oracle = Oracle(input);
    ASSERT_GE(oracle.size(), kHistories.size()) << "node gave no answer";
    double largest = 0; // of the differences, a stability's relative to itself
    for (std::size_t h = 0; h < kHistories.size(); ++h) {
        ASSERT_EQ(oracle[h].size(), kHistories[h].size()) << "history " << h;
        fsrs::State state;
        for (std::size_t i = 0; i < kHistories[h].size(); ++i) {
            const Step& step = kHistories[h][i];
            const double r = i == 0 ? 1 : fsrs::Retrievability(step.days, state.stability);
            state = fsrs::Next(state, i == 0 ? 0 : step.days, step.grade);
            const Row& want = oracle[h][i];
            SCOPED_TRACE("history " + std::to_string(h) + " review " + std::to_string(i));
            EXPECT_NEAR(state.stability, want.stability, 1e-6 * std::max(1.0, want.stability));
            EXPECT_NEAR(state.difficulty, want.difficulty, 1e-6);
            EXPECT_NEAR(r, want.retrievability, 1e-6);
            EXPECT_EQ(fsrs::NextInterval(state.stability), want.interval);
            largest = std::max(
                {largest,
                 std::abs(state.stability - want.stability) / std::max(1.0, want.stability),
                 std::abs(state.difficulty - want.difficulty), std::abs(r - want.retrievability)});
        }
    }
    std::printf("largest difference from ts-fsrs: %.3g\n", largest);
}

} // namespace
