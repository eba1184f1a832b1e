#pragma once
// The page 课本 of the parents' centre: the 35 books of the library, each with its ten
// lessons' characters and how many of them the child knows; 用这一册 stores the chosen book's
// ten lessons as the child's lessons, 恢复原来的课程 brings the built-in lessons back, 撤销 the
// lessons the last change replaced. Before lessons a parent wrote are replaced, the page asks.
// The page says which book is in use, and, in a message box, when the lessons could not be
// saved. It says where the books' order comes from; a click on a character shows its words
// and picture.

#include "library/BookLibrary.h"
#include "library/WordBook.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kivola {

class BookTile;
class BookView;
class WordPanel;

class BookPage : public QWidget {
    Q_OBJECT
public:
    explicit BookPage(QWidget* parent = nullptr);

    // Characters (UTF-8, one each) the child knows; each book shows how many of its own the
    // child knows.
    void SetKnownCharacters(const QSet<QString>& known);
    // Reads the library and the settings file again (which book is in use).
    void Refresh();

    // The library file the page reads (by default 课本.dat beside the program); reads it.
    void SetLibraryPath(const std::string& path);

    // The book shown with its lessons (1..35), 0 when the library has no books.
    int SelectedBook() const { return m_selected; }
    void SelectBook(int n);
    // The book whose lessons are stored, 0 when none is.
    int BookInUse() const { return m_inUse; }
    // How many of book n's characters the child knows.
    int KnownCount(int n) const;
    // The line under the title: which lessons the child has, or what is wrong.
    QString StatusText() const;
    // Where the books' order and readings come from.
    QString SourceText() const;

    // The word book the page reads (by default 词语.dat beside the program, its pictures in
    // the folder beside it); reads it.
    void SetWordBookPath(const std::string& path, const std::string& pictureFolder);
    // Shows a character's words and picture under the book (UTF-8, one character).
    void PickCharacter(const QString& character);
    QString PickedCharacter() const;
    // The words shown for the picked character ("学习 xuéxí　学生 xuéshēng"), empty when none;
    // the file name of its picture, empty when none.
    QString WordsShown() const;
    QString PictureShown() const;

    // Reads which lessons are stored again (after another page or program changed them).
    void UpdateState();

    // Asks the parent before lessons they wrote are replaced: the question's text in, true
    // for going on. By default a modal message box named "bookPageQuestion".
    void SetAsk(std::function<bool(const QString&)> ask) { m_ask = std::move(ask); }

signals:
    // The stored lessons were changed on this page.
    void LessonsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnUse();
    void OnRestore();
    void OnUndo();
    // Whether wanted may replace the stored lessons: asks when it replaces lessons a parent
    // wrote; doing names the change ("用第3册").
    bool MayReplace(const LessonSet& wanted, const QString& doing);
    void ShowFailure(const QString& text);
    void ShowSelectedTile();

    std::string m_libraryPath;
    BookLibrary m_library;
    WordBook m_words;
    std::string m_pictureFolder;
    std::vector<QString> m_characters; // each book's 100 characters
    QSet<QString> m_known;
    int m_selected = 0;
    int m_inUse = 0;
    bool m_storedLessons = false;

    QLabel* m_status = nullptr;
    QLabel* m_source = nullptr;
    WordPanel* m_wordPanel = nullptr;
    QScrollArea* m_shelf = nullptr;
    std::vector<BookTile*> m_tiles;
    BookView* m_view = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_undo = nullptr;
    std::function<bool(const QString&)> m_ask;
};

} // namespace kivola
