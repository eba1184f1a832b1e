// The learning record: what recording one click or one round of the test costs the window
// thread (queueing it; the writing happens on the record's own thread). Beside the mean, the
// 99th and 99.9th percentile and the worst single call, each measured around the call.
// BM_RecordSpacedClicks is the board's case: clicks apart, each written between two. The
// floods (20,000 calls back to back while the writer writes them) show the cost of the call
// itself; their worst call includes the times a busy machine gives the processor to another
// program in the middle of a long run of calls.

#include "progress/LearningRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TempFolder {
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kivola-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// pause: the time between two calls, during which the writer thread writes the last event.
template <typename Call>
void MeasureCalls(benchmark::State& state, Call call,
                  std::chrono::microseconds pause = std::chrono::microseconds(0)) {
    TempFolder folder;
    kivola::LearningRecord record(folder.path + "/学习记录.db");
    record.Flush(); // the file is open and the session begun, as after start-up
    std::vector<double> took;
    took.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        call(record);
        took.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        if (pause.count() > 0) {
            std::this_thread::sleep_for(pause);
        }
    }
    std::sort(took.begin(), took.end());
    if (!took.empty()) {
        state.counters["p99_us"] = took[took.size() * 99 / 100];
        state.counters["p999_us"] = took[took.size() * 999 / 1000];
        state.counters["worst_us"] = took.back();
    }
    record.Flush();
}

void BM_MeasureNothing(benchmark::State& state) {
    MeasureCalls(state, [](kivola::LearningRecord&) {});
}
BENCHMARK(BM_MeasureNothing)->Iterations(20000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_RecordOneClick(benchmark::State& state) {
    MeasureCalls(state, [](kivola::LearningRecord& record) { record.Heard("学", "xué"); });
}
BENCHMARK(BM_RecordOneClick)->Iterations(20000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// Clicks a millisecond apart, faster than a child clicks: each is written before the next.
void BM_RecordSpacedClicks(benchmark::State& state) {
    MeasureCalls(
        state, [](kivola::LearningRecord& record) { record.Heard("学", "xué"); },
        std::chrono::microseconds(1000));
}
BENCHMARK(BM_RecordSpacedClicks)->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_RecordOneRound(benchmark::State& state) {
    MeasureCalls(state, [](kivola::LearningRecord& record) {
        record.Round({"水", "shuǐ", 2, 3.5, true, 10});
    });
}
BENCHMARK(BM_RecordOneRound)->Iterations(20000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

} // namespace
