/*
 * Keeps the family in the family INI file: a comma list of child ids, the next id to hand out, and
 * one section per child holding the name of their picture. Names and lock settings live in each
 * child's own settings file. Every settings call is made inside a SettingsPathScope on that
 * child's settings file. All membership comes from ListedIds, which falls back to child 1 alone.
 * Add, SetAnimal and Remove write the list back through WriteIds, and removal moves files aside
 * rather than deleting them.
 */
#include "family/Family.h"

#include "app/Gbk.h"
#include "app/IniFile.h"
#include "app/Preferences.h"
#include "app/Settings.h"
#include "progress/RecordSchema.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace kivola {
namespace {

const char* const kSection = "家庭";
const char* const kListKey = "孩子";
const char* const kNextKey = "下一个编号";
const char* const kAnimalKey = "动物";

// The family file's section for a child; ChildFolder builds the same text as a folder name without
// passing it through G.
std::string ChildSection(int id) {
    return G("孩子") + std::to_string(id);
}

std::string ChildFolder(int id) {
    return "孩子" + std::to_string(id);
}

// Splits on commas and keeps, once each, every part made only of digits and spaces whose number
// lies in 1..99999. For example, "2,3,x,3,0,,7" gives {2, 3, 7}.
std::vector<int> ParseIds(std::string_view text) {
    std::vector<int> ids;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(',', i);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view part = text.substr(i, end - i);
        const int id = SettingToNumber(part);
        const bool digits = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == ' ';
        });
        if (digits && id > 0 && id < 100000 && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
        i = end + 1;
    }
    return ids;
}

// Everything before the last slash, or "." when there is none; for example, "a/b/c.ini" gives
// "a/b".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Uses lstat, so a symbolic link counts as present even when its target is missing.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A path that already exists counts as made. New folders ask for owner-only mode 0700.
bool MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Moves from to into (a folder made when missing); a missing from is success.
bool MoveInto(const std::string& from, const std::string& folder, const std::string& name) {
    if (!Exists(from)) {
        return true;
    }
    // mkdir makes only one level, so the parent (the removed-children folder) is made before the
    // child's own folder inside it.
    if (!MakeFolder(FolderOf(folder)) || !MakeFolder(folder)) {
        return false;
    }
    return std::rename(from.c_str(), (folder + "/" + name).c_str()) == 0;
}

} // namespace

std::string AnimalName(Animal animal) {
    switch (animal) {
    case Animal::Bear:
        return "小熊";
    case Animal::Rabbit:
        return "小兔";
    case Animal::Cat:
        return "小猫";
    case Animal::Panda:
        return "熊猫";
    case Animal::Chick:
        return "小鸡";
    case Animal::Monkey:
        return "小猴";
    }
    // Reached only for a value outside the enumerators, which gets the bear's name.
    return "小熊";
}

Family::Family(std::string programDirectory) : m_directory(std::move(programDirectory)) {}

std::string Family::FamilyFile() const {
    return ChooseCompanionPath(m_directory, kFamilyFileName, UserFolder::Config);
}

// Ids of 1 and below get the program's usual files. The others get 孩子<id>/USERdat.ini chosen in
// the config folder and 孩子<id>/ plus kRecordFileName chosen in the data folder. A child's two
// files can therefore lie under different bases, which is why Add and Remove look at both folders.
ChildFiles Family::FilesOf(int id) const {
    if (id <= 1) {
        return {ChooseSettingsPath(m_directory), ChooseRecordPath(m_directory)};
    }
    const std::string folder = ChildFolder(id) + "/";
    return {ChooseCompanionPath(m_directory, folder + "USERdat.ini", UserFolder::Config),
            ChooseCompanionPath(m_directory, folder + kRecordFileName, UserFolder::Data)};
}

// An absent, empty or wholly unreadable list means child 1 alone. The result is never empty, which
// the max_element in Add relies on.
std::vector<int> Family::ListedIds() const {
    std::vector<int> ids = ParseIds(IniRead(FamilyFile(), G(kSection), G(kListKey)));
    if (ids.empty()) {
        ids.push_back(1);
    }
    return ids;
}

// Writes the ids joined by commas; for example, {1, 2, 5} becomes "1,2,5".
bool Family::WriteIds(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return IniWrite(FamilyFile(), G(kSection), G(kListKey), text);
}

std::vector<Child> Family::Children() const {
    std::vector<Child> children;
    const std::string file = FamilyFile();
    for (int id : ListedIds()) {
        Child child;
        child.id = id;
        const std::string stored = IniRead(file, ChildSection(id), G(kAnimalKey));
        // A child without a stored picture gets one by their number, so two differ.
        child.animal = kAnimals[static_cast<std::size_t>(id - 1) % std::size(kAnimals)];
        for (Animal animal : kAnimals) {
            if (stored == G(AnimalName(animal))) {
                child.animal = animal;
            }
        }
        // With the scope on this child's settings file, ChildName reads this child's own name.
        const SettingsPathScope scope(FilesOf(id).settings);
        child.name = ChildName();
        children.push_back(std::move(child));
    }
    return children;
}

