/*
 * Builds the parent's lock as a frameless, always-on-top modal dialog. It holds a question label,
 * an answer field (plain or masked), a message line, a twelve-key pad and a separate cancel key,
 * all placed relative to the card rectangle the art kit gives. Digits reach TypeDigit from the pad
 * or from keyPressEvent. Submit checks the answer against the drawn question's number or the PIN
 * hash, and reports wrong answers to m_tries, which decides any wait. While a wait runs,
 * m_waitTimer calls Tick once a second; AskParentQuestion runs the dialog with exec and turns its
 * result into a bool.
 */
#include "ui/family/LockWindow.h"

#include "assets/ArtKit.h"
#include "assets/FamilyArt.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

namespace kivola {
namespace {

// The dialog's fixed size, also used to centre it on the primary screen.
constexpr int kWidth = 460;
constexpr int kHeight = 440;
// Shown in PIN mode in place of a drawn question, and used as the window title there.
const char* const kPinQuestion = "请输入家长密码（四位数字）";

} // namespace

// Pad keys never take focus, so key presses go to the dialog's keyPressEvent rather than to a
// focused key.
PadKey::PadKey(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Starts at sizeHint (64x46); the cancel key resizes itself afterwards.
    resize(sizeHint());
}

void PadKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole key is a picture made at each paint from the current hover, pressed and enabled
    // state, which is why the enter and leave handlers call update after changing m_hover.
    painter.drawImage(0, 0, art::PadKeyPicture(size(), text(), m_hover, isDown(), isEnabled()));
}

