#pragma once
// 大约认识 N 个字 on a paper card: about how many characters the child reads today (the sum of
// today's recall over the characters tested by ear), and its curve over the last 30 days with
// its own scale at the left.

#include "parents/Record.h"

#include <QWidget>

#include <vector>

namespace kivola {

class EstimateCard : public QWidget {
    Q_OBJECT
public:
    explicit EstimateCard(QWidget* parent = nullptr);
    void Show(double estimate, std::vector<parents::DayUse> days);
    // "大约认识 N 个字"
    QString Figure() const { return m_figure; }
    QSize minimumSizeHint() const override { return QSize(600, 150); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_figure;
    std::vector<parents::DayUse> m_days;
};

} // namespace kivola
