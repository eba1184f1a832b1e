/*
 * Builds the library page: a scrolling shelf of book tiles, a view of the chosen book's lessons, a
 * panel for the picked character's words and picture, a status text and buttons that change the
 * child's lessons. Refresh reloads the library, caches each book's characters, rebuilds the shelf
 * and reselects a book. SelectBook opens a book and picks its first character, and clicks in the
 * view come back through PickCharacter. The use, restore and undo actions ask before overwriting
 * the parent's own lessons, report failures in a message box and emit LessonsChanged when they
 * succeed.
 */
#include "ui/library/BookPage.h"

#include "app/GbkQt.h"
#include "app/Settings.h"
#include "assets/ArtKit.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStringList>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kivola {
namespace {

// Ten lessons of kLessonCount characters each; shown as the denominator of each tile's known
// count.
constexpr int kCharactersPerBook = 10 * kLessonCount;
constexpr int kTitleHeight = 58;
// The shelf's minimum width below gives each of the four columns 100 px for the 96 px tiles.
constexpr int kShelfColumns = 4;

const QColor kInk(70, 50, 30);
const QColor kKnownInk(40, 140, 50);
const QColor kLine(214, 168, 96);

QString BookName(int n) {
    return QStringLiteral("第%1册").arg(n);
}

// The cover colour of a book: the stages of about 200, 600 and 1,300 characters read as
// green, blue, orange and red covers.
QColor CoverColour(int n) {
    // Books 1 and 2 are green, 3 to 6 blue, 7 to 13 orange and 14 onward red.
    if (n <= 2) {
        return QColor(120, 190, 90);
    }
    if (n <= 6) {
        return QColor(100, 160, 220);
    }
    if (n <= 13) {
        return QColor(240, 160, 70);
    }
    return QColor(215, 100, 100);
}

// The ten characters of a LessonText as text.
QString LessonCharacters(const std::string& lesson) {
    // Takes at most the first 2 * kLessonCount bytes and converts them with ToQ; substr clamps, so
    // a shorter lesson yields fewer characters.
    return ToQ(std::string_view(lesson).substr(0, 2 * kLessonCount));
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // autoDefault is off, so Enter never presses these buttons.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    QFont font = art::KaiFont(20);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(255,255,240); background: qlineargradient(x1:0,y1:0,x2:0,y2:1,"
        "stop:0 rgb(120,190,90), stop:1 rgb(70,150,60)); border: 2px solid rgb(60,120,40);"
        " border-radius: 12px; padding: 4px 18px; }"
        "QPushButton:hover { background: qlineargradient(x1:0,y1:0,x2:0,y2:1,"
        "stop:0 rgb(140,210,110), stop:1 rgb(90,170,70)); }"
        "QPushButton:disabled { color: rgb(240,240,230); background: rgb(190,190,180);"
        " border-color: rgb(160,160,150); }"));
    return button;
}

} // namespace

