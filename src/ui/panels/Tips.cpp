/*
 * Gives hover tips to named controls of a window. InstallTips walks a root widget and its children
 * and matches each objectName to a kind of tip. A TipHoverFilter that is a child of the TipBox
 * then turns the controls' pointer, hide, enable and click events into handler calls and into
 * PointerMovedOver, PointerLeft or Dismiss calls on the box. Each handler builds the tip text and
 * icon number, from a static table indexed by the control's tag or from fixed values, and hands
 * them to the box through ShowTip. SetUpTips gives the box its icon pictures and a TipSound child
 * that plays the tip sound on each AboutToShow. Both helper objects are children of the box and
 * are found again by object name, so repeated setup reuses the filter and replaces the sound
 * object.
 */
#include "ui/panels/Tips.h"

#include "assets/Assets.h"
#include "ui/main/Services.h"
#include "ui/main/Tags.h"
#include "ui/panels/TipBox.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <iterator>

namespace kivola {
namespace {

// One tip: a picture number in the tip icon list and UTF-8 text in the tip markup.
struct TipEntry {
    int icon;
    const char* text;
};

// Shared by the leave button and the last function button. The quotation marks are the
// typographic ones and the red line starts with two ideographic spaces.
const char* const kLeaveTip = "<B>退出程序</B><BR>真的要退出吗？点我之后，<BR>我们就说"
                              "\u201C再见\u201D啦！<BR><font color=red>\u3000\u3000千万要小心哦！"
                              "</font>";

// By tag - 990.
const TipEntry kMainButtonTips[] = {
    {19, "<B>系统帮助</B><BR>需要帮助吗？点我就行啦！<BR>我这里有最好的使用说明。"},
    {41, "<B>关于作者</B><BR>想了解作者吗？我来告诉你。"},
    {11, "<B>水平测试</B><BR>想知道学得如何吗？<BR>点我一下，让我们<BR>测试一下吧。"},
    {31, "<B>拼音开关</B><BR>学习时想隐藏拼音吗？<BR>测试时需要拼音提示？<BR>点我一下，让我帮你"
         "。"},
    {16, "<B>重新学习</B><BR>测试时总是找不着目标，想重新学习？<BR>测试后黑板没有及时刷新？让我来"
         "帮你。<BR>点我一下，快速回到学习状态。"},
    {13, kLeaveTip},
    {8, "<B>窗口最小化</B><BR>想查看其他程序窗口去不想退出本程序，<BR>点这里，窗口将缩小到任务栏的"
        "托盘区。<BR>双击托盘图标即可恢复本窗口。"},
};

// By tag.
const TipEntry kFunctionButtonTips[] = {
    {38, "<B>更改用户名</B><BR>想把自己的名字显示在软件上吗？<BR>点这里，就可以修改名字啦！"},
    {25, "<B>语音设置</B><BR>朗读的声音再大或者太小？<BR>朗读的速度太快或者太慢？<BR>点这里进行设"
         "置。"},
    {21, "<B>字体设置</B><BR>觉得系统显示的字体太单调，想换一换？<BR>点击这里，就可以选择你喜欢的"
         "字体啦。"},
    {18, "<B>颜色设置</B><BR>想把黑板改成自己喜欢的颜色？<BR>点这里，动手设置吧。"},
    {20, "<B>课程设置</B><BR>想改变软件的学习内容，更方便孩子的学习，<BR>点击这里，就可对学习课程"
         "进行设置了。"},
    {13, kLeaveTip},
};

const char* const kTimeLimitTip = "要想进行限时测试，请从<BR>这里选择相应的时间。";

const char* const kLessonTipPrefix = "<B>课程选择</B><BR>让我们学习<font color=red>";
const char* const kLessonTipSuffix = "</font>吧！<BR>我们一起努力哦！";
// By tag.
const char* const kLessonNames[] = {"第一课", "第二课", "第三课", "第四课", "第五课",
                                    "第六课", "第七课", "第八课", "第九课", "第十课"};

template <size_t N>
void ShowTipFromTable(TipBox& box, QWidget* control, const TipEntry (&table)[N], int number) {
    // Numbers are 1-based. For the main buttons, tag 996 gives number 6 and so the leave tip.
    // Zero, a negative number or anything past N returns without calling ShowTip, so the control's
    // tip stays as it was.
    if (number < 1 || number > static_cast<int>(N)) {
        return;
    }
    const TipEntry& entry = table[number - 1];
    ShowTip(box, control, QString::fromUtf8(entry.text), entry.icon);
}

enum class TipKind { MainButton, TimeLimit, FunctionButton, LessonButton };

// The controls' pointer movements, run through the hover handlers and the box.
class TipHoverFilter : public QObject {
public:
    // Parenting to the box ties the filter's lifetime to it, and the object name is how
    // InstallTips finds it again.
    explicit TipHoverFilter(TipBox& box) : QObject(&box), m_box(box) {
        setObjectName(QStringLiteral("TipHoverFilter"));
    }

    void Watch(QWidget* control, TipKind kind) {
        // The cleanup is connected only on the first watch of a control, so watching it again just
        // updates its kind. The cleanup drops the pointer from m_kinds when the control is
        // destroyed, so a later object at the same address is not taken for it.
        if (!m_kinds.contains(control)) {
            connect(control, &QObject::destroyed, this,
                    [this](QObject* gone) { m_kinds.remove(gone); });
        }
        m_kinds.insert(control, kind);
        // Hover events come to a control whether or not it tracks the mouse.
        control->setAttribute(Qt::WA_Hover);
        control->installEventFilter(this);
    }

