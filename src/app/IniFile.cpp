#include "app/IniFile.h"

#include "app/Gbk.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivola {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char FoldLatin(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

enum class LineKind { Other, Section, Key };

// One line as the reader sees it. Offsets are into the text the line was taken from.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    bool empty = true;     // nothing but blanks
    std::string_view name; // section or key name, blanks dropped
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    std::size_t equals = 0; // the value's blanks lie between equals + 1 and the line's end
    std::size_t lineEnd = 0;
};

// Parses text[begin, end), a line without its line break.
ParsedLine ParseLine(std::string_view text, std::size_t begin, std::size_t end) {
    ParsedLine line;
    std::size_t p = begin;
    while (p < end && IsBlank(text[p])) {
        ++p;
    }
    if (p == end) {
        return line;
    }
    line.empty = false;
    if (text[p] == ';') {
        return line;
    }
    std::string_view content = text.substr(0, end);
    if (text[p] == '[') {
        // The name runs to the last "]" that is a character of its own, not the second
        // byte of a double-byte character.
        std::size_t close = std::string_view::npos;
        for (std::size_t i = p + 1; i < end; i += gbk::CharLength(content, i)) {
            if (text[i] == ']') {
                close = i;
            }
        }
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = Trim(text.substr(p + 1, close - p - 1));
        }
        return line;
    }
    // "=" is never the second byte of a character, so a plain search is safe.
    std::size_t equals = content.find('=', p);
    if (equals == std::string_view::npos) {
        return line;
    }
    line.kind = LineKind::Key;
    line.name = Trim(text.substr(p, equals - p));
    std::size_t vb = equals + 1;
    while (vb < end && IsBlank(text[vb])) {
        ++vb;
    }
    std::size_t ve = end;
    while (ve > vb && IsBlank(text[ve - 1])) {
        --ve;
    }
    line.valueBegin = vb;
    line.valueEnd = ve;
    line.equals = equals;
    line.lineEnd = end;
    return line;
}

// Where a key of a section lies in a file's text. Only the first section of a name counts.
struct Location {
    bool sectionFound = false;
    std::size_t lastNonEmptyEnd = 0; // end of the section's last non-empty line (header included)
    bool keyFound = false;
    std::size_t valueBegin = 0; // the value without its blanks
    std::size_t valueEnd = 0;
    std::size_t replaceBegin = 0; // what a new value replaces: all after "=" on the line
    std::size_t replaceEnd = 0;
    std::size_t lineBegin = 0; // the key's whole line with its line break
    std::size_t lineNext = 0;
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Location loc;
    section = Trim(section);
    key = Trim(key);
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        std::size_t end = pos;
        while (end < size && !IsLineBreak(text[end])) {
            ++end;
        }
        ParsedLine line = ParseLine(text, pos, end);
        if (line.kind == LineKind::Section) {
            if (loc.sectionFound) {
                return loc; // the section ended without the key
            }
            if (IniNamesEqual(line.name, section)) {
                loc.sectionFound = true;
                loc.lastNonEmptyEnd = end;
            }
        } else if (loc.sectionFound) {
            if (!line.empty) {
                loc.lastNonEmptyEnd = end;
            }
            if (line.kind == LineKind::Key && IniNamesEqual(line.name, key)) {
                loc.keyFound = true;
                loc.valueBegin = line.valueBegin;
                loc.valueEnd = line.valueEnd;
                loc.replaceBegin = line.equals + 1;
                loc.replaceEnd = line.lineEnd;
                loc.lineBegin = pos;
                loc.lineNext = end;
                if (end < size && text[end] == '\r') {
                    ++loc.lineNext;
                }
                if (loc.lineNext < size && text[loc.lineNext] == '\n') {
                    ++loc.lineNext;
                }
                return loc;
            }
        }
        pos = end;
        while (pos < size && IsLineBreak(text[pos])) {
            ++pos;
        }
    }
    return loc;
}

// Reads everything from fd into out. False on a read error.
bool ReadAllFrom(int fd, std::string& out) {
    out.clear();
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            out.clear();
            return false;
        }
    }
}

// The whole file at path. False when it is missing, not a regular file or unreadable.
// Reading takes no lock: writers replace the file by a rename, so a reader sees either
// the old file or the new one, never a half-written one.
bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    if (path.empty()) {
        return false;
    }
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the open.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAllFrom(fd, out);
    close(fd);
    return ok;
}

// The line break the file already uses; CR LF for a new file.
std::string_view LineBreakOf(std::string_view text) {
    std::size_t i = text.find_first_of("\r\n");
    if (i != std::string_view::npos && text[i] == '\n') {
        return "\n";
    }
    return "\r\n";
}

