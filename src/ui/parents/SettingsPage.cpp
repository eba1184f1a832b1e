#include "app/Preferences.h"
#include "assets/ArtKit.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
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
    connect(m_strokeOrder, &QCheckBox::toggled, this,
            [this] { Store(m_strokeOrder, SetShowsStrokeOrder, ShowsStrokeOrder); });
    connect(m_enlarge, &QCheckBox::toggled, this,
            [this] { Store(m_enlarge, SetEnlargesOnLargeScreen, EnlargesOnLargeScreen); });
    m_todaysReview = new QCheckBox(QStringLiteral("今日复习"), this);
    m_todaysReview->setObjectName(QStringLiteral("ShowsTodaysReview"));
    m_todaysReview->setFont(large);
    connect(m_todaysReview, &QCheckBox::toggled, this,
            [this] { Store(m_todaysReview, SetShowsTodaysReview, ShowsTodaysReview); });

    // 测试方式: which test 水平测试 starts.
    auto* testHeading = new QLabel(QStringLiteral("水平测试怎么考"), this);
    testHeading->setFont(large);
    m_byEar = new QRadioButton(QStringLiteral("听音找字"), this);
    m_byEar->setObjectName(QStringLiteral("TestByEar"));
    m_byEar->setFont(large);
    m_byCards = new QRadioButton(QStringLiteral("翻牌找字"), this);
    m_byCards->setObjectName(QStringLiteral("TestByCards"));
    m_byCards->setFont(large);
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_byEar);
    kinds->addButton(m_byCards);
    connect(m_byEar, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            StoreTestKind(TestKind::ByEar);
        }
    });
    connect(m_byCards, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            StoreTestKind(TestKind::Cards);
        }
    });
    auto* kindRow = new QHBoxLayout;
    kindRow->setContentsMargins(30, 0, 0, 0);
    kindRow->addWidget(m_byEar);
    kindRow->addSpacing(24);
    kindRow->addWidget(m_byCards);
    kindRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addWidget(m_strokeOrder);
    layout->addWidget(Note(QStringLiteral("宝宝点黑板上的字时，这个字会一笔一笔地写出来。"), this));
    layout->addWidget(m_enlarge);
    layout->addWidget(Note(QStringLiteral("屏幕很大时，整个画面放大，字也更大。"), this));
    layout->addWidget(testHeading);
    layout->addLayout(kindRow);
    layout->addWidget(Note(QStringLiteral("听音找字：先读一个字，宝宝在黑板上的十个字里找出它，"
                                          "家长中心按找得对不对估计宝宝认识哪些字。"
                                          "翻牌找字：字盖在牌下面，照着框里的字翻牌找。"),
                           this));
    layout->addWidget(m_todaysReview);
    layout->addWidget(
        Note(QStringLiteral("黑板下面的小日历：宝宝点一下，就学今天该复习的字。"), this));
    layout->addWidget(Note(QStringLiteral("改动马上存进宝宝的程序的设置文件。"), this));
    layout->addStretch();
    Refresh();
}

void SettingsPage::Refresh() {
    const QSignalBlocker strokeOrder(m_strokeOrder);
    const QSignalBlocker enlarge(m_enlarge);
    m_strokeOrder->setChecked(ShowsStrokeOrder());
    m_enlarge->setChecked(EnlargesOnLargeScreen());
    const QSignalBlocker todaysReview(m_todaysReview);
    m_todaysReview->setChecked(ShowsTodaysReview());
    const QSignalBlocker byEar(m_byEar);
    const QSignalBlocker byCards(m_byCards);
    (ChosenTestKind() == TestKind::Cards ? m_byCards : m_byEar)->setChecked(true);
}

void SettingsPage::StoreTestKind(TestKind kind) {
    if (SetChosenTestKind(kind)) {
        return;
    }
    ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("设置"),
                       QStringLiteral("没能保存这个设置：设置文件写不进去。"
                                      "请看看磁盘是不是满了，或者文件是不是只读的。"));
    Refresh();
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
