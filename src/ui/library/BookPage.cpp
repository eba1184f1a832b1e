#include "ui/library/BookPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kivola {

BookPage::BookPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BookPage"));
    auto* layout = new QVBoxLayout(this);
    auto* line = new QLabel(QStringLiteral("课本还在准备中。"), this);
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
}

void BookPage::SetKnownCharacters(const QSet<QString>& known) {
    m_known = known;
}

void BookPage::Refresh() {}

} // namespace kivola
