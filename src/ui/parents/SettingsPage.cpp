/*
 * Builds the parents' settings page: two columns of check boxes, a radio pair for the test kind, a
 * daily-limit combo box, and a parent lock with a four-digit PIN. Each widget is wired to a
 * preference setter. Every edit is written at once through a Set function that returns false when
 * the file cannot be written; on failure the page warns through CannotSave and puts the widget
 * back to the stored value. Refresh reads all stored values into the widgets with their signals
 * blocked, so loading never writes back, and the constructor calls it last. When a Family is
 * given, the lock and the PIN go through it for all members instead of through the single
 * preferences.
 */
#include "app/Preferences.h"
#include "assets/ArtKit.h"
#include "family/Family.h"
#include "lock/ParentQuestion.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"
#include "ui/parents/Plaque.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kivola {
namespace {

// Explanatory text under a setting. The 30-pixel left margin indents it under the check box text,
// and plain text format keeps the string from being read as rich text.
QLabel* Note(const QString& text, QWidget* parent) {
    auto* note = new QLabel(text, parent);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setContentsMargins(30, 0, 0, 8);
    note->setStyleSheet(QStringLiteral("color: rgb(100, 80, 50);"));
    return note;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    heading->setFont(art::KaiFont(24));
    heading->setStyleSheet(QStringLiteral("color: rgb(40, 130, 40);"));
    return heading;
}

// Daily limit choices in minutes, where 0 is shown as 不限. Each combo item carries its minutes as
// item data, which StoreDailyLimit writes and Refresh looks up.
const int kLimits[] = {0, 15, 20, 30, 45, 60};

} // namespace

