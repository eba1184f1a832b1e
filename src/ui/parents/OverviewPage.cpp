/*
 * Shows a summary of a child's record: four FigureCards for days, minutes, characters and tests,
 * an EstimateCard, and a thirty-day DayChart, all in one grid. Show fills each card's figure and
 * note from the record's overview and counts the Known rows itself. It then passes the recent days
 * to both the estimate and the chart. StateFill and StateInk give each character state a
 * background colour and a text colour.
 */
#include "assets/ArtKit.h"
#include "ui/parents/DayChart.h"
#include "ui/parents/EstimateCard.h"
#include "ui/parents/ParentsPages.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kivola {

QColor StateFill(parents::CharacterState state) {
    switch (state) {
    case parents::CharacterState::Known:
        return QColor(198, 236, 184);
    case parents::CharacterState::Learning:
        return QColor(255, 232, 160);
    case parents::CharacterState::Review:
        return QColor(255, 196, 196);
    case parents::CharacterState::New:
        return QColor(214, 228, 250);
    }
    // Reached only for a value outside the four named states.
    return Qt::white;
}

QColor StateInk(parents::CharacterState state) {
    switch (state) {
    case parents::CharacterState::Known:
        return QColor(30, 110, 30);
    case parents::CharacterState::Learning:
        return QColor(140, 90, 0);
    case parents::CharacterState::Review:
        return QColor(180, 30, 40);
    case parents::CharacterState::New:
        return QColor(40, 80, 150);
    }
    return Qt::black;
}

// Title, figure and note stack top to bottom with a stretch below them, so any extra height goes
// under the note.
FigureCard::FigureCard(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 16);
    layout->setSpacing(2);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(art::KaiFont(20));
    heading->setStyleSheet(QStringLiteral("color: rgb(40, 130, 40);"));
    m_figure = new QLabel(this);
    m_figure->setTextFormat(Qt::PlainText);
    m_figure->setFont(art::KaiFont(32));
    m_figure->setStyleSheet(QStringLiteral("color: rgb(120, 70, 20);"));
    m_note = new QLabel(this);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    QFont noteFont = font();
    noteFont.setPixelSize(15);
    m_note->setFont(noteFont);
    m_note->setStyleSheet(QStringLiteral("color: rgb(100, 80, 50);"));
    layout->addWidget(heading);
    layout->addWidget(m_figure);
    layout->addWidget(m_note);
    layout->addStretch();
    setMinimumHeight(140);
}

void FigureCard::SetFigure(const QString& figure, const QString& note) {
    m_figure->setText(figure);
    m_note->setText(note);
}

QString FigureCard::Figure() const {
    return m_figure->text();
}

QString FigureCard::Note() const {
    return m_note->text();
}

void FigureCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    art::Smooth(painter);
    // The card is drawn inset: 3 px in at the top and left, 6 px in at the right and 7 px in at
    // the bottom.
    art::PaperCard(painter, QRectF(rect()).adjusted(3, 3, -6, -7));
}

namespace {

QString MinuteText(double minutes) {
    // Rounds to the nearest whole minute, with halves going away from zero: 12.5 gives "13" and
    // 12.4 gives "12".
    return QString::number(static_cast<long long>(std::llround(minutes)));
}

} // namespace

OverviewPage::OverviewPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OverviewPage"));
    m_days = new FigureCard(QStringLiteral("用了几天"), this);
    m_minutes = new FigureCard(QStringLiteral("用了多久"), this);
    m_characters = new FigureCard(QStringLiteral("见过的字"), this);
    m_tests = new FigureCard(QStringLiteral("找字测试"), this);
    m_estimate = new EstimateCard(this);
    m_chart = new DayChart(this);
    auto* title = new QLabel(QStringLiteral("最近三十天"), this);
    title->setFont(art::KaiFont(20));
    title->setStyleSheet(QStringLiteral("color: rgb(40, 130, 40);"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_days, 0, 0);
    layout->addWidget(m_minutes, 0, 1);
    layout->addWidget(m_characters, 0, 2);
    layout->addWidget(m_tests, 0, 3);
    layout->addWidget(m_estimate, 1, 0, 1, 4);
    layout->addWidget(title, 2, 0, 1, 4);
    layout->addWidget(m_chart, 3, 0, 1, 4);
    // Only the chart's row grows with the page; the cards and the title keep their height.
    layout->setRowStretch(3, 1);
}

void OverviewPage::Show(const parents::Record& record) {
    const parents::Overview& o = record.overview;
    // The number of known characters is counted from the rows here, not read from the overview.
    int known = 0;
    for (const parents::CharacterRow& row : record.characters) {
        known += row.state == parents::CharacterState::Known ? 1 : 0;
    }
    m_days->SetFigure(QStringLiteral("%1 天").arg(o.daysUsed),
                      QStringLiteral("本周 %1 天").arg(o.daysThisWeek));
    // Active time: minutes with the mouse or the keyboard in use.
    m_minutes->SetFigure(
        QStringLiteral("本周 %1 分钟").arg(MinuteText(o.minutesThisWeek)),
        QStringLiteral("一共 %1 分钟（只算在玩的时候）").arg(MinuteText(o.minutesTotal)));
    m_characters->SetFigure(
        QStringLiteral("%1 个字").arg(o.charactersMet),
        QStringLiteral("点字听了 %1 次，认识了 %2 个").arg(o.clicks).arg(known));
    // The abandoned count appears only when it is nonzero. With 5 won and 2 abandoned the note
    // reads "找到了 5 次，没玩完 2 次"; with 0 abandoned it is just "找到了 5 次".
    m_tests->SetFigure(
        QStringLiteral("玩了 %1 次").arg(o.testsPlayed),
        o.testsAbandoned > 0
            ? QStringLiteral("找到了 %1 次，没玩完 %2 次").arg(o.testsWon).arg(o.testsAbandoned)
            : QStringLiteral("找到了 %1 次").arg(o.testsWon));
    m_estimate->Show(o.estimate, o.lastDays);
    m_chart->SetDays(o.lastDays);
}

} // namespace kivola
