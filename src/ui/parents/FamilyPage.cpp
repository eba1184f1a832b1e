/*
 * Edits the family's children for the parents' centre. The left side is a list of children, and
 * the right side holds a name field, a row of exclusive animal buttons and four action plaques.
 * Each action reads the typed name, the checked animal and the child selected in the list, then
 * asks Family to make the change. After that it calls Refresh to rebuild the list from Family and
 * emits FamilyChanged so the window can update its child chooser. List items carry each child's id
 * and animal as item data, and selecting a row copies these back into the name field and the
 * animal buttons.
 */
#include "app/GbkQt.h"
#include "assets/ArtKit.h"
#include "assets/FamilyArt.h"
#include "family/Family.h"
#include "ui/family/ChildPicker.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"
#include "ui/parents/Plaque.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kivola {
namespace {

// A name fits the board's title and greeting: at most 8 characters, and GBK must hold it.
bool NameFits(const QString& name) {
    // The name must be non-empty after trimming and no longer than 8 UTF-16 units. Converting it
    // to GBK and back must give the same text, so a character missing from GBK fails the check,
    // and a newline fails as well. For example, "小明" passes, while "" and "   " fail.
    return !name.trimmed().isEmpty() && name.size() <= 8 && ToQ(FromQ(name)) == name &&
           !name.contains(QLatin1Char('\n'));
}

} // namespace

FamilyPage::FamilyPage(Family& family, QWidget* parent) : QWidget(parent), m_family(family) {
    setObjectName(QStringLiteral("FamilyPage"));
    auto* heading = new QLabel(QStringLiteral("家里的孩子"), this);
    heading->setFont(art::KaiFont(24));
    heading->setStyleSheet(QStringLiteral("color: rgb(40, 130, 40);"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ChildList"));
    m_list->setIconSize(QSize(48, 48));
    m_list->setFixedWidth(260);
    QFont large = font();
    large.setPixelSize(20);
    m_list->setFont(large);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("ChildNameEdit"));
    // This limit matches the 8-character bound in NameFits, so typing alone cannot make a name too
    // long.
    m_name->setMaxLength(8);
    m_name->setFont(large);
    m_name->setPlaceholderText(QStringLiteral("孩子的名字"));
    // Selecting a row fills the name field and checks that child's animal, so a rename or animal
    // change starts from the child's current values. The null check covers the row change to -1
    // that happens when the list is cleared.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (QListWidgetItem* item = m_list->currentItem()) {
            m_name->setText(item->text());
            ChooseAnimal(item->data(Qt::UserRole + 1).toInt());
        }
    });

    // Button ids are indices into kAnimals, so checkedId maps straight to an animal in the actions
    // below.
    m_animals = new QButtonGroup(this);
    m_animals->setExclusive(true);
    auto* animalRow = new QHBoxLayout;
    int index = 0;
    for (Animal animal : kAnimals) {
        auto* button = new AnimalButton(animal, QString(), 64, this);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("Animal%1").arg(index));
        m_animals->addButton(button, index++);
        animalRow->addWidget(button);
    }
    animalRow->addStretch();
    // Checks the first animal so that an add has an animal even before the parent picks one.
    ChooseAnimal(0);

    auto* actions = new QHBoxLayout;
    // Each plaque has a caption, an object name and the member it calls. The member pointer is
    // copied into the lambda so every plaque calls its own action, and the action's return value
    // is dropped.
    const struct {
        const char* caption;
        const char* name;
        bool (FamilyPage::*action)();
    } plaques[] = {{"添加孩子", "AddChild", &FamilyPage::AddChild},
                   {"改名字", "RenameChild", &FamilyPage::RenameChild},
                   {"换小动物", "ChangeAnimal", &FamilyPage::ChangeAnimal},
                   {"移除", "RemoveChild", &FamilyPage::RemoveChild}};
    for (const auto& design : plaques) {
        auto* plaque = new Plaque(QString::fromUtf8(design.caption), this);
        plaque->setObjectName(QString::fromLatin1(design.name));
        const auto action = design.action;
        connect(plaque, &Plaque::clicked, this, [this, action] { (this->*action)(); });
        actions->addWidget(plaque);
    }
    actions->addStretch();

    auto* note =
        new QLabel(QStringLiteral("每个孩子有自己的名字、课程、设置和学习记录。有两个或更多孩子时，"
                                  "宝宝的程序一开始先让孩子点自己的小动物。移除的孩子的文件放进"
                                  "“已移除的孩子”文件夹，不会删掉。"),
                   this);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: rgb(100, 80, 50);"));

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("名字"), this));
    right->addWidget(m_name);
    right->addWidget(new QLabel(QStringLiteral("小动物"), this));
    right->addLayout(animalRow);
    right->addLayout(actions);
    right->addWidget(note);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addSpacing(16);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->addWidget(heading);
    layout->addLayout(body, 1);
    // Fills the list at once; nothing is selected yet, so the name field stays empty.
    Refresh();
}