// Widgets are created, connected, laid out, then filled by Refresh. Connecting before Refresh
// causes no writes, because Refresh blocks each widget's signals while it sets them.
SettingsPage::SettingsPage(QWidget* parent, Family* family) : QWidget(parent), m_family(family) {
    setObjectName(QStringLiteral("SettingsPage"));
    QFont large = font();
    large.setPixelSize(18);
    m_strokeOrder = new QCheckBox(QStringLiteral("点字时演示笔顺"), this);
    m_strokeOrder->setObjectName(QStringLiteral("ShowsStrokeOrder"));
    m_strokeOrder->setFont(large);
    m_wordCard = new QCheckBox(QStringLiteral("点字时显示词语"), this);
    m_wordCard->setObjectName(QStringLiteral("ShowsWordCard"));
    m_wordCard->setFont(large);
    m_enlarge = new QCheckBox(QStringLiteral("大屏幕上放大画面"), this);
    m_enlarge->setObjectName(QStringLiteral("EnlargesOnLargeScreen"));
    m_enlarge->setFont(large);
    // Each check box passes its own setter and getter, so Store can write the new state and, if
    // that fails, read back the stored one.
    connect(m_strokeOrder, &QCheckBox::toggled, this,
            [this] { Store(m_strokeOrder, SetShowsStrokeOrder, ShowsStrokeOrder); });
    connect(m_wordCard, &QCheckBox::toggled, this,
            [this] { Store(m_wordCard, SetShowsWordCard, ShowsWordCard); });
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
    // The group makes the two buttons exclusive, so a switch toggles both buttons: the old one off
    // and the new one on.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_byEar);
    kinds->addButton(m_byCards);
    // Only the button turning on stores, so one switch costs one write instead of two.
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
    auto* kindBlock = new QVBoxLayout;
    kindBlock->addWidget(testHeading);
    kindBlock->addLayout(kindRow);
    kindRow->addWidget(m_byEar);
    kindRow->addSpacing(24);
    kindRow->addWidget(m_byCards);
    kindRow->addStretch();

    auto* dailyRow = new QHBoxLayout;
    auto* dailyCaption = new QLabel(QStringLiteral("每天最多学习"), this);
    dailyCaption->setFont(large);
    m_daily = new QComboBox(this);
    m_daily->setObjectName(QStringLiteral("DailyLimit"));
    m_daily->setFont(large);
    // For example, 15 becomes the item 15分钟 with data 15, and 0 becomes 不限 with data 0.
    for (int minutes : kLimits) {
        m_daily->addItem(
            minutes == 0 ? QStringLiteral("不限") : QStringLiteral("%1分钟").arg(minutes), minutes);
    }
    dailyRow->addWidget(dailyCaption);
    dailyRow->addWidget(m_daily);
    dailyRow->addStretch();
    // Fires on a user choice; Refresh's blocker keeps its own index changes from storing.
    connect(m_daily, &QComboBox::currentIndexChanged, this, [this] { StoreDailyLimit(); });
    m_eyeRest = new QCheckBox(QStringLiteral("护眼提醒"), this);
    m_eyeRest->setObjectName(QStringLiteral("EyeRest"));
    m_eyeRest->setFont(large);
    connect(m_eyeRest, &QCheckBox::toggled, this,
            [this] { Store(m_eyeRest, SetEyeRestOn, EyeRestOn); });

    m_lock = new QCheckBox(QStringLiteral("家长锁"), this);
    m_lock->setObjectName(QStringLiteral("ParentLock"));
    m_lock->setFont(large);
    // The lock goes through StoreLock rather than Store because with a Family it is written for
    // all members and read back through AnyLockOn.
    connect(m_lock, &QCheckBox::toggled, this, [this] { StoreLock(); });
    auto* pinRow = new QHBoxLayout;
    pinRow->setContentsMargins(30, 0, 0, 0);
    auto* pinCaption = new QLabel(QStringLiteral("家长密码"), this);
    m_pin = new QLineEdit(this);
    m_pin->setObjectName(QStringLiteral("PinEdit"));
    m_pin->setEchoMode(QLineEdit::Password);
    // Max length and the validator keep the field to at most four digits, but a shorter entry is
    // still possible and is judged by IsPin in SetPin.
    m_pin->setMaxLength(4);
    m_pin->setPlaceholderText(QStringLiteral("四位数字"));
    m_pin->setFixedWidth(90);
    m_pin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_pin));
    auto* setPin = new Plaque(QStringLiteral("设密码"), this);
    setPin->setObjectName(QStringLiteral("SetPin"));
    auto* clearPin = new Plaque(QStringLiteral("不用密码"), this);
    clearPin->setObjectName(QStringLiteral("ClearPin"));
    connect(setPin, &Plaque::clicked, this, [this] { SetPin(); });
    connect(clearPin, &Plaque::clicked, this, [this] { ClearPin(); });
    // Tells whether a PIN hash is stored; only Refresh sets its text.
    m_pinState = new QLabel(this);
    m_pinState->setObjectName(QStringLiteral("PinState"));
    m_pinState->setTextFormat(Qt::PlainText);
    m_pinState->setContentsMargins(30, 0, 0, 0);
    pinRow->addWidget(pinCaption);
    pinRow->addWidget(m_pin);
    pinRow->addWidget(setPin);
    pinRow->addWidget(clearPin);
    pinRow->addStretch();

    // Two columns: the child's board on the left, the day's time and the lock on the right.
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(Heading(QStringLiteral("宝宝的程序"), this));
    left->addWidget(m_strokeOrder);
    left->addWidget(Note(QStringLiteral("宝宝点黑板上的字时，这个字会一笔一笔地写出来。"), this));
    left->addWidget(m_wordCard);
    left->addWidget(
        Note(QStringLiteral("宝宝点字以后，黑板上方出来一张词语卡片：一个带这个字的词语，"
                            "有的还有图画，并把词语读出来。"),
             this));
    left->addWidget(m_enlarge);
    left->addWidget(Note(QStringLiteral("屏幕很大时，整个画面放大，字也更大。"), this));
    left->addLayout(kindBlock);
    left->addWidget(Note(QStringLiteral("听音找字：先读一个字，宝宝在黑板上的十个字里找出它，"
                                        "家长中心按找得对不对估计宝宝认识哪些字。"
                                        "翻牌找字：字盖在牌下面，照着框里的字翻牌找。"),
                         this));
    left->addWidget(m_todaysReview);
    left->addWidget(
        Note(QStringLiteral("黑板下面的小日历：宝宝点一下，就学今天该复习的字。"), this));
    left->addWidget(Note(QStringLiteral("改动马上存进宝宝的程序的设置文件。"), this));
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(Heading(QStringLiteral("学习时间"), this));
    right->addLayout(dailyRow);
    right->addWidget(Note(QStringLiteral("一天里用鼠标和键盘学习的时间到了，黑板就休息；"
                                         "家长回答家长锁的问题可以再加15分钟。"),
                          this));
    right->addWidget(m_eyeRest);
    right->addWidget(Note(QStringLiteral("每学20分钟，停20秒，请宝宝看看远处。"), this));
    right->addWidget(Heading(QStringLiteral("家长锁（全家一样）"), this));
    right->addWidget(m_lock);
    right->addWidget(Note(QStringLiteral("打开以后，退出、设置窗口、课程设置和家长中心都要先回答"
                                         "一道算术题（或者输入家长密码）。"),
                          this));
    right->addLayout(pinRow);
    right->addWidget(m_pinState);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(28);
    // Equal stretch factors give the two columns equal width.
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    Refresh();
}

