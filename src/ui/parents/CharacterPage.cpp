/*
 * Shows a table of characters with their learning state that can be filtered by state and sorted
 * by any column. CharacterModel holds the rows and gives display text, plus a sort key per column
 * under Qt::UserRole. A QSortFilterProxyModel sorts by that key and filters on the State column's
 * display text, and the QTableView shows the proxy. CharacterPage::Show feeds the same rows to the
 * model and to the page's own copy. ShownRows reads from that copy the rows the table currently
 * shows, in their shown order. Index 0 of the combo box means all states, and each later index
 * picks one state.
 */
#include "assets/ArtKit.h"
#include "ui/parents/ParentsPages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kivola {
namespace {

// Sort key and count slot of a state: known first and new last. Sorting the State column therefore
// orders by progress, not by name. Any value not listed gives 4.
int Rank(parents::CharacterState state) {
    switch (state) {
    case parents::CharacterState::Known:
        return 0;
    case parents::CharacterState::Learning:
        return 1;
    case parents::CharacterState::Review:
        return 2;
    case parents::CharacterState::New:
        return 3;
    }
    return 4;
}

// Same order as Rank. The filter combo lists these after 全部的字, so combo index i stands for
// kStates[i - 1].
const parents::CharacterState kStates[] = {
    parents::CharacterState::Known, parents::CharacterState::Learning,
    parents::CharacterState::Review, parents::CharacterState::New};

// "常和 大、太 弄混": the two characters picked in its place most often, the most often first;
// empty when none.
QString ConfusedText(const parents::CharacterRow& row) {
    if (row.confusedWith.empty()) {
        return {};
    }
    // Only the first two pairs are used, so the list must already be ordered most often first. For
    // {大, 5}, {太, 3}, {天, 1} the text is 常和 大、太 弄混.
    QStringList characters;
    for (std::size_t i = 0; i < row.confusedWith.size() && i < 2; ++i) {
        characters << QString::fromStdString(row.confusedWith[i].first);
    }
    return QStringLiteral("常和 %1 弄混").arg(characters.join(QStringLiteral("、")));
}

} // namespace

CharacterModel::CharacterModel(QObject* parent) : QAbstractTableModel(parent) {}

void CharacterModel::SetRows(std::vector<parents::CharacterRow> rows) {
    // The reset makes the attached proxy and view drop every old index, since the whole vector is
    // swapped.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int CharacterModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CharacterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CharacterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) {
        return {};
    }
    const parents::CharacterRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // UserRole is the proxy's sort role and matches the display value except in three columns.
    // State gives its rank. LastSeen gives the raw time value, so dates sort in time order rather
    // than as text. Confused gives the count of the most frequent confusion, or 0 when there is
    // none.
    if (role == Qt::DisplayRole || role == Qt::UserRole) {
        const bool key = role == Qt::UserRole;
        switch (column) {
        case Character:
            return QString::fromStdString(row.character);
        case Reading:
            return QString::fromStdString(row.reading);
        case State:
            return key ? QVariant(Rank(row.state))
                       : QVariant(QString::fromUtf8(parents::StateName(row.state)));
        case Heard:
            return row.heard;
        case Rounds:
            return row.rounds;
        case FirstCard:
            return row.firstCard;
        case LastSeen:
            return key ? QVariant(static_cast<qlonglong>(row.lastSeen))
                       : QVariant(QString::fromStdString(parents::LocalTimeText(row.lastSeen)));
        case Confused:
            return key ? QVariant(row.confusedWith.empty() ? 0 : row.confusedWith[0].second)
                       : QVariant(ConfusedText(row));
        default:
            return {};
        }
    }
    if (role == Qt::BackgroundRole && column == State) {
        return StateFill(row.state);
    }
    if (role == Qt::ForegroundRole && (column == State || column == Character)) {
        return StateInk(row.state);
    }
    // Only the character column gets the Kai font.
    if (role == Qt::FontRole && column == Character) {
        return art::KaiFont(26);
    }
    if (role == Qt::TextAlignmentRole) {
        return column == Reading ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignCenter);
    }
    return {};
}

