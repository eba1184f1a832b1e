#pragma once
// Pieces shared by the tests of the settings windows: a program directory of their own with
// the settings file read back as bytes, the cursor check and the way a window is opened and
// left through its entry point.

#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "assets/Assets.h"
#include "ui/secondary/ProgramMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kivola::test {

// A fresh directory that holds the settings file while the object lives.
class SettingsFolder {
public:
    SettingsFolder() { SettingsPath = MakeSettingsPath(m_dir.path().toStdString()); }
    ~SettingsFolder() { SettingsPath.clear(); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    QString Path() const { return m_dir.path(); }
    QString FilePath() const { return m_dir.filePath(QStringLiteral("USERdat.ini")); }
    bool Exists() const { return QFile::exists(FilePath()); }

    QByteArray Bytes() const {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteBytes(const QByteArray& bytes) const {
        QFile file(FilePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
        }
    }

private:
    QTemporaryDir m_dir;
};

// A file's expected bytes: lines written in UTF-8 with "\n", stored as GBK with CR LF.
inline QByteArray FileBytes(const QString& lines) {
    QString text = lines;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QByteArray::fromStdString(gbk::FromUtf8(text.toStdString()));
}

// Whether widget shows the program's cursor id.
inline bool HasCursor(const QWidget* widget, CursorId id) {
    const QCursor expected = AppCursor(id);
    const QCursor actual = widget->cursor();
    return actual.hotSpot() == expected.hotSpot() &&
           actual.pixmap().toImage() == expected.pixmap().toImage();
}

// Whether window is centred on the primary screen.
inline bool Centred(const QWidget* window) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window->geometry();
    return frame.x() == screen.x() + (screen.width() - frame.width()) / 2 &&
           frame.y() == screen.y() + (screen.height() - frame.height()) / 2;
}

// Once the modal loop runs: check sees the modal window (may be null), then act gets it.
inline void InModalLoop(std::function<void(QWidget*)> check, std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [check, act] {
        QWidget* window = QApplication::activeModalWidget();
        check(window);
        if (window != nullptr) {
            act(window);
        }
    });
}

// While it lives, every write to the settings file fails as in a folder that cannot be
// written, for root too: the settings path lies under a regular file. The save failures the
// windows report are collected instead of shown.
class RefusedSaves {
public:
    explicit RefusedSaves(const QString& folder) {
        QFile blocker(folder + QStringLiteral("/blocked"));
        if (blocker.open(QIODevice::WriteOnly)) {
            blocker.close();
        }
        m_oldPath = SettingsPath;
        SettingsPath = (folder + QStringLiteral("/blocked/USERdat.ini")).toStdString();
        SetSaveFailureReporter([this](QWidget*, const QString& text) { reports << text; });
    }
    ~RefusedSaves() {
        SetSaveFailureReporter({});
        SettingsPath = m_oldPath;
    }
    RefusedSaves(const RefusedSaves&) = delete;
    RefusedSaves& operator=(const RefusedSaves&) = delete;

    QStringList reports;

private:
    std::string m_oldPath;
};

// What a refused save of a settings window says.
inline const QString kFolderNotWritableReport =
    QStringLiteral("设置没有保存：设置文件所在的文件夹不能写入。");

// Clicks the named button of window.
inline void ClickButton(QWidget* window, const QString& name) {
    if (auto* button = window->findChild<QAbstractButton*>(name)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

} // namespace kivola::test
