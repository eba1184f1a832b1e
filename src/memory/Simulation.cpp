#include "memory/Simulation.h"

#include "memory/Memory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace kivola::memory {
namespace {

constexpr std::int64_t kDay = 24LL * 3600 * 1000;
// Thursday 1 January 2026, 00:00 UTC: the first day's start.
constexpr std::int64_t kStart = 1'767'225'600'000;

// The simulated child: each character's true half-life and when it last saw it.
struct Child {
    std::map<std::string, double> halfLife;
    std::map<std::string, std::int64_t> lastSeen;
    std::map<std::string, std::int64_t> lastGrown; // the day its half-life last doubled, + 1

    double Recall(const std::string& c, std::int64_t now) const {
        auto h = halfLife.find(c);
        if (h == halfLife.end()) {
            return 0;
        }
        const double days = static_cast<double>(now - lastSeen.at(c)) / kDay;
        return std::exp2(-days / h->second);
    }
};

} // namespace

SimulationResult Simulate(const std::vector<std::vector<std::string>>& lessons, Teaching teaching,
                          const SimulationOptions& options) {
    // Separate streams, so both teachings meet the same child: its half-lives come from one,
    // its recall and guesses from another, the draw of targets from a third.
    std::mt19937 natureRandom(options.seed);
    std::mt19937 childRandom(options.seed * 7919u + 1);
    std::mt19937 targetRandom(options.seed * 104729u + 2);
    std::lognormal_distribution<double> firstHalfLife(std::log(options.halfLifeDays),
                                                      options.halfLifeSpread);
    std::uniform_real_distribution<double> chance(0, 1);

    Child child;
    std::map<std::string, History> histories;
    SimulationResult result;

    auto meet = [&](const std::string& c, std::int64_t now) {
        if (!child.halfLife.count(c)) {
            child.halfLife[c] = 0; // drawn below, in the lessons' order
        }
        child.lastSeen[c] = now;
        histories[c].character = c;
    };
    // Half-lives drawn in the order the lessons come, whichever teaching plays.
    std::map<std::string, double> nature;
    for (const auto& lesson : lessons) {
        for (const std::string& c : lesson) {
            if (!nature.count(c)) {
                nature[c] = firstHalfLife(natureRandom);
            }
        }
    }

    // One round on board: the target's index drawn by the teaching; the child answers.
    auto play = [&](const std::vector<std::string>& board, int target, std::int64_t now) {
        const std::string& c = board[static_cast<std::size_t>(target)];
        bool atOnce = false;
        if (chance(childRandom) < child.Recall(c, now)) {
            atOnce = true;
            // A night's sleep between: only the first success of a day doubles.
            const std::int64_t today = (now - kStart) / kDay + 1;
            if (child.lastGrown[c] != today) {
                child.halfLife[c] *= 2;
                child.lastGrown[c] = today;
            }
        } else {
            // Guesses among the characters not yet dimmed until the target comes.
            std::vector<int> left;
            for (int i = 0; i < static_cast<int>(board.size()); ++i) {
                left.push_back(i);
            }
            for (bool first = true;; first = false) {
                std::uniform_int_distribution<std::size_t> pick(0, left.size() - 1);
                const std::size_t k = pick(childRandom);
                if (left[k] == target) {
                    atOnce = first;
                    break;
                }
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        child.lastSeen[c] = now;
        histories[c].reviews.push_back(Review{now, atOnce});
        ++result.rounds;
        result.foundAtOnce += atOnce ? 1 : 0;
    };

    auto memoryAt = [&](std::int64_t now) {
        std::vector<History> list;
        list.reserve(histories.size());
        for (const auto& entry : histories) {
            list.push_back(entry.second);
        }
        return FromHistories(list, now);
    };

    for (int day = 0; day < options.days; ++day) {
        const std::size_t lessonIndex = static_cast<std::size_t>(day / options.daysPerLesson);
        if (lessonIndex >= lessons.size()) {
            break;
        }
        const std::vector<std::string>& lesson = lessons[lessonIndex];
        std::int64_t now = kStart + day * kDay + 10 * 3600 * 1000LL;
        if (day % options.daysPerLesson == 0) {
            for (const std::string& c : lesson) {
                if (!child.halfLife.count(c) || child.halfLife[c] == 0) {
                    meet(c, now);
                    child.halfLife[c] = nature[c];
                } else {
                    child.lastSeen[c] = now;
                }
            }
        }
        int rounds = options.roundsPerDay;
        if (teaching == Teaching::WithMemory) {
            // 今日复习 first: half the day's rounds on the due characters, when there are any.
            const std::vector<std::string> due = TodaysReview(memoryAt(now), now);
            if (!due.empty()) {
                int previous = -1;
                const int reviewRounds =
                    std::min(options.roundsPerDay / 2, static_cast<int>(due.size()));
                for (int r = 0; r < reviewRounds; ++r, --rounds) {
                    now += 3 * 60 * 1000;
                    const int target =
                        ChooseTarget(memoryAt(now), due, now, previous, targetRandom);
                    play(due, target, now);
                    previous = target;
                    ++result.reviewRounds;
                }
            }
        }
        int previous = -1;
        for (int r = 0; r < rounds; ++r) {
            now += 3 * 60 * 1000;
            int target = 0;
            if (teaching == Teaching::WithMemory) {
                target = ChooseTarget(memoryAt(now), lesson, now, previous, targetRandom);
            } else {
                std::uniform_int_distribution<int> pick(0, static_cast<int>(lesson.size()) - 1);
                target = pick(targetRandom);
            }
            play(lesson, target, now);
            previous = target;
        }
    }

    // The last evening.
    const std::int64_t end = kStart + options.days * kDay - 3600 * 1000LL;
    for (const auto& entry : child.halfLife) {
        ++result.met;
        result.read += child.Recall(entry.first, end) >= 0.9 ? 1 : 0;
    }
    return result;
}

} // namespace kivola::memory
