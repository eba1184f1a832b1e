#pragma once
// The character database "汉字库": a read-only table of characters and their pinyin,
// open while the lesson editor exists. Characters and pinyin are GBK bytes.

#include <string>

namespace kivola {

// The database's access password. SQLite files have none, so our storage does not use it;
// it is kept in this one place should a store with passwords replace SQLite.
inline constexpr const char kCharacterDatabasePassword[] = "Zk7#Rp2;Mv9QxTb4Lw8Hs";

// Opens "汉字库" (our storage adds ".db") relative to the current directory, read-only.
// Failure is silent: every lookup then finds nothing. Only a regular file is opened (a FIFO,
// a device or a directory of that name counts as no database).
void OpenCharacterDatabase();

// Opens the database file at an explicit path (tests, tools).
void OpenCharacterDatabaseAt(const std::string& path);

// Closes the database; lookups find nothing until it is opened again.
void CloseCharacterDatabase();

// How the last open went: the database open, no file of that name (or not a regular file),
// or a file that could not be read as the database (no permission, damaged).
enum class CharacterDatabaseState { Open, Missing, Unreadable };
CharacterDatabaseState CharacterDatabaseStatus();

// The pinyin of the first record, in file order, whose character equals c byte for byte.
bool LookUpPinyin(const std::string& c, std::string& pinyin);

} // namespace kivola
