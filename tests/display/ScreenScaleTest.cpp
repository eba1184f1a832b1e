// The enlargement as the toolkit applies it: on screens of given sizes, with and without a
// desktop display scale and with the parent's switch on or off, a window made afterwards is
// drawn at the desktop's factor times the board's, and the logical screen shrinks by as much.
// Each case runs the probe program in a process of its own, since the toolkit reads the
// display scale when the application starts.
#include "app/Globals.h"
#include "app/Preferences.h"
#include "support/TestDir.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace kivola {
namespace {

struct ScaleCase {
    const char* name;
    int width; // the device pixels of the screen
    int height;
    const char* desktopScale; // QT_SCALE_FACTOR, or nullptr for none
    bool switchedOff;
    double factor;
    double pixelRatio;
    int logicalWidth;
    int logicalHeight;
};

TEST(ScreenScaleTest, WindowsAreDrawnAtTheDesktopScaleTimesTheBoardScale) {
    const ScaleCase cases[] = {
        {"1024x768", 1024, 768, nullptr, false, 1, 1, 1024, 768},
        {"1920x1080", 1920, 1080, nullptr, false, 1.75, 1.75, 1097, 617},
        {"1920x1080, the parent's switch off", 1920, 1080, nullptr, true, 1, 1, 1920, 1080},
        {"2048x1536 at 2", 2048, 1536, "2", false, 1, 2, 1024, 768},
        {"2560x1440 at 1.5", 2560, 1440, "1.5", false, 1.5, 2.25, 1138, 640},
        {"2560x1440 at 1.5, the switch off", 2560, 1440, "1.5", true, 1, 1.5, 1707, 960},
        {"3840x2160 at 2", 3840, 2160, "2", false, 1.75, 3.5, 1097, 617},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestDir dir;
        const std::string screen = dir.File("screen.json");
        test::WriteBytes(screen, "{\"screens\":[{\"name\":\"s1\",\"x\":0,\"y\":0,\"width\":" +
                                     std::to_string(c.width) + ",\"height\":" +
                                     std::to_string(c.height) + ",\"logicalDpi\":96}]}\n");
        if (c.switchedOff) {
            SettingsPath = dir.File("USERdat.ini");
            ASSERT_TRUE(SetEnlargesOnLargeScreen(false));
        }
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") +
                               QString::fromStdString(screen));
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        if (c.desktopScale != nullptr) {
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"),
                               QString::fromLatin1(c.desktopScale));
        }
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(KIVOLA_SCREEN_SCALE_PROBE),
                    {QString::fromStdString(dir.Path())});
        ASSERT_TRUE(probe.waitForFinished(20000));
        ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        const QStringList report =
            QString::fromLatin1(probe.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        ASSERT_EQ(report.size(), 4) << report.join(QLatin1Char(' ')).toStdString();
        EXPECT_DOUBLE_EQ(report[0].toDouble(), c.factor);
        EXPECT_DOUBLE_EQ(report[1].toDouble(), c.pixelRatio);
        EXPECT_EQ(report[2].toInt(), c.logicalWidth);
        EXPECT_EQ(report[3].toInt(), c.logicalHeight);
        SettingsPath.clear();
    }
}

} // namespace
} // namespace kivola
