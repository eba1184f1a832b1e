/*
 * Turns picture names into painted images, keeps them as cached pixmaps, builds cached cursors and
 * the two-size icon, and lists every name it knows. AssetPixmap returns the cached pixmap or calls
 * Paint, which first compares the name with the fixed names and then tries a series of patterns in
 * order, handing the captured parts to the Pictures.h painters. A null image from Paint is never
 * cached, so an unknown name is painted again on each request. AssetNames builds its catalogue
 * from the same state list that Paint checks generic button names against.
 */
#include "assets/Assets.h"

#include "assets/Pictures.h"

#include <QHash>
#include <QRegularExpression>
#include <QResource>

namespace kivola {

namespace {

// The four button states: a generic "<b>_<state>" name reaches MainButtonPicture only when its
// state is one of these, and AssetNames pairs them with balls, lessons, main buttons and slider
// handles.
const char* const kStates[] = {"normal", "hover", "pressed", "disabled"};
// Main buttons that AssetNames lists with all four states; minimise is listed separately with
// three.
const char* const kMainButtons[] = {"help",    "about", "test",  "pinyin",
                                    "relearn", "leave", "review"};

QImage Paint(const QString& name) {
    using namespace art;
    if (name == QLatin1String("splash")) {
        // Painted by this same code when the program was built: the splash is on the screen
        // without waiting for the fonts and the painting.
        const QByteArray pixels =
            QResource(QStringLiteral(":/prepainted/splash.argb")).uncompressedData();
        // The stored bytes must be exactly 400x300 pixels of 4 bytes each; a missing resource or
        // one of any other size falls back to painting the splash now.
        if (pixels.size() != 400 * 300 * 4) {
            return SplashPicture();
        }
        // A QImage built on outside memory only wraps it, so copy() gives the picture its own
        // pixels before the QByteArray goes out of scope.
        return QImage(reinterpret_cast<const uchar*>(pixels.constData()), 400, 300, 400 * 4,
                      QImage::Format_ARGB32_Premultiplied)
            .copy();
    }
    if (name == QLatin1String("tile"))
        return TilePicture();
    if (name == QLatin1String("canvas"))
        return CanvasPicture();
    if (name == QLatin1String("panel_function"))
        return PanelPicture(false);
    if (name == QLatin1String("panel_lesson"))
        return PanelPicture(true);
    if (name == QLatin1String("about_background"))
        return AboutBackground();
    if (name == QLatin1String("about_shape"))
        return AboutShape();
    if (name == QLatin1String("exit_background"))
        return ExitBackground();
    if (name == QLatin1String("colour_background"))
        return ColourBackground();
    if (name == QLatin1String("font_background"))
        return FontBackground();
    if (name == QLatin1String("speech_background"))
        return SpeechBackground();
    if (name == QLatin1String("slider_groove"))
        return SliderGroove();
    if (name == QLatin1String("name_background"))
        return NameBackground();
    if (name == QLatin1String("editor_background"))
        return EditorBackground();
    if (name == QLatin1String("tip_icons"))
        return TipIcons();
    if (name == QLatin1String("loudspeaker"))
        return LoudspeakerPicture();
    if (name == QLatin1String("try_again"))
        return TryAgainPicture();
    if (name == QLatin1String("review_none"))
        return NothingDuePicture();
    if (name == QLatin1String("pinyin_hover_shown"))
        return MainButtonPicture(QStringLiteral("pinyin"), QStringLiteral("hover_shown"));
    if (name == QLatin1String("pinyin_hover_hidden"))
        return MainButtonPicture(QStringLiteral("pinyin"), QStringLiteral("hover_hidden"));

    // Compiled once and tried in the order below. mainButton matches any two lowercase words, so
    // it comes last and is checked against kStates.
    static const QRegularExpression ball(QStringLiteral("^ball_([a-z]+)$"));
    // k is only 1 to 10: "lesson_11_normal" fails here, and its digits also keep it from matching
    // mainButton, so it gives a null image.
    static const QRegularExpression lesson(QStringLiteral("^lesson_([1-9]|10)_([a-z]+)$"));
    static const QRegularExpression aboutButton(QStringLiteral("^about_button_([a-z]+)$"));
    static const QRegularExpression sliderHandle(QStringLiteral("^slider_handle_([a-z]+)$"));
    static const QRegularExpression nameOk(QStringLiteral("^name_ok_([a-z]+)$"));
    // For example "exit_yes_hover" gives ExitButtonPicture(true, true).
    static const QRegularExpression exitButton(QStringLiteral("^exit_(yes|no)_(normal|hover)$"));
    static const QRegularExpression mainButton(QStringLiteral("^([a-z]+)_([a-z]+)$"));
    QRegularExpressionMatch m;
    if ((m = ball.match(name)).hasMatch())
        return BallPicture(m.captured(1));
    if ((m = lesson.match(name)).hasMatch())
        return LessonPicture(m.captured(1).toInt(), m.captured(2));
    if ((m = aboutButton.match(name)).hasMatch())
        return AboutButtonPicture(m.captured(1));
    if ((m = sliderHandle.match(name)).hasMatch())
        return SliderHandle(m.captured(1));
    if ((m = nameOk.match(name)).hasMatch())
        return NameOkPicture(m.captured(1));
    if ((m = exitButton.match(name)).hasMatch())
        return ExitButtonPicture(m.captured(1) == QLatin1String("yes"),
                                 m.captured(2) == QLatin1String("hover"));
    // "help_pressed" gives MainButtonPicture("help", "pressed"); "help_wobble" matches the
    // pattern, but its state is not in kStates, so it falls through to the null image.
    if ((m = mainButton.match(name)).hasMatch()) {
        const QString state = m.captured(2);
        for (const char* s : kStates)
            if (state == QLatin1String(s))
                return MainButtonPicture(m.captured(1), state);
    }
    return QImage();
}

} // namespace

// Each cursor is made once, from art::CursorPicture with art::CursorHotSpot's hot spot, and kept
// in a function-local cache keyed by the enum's integer value.
QCursor AppCursor(CursorId id) {
    static QHash<int, QCursor> cache;
    const int key = static_cast<int>(id);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QPoint hot = art::CursorHotSpot(id);
    QCursor cursor(QPixmap::fromImage(art::CursorPicture(id)), hot.x(), hot.y());
    cache.insert(key, cursor);
    return cursor;
}

// Pictures are painted only on first request and then kept for the life of the program; the
// returned QPixmap shares the cached one's data.
QPixmap AssetPixmap(const QString& name) {
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    const QImage img = Paint(name);
    // Failed names are not cached, so the cache holds only real pictures.
    if (img.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(img);
    cache.insert(name, pixmap);
    return pixmap;
}

QIcon AppIcon() {
    QIcon icon;
    // Both sizes go into one icon so that the platform picks whichever fits the tray or window.
    icon.addPixmap(QPixmap::fromImage(art::IconPicture(16)));
    icon.addPixmap(QPixmap::fromImage(art::IconPicture(32)));
    return icon;
}

// The fixed names come first, then the families built from the state lists: 109 names in all.
QStringList AssetNames() {
    QStringList names = {QStringLiteral("splash"),
                         QStringLiteral("tile"),
                         QStringLiteral("canvas"),
                         QStringLiteral("panel_function"),
                         QStringLiteral("panel_lesson"),
                         QStringLiteral("about_background"),
                         QStringLiteral("about_shape"),
                         QStringLiteral("exit_background"),
                         QStringLiteral("pinyin_hover_shown"),
                         QStringLiteral("pinyin_hover_hidden"),
                         QStringLiteral("colour_background"),
                         QStringLiteral("font_background"),
                         QStringLiteral("speech_background"),
                         QStringLiteral("slider_groove"),
                         QStringLiteral("name_background"),
                         QStringLiteral("editor_background"),
                         QStringLiteral("tip_icons"),
                         QStringLiteral("loudspeaker"),
                         QStringLiteral("try_again"),
                         QStringLiteral("review_none")};
    for (const char* s : kStates)
        names << QStringLiteral("ball_%1").arg(QLatin1String(s));
    // lesson_1_normal through lesson_10_disabled: 40 names, matching the lesson pattern's range of
    // 1 to 10.
    for (int k = 1; k <= 10; ++k)
        for (const char* s : kStates)
            names << QStringLiteral("lesson_%1_%2").arg(k).arg(QLatin1String(s));
    for (const char* b : kMainButtons)
        for (const char* s : kStates)
            names << QStringLiteral("%1_%2").arg(QLatin1String(b), QLatin1String(s));
    // minimise and about_button are listed without a disabled picture, only these three states.
    for (const char* s : {"normal", "hover", "pressed"}) {
        names << QStringLiteral("minimise_%1").arg(QLatin1String(s));
        names << QStringLiteral("about_button_%1").arg(QLatin1String(s));
    }
    for (const char* s : kStates)
        names << QStringLiteral("slider_handle_%1").arg(QLatin1String(s));
    for (const char* s : {"normal", "hover", "pressed"})
        names << QStringLiteral("name_ok_%1").arg(QLatin1String(s));
    // Exactly the four names that the exitButton pattern in Paint accepts.
    for (const char* e : {"exit_yes_normal", "exit_yes_hover", "exit_no_normal", "exit_no_hover"})
        names << QLatin1String(e);
    return names;
}

} // namespace kivola
