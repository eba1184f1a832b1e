// The parents' centre on a learning record of 100,000 events (two years of use, 3,500
// characters, every round by ear, so the memory of each character is computed): reading the
// record, opening the window until it is painted, and switching between its pages with a full
// repaint.

#include "parents/Record.h"
#include "progress/RecordSchema.h"
#include "ui/parents/ParentsWindow.h"

#include "BenchApplication.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kHeard = 70000;
constexpr int kRounds = 28500;
constexpr int kSessions = 1500;
constexpr int kCharacters = 3500;

// The record, written once per run into a temporary folder; its path.
const std::string& BigRecord() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "kivola-bench-parents";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / kivola::kRecordFileName).string();
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, kivola::kRecordSchemaV1, nullptr, nullptr, nullptr);
        sqlite3_exec(db, kivola::kRecordSchemaV2, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA user_version = 2; BEGIN", nullptr, nullptr, nullptr);
        std::mt19937 rng(17);
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        const std::int64_t span = 730LL * 24 * 3600 * 1000;
        auto character = [&] {
            // CJK unified ideographs from U+4E00, as UTF-8.
            const char32_t c = 0x4E00 + static_cast<char32_t>(rng() % kCharacters);
            std::string utf8;
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
            return utf8;
        };
        sqlite3_stmt* heard = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO heard (at, character, reading) VALUES (?, ?, 'zì')", -1,
                           &heard, nullptr);
        for (int i = 0; i < kHeard; ++i) {
            const std::string c = character();
            sqlite3_bind_int64(heard, 1, now - static_cast<std::int64_t>(rng() % span));
            sqlite3_bind_text(heard, 2, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(heard);
            sqlite3_reset(heard);
        }
        sqlite3_finalize(heard);
        sqlite3_stmt* round = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, "
                           "time_limit, kind) VALUES (?, ?, 'zì', ?, 3.5, ?, 10, 'ear')",
                           -1, &round, nullptr);
        for (int i = 0; i < kRounds; ++i) {
            const std::string c = character();
            const int wrong = static_cast<int>(rng() % 4);
            sqlite3_bind_int64(round, 1, now - static_cast<std::int64_t>(rng() % span));
            sqlite3_bind_text(round, 2, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(round, 3, wrong);
            sqlite3_bind_int(round, 4, wrong < 3 ? 1 : 0);
            sqlite3_step(round);
            sqlite3_reset(round);
        }
        sqlite3_finalize(round);
        for (int i = 0; i < kSessions; ++i) {
            const std::int64_t started = now - span + span / kSessions * i;
            const std::string sql = "INSERT INTO sessions (started, ended) VALUES (" +
                                    std::to_string(started) + ", " +
                                    std::to_string(started + 20 * 60 * 1000) + ")";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

// The generated character database: KIVOLA_BIN_DIR when set, else bin/ beside this folder.
std::string CharacterDatabase() {
    if (const char* bin = std::getenv("KIVOLA_BIN_DIR")) {
        return (std::filesystem::path(bin) / "汉字库.db").string();
    }
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "bin" / "汉字库.db").string();
}

// Shows window and waits until it is on the screen; false (the benchmark skipped) when not.
bool Shown(QWidget& window, benchmark::State& state) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was not shown");
        return false;
    }
    return true;
}

void BM_ParentsReadRecord100k(benchmark::State& state) {
    const std::string& path = BigRecord();
    for (auto _ : state) {
        const kivola::parents::Record record =
            kivola::parents::ReadRecord(path, QDateTime::currentMSecsSinceEpoch());
        benchmark::DoNotOptimize(record.characters.size());
    }
}
BENCHMARK(BM_ParentsReadRecord100k)->Unit(benchmark::kMillisecond);

// From nothing to the painted window on its first page.
void BM_ParentsOpenWindow100k(benchmark::State& state) {
    const std::string& path = BigRecord();
    kivola::bench::EnsureApplication();
    for (auto _ : state) {
        auto window = std::make_unique<kivola::ParentsWindow>(
            kivola::ParentsPlaces{path, CharacterDatabase()});
        if (!Shown(*window, state)) {
            return;
        }
        window->repaint();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParentsOpenWindow100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// One switch to each page in turn, painted at once.
void BM_ParentsSwitchPage100k(benchmark::State& state) {
    kivola::bench::EnsureApplication();
    kivola::ParentsWindow window(kivola::ParentsPlaces{BigRecord(), CharacterDatabase()});
    if (!Shown(window, state)) {
        return;
    }
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % kivola::ParentsWindow::PageCount;
        window.ShowPage(page);
        window.repaint();
    }
}
BENCHMARK(BM_ParentsSwitchPage100k)->Unit(benchmark::kMillisecond)->Iterations(50);

// 刷新: the record read again and every page filled anew.
void BM_ParentsRefresh100k(benchmark::State& state) {
    kivola::bench::EnsureApplication();
    kivola::ParentsWindow window(kivola::ParentsPlaces{BigRecord(), CharacterDatabase()});
    if (!Shown(window, state)) {
        return;
    }
    for (auto _ : state) {
        window.Refresh();
        window.repaint();
    }
}
BENCHMARK(BM_ParentsRefresh100k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
