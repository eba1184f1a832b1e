/*
 * Covers its parent with a picture per child so that a child picks their own animal. Show deletes
 * any earlier buttons, makes an AnimalButton for each child that emits Picked with that child's
 * id, takes the parent's whole rectangle, lays the buttons out and raises itself. Lay centres up
 * to four children in one row and more in two rows; resizeEvent drops the cached background and
 * lays out again. paintEvent rebuilds the meadow, clouds and title image only when its size
 * differs from the widget's.
 */
#include "ui/family/ChildPicker.h"

#include "app/GbkQt.h"
#include "assets/ArtKit.h"
#include "assets/FamilyArt.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace kivola {
namespace {

// With a name under it, a button's size hint is 190 × 220.
constexpr int kPictureSize = 170;
constexpr int kNameHeight = 50;

} // namespace

AnimalButton::AnimalButton(Animal animal, const QString& name, int pictureSize, QWidget* parent)
    : QAbstractButton(parent), m_animal(animal), m_size(pictureSize) {
    setText(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QString::fromStdString(AnimalName(animal)));
    resize(sizeHint());
}

void AnimalButton::SetAnimal(Animal animal) {
    m_animal = animal;
    setToolTip(QString::fromStdString(AnimalName(animal)));
    update();
}

QSize AnimalButton::sizeHint() const {
    // m_size 170 gives 190 × 220 with a name and 190 × 170 without.
    return QSize(m_size + 20, m_size + (text().isEmpty() ? 0 : kNameHeight));
}

void AnimalButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    art::Smooth(painter);
    const int index = static_cast<int>(m_animal);
    // A pressed button draws everything 3 pixels lower.
    const int shift = isDown() ? 3 : 0;
    painter.drawImage(QPoint((width() - m_size) / 2, shift),
                      art::AnimalPicture(index, m_size, m_hover || isChecked()));
    if (isChecked()) {
        // The animal chosen wears a green ring.
        painter.setPen(art::Line(QColor(60, 170, 60), std::max(3.0, m_size / 20.0)));
        painter.setBrush(Qt::NoBrush);
        // For m_size 170 the ring's radius is 78.2 and its pen min 3 wide (8.5 here), centred on
        // the picture.
        const double r = m_size * 0.46;
        painter.drawEllipse(QPointF(width() / 2.0, m_size / 2.0 + shift), r, r);
    }
    if (!text().isEmpty()) {
        // The name's font size is min(40, m_size / 4): 40 for a 170-pixel picture.
        art::OutlinedText(painter, QRectF(0, m_size + shift, width(), kNameHeight), text(),
                          art::KaiFont(std::min(40, m_size / 4)), QColor(190, 80, 10),
                          QColor(255, 252, 230), 3, QColor(60, 90, 20, 80));
    }
}

void AnimalButton::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AnimalButton::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

ChildPicker::ChildPicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChildPicker"));
    // The background image fills the whole widget, so Qt need not clear it before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void ChildPicker::Show(const std::vector<Child>& children) {
    // Buttons from an earlier Show are deleted first, so each call replaces the whole set.
    for (auto& entry : m_buttons) {
        delete entry.second;
    }
    m_buttons.clear();
    for (const Child& child : children) {
        // The name is a child's own text: it is drawn as it is, never as markup.
        auto* button = new AnimalButton(child.animal, ToQ(child.name), kPictureSize, this);
        button->setObjectName(QStringLiteral("Child%1").arg(child.id));
        const int id = child.id;
        // The id is copied into the lambda, so a click reports its own child.
        connect(button, &AnimalButton::clicked, this, [this, id] { emit Picked(id); });
        m_buttons.emplace_back(id, button);
    }
    if (parentWidget() != nullptr) {
        setGeometry(parentWidget()->rect());
    }
    Lay();
    raise();
    show();
}

AnimalButton* ChildPicker::ButtonOf(int id) const {
    for (const auto& entry : m_buttons) {
        if (entry.first == id) {
            return entry.second;
        }
    }
    return nullptr;
}

void ChildPicker::Lay() {
    if (m_buttons.empty()) {
        return;
    }
    const int count = static_cast<int>(m_buttons.size());
    // 3 children give one row of 3; 5 give 3 per row in 2 rows; 7 give 4 per row.
    const int perRow = count <= 4 ? count : (count + 1) / 2;
    const int rows = (count + perRow - 1) / perRow;
    // Each cell is a button's hint plus a 12-pixel margin on every side: 214 × 244.
    const QSize cell = m_buttons.front().second->sizeHint() + QSize(24, 24);
    // At least 150 from the top, below the title; for a height of 800 with 2 rows, (800 − 488) / 2
    // + 40 = 196.
    const int top = std::max(150, (height() - rows * cell.height()) / 2 + 40);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        // The last row may be shorter and is centred by itself: with 5 children, row 2 holds
        // min(3, 2) = 2.
        const int inRow = std::min(perRow, count - row * perRow);
        const int left = (width() - inRow * cell.width()) / 2;
        m_buttons[static_cast<std::size_t>(i)].second->move(left + (i % perRow) * cell.width() + 12,
                                                            top + row * cell.height() + 12);
    }
}

void ChildPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Clearing the cache makes paintEvent build it again at the new size.
    m_ground = QImage();
    Lay();
}

void ChildPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_ground.size() != size()) {
        m_ground =
            art::MeadowPicture(size(), height() * 0.62, 53,
                               QRectF(0, height() * 0.62, width(), height() * 0.38), 60, 30, {});
        QPainter p(&m_ground);
        art::Smooth(p);
        art::Clouds(p,
                    {QPointF(width() * 0.12, 60), QPointF(width() * 0.16, 50),
                     QPointF(width() * 0.2, 62), QPointF(width() * 0.8, 70),
                     QPointF(width() * 0.84, 58), QPointF(width() * 0.88, 72)},
                    40, 24, 190);
        art::Title(p, QRectF(0, 40, width(), 90), QStringLiteral("谁来学习呀？"), 60);
    }
    painter.drawImage(0, 0, m_ground);
}

} // namespace kivola