bool Family::Has(int id) const {
    const std::vector<int> ids = ListedIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

int Family::Add(std::string_view name, Animal animal) {
    std::vector<int> ids = ListedIds();
    const std::string file = FamilyFile();
    // The new id is at least 2, at least the stored next id, and above the largest listed id. For
    // example, a stored next id of 4 with ids {1, 6} gives 7. A removed child's number is
    // therefore not handed out again.
    int id = std::max(2, SettingToNumber(IniRead(file, G(kSection), G(kNextKey))));
    id = std::max(id, *std::max_element(ids.begin(), ids.end()) + 1);
    // A folder left by hand under the next number is not taken over.
    while (Exists(FolderOf(FilesOf(id).settings)) || Exists(FolderOf(FilesOf(id).record))) {
        ++id;
    }
    // The lock and PIN are read from the listed children before the scope below switches files, so
    // the new child starts with the family's lock.
    const bool lockOn = AnyLockOn();
    const std::string pin = PinHash();
    {
        const SettingsPathScope scope(FilesOf(id).settings);
        // A failed name write returns 0 before the family file is touched, so the child is never
        // listed.
        if (!SetChildName(name)) {
            return 0;
        }
        if (lockOn) {
            SetParentLockOn(true);
        }
        if (!pin.empty()) {
            SetParentPinHash(pin);
        }
    }
    // The first child's picture is written with the family file, so that it stays the same.
    if (ids.size() == 1 && ids.front() == 1 &&
        IniRead(file, ChildSection(1), G(kAnimalKey)).empty()) {
        IniWrite(file, ChildSection(1), G(kAnimalKey), G(AnimalName(Animal::Bear)));
    }
    ids.push_back(id);
    // Writes the picture, then the next id, then the list. Short-circuiting means the child is
    // listed only when both earlier writes succeeded.
    if (!IniWrite(file, ChildSection(id), G(kAnimalKey), G(AnimalName(animal))) ||
        !IniWrite(file, G(kSection), G(kNextKey), std::to_string(id + 1)) || !WriteIds(ids)) {
        return 0;
    }
    return id;
}

bool Family::Rename(int id, std::string_view name) {
    if (!Has(id)) {
        return false;
    }
    const SettingsPathScope scope(FilesOf(id).settings);
    return SetChildName(name);
}

bool Family::SetAnimal(int id, Animal animal) {
    if (!Has(id)) {
        return false;
    }
    // With no list stored yet, child 1's implied membership is written out first, so the picture
    // is stored alongside a list that names the child.
    if (IniRead(FamilyFile(), G(kSection), G(kListKey)).empty() && !WriteIds(ListedIds())) {
        return false;
    }
    return IniWrite(FamilyFile(), ChildSection(id), G(kAnimalKey), G(AnimalName(animal)));
}

bool Family::Remove(int id, const std::string& stamp) {
    std::vector<int> ids = ListedIds();
    if (ids.size() < 2 || std::find(ids.begin(), ids.end(), id) == ids.end()) {
        return false;
    }
    const ChildFiles files = FilesOf(id);
    // For example, stamp S and id 3 give the folder name S-孩子3.
    const std::string name = stamp + "-" + ChildFolder(id);
    bool moved = true;
    // Child 1's files lie directly in the program's folders, so each file and the record's -wal,
    // -shm and -journal companions are moved one by one into 已移除的孩子/<name> beside it. A missing
    // file counts as moved.
    if (id == 1) {
        for (const std::string& path : {files.settings, files.record, files.record + "-wal",
                                        files.record + "-shm", files.record + "-journal"}) {
            const std::string base = FolderOf(path);
            // The call comes before && moved, so every file is still tried after one fails.
            moved = MoveInto(path, base + "/" + kRemovedFolder + "/" + name,
                             path.substr(path.rfind('/') + 1)) &&
                    moved;
        }
    } else {
        // The child's folder goes as a whole, with whatever else lies in it.
        for (const std::string& folder : {FolderOf(files.settings), FolderOf(files.record)}) {
            if (!Exists(folder)) {
                continue;
            }
            const std::string base = FolderOf(folder);
            const std::string removed = base + "/" + kRemovedFolder;
            // As above, both folders are tried even when the first move fails. A missing folder is
            // skipped and counts as moved.
            moved = MakeFolder(removed) &&
                    std::rename(folder.c_str(), (removed + "/" + name).c_str()) == 0 && moved;
        }
    }
    // Any failed move keeps the child listed, with the files that did move already set aside.
    if (!moved) {
        return false;
    }
    ids.erase(std::find(ids.begin(), ids.end(), id));
    return WriteIds(ids);
}

bool Family::SetLockForAll(bool on) {
    bool all = true;
    for (int id : ListedIds()) {
        const SettingsPathScope scope(FilesOf(id).settings);
        // The write comes before && all, so every child's file is written even after one fails.
        all = SetParentLockOn(on) && all;
    }
    return all;
}

bool Family::SetPinHashForAll(std::string_view hash) {
    bool all = true;
    for (int id : ListedIds()) {
        const SettingsPathScope scope(FilesOf(id).settings);
        all = SetParentPinHash(hash) && all;
    }
    return all;
}

bool Family::AnyLockOn() const {
    for (int id : ListedIds()) {
        const SettingsPathScope scope(FilesOf(id).settings);
        if (ParentLockOn()) {
            return true;
        }
    }
    return false;
}

// Children are asked in list order; the first non-empty hash is returned.
std::string Family::PinHash() const {
    for (int id : ListedIds()) {
        const SettingsPathScope scope(FilesOf(id).settings);
        if (std::string hash = ParentPinHash(); !hash.empty()) {
            return hash;
        }
    }
    return {};
}

} // namespace kivola
