#include "library/BookLibrary.h"

#include "app/Globals.h"
#include "app/Preferences.h"
#include "app/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivola {
namespace {

// A library is about 35 KB; anything far larger is not one.
constexpr off_t kLargestLibraryFile = 1 << 20;

constexpr std::string_view kCharacterEnd = "*^*";
constexpr std::string_view kSyllableEnd = "&*&";

// What StoredLesson gives for a missing key: no stored value can hold a line break.
constexpr std::string_view kAbsent = "\n";

bool IsDoubleByteCharacter(unsigned char lead, unsigned char trail) {
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// GBK's pinyin letters: A8A1-A8BA (ā … ê), A8BD ń, A8BE ň, A8C0 ɡ.
bool IsPinyinLetter(unsigned char lead, unsigned char trail) {
    return lead == 0xA8 &&
           ((trail >= 0xA1 && trail <= 0xBA) || trail == 0xBD || trail == 0xBE || trail == 0xC0);
}

bool IsSyllable(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z') {
            ++i;
        } else if (i + 1 < s.size() && IsPinyinLetter(c, static_cast<unsigned char>(s[i + 1]))) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Reads the file at path into out. On failure, missing says there is no such file and
// unreadable that this user may not read it.
bool ReadSmallFile(const std::string& path, std::string& out, bool& missing, bool& unreadable) {
    missing = false;
    unreadable = false;
    std::size_t size = 0;
    errno = 0; // a file that is not a regular one leaves it alone: missing
    const int fd = OpenRegularFile(path, &size);
    if (fd < 0) {
        unreadable = errno == EACCES || errno == EPERM;
        missing = !unreadable;
        return false;
    }
    bool ok = size <= static_cast<std::size_t>(kLargestLibraryFile);
    out.clear();
    char buffer[16384];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            ok = out.size() <= static_cast<std::size_t>(kLargestLibraryFile);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
        }
    }
    close(fd);
    return ok;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The folder that would hold path, or the nearest one of its parents that exists.
std::string ExistingFolderOf(std::string path) {
    for (;;) {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) {
            return ".";
        }
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
        struct stat st {};
        if (path == "/" || stat(path.c_str(), &st) == 0) {
            return path;
        }
    }
}

// Whether a write to the settings file can be expected to succeed now: a writable regular
// file that nobody holds locked, or a folder where it can be created. The write itself can
// still fail (a full disk); the file then stays as it was.
bool SettingsFileWritable() {
    const std::string path = SettingsPath;
    if (path.empty()) {
        return false;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno == ENOENT && access(ExistingFolderOf(path).c_str(), W_OK | X_OK) == 0;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0;
    // A lock held by another writer (another copy of a program) would keep every write
    // waiting and then failing: refuse at once instead.
    ok = ok && flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return ok;
}

} // namespace

std::string LibraryPath(const std::string& programDirectory) {
    return programDirectory + "/" + kLibraryFileName;
}

bool IsWellFormedLesson(std::string_view text) {
    constexpr std::size_t kCharacterBytes = 2 * kLessonCount;
    if (text.size() < kCharacterBytes + kCharacterEnd.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kCharacterBytes; i += 2) {
        if (!IsDoubleByteCharacter(static_cast<unsigned char>(text[i]),
                                   static_cast<unsigned char>(text[i + 1]))) {
            return false;
        }
    }
    if (text.substr(kCharacterBytes, kCharacterEnd.size()) != kCharacterEnd) {
        return false;
    }
    std::string_view rest = text.substr(kCharacterBytes + kCharacterEnd.size());
    for (int n = 0; n < kLessonCount; ++n) {
        // No syllable byte is an ASCII symbol, so the first "&" ends the syllable.
        const std::size_t end = rest.find(kSyllableEnd);
        if (end == std::string_view::npos || !IsSyllable(rest.substr(0, end))) {
            return false;
        }
        rest.remove_prefix(end + kSyllableEnd.size());
    }
    return rest.empty();
}

