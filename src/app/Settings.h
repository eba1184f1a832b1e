#pragma once
// The settings file USERdat.ini (in the program's directory, or the user's configuration
// folder when that directory is not writable and holds no such file). There is no copy of the
// settings in memory: every read goes to the file, every write goes to it at once.
// All texts are GBK bytes (use G("...") for literals).

#include "app/IniFile.h"

#include <string>
#include <string_view>

namespace kivola {

// The stored value, or def when the file, the section or the key is missing.
std::string ReadSetting(std::string_view section, std::string_view key, std::string_view def = {});

// Stores the value; returns whether the write succeeded (callers ignore it). The settings
// file's folder is created (mode 0700) when it is missing.
bool WriteSetting(std::string_view section, std::string_view key, std::string_view value);

// Removes the key (IniDelete); a missing file or key is success.
bool DeleteSetting(std::string_view section, std::string_view key);
// Points SettingsPath at another settings file for as long as it lives, so that the accessors
// of Preferences.h read and write that file (another child's, for the parents' centre).
class SettingsPathScope {
public:
    explicit SettingsPathScope(const std::string& path);
    ~SettingsPathScope();
    SettingsPathScope(const SettingsPathScope&) = delete;
    SettingsPathScope& operator=(const SettingsPathScope&) = delete;

private:
    std::string m_saved;
};

// Writes a group of keys that belong together in one replacement of the file (IniWriteGroup),
// creating the folder as WriteSetting does.
bool WriteSettingGroup(const std::vector<IniChange>& changes);
// Why a write to the settings file at path fails, as far as the file system shows it.
enum class SettingsWriteProblem {
    FolderNotWritable, // the folder is missing and cannot be made, or cannot be written
    FileReadOnly,      // the file is there but may not be written
    NotAFile,          // something else than a regular file bears its name
    Unknown,           // nothing to see from outside (a full disk, for example)
};
SettingsWriteProblem WhySettingsWriteFails(const std::string& path);

// A value read as a number: the decimal number at its start, fraction dropped toward zero,
// 0 when it does not begin with one; clamped to the int range.
int SettingToNumber(std::string_view text);

// An integer as the file stores it: "100", "-2".
std::string NumberToSetting(int value);

// Colour numbers: R + 256 G + 65536 B, from 0 to kLargestColour.
inline constexpr int kLargestColour = 16777215;
constexpr int ColourNumber(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}
constexpr int ColourRed(int colour) {
    return colour & 0xFF;
}
constexpr int ColourGreen(int colour) {
    return (colour >> 8) & 0xFF;
}
constexpr int ColourBlue(int colour) {
    return (colour >> 16) & 0xFF;
}

// The program's directory without a trailing separator (from /proc/self/exe).
std::string ProgramDirectory();

// Program directory + "/USERdat.ini".
std::string MakeSettingsPath(const std::string& programDirectory);

// True for /usr and every path under it: a system installation (from a package, or under
// the /usr/local prefix), a tree that is read-only for programs even when root runs them.
// Takes a path without "." or ".." parts.
bool IsSystemDirectory(const std::string& directory);

// Where the settings file lives: in the program's directory when it is not a system
// installation (IsSystemDirectory, after resolving links) and this process may create files
// there or the file is already there (a regular file, read even where it cannot be written);
// otherwise $XDG_CONFIG_HOME/kivola/USERdat.ini when XDG_CONFIG_HOME is an absolute path,
// else $HOME/.config/kivola/USERdat.ini. Creates nothing: the folder appears at the first
// write.
std::string ChooseSettingsPath(const std::string& programDirectory);

// The user's folder a companion file falls back to: $XDG_CONFIG_HOME (~/.config) for
// settings, $XDG_DATA_HOME (~/.local/share) for data the program gathers.
enum class UserFolder { Config, Data };

// Where a companion file of the program lives, by the settings file's rule: beside the
// program when it is not a system installation and this process may create files there or
// the file (a regular one) is already there; otherwise in the user's folder under kivola/.
// Creates nothing.
std::string ChooseCompanionPath(const std::string& programDirectory, const std::string& fileName,
                                UserFolder folder);

// The companion file's place in the user's folder (…/kivola/fileName), as ChooseCompanionPath
// gives it for a system installation; empty when neither the environment nor the user's entry
// names a home.
std::string UserCompanionPath(const std::string& fileName, UserFolder folder);

} // namespace kivola