// One book on the shelf: a painted cover with its name, its first lesson, how many of its
// characters the child knows and, when its lessons are stored, a ribbon.
class BookTile : public QAbstractButton {
public:
    BookTile(int n, QString preview, QWidget* parent)
        : QAbstractButton(parent), m_number(n), m_preview(std::move(preview)) {
        setObjectName(QStringLiteral("bookTile%1").arg(n));
        // Checkable and auto-exclusive among the shelf's tiles, so checking one tile unchecks the
        // previously chosen one.
        setCheckable(true);
        setAutoExclusive(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(96, 112);
        setToolTip(BookName(n));
    }
    void SetKnown(int known) {
        m_known = known;
        update();
    }
    void SetInUse(bool inUse) {
        m_inUse = inUse;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        art::Smooth(p);
        // The cover is inset from the tile. The cream page block is the same rectangle shifted 3
        // px down and right, drawn first so it shows only at two edges.
        const QRectF cover = QRectF(rect()).adjusted(6, 5, -5, -5);
        const QColor colour = CoverColour(m_number);
        // Only the chosen book gets the glow and the thicker outline.
        if (isChecked()) {
            art::Glow(p, cover.center(), cover.width() * 0.75,
                      {{0, QColor(255, 230, 120, 200)}, {1, QColor(255, 230, 120, 0)}});
        }
        // Pages showing at the side, then the cover with a darker spine.
        p.setPen(art::Line(kLine, 1));
        p.setBrush(QColor(255, 252, 238));
        p.drawRoundedRect(cover.translated(3, 3), 5, 5);
        p.setPen(art::Line(colour.darker(150), isChecked() ? 2.5 : 1.5));
        p.setBrush(art::Linear(cover.topLeft(), cover.bottomRight(),
                               {{0, colour.lighter(120)}, {1, colour}}));
        p.drawRoundedRect(cover, 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(colour.darker(130));
        p.drawRoundedRect(QRectF(cover.left(), cover.top(), 8, cover.height()), 4, 4);
        // A cream label with the book's name.
        const QRectF label(cover.left() + 14, cover.top() + 8, cover.width() - 22, 30);
        p.setBrush(QColor(255, 252, 238));
        p.setPen(art::Line(colour.darker(140), 1));
        p.drawRoundedRect(label, 4, 4);
        p.setPen(kInk);
        p.setFont(art::KaiFont(17));
        p.drawText(label, Qt::AlignCenter, BookName(m_number));
        p.setPen(QColor(255, 255, 240));
        p.setFont(art::KaiFont(14));
        p.drawText(QRectF(label.left(), label.bottom() + 4, label.width(), 20), Qt::AlignCenter,
                   m_preview);
        p.setFont(art::KaiFont(14));
        p.drawText(QRectF(label.left(), cover.bottom() - 26, label.width(), 20), Qt::AlignCenter,
                   QStringLiteral("认识%1/%2").arg(m_known).arg(kCharactersPerBook));
        if (m_inUse) {
            const QRectF ribbon(cover.right() - 34, cover.top() - 3, 30, 20);
            p.setPen(art::Line(QColor(150, 40, 40), 1));
            p.setBrush(QColor(230, 70, 60));
            p.drawRoundedRect(ribbon, 4, 4);
            p.setPen(QColor(255, 255, 240));
            p.setFont(art::KaiFont(13));
            p.drawText(ribbon, Qt::AlignCenter, QStringLiteral("在用"));
        }
    }

private:
    int m_number;
    QString m_preview;
    int m_known = 0;
    bool m_inUse = false;
};

// The chosen book opened: its ten lessons, each a row of ten characters with their pinyin;
// characters the child knows are green. A click on a character picks it (it gets a ring).
class BookView : public QWidget {
public:
    explicit BookView(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("bookView"));
        setMinimumSize(480, 300);
        setCursor(Qt::PointingHandCursor);
    }
    // Keeps pointers, not copies, so the book and the known set must stay alive while the view
    // shows them.
    void Show(int n, const Book* book, const QSet<QString>* known) {
        m_number = n;
        m_book = book;
        m_known = known;
        update();
    }
    void SetPicked(const QString& character) {
        m_picked = character;
        update();
    }
    void OnPick(std::function<void(const QString&)> pick) { m_pick = std::move(pick); }
    // Where the character of lesson l (0-9), place c (0-9) is drawn.
    QRectF CellRect(int l, int c) const {
        // The grid leaves 46 px at the top for the book name, 86 px on the left for lesson titles
        // and margins of 14 px right and 10 px bottom; the rest is split into kLessonCount rows
        // and columns. On a 600 px card starting at 0, cells start at x = 86 and are 50 px wide.
        const QRectF card = Card();
        const double top = card.top() + 46;
        const double rowHeight = (card.bottom() - 10 - top) / kLessonCount;
        const double left = card.left() + 86;
        const double cell = (card.right() - 14 - left) / kLessonCount;
        return QRectF(left + c * cell, top + l * rowHeight, cell, rowHeight);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (m_book == nullptr || event->button() != Qt::LeftButton) {
            return;
        }
        for (int l = 0; l < kLessonCount; ++l) {
            for (int c = 0; c < kLessonCount; ++c) {
                // Uses the same rectangles as painting, so a click lands on the character drawn
                // there; the first hit ends the search.
                if (CellRect(l, c).contains(event->position())) {
                    // mid gives an empty string past the end of a short lesson, and then nothing
                    // is picked.
                    const QString character = LessonCharacters(m_book->lessons[l]).mid(c, 1);
                    if (!character.isEmpty() && m_pick) {
                        m_pick(character);
                    }
                    return;
                }
            }
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        art::Smooth(p);
        const QRectF card = Card();
        art::PaperCard(p, card);
        if (m_book == nullptr) {
            p.setPen(QColor(150, 120, 80));
            p.setFont(art::KaiFont(22));
            p.drawText(card, Qt::AlignCenter, QStringLiteral("这里没有书可看"));
            return;
        }
        p.setPen(kInk);
        p.setFont(art::KaiFont(24));
        p.drawText(QRectF(card.left(), card.top() + 8, card.width(), 32), Qt::AlignCenter,
                   BookName(m_number));
        for (int l = 0; l < kLessonCount; ++l) {
            const std::string& lesson = m_book->lessons[l];
            const QString characters = LessonCharacters(lesson);
            const std::vector<std::string> pinyin = LessonPinyinList(lesson);
            const QRectF row = CellRect(l, 0);
            const double rowHeight = row.height();
            // Every other lesson row gets a pale band, starting with the first.
            if (l % 2 == 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(250, 232, 190, 110));
                p.drawRoundedRect(QRectF(card.left() + 10, row.top(), card.width() - 20, rowHeight),
                                  6, 6);
            }
            p.setPen(QColor(120, 90, 50));
            p.setFont(art::KaiFont(16));
            p.drawText(QRectF(card.left() + 14, row.top(), 70, rowHeight), Qt::AlignVCenter,
                       ToQ(LessonTitle(l + 1)));
            for (int c = 0; c < characters.size() && c < kLessonCount; ++c) {
                const QString character = characters.mid(c, 1);
                const bool known = m_known != nullptr && m_known->contains(character);
                const QRectF box = CellRect(l, c);
                // The ring follows the character itself, so every place it appears in the book is
                // ringed.
                if (character == m_picked) {
                    p.setPen(art::Line(QColor(230, 120, 40), 2));
                    p.setBrush(QColor(255, 240, 200, 200));
                    p.drawRoundedRect(box.adjusted(2, 1, -2, -1), 6, 6);
                }
                p.setPen(known ? kKnownInk : kInk);
                // The character sits in the upper 64% of its cell, and the pinyin starts at 62% of
                // the row height.
                p.setFont(art::KaiFont(static_cast<int>(rowHeight * 0.52)));
                p.drawText(box.adjusted(0, 0, 0, -rowHeight * 0.36),
                           Qt::AlignHCenter | Qt::AlignBottom, character);
                p.setPen(QColor(0, 110, 140));
                // The pinyin fits the lower part of the row however short the page makes it.
                QFont latin = art::RoundFont(11);
                latin.setBold(false);
                // For example, a 40 px row gives 13 px pinyin; a 20 px row would give 6 px, raised
                // to 9.
                latin.setPixelSize(std::clamp(static_cast<int>(rowHeight * 0.34), 9, 15));
                p.setFont(latin);
                p.drawText(box.adjusted(0, rowHeight * 0.62, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                           ToQ(pinyin[c]));
            }
        }
    }

private:
    QRectF Card() const { return QRectF(rect()).adjusted(4, 2, -6, -6); }

    int m_number = 0;
    const Book* m_book = nullptr;
    const QSet<QString>* m_known = nullptr;
    QString m_picked;
    std::function<void(const QString&)> m_pick;
};

// The picked character with its picture and its words, each with its pinyin.
class WordPanel : public QWidget {
public:
    explicit WordPanel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("wordPanel"));
        setFixedHeight(104);
    }
    void Show(const QString& character, const CharacterWords* words, const QString& picture) {
        m_character = character;
        m_words.clear();
        if (words != nullptr) {
            for (const Word& word : words->words) {
                m_words.push_back({ToQString(word.text), ToQString(word.pinyin)});
            }
        }
        // The name is cleared if the picture cannot be loaded, including an empty path.
        // PictureShown therefore names only a picture that is actually drawn.
        m_pictureName = words != nullptr ? ToQString(words->picture) : QString();
        m_picture.load(picture);
        if (!m_picture.isValid()) {
            m_pictureName.clear();
        }
        update();
    }
    QString WordsText() const {
        QStringList parts;
        for (const auto& [word, pinyin] : m_words) {
            parts << word + QStringLiteral(" ") + pinyin;
        }
        // Entries are joined with an ideographic space.
        return parts.join(QStringLiteral("　"));
    }
    QString PictureName() const { return m_pictureName; }
    QString Character() const { return m_character; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        art::Smooth(p);
        const QRectF card = QRectF(rect()).adjusted(4, 2, -6, -4);
        art::PaperCard(p, card);
        if (m_character.isEmpty()) {
            return;
        }
        const QRectF glyph(card.left() + 12, card.top() + 6, 84, card.height() - 12);
        p.setPen(kInk);
        p.setFont(art::KaiFont(70));
        p.drawText(glyph, Qt::AlignCenter, m_character);
        double x = glyph.right() + 10;
        if (m_picture.isValid()) {
            // A square picture that is 20 px shorter than the card; the word text then starts 16
            // px to its right.
            const double side = card.height() - 20;
            m_picture.render(&p, QRectF(x, card.top() + 10, side, side));
            x += side + 16;
        }
        const QRectF text(x, card.top() + 8, card.right() - x - 10, card.height() - 16);
        if (m_words.empty()) {
            p.setPen(QColor(150, 120, 80));
            p.setFont(art::KaiFont(20));
            p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("这个字还没有词语"));
            return;
        }
        const double line = text.height() / 2;
        // Only the first two words are painted, one per half of the text area, while WordsText
        // lists them all.
        for (std::size_t i = 0; i < m_words.size() && i < 2; ++i) {
            const QRectF row(text.left(), text.top() + i * line, text.width(), line);
            p.setPen(kInk);
            p.setFont(art::KaiFont(30));
            const QString& word = m_words[i].first;
            p.drawText(row, Qt::AlignVCenter | Qt::AlignLeft, word);
            // The word's measured width puts its pinyin 14 px after it on the same row.
            const double wordWidth = QFontMetricsF(p.font()).horizontalAdvance(word);
            QFont latin = art::RoundFont(18);
            latin.setBold(false);
            p.setFont(latin);
            p.setPen(QColor(0, 110, 140));
            p.drawText(row.adjusted(wordWidth + 14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       m_words[i].second);
        }
    }

private:
    static QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }

    QString m_character;
    std::vector<std::pair<QString, QString>> m_words;
    QString m_pictureName;
    QSvgRenderer m_picture;
};

