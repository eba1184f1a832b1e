#include "ui/main/MainWindow.h"

#include "app/Gbk.h"
#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/Preferences.h"
#include "app/Settings.h"
#include "assets/Assets.h"
#include "family/Family.h"
#include "lessons/LessonText.h"
#include "speech/StandardVoice.h"
#include "ui/editor/LessonEditorWindow.h"
#include "ui/family/ChildPicker.h"
#include "ui/family/RestGuard.h"
#include "ui/family/RestScreens.h"
#include "ui/main/Blackboard.h"
#include "ui/main/Canvas.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/LabelStyle.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"
#include "ui/main/SplashWindow.h"
#include "ui/main/Tags.h"
#include "ui/main/TestController.h"
#include "ui/main/Timers.h"
#include "ui/main/TodaysReview.h"
#include "ui/main/VoiceSettings.h"
#include "ui/notices/NoticeCheck.h"
#include "ui/panels/FunctionPanel.h"
#include "ui/panels/LessonPanel.h"
#include "ui/panels/TipBox.h"
#include "ui/panels/Tips.h"
#include "ui/secondary/TrayIcon.h"
#include "ui/settings/ColourWindow.h"
#include "ui/settings/FontWindow.h"
#include "ui/settings/SpeechSettingsWindow.h"
#include "ui/settings/UserNameWindow.h"
#include "ui/words/WordCard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <sys/stat.h>