// True when the section, key and value would read back as they were written.
bool WritesBack(std::string_view section, std::string_view key, std::string_view value) {
    for (std::string_view part : {section, key, value}) {
        if (part.find_first_of("\r\n") != std::string_view::npos) {
            return false;
        }
    }
    std::string header = "[" + std::string(section) + "]";
    ParsedLine h = ParseLine(header, 0, header.size());
    if (h.kind != LineKind::Section || h.name != Trim(section)) {
        return false;
    }
    std::string entry = std::string(key) + "=" + std::string(value);
    ParsedLine e = ParseLine(entry, 0, entry.size());
    return e.kind == LineKind::Key && e.name == Trim(key);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a write replaces: a symbolic link is followed so that the link stays.
std::string WriteTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

// How long a write waits for another writer (another copy of the program) to finish.
constexpr auto kLockWait = std::chrono::seconds(10);

// The settings file opened and locked for a write: an exclusive advisory lock on the file
// itself, held across read, change and rename. Readers take no lock, so they never wait.
class LockedTarget {
public:
    LockedTarget() = default;
    ~LockedTarget() {
        if (m_fd >= 0) {
            close(m_fd); // releases the lock
        }
    }
    LockedTarget(const LockedTarget&) = delete;
    LockedTarget& operator=(const LockedTarget&) = delete;

    // Opens target (creating an empty one when it is missing) and locks it. False when
    // the file is not a writable regular file or the lock could not be had in time.
    bool Lock(const std::string& target) {
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            // O_RDWR: a file its owner made read-only stays untouched (the rename alone
            // would need only the folder's permission). O_NONBLOCK: a FIFO does not hang.
            constexpr int flags = O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
            m_created = false;
            m_fd = open(target.c_str(), flags);
            if (m_fd < 0 && errno == ENOENT) {
                m_fd = open(target.c_str(), flags | O_CREAT | O_EXCL, 0666);
                m_created = m_fd >= 0;
                if (m_fd < 0 && errno == EEXIST && std::chrono::steady_clock::now() < deadline) {
                    continue; // another writer created it first
                }
            }
            if (m_fd < 0) {
                return false;
            }
            if (fstat(m_fd, &m_stat) != 0 || !S_ISREG(m_stat.st_mode) ||
                (m_stat.st_mode & 0222) == 0) {
                // No write permission bit at all: read-only for every user, root included.
                return false;
            }
            bool locked = false;
            for (;;) {
                if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                    locked = true;
                    break;
                }
                if ((errno != EWOULDBLOCK && errno != EINTR) ||
                    std::chrono::steady_clock::now() >= deadline) {
                    break;
                }
                usleep(2000);
            }
            if (!locked) {
                return false;
            }
            // Another writer may have renamed a new file into place (or removed the file)
            // while this one waited: the lock must be on the file the name now stands for.
            struct stat now {};
            if (stat(target.c_str(), &now) == 0 && now.st_dev == m_stat.st_dev &&
                now.st_ino == m_stat.st_ino) {
                return fstat(m_fd, &m_stat) == 0; // the size and mode as they are now
            }
            close(m_fd);
            m_fd = -1;
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
        }
    }

    int Fd() const { return m_fd; }
    const struct stat& Stat() const { return m_stat; }
    // True when Lock created the (empty) file: a failed first write removes it again.
    bool Created() const { return m_created; }

private:
    int m_fd = -1;
    bool m_created = false;
    struct stat m_stat {};
};

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes temporary files earlier versions named "<file>.tmp<pid>.<n>" and left behind
// when they were killed before the rename. Called with the lock held.
void RemoveOldTemporaries(const std::string& target) {
    const std::string prefix = BaseNameOf(target) + ".tmp";
    const std::string directory = DirectoryOf(target);
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) {
            continue;
        }
        std::string_view rest = name.substr(prefix.size());
        std::size_t dot = rest.find('.');
        auto digits = [](std::string_view t) {
            return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (dot == std::string_view::npos || !digits(rest.substr(0, dot)) ||
            !digits(rest.substr(dot + 1))) {
            continue;
        }
        const std::string full = directory + "/" + std::string(name);
        struct stat st {};
        if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            unlink(full.c_str());
        }
    }
    closedir(dir);
}

// Writes data to "<target>.tmp" and renames it over target. The temporary file has a fixed
// name used only under the lock, so one left by a killed writer is replaced by the next write.
bool ReplaceFile(const std::string& target, std::string_view data, const struct stat& old) {
    const std::string temp = target + ".tmp";
    if (unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return false;
    }
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    // Keep the owner when root writes a user's file (may fail for others; that is harmless).
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // the file then belongs to the writer, as a new file would
    }
    bool ok = WriteAll(fd, data) && fchmod(fd, old.st_mode & 07777) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
    }
    return ok;
}

} // namespace

