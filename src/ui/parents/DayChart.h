#pragma once
// The chart of the last days: minutes of use as green bars, and below them, in a plot of their
// own with a scale of its own, different characters met as orange bars; the day under every
// fifth bar.

#include "parents/Record.h"

#include <QPainter>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace kivola {

void PaintDayChart(QPainter& painter, const QRectF& area, const std::vector<parents::DayUse>& days,
                   double fontPixels);

class DayChart : public QWidget {
    Q_OBJECT
public:
    explicit DayChart(QWidget* parent = nullptr);
    void SetDays(std::vector<parents::DayUse> days);
    QSize minimumSizeHint() const override { return QSize(420, 260); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<parents::DayUse> m_days;
};

} // namespace kivola
