#pragma once
// A word and a picture for a character: the file "词语.dat" beside the program, made by the
// build, and the pictures' folder "图画" beside it. No Qt.
//
// The file is UTF-8 text, one character a line; '#' starts a comment line. Fields are
// separated by tabs:
//   character  picture  word  syllables  pinyin  [word  syllables  pinyin]
// picture is a file name in the pictures' folder ("1F431.svg"), or empty; syllables are the
// word's numbered pinyin, one per character, separated by spaces ("xue2 xi2"), as each is
// read on its own before tone changes; pinyin is the word as shown, tone-marked ("xuéxí").

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivola {

inline constexpr char kWordBookFileName[] = "词语.dat";
inline constexpr char kPictureFolderName[] = "图画";

struct Word {
    std::string text;                   // "学习"
    std::vector<std::string> syllables; // {"xue2", "xi2"}
    std::string pinyin;                 // "xuéxí"
};

struct CharacterWords {
    std::vector<Word> words; // at most two, the better first
    std::string picture;     // file name in the pictures' folder; empty: none
};

class WordBook {
public:
    // Reads the file; false (and an empty book) when it is missing, not a regular file or
    // holds no line that can be read. Lines that cannot be read are passed over.
    bool Load(const std::string& path);

    // The words and picture of one character (UTF-8), or null when it has none.
    const CharacterWords* Find(std::string_view character) const;
    std::size_t Size() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, CharacterWords> m_entries;
};

// The word book's and the pictures' folder's paths for a program in programDirectory.
std::string WordBookPath(const std::string& programDirectory);
std::string PictureFolderPath(const std::string& programDirectory);

} // namespace kivola
