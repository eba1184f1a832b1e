/*
 * Draws a tip as a speech balloon in three stages. ParseTipMarkup turns the markup into styled
 * runs per line and WrapTipLines breaks those lines to a pixel width; SetTip stores the result and
 * Layout sizes the body from it. PlaceBeside then asks PlaceTipBalloon for a side, a widget
 * rectangle and a pointer position, and renders a blurred shadow image at that size. paintEvent
 * draws the shadow, the outlined body and pointer, the picture and the text from this stored
 * state, so SetTip must be followed by PlaceBeside before a new size and shadow take effect.
 */
#include "ui/panels/TipBalloon.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace kivola {
namespace {

// Room around the body and pointer for the border's outer half and the shadow.
constexpr int kPadLeft = 1;
constexpr int kPadTop = 1;
// Right and bottom pads hold the shadow's offset plus the blur's reach: 5 + 4 = 9 and 3 + 4 = 7
// pixels.
constexpr int kPadRight = TipBalloon::kShadowDx + TipBalloon::kShadowBlur;
constexpr int kPadBottom = TipBalloon::kShadowDy + TipBalloon::kShadowBlur;
// 15: each corner is a quarter of a 30-pixel ellipse, so it rounds off 15 pixels at each end of an
// edge.
constexpr int kRadius = TipBalloon::kCorner / 2;
// The pointer's base keeps clear of the rounded corners.
constexpr int kBaseClearance = kRadius + TipBalloon::kPointerWidth / 2;
// 44 = 2 × 21 + 2: the smallest body on which the pointer base's clamp range in PlaceOnSide, from
// 21 to width − 21 along an edge, is not empty.
constexpr int kMinimumBody = 2 * kBaseClearance + 2;
constexpr int kPictureSize = 32;
// Between the pointer's end and its control; the soft shadow may fall across the gap.
constexpr int kTipGap = 2;
// Extra room between lines of text.
constexpr int kLineGap = 3;

const QColor kBorderColour(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kShadowColour(0, 0, 0, 153); // 60 % darker where it falls

// Matches tag at position at in any case; mid is cut short at the end of text, so a tag truncated
// there simply does not match.
bool TagAt(const QString& text, int at, const QString& tag) {
    return text.mid(at, tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
}

// The top-left corner of the body inside a balloon widget lying on side.
QPoint BodyOffset(TipSide side) {
    // Below or right of the control the pointer comes first in the widget, so the body moves down
    // or right by its 30 pixels; above or left the pointer follows the body, which then sits at
    // the padding corner.
    switch (side) {
    case TipSide::Below:
        return {kPadLeft, kPadTop + TipBalloon::kPointerLength};
    case TipSide::Right:
        return {kPadLeft + TipBalloon::kPointerLength, kPadTop};
    case TipSide::Above:
    case TipSide::Left:
        break;
    }
    return {kPadLeft, kPadTop};
}

QSize WidgetSize(TipSide side, const QSize& body) {
    const bool vertical = side == TipSide::Below || side == TipSide::Above;
    // The pointer adds its length in the direction it points: Below with a 200x80 body gives 1 +
    // 200 + 9 = 210 wide by 1 + 80 + 7 + 30 = 118 high.
    return {kPadLeft + body.width() + kPadRight + (vertical ? 0 : TipBalloon::kPointerLength),
            kPadTop + body.height() + kPadBottom + (vertical ? TipBalloon::kPointerLength : 0)};
}

// Keeps value in [low, high]; low wins when the range is empty.
int Clamp(int value, int low, int high) {
    // For example Clamp(5, 10, 3) gives max(10, 3) = 10.
    return std::max(low, std::min(value, high));
}

// The balloon on side of target, slid along that side to stay inside bounds.
TipPlacement PlaceOnSide(TipSide side, const QSize& body, const QRect& target,
                         const QRect& bounds) {
    TipPlacement p;
    p.side = side;
    const QSize size = WidgetSize(side, body);
    const QPoint bodyAt = BodyOffset(side);
    const bool vertical = side == TipSide::Below || side == TipSide::Above;
    QPoint topLeft;
    if (vertical) {
        // aim is the point on target's middle line the pointer heads for, held far enough inside
        // bounds for the base to clear the corners; the body is centred on it and then clamped
        // into bounds, the left edge winning when the balloon is wider than bounds.
        const int aim = Clamp(target.center().x(), bounds.left() + kPadLeft + kBaseClearance,
                              bounds.right() - kPadRight - kBaseClearance);
        topLeft.setX(Clamp(aim - bodyAt.x() - body.width() / 2, bounds.left(),
                           bounds.right() + 1 - size.width()));
        // The pointer's end lands 3 pixels past target's edge, leaving a two-pixel gap: below, the
        // widget's top is target.bottom() + 2 and the tip lies 1 pixel further in.
        topLeft.setY(side == TipSide::Below
                         ? target.bottom() + 1 + kTipGap - kPadTop
                         : target.top() - 1 - kTipGap -
                               (bodyAt.y() + body.height() + TipBalloon::kPointerLength));
        // along is where the tip points, in widget coordinates, kept on the body's span;
        // baseCentre is clamped further so the base stays off the rounded corners, letting the
        // pointer lean when the two differ. For bounds 0..799 and a 200-wide body below a target
        // centred at x 10: aim = 22, left = 0, along = 22, baseCentre = clamp(22, 22, 180) = 22.
        const int along = Clamp(aim - topLeft.x(), bodyAt.x(), bodyAt.x() + body.width());
        p.baseCentre =
            Clamp(along, bodyAt.x() + kBaseClearance, bodyAt.x() + body.width() - kBaseClearance);
        p.tip = {along, side == TipSide::Below
                            ? kPadTop
                            : bodyAt.y() + body.height() + TipBalloon::kPointerLength};
    } else {
        // The same steps with x and y swapped, for a balloon beside the control.
        const int aim = Clamp(target.center().y(), bounds.top() + kPadTop + kBaseClearance,
                              bounds.bottom() - kPadBottom - kBaseClearance);
        topLeft.setY(Clamp(aim - bodyAt.y() - body.height() / 2, bounds.top(),
                           bounds.bottom() + 1 - size.height()));
        topLeft.setX(side == TipSide::Right
                         ? target.right() + 1 + kTipGap - kPadLeft
                         : target.left() - 1 - kTipGap -
                               (bodyAt.x() + body.width() + TipBalloon::kPointerLength));
        const int along = Clamp(aim - topLeft.y(), bodyAt.y(), bodyAt.y() + body.height());
        p.baseCentre =
            Clamp(along, bodyAt.y() + kBaseClearance, bodyAt.y() + body.height() - kBaseClearance);
        p.tip = {side == TipSide::Right ? kPadLeft
                                        : bodyAt.x() + body.width() + TipBalloon::kPointerLength,
                 along};
    }
    p.geometry = QRect(topLeft, size);
    return p;
}

// A box blur of the alpha of a black, premultiplied image, run twice each way.
void BlurShadow(QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    if (w == 0 || h == 0 || radius <= 0) {
        return;
    }
    std::vector<int> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Reading scanlines as QRgb needs a 32-bit format; MakeShadow passes ARGB32 premultiplied.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            alpha[static_cast<size_t>(y) * w + x] = qAlpha(line[x]);
        }
    }
    std::vector<int> scratch(alpha.size());
    // Each pass averages a window of 2 × radius + 1 pixels (5 for radius 2), counting pixels past
    // the image edge as zero, so the shadow thins out towards the border.
    const int window = 2 * radius + 1;
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> size_t {
                return horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l;
            };
            // The running sum starts with the window around index 0 and slides one pixel per step:
            // the pixel at i − radius leaves and the one at i + radius + 1 enters.
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                sum += (i >= 0 && i < length) ? alpha[at(i)] : 0;
            }
            for (int i = 0; i < length; ++i) {
                // Results go to scratch so the pass keeps reading unblurred values; the swap after
                // all lines makes them the next pass's input.
                scratch[at(i)] = sum / window;
                const int leaving = i - radius;
                const int entering = i + radius + 1;
                sum -= (leaving >= 0) ? alpha[at(leaving)] : 0;
                sum += (entering < length) ? alpha[at(entering)] : 0;
            }
        }
        alpha.swap(scratch);
    };
    // Two box passes each way give a smoother falloff than one box; with radius 2 the shadow
    // spreads 4 pixels.
    pass(true);
    pass(false);
    pass(true);
    pass(false);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // With a black colour the premultiplied red, green and blue stay 0, so writing alpha
            // alone gives a valid pixel.
            line[x] = qRgba(0, 0, 0, alpha[static_cast<size_t>(y) * w + x]);
        }
    }
}

} // namespace

