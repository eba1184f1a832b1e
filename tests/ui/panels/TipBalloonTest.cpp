// The hover tip's balloon: its picture, the markup, where it goes and how it looks. The
// controls are stand-ins on a window that fills the 800x600 screen.
#include "TipsFixture.h"

#include "assets/Assets.h"

using namespace kivola;
using namespace kivola::test;

namespace {

// Maps the widget's origin to screen coordinates and keeps its size, so the rects of controls and
// balloons under different parents can be compared with the screen's available area.
QRect GlobalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class TipBalloonTest : public TipsFixture {
    Q_OBJECT

private slots:
    void iconIndex_data() {
        QTest::addColumn<bool>("withList");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("picture");
        QTest::newRow("first") << true << 0 << true;
        QTest::newRow("last") << true << 42 << true;
        QTest::newRow("one past the list") << true << 43 << false;
        QTest::newRow("in the strip but not the list") << true << 47 << false;
        QTest::newRow("negative") << true << -1 << false;
        QTest::newRow("far out") << true << 1000 << false;
        QTest::newRow("list missing") << false << 42 << false;
    }

    // The tip is handed over with ShowTip and shown by PointerMovedOver plus Rest, without going
    // through the window system.
    void iconIndex() {
        QFETCH(bool, withList);
        QFETCH(int, index);
        QFETCH(bool, picture);
        // A null QPixmap leaves the box with no list at all, so in the "list missing" row even
        // index 42, which gives a picture in the "last" row, gives none.
        m_box->SetIconList(withList ? StandInIcons() : QPixmap());
        QWidget* control = AddControl(QStringLiteral("任意控件"), 0, QRect(300, 200, 90, 40));
        ShowTip(*m_box, control, QStringLiteral("<B>标题</B><BR>正文"), index);
        QVERIFY(!TipIsUp()); // giving a tip shows nothing
        // This starts the show timer; Rest fails unless that timer is active.
        m_box->PointerMovedOver(control);
        Rest();
        QVERIFY(TipIsUp());
        // The balloon and the box agree: Icon(index) is null exactly when the balloon has no
        // picture.
        QCOMPARE(m_box->Balloon()->HasPicture(), picture);
        QCOMPARE(m_box->Icon(index).isNull(), !picture);
    }

    // Only <B>, <BR> and <font color=red> are read as markup, in any case; any other tag, entity
    // or lone bracket stays in the run's text. Closing </B> and </font> tags are dropped even when
    // nothing is open, as the "stray closing tags" and "other colour" rows show.
    void markup_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        QTest::newRow("bold") << "<B>系统帮助</B>点我"
                              << "B[系统帮助][点我]";
        QTest::newRow("line breaks") << "a<BR>b<BR><BR>c"
                                     << "[a]|[b]||[c]";
        QTest::newRow("red") << "学习<font color=red>第十课</font>吧"
                             << "[学习]R[第十课][吧]";
        QTest::newRow("bold and red") << "<B><font color=red>x</font>y</B>"
                                      << "BR[x]B[y]";
        QTest::newRow("tags in any case") << "<b>x</b><br><FONT COLOR=RED>y</Font>"
                                          << "B[x]|R[y]";
        // Bold is kept from one line to the next: the </B> after the break ends it, so "b" is bold
        // and "c" is plain.
        QTest::newRow("bold runs across a break") << "<B>a<BR>b</B>c"
                                                  << "B[a]|B[b][c]";
        QTest::newRow("picture tag as it stands") << "<img src=x>看"
                                                  << "[<img src=x>看]";
        QTest::newRow("italic as it stands") << "<i>a</i>"
                                             << "[<i>a</i>]";
        QTest::newRow("other colour as it stands") << "<font color=blue>a</font>"
                                                   << "[<font color=blue>a]";
        QTest::newRow("quoted colour as it stands") << "<font color=\"red\">a"
                                                    << "[<font color=\"red\">a]";
        QTest::newRow("closed break as it stands") << "a<BR/>b"
                                                   << "[a<BR/>b]";
        QTest::newRow("entity as it stands") << "&lt;B&gt;&amp;"
                                             << "[&lt;B&gt;&amp;]";
        QTest::newRow("unfinished tag") << "a<B"
                                        << "[a<B]";
        QTest::newRow("stray closing tags") << "</B>a</font>"
                                            << "[a]";
        QTest::newRow("lone angle brackets") << "1 < 2 > 0"
                                             << "[1 < 2 > 0]";
        // No text gives no lines, and Describe joins an empty list to an empty string.
        QTest::newRow("empty") << ""
                               << "";
    }