BookPage::BookPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bookPage"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setFont(art::KaiFont(19));
    m_status->setStyleSheet(QStringLiteral("color: rgb(70,50,30);"));
    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("sourceLabel"));
    m_source->setTextFormat(Qt::PlainText);
    m_source->setWordWrap(true);
    m_source->setFont(art::KaiFont(15));
    m_source->setStyleSheet(QStringLiteral("color: rgb(110,85,50);"));
    m_source->setText(
        QStringLiteral("书里字的顺序来自教育部《义务教育语文课程标准（2022年版）》（2022年）："
                       "第1～3册是附录4“识字、写字教学基本字表”的300个字，先是孩子看得见、"
                       "能组成词的字；第4～25册是附录5“常用字表一”的其余字，第26～35册是"
                       "“常用字表二”，都按常用程度排。多音字标孩子在常用词里最先听到的读音。"
                       "点一个字，看它的词语和图画。"));

    m_shelf = new QScrollArea(this);
    m_shelf->setObjectName(QStringLiteral("bookShelf"));
    m_shelf->setWidgetResizable(true);
    m_shelf->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_shelf->setFrameShape(QFrame::NoFrame);
    m_shelf->setStyleSheet(
        QStringLiteral("QScrollArea, #bookShelfInside { background: transparent; }"));
    // Four 100 px columns plus 20 px, for the tiles and a vertical scroll bar.
    m_shelf->setMinimumWidth(kShelfColumns * 100 + 20);

    m_view = new BookView(this);
    // Clicks on characters in the view go through the same path as programmatic picks.
    m_view->OnPick([this](const QString& character) { PickCharacter(character); });
    m_wordPanel = new WordPanel(this);
    m_use = MakeButton(this, QStringLiteral("useBookButton"), QStringLiteral("用这一册"));
    m_restore = MakeButton(this, QStringLiteral("restoreButton"), QStringLiteral("恢复原来的课程"));
    connect(m_use, &QPushButton::clicked, this, [this] { OnUse(); });
    m_undo = MakeButton(this, QStringLiteral("undoButton"), QStringLiteral("撤销"));
    connect(m_restore, &QPushButton::clicked, this, [this] { OnRestore(); });
    connect(m_undo, &QPushButton::clicked, this, [this] { OnUndo(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_use);
    buttons->addSpacing(24);
    buttons->addWidget(m_restore);
    buttons->addSpacing(24);
    buttons->addWidget(m_undo);
    buttons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_view, 1);
    right->addWidget(m_wordPanel);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(m_shelf, 0);
    body->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    // The top margin leaves the kTitleHeight band free for the title that paintEvent draws.
    page->setContentsMargins(16, kTitleHeight, 16, 14);
    page->addWidget(m_status);
    page->addWidget(m_source);
    page->addLayout(body, 1);

    const std::string programDirectory = ProgramDirectory();
    m_words.Load(WordBookPath(programDirectory));
    m_pictureFolder = PictureFolderPath(programDirectory);
    // Runs Refresh, so the page starts with the library loaded and, if it loaded, a book selected.
    SetLibraryPath(LibraryPath(programDirectory));
}

