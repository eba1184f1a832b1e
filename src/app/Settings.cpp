/*
 * Binds the IniFile calls to the global SettingsPath, chooses where companion files such as the
 * settings file live, and converts numbers to and from setting text. Reads go straight to IniRead.
 * Writes first make any missing folders of SettingsPath, so a settings file under a fresh user
 * folder can be created. SettingsPathScope swaps SettingsPath for its lifetime.
 * ChooseCompanionPath prefers the program's own directory and falls back to the user's
 * configuration or data folder when that directory is under /usr, or is not writable and holds no
 * file.
 */
#include "app/Settings.h"

#include "app/Globals.h"
#include "app/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivola {

std::string ReadSetting(std::string_view section, std::string_view key, std::string_view def) {
    return IniRead(SettingsPath, section, key, def);
}

namespace {

// Keeps a lone root, so "///" becomes "/" and "/a//" becomes "/a".
std::string WithoutTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

// Creates the folder that holds path, with its missing parents (each mode 0700).
void CreateFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // Returns when there is no folder to make: a bare file name lives in the current directory,
    // and "/x.ini" lives in the root.
    if (slash == std::string::npos || slash == 0) {
        return;
    }
    const std::string folder = path.substr(0, slash);
    struct stat st {};
    // Anything already present under the folder's name ends the walk; IniWrite then reports any
    // problem with it.
    if (stat(folder.c_str(), &st) == 0) {
        return;
    }
    // Each pass makes the prefix up to the next slash, starting after the first character so a
    // leading "/" is skipped. "/a/b" makes "/a", then "/a/b". EEXIST lets existing parents pass,
    // and any other error stops the walk silently.
    for (std::size_t next = folder.find('/', 1);; next = folder.find('/', next + 1)) {
        const std::string part = folder.substr(0, next);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return;
        }
        if (next == std::string::npos) {
            return;
        }
    }
}

// An environment variable holding an absolute path, or empty.
std::string AbsolutePathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A relative or empty value is ignored rather than being resolved against the current
    // directory.
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return WithoutTrailingSlashes(value);
}

} // namespace

bool WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
    // With an empty path there is no folder to make, and IniWrite gets the empty path as it is.
    if (!SettingsPath.empty()) {
        CreateFolderOf(SettingsPath);
    }
    return IniWrite(SettingsPath, section, key, value);
}

// The previous path is saved, and the destructor puts it back, so nested scopes restore in reverse
// order.
SettingsPathScope::SettingsPathScope(const std::string& path) : m_saved(SettingsPath) {
    SettingsPath = path;
}

SettingsPathScope::~SettingsPathScope() {
    SettingsPath = m_saved;
}

bool DeleteSetting(std::string_view section, std::string_view key) {
    // No folders are made here, because deleting from a missing file already succeeds without
    // writing.
    return IniDelete(SettingsPath, section, key);
}

bool WriteSettingGroup(const std::vector<IniChange>& changes) {
    if (!SettingsPath.empty()) {
        CreateFolderOf(SettingsPath);
    }
    return IniWriteGroup(SettingsPath, changes);
}

SettingsWriteProblem WhySettingsWriteFails(const std::string& path) {
    if (path.empty()) {
        return SettingsWriteProblem::Unknown;
    }
    // A link is written through: what counts is the file it names, in its folder.
    std::string target = path;
    struct stat st {};
    // A link is followed with realpath. A link that cannot be resolved, such as a dangling one,
    // counts as NotAFile.
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            return SettingsWriteProblem::NotAFile;
        }
        target = resolved;
        std::free(resolved);
    }
    const std::size_t slash = target.rfind('/');
    // "USERdat.ini" gives ".", "/x.ini" gives "/", and "/home/u/kivola/USERdat.ini" gives
    // "/home/u/kivola".
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : target.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return SettingsWriteProblem::FolderNotWritable;
    }
    // A missing file is no problem in itself, since the write would create it; only the folder is
    // checked then.
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return SettingsWriteProblem::NotAFile;
        }
        if (access(target.c_str(), W_OK) != 0) {
            return SettingsWriteProblem::FileReadOnly;
        }
    }
    // The new text goes into a file beside the old one that then takes its place.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return SettingsWriteProblem::FolderNotWritable;
    }
    // No cause was found, including when every test passes.
    return SettingsWriteProblem::Unknown;
}

