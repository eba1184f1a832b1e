// The stroke-order drawing: one frame's cost on the window thread (the frame timer's tick and
// the cell's repaint, on a shown 120-pixel cell in the board's 96-pixel face), and what the
// stroke file costs at its first use (mapping it and reading the first character) in time and
// resident memory.
#include "strokes/StrokeFile.h"
#include "ui/main/LabelStyle.h"
#include "ui/strokes/StrokeAnimator.h"

#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The program's folder: the benchmarks run in build-bench/bin beside the stroke file.
std::string Folder() {
    return ".";
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(int* count) : m_count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++*m_count;
        }
        return false;
    }

private:
    int* m_count;
};

// A frame late in the drawing: every stroke but the last filled, the last half grown.
void BM_StrokeFrame(benchmark::State& state, const char* character) {
    kivola::bench::EnsureApplication();
    QLabel cell;
    cell.resize(120, 120);
    cell.setAlignment(Qt::AlignCenter);
    cell.setAutoFillBackground(true);
    cell.setFont(kivola::PixelFont(kivola::kKaiFace, 96));
    cell.setText(QString::fromUtf8(character));
    cell.show();
    if (!QTest::qWaitForWindowExposed(&cell)) {
        state.SkipWithError("the cell is not shown");
        return;
    }
    std::int64_t now = 0;
    kivola::StrokeAnimator strokes(nullptr);
    strokes.SetClock([&now] { return now; });
    strokes.Play(&cell, Folder());
    if (!strokes.Playing(&cell)) {
        state.SkipWithError("no stroke file in the program's folder");
        return;
    }
    const auto file = kivola::strokes::StrokeFile::Open(Folder() + "/笔顺.dat");
    std::vector<kivola::strokes::Stroke> shape;
    file->Find(static_cast<char32_t>(cell.text().toUcs4().at(0)), &shape);
    const auto pace = strokes.PaceOf(&cell);
    const std::int64_t last = static_cast<std::int64_t>(shape.size()) - 1;
    now = last * (pace.strokeMs + pace.pauseMs) + pace.strokeMs / 2;
    // The frame as the timer gives it: the tick, then the cell's repaint, drawn at once.
    int painted = 0;
    PaintCounter counter(&painted);
    cell.installEventFilter(&counter);
    for (auto _ : state) {
        strokes.Tick();
        cell.repaint();
    }
    if (painted < static_cast<int>(state.iterations())) {
        state.SkipWithError("the cell was not repainted at every frame");
    }
    state.counters["strokes"] = static_cast<double>(shape.size());
}
BENCHMARK_CAPTURE(BM_StrokeFrame, 永, "永")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StrokeFrame, 爱, "爱")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StrokeFrame, 鱻, "鱻")->Unit(benchmark::kMicrosecond);

// The first click's extra work: map the file, find a character and make its shapes.
void BM_StrokeFileFirstUse(benchmark::State& state) {
    for (auto _ : state) {
        const auto file = kivola::strokes::StrokeFile::Open(Folder() + "/笔顺.dat");
        std::vector<kivola::strokes::Stroke> strokes;
        if (file == nullptr || !file->Find(U'永', &strokes)) {
            state.SkipWithError("no stroke file in the program's folder");
            return;
        }
        benchmark::DoNotOptimize(kivola::MakeStrokeShapes(strokes));
    }
}
BENCHMARK(BM_StrokeFileFirstUse)->Unit(benchmark::kMicrosecond);

// Resident memory the stroke file adds: after a lesson's ten characters, and after every
// character in the file (the most it can add).
void BM_StrokeFileResident(benchmark::State& state) {
    for (auto _ : state) {
        const long before = ResidentKb();
        const auto file = kivola::strokes::StrokeFile::Open(Folder() + "/笔顺.dat");
        if (file == nullptr) {
            state.SkipWithError("no stroke file in the program's folder");
            return;
        }
        std::vector<kivola::strokes::Stroke> strokes;
        for (char32_t c : std::u32string(U"宝贝爱学习心天地人我")) {
            file->Find(c, &strokes);
        }
        const long lesson = ResidentKb();
        for (std::size_t i = 0; i < file->Size(); ++i) {
            file->Find(file->CodeAt(i), &strokes);
        }
        const long all = ResidentKb();
        state.counters["lesson_kB"] = static_cast<double>(lesson - before);
        state.counters["all_kB"] = static_cast<double>(all - before);
    }
}
BENCHMARK(BM_StrokeFileResident)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
