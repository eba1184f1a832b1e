#pragma once
// The balloon tip box 即时提示: keeps, for each control given a tip, its text and picture
// number, and pops the tip up in a balloon beside the control once the pointer has rested on
// it. It shows nothing in its own place; one box serves every control, one tip at a time.

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class QTimer;

namespace kivola {

class TipBalloon;

class TipBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowDelay = 100; // ms of rest before a tip shows
    static constexpr int kShowTime = 3000; // ms a tip stays up
    static constexpr int kIconSize = 32;
    static constexpr int kIconCount = 43;

    explicit TipBox(QWidget* parent = nullptr);
    ~TipBox() override;

    // The tip icon list: count pictures of 32x32 laid out four to a row in strip, numbered
    // from 0. A null strip leaves every tip without a picture.
    void SetIconList(const QPixmap& strip, int count = kIconCount);
    // Picture index of the icon list; null when the list does not hold it.
    QPixmap Icon(int index) const;

    // Gives control its tip, replacing any it had. Shows nothing by itself.
    void SetTip(QWidget* control, const QString& text, int iconIndex);
    bool HasTip(const QWidget* control) const;
    QString TipText(const QWidget* control) const;
    int TipIcon(const QWidget* control) const; // -1 when control has no tip

    // The pointer moved over control (or came onto it): its tip shows once the pointer has
    // rested there for the show delay.
    void PointerMovedOver(QWidget* control);
    // The pointer left control, or control went away or was disabled: its tip goes.
    void PointerLeft(QWidget* control);
    // A click on control: its tip goes and comes back only once the pointer has left it.
    void Dismiss(QWidget* control);

    // Delays, settable so tests need not wait.
    void SetShowDelay(int milliseconds);
    void SetShowTime(int milliseconds);
    int ShowDelay() const;
    int ShowTime() const;
    QTimer* ShowTimer() const { return m_showTimer; }
    QTimer* HideTimer() const { return m_hideTimer; }

    // What the timers do when they run out; tests call them in place of waiting.
    void OnShowDelayElapsed();
    void OnShowTimeElapsed();

    // The control whose tip is up, or null.
    QWidget* ShownFor() const;
    // The balloon, once a tip has been shown (null before).
    TipBalloon* Balloon() const;

signals:
    // Raised just before a tip shows.
    void AboutToShow(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Tip {
        QString text;
        int icon = -1;
    };

    void HideTip();
    void ShowTipFor(QWidget* control);

    QHash<const QObject*, Tip> m_tips;
    QVector<QPixmap> m_icons;
    QTimer* m_showTimer = nullptr;
    QTimer* m_hideTimer = nullptr;
    QPointer<QWidget> m_under;    // the control the pointer is on
    QPointer<QWidget> m_shownFor; // the control whose tip is up
    bool m_spent = false;         // the tip of m_under has been up already
    QPointer<TipBalloon> m_balloon;
};

} // namespace kivola
