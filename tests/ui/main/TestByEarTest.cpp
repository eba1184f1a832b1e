// The test by ear: which test the parent's setting starts, the target read aloud (and again
// from the loudspeaker and after a wrong pick), right and wrong picks, the dimmed character,
// the answer after the time ran out, the rounds as the record stores them, rounds left
// unfinished, and today's review on the board.
#include "support/AudioCapture.h"
#include "support/ShownWindow.h"

#include "app/Preferences.h"
#include "assets/Assets.h"
#include "editor/CharacterDatabase.h"
#include "editor/ReviewLesson.h"
#include "progress/LearningRecord.h"
#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"
#include "ui/main/TestRules.h"
#include "ui/main/Timers.h"
#include "ui/main/TodaysReview.h"

#include <QDir>
#include <sqlite3.h>

#include <memory>

using namespace kivola;
using namespace kivola::test;

namespace {

const QString kWrong = QStringLiteral("play ") + QString::fromLatin1(kSoundWrongPick);
const QString kRight = QStringLiteral("play ") + QString::fromLatin1(kSoundRightPick);
// A round begins by stopping the sound still playing, so that nothing covers the word.
const QString kStop = QStringLiteral("stop");

// The rows of the record's file for sql, fields joined by "|".
QStringList Rows(const QString& path, const char* sql) {
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                fields << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            }
            rows << fields.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A round's row: target, reading, wrong picks, won, time limit, kind, abandoned, and the
// characters picked in the target's place in their order.
const char* const kRoundRows =
    "SELECT target, reading, wrong_cards, won, time_limit, kind, abandoned,"
    " (SELECT ifnull(group_concat(picked, ''), '') FROM"
    "  (SELECT picked FROM wrong_picks WHERE round = rounds.id ORDER BY id))"
    " FROM rounds ORDER BY id";

} // namespace

class TestByEarTest : public QObject {
    Q_OBJECT

private:
    World m_world;
    std::unique_ptr<LearningRecord> m_record;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SpeechEngine> m_engine;
    std::shared_ptr<Capture> m_capture;

    QString RecordPath() const { return m_world.dir->filePath(QStringLiteral("学习记录.db")); }

    void InstallCapturingEngine() {
        m_capture = std::make_shared<Capture>();
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(m_capture));
        m_engine->Create();
        m_world.services.speech = m_engine.get();
    }

    // What the engine says for the character in cell tag by its pinyin, on its own.
    Pcm ReadingOfCell(int tag) {
        Controls c(*m_window);
        m_engine->Stop();
        m_engine->SpeakCharacter(FromQ(c.Cell(tag)->text()), FromQ(c.Cell(1000 + tag)->text()));
        if (!m_engine->WaitUntilIdle(10000)) {
            return {};
        }
        return m_capture->Last();
    }

    // A round by ear with the time limit at index limit; the window is made at the first.
    Controls StartRound(int limit = 0) {
        if (!m_window) {
            m_window = MakeShownWindow(m_world);
        }
        Controls c(*m_window);
        c.测试计时组合框->setCurrentIndex(limit);
        QTest::mouseClick(c.按钮测试, Qt::LeftButton);
        return c;
    }

    // The cell of the round's target (its first, when the lesson holds it twice).
    int TargetTag() {
        Controls c(*m_window);
        for (int tag = 1; tag <= 10; ++tag) {
            if (c.Cell(tag)->text() == c.test->ListeningTarget()) {
                return tag;
            }
        }
        return 0;
    }
    // Cells other than the target's character, in tag order.
    QList<int> OtherTags() {
        Controls c(*m_window);
        QList<int> tags;
        for (int tag = 1; tag <= 10; ++tag) {
            if (c.Cell(tag)->text() != c.test->ListeningTarget()) {
                tags << tag;
            }
        }
        return tags;
    }

    QStringList RecordedRounds() {
        m_record->Flush();
        return Rows(RecordPath(), kRoundRows);
    }
    // The row of a round by ear on the target in cell tag, with the cells picked wrongly.
    QString ExpectedRow(int tag, const QList<int>& wrong, bool won, int limit,
                        bool abandoned = false) {
        Controls c(*m_window);
        QString picked;
        for (int w : wrong) {
            picked += c.Cell(w)->text();
        }
        return QStringList{c.Cell(tag)->text(),
                           c.Cell(1000 + tag)->text(),
                           QString::number(wrong.size()),
                           QString::number(won ? 1 : 0),
                           QString::number(limit),
                           QStringLiteral("ear"),
                           QString::number(abandoned ? 1 : 0),
                           picked}
            .join(QLatin1Char('|'));
    }

    void VerifyLearningLook() {
        Controls c(*m_window);
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(c.Cell(i)->isVisible());
            QVERIFY(c.Cell(1000 + i)->isVisible());
            QVERIFY(!c.Cell(2000 + i)->isVisible());
            QCOMPARE(TextOf(c.Cell(i)), c.黑板->CharacterColour());
            QCOMPARE(BackOf(c.Cell(i)), c.黑板->BlackboardColour());
        }
        QVERIFY(c.按钮测试->isEnabled());
        QVERIFY(c.测试计时组合框->isEnabled());
        QVERIFY(c.找字目标->pixmap().isNull());
        QVERIFY(!Child<QLabel>(m_window.get(), "再试一次")->isVisible());
        QVERIFY(!c.test->ListeningRoundRunning());
    }