    // ParseTipMarkup needs no widget; the box and balloon from the fixture play no part here.
    void markup() {
        QFETCH(QString, text);
        QFETCH(QString, lines);
        QCOMPARE(Describe(ParseTipMarkup(text)), lines);
    }

    // The controls sit in each corner, along each edge, partly off the right edge (770 + 90
    // reaches 860) and over the whole screen. Only the whole-screen row leaves no room beside the
    // control, so there only the balloon's staying on screen is checked.
    void staysOnScreen_data() {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<bool>("roomBeside");
        QTest::newRow("top left") << QRect(0, 0, 60, 60) << true;
        QTest::newRow("top right") << QRect(740, 0, 60, 60) << true;
        QTest::newRow("bottom left") << QRect(0, 540, 60, 60) << true;
        QTest::newRow("bottom right") << QRect(740, 540, 60, 60) << true;
        QTest::newRow("middle") << QRect(370, 280, 60, 40) << true;
        QTest::newRow("small at the top edge") << QRect(664, 2, 16, 16) << true;
        QTest::newRow("full width at the top") << QRect(0, 0, 800, 80) << true;
        QTest::newRow("full width at the bottom") << QRect(0, 520, 800, 80) << true;
        QTest::newRow("full height at the left") << QRect(0, 0, 60, 600) << true;
        QTest::newRow("full height at the right") << QRect(740, 0, 60, 600) << true;
        QTest::newRow("hanging off the right") << QRect(770, 250, 90, 40) << true;
        QTest::newRow("whole screen") << QRect(0, 0, 800, 600) << false;
    }

    void staysOnScreen() {
        QFETCH(QRect, control);
        QFETCH(bool, roomBeside);
        QWidget* button = AddControl(QStringLiteral("按钮复位"), 995, control);
        InstallTips(*m_box, m_root.get());
        // (5, 5) lies inside every control in the table, so the pointer always lands on the
        // button.
        MovePointerTo(button, QPoint(5, 5));
        Rest();
        QVERIFY(TipIsUp());

        // The available geometry leaves out any part of the screen the system keeps for itself,
        // and the balloon must fit in what is left.
        const QRect screen = m_root->screen()->availableGeometry();
        const QRect balloon = GlobalRect(m_box->Balloon());
        QVERIFY2(screen.contains(balloon), qPrintable(QStringLiteral("balloon %1,%2 %3x%4")
                                                          .arg(balloon.x())
                                                          .arg(balloon.y())
                                                          .arg(balloon.width())
                                                          .arg(balloon.height())));
        if (roomBeside) {
            // Only the part of the control that is on screen counts: for the "hanging off the
            // right" row that is x 770 to 799.
            const QRect onScreen = GlobalRect(button).intersected(screen);
            // ShapeRect is given in the coordinates of the balloon's parent, so it is mapped from
            // the parent and not from the balloon.
            const QRect shape(m_box->Balloon()->parentWidget()->mapToGlobal(
                                  m_box->Balloon()->ShapeRect().topLeft()),
                              m_box->Balloon()->ShapeRect().size());
            // Only the painted shape is kept off the control; the rest of the balloon widget may
            // still lie over it.
            QVERIFY(!shape.intersects(onScreen));
            // The pointer ends just beside the control.
            const QPoint tip = m_box->Balloon()->mapToGlobal(m_box->Balloon()->TipPoint() -
                                                             m_box->Balloon()->pos());
            QVERIFY(!onScreen.contains(tip));
            // Growing the control by 4 pixels on each side lets the tip lie just outside it: for
            // the "middle" row, x 430 to 433 passes at the right and x 366 to 369 at the left.
            QVERIFY(onScreen.adjusted(-4, -4, 4, 4).contains(tip));
        }
    }