QVariant CharacterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kHeaders[] = {"字",   "拼音",         "状态",     "听过",
                                           "测试", "第一张就找到", "最近一次", "常弄混的字"};
    // Sections outside the eight headers give an empty value.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section])
                                                 : QVariant();
}

CharacterPage::CharacterPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CharacterPage"));
    m_model = new CharacterModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Sorting uses the UserRole keys from CharacterModel::data. Filtering stays on the default
    // display role, which for the State column is the state's name.
    m_sorted->setSortRole(Qt::UserRole);
    m_sorted->setFilterKeyColumn(CharacterModel::State);

    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("StateFilter"));
    m_filter->addItem(QStringLiteral("全部的字"));
    for (parents::CharacterState state : kStates) {
        m_filter->addItem(QString::fromUtf8(parents::StateName(state)));
    }
    // Any change of the chosen item, including one made by code, refilters the table.
    connect(m_filter, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { ApplyFilter(); });
    m_counts = new QLabel(this);
    m_counts->setTextFormat(Qt::PlainText);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("CharacterTable"));
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    // The most recently seen characters come first by default.
    m_table->sortByColumn(CharacterModel::LastSeen, Qt::DescendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(38);
    // All columns stretch except the two with long text, which size to their contents.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(CharacterModel::LastSeen,
                                                      QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(CharacterModel::Confused,
                                                      QHeaderView::ResizeToContents);

    auto* filterLabel = new QLabel(QStringLiteral("只看："), this);
    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(m_filter);
    top->addSpacing(16);
    top->addWidget(m_counts, 1);
    auto* legend =
        new QLabel(QStringLiteral("听音找字时第一下就点对，算记得；点错了或者没找到，算忘了。"
                                  "新字：见过，还没在听音找字里测过。在学：测过，还不算认识。"
                                  "要复习：按记忆的规律，现在可能记不清了。"
                                  "认识了：测过两次以上，最近一次记得，现在也还记得。"),
                   this);
    legend->setTextFormat(Qt::PlainText);
    legend->setWordWrap(true);
    legend->setStyleSheet(QStringLiteral("color: rgb(100, 80, 50);"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addWidget(legend);
}

void CharacterPage::Show(const std::vector<parents::CharacterRow>& rows) {
    // This copy must match what the model holds, because ShownRows maps proxy rows to source row
    // numbers and reads them from m_rows.
    m_rows = rows;
    m_model->SetRows(rows);
    // Counts indexed by Rank: known, learning, review, new. This is the order of the numbers in
    // the label.
    int counts[4] = {0, 0, 0, 0};
    for (const parents::CharacterRow& row : rows) {
        ++counts[Rank(row.state)];
    }
    m_counts->setText(
        QStringLiteral("一共 %1 个字：认识了 %2 个，在学 %3 个，要复习 %4 个，新字 %5 个")
            .arg(rows.size())
            .arg(counts[0])
            .arg(counts[1])
            .arg(counts[2])
            .arg(counts[3]));
}

std::vector<parents::CharacterRow> CharacterPage::ShownRows() const {
    std::vector<parents::CharacterRow> shown;
    // Walks the proxy in view order, so the result follows the current sort and leaves out rows
    // the filter hides.
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        const int source = m_sorted->mapToSource(m_sorted->index(row, 0)).row();
        if (source >= 0 && source < static_cast<int>(m_rows.size())) {
            shown.push_back(m_rows[static_cast<std::size_t>(source)]);
        }
    }
    return shown;
}

void CharacterPage::ApplyFilter() {
    const int index = m_filter->currentIndex();
    // Index 0 (全部的字) or -1 (no item) clears the filter. Otherwise the pattern is anchored, so it
    // matches the whole state name only, and escaped, so the name's characters are taken
    // literally.
    if (index <= 0) {
        m_sorted->setFilterRegularExpression(QString());
    } else {
        m_sorted->setFilterRegularExpression(
            QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(
                QString::fromUtf8(parents::StateName(kStates[index - 1]))))));
    }
}

} // namespace kivola