void FamilyPage::Refresh() {
    // The id is read before clear, which drops the current item. The child is found again by id
    // rather than by row, so rebuilding the list does not move the selection to another child.
    const int selected = SelectedChild();
    m_list->clear();
    for (const Child& child : m_family.Children()) {
        auto* item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(art::AnimalPicture(static_cast<int>(child.animal), 96))),
            ToQ(child.name), m_list);
        // UserRole holds the id that SelectedChild reads; UserRole + 1 holds the animal index that
        // the row-change handler reads.
        item->setData(Qt::UserRole, child.id);
        item->setData(Qt::UserRole + 1, static_cast<int>(child.animal));
        // Reselecting fires the row-change handler, which writes this child's name and animal back
        // into the fields on the right.
        if (child.id == selected) {
            m_list->setCurrentItem(item);
        }
    }
}

void FamilyPage::ChooseAnimal(int animal) {
    // An index with no button is ignored, and the checked button stays as it was.
    if (QAbstractButton* button = m_animals->button(animal)) {
        button->setChecked(true);
    }
}

int FamilyPage::SelectedChild() const {
    const QListWidgetItem* item = m_list->currentItem();
    // 0 stands for no selection, and every action checks for it before touching Family.
    return item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
}

bool FamilyPage::AddChild() {
    const QString name = m_name->text().trimmed();
    if (!NameFits(name)) {
        ShowParentsMessage(this, QMessageBox::Information, QStringLiteral("添加孩子"),
                           QStringLiteral("请先写孩子的名字（最多八个字）。"));
        return false;
    }
    // checkedId is -1 when no button is checked; clamping to 0 falls back to the first animal
    // instead of indexing kAnimals with -1.
    const int animal = std::max(0, m_animals->checkedId());
    // Family::Add gives 0 when the child could not be stored.
    if (m_family.Add(FromQ(name), kAnimals[animal]) == 0) {
        ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("添加孩子"),
                           QStringLiteral("没能添加：设置文件写不进去。"));
        return false;
    }
    // Clears the typed name. If a child was selected, Refresh selects it again, and its name
    // returns to the field through the row-change handler.
    m_name->clear();
    Refresh();
    emit FamilyChanged();
    return true;
}

bool FamilyPage::RenameChild() {
    const int id = SelectedChild();
    const QString name = m_name->text().trimmed();
    if (id == 0 || !NameFits(name)) {
        ShowParentsMessage(this, QMessageBox::Information, QStringLiteral("改名字"),
                           QStringLiteral("请在左边选一个孩子，再写新名字（最多八个字）。"));
        return false;
    }
    if (!m_family.Rename(id, FromQ(name))) {
        ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("改名字"),
                           QStringLiteral("没能改名字：设置文件写不进去。"));
        return false;
    }
    Refresh();
    emit FamilyChanged();
    return true;
}

bool FamilyPage::ChangeAnimal() {
    const int id = SelectedChild();
    // Shows no message: with no child selected, or when the store fails, the plaque simply returns
    // false.
    if (id == 0 || !m_family.SetAnimal(id, kAnimals[std::max(0, m_animals->checkedId())])) {
        return false;
    }
    Refresh();
    emit FamilyChanged();
    return true;
}

bool FamilyPage::RemoveChild() {
    const int id = SelectedChild();
    if (id == 0) {
        return false;
    }
    // At least one child always stays, so this refusal comes before the two questions are asked.
    if (m_family.Children().size() < 2) {
        ShowParentsMessage(this, QMessageBox::Information, QStringLiteral("移除"),
                           QStringLiteral("家里只有一个孩子，不能移除。"));
        return false;
    }
    // The id is nonzero only when an item is current, so currentItem is non-null here.
    const QString name = m_list->currentItem()->text();
    // Two confirmations are asked; declining either one returns before Family is asked to remove
    // anything.
    if (!AskParents(this, QStringLiteral("移除"),
                    QStringLiteral("要把%1从家里移除吗？").arg(name)) ||
        !AskParents(this, QStringLiteral("移除"),
                    QStringLiteral("真的要移除%1吗？%1的设置和学习记录会放进“已移除的孩子”文件夹。")
                        .arg(name))) {
        return false;
    }
    // The current time, down to the second, is passed to Family::Remove together with the id.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (!m_family.Remove(id, stamp.toStdString())) {
        ShowParentsMessage(this, QMessageBox::Warning, QStringLiteral("移除"),
                           QStringLiteral("没能移除：文件移不动。"));
        return false;
    }
    Refresh();
    emit FamilyChanged();
    return true;
}

} // namespace kivola