int SettingToNumber(std::string_view text) {
    std::size_t i = 0;
    // Skips leading blanks, takes one optional sign, then reads digits up to the first non-digit.
    // " -12ab" gives -12, and "", "+" and "abc" give 0.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Digits after the value passes INT_MAX + 1 are read but ignored, so the long long cannot
        // overflow. Allowing INT_MAX + 1 lets "-2147483648" give INT_MIN exactly.
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    // Saturates: "99999999999" gives INT_MAX, and "-99999999999" gives INT_MIN.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::string NumberToSetting(int value) {
    return std::to_string(value);
}

std::string ProgramDirectory() {
    char buffer[4096];
    // readlink does not add a terminator, so the returned length builds the string. A failure
    // gives the current directory.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return ".";
    }
    std::string path(buffer, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // A program at "/prog" gives "/" rather than an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsSystemDirectory(const std::string& directory) {
    static const std::string usr = "/usr";
    // "/usr" and "/usr/local/bin" match, but "/usrlocal" does not.
    return directory.compare(0, usr.size(), usr) == 0 &&
           (directory.size() == usr.size() || directory[usr.size()] == '/');
}

std::string ChooseCompanionPath(const std::string& programDirectory, const std::string& fileName,
                                UserFolder folder) {
    std::string dir = programDirectory.empty() ? std::string(".") : programDirectory;
    dir = WithoutTrailingSlashes(dir);
    // A root directory gives "/USERdat.ini" rather than "//USERdat.ini".
    const std::string beside = (dir == "/" ? std::string() : dir) + "/" + fileName;
    // The directory as it really is, so that neither a link nor "/usr/.." misleads the test.
    std::string real = dir;
    // If realpath fails, the directory is tested as given.
    if (char* resolved = realpath(dir.c_str(), nullptr); resolved != nullptr) {
        real = resolved;
        std::free(resolved);
    }
    if (!IsSystemDirectory(real)) {
        // A file already there stays in use even where the folder cannot be written (a
        // parent may lock it so): it is read as it is, and writes to it fail and say so.
        struct stat st {};
        const bool held = stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (held || access(dir.c_str(), W_OK | X_OK) == 0) {
            return beside;
        }
    }
    // This is reached for a /usr directory, or for a directory that is not writable and holds no
    // regular file of that name.
    const std::string user = UserCompanionPath(fileName, folder);
    return user.empty() ? beside : user; // nowhere better: saving fails as it would have
}

std::string UserCompanionPath(const std::string& fileName, UserFolder folder) {
    const bool config = folder == UserFolder::Config;
    // The XDG variable comes first, then HOME, then the password entry's home. With only
    // HOME=/home/u and Config, the result is "/home/u/.config/kivola/USERdat.ini".
    std::string base = AbsolutePathFromEnvironment(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = AbsolutePathFromEnvironment("HOME");
        if (home.empty()) {
            if (const passwd* user = getpwuid(getuid());
                user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') {
                home = WithoutTrailingSlashes(user->pw_dir);
            }
        }
        if (home.empty()) {
            // Without any absolute home there is no user path, and ChooseCompanionPath keeps the
            // path beside the program.
            return {};
        }
        base = (home == "/" ? std::string() : home) + (config ? "/.config" : "/.local/share");
    }
    return (base == "/" ? std::string() : base) + "/kivola/" + fileName;
}

std::string ChooseSettingsPath(const std::string& programDirectory) {
    return ChooseCompanionPath(programDirectory, "USERdat.ini", UserFolder::Config);
}

std::string MakeSettingsPath(const std::string& programDirectory) {
    std::string dir = programDirectory.empty() ? std::string(".") : programDirectory;
    // Unlike WithoutTrailingSlashes, this strips the root's own slash too, so "/" gives
    // "/USERdat.ini". Nothing here checks /usr or whether the folder can be written.
    while (!dir.empty() && dir.back() == '/') {
        dir.pop_back();
    }
    return dir + "/USERdat.ini";
}

} // namespace kivola