// The base call keeps the button's own hover handling after the flag and repaint.
void PadKey::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PadKey::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Empty draw or clock functions are replaced below, so tests can inject a fixed question source
// and clock while normal use gets the real ones.
LockWindow::LockWindow(std::string pinHash, std::function<std::uint32_t()> draw,
                       std::function<std::int64_t()> clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pinHash(std::move(pinHash)), m_draw(std::move(draw)), m_clock(std::move(clock)) {
    setObjectName(QStringLiteral("LockWindow"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    if (!m_draw) {
        m_draw = [] { return QRandomGenerator::global()->generate(); };
    }
    if (!m_clock) {
        // The timer is shared by the lambda, so it lives as long as m_clock does. Time counts in
        // milliseconds from the dialog's construction, which is enough for measuring waits.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return static_cast<std::int64_t>(timer->elapsed()); };
    }
    m_background = art::LockPicture();
    // Rounded to integers once; every label and key below is placed by offsets from this card.
    const QRect card = art::LockCardRect().toRect();

    m_questionLabel = new QLabel(this);
    m_questionLabel->setObjectName(QStringLiteral("LockQuestion"));
    m_questionLabel->setTextFormat(Qt::PlainText);
    m_questionLabel->setWordWrap(true);
    m_questionLabel->setAlignment(Qt::AlignCenter);
    m_questionLabel->setFont(art::KaiFont(22));
    m_questionLabel->setStyleSheet(QStringLiteral("color: rgb(150, 60, 10);"));
    // Inset 10 px on each side and 62 px tall, which leaves room for two wrapped lines.
    m_questionLabel->setGeometry(card.x() + 10, card.y() + 6, card.width() - 20, 62);

    m_answerLabel = new QLabel(this);
    m_answerLabel->setObjectName(QStringLiteral("LockAnswer"));
    m_answerLabel->setTextFormat(Qt::PlainText);
    m_answerLabel->setAlignment(Qt::AlignCenter);
    m_answerLabel->setFont(art::RoundFont(28));
    m_answerLabel->setStyleSheet(QStringLiteral(
        "color: rgb(40, 110, 40); background: white; border: 2px solid rgb(214, 168, 96);"
        " border-radius: 10px;"));
    m_answerLabel->setGeometry(card.x() + 40, card.y() + 70, card.width() - 80, 40);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("LockMessage"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    QFont small = art::KaiFont(18);
    m_messageLabel->setFont(small);
    m_messageLabel->setStyleSheet(QStringLiteral("color: rgb(200, 40, 30);"));
    m_messageLabel->setGeometry(card.x() + 6, card.y() + 112, card.width() - 12, 24);

    // 1 2 3 / 4 5 6 / 7 8 9 / 删 0 好
    const QString captions[] = {QStringLiteral("1"),  QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"),  QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7"),  QStringLiteral("8"), QStringLiteral("9"),
                                QStringLiteral("删"), QStringLiteral("0"), QStringLiteral("好")};
    // Centres the pad: three 64 px keys plus two 10 px gaps make 212 px. On a 300 px card, left is
    // card.x() + 44.
    const int left = card.x() + (card.width() - (3 * 64 + 2 * 10)) / 2;
    for (int i = 0; i < 12; ++i) {
        auto* key = new PadKey(captions[i], this);
        // The column is i % 3 at a 74 px step (key plus gap) and the row is i / 3 at a 49 px step.
        // For example, i = 9 goes to row 3, column 0, the 删 key.
        key->move(left + (i % 3) * 74, card.y() + 140 + (i / 3) * 49);
        m_keys.append(key);
        if (i == 9) {
            key->setObjectName(QStringLiteral("LockBack"));
            connect(key, &PadKey::clicked, this, &LockWindow::TakeBack);
        } else if (i == 11) {
            key->setObjectName(QStringLiteral("LockOk"));
            connect(key, &PadKey::clicked, this, &LockWindow::Submit);
        } else {
            // Indices 0 to 8 give digits 1 to 9, and index 10 gives 0.
            const int digit = i == 10 ? 0 : i + 1;
            key->setObjectName(QStringLiteral("LockDigit%1").arg(digit));
            connect(key, &PadKey::clicked, this, [this, digit] { TypeDigit(digit); });
        }
    }
    // The cancel key is not added to m_keys, so SetKeysEnabled never disables it and the dialog
    // can be left during a wait.
    auto* cancel = new PadKey(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("LockCancel"));
    cancel->resize(90, 46);
    cancel->move(28, card.bottom() - 50);
    connect(cancel, &PadKey::clicked, this, [this] { done(QDialog::Rejected); });

    m_waitTimer = new QTimer(this);
    m_waitTimer->setInterval(1000);
    connect(m_waitTimer, &QTimer::timeout, this, &LockWindow::Tick);

    // Needs the labels built above, since NewQuestion writes into them.
    NewQuestion();
    // Skipped when there is no primary screen; the dialog then keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

void LockWindow::NewQuestion() {
    // An empty hash means question mode, which draws a fresh question on every call. PIN mode
    // always shows the same prompt.
    if (m_pinHash.empty()) {
        m_question = MakeParentQuestion(m_draw());
        m_questionLabel->setText(QString::fromStdString(m_question.text));
        // On the card the sum gets a line of its own under 请算一算：.
        m_questionLabel->setText(
            m_questionLabel->text().replace(QStringLiteral("："), QStringLiteral("：\n")));
    } else {
        m_questionLabel->setText(QString::fromUtf8(kPinQuestion));
    }
    // In question mode the title takes the unsplit question text, so Question() returns it without
    // the inserted line break.
    setWindowTitle(m_pinHash.empty() ? QString::fromStdString(m_question.text)
                                     : m_questionLabel->text());
    // Clearing here means a new question never inherits digits typed for the old one.
    m_answer.clear();
    ShowAnswer();
}

QString LockWindow::Question() const {
    return windowTitle();
}

QString LockWindow::Message() const {
    return m_messageLabel->text();
}

void LockWindow::ShowAnswer() {
    // PIN mode shows one U+25CF dot per digit, so "12" is shown as two dots.
    m_answerLabel->setText(m_pinHash.empty() ? m_answer : QString(m_answer.size(), QChar(0x25CF)));
}

void LockWindow::TypeDigit(int digit) {
    // Input is ignored during a wait, for values outside 0 to 9, and once four digits are typed; a
    // fifth digit does nothing.
    if (SecondsToWait() > 0 || digit < 0 || digit > 9 || m_answer.size() >= 4) {
        return;
    }
    m_answer += QChar('0' + digit);
    ShowAnswer();
}

void LockWindow::TakeBack() {
    // chop on an empty answer leaves it empty. Taking back is not blocked during a wait.
    m_answer.chop(1);
    ShowAnswer();
}

void LockWindow::Submit() {
    if (SecondsToWait() > 0 || m_answer.isEmpty()) {
        return;
    }
    // In question mode the answer is compared as a number, so "07" matches 7. In PIN mode the
    // typed digits go to PinMatches with the stored hash.
    const bool right = m_pinHash.empty() ? m_answer.toInt() == m_question.answer
                                         : PinMatches(m_answer.toStdString(), m_pinHash);
    if (right) {
        m_tries.Right();
        done(QDialog::Accepted);
        return;
    }
    // The current clock time goes to m_tries so it can work out when a wait ends.
    m_tries.Wrong(m_clock());
    m_answer.clear();
    ShowAnswer();
    // If this answer started a wait, Tick runs at once to disable the keys and show the first
    // count, then repeats every second.
    if (SecondsToWait() > 0) {
        Tick();
        m_waitTimer->start();
        return;
    }
    // Without a wait, the same question stays up for another try.
    m_messageLabel->setText(QStringLiteral("不对，再试一次。"));
}

int LockWindow::SecondsToWait() const {
    // Reads the clock on every call, so the remaining seconds always reflect the current time.
    return m_tries.SecondsToWait(m_clock());
}

void LockWindow::Tick() {
    // During a wait, the pad keys stay disabled and the message shows the seconds left. At zero
    // the keys come back, the timer stops, the message clears and a new question is drawn.
    const int wait = SecondsToWait();
    SetKeysEnabled(wait == 0);
    if (wait > 0) {
        m_messageLabel->setText(QStringLiteral("请等%1秒再试。").arg(wait));
        return;
    }
    m_waitTimer->stop();
    m_messageLabel->clear();
    NewQuestion();
}

void LockWindow::SetKeysEnabled(bool enabled) {
    for (QAbstractButton* key : m_keys) {
        key->setEnabled(enabled);
    }
}

void LockWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void LockWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Qt::Key_0 to Qt::Key_9 are consecutive, so subtracting Key_0 gives the digit.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        TypeDigit(key - Qt::Key_0);
    } else if (key == Qt::Key_Backspace) {
        TakeBack();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Submit();
    } else if (key == Qt::Key_Escape) {
        done(QDialog::Rejected);
    }
    // Every key is accepted, including unhandled ones, so none of them reaches QDialog's own key
    // handling.
    event->accept();
}

void LockWindow::closeEvent(QCloseEvent* event) {
    // A close request counts as 取消: the dialog ends Rejected.
    event->accept();
    done(QDialog::Rejected);
}

// Routes QDialog's reject path through the same Rejected result as 取消 and Escape.
void LockWindow::reject() {
    done(QDialog::Rejected);
}

bool AskParentQuestion(QWidget* parent, const std::string& pinHash,
                       std::function<std::uint32_t()> draw, std::function<std::int64_t()> clock) {
    // Lives on the stack; exec blocks until one of the done calls ends it.
    LockWindow window(pinHash, std::move(draw), std::move(clock), parent);
    window.activateWindow();
    return window.exec() == QDialog::Accepted;
}

} // namespace kivola
