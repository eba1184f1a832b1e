/*
 * Checks a decoded notice page against PageBounds in one forward scan of its tags, and decodes
 * pictures within a per-picture pixel bound and a byte budget shared across threads. PageRefusal
 * counts start tags, tracks how deeply table tags nest and sums a weight for each cell, using
 * NumberAttribute to read a cell's colspan; it returns a message for the first bound crossed.
 * DecodeBoundedPicture reads the size from the header, atomically reserves four bytes a pixel from
 * the budget, and gives the reservation back only when decoding fails.
 */
#include "ui/notices/PageBounds.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>

namespace kivola {

namespace {

// Letters, digits, '-' and ':' count as name characters. They delimit tag names, and they reject
// attribute matches that are the tail of a longer name, such as "data-colspan".
bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':');
}

// The value of attribute name in a start tag's text (after the tag name), or -1.
int NumberAttribute(QStringView tag, QLatin1String name) {
    qsizetype at = 0;
    // Each pass moves at past the match before any continue, so the search always moves forward
    // and ends.
    while ((at = tag.indexOf(name, at, Qt::CaseInsensitive)) >= 0) {
        const bool starts = at == 0 || !IsNameChar(tag[at - 1]);
        qsizetype i = at + name.size();
        at = i;
        if (!starts) {
            continue;
        }
        while (i < tag.size() && tag[i].isSpace()) {
            ++i;
        }
        // A matched name with no '=' after it, such as a bare attribute, is skipped and the search
        // goes on.
        if (i >= tag.size() || tag[i] != QLatin1Char('=')) {
            continue;
        }
        ++i;
        // Spaces and quotes are skipped alike, so colspan="3", colspan='3' and colspan = 3 all
        // read 3.
        while (i < tag.size() &&
               (tag[i].isSpace() || tag[i] == QLatin1Char('"') || tag[i] == QLatin1Char('\''))) {
            ++i;
        }
        int value = 0;
        bool any = false;
        // Digits stop being read once value reaches 1000000, so the result stays below 10000000
        // and cannot overflow; "12x" reads 12.
        while (i < tag.size() && tag[i].isDigit() && value < 1000000) {
            value = value * 10 + tag[i].digitValue();
            any = true;
            ++i;
        }
        // The first well-formed name=... match decides the result, even when no digit follows it
        // (-1).
        return any ? value : -1;
    }
    return -1;
}

} // namespace

QString PageRefusal(QStringView html, const PageBounds& bounds) {
    // Counts UTF-16 code units of the decoded text, markup included.
    if (html.size() > bounds.characters) {
        return QStringLiteral("the page has %1 characters").arg(html.size());
    }
    int elements = 0;
    int depth = 0;
    std::int64_t weight = 0;
    qsizetype i = 0;
    while ((i = html.indexOf(QLatin1Char('<'), i)) >= 0) {
        const QStringView rest = html.mid(i);
        // Tags inside a comment are not counted; a comment with no "-->" ends the scan and the
        // page is accepted.
        if (rest.startsWith(QLatin1String("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0) {
                break;
            }
            i = end + 3;
            continue;
        }
        const qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
        // A '<' with no later '>' ends the scan; the rest is not counted.
        if (close < 0) {
            break;
        }
        QStringView tag = html.mid(i + 1, close - i - 1);
        i = close + 1;
        const bool ending = tag.startsWith(QLatin1Char('/'));
        if (ending) {
            tag = tag.mid(1);
        }
        qsizetype n = 0;
        while (n < tag.size() && IsNameChar(tag[n])) {
            ++n;
        }
        if (n == 0) {
            continue; // "<!DOCTYPE", "<?", a lone "<"
        }
        const QStringView name = tag.left(n);
        if (ending) {
            if (name.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0) {
                // Depth never drops below zero, so stray "</table>" tags cannot earn room for
                // deeper nesting later.
                depth = std::max(0, depth - 1);
            }
            continue;
        }
        // Only start tags count toward elements; end tags and skipped tags do not.
        if (++elements > bounds.elements) {
            return QStringLiteral("the page has more than %1 elements").arg(bounds.elements);
        }
        if (name.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0) {
            if (++depth > bounds.tableDepth) {
                return QStringLiteral("tables are nested more than %1 deep").arg(bounds.tableDepth);
            }
        } else if (name.compare(QLatin1String("td"), Qt::CaseInsensitive) == 0 ||
                   name.compare(QLatin1String("th"), Qt::CaseInsensitive) == 0) {
            const int span = NumberAttribute(tag.mid(n), QLatin1String("colspan"));
            const std::int64_t columns = std::max(1, span);
            // The span is doubled once for each enclosing table beyond the outermost. For example,
            // a td with colspan=3 at depth 3 adds 3<<2 = 12; a cell outside any table adds its
            // span unshifted. Depth is capped at tableDepth, so the shift stays small.
            weight += columns << std::max(0, depth - 1);
            // Checked after each cell, so the page is refused at the first cell that crosses the
            // bound.
            if (weight > bounds.cellWeight) {
                return QStringLiteral("the page's tables have too many cells");
            }
        }
    }
    return QString();
}

QImage DecodeBoundedPicture(const std::string& bytes, PictureBudget& budget) {
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader::size reads only the header; an unknown format or a zero size gives an invalid
    // or empty size.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return QImage();
    }
    // A 64-bit product, so a header claiming huge sides cannot overflow int.
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    if (pixels > budget.bounds.pixels) {
        return QImage();
    }
    // Room for the decoded picture at four bytes a pixel, taken before decoding it.
    const std::int64_t need = pixels * 4;
    // If compare_exchange_weak fails, it reloads used, so the bound check is repeated against the
    // latest total. Two threads therefore cannot both reserve past totalBytes. With the defaults,
    // a 2048x2048 picture reserves 16 MiB, so four such pictures fill the 64 MiB.
    std::int64_t used = budget.usedBytes.load();
    do {
        if (used + need > budget.bounds.totalBytes) {
            return QImage();
        }
    } while (!budget.usedBytes.compare_exchange_weak(used, used + need));
    QImage image = reader.read();
    // A decoded size that differs from the header counts as failure, and the reservation is
    // returned.
    if (image.isNull() || image.size() != size) {
        budget.usedBytes -= need;
        return QImage();
    }
    // In the format the screen draws, so that showing it needs no conversion.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    // A successful picture keeps its reservation; nothing here releases it.
    return image;
}

} // namespace kivola
