// Writes the programs' painted icons as PNG files for the desktop's icon theme:
// render_icons OUTDIR SIZE... gives OUTDIR/<size>x<size>/apps/org.kivola.Kivola.png, and
// org.kivola.Kivola.Parents.png for the parents' centre.
#include "assets/ParentsArt.h"
#include "assets/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    // The offscreen platform is set before QGuiApplication is created, so the icons can be painted
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_icons OUTDIR SIZE...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so "abc" fails the range check below just
        // as a size of 8 does.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "render_icons: bad size %s\n", argv[i]);
            return 2;
        }
        // Both %2 take the same size, so 48 gives OUTDIR/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        // Stops at the first failure: a failed save leaves any later icons and sizes unwritten.
        if (!QDir().mkpath(dir) ||
            !kivola::art::IconPicture(size).save(dir + QStringLiteral("/org.kivola.Kivola.png")) ||
            !kivola::art::ParentsIconPicture(size).save(
                dir + QStringLiteral("/org.kivola.Kivola.Parents.png"))) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
