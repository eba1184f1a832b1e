#pragma once
// Windows-style INI file access on GBK bytes with CR LF lines.
// Section and key names match without regard to the case of Latin letters,
// blanks around a value are dropped, and at most kMaxValueBytes of a value are returned.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivola {

constexpr std::size_t kMaxValueBytes = 10239;

// The value of key in section of the file at path, or def when the file, section or key is missing.
// Takes no lock and never waits.
std::string IniRead(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view def = {});

// Stores value under key in section, adding what is missing and replacing an existing value.
// Every other line of the file is kept byte for byte. The file is replaced atomically
// ("<file>.tmp" in the same directory, then a rename) under an exclusive advisory lock on
// the file, held from the read to the rename, so writes of several processes are never lost;
// a writer waits for the lock at most ten seconds. On failure (the file not writable, its
// permission bits included, for root too) the old file stays as it was and false is returned.
// A missing file is created; a missing directory is not. A name or value that would not read back
// as written (a line break anywhere, "=" in the key, a key that looks like a comment or a section)
// is refused the same way.
bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value);

// Removes key from section (each line of it with its line break); every other byte of the file
// stays. A missing file, section or key is success with nothing written. Locks and replaces the
// file as IniWrite does, and fails as it does (the file unchanged).
bool IniDelete(const std::string& path, std::string_view section, std::string_view key);

// One key of a group written together: a value to store, or nothing to remove the key.
struct IniChange {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Makes every change of the group, in order, in one replacement of the file: a reader or a
// writer killed at any moment sees all of them or none. Locks, replaces and fails as IniWrite
// does (the file unchanged when any name or value would not read back). A group of removals
// only does not create a missing file.
bool IniWriteGroup(const std::string& path, const std::vector<IniChange>& changes);

// Removes "<file>.tmp" (and the temporary names earlier versions used) that a writer killed
// before its rename left beside the file. Does nothing while another writer holds the file.
void IniRemoveStrayTemporaries(const std::string& path);

// True when two section or key names match as the file's reader matches them: Latin letters
// without regard to case, double-byte characters byte for byte (a trail byte in the letter
// range is not folded).
bool IniNamesEqual(std::string_view a, std::string_view b);

} // namespace kivola