private slots:
    void init() {
        m_world.Install();
        m_record = std::make_unique<LearningRecord>(RecordPath().toStdString());
        m_world.services.record = m_record.get();
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_record.reset();
        m_world.Remove();
    }

    // The parent's key decides; anything but 翻牌找字, a missing key too, is the test by ear.
    void settingChoosesTheTest_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("byEar");
        QTest::newRow("no settings file") << QString() << true;
        QTest::newRow("听音找字") << QStringLiteral("[家长设置]\n测试方式=听音找字\n") << true;
        QTest::newRow("翻牌找字") << QStringLiteral("[家长设置]\n测试方式=翻牌找字\n") << false;
        QTest::newRow("something else") << QStringLiteral("[家长设置]\n测试方式=别的\n") << true;
    }
    void settingChoosesTheTest() {
        QFETCH(QString, settings);
        QFETCH(bool, byEar);
        if (!settings.isNull()) {
            WriteSettingsFile(m_world.dir->path(), settings);
        }
        Controls c = StartRound();
        QCOMPARE(c.test->ListeningRoundRunning(), byEar);
        QCOMPARE(c.找字目标->pixmap().isNull(), !byEar);
        QCOMPARE(c.找字目标->text().isEmpty(), byEar);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(c.Cell(2000 + i)->isVisible(), !byEar);
            QVERIFY(c.Cell(i)->isVisible());
            QVERIFY(!c.Cell(1000 + i)->isVisible());
        }
        QVERIFY(!c.按钮测试->isEnabled());
        QVERIFY(!c.测试计时组合框->isEnabled());
        QVERIFY(!c.functions->Button(1)->isEnabled());
        // By ear the pinyin switch stays a way out of the round.
        QCOMPARE(c.按钮显隐拼音->isEnabled(), byEar);
    }

    // The target is read at the start, by the loudspeaker and after a wrong pick, each time
    // by the pinyin its cell shows.
    void targetIsReadAloud() {
        InstallCapturingEngine();
        Controls c = StartRound();
        QVERIFY(m_engine->WaitUntilIdle(10000));
        const int discards = m_capture->Discards();
        const Pcm atStart = m_capture->Last();
        const int target = TargetTag();
        QVERIFY(target != 0);
        const Pcm alone = ReadingOfCell(target);
        QVERIFY(!alone.empty());
        QVERIFY2(Similar(atStart, alone), Describe(atStart, alone).c_str());
        // Not some other character of the board.
        const int other = OtherTags().first();
        if (c.Cell(1000 + other)->text() != c.Cell(1000 + target)->text()) {
            QVERIFY(!Similar(atStart, ReadingOfCell(other)));
        }

        const int before = m_capture->Discards();
        QTest::mouseClick(c.找字目标, Qt::LeftButton);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        QCOMPARE(m_capture->Discards(), before + 1);
        QVERIFY2(Similar(m_capture->Last(), alone), Describe(m_capture->Last(), alone).c_str());

        QTest::mouseClick(c.Cell(other), Qt::LeftButton);
        QCOMPARE(m_world.sounds, (QStringList{kStop, kWrong}));
        // The reading waits for the wrong-pick sound to end.
        QTRY_COMPARE_WITH_TIMEOUT(m_capture->Discards(), before + 2, 5000);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        QVERIFY2(Similar(m_capture->Last(), alone), Describe(m_capture->Last(), alone).c_str());
        QVERIFY(discards > 0);
    }

    // Wrong picks dim their characters, which cannot be picked again; the target wins.
    void picks_data() {
        QTest::addColumn<int>("wrong");
        QTest::newRow("found at once") << 0;
        QTest::newRow("one wrong first") << 1;
        QTest::newRow("three wrong first") << 3;
    }
    void picks() {
        QFETCH(int, wrong);
        Controls c = StartRound();
        const int target = TargetTag();
        const QList<int> others = OtherTags();
        const QColor characters = c.黑板->CharacterColour();
        QStringList expectedSounds{kStop};
        for (int k = 0; k < wrong; ++k) {
            ClickLabel* cell = c.Cell(others[k]);
            QTest::mouseClick(cell, Qt::LeftButton);
            expectedSounds << kWrong;
            QVERIFY(TextOf(cell) != characters);
            QVERIFY(TextOf(cell) != c.黑板->BlackboardColour());
            // Picked again: nothing happens.
            QTest::mouseClick(cell, Qt::LeftButton);
            QCOMPARE(m_world.sounds, expectedSounds);
            QVERIFY(c.test->ListeningRoundRunning());
        }
        QTest::mouseClick(c.Cell(target), Qt::LeftButton);
        expectedSounds << kRight;
        QCOMPARE(m_world.sounds, expectedSounds);
        QVERIFY(!c.test->ListeningRoundRunning());
        // The answer in red, the others back in the character colour.
        for (int tag = 1; tag <= 10; ++tag) {
            QCOMPARE(TextOf(c.Cell(tag)), tag == target ? QColor(255, 0, 0) : characters);
        }
        QCOMPARE(c.找字目标->text(), c.test->ListeningTarget());
        QVERIFY(c.找字目标->pixmap().isNull());
        QVERIFY(c.按钮测试->isEnabled());
        QVERIFY(c.按钮显隐拼音->isEnabled());
        QVERIFY(c.测试计时组合框->isEnabled());
        QVERIFY(c.functions->Button(1)->isEnabled());
        QCOMPARE(RecordedRounds(), QStringList{ExpectedRow(target, others.mid(0, wrong), true, 0)});

        // Back in learning a click reads again and clears the red answer.
        QTest::mouseClick(c.Cell(others.last()), Qt::LeftButton);
        QCOMPARE(TextOf(c.Cell(target)), characters);
        QCOMPARE(m_world.sounds, expectedSounds);
    }

    // Out of time: no message, the answer lights up in its cell with the picture beside it,
    // picks are over; then back to learning.
    void timeRunsOutShowsTheAnswer() {
        InstallCapturingEngine();
        Controls c = StartRound(1);
        const int target = TargetTag();
        const int wrong = OtherTags().first();
        QTest::mouseClick(c.Cell(wrong), Qt::LeftButton);
        for (int tick = 1; tick < 10; ++tick) {
            c.test->OnTestTimerTick();
        }
        QVERIFY(m_engine->WaitUntilIdle(10000));
        const int discards = m_capture->Discards();
        c.test->OnTestTimerTick();
        QCOMPARE(m_world.lossMessages, 0);
        QCOMPARE(TimerPeriod(c.测试计时时钟), 0);
        auto* tryAgain = Child<QLabel>(m_window.get(), "再试一次");
        QVERIFY(tryAgain->isVisible());
        QVERIFY(!tryAgain->geometry().intersects(c.Cell(target)->geometry()));
        for (int tag = 1; tag <= 10; ++tag) {
            const bool lit = c.Cell(tag)->text() == c.test->ListeningTarget();
            QCOMPARE(BackOf(c.Cell(tag)) != c.黑板->BlackboardColour(), lit);
            QVERIFY(lit || TextOf(c.Cell(tag)) == c.黑板->CharacterColour());
        }
        // Read once more.
        QVERIFY(m_engine->WaitUntilIdle(10000));
        QCOMPARE(m_capture->Discards(), discards + 1);
        const Pcm heard = m_capture->Last();
        const Pcm alone = ReadingOfCell(target);
        QVERIFY2(Similar(heard, alone), Describe(heard, alone).c_str());
        // Clicks on the board do nothing while the answer is shown.
        const QStringList sounds = m_world.sounds;
        QTest::mouseClick(c.Cell(target), Qt::LeftButton);
        QCOMPARE(m_world.sounds, sounds);
        QVERIFY(!c.按钮测试->isEnabled());
        QCOMPARE(RecordedRounds(), QStringList{ExpectedRow(target, {wrong}, false, 10)});

        auto* shown = Child<QTimer>(m_window.get(), "听音答案时钟");
        QVERIFY(shown->isActive());
        c.test->OnAnswerShown();
        VerifyLearningLook();
        QVERIFY(c.w.PinyinShown());
        QCOMPARE(RecordedRounds().size(), 1);
    }

    // A round left unfinished is told to the record once; the board is back in learning.
    void leavingARound_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("重新学习") << QStringLiteral("relearn");
        QTest::newRow("a lesson") << QStringLiteral("lesson");
        QTest::newRow("the pinyin switch") << QStringLiteral("pinyin");
        QTest::newRow("the way out") << QStringLiteral("exit");
    }
    void leavingARound() {
        QFETCH(QString, way);
        int ended = -1;
        m_world.services.endProcess = [&ended](int code) { ended = code; };
        Controls c = StartRound(2);
        const int target = TargetTag();
        const int wrong = OtherTags().first();
        QTest::mouseClick(c.Cell(wrong), Qt::LeftButton);
        const QString expected = ExpectedRow(target, {wrong}, false, 20, true);
        if (way == QStringLiteral("relearn")) {
            QTest::mouseClick(c.按钮复位, Qt::LeftButton);
        } else if (way == QStringLiteral("lesson")) {
            QTest::mouseClick(c.lessons->Button(2), Qt::LeftButton);
        } else if (way == QStringLiteral("pinyin")) {
            QTest::mouseClick(c.按钮显隐拼音, Qt::LeftButton);
        } else {
            ActInModalLoop(QStringLiteral("按钮1"));
            QTest::mouseClick(c.按钮退出, Qt::LeftButton);
            QCOMPARE(ended, 0);
        }
        QCOMPARE(RecordedRounds(), QStringList{expected});
        if (way != QStringLiteral("exit")) {
            VerifyLearningLook();
        }
        // Once: nothing more when learning goes on.
        c.w.ReturnToLearning();
        QCOMPARE(RecordedRounds().size(), 1);
    }

    // A round with cards left unfinished is told too, as the test with cards.
    void aCardRoundLeftIsAbandoned() {
        WriteSettingsFile(m_world.dir->path(), QStringLiteral("[家长设置]\n测试方式=翻牌找字\n"));
        Controls c = StartRound(1);
        const QString target = c.找字目标->text();
        QTest::mouseClick(c.按钮复位, Qt::LeftButton);
        const QStringList rows = RecordedRounds();
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows[0].startsWith(target + QLatin1Char('|')), qPrintable(rows[0]));
        QVERIFY2(rows[0].endsWith(QStringLiteral("|0|0|10|cards|1|")), qPrintable(rows[0]));
    }

    // Never the same target twice in a row; every character of the board comes up.
    void targetsVary() {
        m_window = MakeShownWindow(m_world);
        m_world.services.targetDraw.Seed(7);
        Controls c = StartRound();
        QSet<QString> seen;
        QString last;
        for (int round = 0; round < 100; ++round) {
            const QString target = c.test->ListeningTarget();
            QVERIFY(!target.isEmpty());
            QVERIFY2(target != last, qPrintable(target));
            seen << target;
            last = target;
            QTest::mouseClick(c.Cell(TargetTag()), Qt::LeftButton);
            QTest::mouseClick(c.按钮测试, Qt::LeftButton);
        }
        // 宝宝爱学习爸妈好开心: nine characters.
        QCOMPARE(seen.size(), 9);
    }

    // The draw follows the record's memory, read at each round's start: with eight of the
    // board's characters found twice and recently, the one never tested comes up far more
    // often than one round in nine. Rounds left unfinished are no reviews, so the memory
    // stays as it was throughout.
    void targetsFollowTheMemory() {
        m_record->Flush();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(RecordPath().toUtf8().constData(), &db), SQLITE_OK);
        const std::int64_t now = RecordNow();
        for (const char* character : {"宝", "爱", "学", "习", "爸", "妈", "好", "开"}) {
            for (std::int64_t ago : {std::int64_t(2) * 86400000, std::int64_t(3600000)}) {
                const std::string sql =
                    "INSERT INTO rounds(at, target, reading, wrong_cards, seconds, won, time_limit,"
                    " kind, abandoned) VALUES(" +
                    std::to_string(now - ago) + ", '" + character + "', '', 0, 2, 1, 0, 'ear', 0)";
                QCOMPARE(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
        }
        sqlite3_close(db);
        m_window = MakeShownWindow(m_world);
        m_world.services.targetDraw.Seed(11);
        Controls c(*m_window);
        int untested = 0;
        for (int round = 0; round < 100; ++round) {
            QTest::mouseClick(c.按钮测试, Qt::LeftButton);
            untested += c.test->ListeningTarget() == QStringLiteral("心") ? 1 : 0;
            QTest::mouseClick(c.按钮复位, Qt::LeftButton);
        }
        // Drawn evenly it would come some 12 times.
        QVERIFY2(untested > 22, qPrintable(QString::number(untested)));
    }

    // A board with blank places (a short review) never reads a blank; a board without any
    // character starts no round.
    void blankPlacesAreNeverTargets() {
        m_window = MakeShownWindow(m_world);
        Controls c(*m_window);
        CurrentLesson = G("学　　　　　　　　习*^*xué&*&&*&&*&&*&&*&&*&&*&&*&xí&*&");
        c.w.ReturnToLearning();
        for (int round = 0; round < 20; ++round) {
            QTest::mouseClick(c.按钮测试, Qt::LeftButton);
            QVERIFY(c.test->ListeningTarget() == QStringLiteral("学") ||
                    c.test->ListeningTarget() == QStringLiteral("习"));
            QTest::mouseClick(c.Cell(3), Qt::LeftButton);
            QVERIFY(!m_world.sounds.contains(kWrong));
            QTest::mouseClick(c.按钮复位, Qt::LeftButton);
        }
        CurrentLesson.clear();
        c.w.ReturnToLearning();
        QTest::mouseClick(c.按钮测试, Qt::LeftButton);
        QVERIFY(!c.test->ListeningRoundRunning());
        QVERIFY(c.按钮测试->isEnabled());
    }

    // 今日复习: with nothing due a picture says so and the lesson stays; a parent can take
    // the button away.
    void todaysReviewWithNothingDue() {
        m_window = MakeShownWindow(m_world);
        Controls c(*m_window);
        auto* button = Child<PictureButton>(m_window.get(), "按钮今日复习");
        auto* picture = Child<ClickLabel>(m_window.get(), "今日无复习");
        QVERIFY(button->isVisible());
        const QStringList before = c.Captions(1);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(picture->isVisible());
        QVERIFY(Child<QTimer>(m_window.get(), "今日无复习时钟")->isActive());
        QCOMPARE(c.Captions(1), before);
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(!picture->isVisible());

        QVERIFY(SetShowsTodaysReview(false));
        c.w.ReturnToLearning();
        QVERIFY(!button->isVisible());
        QVERIFY(SetShowsTodaysReview(true));
        c.w.ReturnToLearning();
        QVERIFY(button->isVisible());
    }

    // The review's lesson on the board: its characters and pinyin, blank places after them,
    // no lesson button chosen, so that each of the ten can be chosen again.
    void reviewLessonOnTheBoard() {
        m_window = MakeShownWindow(m_world);
        Controls c(*m_window);
        QTest::mouseClick(c.lessons->Button(3), Qt::LeftButton);
        QVERIFY(!c.lessons->Button(3)->isEnabled());
        OpenCharacterDatabaseAt(qEnvironmentVariable("KIVOLA_BIN_DIR").toStdString() +
                                "/汉字库.db");
        const std::string lesson = LessonOfCharacters({"学", "长", "火"});
        CloseCharacterDatabase();
        QVERIFY(!lesson.empty());
        c.w.ShowReviewLesson(QByteArray::fromStdString(lesson));
        QCOMPARE(c.课程标签->text(), QStringLiteral("今日复习"));
        QCOMPARE(c.Captions(1).mid(0, 4),
                 (QStringList{QStringLiteral("学"), QStringLiteral("长"), QStringLiteral("火"),
                              QStringLiteral("　")}));
        QCOMPARE(c.Cell(1001)->text(), QStringLiteral("xué"));
        QCOMPARE(c.Cell(1004)->text(), QString());
        QCOMPARE(c.lessons->FindChosenLesson(), 0);
        // A click on a blank place is no character heard.
        QTest::mouseClick(c.Cell(4), Qt::LeftButton);
        m_record->Flush();
        QVERIFY(Rows(RecordPath(), "SELECT character FROM heard").isEmpty());
        QTest::mouseClick(c.Cell(1), Qt::LeftButton);
        m_record->Flush();
        QCOMPARE(Rows(RecordPath(), "SELECT character, reading FROM heard"),
                 QStringList{QStringLiteral("学|xué")});
    }
};

QTEST_MAIN(TestByEarTest)
#include "TestByEarTest.moc"
