/*
 * Builds the review page, which picks a lesson's worth of characters to review from the record,
 * shows them as cards and writes them over a chosen lesson in the settings. Show takes the record
 * and the character database path, makes the choice while the database is open, and enables
 * putting only when exactly kLessonCount characters came back. PutIntoLesson opens the same path
 * again to build the lesson text, asks before replacing a lesson the parent wrote, stores the
 * lesson set and emits LessonsChanged. kLessonCount is used both as the number of lessons in the
 * chooser and as the number of characters per lesson and card slots.
 */
#include "app/Gbk.h"
#include "app/GbkQt.h"
#include "app/Preferences.h"
#include "app/Settings.h"
#include "assets/ArtKit.h"
#include "editor/CharacterDatabase.h"
#include "lessons/LessonText.h"
#include "library/BookLibrary.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"
#include "ui/parents/Plaque.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kivola {
namespace {

// The character database open for the length of one task.
class OpenDatabase {
public:
    // The database's opening and closing are tied to a scope, so it is closed on leaving the
    // block, even by an exception. Copying is deleted so that one opening is never closed twice.
    explicit OpenDatabase(const std::string& path) { OpenCharacterDatabaseAt(path); }
    ~OpenDatabase() { CloseCharacterDatabase(); }
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;
};

QString LessonName(int n) {
    return ToQ(LessonTitle(n));
}

} // namespace

ReviewCards::ReviewCards(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReviewCards"));
    setFixedHeight(120);
}

void ReviewCards::SetCharacters(std::vector<parents::CharacterRow> rows) {
    m_rows = std::move(rows);
    update();
}

void ReviewCards::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    art::Smooth(painter);
    // The width is split into kLessonCount equal slots, and each card is a square as large as the
    // slot or the height allows, less 8, centred in its slot. For example, width 800 with 10 slots
    // gives slot 80 and side min(72, 112) = 72.
    const double slot = width() / static_cast<double>(kLessonCount);
    const double side = std::min(slot - 8, height() - 8.0);
    for (int i = 0; i < kLessonCount; ++i) {
        const QRectF card(slot * i + (slot - side) / 2, (height() - side) / 2, side, side);
        // Slots past the given characters are drawn as dashed empty outlines, so a short choice
        // still shows how many are missing.
        if (i >= static_cast<int>(m_rows.size())) {
            painter.setPen(QPen(QColor(200, 170, 120), 1.5, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(card, 10, 10);
            continue;
        }
        const parents::CharacterRow& row = m_rows[static_cast<std::size_t>(i)];
        painter.setPen(art::Line(StateInk(row.state).lighter(150), 2));
        painter.setBrush(
            art::Linear(card.topLeft(), card.bottomLeft(),
                        {{0, StateFill(row.state).lighter(110)}, {1, StateFill(row.state)}}));
        painter.drawRoundedRect(card, 10, 10);
        painter.setPen(QColor(110, 80, 40));
        QFont small = font();
        // The reading at the card's top is 16% of the side, but never under 10 pixels.
        small.setPixelSize(std::max(10, static_cast<int>(side * 0.16)));
        painter.setFont(small);
        painter.drawText(card.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(row.reading));
        art::OutlinedText(painter, card.adjusted(0, side * 0.18, 0, 0),
                          QString::fromStdString(row.character),
                          art::KaiFont(static_cast<int>(side * 0.56)), StateInk(row.state),
                          QColor(255, 255, 245), 2);
    }
}

ReviewPage::ReviewPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReviewPage"));
    auto* heading = new QLabel(QStringLiteral("把要复习的字放进一课"), this);
    heading->setFont(art::KaiFont(24));
    heading->setStyleSheet(QStringLiteral("color: rgb(40, 130, 40);"));
    m_explanation = new QLabel(this);
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    m_cards = new ReviewCards(this);
    m_lesson = new QComboBox(this);
    m_lesson->setObjectName(QStringLiteral("LessonChoice"));
    for (int n = 1; n <= kLessonCount; ++n) {
        m_lesson->addItem(LessonName(n));
    }
    // Choosing another lesson only changes the line that shows its present characters; nothing is
    // stored.
    connect(m_lesson, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { ShowCurrentLesson(); });
    m_current = new QLabel(this);
    m_current->setTextFormat(Qt::PlainText);
    m_put = new Plaque(QStringLiteral("放进这一课"), this);
    m_put->setObjectName(QStringLiteral("PutIntoLesson"));
    // The chooser's index counts from 0, while lessons count from 1.
    connect(m_put, &Plaque::clicked, this, [this] { PutIntoLesson(m_lesson->currentIndex() + 1); });

    auto* choose = new QHBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("放进："), this));
    choose->addWidget(m_lesson);
    choose->addSpacing(12);
    choose->addWidget(m_put);
    choose->addStretch();
    auto* note = new QLabel(
        QStringLiteral(
            "这一课原来的字会被换掉。宝宝下次在右边的课程板上点这一课，就能复习这些字。"),
        this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: rgb(100, 80, 50);"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(heading);
    layout->addWidget(m_explanation);
    layout->addSpacing(12);
    layout->addWidget(m_cards);
    layout->addSpacing(12);
    layout->addLayout(choose);
    layout->addWidget(m_current);
    layout->addWidget(note);
    layout->addStretch();
}