QVector<TipLine> ParseTipMarkup(const QString& text) {
    static const QString kBoldOn = QStringLiteral("<B>");
    static const QString kBoldOff = QStringLiteral("</B>");
    static const QString kBreak = QStringLiteral("<BR>");
    static const QString kRedOn = QStringLiteral("<font color=red>");
    static const QString kRedOff = QStringLiteral("</font>");

    // Starts with one empty line, so an empty text yields one line with no runs; each <BR> adds a
    // line.
    QVector<TipLine> lines(1);
    // Counters rather than flags let nested tags close one at a time; a stray closing tag stops at
    // 0 instead of going negative.
    int bold = 0;
    int red = 0;
    QString pending;
    // Text gathers in pending until a tag or the end; a run in the same style as the line's last
    // run joins it, so "x<B></B>y" gives the single run "xy".
    auto flush = [&] {
        if (pending.isEmpty()) {
            return;
        }
        TipLine& line = lines.back();
        const TipRun run{pending, bold > 0, red > 0};
        if (!line.isEmpty() && line.back().bold == run.bold && line.back().red == run.red) {
            line.back().text += pending;
        } else {
            line.append(run);
        }
        pending.clear();
    };
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            const QString* tag = nullptr;
            // "<B>" cannot match the start of "<BR>", since the third characters differ.
            for (const QString* candidate : {&kBoldOn, &kBoldOff, &kBreak, &kRedOn, &kRedOff}) {
                if (TagAt(text, i, *candidate)) {
                    tag = candidate;
                    break;
                }
            }
            if (tag != nullptr) {
                // The text before the tag is stored in the style it was read in, before the
                // counters change.
                flush();
                if (tag == &kBoldOn) {
                    ++bold;
                } else if (tag == &kBoldOff) {
                    bold = std::max(0, bold - 1);
                } else if (tag == &kRedOn) {
                    ++red;
                } else if (tag == &kRedOff) {
                    red = std::max(0, red - 1);
                } else {
                    // Only <BR> is left here. For example "a<B>b</B><BR>c" gives [a, b bold] then
                    // [c].
                    lines.append(TipLine());
                }
                i += tag->size();
                continue;
            }
        }
        // Control characters would draw as boxes; they stand as spaces.
        pending += (c.category() == QChar::Other_Control) ? QChar(QLatin1Char(' ')) : c;
        ++i;
    }
    // Whatever follows the last tag goes into the last line.
    flush();
    return lines;
}

