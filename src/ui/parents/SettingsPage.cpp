#include "app/Preferences.h"
#include "assets/ArtKit.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kivola {
namespace {

QLabel* Note(const QString& text, QWidget* parent) {
    auto* note = new QLabel(text, parent);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setContentsMargins(30, 0, 0, 12);
    note->setStyleSheet(QStringLiteral("color: rgb(100, 80, 50);"));
    return note;
}

// The test's kind as a switch: on, by ear; off, with cards.
bool TestsByEar() {
    return ChosenTestKind() == TestKind::ByEar;
}
bool SetTestsByEar(bool byEar) {
    return SetChosenTestKind(byEar ? TestKind::ByEar : TestKind::Cards);
}

} // namespace

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsPage"));
    auto* heading = new QLabel(QStringLiteral("宝宝的程序"), this);
    heading->setFont(art::KaiFont(24));
    heading->setStyleSheet(QStringLiteral("color: rgb(40, 130, 40);"));
    QFont large = font();
    large.setPixelSize(18);
    m_strokeOrder = new QCheckBox(QStringLiteral("点字时演示笔顺"), this);
    m_strokeOrder->setObjectName(QStringLiteral("ShowsStrokeOrder"));
    m_strokeOrder->setFont(large);
    m_enlarge = new QCheckBox(QStringLiteral("大屏幕上放大画面"), this);
    m_enlarge->setObjectName(QStringLiteral("EnlargesOnLargeScreen"));
    m_enlarge->setFont(large);
    m_byEar = new QCheckBox(QStringLiteral("水平测试：听音找字"), this);
    m_byEar->setObjectName(QStringLiteral("TestsByEar"));
    m_byEar->setFont(large);
    m_todaysReview = new QCheckBox(QStringLiteral("今日复习"), this);
    m_todaysReview->setObjectName(QStringLiteral("ShowsTodaysReview"));
    m_todaysReview->setFont(large);
    connect(m_byEar, &QCheckBox::toggled, this,
            [this] { Store(m_byEar, SetTestsByEar, TestsByEar); });
    connect(m_todaysReview, &QCheckBox::toggled, this,
            [this] { Store(m_todaysReview, SetShowsTodaysReview, ShowsTodaysReview); });
    connect(m_strokeOrder, &QCheckBox::toggled, this,
            [this] { Store(m_strokeOrder, SetShowsStrokeOrder, ShowsStrokeOrder); });
    connect(m_enlarge, &QCheckBox::toggled, this,
            [this] { Store(m_enlarge, SetEnlargesOnLargeScreen, EnlargesOnLargeScreen); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addWidget(m_strokeOrder);
    layout->addWidget(Note(QStringLiteral("宝宝点黑板上的字时，这个字会一笔一笔地写出来。"), this));
    layout->addWidget(m_enlarge);
    layout->addWidget(Note(QStringLiteral("屏幕很大时，整个画面放大，字也更大。"), this));
    layout->addWidget(m_byEar);
    layout->addWidget(
        Note(QStringLiteral("程序读出一个字，宝宝在黑板上找出来；认没认识，就看这个。"
                            "不选时是翻牌找字：卡片盖住十个字，宝宝翻牌找目标框里的字。"),
             this));
    layout->addWidget(m_todaysReview);
    layout->addWidget(
        Note(QStringLiteral("黑板下面的日历按钮：宝宝点一下，就学今天该复习的字。"), this));
    layout->addWidget(Note(QStringLiteral("改动马上存进宝宝的程序的设置文件。"), this));
    layout->addStretch();
    Refresh();
}

void SettingsPage::Refresh() {
    const QSignalBlocker strokeOrder(m_strokeOrder);
    const QSignalBlocker enlarge(m_enlarge);
    const QSignalBlocker byEar(m_byEar);
    const QSignalBlocker todaysReview(m_todaysReview);
    m_strokeOrder->setChecked(ShowsStrokeOrder());
    m_enlarge->setChecked(EnlargesOnLargeScreen());
    m_byEar->setChecked(TestsByEar());
    m_todaysReview->setChecked(ShowsTodaysReview());
}

void SettingsPage::Store(QCheckBox* box, bool (*setter)(bool), bool (*getter)()) {
    if (setter(box->isChecked())) {
        return;
    }
    ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("设置"),
                       QStringLiteral("没能保存这个设置：设置文件写不进去。"
                                      "请看看磁盘是不是满了，或者文件是不是只读的。"));
    const QSignalBlocker blocked(box);
    box->setChecked(getter());
}

} // namespace kivola
