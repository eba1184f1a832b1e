// Renders a strip of frames of a character writing itself in a blackboard cell, with the
// board's default colours and face: from the empty cell through each stroke (half grown, then
// whole) to the character in its font again. Used for docs/strokes-strip.png:
//
//   cmake --build build --target kivola_render_stroke_strip
//   QT_QPA_PLATFORM=offscreen build/bin/kivola_render_stroke_strip build/bin 永
//   docs/strokes-strip.png
#include "app/GbkQt.h"
#include "app/Preferences.h"
#include "ui/main/Blackboard.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/LabelStyle.h"
#include "ui/strokes/StrokeAnimator.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER CHARACTER OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    using namespace kivola;
    Blackboard board(nullptr);
    board.SetColours(ColourFromNumber(kSystemBlackboardColour),
                     ColourFromNumber(kSystemCharacterColour),
                     ColourFromNumber(kSystemPinyinColour));
    const QString face = ToQ(DisplayFont());
    board.SetCharacterFace(face, face == ToQ(G("文鼎习字体")) ? Qt::AlignBottom : Qt::AlignVCenter);
    board.show();
    ClickLabel* cell = board.Cell(1);
    cell->setText(QString::fromUtf8(argv[2]));

    std::int64_t now = 0;
    StrokeAnimator& strokes = board.Strokes();
    strokes.SetClock([&now] { return now; });
    strokes.Play(cell, argv[1]);
    if (!strokes.Playing(cell)) {
        std::fprintf(stderr, "no strokes for %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    const strokes::Pace& pace = strokes.Pace();
    std::vector<QImage> frames;
    frames.push_back(cell->grab().toImage());
    const std::int64_t each = pace.strokeMs + pace.pauseMs;
    for (std::int64_t begins = 0; strokes.Playing(cell); begins += each) {
        for (std::int64_t at : {begins + pace.strokeMs / 2, begins + pace.strokeMs}) {
            now = at;
            strokes.Tick();
            if (!strokes.Playing(cell)) {
                break;
            }
            frames.push_back(cell->grab().toImage());
        }
        now = begins + each;
        strokes.Tick();
    }
    frames.push_back(cell->grab().toImage());

    const int gap = 4;
    const QSize size = frames.front().size();
    QImage strip(static_cast<int>(frames.size()) * (size.width() + gap) + gap,
                 size.height() + 2 * gap, QImage::Format_RGB32);
    strip.fill(QColor(0xC8, 0x8A, 0x3C));
    QPainter painter(&strip);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        painter.drawImage(gap + static_cast<int>(i) * (size.width() + gap), gap, frames[i]);
    }
    painter.end();
    return strip.save(QString::fromUtf8(argv[3])) ? 0 : 1;
}