namespace kivola {

namespace {

// The settings file's identity, size and time of change: a save replaces the file, so any
// save changes it.
std::string SettingsStamp() {
    struct stat st {};
    if (stat(SettingsPath.c_str(), &st) != 0) {
        return {};
    }
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

} // namespace

MainWindow::MainWindow(Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_services(services) {
    InstallFontSubstitutes();
    // The voice check and the splash come first, so that the splash is on the screen before
    // the rest of the program's art is painted behind it.
    ShowSplash();
    CreateControls();
    m_tray = new TrayIcon(this);
    connect(m_tray, &TrayIcon::TrayEvent, this, &MainWindow::OnTrayEvent);
    RunCreationSequence();
}

MainWindow::~MainWindow() {
    if (m_splash != nullptr) {
        delete m_splash.data();
    }
}

void MainWindow::CreateControls() {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kivola"));
    setWindowIcon(AppIcon());
    resize(800, 600);
    m_tile = AssetPixmap(QStringLiteral("tile"));
    DiscardKeys(this);

    主窗口底板 = new Canvas(this);
    主窗口底板->setObjectName(QStringLiteral("主窗口底板"));
    主窗口底板->setGeometry(0, 0, 800, 600);
    主窗口底板->SetBackgroundColour(QColor(188, 224, 140));
    主窗口底板->SetPicture(AssetPixmap(QStringLiteral("canvas")));
    主窗口底板->setMouseTracking(true);
    DiscardKeys(主窗口底板);
    connect(主窗口底板, &Canvas::BareMouseMoved, this, [this](int x, int) { MouseTrigger(x); });

    标题标签 = new QLabel(QStringLiteral("Kivola V1.2"), 主窗口底板);
    标题标签->setObjectName(QStringLiteral("标题标签"));
    标题标签->setTextFormat(Qt::PlainText);
    标题标签->setGeometry(136, 25, 528, 48);
    标题标签->setFont(PixelFont(kKaiFace, 29));
    标题标签->setAlignment(Qt::AlignCenter);
    SetLabelColours(标题标签, QColor(192, 96, 0));

    // The balloon tip box of every control with a tip; it shows nothing at its own place.
    即时提示 = new TipBox(主窗口底板);
    即时提示->setGeometry(658, 490, 24, 20);

    透明标签_通知 = new ClickLabel(主窗口底板);
    透明标签_通知->setObjectName(QStringLiteral("透明标签_通知"));
    透明标签_通知->setText(NoticeLineDesignText());
    透明标签_通知->setGeometry(128, 16, 448, 16);
    透明标签_通知->setAlignment(Qt::AlignCenter);
    SetLabelColours(透明标签_通知, QColor(255, 0, 0));
    connect(透明标签_通知, &ClickLabel::clicked, this,
            [this] { m_services.OpenUrl(NoticeHomePage()); });

    画板背景 = new Canvas(主窗口底板);
    画板背景->setObjectName(QStringLiteral("画板背景"));
    画板背景->setGeometry(15, 86, 770, 386);

    课程标签 = new QLabel(QStringLiteral("欢迎使用Kivola！"), 画板背景);
    课程标签->setObjectName(QStringLiteral("课程标签"));
    课程标签->setTextFormat(Qt::PlainText);
    课程标签->setGeometry(5, 0, 655, 30);
    课程标签->setFont(PixelFont(kKaiFace, 29));
    课程标签->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    标签时间 = new QLabel(QStringLiteral("00:00:00"), 画板背景);
    标签时间->setObjectName(QStringLiteral("标签时间"));
    标签时间->setGeometry(680, 0, 90, 20);
    标签时间->setFont(PixelFont(kSongFace, 20));
    标签时间->setAlignment(Qt::AlignCenter);

    时钟时间 = new QTimer(画板背景);
    时钟时间->setObjectName(QStringLiteral("时钟时间"));
    connect(时钟时间, &QTimer::timeout, this, &MainWindow::OnClockTick);
    SetTimerPeriod(时钟时间, 1000);

    m_board = new Blackboard(主窗口底板);
    connect(m_board, &Blackboard::CharacterClicked, this, &MainWindow::OnCharacterClicked);
    connect(m_board, &Blackboard::LessonShown, this, &MainWindow::PrepareBoardVoice);

    CreateMainButtons();
    // The minimise symbol lies on the about button's picture.
    按钮最小化->raise();
    // The board's frame lies over the lower edge of the help and about pictures, so the
    // greeting and the clock are never cut.
    画板背景->raise();
    m_board->raise();
    m_wordCard = new WordCard(主窗口底板, m_services.speech, ProgramFolder());

    m_test = new TestController(主窗口底板, m_board, m_services);
    connect(m_test, &TestController::TestStarted, this, [this] {
        m_testUnderWay = true;
        m_wordCard->Dismiss();
        SetPinyinShown(false);
        SetTestButtonsEnabled(false);
        SetSettingsButtonsDisabled(true);
        // By ear the pinyin switch stays a way out: showing the pinyin ends the round.
        按钮显隐拼音->setEnabled(m_test->ListeningRoundRunning());
    });
    connect(m_test, &TestController::TestWon, this, [this] {
        m_testUnderWay = false;
        SetTestButtonsEnabled(true);
        SetSettingsButtonsDisabled(false);
    });
    connect(m_test, &TestController::TimeRanOut, this, &MainWindow::ReturnToLearning);

    m_review = new TodaysReview(主窗口底板, m_board, m_services);
    connect(m_review, &TodaysReview::LessonReady, this, &MainWindow::ShowReviewLesson);
    CreateFamilyParts();
}

void MainWindow::CreateFamilyParts() {
    m_picker = new ChildPicker(this);
    connect(m_picker, &ChildPicker::Picked, this, &MainWindow::OnChildPicked);
    // A small picture of the child's animal beside the title: back to the picker.
    m_changeChild = new AnimalButton(Animal::Bear, QString(), 40, 主窗口底板);
    m_changeChild->setObjectName(QStringLiteral("按钮换人"));
    m_changeChild->setGeometry(606, 28, 60, 40);
    m_changeChild->hide();
    connect(m_changeChild, &AnimalButton::clicked, this, &MainWindow::ShowChildPicker);
    RestHooks hooks;
    hooks.recordMinutesToday = [this] {
        return m_services.activeMinutesToday ? m_services.activeMinutesToday() : 0.0;
    };
    hooks.now = m_services.now;
    hooks.askParent = [this] { return m_services.askParent && m_services.askParent(); };
    hooks.leave = [this] { RunMainCommand(996); };
    hooks.busy = [this] { return !按钮测试->isEnabled(); };
    hooks.dayDone = [this] { ReturnToLearning(); };
    m_rests = new RestGuard(this, std::move(hooks), m_services.restCheckMs);
}

void MainWindow::ShowGreeting() {
    // The name is converted on its own, so a broken byte in it cannot swallow the text after.
    课程标签->setText(QStringLiteral("亲爱的") + ToQ(ChildName()) +
                      QStringLiteral("，我们来学习啦！"));
}

void MainWindow::ShowChildPicker() {
    if (m_services.family == nullptr) {
        return;
    }
    // A test under way ends in the record of the child who played it; the day's watch waits
    // for the next child.
    ReturnToLearning();
    m_rests->Stop();
    m_picker->Show(m_services.family->Children());
}

void MainWindow::OnChildPicked(int id) {
    m_services.PlaySound(QString::fromLatin1(kSoundFunctionClick));
    if (m_services.chooseChild) {
        m_services.chooseChild(id);
    }
    m_needsPick = false;
    m_picker->hide();
    ApplySpeechSettings(m_services.speech);
    ApplyDisplayFont();
    ApplyColours(UsesSystemColours());
    ApplyChildName();
    if (m_lessonPanel != nullptr) {
        m_lessonPanel->ClearChosenLesson();
    }
    CurrentLesson = GreetingLesson();
    ShowGreeting();
    ReturnToLearning();
    if (m_services.family != nullptr) {
        for (const Child& child : m_services.family->Children()) {
            if (child.id == id) {
                m_changeChild->SetAnimal(child.animal);
            }
        }
    }
    m_changeChild->setVisible(m_services.family != nullptr &&
                              m_services.family->Children().size() >= 2);
    m_rests->Start();
}

void MainWindow::CreateMainButtons() {
    struct ButtonDesign {
        PictureButton** member;
        const char* name;
        const char* picture;
        QRect place;
        int tag;
        PictureStates states;
    };
    const PictureStates all = PictureStates::All;
    const ButtonDesign buttons[] = {
        {&按钮帮助, "按钮帮助", "help_", QRect(0, 0, 136, 96), 991, all},
        {&按钮关于, "按钮关于", "about_", QRect(664, 0, 136, 96), 992, all},
        {&按钮测试, "按钮测试", "test_", QRect(720, 488, 80, 112), 993, all},
        {&按钮显隐拼音, "按钮显隐拼音", "pinyin_", QRect(446, 536, 128, 56), 994, all},
        {&按钮复位, "按钮复位", "relearn_", QRect(200, 496, 136, 104), 995, all},
        {&按钮退出, "按钮退出", "leave_", QRect(0, 488, 96, 112), 996, all},
        {&按钮最小化, "按钮最小化", "minimise_", QRect(664, 2, 16, 16), 997,
         PictureStates::NormalHoverPressed},
    };
    for (const ButtonDesign& design : buttons) {
        PictureButton* button =
            MakePictureButton(主窗口底板, QString::fromUtf8(design.name), design.place,
                              QString::fromLatin1(design.picture), design.states);
        SetTag(button, design.tag);
        DiscardKeys(button);
        *design.member = button;
    }
}

std::string MainWindow::ProgramFolder() const {
    return m_services.programDirectory.empty() ? ProgramDirectory() : m_services.programDirectory;
}

void MainWindow::ShowSplash() {
    const std::string directory = ProgramFolder();
    // 1. The voice check.
    if (!HasVoice(m_services.speech, G(StandardChineseVoice()))) {
        if (m_services.askInstallVoice && m_services.askInstallVoice()) {
            const QString installer = QString::fromStdString(directory) +
                                      QStringLiteral("/SimpChinese Speech Package.msi");
            m_services.OpenUrl(QUrl::fromLocalFile(installer));
        }
    }
    // 2. The splash window, painted and on the screen before anything else is made.
    m_splash = new SplashWindow(this);
    m_splash->WaitUntilShown();
}

void MainWindow::RunCreationSequence() {
    const std::string directory = ProgramFolder();
    // The windows are laid out while the splash is up; they are shown when it goes.
    PlaceWindows();
    // 3.
    hide();
    // 5. The settings file and the record of the child the program is for. With several
    // children, the first child's settings serve until one is picked after the splash.
    if (m_services.family != nullptr && m_services.chooseChild) {
        const std::vector<Child> children = m_services.family->Children();
        if (children.size() >= 2) {
            SettingsPath = m_services.family->FilesOf(children.front().id).settings;
            m_needsPick = true;
        } else {
            m_services.chooseChild(children.front().id);
        }
    } else {
        SettingsPath = ChooseSettingsPath(directory);
    }
    // A save killed before its rename left its temporary file: nobody else will remove it.
    if (m_services.family != nullptr) {
        for (const Child& child : m_services.family->Children()) {
            IniRemoveStrayTemporaries(m_services.family->FilesOf(child.id).settings);
        }
    } else {
        IniRemoveStrayTemporaries(SettingsPath);
    }
    // 6.
    ApplySpeechSettings(m_services.speech);
    // 7. One handler for the seven main buttons.
    for (PictureButton* button :
         {按钮帮助, 按钮关于, 按钮测试, 按钮显隐拼音, 按钮复位, 按钮退出, 按钮最小化}) {
        connect(button, &PictureButton::clicked, this,
                [this, button] { RunMainCommand(TagOf(button)); });
    }
    // 8. The panels exist by now, so the tips reach their buttons too.
    SetCursors();
    SetUpTips(*即时提示, m_services);
    InstallTips(*即时提示, this);
    // 9.
    m_board->BuildCells();
    // 10.
    ApplyDisplayFont();
    // 11.
    ApplyColours(UsesSystemColours());
    // 12.
    ApplyChildName();
    m_review->ApplySwitch();
    // 13.
    m_services.targetDraw.Seed(ClockSeed());
    // 14.
    m_test->ClearTarget();
    // 15.
    CurrentLesson = GreetingLesson();
    // 16.
    ShowGreeting();
    // 17.
    m_board->ShowLesson();
    // 18.
    UpdateClock(QStringLiteral(" "));
    SetTimerPeriod(时钟时间, 500);
    // The day's time of the one child runs from now; several children's from their pick.
    if (!m_needsPick) {
        m_rests->Start();
    }
    // The parents' centre may change the lessons while the child plays.
    m_settingsStamp = SettingsStamp();
    m_settingsWatch = new QTimer(this);
    m_settingsWatch->setObjectName(QStringLiteral("settingsWatch"));
    connect(m_settingsWatch, &QTimer::timeout, this, &MainWindow::FollowSettingsFile);
    m_settingsWatch->start(1000);
    // 19. The notice check lets events run while it waits, so the splash may close meanwhile.
    // Should the board be shown with the splash still there when it ends, it hides the splash;
    // before the board is shown, the splash stays until its own tick shows the board.
    LabelNoticeTarget notice(透明标签_通知, this, [this] {
        if (m_splash != nullptr && m_boardShown) {
            m_splash->hide();
        }
    });
    CheckNotice(notice, m_services.noticeServer);
}

void MainWindow::SetCursors() {
    const QCursor arrow = AppCursor(CursorId::Arrow);
    setCursor(arrow);
    主窗口底板->setCursor(arrow);
    m_board->SetCursors();
    按钮帮助->setCursor(AppCursor(CursorId::Help));
    按钮退出->setCursor(AppCursor(CursorId::Leave));
    按钮关于->setCursor(AppCursor(CursorId::About));
    const QCursor button = AppCursor(CursorId::Button);
    for (PictureButton* b : {按钮最小化, 按钮测试, 按钮复位, 按钮显隐拼音}) {
        b->setCursor(button);
    }
}

void MainWindow::SetSettingsButtonsDisabled(bool disabled) {
    if (m_functionPanel != nullptr) {
        m_functionPanel->SetSettingsButtonsDisabled(disabled);
    }
}

void MainWindow::SetTestButtonsEnabled(bool enabled) {
    按钮测试->setEnabled(enabled);
    按钮显隐拼音->setEnabled(enabled);
}

void MainWindow::ReturnToLearning() {
    m_testUnderWay = false;
    m_wordCard->Dismiss();
    m_board->ShowLesson();
    m_test->EndTest();
    m_review->HideNothingDue();
    m_review->ApplySwitch();
    SetTestButtonsEnabled(true);
    m_board->SetLook(false);
    SetPinyinShown(true);
    SetSettingsButtonsDisabled(false);
}

void MainWindow::ShowReviewLesson(const QByteArray& text) {
    CurrentLesson = text.toStdString();
    课程标签->setText(QStringLiteral("今日复习"));
    if (m_lessonPanel != nullptr) {
        m_lessonPanel->ClearChosenLesson();
    }
    ReturnToLearning();
}

void MainWindow::ApplyDisplayFont() {
    const std::string face = DisplayFont();
    const Qt::Alignment vertical = face == G("文鼎习字体") ? Qt::AlignBottom : Qt::AlignVCenter;
    const QString family = ToQ(face);
    m_test->SetTargetFace(family, vertical);
    m_board->SetCharacterFace(family, vertical);
    m_wordCard->SetFace(family);
}

void MainWindow::ApplyColours(bool useSystemColours) {
    int board = kSystemBlackboardColour;
    int characters = kSystemCharacterColour;
    int pinyin = kSystemPinyinColour;
    if (!useSystemColours) {
        const std::optional<int> storedBoard = StoredBlackboardColour();
        const std::optional<int> storedCharacters = StoredCharacterColour();
        const std::optional<int> storedPinyin = StoredPinyinColour();
        // A missing one, and the three go back to the system colours.
        if (storedBoard && storedCharacters && storedPinyin) {
            board = *storedBoard;
            characters = *storedCharacters;
            pinyin = *storedPinyin;
        }
    }
    const QColor b = ColourFromNumber(board);
    const QColor c = ColourFromNumber(characters);
    const QColor p = ColourFromNumber(pinyin);
    画板背景->SetBackgroundColour(b);
    SetLabelColours(课程标签, p, &b);
    SetLabelColours(标签时间, c, &b);
    m_board->SetColours(b, c, p);
}

void MainWindow::ApplyChildName() {
    标题标签->hide();
    标题标签->setText(ToQ(ChildName()) + QStringLiteral("快乐识字"));
    标题标签->show();
}

void MainWindow::LoadLesson(int n) {
    if (n < 1 || n > kLessonCount) {
        return;
    }
    const std::string title = ::kivola::LoadLesson(n);
    课程标签->setText(ToQ(title));
}

void MainWindow::FollowSettingsFile() {
    const std::string stamp = SettingsStamp();
    if (stamp == m_settingsStamp && !m_lessonChangeWaiting) {
        return;
    }
    m_settingsStamp = stamp;
    const int chosen = m_lessonPanel != nullptr ? m_lessonPanel->FindChosenLesson() : 0;
    if (chosen == 0 || !FollowsLessonChanges()) {
        m_lessonChangeWaiting = false;
        return;
    }
    const std::string shown = CurrentLesson;
    const std::string title = ::kivola::LoadLesson(chosen);
    if (CurrentLesson == shown) {
        m_lessonChangeWaiting = false;
        return;
    }
    // A round under way keeps its lesson: the test button is disabled until it ends.
    if (!按钮测试->isEnabled()) {
        CurrentLesson = shown;
        m_lessonChangeWaiting = true;
        return;
    }
    m_lessonChangeWaiting = false;
    课程标签->setText(ToQ(title));
    ReturnToLearning();
}

void MainWindow::RunFunction(int tag) {
    // The parent's lock: the settings windows open only to the answer of its question.
    if (tag >= 1 && tag <= 5 && !m_services.LockOpens()) {
        return;
    }
    // Each window, shown modal over the function panel, returns when it has closed; its apply
    // routine then shows what it saved, or undoes what it only previewed.
    switch (tag) {
    case 1:
        ShowUserNameWindow(m_functionPanel);
        ApplyChildName();
        break;
    case 2:
        ShowSpeechSettingsWindow(m_functionPanel, m_services.speech);
        ApplySpeechSettings(m_services.speech);
        break;
    case 3:
        ShowFontWindow(m_functionPanel);
        ApplyDisplayFont();
        break;
    case 4:
        ShowColourWindow(*this, m_functionPanel);
        ApplyColours(UsesSystemColours());
        break;
    case 5: {
        EditLessons(m_functionPanel);
        const int chosen = m_lessonPanel != nullptr ? m_lessonPanel->FindChosenLesson() : 0;
        if (chosen != 0) {
            LoadLesson(chosen);
        }
        ReturnToLearning();
        break;
    }
    default:
        break;
    }
}

QColor MainWindow::BlackboardColour() const {
    return m_board->BlackboardColour();
}

QColor MainWindow::CharacterColour() const {
    return m_board->Cell(1)->palette().color(QPalette::WindowText);
}

QColor MainWindow::PinyinColour() const {
    return m_board->Cell(1001)->palette().color(QPalette::WindowText);
}

void MainWindow::PreviewBlackboard(const QColor& colour) {
    m_board->SetBackgroundColour(colour);
    画板背景->SetBackgroundColour(colour);
    for (QLabel* label : {标签时间, 课程标签}) {
        SetLabelColours(label, label->palette().color(QPalette::WindowText), &colour);
    }
}

void MainWindow::PreviewCharacters(const QColor& colour) {
    SetLabelColours(标签时间, colour);
    m_board->SetCharacterColour(colour);
}

void MainWindow::PreviewPinyin(const QColor& colour) {
    SetLabelColours(课程标签, colour);
    m_board->SetPinyinColour(colour);
}

void MainWindow::UpdateClock(const QString& separator) {
    const QTime now = m_services.ClockTime();
    auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    标签时间->setText(two(now.hour()) + separator + two(now.minute()) + separator +
                      two(now.second()));
}

void MainWindow::OnClockTick() {
    ClockPhase = ClockPhase == 1 ? 2 : 1;
    UpdateClock(ClockPhase == 1 ? QStringLiteral(" ") : QStringLiteral(":"));
}

SplashWindow* MainWindow::Splash() const {
    return m_splash.data();
}

bool MainWindow::PanelsExist() const {
    return m_functionPanel != nullptr && m_lessonPanel != nullptr;
}

QRect MainWindow::ScreenRect() const {
    if (const QScreen* current = screen()) {
        return current->geometry();
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        return primary->geometry();
    }
    return QRect(0, 0, 800, 600);
}

QRect MainWindow::CanvasRect() const {
    return 主窗口底板->geometry();
}

int MainWindow::HostWidth() const {
    return ScreenRect().width();
}

void MainWindow::SetBlackboardEnabled(bool enabled) {
    m_board->setEnabled(enabled);
}

void MainWindow::PlaceWindows() {
    // Moving the window raises this event again.
    if (m_placing) {
        return;
    }
    if (windowState() & Qt::WindowMinimized) {
        return;
    }
    m_placing = true;
    const QRect area = ScreenRect();
    setGeometry(area.x(), area.y(), area.width(), area.height());
    主窗口底板->setGeometry((area.width() - 800) / 2, (area.height() - 600) / 2, 800, 600);
    if (m_lessonPanel == nullptr) {
        m_lessonPanel = new LessonPanel(this, *this, m_services);
    }
    m_lessonPanel->Dock();
    if (m_functionPanel == nullptr) {
        m_functionPanel = new FunctionPanel(this, *this, m_services);
    }
    m_functionPanel->Dock();
    // Before the splash has shown the board, the windows wait hidden: mapping them now would
    // flash them on the screen and off again.
    if (m_boardShown) {
        ShowAllWindows();
    }
    m_placing = false;
}

void MainWindow::ShowAllWindows() {
    m_boardShown = true;
    show();
    if (m_functionPanel != nullptr) {
        m_functionPanel->raise();
        m_functionPanel->show();
    }
    if (m_lessonPanel != nullptr) {
        m_lessonPanel->raise();
        m_lessonPanel->show();
    }
    if (m_needsPick && !m_picker->isVisible()) {
        ShowChildPicker();
    }
    // What covers the board stays over the panels.
    for (QWidget* cover : {static_cast<QWidget*>(m_picker), static_cast<QWidget*>(m_rests->Rest()),
                           static_cast<QWidget*>(m_rests->Eyes())}) {
        if (cover->isVisible()) {
            cover->raise();
        }
    }
}

void MainWindow::MouseTrigger(int x) {
    if (!PanelsExist()) {
        return;
    }
    if (x <= 10) {
        m_functionPanel->SlideOut();
    } else if (x >= 790) {
        m_lessonPanel->SlideOut();
    } else {
        m_functionPanel->SlideIn();
        m_lessonPanel->SlideIn();
    }
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_tile.isNull()) {
        painter.fillRect(rect(), QColor(224, 140, 60));
        return;
    }
    painter.drawTiledPixmap(rect(), m_tile);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceWindows();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceWindows();
    // What covers the board covers the whole window.
    if (m_rests == nullptr) {
        return;
    }
    for (QWidget* cover : {static_cast<QWidget*>(m_picker), static_cast<QWidget*>(m_rests->Rest()),
                           static_cast<QWidget*>(m_rests->Eyes())}) {
        if (cover->isVisible()) {
            cover->setGeometry(rect());
        }
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        PlaceWindows();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    event->ignore();
}

} // namespace kivola