QVector<TipLine> WrapTipLines(const QVector<TipLine>& lines, int maxWidth) {
    // Both faces are measured because a line may mix bold and normal runs.
    const QFontMetrics normal(TipBalloon::TextFont(false));
    const QFontMetrics bold(TipBalloon::TextFont(true));
    QVector<TipLine> wrapped;
    for (const TipLine& line : lines) {
        TipLine row;
        // width carries across the runs of a line, so a break can fall inside any run.
        int width = 0;
        for (const TipRun& run : line) {
            const QFontMetrics& metrics = run.bold ? bold : normal;
            QString piece;
            for (int i = 0; i < run.text.size();) {
                // A surrogate pair is measured and kept as one character; a lone high surrogate at
                // the end counts alone.
                const int length =
                    (run.text.at(i).isHighSurrogate() && i + 1 < run.text.size()) ? 2 : 1;
                const QString character = run.text.mid(i, length);
                const int advance = metrics.horizontalAdvance(character);
                // width > 0 lets the first character of a row stay even when wider than maxWidth,
                // so a break never leaves a row empty; the character that would overflow starts
                // the next row.
                if (width > 0 && width + advance > maxWidth) {
                    if (!piece.isEmpty()) {
                        row.append(TipRun{piece, run.bold, run.red});
                        piece.clear();
                    }
                    wrapped.append(row);
                    row.clear();
                    width = 0;
                }
                piece += character;
                width += advance;
                i += length;
            }
            if (!piece.isEmpty()) {
                row.append(TipRun{piece, run.bold, run.red});
            }
        }
        // Every input line gives at least one row, so an empty line from <BR><BR> stays as an
        // empty row.
        wrapped.append(row);
    }
    return wrapped;
}