void ReviewPage::Show(const parents::Record& record, const std::string& characterDatabase) {
    m_database = characterDatabase;
    {
        OpenDatabase open(m_database);
        // ChooseReviewCharacters runs with parents::LessonCanHold while the database is open, and
        // the block closes the database again before the cards are built.
        m_choice = parents::ChooseReviewCharacters(record.characters, parents::LessonCanHold);
    }
    std::vector<parents::CharacterRow> shown;
    // Rows are matched back in the choice's order, so the cards keep that order. A character with
    // several rows would add one card for each row.
    for (const std::string& character : m_choice.characters) {
        for (const parents::CharacterRow& row : record.characters) {
            if (row.character == character) {
                shown.push_back(row);
            }
        }
    }
    m_cards->SetCharacters(shown);
    const int count = static_cast<int>(m_choice.characters.size());
    // There are three explanations: too few characters to fill a lesson, all of them to review, or
    // a count for each state present.
    if (count < kLessonCount) {
        m_explanation->setText(
            QStringLiteral("一课要有十个字。宝宝见过的字里，能放进课里的现在只有 %1 个。"
                           "多玩几次再来吧。")
                .arg(count));
    } else if (m_choice.toReview == kLessonCount) {
        m_explanation->setText(QStringLiteral("这十个字要复习了。"));
    } else {
        // Listed in the lesson's order: the least sure first, untested ones after the missed.
        QStringList parts;
        // Groups with a count of zero are left out of the sentence. For example, 6, 3, 1 and 0
        // gives three parts.
        const std::pair<int, const char*> groups[] = {{m_choice.toReview, "要复习"},
                                                      {m_choice.learning, "在学"},
                                                      {m_choice.fresh, "新字"},
                                                      {m_choice.known, "认识了"}};
        for (const auto& [count, name] : groups) {
            if (count > 0) {
                parts << QStringLiteral("%1 %2 个").arg(QString::fromUtf8(name)).arg(count);
            }
        }
        m_explanation->setText(
            QStringLiteral("这十个字里，%1。记得最不牢的字放在最前面，没测过的字排在忘了的字后面。")
                .arg(parts.join(QStringLiteral("，"))));
    }
    // Putting is possible only with a full lesson; any shorter choice leaves the button disabled.
    m_put->setEnabled(count == kLessonCount);
    ShowCurrentLesson();
}

QString ReviewPage::Explanation() const {
    return m_explanation->text();
}

