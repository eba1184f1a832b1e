#pragma once
// A horizontal slider drawn from small pictures: a groove tile repeated along its length and
// a handle in four states (normal, under the mouse, pressed, disabled). Without the pictures
// it draws a plain groove and a round handle. A press anywhere moves the handle there and a
// drag follows the mouse; keys change nothing.

#include <QPixmap>
#include <QSlider>

namespace kivola {

class PictureSlider : public QSlider {
public:
    explicit PictureSlider(QWidget* parent = nullptr);

    // groove is tiled along the slider; each handle picture is drawn at its own size.
    void SetPictures(const QPixmap& groove, const QPixmap& normal, const QPixmap& hover,
                     const QPixmap& pressed, const QPixmap& disabled);

    // Where the handle is drawn for the current position.
    QRect HandleRect() const;
    // The position whose handle centre stands nearest to x (widget coordinates).
    int PositionAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QSize HandleSize() const;
    const QPixmap& HandlePicture() const;

    QPixmap m_groove;
    QPixmap m_normal;
    QPixmap m_hover;
    QPixmap m_pressed;
    QPixmap m_disabled;
    bool m_under = false;
};

} // namespace kivola
