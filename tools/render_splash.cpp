// Paints the splash picture at build time, so that the program shows it at start without
// painting it (and without reading an image file): render_splash OUT writes its 400x300
// pixels as they lie in memory, premultiplied ARGB32, row by row.
#include "assets/Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_splash OUT\n");
        return 2;
    }
    const QImage picture =
        kivola::art::SplashPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(QString::fromLocal8Bit(argv[1]));
    const auto size = static_cast<qint64>(picture.sizeInBytes());
    if (picture.bytesPerLine() != picture.width() * 4 || !out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(picture.constBits()), size) != size) {
        std::fprintf(stderr, "render_splash: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
