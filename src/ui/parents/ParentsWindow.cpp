/*
 * Runs the parents' centre's main window: a header picture, a row of page tabs and action plaques,
 * a status line with an optional child chooser, and a stack of pages. When it has a program
 * directory it loads a Family. ChooseChild points the global SettingsPath and the record path at
 * that child's files and then calls Refresh, which reads the record and passes it to every page.
 * Two file stamps avoid needless work. The record's stamp is compared on window activation to
 * decide on a full Refresh, and the settings file's stamp is checked every second and after lesson
 * edits so that only the settings-driven pages reload. The exports write the character table as
 * CSV or the report as PDF into a file chosen through ChooseSaveFile.
 */
#include "ui/parents/ParentsWindow.h"

#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/Preferences.h"
#include "assets/ArtKit.h"
#include "assets/FamilyArt.h"
#include "assets/ParentsArt.h"
#include "family/Family.h"
#include "progress/RecordFile.h"
#include "ui/library/BookPage.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"
#include "ui/parents/Plaque.h"
#include "ui/parents/Report.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QStackedWidget>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace kivola {
namespace {

// Height of the header picture; the layout's top margin uses it too, so the tabs start just below
// the picture.
constexpr int kHeaderHeight = 96;

QIcon ParentsIcon() {
    QIcon icon;
    // Adds one pixmap per size so the window system can pick the closest one.
    for (int size : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(QPixmap::fromImage(art::ParentsIconPicture(size)));
    }
    return icon;
}

QString FriendlyLine(const parents::Record& record) {
    switch (record.status) {
    case parents::RecordStatus::Missing:
        return QStringLiteral("还没有学习记录：宝宝用过快乐识字以后，这里就会显示学过的字。");
    case parents::RecordStatus::Unreadable:
        return QStringLiteral("学习记录现在读不出来，文件可能坏了。宝宝的程序会重新开始记录，"
                              "请过一会儿点“刷新”再看。");
    case parents::RecordStatus::NotAFile:
        return QStringLiteral("学习记录的位置上不是一个普通文件（是文件夹、管道或者设备），"
                              "所以没有打开它。请把它移走，宝宝的程序会重新开始记录。");
    case parents::RecordStatus::NoPermission:
        return QStringLiteral("没有读取学习记录的权限，所以读不出来。请看看这个文件的权限。");
    case parents::RecordStatus::Busy:
        return QStringLiteral("宝宝的程序正在写学习记录，请过一会儿点“刷新”再看。");
    case parents::RecordStatus::Read:
        break;
    }
    // A record that reads fine but has no characters and no minutes gets the same invitation as a
    // missing record.
    if (record.characters.empty() && record.overview.minutesTotal == 0) {
        return QStringLiteral("还没有学习记录：宝宝用过快乐识字以后，这里就会显示学过的字。");
    }
    // An empty result means the status line should name the child and the reading time instead.
    return {};
}

// Why the record's own place cannot take the child's record, in a few words.
QString PlaceCause(RecordPlaceProblem problem) {
    switch (problem) {
    case RecordPlaceProblem::NotAFile:
        return QStringLiteral("那个位置上不是一个普通文件");
    case RecordPlaceProblem::ReadOnlyFile:
        return QStringLiteral("那个文件是只读的");
    case RecordPlaceProblem::ReadOnlyFolder:
        return QStringLiteral("它所在的文件夹是只读的");
    case RecordPlaceProblem::NoRoom:
        return QStringLiteral("那里的磁盘满了");
    case RecordPlaceProblem::None:
        break;
    }
    // None has no cause of its own and falls through to this general wording, as does any other
    // value.
    return QStringLiteral("那里写不进去");
}

// The counts a note keeps ("heard=3000;rounds=300;…"), told in words.
QString SavedText(const std::string& saved) {
    // For example, "heard=3000;rounds=300;x!=2" reads "救回了3000 次点字、300 轮测试；有 2 处读不出来，那里的记录没能救回".
    // Empty parts are skipped.
    const QStringList parts =
        QString::fromStdString(saved).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList told;
    int lost = 0;
    for (const QString& part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // A part with no '=' (index -1) or with nothing before it (index 0) is skipped.
        if (equals <= 0) {
            continue;
        }
        QString table = part.left(equals);
        const QString count = part.mid(equals + 1);
        // A name ending in '!' counts lost places: its count adds to the lost total and is not
        // reported as saved. A count that is not a number adds 0.
        if (table.endsWith(QLatin1Char('!'))) {
            lost += count.toInt();
            continue;
        }
        if (table == QLatin1String("heard")) {
            told << QStringLiteral("%1 次点字").arg(count);
        } else if (table == QLatin1String("rounds")) {
            told << QStringLiteral("%1 轮测试").arg(count);
        } else if (table == QLatin1String("sessions")) {
            told << QStringLiteral("%1 次使用").arg(count);
        } else {
            // Any other table is reported by its own name and its row count.
            told << QStringLiteral("%1 %2 行").arg(table, count);
        }
    }
    QString text = told.isEmpty() ? QStringLiteral("没有能读出来的内容")
                                  : QStringLiteral("救回了") + told.join(QStringLiteral("、"));
    if (lost > 0) {
        text += QStringLiteral("；有 %1 处读不出来，那里的记录没能救回").arg(lost);
    }
    return text;
}

} // namespace

