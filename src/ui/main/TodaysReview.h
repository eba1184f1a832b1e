#pragma once
// 今日复习: a button on the meadow that gives the child, in one click and without a parent, a
// lesson of the characters due for review today (lowest recall first); with nothing due, a
// wordless picture on the blackboard says so. A parent can take the button off the board.

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QTimer;
class QWidget;

namespace kivola {

class Blackboard;
class PictureButton;
struct Services;

class TodaysReview final : public QObject {
    Q_OBJECT
public:
    // Makes the button on canvas and the picture on board. services must outlive it.
    TodaysReview(QWidget* canvas, Blackboard* board, const Services& services);

    // Shows the button unless the settings file switches it off.
    void ApplySwitch();
    // The button's click: the lesson of the due characters, or the picture.
    void OnClicked();
    // The LessonText (GBK) of up to ten characters due at now, pinyin from the character
    // database beside the program; empty when none is due (or none can be a lesson's).
    std::string DueLesson(std::int64_t now) const;
    // The picture that says nothing is due goes.
    void HideNothingDue();

signals:
    // A lesson of due characters is to be put on the board; text is its LessonText (GBK).
    void LessonReady(const QByteArray& text);

private:
    Blackboard* m_board;
    const Services& m_services;
    PictureButton* 按钮今日复习 = nullptr;
    QLabel* m_nothingDue = nullptr;
    QTimer* m_nothingDueTime = nullptr;
};

} // namespace kivola
