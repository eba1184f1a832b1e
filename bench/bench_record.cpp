// The learning record: what recording one click or one round of the test costs the window
// thread (queueing it; the writing happens on the record's own thread). The worst single
// call is reported beside the mean, since a click must never wait.

#include "progress/LearningRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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

template <typename Call> void MeasureCalls(benchmark::State& state, Call call) {
    TempFolder folder;
    kivola::LearningRecord record(folder.path + "/学习记录.db");
    record.Flush(); // the file is open and the session begun, as after start-up
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        call(record);
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
    }
    state.counters["worst_us"] = worst;
    record.Flush();
}

void BM_RecordOneClick(benchmark::State& state) {
    MeasureCalls(state, [](kivola::LearningRecord& record) { record.Heard("学", "xué"); });
}
BENCHMARK(BM_RecordOneClick)->Iterations(20000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_RecordOneRound(benchmark::State& state) {
    MeasureCalls(state, [](kivola::LearningRecord& record) {
        record.Round({"水", "shuǐ", 2, 3.5, true, 10});
    });
}
BENCHMARK(BM_RecordOneRound)->Iterations(20000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

} // namespace
