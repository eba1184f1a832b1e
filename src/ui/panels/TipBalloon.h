#pragma once
// The balloon a tip shows in: a rounded body with a green border, a soft shadow and a pointer
// towards its control, the tip's picture on the left and its text on the right. The text is
// read in the tips' own small markup and drawn by us, never by Qt's rich text.

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

namespace kivola {

// A stretch of tip text in one style.
struct TipRun {
    QString text;
    bool bold = false;
    bool red = false;

    bool operator==(const TipRun& other) const {
        return text == other.text && bold == other.bold && red == other.red;
    }
};

using TipLine = QVector<TipRun>;

// Reads the tip markup: <B>…</B> bold, <BR> line break, <font color=red>…</font> red (tag
// names in any case). Any other text of the form <…> is text like the rest. Always at least
// one line.
QVector<TipLine> ParseTipMarkup(const QString& text);

// Breaks lines wider than maxWidth pixels (in the tip font) between characters, so that a
// long text still fits on the screen. Lines that fit are kept as they are.
QVector<TipLine> WrapTipLines(const QVector<TipLine>& lines, int maxWidth);

// The side of the control the balloon lies on.
enum class TipSide { Below, Above, Right, Left };

// Where a balloon of bodySize goes beside target, everything in one coordinate system.
struct TipPlacement {
    QRect geometry; // the balloon widget's rectangle, shadow included
    TipSide side = TipSide::Below;
    QPoint tip;         // the pointer's point, in the widget's coordinates
    int baseCentre = 0; // middle of the pointer's base along its edge, in widget coordinates
};

// Places a balloon body of bodySize beside target so that the whole balloon lies inside
// bounds and its body and pointer off target (its shadow may fall on target): below, above, right
// or left, the first that fits. When none fits, the side with the most room, pushed inside bounds.
TipPlacement PlaceTipBalloon(const QSize& bodySize, const QRect& target, const QRect& bounds);

class TipBalloon : public QWidget {
    Q_OBJECT
public:
    // Balloon sizes: corner ellipse, pointer, margins, border, shadow.
    static constexpr int kCorner = 30;
    static constexpr int kPointerWidth = 12;
    static constexpr int kPointerLength = 30;
    static constexpr int kMargin = 12;
    static constexpr int kBorder = 2;
    static constexpr int kShadowDx = 5;
    static constexpr int kShadowDy = 3;
    static constexpr int kShadowBlur = 4;
    static constexpr int kPictureGap = 8;
    static constexpr int kMaxTextWidth = 480;

    explicit TipBalloon(QWidget* parent = nullptr);

    // The tip to show: text in the tip markup, picture (null for none).
    void SetTip(const QString& text, const QPixmap& picture);
    // Moves and sizes the balloon beside target (parent coordinates) inside bounds.
    void PlaceBeside(const QRect& target, const QRect& bounds);

    // The lines as drawn: the markup read, long lines broken.
    const QVector<TipLine>& Lines() const { return m_lines; }
    bool HasPicture() const { return !m_picture.isNull(); }
    QSize BodySize() const { return m_bodySize; }
    // The body (the balloon without its pointer and shadow) in the balloon's coordinates.
    QRect BodyRect() const;
    // Body and pointer together, without the shadow, in the parent's coordinates.
    QRect ShapeRect() const;
    TipSide Side() const { return m_placement.side; }
    // The pointer's point in the parent's coordinates.
    QPoint TipPoint() const { return m_placement.tip + pos(); }

    // The font of the tip text.
    static QFont TextFont(bool bold);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    QPainterPath Outline() const;
    void MakeShadow();

    QVector<TipLine> m_lines;
    QPixmap m_picture;
    QSize m_bodySize;
    QSize m_textSize;
    TipPlacement m_placement;
    QImage m_shadow;
};

} // namespace kivola