ParentsWindow::ParentsWindow(ParentsPlaces places, QWidget* parent)
    : QWidget(parent), m_places(std::move(places)) {
    setObjectName(QStringLiteral("ParentsWindow"));
    setWindowTitle(QStringLiteral("快乐识字 · 家长中心"));
    setWindowIcon(ParentsIcon());
    setMinimumSize(800, 560);
    resize(980, 700);
    QFont base = font();
    base.setPixelSize(15);
    setFont(base);

    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(6);
    // An empty program directory leaves m_familyData null, which means no family page, no chooser
    // and no switching between children.
    if (!m_places.programDirectory.empty()) {
        m_familyData = std::make_unique<Family>(m_places.programDirectory);
    }
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("ChildChooser"));
    m_chooser->setIconSize(QSize(32, 32));
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_chooser->setMinimumWidth(150);
    QFont chooserFont = base;
    chooserFont.setPixelSize(18);
    m_chooser->setFont(chooserFont);
    // Stays hidden until ShowFamily finds two or more children.
    m_chooser->hide();
    const QString captions[] = {QStringLiteral("概况"), QStringLiteral("字表"),
                                QStringLiteral("复习"), QStringLiteral("课本"),
                                QStringLiteral("设置"), QStringLiteral("家庭")};
    // Tab ids equal the page indexes in m_pages, so the captions must be listed in the same order
    // the pages are added below.
    for (int page = 0; page < PageCount; ++page) {
        auto* tab = new Plaque(captions[page], this);
        tab->setCheckable(true);
        tab->setObjectName(QStringLiteral("Tab%1").arg(page));
        m_tabs->addButton(tab, page);
        tabRow->addWidget(tab);
    }
    tabRow->addStretch();
    m_refresh = new Plaque(QStringLiteral("刷新"), this);
    m_refresh->setObjectName(QStringLiteral("Refresh"));
    m_exportCsv = new Plaque(QStringLiteral("导出表格"), this);
    m_exportCsv->setObjectName(QStringLiteral("ExportCsv"));
    m_exportPdf = new Plaque(QStringLiteral("导出报告"), this);
    m_exportPdf->setObjectName(QStringLiteral("ExportPdf"));
    for (Plaque* action : {m_refresh, m_exportCsv, m_exportPdf}) {
        tabRow->addWidget(action);
    }
    m_refresh->setShortcut(QKeySequence::Refresh);
    connect(m_refresh, &Plaque::clicked, this, [this] { Refresh(); });
    connect(m_exportCsv, &Plaque::clicked, this, [this] { ExportCsv(); });
    connect(m_exportPdf, &Plaque::clicked, this, [this] { ExportPdf(); });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    QFont statusFont = base;
    statusFont.setPixelSize(16);
    m_status->setFont(statusFont);
    m_status->setStyleSheet(QStringLiteral("color: rgb(110, 70, 20);"));

    m_pages = new QStackedWidget(this);
    m_overview = new OverviewPage(m_pages);
    m_characters = new CharacterPage(m_pages);
    m_review = new ReviewPage(m_pages);
    m_books = new BookPage(m_pages);
    // The family may be null; SettingsPage then writes the lock into the settings file alone.
    m_settings = new SettingsPage(m_pages, m_familyData.get());
    for (QWidget* page : {static_cast<QWidget*>(m_overview), static_cast<QWidget*>(m_characters),
                          static_cast<QWidget*>(m_review), static_cast<QWidget*>(m_books),
                          static_cast<QWidget*>(m_settings)}) {
        m_pages->addWidget(page);
    }
    if (m_familyData != nullptr) {
        m_family = new FamilyPage(*m_familyData, m_pages);
        m_pages->addWidget(m_family);
        connect(m_family, &FamilyPage::FamilyChanged, this, [this] {
            ShowFamily();
            // Keeps the shown child if it is still in the family, and otherwise switches to the
            // first child, as happens after a removal. Calling front() requires at least one
            // child.
            ChooseChild(m_familyData->Has(m_child) ? m_child : m_familyData->Children().front().id);
        });
    } else {
        // Without the program's directory there is no family to show, only the one child.
        auto* alone = new QLabel(QStringLiteral("这里只有一个孩子。"), m_pages);
        alone->setTextFormat(Qt::PlainText);
        alone->setAlignment(Qt::AlignCenter);
        m_pages->addWidget(alone);
    }
    connect(m_chooser, &QComboBox::activated, this,
            [this](int index) { ChooseChild(m_chooser->itemData(index).toInt()); });
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int page) { ShowPage(page); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, kHeaderHeight + 2, 14, 14);
    layout->setSpacing(6);
    layout->addLayout(tabRow);
    // The chooser of the child, at the start of the line that says whose record is shown.
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_chooser);
    statusRow->addWidget(m_status, 1);
    layout->addLayout(statusRow);
    layout->addWidget(m_pages, 1);
    m_pages->setContentsMargins(10, 10, 10, 10);

    // A page that changes the lessons shows the others the change at once; the child's
    // program and the lesson editor change them too, seen within a second.
    connect(m_books, &BookPage::LessonsChanged, this, [this] { FollowSettingsFile(); });
    connect(m_review, &ReviewPage::LessonsChanged, this, [this] { FollowSettingsFile(); });
    auto* watch = new QTimer(this);
    watch->setObjectName(QStringLiteral("settingsWatch"));
    connect(watch, &QTimer::timeout, this, [this] { FollowSettingsFile(); });
    // Polls once a second; FollowSettingsFile returns at once when the stamp has not changed.
    watch->start(1000);

    // Sets the page before a child is chosen; ChooseChild or Refresh then fills all the pages.
    ShowPage(Overview);
    if (m_familyData != nullptr) {
        ShowFamily();
        // Choosing the first child sets SettingsPath and the record path before the first Refresh
        // runs.
        ChooseChild(m_familyData->Children().front().id);
    } else {
        Refresh();
    }
}

