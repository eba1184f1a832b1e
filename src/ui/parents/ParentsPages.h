#pragma once
// The pages of the parents' centre but 课本 (ui/library/BookPage.h): 概况, 字表, 复习, 设置.

#include "app/Preferences.h"
#include "parents/Record.h"
#include "parents/Review.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QWidget>

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;

namespace kivola {

class DayChart;
class EstimateCard;
class Family;
class Plaque;

// The states' colours, the same on every page and in the report: a fill and its text.
QColor StateFill(parents::CharacterState state);
QColor StateInk(parents::CharacterState state);

// A figure on a paper card: a title, the figure, a note under it.
class FigureCard : public QWidget {
    Q_OBJECT
public:
    FigureCard(const QString& title, QWidget* parent = nullptr);
    void SetFigure(const QString& figure, const QString& note);
    QString Figure() const;
    QString Note() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_figure;
    QLabel* m_note;
};

class OverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit OverviewPage(QWidget* parent = nullptr);
    void Show(const parents::Record& record);
    FigureCard* Days() const { return m_days; }
    FigureCard* Minutes() const { return m_minutes; }
    FigureCard* Characters() const { return m_characters; }
    FigureCard* Tests() const { return m_tests; }
    EstimateCard* Estimate() const { return m_estimate; }

private:
    FigureCard* m_days;
    FigureCard* m_minutes;
    FigureCard* m_characters;
    FigureCard* m_tests;
    EstimateCard* m_estimate;
    DayChart* m_chart;
};

// The character table: 字, 拼音, 状态, 听过, 测试, 第一张就找到, 最近一次, 常弄混的字.
// Qt::UserRole gives each cell's sort key.
class CharacterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Character,
        Reading,
        State,
        Heard,
        Rounds,
        FirstCard,
        LastSeen,
        Confused,
        ColumnCount
    };
    explicit CharacterModel(QObject* parent = nullptr);
    void SetRows(std::vector<parents::CharacterRow> rows);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<parents::CharacterRow> m_rows;
};

class CharacterPage : public QWidget {
    Q_OBJECT
public:
    explicit CharacterPage(QWidget* parent = nullptr);
    void Show(const std::vector<parents::CharacterRow>& rows);
    QTableView* Table() const { return m_table; }
    // 0 全部, then 认识了, 在学, 要复习, 新字.
    QComboBox* StateFilter() const { return m_filter; }
    // The rows as the table shows them: in its order, through its filter.
    std::vector<parents::CharacterRow> ShownRows() const;

private:
    void ApplyFilter();

    CharacterModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_table;
    QComboBox* m_filter;
    QLabel* m_counts;
    std::vector<parents::CharacterRow> m_rows;
};

// Ten characters on small cards, coloured by their state.
class ReviewCards : public QWidget {
    Q_OBJECT
public:
    explicit ReviewCards(QWidget* parent = nullptr);
    void SetCharacters(std::vector<parents::CharacterRow> rows);
    QSize minimumSizeHint() const override { return QSize(600, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<parents::CharacterRow> m_rows;
};

class ReviewPage : public QWidget {
    Q_OBJECT
public:
    explicit ReviewPage(QWidget* parent = nullptr);
    // characterDatabase: 汉字库.db, opened only while the characters are chosen or stored.
    void Show(const parents::Record& record, const std::string& characterDatabase);
    // Stores the chosen characters as lesson n (1..10) and tells the parent how it went.
    bool PutIntoLesson(int n);
    const parents::ReviewChoice& Choice() const { return m_choice; }
    QComboBox* Lesson() const { return m_lesson; }
    Plaque* PutButton() const { return m_put; }
    QString Explanation() const;
    // Shows what the chosen lesson now holds (after the settings file changed).
    void ShowCurrentLesson();

signals:
    // A review lesson was stored.
    void LessonsChanged();

private:
    std::string m_database;
    parents::ReviewChoice m_choice;
    QLabel* m_explanation;
    ReviewCards* m_cards;
    QComboBox* m_lesson;
    QLabel* m_current;
    Plaque* m_put;
};

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // family: where the lock, which is the whole family's, is written; null writes it into
    // the settings file alone.
    explicit SettingsPage(QWidget* parent = nullptr, Family* family = nullptr);
    // Reads the switches from the settings file again.
    void Refresh();
    QCheckBox* StrokeOrder() const { return m_strokeOrder; }
    QCheckBox* Enlarge() const { return m_enlarge; }
    // 测试方式: 听音找字 or 翻牌找字.
    QRadioButton* TestByEar() const { return m_byEar; }
    QRadioButton* TestByCards() const { return m_byCards; }
    QCheckBox* Lock() const { return m_lock; }
    QComboBox* DailyLimit() const { return m_daily; }
    QCheckBox* EyeRest() const { return m_eyeRest; }
    QLineEdit* PinEdit() const { return m_pin; }
    // Stores the four digits typed as the family's PIN (as a salted hash), or takes it away.
    bool SetPin();
    bool ClearPin();
    QCheckBox* WordCard() const { return m_wordCard; }
    QCheckBox* TodaysReview() const { return m_todaysReview; }

private:
    void Store(QCheckBox* box, bool (*setter)(bool), bool (*getter)());
    void StoreLock();
    void StoreDailyLimit();
    void CannotSave();
    void StoreTestKind(TestKind kind);

    Family* m_family;
    QCheckBox* m_strokeOrder;
    QCheckBox* m_enlarge;
    QCheckBox* m_wordCard;
    QRadioButton* m_byEar;
    QRadioButton* m_byCards;
    QCheckBox* m_todaysReview;
    QCheckBox* m_lock;
    QLineEdit* m_pin;
    QLabel* m_pinState;
    QComboBox* m_daily;
    QCheckBox* m_eyeRest;
};

// 家庭: the children, each with an animal and a name; adding, renaming, a new animal, and
// removing a child (asked twice; their files are moved aside, never deleted).
class FamilyPage : public QWidget {
    Q_OBJECT
public:
    FamilyPage(Family& family, QWidget* parent = nullptr);
    // Reads the family again.
    void Refresh();
    QListWidget* Children() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    // Selects animal i (0..5) for the next add or change.
    void ChooseAnimal(int animal);
    // The actions on the name typed, the animal chosen and the child selected in the list.
    bool AddChild();
    bool RenameChild();
    bool ChangeAnimal();
    bool RemoveChild();
    // The id of the child selected in the list, 0 when none.
    int SelectedChild() const;

signals:
    // The family has changed: the chooser shows it anew.
    void FamilyChanged();

private:
    Family& m_family;
    QListWidget* m_list;
    QLineEdit* m_name;
    QButtonGroup* m_animals;
};

} // namespace kivola
