#pragma once
// The family: the children who use the program, each with a settings file and a learning
// record of their own. The first child's are the program's usual USERdat.ini and 学习记录.db;
// every other child's lie in a folder of their own (孩子2, 孩子3, ...) beside them, by the same
// folder rule. The list of children and their pictures is the family file 家庭.ini (GBK, INI),
// beside USERdat.ini; without one the family is the first child alone. A child's name is the
// name in their own settings file. Every call reads the files again; nothing is kept.

#include <string>
#include <string_view>
#include <vector>

namespace kivola {

// The pictures a child knows themselves by, painted in the program's style.
enum class Animal { Bear, Rabbit, Cat, Panda, Chick, Monkey };
inline constexpr Animal kAnimals[] = {Animal::Bear,  Animal::Rabbit, Animal::Cat,
                                      Animal::Panda, Animal::Chick,  Animal::Monkey};
// The animal's name as the family file stores it and a parent reads it (UTF-8): 小熊, 小兔...
std::string AnimalName(Animal animal);

inline constexpr const char* kFamilyFileName = "家庭.ini";

struct ChildFiles {
    std::string settings; // the child's USERdat.ini
    std::string record;   // the child's 学习记录.db
};

struct Child {
    int id = 1; // 1: the first child; others by their folder's number
    Animal animal = Animal::Bear;
    std::string name; // from the child's own settings file, GBK
};

class Family {
public:
    // The family of the program in programDirectory.
    explicit Family(std::string programDirectory);

    // The children in the family file's order; the first child alone when there is no family
    // file or it lists nobody it can read.
    std::vector<Child> Children() const;
    // Whether child id is in the family.
    bool Has(int id) const;
    ChildFiles FilesOf(int id) const;
    std::string FamilyFile() const;

    // Adds a child with a name (GBK) and a picture: their settings file gets the name and the
    // family's lock, the family file lists them. The first child's files are not touched.
    // Returns the new child's id, or 0 when a file could not be written.
    int Add(std::string_view name, Animal animal);
    // Writes the name (GBK) into the child's settings file.
    bool Rename(int id, std::string_view name);
    bool SetAnimal(int id, Animal animal);
    // Takes the child out of the family. Their files are moved, never deleted, into
    // 已移除的孩子/<stamp> 孩子<id>/ beside where they lay. The last child stays.
    // stamp: the moment as the folder names it, e.g. "2026-12-13-093000".
    bool Remove(int id, const std::string& stamp);

    // The lock's keys (家长锁, 家长密码) are the family's: written into every child's
    // settings file. Returns whether every write succeeded.
    bool SetLockForAll(bool on);
    bool SetPinHashForAll(std::string_view hash);
    // Whether the lock is on in any child's settings file, and the PIN hash of the first
    // child that has one.
    bool AnyLockOn() const;
    std::string PinHash() const;

    // The folder into which removed children's files go, beside the family file.
    static constexpr const char* kRemovedFolder = "已移除的孩子";

private:
    std::vector<int> ListedIds() const;
    bool WriteIds(const std::vector<int>& ids);

    std::string m_directory;
};

} // namespace kivola
