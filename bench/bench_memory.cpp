// Does the memory teach better: a simulated child plays 60 days of ten rounds by ear over books
// 1 to 3 of the library 课本.dat, taught as the program always did (targets drawn uniformly, a
// new lesson every three days) and with the memory (ChooseTarget and 今日复习 first). The
// child's own memory model is described in src/memory/Simulation.h. Reported: the characters
// it reads on day 60 (true recall at least 0.9) under each, averaged over eight children, and
// their ratio (the goal: at least 1.5).
#include "library/BookLibrary.h"
#include "memory/Simulation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Books 1 to 3, lesson by lesson: each lesson's ten characters (GBK, two bytes each).
std::vector<std::vector<std::string>> FirstThreeBooks() {
    const kivola::BookLibrary library = kivola::BookLibrary::Load(kivola::LibraryPath("."));
    std::vector<std::vector<std::string>> lessons;
    for (std::size_t book = 0; book < 3 && book < library.Books().size(); ++book) {
        for (const std::string& text : library.Books()[book].lessons) {
            std::vector<std::string> lesson;
            for (std::size_t i = 0; i + 1 < text.size() && i < 20; i += 2) {
                lesson.push_back(text.substr(i, 2));
            }
            lessons.push_back(lesson);
        }
    }
    return lessons;
}

void BM_SimulatedChild60Days(benchmark::State& state) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::vector<std::vector<std::string>> lessons = FirstThreeBooks();
    if (lessons.size() != 30) {
        state.SkipWithError("no library 课本.dat beside the benchmark");
        return;
    }
    constexpr unsigned kChildren = 8;
    double uniform = 0;
    double memory = 0;
    for (auto _ : state) {
        uniform = 0;
        memory = 0;
        for (unsigned seed = 1; seed <= kChildren; ++seed) {
            kivola::memory::SimulationOptions options;
            options.seed = seed;
            uniform += Simulate(lessons, kivola::memory::Teaching::Uniform, options).read;
            memory += Simulate(lessons, kivola::memory::Teaching::WithMemory, options).read;
        }
    }
    state.counters["read_uniform"] = uniform / kChildren;
    state.counters["read_memory"] = memory / kChildren;
    state.counters["ratio"] = uniform > 0 ? memory / uniform : 0;
}
BENCHMARK(BM_SimulatedChild60Days)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
