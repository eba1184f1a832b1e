// What a child waits for after a click, at a real sound server: from Speak (or PlaySound, or
// a click on a character of the real blackboard) to the first sample the server plays,
// measured at a private PulseAudio server's null sink. Also how long the calls themselves
// hold the calling (window) thread, with the server and after it is gone.
#include "BenchApplication.h"
#include "PulseServer.h"
#include "support/ShownWindow.h"

#include "app/Gbk.h"
#include "speech/QtAudioOutput.h"
#include "speech/SoundPlayer.h"
#include "speech/SpeechEngine.h"
#include "speech/StandardVoice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using kivola::test::Pcm;
using kivola::test::PulseServer;
using Clock = std::chrono::steady_clock;

constexpr int kCycles = 25;

// The server, the application object and the engine, made once for these benchmarks and
// kept to the end of the program (the server dies with it).
struct SoundLab {
    std::unique_ptr<PulseServer> server;
    std::unique_ptr<kivola::SpeechEngine> engine;
    std::unique_ptr<kivola::SpeechEngine> rawEngine; // the same voice from the raw pack
    QString why;

    static SoundLab& Get() {
        static SoundLab* lab = [] {
            auto* made = new SoundLab;
            if (!PulseServer::Installed()) {
                made->why = QStringLiteral("pulseaudio is not installed");
                return made;
            }
            made->server = std::make_unique<PulseServer>();
            if (!made->server->Start(&made->why)) {
                made->server.reset();
                return made;
            }
            qputenv("PULSE_SERVER", made->server->Address().toLocal8Bit());
            qputenv("QT_LOGGING_RULES", "qt.multimedia*=false");
            // The blackboard's benchmark needs windows.
            kivola::bench::EnsureApplication();
            // The recorded voice, the standard one, as the program has it beside itself.
            made->engine = std::make_unique<kivola::SpeechEngine>(
                std::make_unique<kivola::QtAudioOutput>(), "", KIVOLA_VOICE_PACK);
            made->engine->Create();
            made->rawEngine = std::make_unique<kivola::SpeechEngine>(
                std::make_unique<kivola::QtAudioOutput>(), "", KIVOLA_VOICE_PACK_RAW);
            made->rawEngine->Create();
            return made;
        }();
        return *lab;
    }