BookLibrary BookLibrary::Load(const std::string& path) {
    BookLibrary library;
    std::string text;
    bool missing = false;
    bool unreadable = false;
    if (!ReadSmallFile(path, text, missing, unreadable)) {
        library.m_state = unreadable ? State::Unreadable
                          : missing  ? State::Missing
                                     : State::Damaged;
        return library;
    }
    library.m_state = State::Damaged;
    std::vector<std::string> lines = Lines(text);
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    if (lines.size() != 1 + kBookCount * kLessonCount || lines[0] != kLibraryHeader) {
        return library;
    }
    std::vector<Book> books(kBookCount);
    for (int b = 0; b < kBookCount; ++b) {
        for (int l = 0; l < kLessonCount; ++l) {
            std::string& line = lines[1 + b * kLessonCount + l];
            if (!IsWellFormedLesson(line)) {
                return library;
            }
            books[b].lessons[l] = std::move(line);
        }
    }
    library.m_books = std::move(books);
    library.m_state = State::Loaded;
    return library;
}

int BookLibrary::BookInUse() const {
    const LessonSet stored = StoredLessons();
    for (std::size_t b = 0; b < m_books.size(); ++b) {
        bool same = true;
        for (int l = 0; same && l < kLessonCount; ++l) {
            same = stored[l] == m_books[b].lessons[l];
        }
        if (same) {
            return static_cast<int>(b) + 1;
        }
    }
    return 0;
}

LessonSet BookLibrary::BookLessons(int n) const {
    LessonSet lessons;
    if (n >= 1 && n <= static_cast<int>(m_books.size())) {
        for (int l = 0; l < kLessonCount; ++l) {
            lessons[l] = m_books[n - 1].lessons[l];
        }
    }
    return lessons;
}

bool BookLibrary::UseBook(int n) const {
    if (n < 1 || n > static_cast<int>(m_books.size())) {
        return false;
    }
    return StoreLessons(BookLessons(n), "第" + std::to_string(n) + "册");
}

std::vector<int> BookLibrary::ParentLessonsReplacedBy(const LessonSet& wanted) const {
    const LessonSet stored = StoredLessons();
    std::vector<int> lessons;
    for (int l = 0; l < kLessonCount; ++l) {
        const std::optional<std::string>& text = stored[l];
        if (!text || text->empty() || *text == BuiltInLesson(l + 1) || wanted[l] == text) {
            continue;
        }
        const bool fromBook = std::any_of(m_books.begin(), m_books.end(), [&](const Book& book) {
            return book.lessons[l] == *text;
        });
        if (!fromBook) {
            lessons.push_back(l + 1);
        }
    }
    return lessons;
}

LessonSet StoredLessons() {
    LessonSet stored;
    for (int i = 0; i < kLessonCount; ++i) {
        std::string value = StoredLesson(LessonTitle(i + 1), kAbsent);
        if (value != kAbsent) {
            stored[i] = std::move(value);
        }
    }
    return stored;
}

namespace {

// The last change of the lessons made by this program, for one step back: the ten lessons it
// replaced, the ten it stored and what it was.
struct LessonChange {
    LessonSet before;
    LessonSet after;
    std::string what;
};
std::optional<LessonChange>& LastChange() {
    static std::optional<LessonChange> change;
    return change;
}

bool WriteLessons(const LessonSet& lessons) {
    std::vector<LessonEntry> entries;
    for (int i = 0; i < kLessonCount; ++i) {
        entries.push_back({LessonTitle(i + 1), lessons[i]});
    }
    return StoreLessonGroup(entries);
}

} // namespace

bool StoreLessons(const LessonSet& wanted, std::string_view what) {
    if (!SettingsFileWritable()) {
        return false;
    }
    const LessonSet before = StoredLessons();
    if (before == wanted) {
        return true;
    }
    if (!WriteLessons(wanted)) {
        return false;
    }
    LastChange() = LessonChange{before, wanted, std::string(what)};
    return true;
}

bool RestoreBuiltInLessons() {
    return StoreLessons(LessonSet{}, "原来的十课");
}

std::string KeptLessonsWhat() {
    const std::optional<LessonChange>& change = LastChange();
    // Changed again since (the lesson editor, another program): nothing to take back.
    return change && StoredLessons() == change->after ? change->what : std::string();
}

bool UndoLessonChange() {
    if (KeptLessonsWhat().empty() || !SettingsFileWritable()) {
        return false;
    }
    if (!WriteLessons(LastChange()->before)) {
        return false;
    }
    LastChange().reset();
    return true;
}

bool HasStoredLessons() {
    for (const auto& lesson : StoredLessons()) {
        if (lesson && !lesson->empty()) {
            return true;
        }
    }
    return false;
}

} // namespace kivola
