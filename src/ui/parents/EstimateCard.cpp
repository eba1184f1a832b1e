/*
 * Paints a paper card with the estimated number of characters known at the left and a filled line
 * chart of the daily estimate at the right. Show rounds the estimate into the figure text, stores
 * the days and schedules a repaint. paintEvent does all the layout from the widget's current size.
 * The chart has a scale of two steps, one point per day at the centre of its slot, and a date
 * under every fifth day counting back from the last.
 */
#include "ui/parents/EstimateCard.h"

#include "assets/ArtKit.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kivola {
namespace {

const QColor kCurveColour(70, 130, 200);

// A round top for a scale of two steps.
double TopOf(double most) {
    // The first listed top at or above most, else the next multiple of 1000. So 37 gives 40, 4000
    // gives 4000 and 4500 gives 5000, and zero gives 4.
    for (double top :
         {4.0, 10.0, 20.0, 40.0, 60.0, 100.0, 200.0, 400.0, 600.0, 1000.0, 2000.0, 4000.0}) {
        if (most <= top) {
            return top;
        }
    }
    return std::ceil(most / 1000) * 1000;
}

} // namespace

EstimateCard::EstimateCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EstimateCard"));
    setMinimumHeight(150);
}

void EstimateCard::Show(double estimate, std::vector<parents::DayUse> days) {
    // For example, 123.6 gives 大约认识 124 个字.
    m_figure = QStringLiteral("大约认识 %1 个字").arg(std::llround(estimate));
    m_days = std::move(days);
    update();
}

void EstimateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    art::Smooth(painter);
    const QRectF card = QRectF(rect()).adjusted(3, 3, -6, -7);
    art::PaperCard(painter, card);

    // The figure at the left, as the other cards show theirs.
    const QRectF text = card.adjusted(18, 12, 0, -12);
    // The figure column is 40% of the card but never wider than 300 pixels, and the chart takes
    // the rest.
    const double textWidth = std::min(300.0, card.width() * 0.4);
    painter.setFont(art::KaiFont(20));
    painter.setPen(QColor(40, 130, 40));
    painter.drawText(QRectF(text.left(), text.top(), textWidth, 30), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("认得多少字"));
    painter.setFont(art::KaiFont(30));
    painter.setPen(QColor(120, 70, 20));
    painter.drawText(QRectF(text.left(), text.top() + 30, textWidth, 46),
                     Qt::AlignLeft | Qt::AlignVCenter, m_figure);
    QFont note = font();
    note.setPixelSize(14);
    painter.setFont(note);
    painter.setPen(QColor(100, 80, 50));
    painter.drawText(QRectF(text.left(), text.top() + 80, textWidth, text.height() - 80),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("听音找字测过的每个字，今天还记得的把握加起来。"));

    // The curve at the right: one quantity, its scale at the left, the day under every fifth.
    QFont small = font();
    small.setPixelSize(13);
    painter.setFont(small);
    const QFontMetricsF metrics(small);
    const double line = metrics.height();
    const QRectF area(text.left() + textWidth + 16, card.top() + 12,
                      card.right() - text.left() - textWidth - 34, card.height() - 24);
    painter.setPen(kCurveColour.darker(130));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft,
                     QStringLiteral("最近三十天，每天大约认识几个字"));
    const QRectF plot(area.left() + line * 2.4, area.top() + line * 1.5, area.width() - line * 2.6,
                      area.height() - line * 2.8);
    // The card and figure are drawn even when the chart is skipped. This check also gives curve at
    // least one point for first() and last() below, and keeps the slot division by the day count
    // away from zero.
    if (m_days.empty() || plot.width() < 40 || plot.height() < 20) {
        return;
    }
    double most = 0;
    for (const parents::DayUse& day : m_days) {
        most = std::max(most, day.estimate);
    }
    // top covers the highest estimate, so no point rises above the plot.
    const double top = TopOf(most);
    // Grid lines at 0, half and top, with only the baseline solid.
    for (int k = 0; k <= 2; ++k) {
        const double y = plot.bottom() - plot.height() * k / 2;
        painter.setPen(QPen(QColor(200, 180, 140, k == 0 ? 255 : 110), 1,
                            k == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kCurveColour.darker(140));
        painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(std::llround(top * k / 2)));
    }
    const double slot = plot.width() / static_cast<double>(m_days.size());
    QPolygonF curve;
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const double x = plot.left() + slot * (static_cast<double>(i) + 0.5);
        curve << QPointF(x, plot.bottom() - plot.height() * m_days[i].estimate / top);
        // Every fifth day counting back from the last, which reads 今天, gets a month/day label
        // under its point.
        if ((m_days.size() - 1 - i) % 5 == 0) {
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(m_days[i].start);
            const QString label =
                i + 1 == m_days.size()
                    ? QStringLiteral("今天")
                    : QStringLiteral("%1/%2").arg(when.date().month()).arg(when.date().day());
            painter.setPen(QColor(110, 80, 40));
            painter.drawText(QRectF(x - line * 2, plot.bottom() + 1, line * 4, line),
                             Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
    // Closing the curve down to the baseline at its first and last x gives the shaded area under
    // it. The area is drawn before the line, so the line stays on top.
    QPolygonF area2 = curve;
    area2 << QPointF(curve.last().x(), plot.bottom()) << QPointF(curve.first().x(), plot.bottom());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kCurveColour.red(), kCurveColour.green(), kCurveColour.blue(), 50));
    painter.drawPolygon(area2);
    painter.setPen(art::Line(kCurveColour, 2.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);
}

} // namespace kivola
