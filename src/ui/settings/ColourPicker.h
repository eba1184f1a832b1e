#pragma once
// ColourPicker: a small button filled with its colour. A click offers a palette of colours
// that suit a child's board, and "其他颜色…" for any other colour (Qt's colour dialog). Its
// value is a colour number (R + 256 G + 65536 B). Keys on it are discarded.

#include <QAbstractButton>
#include <QString>

#include <vector>

class QColorDialog;
class QMenu;

namespace kivola {

class ColourPicker final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourPicker)
public:
    // One colour of the palette: its name as the menu shows it and its colour number.
    struct Swatch {
        QString name;
        int colour;
    };
    // The palette, in menu order.
    static const std::vector<Swatch>& CommonColours();

    explicit ColourPicker(QWidget* parent = nullptr);

    int Colour() const { return m_colour; }
    // Shows colour (clamped to 0..16777215) without announcing a choice.
    void SetColour(int colour);
    // What a user's choice does: shows colour, then emits ColourChosen.
    void ChooseColour(int colour);

    // The palette menu (it pops up on a click) and the colour dialog its last entry opened,
    // or null while none is open.
    QMenu* Palette() const { return m_palette; }
    QColorDialog* OpenColourDialog() const;

signals:
    void ColourChosen(int colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ShowPalette();
    void ShowColourDialog();

    int m_colour = 0;
    QMenu* m_palette = nullptr;
};

} // namespace kivola