ParentsWindow::~ParentsWindow() = default;

void ParentsWindow::ShowFamily() {
    m_chooser->clear();
    const std::vector<Child> children = m_familyData->Children();
    for (const Child& child : children) {
        m_chooser->addItem(
            QIcon(QPixmap::fromImage(art::AnimalPicture(static_cast<int>(child.animal), 64))),
            ToQ(child.name), child.id);
    }
    // With one child the chooser stays hidden, and the centre looks as it does with no family.
    m_chooser->setVisible(children.size() >= 2);
    // findData gives -1 when m_child is not listed, and the clamp then selects the first entry.
    m_chooser->setCurrentIndex(std::max(0, m_chooser->findData(m_child)));
}

void ParentsWindow::ChooseChild(int id) {
    if (m_familyData == nullptr) {
        return;
    }
    const std::vector<Child> children = m_familyData->Children();
    // An id that is not in the family falls back to the first child; if ids repeat, the last match
    // wins.
    const Child* chosen = &children.front();
    for (const Child& child : children) {
        if (child.id == id) {
            chosen = &child;
        }
    }
    m_child = chosen->id;
    const ChildFiles files = m_familyData->FilesOf(m_child);
    // SettingsPath is a global read by the pages, so it must change before Refresh makes them read
    // it.
    SettingsPath = files.settings;
    m_places.record = files.record;
    m_chooser->setCurrentIndex(std::max(0, m_chooser->findData(m_child)));
    // One child: the centre looks as it always did; several: the title says whose it is.
    setWindowTitle(children.size() >= 2
                       ? ToQ(chosen->name) + QStringLiteral("的学习 · 快乐识字 · 家长中心")
                       : QStringLiteral("快乐识字 · 家长中心"));
    Refresh();
}

