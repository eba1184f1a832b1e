#pragma once
// A wooden plaque button of the parents' centre: a page's tab (checkable) or an action.

#include <QAbstractButton>
#include <QImage>

namespace kivola {

class Plaque : public QAbstractButton {
    Q_OBJECT
public:
    Plaque(const QString& caption, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hover = false;
    // The last picture painted and what it was painted for.
    QImage m_picture;
    QString m_pictureKey;
};

} // namespace kivola
