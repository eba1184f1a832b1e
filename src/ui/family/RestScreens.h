#pragma once
// The board's two rests, each covering the window it lies on: the rest after the day's time
// (a bear asleep, with only the way out and a parent's 15 more minutes) and the rest for the
// eyes (look far away for 20 seconds, then the board returns as it was).

#include <QImage>
#include <QWidget>

class QTimer;

namespace kivola {

class PadKey;

class RestScreen final : public QWidget {
    Q_OBJECT
public:
    explicit RestScreen(QWidget* parent);
    // Covers the parent and stays until HideRest.
    void ShowRest();
    void HideRest();
    static QString Message();
    PadKey* LeaveButton() const { return m_leave; }
    PadKey* MoreTimeButton() const { return m_more; }

signals:
    // 退出: the program's way out.
    void Leave();
    // A parent asks for 15 more minutes.
    void MoreTime();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    PadKey* m_leave;
    PadKey* m_more;
};

class EyeRestScreen final : public QWidget {
    Q_OBJECT
public:
    explicit EyeRestScreen(QWidget* parent);
    // Covers the parent for seconds, counting down once a second.
    void ShowRest(int seconds);
    int SecondsLeft() const { return m_left; }
    static QString Message();
    // One second passed.
    void Tick();

signals:
    // The rest is over and the screen has gone.
    void Done();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    QTimer* m_timer;
    int m_left = 0;
};

} // namespace kivola