    // A text longer than the screen is wide is broken into lines, its styles kept.
    void longLineWraps() {
        // The control ends at x 789, close to the screen's right edge.
        QWidget* control = AddControl(QStringLiteral("任意控件"), 0, QRect(700, 300, 90, 40));
        const QString sentence = QStringLiteral("一二三四五六七八九十");
        // After the title line comes one line of 120 characters: 80 plain ones from eight repeats
        // of a ten-character sentence, then 40 red ones from four more.
        ShowTip(*m_box, control,
                QStringLiteral("<B>标题</B><BR>") + sentence.repeated(8) +
                    QStringLiteral("<font color=red>") + sentence.repeated(4) +
                    QStringLiteral("</font>"),
                0);
        m_box->PointerMovedOver(control);
        Rest();
        const QVector<TipLine>& lines = m_box->Balloon()->Lines();
        // More than three lines means the long line was split at least once.
        QVERIFY(lines.size() > 3);
        QString joined;
        // The title line is skipped; joining the runs of every later line must give back exactly
        // the 120 characters, so wrapping neither drops nor adds any.
        for (const TipLine& line : lines.mid(1)) {
            for (const TipRun& run : line) {
                joined += run.text;
            }
        }
        QCOMPARE(joined, sentence.repeated(12));
        // The last run stays red after the split, so the font colour survives the wrap.
        QVERIFY(lines.last().last().red);
        QVERIFY(m_root->screen()->availableGeometry().contains(GlobalRect(m_box->Balloon())));
        // Lines that fit are not touched.
        QCOMPARE(WrapTipLines(ParseTipMarkup(kLeaveTip), TipBalloon::kMaxTextWidth),
                 ParseTipMarkup(kLeaveTip));
    }

    // Border, shadow, rounded corners and red text as painted; the picture is kept for review
    // when KIVOLA_TIP_PNG names a file.
    void balloonLook() {
        // When the tip_icons asset is not found, the list set up by the fixture's init stays in
        // place.
        const QPixmap icons = AssetPixmap(QStringLiteral("tip_icons"));
        if (!icons.isNull()) {
            m_box->SetIconList(icons);
        }
        QWidget* leave = AddControl(QStringLiteral("按钮退出"), 996, QRect(40, 440, 96, 112));
        // The static_cast holds because AddControl makes a PictureButton for every name other than
        // the time-limit combo box.
        QPixmap face(leave->size());
        face.fill(QColor(200, 90, 60));
        static_cast<PictureButton*>(leave)->SetPictures(face, face, face);
        InstallTips(*m_box, m_root.get());
        MovePointerTo(leave);
        Rest();
        TipBalloon* balloon = m_box->Balloon();
        QVERIFY(TipIsUp());
        // The control runs down to y 552, leaving 48 pixels under it, and the balloon is expected
        // above it.
        QCOMPARE(balloon->Side(), TipSide::Above);

        const QImage shot = m_root->grab().toImage();
        const QString path = qEnvironmentVariable("KIVOLA_TIP_PNG");
        if (!path.isEmpty()) {
            // Balloon plus control with a 20-pixel margin, clipped to the window so the copy stays
            // inside the grabbed image.
            const QRect around = balloon->geometry()
                                     .united(leave->geometry())
                                     .adjusted(-20, -20, 20, 20)
                                     .intersected(m_root->rect());
            QVERIFY(shot.copy(around).save(path));
        }

        // The window colour the fixture's init sets in the palette.
        const QColor background(92, 128, 164);
        // BodyRect is in the balloon's own coordinates; moving it by the balloon's position puts
        // it in the window's, to match the grab.
        const QRect body = balloon->BodyRect().translated(balloon->pos());
        const int middle = body.center().y();
        // The pixel on the body's left edge at mid-height is border, and it must be mostly green.
        const QColor border = shot.pixelColor(body.left(), middle);
        QVERIFY2(border.red() < 40 && border.green() > 100 && border.blue() < 40,
                 qPrintable(border.name()));
        // The shadow darkens the background 5 to the right and 3 down, fading at its edge.
        const QColor shadow = shot.pixelColor(body.right() + 3, middle);
        // Darker than the background means blue under 164 × 0.7, about 115, but above 20, so it is
        // not solid black.
        QVERIFY2(shadow.blue() < background.blue() * 0.7 && shadow.blue() > 20,
                 qPrintable(shadow.name()));
        const QColor fade = shot.pixelColor(body.right() + 7, middle);
        // Further out the shadow is weaker: bluer than at 3 pixels out, yet still short of the
        // background.
        QVERIFY2(fade.blue() > shadow.blue() && fade.blue() < background.blue(),
                 qPrintable(fade.name()));
        // The corner ellipse cuts the body's top-left corner away.
        QCOMPARE(shot.pixelColor(body.topLeft() + QPoint(1, 1)), background);
        // Counts strongly red pixels inside the body; more than 20 shows that the red run of the
        // tip text was painted.
        int red = 0;
        for (int y = body.top(); y <= body.bottom(); ++y) {
            for (int x = body.left(); x <= body.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += (c.red() > 200 && c.green() < 80 && c.blue() < 80) ? 1 : 0;
            }
        }
        QVERIFY(red > 20);
    }
};

// QTEST_MAIN runs every private slot as a test, with the fixture's init before each and its
// cleanup after.
QTEST_MAIN(TipBalloonTest)
#include "TipBalloonTest.moc"
