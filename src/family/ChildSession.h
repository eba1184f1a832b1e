#pragma once
// Which child the running program is for: the one place that points the settings file
// (SettingsPath) and the learning record at a child's files. Program entry owns it and the
// windows reach it through their services.

#include "family/Family.h"

#include <functional>
#include <memory>
#include <string>

namespace kivola {

class LearningRecord;

class ChildSession {
public:
    // Opens a child's record at a path; the default is a LearningRecord with its usual options.
    using RecordOpener = std::function<std::unique_ptr<LearningRecord>(const std::string& path)>;

    explicit ChildSession(std::string programDirectory, RecordOpener opener = {});
    ~ChildSession();
    ChildSession(const ChildSession&) = delete;
    ChildSession& operator=(const ChildSession&) = delete;

    const Family& family() const { return m_family; }
    // Whether the child must be picked first: the family has two or more children.
    bool NeedsPick() const;
    // The settings file of the family's first child, read until a child is chosen.
    void PointAtFirstChild();
    // Makes child id current: SettingsPath is their settings file, and their record is open
    // (the last child's closed first). An id not in the family gives the first child.
    void Choose(int id);
    // The child chosen, 0 before any.
    int Current() const { return m_current; }
    // The current child's record, or null before a child is chosen.
    LearningRecord* Record() const { return m_record.get(); }
    std::string RecordPath() const { return m_recordPath; }
    // Closes the record (at the program's end).
    void Close();

private:
    Family m_family;
    RecordOpener m_opener;
    std::unique_ptr<LearningRecord> m_record;
    std::string m_recordPath;
    int m_current = 0;
};

} // namespace kivola
