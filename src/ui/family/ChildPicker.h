#pragma once
// The family's children as big animal pictures with their names: a child who cannot read
// yet picks their animal. It covers the window it lies on until a child is picked.

#include "family/Family.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <vector>

namespace kivola {

// An animal's picture as a button, with a name under it when given.
class AnimalButton final : public QAbstractButton {
    Q_OBJECT
public:
    AnimalButton(Animal animal, const QString& name, int pictureSize, QWidget* parent);
    Animal animal() const { return m_animal; }
    void SetAnimal(Animal animal);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Animal m_animal;
    int m_size;
    bool m_hover = false;
};

class ChildPicker final : public QWidget {
    Q_OBJECT
public:
    explicit ChildPicker(QWidget* parent);
    // Shows the children, covering the parent widget.
    void Show(const std::vector<Child>& children);
    // The button of child id, or null.
    AnimalButton* ButtonOf(int id) const;

signals:
    void Picked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Lay();

    QImage m_ground;
    std::vector<std::pair<int, AnimalButton*>> m_buttons;
};

} // namespace kivola
