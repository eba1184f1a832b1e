// Prints one line per picture, cursor and icon size: its name, size and a SHA-1 of its pixels.
// Two runs that print the same lines painted the same pictures, so a change to the painters'
// code that must not change the art can be checked with diff.
// Usage: assets_hashes > hashes.txt

#include "assets/Assets.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

using namespace kivola;

namespace {

QString Hash(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int y = 0; y < img.height(); ++y)
        h.addData(
            QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4));
    return QStringLiteral("%1x%2 %3")
        .arg(img.width())
        .arg(img.height())
        .arg(QString::fromLatin1(h.result().toHex()));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    for (const QString& name : AssetNames())
        out << name << ' ' << Hash(AssetPixmap(name).toImage()) << '\n';
    for (int i = 0; i <= static_cast<int>(CursorId::Crayon); ++i) {
        const QCursor c = AppCursor(static_cast<CursorId>(i));
        out << "cursor_" << i << ' ' << Hash(c.pixmap().toImage()) << " hot " << c.hotSpot().x()
            << ',' << c.hotSpot().y() << '\n';
    }
    for (int size : {16, 32})
        out << "icon_" << size << ' ' << Hash(AppIcon().pixmap(size, size).toImage()) << '\n';
    return 0;
}
