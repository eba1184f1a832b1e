#pragma once
// SpeechSettingsWindow: how loudly and how fast the characters are read, and with which
// voice. Every change goes to the speech engine at once; only 按钮保存 writes the settings
// file. The window discards every key (the try-out box keeps its own, bar Alt+F4) and every
// close request: it closes through 按钮保存 or 按钮取消, and the engine stops speaking then.

#include "ui/secondary/GuardedDialog.h"

#include <QPixmap>
#include <QString>
#include <QTextEdit>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kivola {

class PictureSlider;
class SpeechEngine;

// The try-out box: plain text. A typed or committed character is kept when its code is 128
// or more (Chinese passes) or it is Backspace; Latin letters, digits, punctuation, space and
// Enter are dropped. Keys with Ctrl or Alt (copy, paste, ...) work as usual, bar Alt+F4.
class TryOutBox : public QTextEdit {
public:
    explicit TryOutBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A paste from an empty clipboard (no source, or one without text) inserts nothing: Qt
    // 6.4's own paste dereferences it and ends the program.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

class SpeechSettingsWindow : public GuardedDialog {
    Q_OBJECT
public:
    // engine may be null: the voice list stays empty and nothing speaks.
    SpeechSettingsWindow(QWidget* owner, SpeechEngine* engine);
    ~SpeechSettingsWindow() override;
    SpeechSettingsWindow(const SpeechSettingsWindow&) = delete;
    SpeechSettingsWindow& operator=(const SpeechSettingsWindow&) = delete;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunOpeningSteps();
    void OnVolumeChanged();
    void OnRateChanged();
    void OnVoiceChosen(QListWidgetItem* item);
    void OnTryOut();
    void OnSave();
    void OnCancel();

    SpeechEngine* m_engine = nullptr;
    QPixmap m_background;
    bool m_opened = false;

    QLabel* 标签7 = nullptr;
    PictureSlider* 滑块条音量 = nullptr;
    QLabel* 音量标签 = nullptr;
    QLabel* 标签6 = nullptr;
    QLabel* 标签4 = nullptr;
    QLabel* 标签5 = nullptr;
    QLabel* 标签8 = nullptr;
    PictureSlider* 滑块条语速 = nullptr;
    QLabel* 语速标签 = nullptr;
    QLabel* 标签1 = nullptr;
    QLabel* 标签3 = nullptr;
    QLabel* 标签2 = nullptr;
    QLabel* 标签9 = nullptr;
    QLabel* 语音库标签 = nullptr;
    QListWidget* 列表框1 = nullptr;
    QLabel* 标签10 = nullptr;
    TryOutBox* 超级编辑框1 = nullptr;
    QPushButton* 按钮试听 = nullptr;
    QPushButton* 按钮保存 = nullptr;
    QPushButton* 按钮取消 = nullptr;
};

// Shows SpeechSettingsWindow modal over owner (may be null) and returns when it has closed,
// whether by saving or by 按钮取消. The caller then gives the stored values back to the
// engine, which undoes a preview that was not saved.
void ShowSpeechSettingsWindow(QWidget* owner, SpeechEngine* engine);

// True when voice begins with caption, Latin letters compared without regard to case.
bool VoiceBeginsWith(const QString& voice, const QString& caption);

} // namespace kivola
