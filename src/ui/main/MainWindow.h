#pragma once
// MainWindow: the full-screen frame around the 800x600 board. It composes the blackboard,
// the test and the two sliding panels, and keeps the title, the clock, the main buttons and
// the start-up sequence. Its constructor runs the creation sequence; it stays hidden until
// the splash window goes. Its controls are its own: others find them by objectName.

#include "ui/panels/PanelHost.h"
#include "ui/settings/ColourPreview.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <string>

class QLabel;
class QTimer;

namespace kivola {

class AnimalButton;
class Blackboard;
class Canvas;
class ChildPicker;
class RestGuard;
class ClickLabel;
class FunctionPanel;
class LessonPanel;
class PictureButton;
class SplashWindow;
class TestController;
class TipBox;
class TodaysReview;
class TrayIcon;
class WordCard;
struct Services;

class MainWindow final : public QWidget, public PanelHost, public ColourPreview {
    Q_OBJECT
public:
    // Makes the window and its controls hidden, then runs the creation sequence. services
    // must outlive the window.
    explicit MainWindow(Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- stored settings onto the board; each reads the settings file again ---
    void ApplyDisplayFont();
    void ApplyColours(bool useSystemColours);
    void ApplyChildName();

    // --- what the panels ask (PanelHost) ---
    QRect CanvasRect() const override;
    int HostWidth() const override;
    void SetBlackboardEnabled(bool enabled) override;
    // Makes lesson n (1..10) current and shows its title in the lesson label; the caller
    // shows the lesson with ReturnToLearning.
    void LoadLesson(int n) override;
    // Back to learning: shows the lesson, ends any test, enables the test controls.
    void ReturnToLearning() override;
    // Puts today's review (a LessonText, GBK) on the board; no lesson button is chosen then.
    void ShowReviewLesson(const QByteArray& text);
    // The one place that opens the window of function button tag (1..5) and then runs its
    // apply routine.
    void RunFunction(int tag) override;

    // Looks whether the settings file changed since the last look (the parents' centre used a
    // book, restored or undid lessons): the chosen lesson is read again and, when its text
    // changed, replaced on the board; during a test round the change waits for its end.
    void FollowSettingsFile();

    // --- the colour window's preview (ColourPreview) ---
    QColor BlackboardColour() const override;
    QColor CharacterColour() const override;
    QColor PinyinColour() const override;
    void PreviewBlackboard(const QColor& colour) override;
    void PreviewCharacters(const QColor& colour) override;
    void PreviewPinyin(const QColor& colour) override;

    // --- learning and the main buttons ---
    // What the main button with this tag (991..997) does; other tags do nothing.
    void RunMainCommand(int tag);
    // Whether the switch says the pinyin is shown; setting it changes the hover picture.
    bool PinyinShown() const { return m_pinyinShown; }
    void SetPinyinShown(bool shown);

    // --- frame ---
    // Writes the local time into the clock label with separator between the fields.
    void UpdateClock(const QString& separator);
    // One tick of the clock timer: the separators blink.
    void OnClockTick();
    // Lets the next close event through (the program's own exit); others are ignored.
    void AllowClose() { m_closeAllowed = true; }
    SplashWindow* Splash() const;
    // Whether both panels exist (the splash waits for them).
    bool PanelsExist() const;

    // --- placement ---
    // Covers the screen, centres the board, makes and docks both panels, and shows all
    // windows once the board has been shown (by the splash).
    void PlaceWindows();
    // Shows MainWindow and both panels: the board is shown from now on.
    void ShowAllWindows();
    // The base canvas's mouse trigger: x relative to the canvas.
    void MouseTrigger(int x);
    // The geometry of the screen the window is on.
    QRect ScreenRect() const;

    // --- the family ---
    // Covers the board with the children's pictures; a pick makes that child current.
    void ShowChildPicker();
    // Child id becomes the current child: their settings on the board, their greeting, their
    // record, their day's time.
    void OnChildPicked(int id);
    ChildPicker* Picker() const { return m_picker; }
    RestGuard* Rests() const { return m_rests; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The services' program directory; empty there means that of the running program.
    std::string ProgramFolder() const;
    void CreateControls();
    void CreateMainButtons();
    // The voice check and the splash window: the start of the creation sequence.
    void ShowSplash();
    void RunCreationSequence();
    void SetCursors();
    void SetSettingsButtonsDisabled(bool disabled);
    void SetTestButtonsEnabled(bool enabled);
    // The lesson label's greeting with the child's name.
    void ShowGreeting();
    // The parts of the family on the board: the picker, the change-child button, the rests.
    void CreateFamilyParts();

    // Learning: the character click, help, the pinyin switch, the tray.
    void OnCharacterClicked(ClickLabel* cell);
    // The recorded voice decodes the board's syllables ahead of their clicks.
    void PrepareBoardVoice();
    void OpenHelp();
    void SwitchPinyin();
    // Puts the icon into the tray and hides the window with its panels. Without a
    // notification area the window is only minimised, so the task bar brings it back.
    void MinimiseToTray();
    // A pointer action on the tray icon (1 click, 2 double-click, 3 right click): a
    // double-click brings the window back full-screen and removes the icon.
    void OnTrayEvent(int kind);

    Services& m_services;
    QPixmap m_tile;
    QPointer<SplashWindow> m_splash;
    Blackboard* m_board = nullptr;
    TestController* m_test = nullptr;
    TodaysReview* m_review = nullptr;
    FunctionPanel* m_functionPanel = nullptr;
    LessonPanel* m_lessonPanel = nullptr;
    TrayIcon* m_tray = nullptr;
    WordCard* m_wordCard = nullptr;
    bool m_placing = false;
    bool m_boardShown = false;
    bool m_pinyinShown = true;
    bool m_closeAllowed = false;
    // Several children and none picked yet: the picker comes when the board is shown.
    bool m_needsPick = false;
    ChildPicker* m_picker = nullptr;
    RestGuard* m_rests = nullptr;
    AnimalButton* m_changeChild = nullptr;
    // From the start of a test to its end: clicks on characters then show no word card.
    bool m_testUnderWay = false;
    // The settings file as last looked at (its identity, size and time), and whether a
    // changed lesson waits for the test round to end.
    std::string m_settingsStamp;
    bool m_lessonChangeWaiting = false;
    QTimer* m_settingsWatch = nullptr;

    // Controls of the frame (design names).
    Canvas* 主窗口底板 = nullptr;
    QLabel* 标题标签 = nullptr;
    ClickLabel* 透明标签_通知 = nullptr;
    Canvas* 画板背景 = nullptr;
    QLabel* 课程标签 = nullptr;
    QLabel* 标签时间 = nullptr;
    QTimer* 时钟时间 = nullptr;
    PictureButton* 按钮帮助 = nullptr;
    PictureButton* 按钮关于 = nullptr;
    PictureButton* 按钮测试 = nullptr;
    PictureButton* 按钮显隐拼音 = nullptr;
    PictureButton* 按钮复位 = nullptr;
    PictureButton* 按钮退出 = nullptr;
    PictureButton* 按钮最小化 = nullptr;
    TipBox* 即时提示 = nullptr;
};

} // namespace kivola