bool IniNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    std::size_t i = 0;
    while (i < a.size()) {
        if (gbk::CharLength(a, i) == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
                return false;
            }
            i += 2;
        } else {
            if (FoldLatin(a[i]) != FoldLatin(b[i])) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

std::string IniRead(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view def) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        return std::string(def);
    }
    Location loc = Locate(text, section, key);
    if (!loc.keyFound) {
        return std::string(def);
    }
    std::string_view value(text.data() + loc.valueBegin, loc.valueEnd - loc.valueBegin);
    if (value.size() > kMaxValueBytes) {
        // Cut at a character boundary so that no half character is returned.
        std::size_t cut = 0;
        while (cut < kMaxValueBytes) {
            std::size_t len = gbk::CharLength(value, cut);
            if (cut + len > kMaxValueBytes) {
                break;
            }
            cut += len;
        }
        value = value.substr(0, cut);
    }
    return std::string(value);
}

namespace {

// The text with key of section set to value: an existing value replaced, a missing key added at
// the end of its section, a missing section added at the end of the file.
std::string WithValue(const std::string& old, std::string_view section, std::string_view key,
                      std::string_view value) {
    const std::string_view eol = LineBreakOf(old);
    const Location loc = Locate(old, section, key);
    std::string out;
    out.reserve(old.size() + section.size() + key.size() + value.size() + 8);
    if (loc.keyFound) {
        out.append(old, 0, loc.replaceBegin);
        out.append(value);
        out.append(old, loc.replaceEnd, std::string::npos);
    } else if (loc.sectionFound) {
        out.append(old, 0, loc.lastNonEmptyEnd);
        out.append(eol);
        out.append(key);
        out.append("=");
        out.append(value);
        out.append(old, loc.lastNonEmptyEnd, std::string::npos);
    } else {
        out = old;
        if (!out.empty() && !IsLineBreak(out.back())) {
            out.append(eol);
        }
        out.append("[");
        out.append(section);
        out.append("]");
        out.append(eol);
        out.append(key);
        out.append("=");
        out.append(value);
        out.append(eol);
    }
    return out;
}

// The text without key in section: every line of it goes, as a key written twice would
// otherwise come back into view.
std::string WithoutKey(std::string text, std::string_view section, std::string_view key) {
    for (Location loc = Locate(text, section, key); loc.keyFound;
         loc = Locate(text, section, key)) {
        text.erase(loc.lineBegin, loc.lineNext - loc.lineBegin);
    }
    return text;
}

} // namespace

bool IniWriteGroup(const std::string& path, const std::vector<IniChange>& changes) {
    if (path.empty()) {
        return false;
    }
    bool removalsOnly = true;
    for (const IniChange& change : changes) {
        if (change.value) {
            removalsOnly = false;
            if (!WritesBack(change.section, change.key, *change.value)) {
                return false;
            }
        }
    }
    const std::string target = WriteTarget(path);
    if (removalsOnly) {
        struct stat st {};
        if (stat(target.c_str(), &st) != 0 && errno == ENOENT) {
            return true; // nothing to remove
        }
    }
    LockedTarget locked;
    if (!locked.Lock(target)) {
        return false;
    }
    std::string old;
    if (!ReadAllFrom(locked.Fd(), old)) {
        return false; // never replace a file that could not be read
    }
    std::string out = old;
    for (const IniChange& change : changes) {
        out = change.value ? WithValue(out, change.section, change.key, *change.value)
                           : WithoutKey(std::move(out), change.section, change.key);
    }
    if (out == old && !locked.Created()) {
        return true;
    }
    RemoveOldTemporaries(target);
    if (!ReplaceFile(target, out, locked.Stat())) {
        if (locked.Created()) {
            unlink(target.c_str());
        }
        return false;
    }
    return true;
}

bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value) {
    return IniWriteGroup(path, {{std::string(section), std::string(key), std::string(value)}});
}

bool IniDelete(const std::string& path, std::string_view section, std::string_view key) {
    return IniWriteGroup(path, {{std::string(section), std::string(key), std::nullopt}});
}

void IniRemoveStrayTemporaries(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const std::string target = WriteTarget(path);
    const std::string temp = target + ".tmp";
    struct stat st {};
    if (lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    // A writer creates the file and locks it before it writes the temporary one: with the
    // file missing, or its lock free, nobody is writing and the temporary file is a stray.
    const int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) {
            unlink(temp.c_str());
        }
        return;
    }
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        unlink(temp.c_str());
        RemoveOldTemporaries(target);
    }
    close(fd); // releases the lock
}

} // namespace kivola