// Reads every preference into its widget. The blockers live until the function returns, so none of
// the setChecked or setCurrentIndex calls below reach the store handlers. This is also how the
// failure paths revert the page without writing again.
void SettingsPage::Refresh() {
    const QSignalBlocker strokeOrder(m_strokeOrder);
    const QSignalBlocker enlarge(m_enlarge);
    const QSignalBlocker lock(m_lock);
    const QSignalBlocker daily(m_daily);
    const QSignalBlocker eyeRest(m_eyeRest);
    const QSignalBlocker wordCard(m_wordCard);
    m_strokeOrder->setChecked(ShowsStrokeOrder());
    m_wordCard->setChecked(ShowsWordCard());
    m_enlarge->setChecked(EnlargesOnLargeScreen());
    // With a Family the box is checked if any member's lock is on, so a mixed family shows it
    // checked.
    m_lock->setChecked(m_family != nullptr ? m_family->AnyLockOn() : ParentLockOn());
    // findData gives -1 for a stored value not in kLimits, for example 25; std::max turns that
    // into index 0, the 不限 item.
    m_daily->setCurrentIndex(std::max(0, m_daily->findData(DailyMinutesLimit())));
    m_eyeRest->setChecked(EyeRestOn());
    const QSignalBlocker todaysReview(m_todaysReview);
    m_todaysReview->setChecked(ShowsTodaysReview());
    const QSignalBlocker byEar(m_byEar);
    const QSignalBlocker byCards(m_byCards);
    (ChosenTestKind() == TestKind::Cards ? m_byCards : m_byEar)->setChecked(true);
    // An empty hash means no PIN is set.
    const bool pinSet = !(m_family != nullptr ? m_family->PinHash() : ParentPinHash()).empty();
    m_pinState->setText(pinSet ? QStringLiteral("已设密码：锁会问密码。")
                               : QStringLiteral("没有密码：锁会出一道算术题。"));
}

void SettingsPage::CannotSave() {
    ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("设置"),
                       QStringLiteral("没能保存这个设置：设置文件写不进去。"
                                      "请看看磁盘是不是满了，或者文件是不是只读的。"));
}

// Writes the box's new state; the setter returns false when saving fails. In that case the warning
// is shown and the box is set back to the getter's value under a blocker, so the revert does not
// call Store again. Example: the parent ticks 护眼提醒, SetEyeRestOn fails, and if EyeRestOn still
// gives false the box is unticked again.
void SettingsPage::Store(QCheckBox* box, bool (*setter)(bool), bool (*getter)()) {
    if (setter(box->isChecked())) {
        return;
    }
    CannotSave();
    const QSignalBlocker blocked(box);
    box->setChecked(getter());
}

// On failure, Refresh re-checks the button of the stored kind with signals blocked.
void SettingsPage::StoreTestKind(TestKind kind) {
    if (SetChosenTestKind(kind)) {
        return;
    }
    CannotSave();
    Refresh();
}

// Reads the state the box has already toggled to. On failure, Refresh shows the stored lock state
// again.
void SettingsPage::StoreLock() {
    const bool on = m_lock->isChecked();
    if (m_family != nullptr ? m_family->SetLockForAll(on) : SetParentLockOn(on)) {
        return;
    }
    CannotSave();
    Refresh();
}

void SettingsPage::StoreDailyLimit() {
    // currentData holds the chosen item's minutes; 0 is the 不限 item.
    if (SetDailyMinutesLimit(m_daily->currentData().toInt())) {
        return;
    }
    CannotSave();
    Refresh();
}

// Hashes and stores the typed PIN, and returns true only when the hash was stored.
bool SettingsPage::SetPin() {
    const std::string pin = m_pin->text().toStdString();
    // On rejection the field is left as typed, so the parent can correct it.
    if (!IsPin(pin)) {
        ShowParentsMessage(this, QMessageBox::Information, QStringLiteral("家长密码"),
                           QStringLiteral("密码是四位数字，比如 2580。"));
        return false;
    }
    const std::string hash = HashPin(pin);
    // The field is cleared once the hash is made, whether or not storing succeeds.
    m_pin->clear();
    // An empty hash is refused because an empty hash means no PIN (see Refresh), so storing it
    // would clear the PIN instead of setting it.
    if (hash.empty() ||
        !(m_family != nullptr ? m_family->SetPinHashForAll(hash) : SetParentPinHash(hash))) {
        CannotSave();
        Refresh();
        return false;
    }
    Refresh();
    return true;
}

bool SettingsPage::ClearPin() {
    m_pin->clear();
    // Storing the empty hash is what clears the PIN; with a Family it is cleared for all members.
    const bool done = m_family != nullptr ? m_family->SetPinHashForAll({}) : SetParentPinHash({});
    if (!done) {
        CannotSave();
    }
    // Refresh runs either way, so PinState shows what is actually stored.
    Refresh();
    return done;
}

} // namespace kivola
