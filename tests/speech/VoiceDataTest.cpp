// The voice list follows the installed data: without espeak-ng's Mandarin dictionary no
// Mandarin voice is offered (so start-up asks for the voice). A process of its own: espeak-ng
// reads its data once per process.
#include "AudioCapture.h"
#include "app/Gbk.h"
#include "speech/SpeechEngine.h"
#include "speech/StandardVoice.h"

#include <espeak-ng/espeak_ng.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace kivola {
namespace {

namespace fs = std::filesystem;

// The installed espeak-ng-data folder.
fs::path InstalledData() {
    espeak_ng_InitializePath(nullptr);
    const char* path = nullptr;
    espeak_Info(&path);
    return path != nullptr ? fs::path(path) : fs::path();
}

TEST(VoiceDataTest, WithoutTheMandarinDictionaryNoMandarinVoiceIsOffered) {
    const fs::path installed = InstalledData();
    ASSERT_TRUE(fs::exists(installed / "cmn_dict")) << installed;
    const fs::path root =
        fs::temp_directory_path() / ("kivola-espeak-" + std::to_string(::getpid()));
    const fs::path data = root / "espeak-ng-data";
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeAtEnd{root};
    fs::create_directories(data);
    for (const fs::directory_entry& entry : fs::directory_iterator(installed)) {
        if (entry.path().filename() != "cmn_dict") {
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        }
    }
    auto capture = std::make_shared<test::Capture>();
    SpeechEngine engine(std::make_unique<test::CaptureOutput>(capture), root.string());
    engine.Create();
    EXPECT_EQ(engine.ListVoices(), std::vector<std::string>{G("中文粤语")});
    EXPECT_FALSE(engine.SelectVoice(G(kStandardChineseVoice)));
    // Create's rule picks the Chinese voice there is.
    EXPECT_EQ(engine.Phonemes(G("学")), "h'o6k_|");
    engine.Destroy();
}

} // namespace
} // namespace kivola