void BookPage::SetWordBookPath(const std::string& path, const std::string& pictureFolder) {
    m_words.Load(path);
    m_pictureFolder = pictureFolder;
    // Picks the current character again so the panel shows its entry from the new word book.
    PickCharacter(PickedCharacter());
}

void BookPage::PickCharacter(const QString& character) {
    const std::string utf8 = character.toStdString();
    // An empty character skips the lookup, which clears the panel.
    const CharacterWords* words = character.isEmpty() ? nullptr : m_words.Find(utf8);
    QString picture;
    if (words != nullptr && !words->picture.empty()) {
        picture = QString::fromStdString(m_pictureFolder + "/" + words->picture);
    }
    m_wordPanel->Show(character, words, picture);
    m_view->SetPicked(character);
}

QString BookPage::PickedCharacter() const {
    return m_wordPanel->Character();
}

QString BookPage::WordsShown() const {
    return m_wordPanel->WordsText();
}

QString BookPage::PictureShown() const {
    return m_wordPanel->PictureName();
}

QString BookPage::SourceText() const {
    return m_source->text();
}

void BookPage::SetLibraryPath(const std::string& path) {
    m_libraryPath = path;
    Refresh();
}

void BookPage::Refresh() {
    // Saved before the reload so the same book can be selected again afterwards.
    const int selected = m_selected;
    m_library = BookLibrary::Load(m_libraryPath);
    m_characters.clear();
    for (const Book& book : m_library.Books()) {
        QString characters;
        for (const std::string& lesson : book.lessons) {
            // Each book's lessons concatenated into one string, for KnownCount.
            characters += LessonCharacters(lesson);
        }
        m_characters.push_back(characters);
    }

    // A new shelf of tiles for the books there are now.
    auto* inside = new QWidget;
    inside->setObjectName(QStringLiteral("bookShelfInside"));
    auto* grid = new QGridLayout(inside);
    grid->setSpacing(4);
    grid->setContentsMargins(0, 0, 0, 0);
    // The old tile pointers are dropped here because setWidget below destroys the old shelf.
    m_tiles.clear();
    const auto& books = m_library.Books();
    for (std::size_t b = 0; b < books.size(); ++b) {
        const int n = static_cast<int>(b) + 1;
        // n is 1-based; the preview is the first five characters of the first lesson.
        auto* tile = new BookTile(n, LessonCharacters(books[b].lessons[0]).left(5), inside);
        connect(tile, &QAbstractButton::clicked, this, [this, n] { SelectBook(n); });
        // Row-major with four columns: book 6 (b = 5) goes to row 1, column 1.
        grid->addWidget(tile, static_cast<int>(b) / kShelfColumns,
                        static_cast<int>(b) % kShelfColumns);
        m_tiles.push_back(tile);
    }
    // An empty stretching row under the tiles keeps them packed at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    m_shelf->setWidget(inside); // deletes the old shelf

    UpdateState();
    if (m_library.GetState() != BookLibrary::State::Loaded) {
        m_selected = 0;
        m_view->Show(0, nullptr, nullptr);
        PickCharacter(QString());
    } else {
        // Prefers the book selected before the reload, then the book in use, then book 1.
        SelectBook(selected != 0 ? selected : (m_inUse != 0 ? m_inUse : 1));
    }
    // New tiles start with a count of 0, so the known set is applied to them again.
    SetKnownCharacters(m_known);
}

