// The simulated child over 60 days: the memory's draw with 今日复习 leaves it reading at least
// half as many characters again as the program's uniform draw, for a fixed child.
#include "memory/Simulation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace kivola::memory;

namespace {

// Thirty lessons of ten made-up characters, as books 1 to 3 hold.
std::vector<std::vector<std::string>> Lessons() {
    std::vector<std::vector<std::string>> lessons(30);
    for (int i = 0; i < 300; ++i) {
        lessons[static_cast<std::size_t>(i / 10)].push_back("c" + std::to_string(i));
    }
    return lessons;
}

TEST(Simulation, TheMemoryTeachesHalfAsManyAgain) {
    setenv("TZ", "UTC", 1);
    tzset();
    SimulationOptions options;
    options.seed = 1;
    const SimulationResult uniform = Simulate(Lessons(), Teaching::Uniform, options);
    const SimulationResult memory = Simulate(Lessons(), Teaching::WithMemory, options);
    std::printf(
        "uniform: %d read of %d met; with the memory: %d read of %d met (%d review rounds)\n",
        uniform.read, uniform.met, memory.read, memory.met, memory.reviewRounds);
    // The same child, the same lessons, the same number of rounds.
    EXPECT_EQ(uniform.met, 200);
    EXPECT_EQ(memory.met, 200);
    EXPECT_EQ(uniform.rounds, 600);
    EXPECT_EQ(memory.rounds, 600);
    EXPECT_EQ(uniform.reviewRounds, 0);
    EXPECT_GT(memory.reviewRounds, 0);
    ASSERT_GT(uniform.read, 0);
    EXPECT_GE(static_cast<double>(memory.read) / uniform.read, 1.5);
    // Deterministic: the same seed, the same figures.
    EXPECT_EQ(Simulate(Lessons(), Teaching::WithMemory, options).read, memory.read);
}

} // namespace
