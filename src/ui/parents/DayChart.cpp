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
    return QString::number(static_cast<long long>(std::llround(value)));
}

} // namespace

void PaintDayChart(QPainter& painter, const QRectF& area, const std::vector<parents::DayUse>& days,
                   double fontPixels) {
    painter.save();
    art::Smooth(painter);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(fontPixels));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    // The legend over the plot.
    const QRectF legend(area.left(), area.top(), area.width(), line * 1.4);
    double x = area.left() + line * 3;
    const auto key = [&](const QColor& colour, const QString& text, bool bar) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        if (bar) {
            painter.drawRoundedRect(
                QRectF(x, legend.center().y() - line * 0.35, line * 0.8, line * 0.7), 2, 2);
        } else {
            painter.setPen(art::Line(colour, std::max(1.5, line / 8)));
            painter.drawLine(QPointF(x, legend.center().y()),
                             QPointF(x + line * 0.8, legend.center().y()));
        }
        x += line;
        painter.setPen(QColor(80, 60, 30));
        painter.drawText(QRectF(x, legend.top(), area.width(), legend.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        x += metrics.horizontalAdvance(text) + line * 1.5;
    };
    key(kMinutesColour, QStringLiteral("每天用了几分钟（左边的数）"), true);
    key(kCharactersColour, QStringLiteral("每天见了几个字（右边的数）"), false);

    const QRectF plot(area.left() + line * 2.6, legend.bottom() + line * 0.6,
                      area.width() - line * 5.2, area.height() - legend.height() - line * 2.4);
    if (days.empty() || plot.width() < 40 || plot.height() < 30) {
        painter.setPen(QColor(140, 110, 70));
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("这里还没有可以画的日子。"));
        painter.restore();
        return;
    }
    double mostMinutes = 0;
    int mostCharacters = 0;
    for (const parents::DayUse& day : days) {
        mostMinutes = std::max(mostMinutes, day.minutes);
        mostCharacters = std::max(mostCharacters, day.characters);
    }
    const double minutesTop = NiceTop(mostMinutes);
    const double charactersTop = NiceTop(mostCharacters);

    // Guide lines and both scales.
    for (int k = 0; k <= 4; ++k) {
        const double y = plot.bottom() - plot.height() * k / 4;
        painter.setPen(QPen(QColor(200, 180, 140, k == 0 ? 255 : 110), 1,
                            k == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kMinutesColour.darker(140));
        painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, Number(minutesTop * k / 4));
        painter.setPen(kCharactersColour.darker(130));
        painter.drawText(QRectF(plot.right() + 4, y - line / 2, area.right() - plot.right(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, Number(charactersTop * k / 4));
    }

    const double slot = plot.width() / static_cast<double>(days.size());
    QPolygonF characters;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const parents::DayUse& day = days[i];
        const double left = plot.left() + slot * static_cast<double>(i);
        const double barHeight = plot.height() * day.minutes / minutesTop;
        if (barHeight > 0) {
            const QRectF bar(left + slot * 0.18, plot.bottom() - barHeight, slot * 0.64, barHeight);
            painter.setPen(art::Line(kMinutesColour.darker(130), 1));
            painter.setBrush(art::Linear(bar.topLeft(), bar.topRight(),
                                         {{0, kMinutesColour.lighter(125)}, {1, kMinutesColour}}));
            painter.drawRoundedRect(bar, std::min(3.0, slot * 0.2), std::min(3.0, slot * 0.2));
        }
        characters << QPointF(left + slot / 2,
                              plot.bottom() - plot.height() * day.characters / charactersTop);
        const bool last = i + 1 == days.size();
        if ((days.size() - 1 - i) % 5 == 0) {
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(day.start);
            const QString label =
                last ? QStringLiteral("今天")
                     : QStringLiteral("%1/%2").arg(when.date().month()).arg(when.date().day());
            painter.setPen(QColor(110, 80, 40));
            painter.drawText(QRectF(left + slot / 2 - line * 2, plot.bottom() + 2, line * 4, line),
                             Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
    painter.setPen(art::Line(kCharactersColour, std::max(1.5, line / 9)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(characters);
    painter.setBrush(kCharactersColour.lighter(120));
    const double dot = std::max(2.0, std::min(slot * 0.18, line * 0.22));
    for (const QPointF& point : characters) {
        painter.drawEllipse(point, dot, dot);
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
    PaintDayChart(painter, QRectF(rect()).adjusted(6, 6, -6, -6), m_days, 14);
}

} // namespace kivola
