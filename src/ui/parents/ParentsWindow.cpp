#include "ui/parents/ParentsWindow.h"

#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/Preferences.h"
#include "assets/ArtKit.h"
#include "assets/FamilyArt.h"
#include "assets/ParentsArt.h"
#include "family/Family.h"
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
#include <QVBoxLayout>

namespace kivola {
namespace {

constexpr int kHeaderHeight = 96;

QIcon ParentsIcon() {
    QIcon icon;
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
    case parents::RecordStatus::Busy:
        return QStringLiteral("宝宝的程序正在写学习记录，请过一会儿点“刷新”再看。");
    case parents::RecordStatus::Read:
        break;
    }
    if (record.characters.empty() && record.overview.minutesTotal == 0) {
        return QStringLiteral("还没有学习记录：宝宝用过快乐识字以后，这里就会显示学过的字。");
    }
    return {};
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
    m_chooser->hide();
    const QString captions[] = {QStringLiteral("概况"), QStringLiteral("字表"),
                                QStringLiteral("复习"), QStringLiteral("课本"),
                                QStringLiteral("设置"), QStringLiteral("家庭")};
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

    ShowPage(Overview);
    if (m_familyData != nullptr) {
        ShowFamily();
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
    m_chooser->setVisible(children.size() >= 2);
    m_chooser->setCurrentIndex(std::max(0, m_chooser->findData(m_child)));
}

void ParentsWindow::ChooseChild(int id) {
    if (m_familyData == nullptr) {
        return;
    }
    const std::vector<Child> children = m_familyData->Children();
    const Child* chosen = &children.front();
    for (const Child& child : children) {
        if (child.id == id) {
            chosen = &child;
        }
    }
    m_child = chosen->id;
    const ChildFiles files = m_familyData->FilesOf(m_child);
    SettingsPath = files.settings;
    m_places.record = files.record;
    m_chooser->setCurrentIndex(std::max(0, m_chooser->findData(m_child)));
    // One child: the centre looks as it always did; several: the title says whose it is.
    setWindowTitle(children.size() >= 2
                       ? ToQ(chosen->name) + QStringLiteral("的学习 · 快乐识字 · 家长中心")
                       : QStringLiteral("快乐识字 · 家长中心"));
    Refresh();
}

void ParentsWindow::SetClock(std::function<std::int64_t()> clock) {
    m_clock = std::move(clock);
}

std::int64_t ParentsWindow::Now() const {
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

QString ParentsWindow::RecordStamp() const {
    QString stamp;
    for (const char* suffix : {"", "-wal"}) {
        const QFileInfo info(QString::fromStdString(m_places.record) + QLatin1String(suffix));
        stamp += QStringLiteral("%1:%2:%3;")
                     .arg(info.exists())
                     .arg(info.size())
                     .arg(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
    }
    return stamp;
}

void ParentsWindow::Refresh() {
    m_stamp = RecordStamp();
    m_record = parents::ReadRecord(m_places.record, Now());
    const QString friendly = FriendlyLine(m_record);
    m_status->setText(friendly.isEmpty() ? QStringLiteral("%1的学习记录，读于 %2。")
                                               .arg(ToQ(ChildName()),
                                                    QDateTime::fromMSecsSinceEpoch(Now()).toString(
                                                        QStringLiteral("M月d日 HH:mm")))
                                         : friendly);
    m_overview->Show(m_record);
    m_characters->Show(m_record.characters);
    m_review->Show(m_record, m_places.characterDatabase);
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
}

void ParentsWindow::ShowPage(int page) {
    if (page < 0 || page >= PageCount) {
        return;
    }
    m_pages->setCurrentIndex(page);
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
    return qobject_cast<Plaque*>(m_tabs->button(page));
}

bool ParentsWindow::ExportCsv() {
    const QString suggested = QDir::home().filePath(
        QStringLiteral("学习记录-%1.csv")
            .arg(QDateTime::fromMSecsSinceEpoch(Now()).toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path =
        ChooseSaveFile(this, QStringLiteral("导出字表"), suggested, QStringLiteral("表格 (*.csv)"));
    if (path.isEmpty()) {
        return false;
    }
    const std::string csv = parents::CharactersCsv(m_record.characters);
    QFile file(path);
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
    const QString suggested = QDir::home().filePath(
        QStringLiteral("学习报告-%1.pdf")
            .arg(QDateTime::fromMSecsSinceEpoch(Now()).toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = ChooseSaveFile(this, QStringLiteral("导出报告"), suggested,
                                        QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty()) {
        return false;
    }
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
    }
    return QWidget::event(event);
}

void ParentsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_header.width() != width()) {
        m_header = art::ParentsHeaderPicture(QSize(width(), kHeaderHeight));
    }
    painter.fillRect(rect(), art::Linear(QPointF(0, kHeaderHeight), QPointF(0, height()),
                                         {{0, QColor(196, 232, 160)}, {1, QColor(170, 214, 130)}}));
    painter.drawImage(0, 0, m_header);
    art::Smooth(painter);
    art::PaperCard(painter, QRectF(m_pages->geometry()).adjusted(-2, -2, 2, 2));
}

} // namespace kivola