void BookPage::SetKnownCharacters(const QSet<QString>& known) {
    m_known = known;
    for (std::size_t b = 0; b < m_tiles.size(); ++b) {
        m_tiles[b]->SetKnown(KnownCount(static_cast<int>(b) + 1));
    }
    m_view->update();
}

int BookPage::KnownCount(int n) const {
    // n is 1-based; anything outside the cached books counts 0.
    if (n < 1 || n > static_cast<int>(m_characters.size())) {
        return 0;
    }
    const QString& characters = m_characters[n - 1];
    int count = 0;
    for (int i = 0; i < characters.size(); ++i) {
        // Counts positions, so a known character that appears twice in the book counts twice.
        count += m_known.contains(characters.mid(i, 1)) ? 1 : 0;
    }
    return count;
}

void BookPage::SelectBook(int n) {
    if (n < 1 || n > static_cast<int>(m_tiles.size())) {
        return;
    }
    m_selected = n;
    m_tiles[n - 1]->setChecked(true);
    // A new shelf is laid out when events run next.
    QTimer::singleShot(0, this, [this] { ShowSelectedTile(); });
    m_view->Show(n, &m_library.Books()[n - 1], &m_known);
    // Picks the first character of lesson one, so the word panel always matches the opened book.
    PickCharacter(LessonCharacters(m_library.Books()[n - 1].lessons[0]).left(1));
    m_use->setEnabled(true);
}

