/*
 * Paints a one-page A4 PDF with QPdfWriter straight into an opened file: a title and date, four
 * lines of figures, the day chart, a legend, a grid of characters and a footer. Every position is
 * measured in a unit of 1/180 of the printable width, so the layout follows the page and not the
 * resolution. Characters are stable-sorted by Rank, so those to review come first and equal states
 * keep the record's order. The cell size then shrinks until all of them fit or the lower bound is
 * reached.
 */
#include "ui/parents/Report.h"

#include "assets/ArtKit.h"
#include "ui/parents/DayChart.h"
#include "ui/parents/ParentsPages.h"

#include <QDateTime>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace kivola {
namespace {

// This is the sort key for the grid: Review is 0, Learning 1, New 2, and Known or any other state
// 3.
int Rank(parents::CharacterState state) {
    return state == parents::CharacterState::Review     ? 0
           : state == parents::CharacterState::Learning ? 1
           : state == parents::CharacterState::New      ? 2
                                                        : 3;
}

} // namespace

bool WriteReport(const QString& path, const parents::Record& record, const QString& childName,
                 std::int64_t now) {
    QFile file(path);
    // The file is truncated so that a shorter report leaves no tail of an older file behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("快乐识字 · 学习报告"));
        writer.setCreator(QStringLiteral("快乐识字 · 家长中心"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setResolution(150);
        QPainter painter;
        if (!painter.begin(&writer)) {
            return false;
        }
        art::Smooth(painter);
        // The printable area inside the 15 mm margins, in pixels at 150 dpi. The area below keeps
        // only its size, with every position measured from 0,0.
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        const QRectF area(0, 0, page.width(), page.height());
        // A4 is 210 mm wide, less two 15 mm margins, which leaves 180 mm. At 150 dpi that is about
        // 1063 pixels, so one unit is about 5.9 pixels.
        const double unit = area.width() / 180.0; // about a millimetre

        const QString when =
            QDateTime::fromMSecsSinceEpoch(now).toString(QStringLiteral("yyyy年M月d日"));
        // The title as text, not as outlines, so that it can be found and copied.
        painter.setFont(art::KaiFont(static_cast<int>(unit * 9)));
        painter.setPen(QColor(40, 150, 50));
        painter.drawText(QRectF(0, 0, area.width(), unit * 14), Qt::AlignCenter,
                         QStringLiteral("%1的学习报告").arg(childName));
        QFont text = painter.font();
        text.setPixelSize(static_cast<int>(unit * 4));
        painter.setFont(text);
        painter.setPen(QColor(90, 70, 40));
        painter.drawText(QRectF(0, unit * 14, area.width(), unit * 6), Qt::AlignHCenter,
                         QStringLiteral("快乐识字 · 家长中心　%1").arg(when));

        const parents::Overview& o = record.overview;
        // Known is counted from the rows whose state is Known, not taken from the overview.
        int known = 0;
        for (const parents::CharacterRow& row : record.characters) {
            known += row.state == parents::CharacterState::Known ? 1 : 0;
        }
        const QStringList figures = {
            QStringLiteral("用了 %1 天，本周 %2 天").arg(o.daysUsed).arg(o.daysThisWeek),
            QStringLiteral("本周 %1 分钟，一共 %2 分钟")
                .arg(std::llround(o.minutesThisWeek))
                .arg(std::llround(o.minutesTotal)),
            QStringLiteral("见过 %1 个字，认识了 %2 个，点字听了 %3 次")
                .arg(o.charactersMet)
                .arg(known)
                .arg(o.clicks),
            QStringLiteral("找字测试玩了 %1 次，找到了 %2 次").arg(o.testsPlayed).arg(o.testsWon)};
        // The four figure lines, 6.5 units apart, run from 24 to 50 units down. The chart then
        // starts at 52 units and is 62 high, and 66 units are reserved for it, so the legend
        // starts at 118.
        double y = unit * 24;
        for (const QString& figure : figures) {
            painter.drawText(QRectF(unit * 6, y, area.width(), unit * 6), Qt::AlignLeft, figure);
            y += unit * 6.5;
        }
        y += unit * 2;
        PaintDayChart(painter, QRectF(0, y, area.width(), unit * 62), o.lastDays, unit * 3.4);
        y += unit * 66;

        // The characters: those to review first, each in its state's colours.
        std::vector<const parents::CharacterRow*> rows;
        for (const parents::CharacterRow& row : record.characters) {
            rows.push_back(&row);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
            return Rank(a->state) < Rank(b->state);
        });
        // A legend line.
        double x = 0;
        for (parents::CharacterState state :
             {parents::CharacterState::Review, parents::CharacterState::Learning,
              parents::CharacterState::New, parents::CharacterState::Known}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(StateFill(state));
            painter.drawRoundedRect(QRectF(x, y + unit, unit * 4, unit * 4), unit, unit);
            painter.setPen(StateInk(state));
            const QString name = QString::fromUtf8(parents::StateName(state));
            painter.drawText(QRectF(x + unit * 5, y, unit * 30, unit * 6), Qt::AlignLeft, name);
            x += unit * 28;
        }
        y += unit * 8;
        // The grid takes everything left down to 8 units above the bottom, which is kept for the
        // footer.
        const QRectF grid(0, y, area.width(), area.height() - y - unit * 8);
        // The largest cell from 14 mm down to 6 mm with which every character fits.
        double cell = unit * 14;
        auto fits = [&](double side) {
            const int columns = std::max(1, static_cast<int>(grid.width() / side));
            const int lines = std::max(1, static_cast<int>(grid.height() / side));
            return static_cast<std::size_t>(columns) * static_cast<std::size_t>(lines);
        };
        // fits multiplies whole columns by whole lines. On a grid of about 180 by 133 units, 120
        // characters fail at 14 (12 by 9 = 108) and fit at 13 (13 by 10 = 130). At 6 units the
        // loop stops even if they still don't fit.
        while (cell > unit * 6 && fits(cell) < rows.size()) {
            cell -= unit;
        }
        const std::size_t room = fits(cell);
        const std::size_t shown = std::min(room, rows.size());
        const int columns = std::max(1, static_cast<int>(grid.width() / cell));
        // Cells fill row by row: character i goes to column i % columns and line i / columns, and
        // only the first `shown` characters are painted.
        for (std::size_t i = 0; i < shown; ++i) {
            const parents::CharacterRow& row = *rows[i];
            const QRectF box(grid.left() + cell * static_cast<double>(i % columns),
                             grid.top() + cell * static_cast<double>(i / columns), cell, cell);
            painter.setPen(QPen(StateInk(row.state).lighter(160), unit * 0.2));
            painter.setBrush(StateFill(row.state));
            painter.drawRoundedRect(box.adjusted(unit * 0.4, unit * 0.4, -unit * 0.4, -unit * 0.4),
                                    unit, unit);
            // The character is drawn in a Kai font at 62% of the cell.
            painter.setFont(art::KaiFont(static_cast<int>(cell * 0.62)));
            painter.setPen(StateInk(row.state));
            painter.drawText(box, Qt::AlignCenter, QString::fromStdString(row.character));
        }
        painter.setFont(text);
        painter.setPen(QColor(90, 70, 40));
        // There are three footers: none met, some left off the page (with both counts), or all
        // shown.
        const QString footer =
            rows.empty() ? QStringLiteral("还没有见过的字。")
            : shown < rows.size()
                ? QStringLiteral("一共 %1 个字，这一页放下了 %2 个（要复习的在前）。")
                      .arg(rows.size())
                      .arg(shown)
                : QStringLiteral("一共 %1 个字。").arg(rows.size());
        painter.drawText(QRectF(0, area.height() - unit * 7, area.width(), unit * 6), Qt::AlignLeft,
                         footer);
        // A failure to finish the PDF counts as a failed write.
        if (!painter.end()) {
            return false;
        }
    }
    file.close();
    // Whatever error remains on the file after closing, from writing or closing, makes the result
    // false.
    return file.error() == QFile::NoError;
}

} // namespace kivola