QString ParentsWindow::SettingsStamp() {
    // The stamp joins the inode, the size and the modification time down to nanoseconds, for
    // example "812:2048:5000.250". A save that replaces the file by rename changes the inode even
    // when the size and second stay the same. A file that cannot be stat'ed gives an empty stamp.
    struct stat st {};
    if (stat(SettingsPath.c_str(), &st) != 0) {
        return {};
    }
    return QStringLiteral("%1:%2:%3.%4")
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec);
}

void ParentsWindow::FollowSettingsFile() {
    const QString stamp = SettingsStamp();
    if (stamp == m_settingsStamp) {
        return;
    }
    m_settingsStamp = stamp;
    // Only the pages driven by the settings file are redone here; the record is not read again.
    m_books->UpdateState();
    m_review->ShowCurrentLesson();
    m_settings->Refresh();
}

void ParentsWindow::SetClock(std::function<std::int64_t()> clock) {
    m_clock = std::move(clock);
}

std::int64_t ParentsWindow::Now() const {
    // A clock set with SetClock replaces the system time in milliseconds, both for reading the
    // record and for the dates in lines and file names.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

QString ParentsWindow::RecordStamp() const {
    QString stamp;
    // The record file and the same path with "-wal" appended each add "exists:size:modified;". A
    // write that only grows the -wal file therefore still changes the stamp, and a missing file's
    // time counts as 0.
    for (const char* suffix : {"", "-wal"}) {
        const QFileInfo info(QString::fromStdString(RecordInUse(m_places.record)) +
                             QLatin1String(suffix));
        stamp += QStringLiteral("%1:%2:%3;")
                     .arg(info.exists())
                     .arg(info.size())
                     .arg(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
    }
    return stamp;
}

void ParentsWindow::Refresh() {
    // Where the child's program keeps the record now: its own place, or the user's data
    // folder when that place could not take it.
    m_inUse = RecordInUse(m_places.record);
    // The stamp is taken before the read, so a write during the read makes the next activation see
    // a difference and read again.
    m_stamp = RecordStamp();
    m_record = parents::ReadRecord(m_inUse, Now());
    const QString friendly = FriendlyLine(m_record);
    QStringList lines;
    lines << (friendly.isEmpty()
                  ? QStringLiteral("%1的学习记录，读于 %2。")
                        .arg(ToQ(ChildName()), QDateTime::fromMSecsSinceEpoch(Now()).toString(
                                                   QStringLiteral("M月d日 HH:mm")))
                  : friendly);
    // The last damaged file set aside, and what was saved of it.
    for (const RecordNote& note : ReadRecordNotes(m_inUse)) {
        if (note.kind == "salvaged") {
            // Keeps only the first line, so only the last salvaged note in the list stays on
            // screen.
            lines.resize(1);
            lines << QStringLiteral("%1，学习记录文件坏了：坏的文件没有删，放在一边，名为 %2；%3。")
                         .arg(QDateTime::fromMSecsSinceEpoch(note.at).toString(
                                  QStringLiteral("M月d日 HH:mm")),
                              QString::fromStdString(note.file), SavedText(note.saved));
        }
    }
    // A path in use that differs from the record's own place means the record is kept elsewhere;
    // this line says where and why.
    if (m_inUse != m_places.record) {
        lines << QStringLiteral("学习记录写不进 %1（%2），所以记在 %3。")
                     .arg(QString::fromStdString(m_places.record),
                          PlaceCause(WhyRecordUnwritable(m_places.record)),
                          QString::fromStdString(m_inUse));
    }
    m_status->setText(lines.join(QLatin1Char('\n')));
    m_overview->Show(m_record);
    m_characters->Show(m_record.characters);
    m_review->Show(m_record, m_places.characterDatabase);
    // The books page receives the set of characters whose state is Known.
    QSet<QString> known;
    for (const parents::CharacterRow& row : m_record.characters) {
        if (row.state == parents::CharacterState::Known) {
            known.insert(QString::fromStdString(row.character));
        }
    }
    m_books->SetKnownCharacters(known);
    m_books->Refresh();
    m_settings->Refresh();
    if (m_family != nullptr) {
        m_family->Refresh();
    }
    // The stamp is taken after the pages have read the settings, so the next timer tick does not
    // reload them again.
    m_settingsStamp = SettingsStamp();
}

void ParentsWindow::ShowPage(int page) {
    // Indexes outside 0..PageCount-1 are ignored.
    if (page < 0 || page >= PageCount) {
        return;
    }
    m_pages->setCurrentIndex(page);
    // Keeps the tab row in step when the page is changed in code rather than by a click.
    if (QAbstractButton* tab = m_tabs->button(page)) {
        tab->setChecked(true);
    }
}

int ParentsWindow::CurrentPage() const {
    return m_pages->currentIndex();
}

QString ParentsWindow::StatusLine() const {
    return m_status->text();
}

Plaque* ParentsWindow::Tab(int page) const {
    // Returns null when there is no such tab or the button is not a Plaque.
    return qobject_cast<Plaque*>(m_tabs->button(page));
}

bool ParentsWindow::ExportCsv() {
    const QString suggested =
        QStringLiteral("学习记录-%1.csv")
            .arg(QDateTime::fromMSecsSinceEpoch(Now()).toString(QStringLiteral("yyyy-MM-dd")));
    const QString path = ChooseSaveFile(this, QStringLiteral("导出字表"), suggested,
                                        QStringLiteral("表格 (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return false;
    }
    // The rows as the page 字表 shows them: its order and its filter.
    const std::string csv = parents::CharactersCsv(m_characters->ShownRows());
    QFile file(path);
    // The export counts as written only if the file opens, every byte is written and the flush
    // succeeds. Checking the error after close also catches a failure reported on closing.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(csv.data(), static_cast<qint64>(csv.size())) ==
                             static_cast<qint64>(csv.size()) &&
                         file.flush();
    file.close();
    if (!written || file.error() != QFile::NoError) {
        ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("导出"),
                           QStringLiteral("没能写入 %1。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

bool ParentsWindow::ExportPdf() {
    const QString suggested =
        QStringLiteral("学习报告-%1.pdf")
            .arg(QDateTime::fromMSecsSinceEpoch(Now()).toString(QStringLiteral("yyyy-MM-dd")));
    const QString path = ChooseSaveFile(this, QStringLiteral("导出报告"), suggested,
                                        QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty()) {
        return false;
    }
    // The report uses the record from the last Refresh, not a fresh reading.
    if (!WriteReport(path, m_record, ToQ(ChildName()), Now())) {
        ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("导出"),
                           QStringLiteral("没能写入 %1。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

bool ParentsWindow::event(QEvent* event) {
    // Back at the window after a while with the child's program: show what it wrote since.
    if (event->type() == QEvent::WindowActivate && RecordStamp() != m_stamp) {
        Refresh();
    } else if (event->type() == QEvent::WindowActivate) {
        // Otherwise only the settings file is checked.
        FollowSettingsFile();
    }
    return QWidget::event(event);
}

void ParentsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The header picture is rebuilt only when the width changes, not on every paint.
    if (m_header.width() != width()) {
        m_header = art::ParentsHeaderPicture(QSize(width(), kHeaderHeight));
    }
    // The gradient runs from the header's bottom edge to the bottom of the window, and the header
    // is then drawn over the top.
    painter.fillRect(rect(), art::Linear(QPointF(0, kHeaderHeight), QPointF(0, height()),
                                         {{0, QColor(196, 232, 160)}, {1, QColor(170, 214, 130)}}));
    painter.drawImage(0, 0, m_header);
    art::Smooth(painter);
    // The paper card is drawn 2 px outside the pages' rectangle on every side.
    art::PaperCard(painter, QRectF(m_pages->geometry()).adjusted(-2, -2, 2, 2));
}

} // namespace kivola
