#pragma once
// What the hover tip tests share: a window that fills the screen with the tip box on it, the
// tip sound recorded instead of played, a stand-in icon list, stand-in controls with the names
// and tags of the real ones, and the pointer moved through the window system.
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"
#include "ui/main/Tags.h"
#include "ui/panels/TipBalloon.h"
#include "ui/panels/TipBox.h"
#include "ui/panels/Tips.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace kivola::test {

inline const QString kLeaveTip =
    QStringLiteral("<B>退出程序</B><BR>真的要退出吗？点我之后，<BR>我们就说“再见”啦！<BR><font "
                   "color=red>　　千万要小心哦！</font>");

// A tip icon list of 48 cells, each a disc of its own colour.
inline QPixmap StandInIcons() {
    QPixmap strip(128, 384);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 48; ++i) {
        const QRect cell((i % 4) * 32, (i / 4) * 32, 32, 32);
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 230));
        painter.setPen(QPen(QColor(90, 60, 20), 2));
        painter.drawEllipse(cell.adjusted(2, 2, -2, -2));
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(cell.x() + 11, cell.y() + 13), 2, 3);
        painter.drawEllipse(QPoint(cell.x() + 21, cell.y() + 13), 2, 3);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawArc(cell.adjusted(9, 10, -9, -8), 200 * 16, 140 * 16);
    }
    return strip;
}

// Each line's runs as text: "B" bold, "R" red, then the run in brackets; lines joined by "|".
inline QString Describe(const QVector<TipLine>& lines) {
    QStringList described;
    for (const TipLine& line : lines) {
        QString text;
        for (const TipRun& run : line) {
            text += QString(run.bold ? "B" : "") + (run.red ? "R" : "") + "[" + run.text + "]";
        }
        described << text;
    }
    return described.join(QLatin1Char('|'));
}
class TipsFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<QWidget> m_root;
    TipBox* m_box = nullptr;
    QStringList m_soundCalls;
    QString m_playing;

    // A stand-in control under the root window.
    QWidget* AddControl(const QString& objectName, int tag, const QRect& geometry) {
        QWidget* control = nullptr;
        if (objectName == QStringLiteral("测试计时组合框")) {
            auto* combo = new QComboBox(m_root.get());
            combo->addItems({QStringLiteral("不限时"), QStringLiteral("30秒")});
            control = combo;
        } else {
            control = new PictureButton(m_root.get());
        }
        control->setObjectName(objectName);
        if (tag != 0) {
            SetTag(control, tag);
        }
        control->setGeometry(geometry);
        control->show();
        return control;
    }

    // Moves the pointer as a person would, through the window system.
    void MovePointerTo(QWidget* control, QPoint at = QPoint(-1, -1)) {
        if (at == QPoint(-1, -1)) {
            at = control->rect().center();
        }
        QTest::mouseMove(m_root->windowHandle(), control->mapTo(m_root.get(), at));
    }

    void MovePointerToBareWindow() { QTest::mouseMove(m_root->windowHandle(), QPoint(400, 300)); }

    // The rest ends: the box's show timer runs out.
    void Rest() {
        QVERIFY(m_box->ShowTimer()->isActive());
        m_box->OnShowDelayElapsed();
    }

    bool TipIsUp() const { return m_box->Balloon() != nullptr && m_box->Balloon()->isVisible(); }

private slots:
    void init() {
        m_soundCalls.clear();
        m_playing.clear();
        m_root = std::make_unique<QWidget>();
        m_root->setObjectName(QStringLiteral("MainWindow"));
        m_root->setGeometry(QGuiApplication::primaryScreen()->geometry());
        m_root->setAutoFillBackground(true);
        QPalette palette = m_root->palette();
        palette.setColor(QPalette::Window, QColor(92, 128, 164));
        m_root->setPalette(palette);
        m_box = new TipBox(m_root.get());
        m_box->move(658, 490);

        Services services;
        services.playSound = [this](const QString& path) {
            m_soundCalls << QStringLiteral("play ") + path;
            m_playing = path;
        };
        services.stopSound = [this] {
            m_soundCalls << QStringLiteral("stop");
            m_playing.clear();
        };
        SetUpTips(*m_box, services);
        m_box->SetIconList(StandInIcons());
        m_root->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
        // The pointer starts in a corner, away from where the last test left it: a move to
        // the place the pointer already is makes no event.
        QTest::mouseMove(m_root->windowHandle(), QPoint(1, 1));
        QTest::mouseMove(m_root->windowHandle(), QPoint(2, 2));
    }

    void cleanup() {
        m_root.reset();
        m_box = nullptr;
    }
};

} // namespace kivola::test
