#pragma once
// Every key of the settings file, each declared once with its section and default. Each
// accessor goes to the file at the moment it is called; nothing is kept in memory. Texts
// are GBK bytes. Setters return whether the write succeeded (callers may ignore it).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivola {

// "用户信息" / "用户姓名": the child's name, default "宝宝".
std::string ChildName();
bool SetChildName(std::string_view name);

// "语音设置" / "朗读音量": the stored text read as a number, default 100 (not clamped:
// the engine refuses values outside 0..100 itself).
int ReadingVolume();
bool SetReadingVolume(int volume);

// "语音设置" / "朗读语速": read as a number, default -2.
int ReadingRate();
bool SetReadingRate(int rate);

// "语音设置" / "现行语音库": a voice name as the engine lists it; default this platform's
// standard Chinese voice.
std::string VoiceName();
bool SetVoiceName(std::string_view voice);

// "系统字体" / "显示字体": the display font's face name, default "楷体_GB2312".
std::string DisplayFont();
bool SetDisplayFont(std::string_view face);

// "自定义颜色" / "使用系统色": true unless the stored text is exactly "NO" (a missing key
// gives true). The setter writes "YES" or "NO".
bool UsesSystemColours();
bool SetUsesSystemColours(bool useSystemColours);

// "自定义颜色" / "黑板颜色", "文字颜色", "拼音颜色": the stored colour number, or nothing
// when the key is missing, empty, or holds a number outside 0..16777215 (such a colour
// could not be drawn). A text that does not begin with a number reads as 0 (black).
std::optional<int> StoredBlackboardColour();
std::optional<int> StoredCharacterColour();
std::optional<int> StoredPinyinColour();
// The same keys as the colour window starts from them: def when the key is missing or holds
// a number outside 0..16777215; any other text is read as a number (so an empty one, or one
// that does not begin with a number, gives 0, black).
int BlackboardColourOr(int def);
int CharacterColourOr(int def);
int PinyinColourOr(int def);
bool SetBlackboardColour(int colour);
bool SetCharacterColour(int colour);
bool SetPinyinColour(int colour);

// "学习数据" / title ("第一课".."第十课"): one lesson's stored text, or def when missing.
std::string StoredLesson(std::string_view title, std::string_view def);
bool StoreLesson(std::string_view title, std::string_view lessonText);
// Removes the stored lesson, so that the built-in one returns.
bool RemoveStoredLesson(std::string_view title);

// A lesson by its title and its stored text; nothing: no key (the built-in lesson).
struct LessonEntry {
    std::string title;
    std::optional<std::string> text;
};
// Writes a group of lessons in one replacement of the file: a program killed at any moment
// leaves all of them as they were or all of them changed.
bool StoreLessonGroup(const std::vector<LessonEntry>& lessons);

// "家长设置" / "导出文件夹": the folder the parents' centre last exported into (GBK), empty
// when none.
std::string ExportFolder();
bool SetExportFolder(std::string_view folder);

// "家长设置": a parent's switches for what goes beyond the plain board, each true unless the
// stored text is exactly "NO" (a missing key gives true). The setters write "YES" or "NO".
// "点字时演示笔顺": a click on a character also draws it stroke by stroke.
bool ShowsStrokeOrder();
bool SetShowsStrokeOrder(bool shown);
// "大屏幕上放大画面": on a screen that holds the board at least one and a half times, the
// whole program is drawn larger.
bool EnlargesOnLargeScreen();
bool SetEnlargesOnLargeScreen(bool enlarged);
// "课程改了就换上黑板": a change of the stored lessons (by the parents' centre) replaces the
// lesson on the child's board while the program runs (never in the middle of a test round).
bool FollowsLessonChanges();
bool SetFollowsLessonChanges(bool followed);
// "点字时显示词语": a click on a character also shows a word that holds it, and reads it.
bool ShowsWordCard();
bool SetShowsWordCard(bool shown);
// "今日复习": the board shows the button that makes a lesson of the characters due today.
bool ShowsTodaysReview();
bool SetShowsTodaysReview(bool shown);

// "家长设置" / "测试方式": which test 水平测试 starts. Anything but "翻牌找字" (a missing key
// too) gives the test by ear.
enum class TestKind { ByEar, Cards };
TestKind ChosenTestKind();
bool SetChosenTestKind(TestKind kind);

// "家长设置" / "家长锁": true only when the stored text is exactly "YES" (off by default).
bool ParentLockOn();
bool SetParentLockOn(bool on);

// "家长设置" / "家长密码": the parent's four-digit PIN as a salted hash (see lock/LockQuestion.h),
// empty when the lock asks its sum instead (the default). The PIN itself is never stored.
std::string ParentPinHash();
bool SetParentPinHash(std::string_view hash);

// "家长设置" / "每天最多学习": minutes of active time a day, 0 for no limit (the default,
// stored as "不限"); only 15, 20, 30, 45 or 60 are kept, anything else reads as no limit.
int DailyMinutesLimit();
bool SetDailyMinutesLimit(int minutes);

// "家长设置" / "护眼提醒": a rest for the eyes every 20 active minutes; true only when the
// stored text is exactly "YES" (off by default).
bool EyeRestOn();
bool SetEyeRestOn(bool on);

// The system colours as the settings file writes colour numbers.
inline constexpr int kSystemBlackboardColour = 0;
inline constexpr int kSystemCharacterColour = 12632256;
inline constexpr int kSystemPinyinColour = 32896;

} // namespace kivola