void BookPage::ShowSelectedTile() {
    // Before the page is shown the tiles have no places yet: showEvent calls again.
    if (m_selected >= 1 && m_selected <= static_cast<int>(m_tiles.size()) && isVisible()) {
        // Scrolls only as far as needed to show the tile, with an 8 px margin.
        m_shelf->ensureWidgetVisible(m_tiles[m_selected - 1], 8, 8);
    }
}

void BookPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Delayed so the shelf has its layout before the chosen tile is scrolled into view.
    QTimer::singleShot(0, this, [this] { ShowSelectedTile(); });
}

QString BookPage::StatusText() const {
    return m_status->text();
}

void BookPage::UpdateState() {
    // 0 means no book is in use, which no 1-based tile matches.
    m_inUse = m_library.BookInUse();
    m_storedLessons = HasStoredLessons();
    for (std::size_t b = 0; b < m_tiles.size(); ++b) {
        m_tiles[b]->SetInUse(static_cast<int>(b) + 1 == m_inUse);
    }
    // Using a book needs a loaded library. Restore needs stored lessons, and undo needs kept
    // lessons, whose description becomes the tooltip.
    m_use->setEnabled(m_library.GetState() == BookLibrary::State::Loaded);
    m_restore->setEnabled(m_storedLessons);
    const QString kept = QString::fromStdString(KeptLessonsWhat());
    m_undo->setEnabled(!kept.isEmpty());
    m_undo->setToolTip(kept.isEmpty() ? QString()
                                      : QStringLiteral("找回换成“%1”以前的十课").arg(kept));

    QString text;
    switch (m_library.GetState()) {
    case BookLibrary::State::Missing:
        text = QStringLiteral("找不到课本文件“课本.dat”，请重新安装本程序。孩子的课程没有改动。");
        break;
    case BookLibrary::State::Unreadable:
        text = QStringLiteral("课本文件“课本.dat”读不出来：没有读取它的权限。请看看文件的权限，"
                              "或者重新安装本程序。孩子的课程没有改动。");
        break;
    case BookLibrary::State::Damaged:
        text = QStringLiteral("课本文件“课本.dat”已经损坏，请重新安装本程序。孩子的课程没有改动。");
        break;
    case BookLibrary::State::Loaded:
        break;
    }
    // The line break separates a library error from the lesson status that follows it.
    if (!text.isEmpty()) {
        text += QStringLiteral("\n");
    }
    // The first case that applies wins: a book in use, changed lessons while the library is
    // unreadable, lessons edited in the lesson editor, and otherwise the original lessons.
    if (m_inUse != 0) {
        text += QStringLiteral("孩子现在学的是%1。点一本书看它的十课，再点“用这一册”换书。")
                    .arg(BookName(m_inUse));
    } else if (m_storedLessons && m_library.GetState() != BookLibrary::State::Loaded) {
        text += QStringLiteral("孩子现在学的不是原来的十课。");
    } else if (m_storedLessons) {
        text += QStringLiteral("孩子现在学的是在课程编辑里改过的课程。");
    } else {
        text += QStringLiteral("孩子现在学的是原来的十课。点一本书看它的十课，再点“用这一册”。");
    }
    m_status->setText(text);
}

