#pragma once
// The parent's lock: a question a small child cannot answer (a sum or a product written in
// Chinese, or the parent's four-digit PIN when one is set), answered on the number pad or the
// keyboard. Three wrong answers in a row make it wait 30 seconds. It closes with the answer
// right, or with 取消 (nothing opens); Escape and close requests are 取消 too.

#include "lock/ParentQuestion.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QTimer;

namespace kivola {

// A key of the number pad, painted as a round wooden key.
class PadKey final : public QAbstractButton {
    Q_OBJECT
public:
    PadKey(const QString& caption, QWidget* parent);
    QSize sizeHint() const override { return QSize(64, 46); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hover = false;
};

class LockWindow final : public QDialog {
    Q_OBJECT
public:
    // pinHash: the stored PIN's hash, empty for the sum. draw: the question's random source.
    // clock: milliseconds of a steady clock (the wait after wrong answers).
    LockWindow(std::string pinHash, std::function<std::uint32_t()> draw,
               std::function<std::int64_t()> clock, QWidget* parent = nullptr);

    // The question as shown (also the window's title, so that a reader of the screen says it).
    QString Question() const;
    QString Answer() const { return m_answer; }
    QString Message() const;
    // What the keys do: a digit, the last digit taken back, the answer given.
    void TypeDigit(int digit);
    void TakeBack();
    void Submit();
    // Seconds still to wait after three wrong answers.
    int SecondsToWait() const;
    // Looks at the clock again: the wait's countdown and the keys.
    void Tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    void NewQuestion();
    void ShowAnswer();
    void SetKeysEnabled(bool enabled);

    std::string m_pinHash;
    std::function<std::uint32_t()> m_draw;
    std::function<std::int64_t()> m_clock;
    ParentQuestion m_question;
    AnswerTries m_tries;
    QString m_answer;
    QImage m_background;
    QLabel* m_questionLabel;
    QLabel* m_answerLabel;
    QLabel* m_messageLabel;
    QTimer* m_waitTimer;
    QList<QAbstractButton*> m_keys;
};

// Shows the lock's question modal and returns whether it was answered right. pinHash empty:
// the sum or product; otherwise the PIN. draw and clock may be empty for the real ones.
bool AskParentQuestion(QWidget* parent, const std::string& pinHash,
                       std::function<std::uint32_t()> draw = {},
                       std::function<std::int64_t()> clock = {});

} // namespace kivola