void ReviewPage::ShowCurrentLesson() {
    const int n = m_lesson->currentIndex() + 1;
    const std::string& builtIn = BuiltInLesson(n);
    // An empty stored lesson falls back to the built-in one, so the line always shows some lesson.
    std::string stored = StoredLesson(LessonTitle(n), builtIn);
    if (stored.empty()) {
        stored = builtIn;
    }
    std::string characters;
    for (int i = 1; i <= kLessonCount; ++i) {
        characters += LessonCharacter(stored, i);
    }
    m_current->setText(QStringLiteral("%1现在是：%2").arg(LessonName(n), ToQ(characters)));
}

bool ReviewPage::PutIntoLesson(int n) {
    // Lesson numbers outside 1..kLessonCount are refused before the database is opened.
    if (n < 1 || n > kLessonCount) {
        return false;
    }
    std::string text;
    CharacterDatabaseState database = CharacterDatabaseState::Open;
    {
        OpenDatabase open(m_database);
        // The status is read while the database is still open, before the block closes it.
        database = CharacterDatabaseStatus();
        text = parents::ReviewLessonText(m_choice.characters);
    }
    if (database != CharacterDatabaseState::Open) {
        // Without the character database no pinyin can be found: that is not the child's.
        ShowParentsMessage(
            this, QMessageBox::Warning, QStringLiteral("复习"),
            database == CharacterDatabaseState::Missing
                ? QStringLiteral("找不到汉字库“汉字库.db”，查不出拼音，没有放进课里。"
                                 "请重新安装本程序。")
                : QStringLiteral("汉字库“汉字库.db”读不出来，查不出拼音，没有放进课里。"
                                 "请看看文件的权限，或者重新安装本程序。"));
        return false;
    }
    // An empty lesson text is taken to mean too few characters with a pinyin in the database, as
    // the message says.
    if (text.empty()) {
        ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("复习"),
                           QStringLiteral("一课要有十个能在汉字库里找到拼音的字，现在还不够。"));
        return false;
    }
    // wanted is the whole stored set with only lesson n replaced. Comparing it with the library
    // finds parent-written lessons that this would overwrite.
    LessonSet wanted = StoredLessons();
    wanted[n - 1] = text;
    // A lesson the parent wrote (in the editor, or an earlier review) is not lost unasked.
    const BookLibrary library = BookLibrary::Load(LibraryPath(ProgramDirectory()));
    if (!library.ParentLessonsReplacedBy(wanted).empty()) {
        std::string characters;
        // The old lesson's characters are quoted in the question. An absent stored lesson gives an
        // empty string.
        const std::string old = StoredLessons()[n - 1].value_or(std::string());
        for (int i = 1; i <= kLessonCount; ++i) {
            characters += LessonCharacter(old, i);
        }
        if (!AskParents(this, QStringLiteral("复习"),
                        QStringLiteral("%1现在是您自己写的课（%2），放进复习的字会换掉它。\n"
                                       "换掉以后，可以在“课本”页点“撤销”找回来。要换吗？")
                            .arg(LessonName(n), ToQ(characters)),
                        QStringLiteral("换"), QStringLiteral("不换"))) {
            return false;
        }
    }
    // Nothing is shown or signalled as changed unless the settings file was written.
    if (!StoreLessons(wanted, "复习课")) {
        ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("复习"),
                           QStringLiteral("没能把这些字写进%1：设置文件写不进去。"
                                          "请看看磁盘是不是满了，或者文件是不是只读的。")
                               .arg(LessonName(n)));
        return false;
    }
    // The current-lesson line is redrawn from the store, and LessonsChanged lets other pages
    // follow.
    ShowCurrentLesson();
    emit LessonsChanged();
    ShowParentsMessage(this, QMessageBox::Information, QStringLiteral("复习"),
                       QStringLiteral("已经把这十个字放进了%1。").arg(LessonName(n)));
    return true;
}

} // namespace kivola
