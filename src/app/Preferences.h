#pragma once
// Every key of the settings file, each declared once with its section and default. Each
// accessor goes to the file at the moment it is called; nothing is kept in memory. Texts
// are GBK bytes. Setters return whether the write succeeded (callers may ignore it).

#include <optional>
#include <string>
#include <string_view>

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

// "家长设置": a parent's switches for what goes beyond the plain board, each true unless the
// stored text is exactly "NO" (a missing key gives true). The setters write "YES" or "NO".
// "点字时演示笔顺": a click on a character also draws it stroke by stroke.
bool ShowsStrokeOrder();
bool SetShowsStrokeOrder(bool shown);
// "大屏幕上放大画面": on a screen that holds the board at least one and a half times, the
// whole program is drawn larger.
bool EnlargesOnLargeScreen();
bool SetEnlargesOnLargeScreen(bool enlarged);

// The system colours as the settings file writes colour numbers.
inline constexpr int kSystemBlackboardColour = 0;
inline constexpr int kSystemCharacterColour = 12632256;
inline constexpr int kSystemPinyinColour = 32896;

} // namespace kivola
