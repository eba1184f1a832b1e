/*
 * Keeps one child current. Choose looks the id up among the family's children and falls back to
 * the first child when it is not found. It then points the shared SettingsPath at that child's
 * settings file and opens their record through the opener. The one open record is owned here and
 * is closed before another opens and on destruction.
 */
#include "family/ChildSession.h"

#include "app/Globals.h"
#include "progress/LearningRecord.h"

namespace kivola {

ChildSession::ChildSession(std::string programDirectory, RecordOpener opener)
    : m_family(std::move(programDirectory)), m_opener(std::move(opener)) {
    // An empty opener is replaced here, so Choose can always call it.
    if (!m_opener) {
        m_opener = [](const std::string& path) { return std::make_unique<LearningRecord>(path); };
    }
}

ChildSession::~ChildSession() {
    Close();
}

bool ChildSession::NeedsPick() const {
    return m_family.Children().size() >= 2;
}

void ChildSession::PointAtFirstChild() {
    SettingsPath = m_family.FilesOf(m_family.Children().front().id).settings;
}

void ChildSession::Choose(int id) {
    const std::vector<Child> children = m_family.Children();
    int chosen = children.front().id;
    for (const Child& child : children) {
        if (child.id == id) {
            chosen = id;
        }
    }
    const ChildFiles files = m_family.FilesOf(chosen);
    SettingsPath = files.settings;
    // Choosing the current child again leaves their record open.
    if (m_record != nullptr && chosen == m_current) {
        return;
    }
    Close();
    m_current = chosen;
    m_recordPath = files.record;
    m_record = m_opener(files.record);
}

void ChildSession::Close() {
    if (m_record != nullptr) {
        m_record->Close();
    }
    m_record.reset();
}

} // namespace kivola
