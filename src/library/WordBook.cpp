/*
 * Loads the word book into a map from a character to its words and picture, reading the file raw
 * through POSIX calls and then splitting it by lines and tabs. Load clears the map first, so a
 * failed load leaves it empty. Find then looks a character up in whatever Load kept.
 */
#include "library/WordBook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace kivola {
namespace {

// Keeps empty fields. getline drops a final empty field, so one is added when the line ends in the
// separator: "a\t" gives {"a", ""}.
std::vector<std::string> SplitOn(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!line.empty() && line.back() == separator)
        parts.emplace_back();
    return parts;
}

// The whole of a regular file; false for anything else (a FIFO must not block the reader).
bool ReadRegularFile(const std::string& path, std::string& contents) {
    // O_NONBLOCK lets an open of a FIFO return at once, and fstat then turns it away.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    contents.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace

bool WordBook::Load(const std::string& path) {
    m_entries.clear();
    std::string contents;
    if (!ReadRegularFile(path, contents))
        return false;
    std::istringstream lines(contents);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = SplitOn(line, '\t');
        if (fields.size() < 2 || fields[0].empty())
            continue;
        CharacterWords entry;
        entry.picture = fields[1];
        // Words come in whole triples from field 2, and a trailing incomplete triple is ignored:
        // seven fields give one word.
        for (std::size_t i = 2; i + 2 < fields.size(); i += 3) {
            Word word{fields[i], SplitOn(fields[i + 1], ' '), fields[i + 2]};
            if (word.text.empty() || word.syllables.empty())
                continue;
            entry.words.push_back(std::move(word));
        }
        if (entry.words.empty() && entry.picture.empty())
            continue;
        // A later line for the same character replaces the earlier one.
        m_entries[fields[0]] = std::move(entry);
    }
    return !m_entries.empty();
}

const CharacterWords* WordBook::Find(std::string_view character) const {
    auto it = m_entries.find(std::string(character));
    return it == m_entries.end() ? nullptr : &it->second;
}

std::string WordBookPath(const std::string& programDirectory) {
    return programDirectory + "/" + kWordBookFileName;
}

std::string PictureFolderPath(const std::string& programDirectory) {
    return programDirectory + "/" + kPictureFolderName;
}

} // namespace kivola