    // Waits until the recording has moved on by ms.
    void Listen(int ms) const {
        const std::size_t until = server->Recorded() + std::size_t(PulseServer::kRate) * ms / 1000;
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms + 5000);
        while (server->Recorded() < until && Clock::now() < deadline) {
            QThread::msleep(5);
        }
    }

    // The moment the first sample that is not silence appears in the recording after sample
    // from, seen by polling every half millisecond; the recorder itself lags by up to its
    // 5 ms latency, which this includes.
    // With threshold, the first sample louder than that.
    Clock::time_point FirstSoundAfter(std::size_t from, int threshold = 0) const {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            const Pcm pcm = server->Recording(from);
            for (std::size_t i = 0; i < pcm.size(); ++i) {
                if (std::abs(static_cast<int>(pcm[i])) > threshold) {
                    return Clock::now();
                }
            }
            from += pcm.size();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return Clock::now();
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs kCycles of start() against the server: the time to the first sample, and how long the
// call start() held the calling thread.
template <typename Start> void ToServer(benchmark::State& state, Start start) {
    SoundLab& lab = SoundLab::Get();
    if (lab.server == nullptr) {
        state.SkipWithError(qPrintable(lab.why));
        return;
    }
    std::vector<double> toSound;
    std::vector<double> toLoud;
    std::vector<double> inCall;
    for (auto _ : state) {
        lab.Listen(500); // the last sound has ended
        const std::size_t from = lab.server->Recorded();
        const auto begin = Clock::now();
        start(lab);
        const auto returned = Clock::now();
        const auto heard = lab.FirstSoundAfter(from);
        const auto loud = lab.FirstSoundAfter(from, kivola::test::kLoudThreshold);
        const double ms = std::chrono::duration<double, std::milli>(heard - begin).count();
        toLoud.push_back(std::chrono::duration<double, std::milli>(loud - begin).count());
        toSound.push_back(ms);
        inCall.push_back(std::chrono::duration<double, std::milli>(returned - begin).count());
        state.SetIterationTime(ms / 1000);
    }
    lab.Listen(700);
    state.counters["median_ms"] = Median(toSound);
    state.counters["loud_median_ms"] = Median(toLoud); // the first sample over the threshold
    state.counters["first_ms"] = toSound.empty() ? 0 : toSound.front();
    state.counters["max_ms"] =
        toSound.empty() ? 0 : *std::max_element(toSound.begin(), toSound.end());
    state.counters["call_median_ms"] = Median(inCall);
    state.counters["call_max_ms"] =
        inCall.empty() ? 0 : *std::max_element(inCall.begin(), inCall.end());
}

void BM_SpeakToServer(benchmark::State& state) {
    ToServer(state, [](SoundLab& lab) {
        lab.engine->Stop();
        lab.engine->Speak(kivola::G("学"));
    });
}
BENCHMARK(BM_SpeakToServer)->Iterations(kCycles)->UseManualTime()->Unit(benchmark::kMillisecond);

// One character read as the board's pinyin shows it (学, xué), by the recorded voice (0) and
// by espeak-ng's Mandarin voice (1), which the program used before it had recordings: what
// the recorded onset of each syllable costs against the synthesised one.
void BM_SpeakCharacterByVoice(benchmark::State& state) {
    SoundLab& lab = SoundLab::Get();
    const bool synthesised = state.range(0) != 0;
    if (lab.engine != nullptr) {
        lab.engine->SelectVoice(
            kivola::G(synthesised ? kivola::kStandardChineseVoice : kivola::kHumanChineseVoice));
        state.SetLabel(synthesised ? "espeak-ng" : "recorded");
    }
    ToServer(state, [](SoundLab& lab) {
        lab.engine->Stop();
        lab.engine->SpeakCharacter(kivola::G("学"), kivola::G("xué"));
    });
    if (lab.engine != nullptr) {
        lab.engine->SelectVoice(kivola::G(kivola::StandardChineseVoice()));
    }
}
BENCHMARK(BM_SpeakCharacterByVoice)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kCycles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The real blackboard: MainWindow as the child meets it once the splash has gone, in a fresh
// program directory, reading aloud with the lab's engine (or the one of the raw pack). Made
// once for each and kept to the end.
struct Board {
    kivola::test::World world;
    std::unique_ptr<kivola::MainWindow> window;
    kivola::ClickLabel* cell = nullptr; // the character cell the clicks go to

    static Board& Get(SoundLab& lab, bool raw = false) {
        static Board* boards[2] = {nullptr, nullptr};
        Board*& board = boards[raw ? 1 : 0];
        if (board == nullptr) {
            board = new Board;
            board->world.Install();
            board->world.services.speech = raw ? lab.rawEngine.get() : lab.engine.get();
            board->window = kivola::test::MakeShownWindow(board->world);
            board->cell = kivola::test::Controls(*board->window).Cell(4); // 学 of the first lesson
        }
        return *board;
    }
};

// A left click on a character cell, as the mouse gives it (press and release), to the first
// sample at the server.
void BM_ClickToServer(benchmark::State& state) {
    SoundLab& lab = SoundLab::Get();
    kivola::ClickLabel* cell = lab.server != nullptr ? Board::Get(lab).cell : nullptr;
    if (cell != nullptr) {
        state.SetLabel(cell->text().toStdString());
    }
    ToServer(state, [cell](SoundLab&) { QTest::mouseClick(cell, Qt::LeftButton); });
}
BENCHMARK(BM_ClickToServer)->Iterations(kCycles)->UseManualTime()->Unit(benchmark::kMillisecond);

// Clicks on each of the board's ten characters in turn (the greeting the child meets at
// start), as a child goes along the row: a recorded syllable's own onset differs (a vowel is
// loud within a few milliseconds, a fricative such as the x of 学 takes some 25 ms to grow
// loud), so this is the figure a child meets, where one character alone gives its syllable's.
// Arg 0: the recorded voice from the Opus pack the program ships; 1: from the raw pack.
void BM_ClickEachCharacterToServer(benchmark::State& state) {
    SoundLab& lab = SoundLab::Get();
    const bool raw = state.range(0) != 0;
    std::vector<kivola::ClickLabel*> cells;
    QString row;
    if (lab.server != nullptr) {
        for (int tag = 1; tag <= 10; ++tag) {
            cells.push_back(kivola::test::Controls(*Board::Get(lab, raw).window).Cell(tag));
            row += cells.back()->text();
        }
        state.SetLabel(row.toStdString() + (raw ? " raw pack" : " opus pack"));
    }
    std::size_t next = 0;
    ToServer(state, [&cells, &next](SoundLab&) {
        QTest::mouseClick(cells[next++ % cells.size()], Qt::LeftButton);
    });
}
BENCHMARK(BM_ClickEachCharacterToServer)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kCycles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlaySoundToServer(benchmark::State& state) {
    ToServer(state,
             [](SoundLab&) { kivola::PlaySound(QStringLiteral(":/sounds/lesson_click.wav")); });
}
BENCHMARK(BM_PlaySoundToServer)
    ->Iterations(kCycles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// With the sound server gone: a click (Stop, Speak, the click sound) must not wait for it.
void BM_ClickWithoutSoundServer(benchmark::State& state) {
    SoundLab& lab = SoundLab::Get();
    if (lab.server == nullptr) {
        state.SkipWithError(qPrintable(lab.why));
        return;
    }
    lab.server->Stop();
    std::vector<double> inCall;
    for (auto _ : state) {
        const auto begin = Clock::now();
        lab.engine->Stop();
        lab.engine->Speak(kivola::G("学"));
        kivola::PlaySound(QStringLiteral(":/sounds/lesson_click.wav"));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        inCall.push_back(ms);
        state.SetIterationTime(ms / 1000);
        QThread::msleep(300);
    }
    state.counters["call_median_ms"] = Median(inCall);
    state.counters["call_max_ms"] =
        inCall.empty() ? 0 : *std::max_element(inCall.begin(), inCall.end());
}
BENCHMARK(BM_ClickWithoutSoundServer)
    ->Iterations(kCycles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
