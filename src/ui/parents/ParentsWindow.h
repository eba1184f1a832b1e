#pragma once
// The parents' centre's window: what the learning record holds at this moment, on five pages
// (概况, 字表, 复习, 课本, 设置), with 刷新 and the two exports. A normal framed window for
// adults; it only reads the record, so it may run while the child's program writes it.

#include "parents/Record.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;
class QStackedWidget;

namespace kivola {

class BookPage;
class CharacterPage;
class Family;
class FamilyPage;
class OverviewPage;
class Plaque;
class ReviewPage;
class SettingsPage;

struct ParentsPlaces {
    std::string record;            // 学习记录.db
    std::string characterDatabase; // 汉字库.db
    // The child's program's directory, whose family the centre shows; empty: the one child of
    // record and SettingsPath, with no page 家庭.
    std::string programDirectory = {};
};

class ParentsWindow : public QWidget {
    Q_OBJECT
public:
    enum Page { Overview, Characters, Review, Books, Settings, FamilyTab, PageCount };

    explicit ParentsWindow(ParentsPlaces places, QWidget* parent = nullptr);
    ~ParentsWindow() override;

    // Shows child id: every page, the review, the book and the switches are theirs, and the
    // window's title names them.
    void ChooseChild(int id);
    int CurrentChild() const { return m_child; }
    // The chooser of the child shown (visible with two or more children).
    QComboBox* ChildChooser() const { return m_chooser; }
    FamilyPage* FamilyView() const { return m_family; }
    // Reads the record, the settings file and the library again and shows them.
    void Refresh();
    // Shows the settings file as it is now on every page that shows it (the lessons, the
    // switches), when it changed since the last look. Runs every second and on coming back.
    void FollowSettingsFile();
    void ShowPage(int page);
    int CurrentPage() const;
    // The line under the tabs: when the record was read, or why there is nothing to show.
    QString StatusLine() const;
    const parents::Record& Record() const { return m_record; }
    // Ask for a file and write the character table (CSV) or the report (PDF) into it.
    bool ExportCsv();
    bool ExportPdf();
    // The present moment, for tests that need a fixed one.
    void SetClock(std::function<std::int64_t()> clock);

    Plaque* Tab(int page) const;
    Plaque* RefreshButton() const { return m_refresh; }
    OverviewPage* OverviewView() const { return m_overview; }
    CharacterPage* CharacterView() const { return m_characters; }
    ReviewPage* ReviewView() const { return m_review; }
    BookPage* BookView() const { return m_books; }
    SettingsPage* SettingsView() const { return m_settings; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The record's files' sizes and times: a change since the last read means new events.
    QString RecordStamp() const;
    // The settings file's identity, size and time: any save replaces it.
    static QString SettingsStamp();
    std::int64_t Now() const;
    // Fills the chooser from the family again.
    void ShowFamily();

    ParentsPlaces m_places;
    std::string m_inUse; // the record file read: m_places.record, or the one standing in for it
    std::function<std::int64_t()> m_clock;
    parents::Record m_record;
    QString m_stamp;
    QString m_settingsStamp;
    QImage m_header;
    QButtonGroup* m_tabs;
    Plaque* m_refresh;
    Plaque* m_exportCsv;
    Plaque* m_exportPdf;
    QLabel* m_status;
    QStackedWidget* m_pages;
    OverviewPage* m_overview;
    CharacterPage* m_characters;
    ReviewPage* m_review;
    BookPage* m_books;
    SettingsPage* m_settings;
    std::unique_ptr<Family> m_familyData;
    FamilyPage* m_family = nullptr;
    QComboBox* m_chooser;
    int m_child = 1;
};

} // namespace kivola