TipPlacement PlaceTipBalloon(const QSize& bodySize, const QRect& target, const QRect& bounds) {
    // Below, then above, right and left: the first placement lying wholly inside bounds wins.
    const TipSide order[] = {TipSide::Below, TipSide::Above, TipSide::Right, TipSide::Left};
    for (TipSide side : order) {
        TipPlacement p = PlaceOnSide(side, bodySize, target, bounds);
        if (bounds.contains(p.geometry)) {
            return p;
        }
    }
    // Nowhere fits whole: take the side short of the least room and push it inside bounds.
    TipSide best = TipSide::Below;
    int bestShortfall = 0;
    bool first = true;
    for (TipSide side : order) {
        const QSize size = WidgetSize(side, bodySize);
        // room is the distance from target's edge to that of bounds, need the widget's full depth
        // on that side; 50 pixels below a target and a 118-high balloon give a shortfall of 68.
        int room = 0;
        int need = 0;
        switch (side) {
        case TipSide::Below:
            room = bounds.bottom() - target.bottom();
            need = size.height();
            break;
        case TipSide::Above:
            room = target.top() - bounds.top();
            need = size.height();
            break;
        case TipSide::Right:
            room = bounds.right() - target.right();
            need = size.width();
            break;
        case TipSide::Left:
            room = target.left() - bounds.left();
            need = size.width();
            break;
        }
        const int shortfall = need - room;
        // Only a strictly smaller shortfall replaces the best, so on a tie the earlier side in the
        // order stays.
        if (first || shortfall < bestShortfall) {
            best = side;
            bestShortfall = shortfall;
            first = false;
        }
    }
    TipPlacement p = PlaceOnSide(best, bodySize, target, bounds);
    QRect g = p.geometry;
    // Pushes the whole widget inside bounds, left or top winning when it is larger. tip and
    // baseCentre are in widget coordinates and are kept, so after the push the pointer may not
    // reach target.
    g.moveLeft(Clamp(g.left(), bounds.left(), bounds.right() + 1 - g.width()));
    g.moveTop(Clamp(g.top(), bounds.top(), bounds.bottom() + 1 - g.height()));
    p.geometry = g;
    return p;
}

TipBalloon::TipBalloon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TipBalloon"));
    // Mouse events go through to whatever lies beneath, so the balloon, including its shadow over
    // the control, takes no clicks or hover.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no system background and no auto-fill, pixels outside the outline and shadow are left
    // unpainted and the window shows through around the shape.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    hide();
}