bool BookPage::MayReplace(const LessonSet& wanted, const QString& doing) {
    // The 1-based numbers of the parent's own lessons that wanted would replace. If there are
    // none, nothing is asked.
    const std::vector<int> lessons = m_library.ParentLessonsReplacedBy(wanted);
    if (lessons.empty()) {
        return true;
    }
    const LessonSet stored = StoredLessons();
    QStringList names;
    for (int n : lessons) {
        // Each lesson is named by its title and its stored characters; value_or gives an empty
        // string when that lesson has no stored text.
        names << QStringLiteral("%1（%2）")
                     .arg(ToQ(LessonTitle(n)), LessonCharacters(stored[n - 1].value_or("")));
    }
    const QString question =
        QStringLiteral("%1会换掉您自己写的课：%2。\n换掉以后，可以点“撤销”找回来。要换吗？")
            .arg(doing, names.join(QStringLiteral("、")));
    // When m_ask is set it answers in place of the message box.
    if (m_ask) {
        return m_ask(question);
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("换课"), question, QMessageBox::NoButton,
                    this);
    box.setObjectName(QStringLiteral("bookPageQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("换"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("不换"), QMessageBox::RejectRole);
    box.exec();
    // clickedButton is null if the box is closed any other way, so only 换 counts as yes.
    return box.clickedButton() == yes;
}

void BookPage::OnUse() {
    if (m_selected == 0) {
        return;
    }
    // The settings file may have changed since the page last looked (the lesson editor).
    if (!MayReplace(m_library.BookLessons(m_selected),
                    QStringLiteral("用%1").arg(BookName(m_selected)))) {
        return;
    }
    // The state is refreshed even on failure, so the buttons and text reflect the settings as they
    // now are.
    if (!m_library.UseBook(m_selected)) {
        UpdateState();
        ShowFailure(QStringLiteral("没能保存%1的课程：设置文件只读，或者正被别的程序使用。"
                                   "孩子的课程没有改动。")
                        .arg(BookName(m_selected)));
        return;
    }
    UpdateState();
    emit LessonsChanged();
}

void BookPage::OnRestore() {
    // An empty set asks about every parent lesson that restoring the built-in lessons would
    // replace.
    if (!MayReplace(LessonSet{}, QStringLiteral("恢复原来的课程"))) {
        return;
    }
    if (!RestoreBuiltInLessons()) {
        UpdateState();
        ShowFailure(QStringLiteral("没能恢复原来的课程：设置文件只读，或者正被别的程序使用。"
                                   "孩子的课程没有改动。"));
        return;
    }
    UpdateState();
    emit LessonsChanged();
}

void BookPage::OnUndo() {
    // Undo does not ask first, because it only brings back earlier lessons.
    if (!UndoLessonChange()) {
        UpdateState();
        ShowFailure(QStringLiteral("没能找回原来的课程：设置文件只读，或者正被别的程序使用。"
                                   "孩子的课程没有改动。"));
        return;
    }
    UpdateState();
    emit LessonsChanged();
}

void BookPage::ShowFailure(const QString& text) {
    // Opened with open rather than exec, so it does not block the caller; WA_DeleteOnClose deletes
    // it once it is dismissed.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("注意"), text,
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("bookPageMessage"));
    box->setTextFormat(Qt::PlainText);
    box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void BookPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    art::Smooth(p);
    // A vertical green gradient, with the page title painted in the band the layout's top margin
    // keeps free.
    p.fillRect(rect(), art::Linear(QPointF(0, 0), QPointF(0, height()),
                                   {{0, QColor(236, 248, 226)}, {1, QColor(214, 238, 196)}}));
    art::Title(p, QRectF(0, 4, width(), kTitleHeight - 8), QStringLiteral("课本"), 40);
}

} // namespace kivola
