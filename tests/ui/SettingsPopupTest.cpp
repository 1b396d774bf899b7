// The settings popup as the player meets it in the booted game: the two volumes heard at once,
// each on its own, and kept in the file "Settings" for the next start.
#include "ui/SettingsPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/AppController.h"
#include "app/AudioSettings.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/TempFolder.h"
#include "ui/BootedScene.h"

namespace game {
namespace {

// Binary, so the text is compared byte for byte as it was saved. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::filesystem::path& p_path) {
    std::ifstream file(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before a game boots on it.
void WriteFile(const std::filesystem::path& p_path, const std::string& p_text) {
    std::ofstream(p_path, std::ios::binary) << p_text;
}

class SettingsPopupTest : public ::testing::Test {
protected:
    SettingsPopup& Popup(uitest::BootedScene& p_game) {
        SettingsPopup* popup = SettingsPopup::Of(*p_game.engine);
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Holds only while the booted game runs on the null backend, whose records stand for what the
    // player would hear.
    platform::NullAudioBackend& Audio(uitest::BootedScene& p_game) {
        return *dynamic_cast<platform::NullAudioBackend*>(
            &platform::AudioBackend::Of(*p_game.engine));
    }
    // The volume the last one-shot of p_clip was started at.
    float LastShotVolume(uitest::BootedScene& p_game, const std::string& p_clip) {
        // Stays -1 if the clip was never started as a one-shot, which no expected volume equals.
        // Later records overwrite earlier ones, so the last shot wins.
        float volume = -1.0f;
        for (const platform::AudioRecord& record : Audio(p_game).Records()) {
            if (record.oneShot && record.clip == p_clip)
                volume = record.volume;
        }
        return volume;
    }
    // One tap of a Down button takes off ten points, so three taps from full leave 70%.
    void Press(uitest::BootedScene& p_game, const platform::Handle<platform::Button>& p_button,
               int p_times) {
        for (int i = 0; i < p_times; ++i)
            p_game.TapButton(Popup(p_game), *p_button);
    }
};

TEST_F(SettingsPopupTest, EachVolumeIsHeardAtOnceOnItsOwnAndKeptForTheNextStart) {
    testing_support::TempFolder first;
    // The second game gets a folder of its own holding only the copied text, so nothing but the
    // file can carry the volumes over.
    testing_support::TempFolder second;
    std::string kept;
    {
        // Lives in a block of its own, so this game is gone before the next one boots. The
        // application is reached through a static instance(), not through an engine.
        uitest::BootedScene game(first.Path());
        LevelSceneBehaviour& scene = game.Scene();
        SettingsPopup& popup = Popup(game);
        popup.Open();
        Press(game, popup.Music.Down, 3);
        Press(game, popup.Sound.Down, 1);
        EXPECT_EQ(popup.Music.Value->text, "70%");
        EXPECT_EQ(popup.Sound.Value->text, "90%");

        // The voice is taken once and asked again after the sound changes, so it is the same
        // playing music that is measured.
        const platform::VoiceId music = scene.MusicPlayer->MainVoice();
        EXPECT_FLOAT_EQ(Audio(game).VolumeOf(music), 0.7f) << "the music playing now turns down";
        scene.PlayOneShotSound(LevelSceneBehaviour::SOUND_TOWER_ATTACK);
        EXPECT_FLOAT_EQ(LastShotVolume(game, "Sounds/tower_attack"), 0.9f);

        // Nine steps from 90% land exactly on 0%, where the button has to switch itself off.
        Press(game, popup.Sound.Down, 9);
        EXPECT_EQ(popup.Sound.Value->text, "0%");
        EXPECT_FALSE(popup.Sound.Down->interactable) << "nothing below silence";
        scene.PlayOneShotSound(LevelSceneBehaviour::SOUND_TOWER_ATTACK);
        // A muted sound is still started, at volume 0. Had it been skipped, the last shot would
        // still read 0.9.
        EXPECT_FLOAT_EQ(LastShotVolume(game, "Sounds/tower_attack"), 0.0f);
        EXPECT_FLOAT_EQ(Audio(game).VolumeOf(music), 0.7f) << "silent sounds leave the music be";

        game.TapButton(popup, *popup.CloseButton);
        game.FramesUntil([&] { return !popup.IsOpened(); });
        // The file is read on the next line, so whatever is still waiting to be written has to
        // reach the disk first.
        AppController::instance()->GetExtension<LocalStoreExtension>()->Flush();
        kept = ReadFile(first.Path() / AudioSettings::Name);
    }
    // The exact text matters: 0.7 is kept as such and not as the longer digits of the nearest
    // float, and a whole number keeps its ".0".
    EXPECT_EQ(kept, R"({"MusicVolume":0.7,"SoundVolume":0.0})");

    WriteFile(second.Path() / AudioSettings::Name, kept);
    uitest::BootedScene next(second.Path());
    AudioSettings& settings = *AudioSettings::Of(*next.engine);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(settings.SoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio(next).VolumeOf(next.Scene().MusicPlayer->MainVoice()), 0.7f)
        << "the kept volume is heard from the first note";
}

TEST_F(SettingsPopupTest, ABadSettingsFileGivesFullOrBoundedVolumesWithANote) {
    // One settings file, the volumes it must give and a piece of the expected log. An empty logged
    // makes no claim about the log.
    struct Case {
        const char* text;
        float music, sound;
        const char* logged;
    };
    // Text that is no JSON gives full volumes, values out of range are bounded (7 becomes 1, -1
    // becomes 0), and a missing key leaves its volume full.
    const Case cases[] = {
        {"not json", 1.0f, 1.0f, "Settings not read"},
        {R"({"MusicVolume":7,"SoundVolume":-1})", 1.0f, 0.0f, "is not between 0 and 1"},
        {R"({"SoundVolume":0.5})", 1.0f, 0.5f, ""},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no case reads settings saved by the one before.
        testing_support::TempFolder data;
        WriteFile(data.Path() / AudioSettings::Name, c.text);
        uitest::BootedScene game(data.Path());
        AudioSettings& settings = *AudioSettings::Of(*game.engine);
        EXPECT_FLOAT_EQ(settings.MusicVolume(), c.music) << c.text;
        EXPECT_FLOAT_EQ(settings.SoundVolume(), c.sound) << c.text;
        if (*c.logged) {
            EXPECT_TRUE(game.log.Contains(c.logged)) << c.text;
        }
    }
}

}  // namespace
}  // namespace game
