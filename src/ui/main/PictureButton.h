#pragma once
// A button drawn with pictures: normal, under the mouse (hover), pressed and disabled.
// It takes no keyboard focus and ignores every key.

#include <QAbstractButton>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace kivola {

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void SetPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                     const QPixmap& disabled = QPixmap());
    // The pinyin switch changes its hover picture with its state.
    void SetHoverPicture(const QPixmap& picture);
    const QPixmap& HoverPicture() const { return m_hover; }

    // The picture drawn now, by state.
    const QPixmap& CurrentPicture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_hover;
    QPixmap m_pressed;
    QPixmap m_disabled;
    bool m_under = false;
};

// The states a button's art has pictures for, named "<base>normal", "<base>hover",
// "<base>pressed" and "<base>disabled"; a state left out draws the normal picture.
enum class PictureStates { NormalHover, NormalHoverPressed, All };

// Gives button the pictures of the program's art named base + state, for the states given.
void SetPicturesFrom(PictureButton* button, const QString& base,
                     PictureStates states = PictureStates::All);

// A picture button on parent named name (its objectName) at place, with the pictures named
// base + state for the states given.
PictureButton* MakePictureButton(QWidget* parent, const QString& name, const QRect& place,
                                 const QString& base, PictureStates states = PictureStates::All);

} // namespace kivola
