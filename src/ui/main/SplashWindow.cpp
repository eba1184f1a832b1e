/*
 * Shows the start-up splash and decides when the main window appears. The constructor centres and
 * shows a frameless, always-on-top 400x300 window and starts a 100 ms timer. Each OnTick adds one
 * dot to 封面标签 until its text matches its "tag" property. Once it matches and WindowsExist reports
 * both panels, OnTick shows all main windows and closes the splash. closeEvent refuses every close
 * until OnTick sets m_closing; WA_DeleteOnClose then deletes the window.
 */
#include "ui/main/SplashWindow.h"

#include "assets/Assets.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Timers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace kivola {

SplashWindow::SplashWindow(MainWindow* mainWindow) : Canvas(nullptr), m_mainWindow(mainWindow) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("Kivola"));
    setFixedSize(400, 300);
    SetBackgroundColour(QColor(214, 240, 196));
    SetPicture(AssetPixmap(QStringLiteral("splash")));
    DiscardKeys(this);

    时钟1 = new QTimer(this);
    时钟1->setObjectName(QStringLiteral("时钟1"));
    connect(时钟1, &QTimer::timeout, this, &SplashWindow::OnTick);

    // Created: on top of everything, centred on the screen, ticking. The window goes to the
    // screen before its captions are made: they are the first texts of the program, and
    // the fonts they load can wait until the window is there.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centred on the primary screen: on a 1920x1080 screen at 0,0 the corner lands at 760,390.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
    CreateCaptions();
    SetTimerPeriod(时钟1, 100);
}

void SplashWindow::CreateCaptions() {
    标签1 = new QLabel(QStringLiteral("v1.2"), this);
    标签1->setObjectName(QStringLiteral("标签1"));
    标签1->setGeometry(160, 152, 64, 16);
    QPalette black = 标签1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    标签1->setPalette(black);
    标签1->show();

    透明标签1 = new QLabel(QStringLiteral("v 1.2"), this);
    透明标签1->setObjectName(QStringLiteral("透明标签1"));
    透明标签1->setGeometry(172, 125, 32, 24);
    透明标签1->hide();

    封面标签 = new QLabel(QStringLiteral("载入中 "), this);
    封面标签->setObjectName(QStringLiteral("封面标签"));
    封面标签->setGeometry(16, 272, 176, 24);
    // The "tag" property holds the full caption. The text has 4 characters and the tag has 12, so
    // 8 ticks (about 0.8 s) fill it with dots.
    封面标签->setProperty("tag", QStringLiteral("载入中 ........"));
    封面标签->show();
}

void SplashWindow::WaitUntilShown() {
    QElapsedTimer waited;
    waited.start();
    const QWindow* window = windowHandle();
    // Polls until the platform reports the window exposed, for at most 500 ms, in 10 ms slices
    // with user input held back. Without a native window handle it does not wait.
    while (window != nullptr && !window->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    // The first exposure paints the window; this sends the picture to the screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashWindow::SetMainWindow(MainWindow* mainWindow) {
    m_mainWindow = mainWindow;
}

bool SplashWindow::WindowsExist() const {
    // m_mainWindow may be null until SetMainWindow; until then the splash keeps ticking with a
    // full caption.
    return m_mainWindow != nullptr && m_mainWindow->PanelsExist();
}

void SplashWindow::OnTick() {
    const QString caption = 封面标签->text();
    const QString complete = 封面标签->property("tag").toString();
    // A full caption alone is not enough: the splash keeps ticking every 100 ms until the panels
    // exist.
    if (caption == complete && WindowsExist()) {
        时钟1->stop();
        m_mainWindow->ShowAllWindows();
        // m_closing must be set before close(), or closeEvent would ignore the close.
        m_closing = true;
        close();
        return;
    }
    if (caption.size() < complete.size()) {
        封面标签->setText(caption + QLatin1Char('.'));
    }
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
    } else {
        // Any close not started by OnTick is refused, so the splash stays until the main windows
        // are shown.
        event->ignore();
    }
}

} // namespace kivola
