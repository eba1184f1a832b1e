/*
 * Sets up the board's fonts and label colours: a one-time mapping of the two face names to
 * installed fonts, pixel-sized normal-weight fonts, palette colours with an optional painted
 * background, and conversion between settings colour numbers and colours.
 */
#include "ui/main/LabelStyle.h"

#include "app/Settings.h"

#include <QLabel>

namespace kivola {

void InstallFontSubstitutes() {
    // The static flag makes the substitutions run only on the first call.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    QFont::insertSubstitutions(
        kKaiFace, {QStringLiteral("AR PL UKai CN"), QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(
        kSongFace, {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")});
}

QFont PixelFont(const QString& face, int pixels) {
    QFont font(face);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    return font;
}

void SetLabelColours(QLabel* label, const QColor& text, const QColor* background) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    if (background != nullptr) {
        palette.setColor(QPalette::Window, *background);
        // Without auto-fill the palette's Window colour would not be painted behind the text.
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
}

QColor ColourFromNumber(int number) {
    return QColor(ColourRed(number), ColourGreen(number), ColourBlue(number));
}

int NumberFromColour(const QColor& colour) {
    return ColourNumber(colour.red(), colour.green(), colour.blue());
}

void SetDisplayFace(QLabel* label, const QString& family, Qt::Alignment vertical) {
    QFont font = label->font();
    font.setFamily(family);
    label->setFont(font);
    // Keeps the horizontal bits and replaces the vertical ones: AlignLeft|AlignVCenter with
    // AlignBottom becomes AlignLeft|AlignBottom.
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | vertical);
}

} // namespace kivola