QFont TipBalloon::TextFont(bool bold) {
    // The program maps 宋体 to the Song face it installs; without that mapping (the box on
    // its own) the same one is taken here, or fontconfig would pick any Chinese face.
    const QString song = QStringLiteral("宋体");
    // The substitution is installed only while none exists for that name, so a mapping already set
    // is kept.
    if (QFont::substitutes(song).isEmpty()) {
        QFont::insertSubstitutions(
            song, {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")});
    }
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Verdana")});
    font.setPointSize(10);
    font.setBold(bold);
    return font;
}

void TipBalloon::SetTip(const QString& text, const QPixmap& picture) {
    // Wraps at 480 pixels of text; Layout then sizes the body from the wrapped lines. Geometry and
    // shadow stay as they were until PlaceBeside.
    m_lines = WrapTipLines(ParseTipMarkup(text), kMaxTextWidth);
    m_picture = picture;
    Layout();
    update();
}

void TipBalloon::Layout() {
    const QFontMetrics normal(TextFont(false));
    const QFontMetrics bold(TextFont(true));
    // Each line takes the taller of the two spacings plus 3, and the last has no gap after it: 2
    // lines of spacing 16 give 2 × 19 − 3 = 35.
    const int lineStep = std::max(normal.lineSpacing(), bold.lineSpacing()) + kLineGap;
    int width = 0;
    for (const TipLine& line : m_lines) {
        int lineWidth = 0;
        for (const TipRun& run : line) {
            // Runs are measured whole, the same measure paintEvent advances by.
            lineWidth += (run.bold ? bold : normal).horizontalAdvance(run.text);
        }
        width = std::max(width, lineWidth);
    }
    // m_lines holds at least one row, since parsing and wrapping each yield one, so the height is
    // at least one line.
    m_textSize = QSize(width, static_cast<int>(m_lines.size()) * lineStep - kLineGap);
    // Half the border is added because the pen straddles the outline: 12 + 1 = 13.
    const int inset = kMargin + kBorder / 2;
    const int pictureWidth = m_picture.isNull() ? 0 : kPictureSize + kPictureGap;
    const int pictureHeight = m_picture.isNull() ? 0 : kPictureSize;
    // A 200x35 text with a picture gives 26 + 40 + 200 = 266 wide and 26 + max(32, 35) = 61 high;
    // each side is at least 44.
    m_bodySize =
        QSize(std::max(kMinimumBody, 2 * inset + pictureWidth + m_textSize.width()),
              std::max(kMinimumBody, 2 * inset + std::max(pictureHeight, m_textSize.height())));
}

void TipBalloon::PlaceBeside(const QRect& target, const QRect& bounds) {
    // Placement needs m_bodySize from Layout, and the shadow needs the new widget size, so the
    // order is placement, setGeometry, then MakeShadow.
    m_placement = PlaceTipBalloon(m_bodySize, target, bounds);
    setGeometry(m_placement.geometry);
    MakeShadow();
    update();
}

QRect TipBalloon::ShapeRect() const {
    // Drops the padding around body and pointer, which holds only the border's outer pixel and the
    // shadow.
    return geometry().adjusted(kPadLeft, kPadTop, -kPadRight, -kPadBottom);
}

QRect TipBalloon::BodyRect() const {
    return QRect(BodyOffset(m_placement.side), m_bodySize);
}

QPainterPath TipBalloon::Outline() const {
    // Traced clockwise from the end of the top-left corner; an edge gets the pointer's triangle
    // when the balloon lies on the matching side, its base ends at baseCentre ± 6.
    const QRectF body(BodyOffset(m_placement.side), m_bodySize);
    const qreal l = body.left();
    const qreal t = body.top();
    const qreal r = body.left() + body.width();
    const qreal b = body.top() + body.height();
    const qreal d = kCorner;
    const qreal half = kPointerWidth / 2.0;
    const qreal base = m_placement.baseCentre;
    const QPointF tip = m_placement.tip;
    const TipSide side = m_placement.side;

    QPainterPath path;
    path.moveTo(l + kRadius, t);
    if (side == TipSide::Below) {
        // baseCentre is at least 21 from each body end, so base ± 6 stays clear of the 15-pixel
        // corner arcs.
        path.lineTo(base - half, t);
        path.lineTo(tip);
        path.lineTo(base + half, t);
    }
    path.lineTo(r - kRadius, t);
    path.arcTo(r - d, t, d, d, 90, -90);
    // Left of its control the pointer leaves the right edge, traced downward; above, the bottom
    // edge, traced leftward; right, the left edge, traced upward.
    if (side == TipSide::Left) {
        path.lineTo(r, base - half);
        path.lineTo(tip);
        path.lineTo(r, base + half);
    }
    path.lineTo(r, b - kRadius);
    path.arcTo(r - d, b - d, d, d, 0, -90);
    if (side == TipSide::Above) {
        path.lineTo(base + half, b);
        path.lineTo(tip);
        path.lineTo(base - half, b);
    }
    path.lineTo(l + kRadius, b);
    path.arcTo(l, b - d, d, d, 270, -90);
    if (side == TipSide::Right) {
        path.lineTo(l, base + half);
        path.lineTo(tip);
        path.lineTo(l, base - half);
    }
    path.lineTo(l, t + kRadius);
    path.arcTo(l, t, d, d, 180, -90);
    path.closeSubpath();
    return path;
}

void TipBalloon::MakeShadow() {
    // The image matches the widget's current size, so it must be made after setGeometry; it is
    // transparent except where the shadow falls.
    m_shadow = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_shadow.fill(Qt::transparent);
    QPainter painter(&m_shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is filled shifted by the 5,3 offset at 60 % black, then blurred with radius
    // kShadowBlur / 2 = 2, whose passes spread it the 4 pixels the padding allows.
    painter.translate(kShadowDx, kShadowDy);
    painter.fillPath(Outline(), kShadowColour);
    painter.end();
    BlurShadow(m_shadow, kShadowBlur / 2);
}

void TipBalloon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow goes first so body and border cover it.
    painter.drawImage(0, 0, m_shadow);

    const QPainterPath outline = Outline();
    const QRect body(BodyOffset(m_placement.side), m_bodySize);
    // The gradient runs down the body; the pointer, lying outside it, takes the end colours.
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(1.0, QColor(255, 250, 214));
    painter.fillPath(outline, fill);
    // Round joins round off the pointer's tip and the corners where it meets the body.
    painter.setPen(QPen(kBorderColour, kBorder, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);

    const int inset = kMargin + kBorder / 2;
    const QPoint content = body.topLeft() + QPoint(inset, inset);
    const int contentHeight = body.height() - 2 * inset;
    int textLeft = content.x();
    if (!m_picture.isNull()) {
        // The picture fills a 32x32 square at the content's top-left, scaled if the icon has
        // another size.
        painter.drawPixmap(QRect(content, QSize(kPictureSize, kPictureSize)), m_picture);
        textLeft += kPictureSize + kPictureGap;
    }

    const QFont normalFont = TextFont(false);
    const QFont boldFont = TextFont(true);
    const QFontMetrics normal(normalFont);
    const QFontMetrics bold(boldFont);
    const int lineStep = std::max(normal.lineSpacing(), bold.lineSpacing()) + kLineGap;
    const int ascent = std::max(normal.ascent(), bold.ascent());
    // A text shorter than the picture sits level with the picture's middle.
    int y = content.y() + std::max(0, (contentHeight - m_textSize.height()) / 2) + ascent;
    // y is a baseline: the first lies ascent below the content top, plus the centring, and each
    // row adds one line step, as in Layout.
    for (const TipLine& line : m_lines) {
        int x = textLeft;
        for (const TipRun& run : line) {
            painter.setFont(run.bold ? boldFont : normalFont);
            painter.setPen(run.red ? kRed : QColor(Qt::black));
            painter.drawText(QPoint(x, y), run.text);
            // Advances by the whole run's width, the measure Layout used.
            x += (run.bold ? bold : normal).horizontalAdvance(run.text);
        }
        y += lineStep;
    }
}

} // namespace kivola
