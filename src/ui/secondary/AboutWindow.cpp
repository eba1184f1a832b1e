/*
 * Builds the about window: a background picture, two labels that let mouse events through, and a
 * picture button, with the window's outline cut from a shape picture. ShapeRegion turns that
 * picture into a region of non-white pixels. ApplyShape keeps the region as m_shape and sets it as
 * the window mask, and InsideShape tests points against the same region, so a double-click outside
 * the outline does not close the window. The button and that double-click both close the window
 * through CloseNow with Accepted.
 */
#include "ui/secondary/AboutWindow.h"

#include "assets/Assets.h"
#include "ui/main/PictureButton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kivola {

namespace {
constexpr int kWidth = 270;
constexpr int kHeight = 310;
// Colour that marks pixels outside the window. Only the RGB bits are compared, so alpha does not
// matter.
const QRgb kOutside = qRgb(255, 255, 255);

} // namespace

QRegion ShapeRegion(const QImage& shape) {
    QRegion region;
    if (shape.isNull()) {
        return region;
    }
    // RGB32 gives every row as 32-bit QRgb values whatever the picture's own format, so row[x] can
    // be read directly.
    const QImage image = shape.convertToFormat(QImage::Format_RGB32);
    // Runs of inside pixels, one row at a time, keep the region small.
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRegion rowRegion;
        // Only exact white counts as outside, so a pixel of 254,255,255 is inside.
        const auto outside = [row](int x) { return (row[x] & 0xFFFFFF) == (kOutside & 0xFFFFFF); };
        int x = 0;
        while (x < image.width()) {
            // Skips outside pixels, then takes the run of inside ones. Example: a row white, red,
            // red, white, blue gives one rect at x=1 with width 2 and one at x=4 with width 1.
            while (x < image.width() && outside(x)) {
                ++x;
            }
            const int start = x;
            while (x < image.width() && !outside(x)) {
                ++x;
            }
            if (x > start) {
                rowRegion += QRect(start, y, x - start, 1);
            }
        }
        region += rowRegion;
    }
    return region;
}

AboutWindow::AboutWindow(QWidget* parent) : GuardedDialog(parent, kWidth, kHeight) {
    setWindowTitle(QStringLiteral("关于 Kivola V1.0"));
    m_background = AssetPixmap(QStringLiteral("about_background"));

    透明标签2 = new QLabel(QStringLiteral("Kivola"), this);
    透明标签2->setObjectName(QStringLiteral("透明标签2"));
    透明标签2->setGeometry(80, 64, 152, 48);
    // Clicks pass through the label to the window, so a double-click on the name still reaches
    // mouseDoubleClickEvent.
    透明标签2->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font;
    // Families are tried in list order, so the second is used where the first is missing.
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN")});
    font.setPixelSize(35);
    font.setBold(true);
    透明标签2->setFont(font);
    QPalette palette = 透明标签2->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    透明标签2->setPalette(palette);

    // The program's own licence, small, under the line below the name, above the flowers.
    m_licence = new QLabel(QStringLiteral("自由软件\nGPL-3.0 或更高版本"), this);
    m_licence->setObjectName(QStringLiteral("licenceLabel"));
    m_licence->setTextFormat(Qt::PlainText);
    m_licence->setAlignment(Qt::AlignCenter);
    m_licence->setGeometry(108, 168, 132, 32);
    m_licence->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small;
    small.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN")});
    small.setPixelSize(12);
    m_licence->setFont(small);
    QPalette ink = m_licence->palette();
    ink.setColor(QPalette::WindowText, QColor(130, 72, 24));
    m_licence->setPalette(ink);

    图形按钮关于 =
        MakePictureButton(this, QStringLiteral("图形按钮关于"), QRect(2, 165, 105, 144),
                          QStringLiteral("about_button_"), PictureStates::NormalHoverPressed);
    connect(图形按钮关于, &PictureButton::clicked, this, [this] { CloseNow(QDialog::Accepted); });

    // A null pixmap gives a null image, and ShapeRegion then returns an empty region, leaving the
    // window rectangular.
    ApplyShape(AssetPixmap(QStringLiteral("about_shape")).toImage());
    setCursor(AppCursor(CursorId::Arrow));
    图形按钮关于->setCursor(AppCursor(CursorId::Hand));
}

void AboutWindow::ApplyShape(const QImage& shape) {
    m_shape = ShapeRegion(shape);
    // An empty region means there is no shape: the mask is cleared and the window stays a full
    // rectangle.
    if (m_shape.isEmpty()) {
        clearMask();
    } else {
        setMask(m_shape);
    }
}

bool AboutWindow::InsideShape(const QPoint& point) const {
    if (!rect().contains(point)) {
        return false;
    }
    // With no shape, every point inside the rect counts as inside.
    return m_shape.isEmpty() || m_shape.contains(point);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull()) {
        // A plain fill is used when the background asset did not load.
        painter.fillRect(rect(), QColor(250, 232, 176));
    } else {
        painter.drawPixmap(rect(), m_background);
    }
}

void AboutWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // The event is accepted wherever it lands, so it goes no further up the widget chain.
    event->accept();
    // Input is not clipped to the mask everywhere, so points outside are refused here too.
    if (event->button() == Qt::LeftButton && InsideShape(event->position().toPoint())) {
        CloseNow(QDialog::Accepted);
    }
}

// The dialog lives on the stack; exec blocks in its own loop until CloseNow ends it.
void ShowAboutWindow() {
    AboutWindow window;
    window.exec();
}

} // namespace kivola
