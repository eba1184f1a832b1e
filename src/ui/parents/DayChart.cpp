/*
 * Draws two bar plots of daily use, minutes above and characters seen below, each scaled to its
 * own maximum, with date labels shared underneath. PaintDayChart splits the area and calls
 * PaintPanel once per quantity, passing a function that picks that quantity from a day. It then
 * labels every fifth day counting back from the last, which reads 今天. PaintPanel's bars and the
 * day labels use the same x offsets, so the two must change together. DayChart keeps the days and
 * repaints through PaintDayChart.
 */
#include "ui/parents/DayChart.h"

#include "assets/ArtKit.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace kivola {
namespace {

const QColor kMinutesColour(96, 176, 72);
const QColor kCharactersColour(236, 140, 40);

// A round top for a scale of four steps: each step 1, 2 or 5 times a power of ten.
double NiceTop(double top) {
    if (top <= 0) {
        return 4;
    }
    // The quarter of the maximum is covered by the first of 1, 2, 5 or 10 times its power of ten
    // that is also at least 1, and the top is four times that. For 37: step 9.25, power 1, factor
    // 10, top 40. For 120: step 30, power 10, factor 5, top 200. For 3: step 0.75, power 0.1, and
    // only factor 10 reaches 1, so the top is 4. Zero or less gives 4.
    const double step = top / 4;
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= step && factor * power >= 1) {
            return 4 * factor * power;
        }
    }
    return 40 * power;
}

QString Number(double value) {
    // Rounds to the nearest whole number for the scale labels.
    return QString::number(static_cast<long long>(std::llround(value)));
}

} // namespace

namespace {

// One quantity over the days in its own plot: a title above, its scale at the left, a bar a day.
void PaintPanel(QPainter& painter, const QRectF& area, const std::vector<parents::DayUse>& days,
                const QString& title, const QColor& colour, double (*value)(const parents::DayUse&),
                const QFontMetricsF& metrics) {
    // A left margin of 2.6 lines holds the scale labels, and 1.5 lines above the plot hold the
    // title.
    const double line = metrics.height();
    painter.setPen(colour.darker(150));
    painter.drawText(QRectF(area.left() + line * 2.6, area.top(), area.width(), line * 1.2),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    const QRectF plot(area.left() + line * 2.6, area.top() + line * 1.5, area.width() - line * 3.2,
                      area.height() - line * 1.6);
    double most = 0;
    for (const parents::DayUse& day : days) {
        most = std::max(most, value(day));
    }
    const double top = NiceTop(most);
    // Grid lines at 0, half and the full top. The baseline is solid, the others are dashed and
    // faint, and each is labelled with its value.
    for (int k = 0; k <= 4; k += 2) {
        const double y = plot.bottom() - plot.height() * k / 4;
        painter.setPen(QPen(QColor(200, 180, 140, k == 0 ? 255 : 110), 1,
                            k == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(colour.darker(150));
        painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, Number(top * k / 4));
    }
    // Each day gets an equal slot. Its bar takes the middle 64%, leaving 18% on each side.
    const double slot = plot.width() / static_cast<double>(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double height = plot.height() * value(days[i]) / top;
        // Days with a zero value are not drawn, so no empty outline appears on the baseline.
        if (height <= 0) {
            continue;
        }
        const double left = plot.left() + slot * static_cast<double>(i);
        const QRectF bar(left + slot * 0.18, plot.bottom() - height, slot * 0.64, height);
        painter.setPen(art::Line(colour.darker(130), 1));
        painter.setBrush(
            art::Linear(bar.topLeft(), bar.topRight(), {{0, colour.lighter(125)}, {1, colour}}));
        // The corner radius is at most 3 pixels and at most a fifth of the slot, so narrow bars
        // stay bar-shaped.
        painter.drawRoundedRect(bar, std::min(3.0, slot * 0.2), std::min(3.0, slot * 0.2));
    }
}

} // namespace

void PaintDayChart(QPainter& painter, const QRectF& area, const std::vector<parents::DayUse>& days,
                   double fontPixels) {
    // save and restore surround all painting, including the early return, so the caller's pen,
    // brush and font come back unchanged.
    painter.save();
    art::Smooth(painter);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(fontPixels));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    // Two quantities, two plots one above the other, each with its own scale: minutes are
    // never read off the characters' scale.
    const QRectF inner(area.left(), area.top(), area.width(), area.height() - line * 1.3);
    // Below inner, 1.3 lines stay free for the day labels. With no days, or with less than 60 by
    // 80 pixels, only a message is drawn, and the slot division by the day count is never reached.
    if (days.empty() || inner.width() < 60 || inner.height() < 80) {
        painter.setPen(QColor(140, 110, 70));
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("这里还没有可以画的日子。"));
        painter.restore();
        return;
    }
    const double gap = line * 0.6;
    const double half = (inner.height() - gap) / 2;
    PaintPanel(
        painter, QRectF(inner.left(), inner.top(), inner.width(), half), days,
        QStringLiteral("每天用了几分钟"), kMinutesColour,
        [](const parents::DayUse& day) { return day.minutes; }, metrics);
    PaintPanel(
        painter, QRectF(inner.left(), inner.top() + half + gap, inner.width(), half), days,
        QStringLiteral("每天见了几个字"), kCharactersColour,
        [](const parents::DayUse& day) { return static_cast<double>(day.characters); }, metrics);

    // The days under both.
    const double left = inner.left() + line * 2.6;
    // Same left offset and slot as in PaintPanel, so each label sits under the centre of its bar.
    const double slot = (inner.width() - line * 3.2) / static_cast<double>(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Days are counted back from the last. With 30 days, indexes 29, 24, 19, 14, 9 and 4 get
        // labels, and 29 reads 今天.
        if ((days.size() - 1 - i) % 5 != 0) {
            continue;
        }
        // start is read as milliseconds since the epoch and shown in local time as month/day.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(days[i].start);
        const QString label =
            i + 1 == days.size()
                ? QStringLiteral("今天")
                : QStringLiteral("%1/%2").arg(when.date().month()).arg(when.date().day());
        const double x = left + slot * (static_cast<double>(i) + 0.5);
        painter.setPen(QColor(110, 80, 40));
        painter.drawText(QRectF(x - line * 2, inner.bottom() + 2, line * 4, line),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }
    painter.restore();
}

DayChart::DayChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DayChart"));
}

void DayChart::SetDays(std::vector<parents::DayUse> days) {
    m_days = std::move(days);
    update();
}

void DayChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A 6-pixel inset on each side and 14-pixel text.
    PaintDayChart(painter, QRectF(rect()).adjusted(6, 6, -6, -6), m_days, 14);
}

} // namespace kivola
