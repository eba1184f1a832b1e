/*
 * Maps each preference to one key of the settings file and reads or writes that key through
 * ReadSetting and WriteSetting on every call, with no cache. Switches are stored as "YES" or "NO":
 * most read true unless the text is exactly "NO", while the parent lock and the eye rest read true
 * only on exactly "YES". Numbers go through SettingToNumber and NumberToSetting, and colours are
 * also checked against kLargestColour. Lessons share one section keyed by their titles, and a
 * group of them becomes a list of IniChange entries that is written in one replacement of the
 * file.
 */
#include "app/Preferences.h"

#include "app/Gbk.h"
#include "app/IniFile.h"
#include "app/Settings.h"
#include "speech/StandardVoice.h"

namespace kivola {
namespace {

// One key of the settings file: its section, its name and its default (UTF-8 literals).
struct Key {
    // Read passes all three fields through G, but Write passes only section and name, so a written
    // value must already be in the file's encoding. For that reason the Chinese values below are
    // given to Write already passed through G.
    const char* section;
    const char* name;
    const char* def;

    // Gives def when the file, section or key is missing, so each constant's default is what a
    // fresh install reads.
    std::string Read() const { return ReadSetting(G(section), G(name), G(def)); }
    bool Write(std::string_view value) const { return WriteSetting(G(section), G(name), value); }
};

const Key kChildName{"用户信息", "用户姓名", "宝宝"};
const Key kReadingVolume{"语音设置", "朗读音量", "100"};
const Key kReadingRate{"语音设置", "朗读语速", "-2"};
const Key kDisplayFont{"系统字体", "显示字体", "楷体_GB2312"};
// The empty default makes ReadColour report a missing colour as nothing, and makes
// UsesSystemColours read true, because "" is not "NO".
const Key kUseSystemColours{"自定义颜色", "使用系统色", ""};
const Key kBlackboardColour{"自定义颜色", "黑板颜色", ""};
const Key kCharacterColour{"自定义颜色", "文字颜色", ""};
const Key kPinyinColour{"自定义颜色", "拼音颜色", ""};
// This is a bare section name rather than a Key, because the lesson keys are titles chosen by the
// caller.
const char* const kLessonSection = "学习数据";
const Key kShowStrokeOrder{"家长设置", "点字时演示笔顺", "YES"};
const Key kEnlargeOnLargeScreen{"家长设置", "大屏幕上放大画面", "YES"};
const Key kExportFolder{"家长设置", "导出文件夹", ""};
const Key kFollowLessonChanges{"家长设置", "课程改了就换上黑板", "YES"};
const Key kShowWordCard{"家长设置", "点字时显示词语", "YES"};
const Key kTestKind{"家长设置", "测试方式", "听音找字"};
const Key kParentLock{"家长设置", "家长锁", "NO"};
const Key kParentPin{"家长设置", "家长密码", ""};
const Key kDailyMinutes{"家长设置", "每天最多学习", "不限"};
const Key kEyeRest{"家长设置", "护眼提醒", "NO"};
const Key kTodaysReview{"家长设置", "今日复习", "YES"};

// Both a missing key and a key holding "" give nothing. Other text is read as a number: "abc"
// gives 0 (black), "-5" gives nothing, and "99999999999" saturates to INT_MAX, which is above
// kLargestColour, so it also gives nothing.
std::optional<int> ReadColour(const Key& key) {
    const std::string text = key.Read();
    if (text.empty()) {
        return std::nullopt;
    }
    const int colour = SettingToNumber(text);
    if (colour < 0 || colour > kLargestColour) {
        return std::nullopt;
    }
    return colour;
}

int ReadColourOr(const Key& key, int def) {
    // The default goes in as text, so a missing key reads back as def itself. With def 32896 and
    // no key, "32896" comes back and becomes 32896. An empty stored text becomes 0, not def.
    const int colour =
        SettingToNumber(ReadSetting(G(key.section), G(key.name), NumberToSetting(def)));
    return colour < 0 || colour > kLargestColour ? def : colour;
}

} // namespace

std::string ChildName() {
    return kChildName.Read();
}
bool SetChildName(std::string_view name) {
    return kChildName.Write(name);
}

int ReadingVolume() {
    return SettingToNumber(kReadingVolume.Read());
}
bool SetReadingVolume(int volume) {
    return kReadingVolume.Write(NumberToSetting(volume));
}

int ReadingRate() {
    return SettingToNumber(kReadingRate.Read());
}
bool SetReadingRate(int rate) {
    return kReadingRate.Write(NumberToSetting(rate));
}

namespace {
// The default is the standard voice of this run, known once the speech engine is created.
Key VoiceKey() {
    // Built anew on each call, so the default is fetched from StandardChineseVoice each time
    // rather than once when the program starts.
    return {"语音设置", "现行语音库", StandardChineseVoice()};
}
} // namespace

std::string VoiceName() {
    return VoiceKey().Read();
}
bool SetVoiceName(std::string_view voice) {
    return VoiceKey().Write(voice);
}

std::string DisplayFont() {
    return kDisplayFont.Read();
}
bool SetDisplayFont(std::string_view face) {
    return kDisplayFont.Write(face);
}

bool UsesSystemColours() {
    return kUseSystemColours.Read() != "NO";
}
bool SetUsesSystemColours(bool useSystemColours) {
    return kUseSystemColours.Write(useSystemColours ? "YES" : "NO");
}

bool ShowsStrokeOrder() {
    return kShowStrokeOrder.Read() != "NO";
}
bool SetShowsStrokeOrder(bool shown) {
    return kShowStrokeOrder.Write(shown ? "YES" : "NO");
}

bool EnlargesOnLargeScreen() {
    return kEnlargeOnLargeScreen.Read() != "NO";
}
bool SetEnlargesOnLargeScreen(bool enlarged) {
    return kEnlargeOnLargeScreen.Write(enlarged ? "YES" : "NO");
}
std::string ExportFolder() {
    return kExportFolder.Read();
}
bool SetExportFolder(std::string_view folder) {
    return kExportFolder.Write(folder);
}
bool FollowsLessonChanges() {
    return kFollowLessonChanges.Read() != "NO";
}
bool SetFollowsLessonChanges(bool followed) {
    return kFollowLessonChanges.Write(followed ? "YES" : "NO");
}

bool ShowsWordCard() {
    return kShowWordCard.Read() != "NO";
}
bool SetShowsWordCard(bool shown) {
    return kShowWordCard.Write(shown ? "YES" : "NO");
}

bool ShowsTodaysReview() {
    return kTodaysReview.Read() != "NO";
}
bool SetShowsTodaysReview(bool shown) {
    return kTodaysReview.Write(shown ? "YES" : "NO");
}

TestKind ChosenTestKind() {
    // An exact byte comparison. Any other text, including the default "听音找字", gives ByEar.
    return kTestKind.Read() == G("翻牌找字") ? TestKind::Cards : TestKind::ByEar;
}
bool SetChosenTestKind(TestKind kind) {
    return kTestKind.Write(G(kind == TestKind::Cards ? "翻牌找字" : "听音找字"));
}

bool ParentLockOn() {
    // The default "NO" keeps the lock off, and a blank or misspelt value is also off.
    return kParentLock.Read() == "YES";
}
bool SetParentLockOn(bool on) {
    return kParentLock.Write(on ? "YES" : "NO");
}

std::string ParentPinHash() {
    return kParentPin.Read();
}
bool SetParentPinHash(std::string_view hash) {
    return kParentPin.Write(hash);
}

int DailyMinutesLimit() {
    const std::string text = kDailyMinutes.Read();
    // Only these exact texts count. "25" or the default "不限" give 0, which means no limit.
    for (int minutes : {15, 20, 30, 45, 60}) {
        if (text == std::to_string(minutes)) {
            return minutes;
        }
    }
    return 0;
}
bool SetDailyMinutesLimit(int minutes) {
    // Zero or a negative number stores the no-limit text. A positive number outside the list is
    // written as given but reads back as 0: 25 is stored as "25" and DailyMinutesLimit returns 0.
    return kDailyMinutes.Write(minutes > 0 ? std::to_string(minutes) : G("不限"));
}

bool EyeRestOn() {
    return kEyeRest.Read() == "YES";
}
bool SetEyeRestOn(bool on) {
    return kEyeRest.Write(on ? "YES" : "NO");
}

std::optional<int> StoredBlackboardColour() {
    return ReadColour(kBlackboardColour);
}
std::optional<int> StoredCharacterColour() {
    return ReadColour(kCharacterColour);
}
std::optional<int> StoredPinyinColour() {
    return ReadColour(kPinyinColour);
}
int BlackboardColourOr(int def) {
    return ReadColourOr(kBlackboardColour, def);
}
int CharacterColourOr(int def) {
    return ReadColourOr(kCharacterColour, def);
}
int PinyinColourOr(int def) {
    return ReadColourOr(kPinyinColour, def);
}
// The colour is written without a range check. A negative value reads back as nothing from
// StoredBlackboardColour and as def from BlackboardColourOr.
bool SetBlackboardColour(int colour) {
    return kBlackboardColour.Write(NumberToSetting(colour));
}
bool SetCharacterColour(int colour) {
    return kCharacterColour.Write(NumberToSetting(colour));
}
bool SetPinyinColour(int colour) {
    return kPinyinColour.Write(NumberToSetting(colour));
}

std::string StoredLesson(std::string_view title, std::string_view def) {
    // Only the section goes through G; the title is used as the caller passes it.
    return ReadSetting(G(kLessonSection), title, def);
}
bool StoreLesson(std::string_view title, std::string_view lessonText) {
    return WriteSetting(G(kLessonSection), title, lessonText);
}
bool RemoveStoredLesson(std::string_view title) {
    // A missing lesson is success with nothing written, so the built-in lesson stays.
    return DeleteSetting(G(kLessonSection), title);
}

bool StoreLessonGroup(const std::vector<LessonEntry>& lessons) {
    std::vector<IniChange> changes;
    // The section text is computed once and copied into every change. The order of lessons is
    // kept, and an entry without text becomes a removal of its key.
    const std::string section = G(kLessonSection);
    for (const LessonEntry& lesson : lessons) {
        changes.push_back({section, lesson.title, lesson.text});
    }
    return WriteSettingGroup(changes);
}

} // namespace kivola
