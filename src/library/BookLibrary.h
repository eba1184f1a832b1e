#pragma once
// The library of lessons "课本.dat": 35 books (第1册 to 第35册) of ten lessons, each lesson a
// LessonText in GBK, made by the build from the 3,500 common characters. Using a book writes
// its ten lessons into the settings file where the lesson editor keeps lessons (section
// "学习数据", keys "第一课" to "第十课"); restoring removes those keys so that the built-in
// lessons return. Both change all ten keys or none, in one replacement of the file, and keep
// the ten they replaced for one step back while the program runs.

#include "lessons/LessonText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivola {

inline constexpr int kBookCount = 35;
// The library file's name (UTF-8, as the file system spells it), beside the program.
inline constexpr char kLibraryFileName[] = "课本.dat";
// Its first line.
inline constexpr char kLibraryHeader[] = "KIVOLA-LIBRARY 1";

std::string LibraryPath(const std::string& programDirectory);

// One book: ten LessonTexts (GBK), lesson 1 first.
struct Book {
    std::array<std::string, kLessonCount> lessons;
};

// The ten lessons as the settings file holds them: a text, or nothing for no key.
using LessonSet = std::array<std::optional<std::string>, kLessonCount>;
LessonSet StoredLessons();

// True for a LessonText as the lesson editor writes one: ten double-byte GBK characters, "*^*",
// then ten syllables of lower-case ASCII letters and GBK's pinyin letters (ā … ê, ń, ň, ɡ),
// each followed by "&*&", and nothing else.
bool IsWellFormedLesson(std::string_view text);

class BookLibrary {
public:
    enum class State {
        Loaded,
        Missing,    // no file of that name (or something else than a regular file)
        Unreadable, // a file this user may not read (its permission, or its folder's)
        Damaged,    // a file that is not a whole library
    };

    // Reads the library file. A missing or damaged file gives a library without books in
    // that state; nothing is thrown.
    static BookLibrary Load(const std::string& path);

    State GetState() const { return m_state; }
    // kBookCount books when Loaded, none otherwise; book n is Books()[n - 1].
    const std::vector<Book>& Books() const { return m_books; }

    // The book (1..kBookCount) whose ten lessons equal the lessons stored in the settings
    // file, or 0 when none does.
    int BookInUse() const;

    // Stores book n's ten lessons. False (and the stored lessons as they were) when n is not
    // a book of the library or the settings file cannot be written.
    bool UseBook(int n) const;

    // The lessons (1..10) that a parent wrote (with the lesson editor or as a review) and that
    // wanted would replace: stored with a text that is neither the built-in lesson nor the
    // same lesson of any book.
    std::vector<int> ParentLessonsReplacedBy(const LessonSet& wanted) const;
    // Book n's ten lessons as a LessonSet (empty for a number outside the library).
    LessonSet BookLessons(int n) const;

private:
    State m_state = State::Missing;
    std::vector<Book> m_books;
};

// Makes the ten stored lessons `wanted`, in one replacement of the settings file, and keeps
// the ten they replace (in this program, until it ends) for UndoLessonChange, with `what`
// (UTF-8: "第3册", "复习课") saying what replaced them. Nothing is written when nothing
// changes. False (and the file as it was) when the settings file cannot be written.
bool StoreLessons(const LessonSet& wanted, std::string_view what);

// Removes the ten stored lessons, so that the built-in ones return. False (and the stored
// lessons as they were) when the settings file cannot be written.
bool RestoreBuiltInLessons();

// What replaced the lessons that one step back brings back (UTF-8); empty when nothing is kept,
// or when the lessons were changed again since by another way (the lesson editor).
std::string KeptLessonsWhat();
// Puts back the ten lessons the last StoreLessons replaced, and forgets them. False when
// nothing is kept or the settings file cannot be written.
bool UndoLessonChange();

// True when any of the ten lessons is stored in the settings file (a key with a text: an empty
// one stands for the built-in lesson).
bool HasStoredLessons();

} // namespace kivola