    // Only events of watched controls are acted on. Every event is still passed on (false is
    // returned), so the controls keep all their own input.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto found = m_kinds.constFind(watched);
        if (found == m_kinds.constEnd()) {
            return false;
        }
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::MouseMove:
            // A disabled control cannot be used: it has nothing to explain.
            if (control->isEnabled()) {
                // The handler gives the box the control's tip before the box is told the pointer
                // is over the control.
                RunHandler(found.value(), control);
                m_box.PointerMovedOver(control);
            } else {
                m_box.PointerLeft(control);
            }
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
        case QEvent::Hide:
            m_box.PointerLeft(control);
            break;
        case QEvent::EnabledChange:
            if (!control->isEnabled()) {
                m_box.PointerLeft(control);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // Clicking or scrolling over a control dismisses its tip.
            m_box.Dismiss(control);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void RunHandler(TipKind kind, QWidget* control) {
        switch (kind) {
        case TipKind::MainButton:
            OnMainButtonHover(m_box, control);
            break;
        case TipKind::TimeLimit:
            OnTimeLimitHover(m_box, control);
            break;
        case TipKind::FunctionButton:
            OnFunctionButtonHover(m_box, control);
            break;
        case TipKind::LessonButton:
            OnLessonButtonHover(m_box, control);
            break;
        }
    }

    TipBox& m_box;
    // Watched controls and their tip kind. Keys leave the hash through the destroyed connection
    // made in Watch.
    QHash<const QObject*, TipKind> m_kinds;
};

// Holds the services the tip sound plays through; replaced when the tips are set up again.
class TipSound : public QObject {
public:
    // services is stored by value, so the sound lambda uses this object's own copy rather than the
    // caller's.
    TipSound(TipBox& box, const Services& services) : QObject(&box), m_services(services) {
        setObjectName(QStringLiteral("TipSound"));
        connect(&box, &TipBox::AboutToShow, this, [this] {
            // Stopping first makes each new tip cut off any sound still playing instead of
            // overlapping it.
            m_services.StopSound();
            m_services.PlaySound(QString::fromUtf8(kSoundTip));
        });
    }

private:
    Services m_services;
};

// Object names of the main buttons. Any of them gets the MainButton kind, and its tag then picks
// the row of kMainButtonTips.
const char* const kMainButtonNames[] = {"按钮帮助", "按钮关于", "按钮测试",  "按钮显隐拼音",
                                        "按钮复位", "按钮退出", "按钮最小化"};

} // namespace

void ShowTip(TipBox& box, QWidget* control, const QString& text, int iconIndex) {
    box.SetTip(control, text, iconIndex);
}

void OnMainButtonHover(TipBox& box, QWidget* button) {
    // Tags 991 to 997 give rows 1 to 7.
    ShowTipFromTable(box, button, kMainButtonTips, TagOf(button) - 990);
}

void OnTimeLimitHover(TipBox& box, QWidget* comboBox) {
    ShowTip(box, comboBox, QString::fromUtf8(kTimeLimitTip), kTipIconTimeLimit);
}

void OnFunctionButtonHover(TipBox& box, QWidget* button) {
    ShowTipFromTable(box, button, kFunctionButtonTips, TagOf(button));
}

void OnLessonButtonHover(TipBox& box, QWidget* button) {
    const int tag = TagOf(button);
    // For example, tag 3 gives 第三课, set between the prefix and suffix as the red part of the text.
    if (tag < 1 || tag > static_cast<int>(std::size(kLessonNames))) {
        return;
    }
    ShowTip(box, button,
            QString::fromUtf8(kLessonTipPrefix) + QString::fromUtf8(kLessonNames[tag - 1]) +
                QString::fromUtf8(kLessonTipSuffix),
            kTipIconLessons);
}

void SetUpTips(TipBox& box, const Services& services) {
    box.SetIconList(AssetPixmap(QStringLiteral("tip_icons")));
    // The previous TipSound is deleted, and deleting a null pointer does nothing the first time.
    // This leaves one connection to AboutToShow, so the sound plays once per tip.
    delete box.findChild<QObject*>(QStringLiteral("TipSound"), Qt::FindDirectChildrenOnly);
    new TipSound(box, services);
}

void InstallTips(TipBox& box, QWidget* root) {
    if (root == nullptr) {
        return;
    }
    // The filter made by an earlier call is reused, so all controls share one hover map.
    auto* filter = dynamic_cast<TipHoverFilter*>(
        box.findChild<QObject*>(QStringLiteral("TipHoverFilter"), Qt::FindDirectChildrenOnly));
    if (filter == nullptr) {
        filter = new TipHoverFilter(box);
    }
    // findChildren searches recursively but leaves out root itself, so root is put first.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QString name = widget->objectName();
        // Unnamed widgets cannot match any tip name.
        if (name.isEmpty()) {
            continue;
        }
        if (name == QStringLiteral("测试计时组合框")) {
            filter->Watch(widget, TipKind::TimeLimit);
        } else if (name == QStringLiteral("功能按钮")) {
            filter->Watch(widget, TipKind::FunctionButton);
        } else if (name == QStringLiteral("按钮课程")) {
            filter->Watch(widget, TipKind::LessonButton);
        } else {
            // Names that are not among the main buttons are left unwatched.
            for (const char* mainButton : kMainButtonNames) {
                if (name == QString::fromUtf8(mainButton)) {
                    filter->Watch(widget, TipKind::MainButton);
                    break;
                }
            }
        }
    }
}

} // namespace kivola
