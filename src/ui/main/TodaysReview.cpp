/*
 * Makes the review button and the nothing-due picture. A click reads the child's memory from the
 * record file, asks which characters are due now and builds a lesson of them from the character
 * database beside the program, then emits LessonReady. With nothing due, the picture is centred on
 * the board and shown for 3.5 s, and it goes on its own timer or on a click. Each click first
 * removes a picture still showing.
 */
#include "ui/main/TodaysReview.h"

#include "app/Globals.h"
#include "app/Preferences.h"
#include "app/Settings.h"
#include "assets/Assets.h"
#include "editor/CharacterDatabase.h"
#include "editor/ReviewLesson.h"
#include "memory/Memory.h"
#include "progress/LearningRecord.h"
#include "ui/main/Blackboard.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"

#include <QLabel>
#include <QTimer>

namespace kivola {
namespace {

// The picture says its piece, then the board is the child's again.
constexpr int kNothingDueMs = 3500;

} // namespace

TodaysReview::TodaysReview(QWidget* canvas, Blackboard* board, const Services& services)
    : QObject(canvas), m_board(board), m_services(services) {
    setObjectName(QStringLiteral("TodaysReview"));
    // Between the reading bear and the pinyin sign, with the lessons' other ways in.
    按钮今日复习 = MakePictureButton(canvas, QStringLiteral("按钮今日复习"),
                                     QRect(340, 496, 104, 104), QStringLiteral("review_"));
    按钮今日复习->setCursor(AppCursor(CursorId::Button));
    DiscardKeys(按钮今日复习);
    connect(按钮今日复习, &PictureButton::clicked, this, &TodaysReview::OnClicked);

    // A click on the picture takes it away at once.
    auto* picture = new ClickLabel(board);
    picture->setObjectName(QStringLiteral("今日无复习"));
    picture->setPixmap(AssetPixmap(QStringLiteral("review_none")));
    picture->resize(picture->pixmap().size());
    // Centred on the board: on a board 800 wide, a picture 300 wide lands at x 250.
    picture->move((board->width() - picture->width()) / 2,
                  (board->height() - picture->height()) / 2);
    picture->setAttribute(Qt::WA_TranslucentBackground);
    picture->hide();
    // Both the click and the timeout go to HideNothingDue, which also stops the timer, so an early
    // click leaves no timeout pending.
    connect(picture, &ClickLabel::clicked, this, &TodaysReview::HideNothingDue);
    m_nothingDue = picture;
    m_nothingDueTime = new QTimer(this);
    m_nothingDueTime->setObjectName(QStringLiteral("今日无复习时钟"));
    m_nothingDueTime->setSingleShot(true);
    m_nothingDueTime->setInterval(kNothingDueMs);
    connect(m_nothingDueTime, &QTimer::timeout, this, &TodaysReview::HideNothingDue);
}

void TodaysReview::ApplySwitch() {
    按钮今日复习->setVisible(ShowsTodaysReview());
}

std::string TodaysReview::DueLesson(std::int64_t now) const {
    const std::string recordPath =
        m_services.record != nullptr ? m_services.record->Path() : std::string();
    // Without a record, the path is empty.
    const memory::Memory memory = memory::ReadMemory(recordPath, now);
    const std::vector<std::string> due = memory::TodaysReview(memory, now);
    if (due.empty()) {
        return {};
    }
    // A program directory given in the services wins over ProgramDirectory().
    const std::string folder =
        m_services.programDirectory.empty() ? ProgramDirectory() : m_services.programDirectory;
    // The database is opened only when something is due, and closed again right after the lesson
    // is built.
    OpenCharacterDatabaseAt(folder + "/汉字库.db");
    std::string lesson = LessonOfCharacters(due);
    CloseCharacterDatabase();
    return lesson;
}

void TodaysReview::OnClicked() {
    // The picture and its timer go and the running sound stops before the click sound.
    HideNothingDue();
    m_services.StopSound();
    m_services.PlaySound(QString::fromLatin1(kSoundLessonClick));
    const std::string lesson = DueLesson(RecordNow());
    if (lesson.empty()) {
        // Recentred at each showing from the board's current size.
        m_nothingDue->move((m_board->width() - m_nothingDue->width()) / 2,
                           (m_board->height() - m_nothingDue->height()) / 2);
        m_nothingDue->raise();
        m_nothingDue->show();
        m_nothingDueTime->start();
        return;
    }
    // The lesson's bytes are passed on unchanged as GBK.
    emit LessonReady(QByteArray::fromStdString(lesson));
}

void TodaysReview::HideNothingDue() {
    m_nothingDueTime->stop();
    m_nothingDue->hide();
}

} // namespace kivola
