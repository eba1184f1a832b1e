// Speech: what a child waits for after a click (Speak to the first sample at the output),
// and the whole synthesis of one character to PCM.
#include "app/Gbk.h"
#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace {

struct Counter {
    std::mutex mutex;
    std::condition_variable wrote;
    std::size_t samples = 0;
};

class CountingOutput : public kivola::AudioOutput {
public:
    explicit CountingOutput(std::shared_ptr<Counter> counter) : m_counter(std::move(counter)) {}
    void Write(const std::int16_t*, std::size_t count, int) override {
        std::lock_guard<std::mutex> lock(m_counter->mutex);
        m_counter->samples += count;
        m_counter->wrote.notify_all();
    }
    void Discard() override {}

private:
    std::shared_ptr<Counter> m_counter;
};

// The time from speak() to the first sample written, once the engine is quiet.
template <typename Speak>
double SecondsToFirstSample(kivola::SpeechEngine& engine, Counter& counter, Speak speak) {
    engine.Stop();
    engine.WaitUntilIdle(10000);
    std::size_t before;
    {
        std::lock_guard<std::mutex> lock(counter.mutex);
        before = counter.samples;
    }
    const auto start = std::chrono::steady_clock::now();
    speak();
    {
        std::unique_lock<std::mutex> lock(counter.mutex);
        counter.wrote.wait(lock, [&] { return counter.samples > before; });
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SpeakToFirstSample(benchmark::State& state) {
    auto counter = std::make_shared<Counter>();
    kivola::SpeechEngine engine(std::make_unique<CountingOutput>(counter));
    engine.Create();
    const std::string text = kivola::G("学");
    for (auto _ : state) {
        state.SetIterationTime(SecondsToFirstSample(engine, *counter, [&] { engine.Speak(text); }));
    }
    engine.Stop();
}
BENCHMARK(BM_SpeakToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SynthesizeOneCharacter(benchmark::State& state) {
    auto counter = std::make_shared<Counter>();
    kivola::SpeechEngine engine(std::make_unique<CountingOutput>(counter));
    engine.Create();
    const std::string text = kivola::G("学");
    std::size_t samples = 0;
    for (auto _ : state) {
        std::size_t before;
        {
            std::lock_guard<std::mutex> lock(counter->mutex);
            before = counter->samples;
        }
        engine.Speak(text);
        engine.WaitUntilIdle(10000);
        std::lock_guard<std::mutex> lock(counter->mutex);
        samples = counter->samples - before;
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SynthesizeOneCharacter)->Unit(benchmark::kMillisecond);

// The recorded voice: a click's syllable from the pack (read, checked, stretched to the
// settings' default rate of -2) to the first sample at the output.
void BM_ClickRecordedToFirstSample(benchmark::State& state) {
    auto counter = std::make_shared<Counter>();
    kivola::SpeechEngine engine(std::make_unique<CountingOutput>(counter), "", KIVOLA_VOICE_PACK);
    engine.Create();
    engine.SetRate(state.range(0));
    const std::string character = kivola::G("学");
    const std::string pinyin = kivola::G("xué");
    for (auto _ : state) {
        state.SetIterationTime(SecondsToFirstSample(
            engine, *counter, [&] { engine.SpeakCharacter(character, pinyin); }));
    }
    engine.Stop();
}
// What the recorded voice adds to start-up: creating the engine with its pack (Arg 1) and
// without (Arg 0). The pack is mapped, not read.
void BM_CreateEngine(benchmark::State& state) {
    const std::string pack = state.range(0) != 0 ? KIVOLA_VOICE_PACK : "/nonexistent/voice.pack";
    for (auto _ : state) {
        kivola::SpeechEngine engine(std::make_unique<CountingOutput>(std::make_shared<Counter>()),
                                    "", pack);
        engine.Create();
        benchmark::DoNotOptimize(engine.ListVoices());
        engine.Destroy();
    }
}
BENCHMARK(BM_CreateEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ClickRecordedToFirstSample)
    ->Arg(0)
    ->Arg(-2)
    ->Arg(-10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
