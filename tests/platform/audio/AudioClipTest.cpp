/*
 * Checks loading of sound clips by path and the choice of the backend that plays them. Clips are
 * asked for relative to the engine's asset root and without a file extension; one that can't be
 * found or decoded comes back as null with a log entry, not as an exception. The backend tests set
 * SDL's driver through the environment before installing, since that decides whether SDL_mixer
 * opens or the null backend takes over. In either case the caller gets a backend that hands out
 * voices.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

namespace platform {
namespace {

TEST(AudioClipTest, ShippedClipsLoadAndAreCached) {
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    for (const char* name :
         {"zombie_attack", "tower_attack", "zombie_damaged", "tower_damaged", "blocker_damaged",
          "player_damaged", "build_tower", "build_blocker", "take_supply", "take_gas",
          "zombie_killed", "tower_killed", "blocker_killed", "player_killed", "menu", "ingame"}) {
        auto clip = AudioClip::Load(engine, std::string("Sounds/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->GetLength(), 0.0f) << name;
        // The same object is expected, not just an equal one: the shared pointers are compared,
        // and clip keeps the first result alive meanwhile.
        EXPECT_EQ(AudioClip::Load(engine, std::string("Sounds/") + name), clip);
    }
    EXPECT_NEAR(AudioClip::Load(engine, "Sounds/menu")->GetLength(), 10.0f, 0.01f);
}

TEST(AudioClipTest, MissingClipIsNullAndLoggedOnce) {
    LogCapture log;
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    EXPECT_EQ(AudioClip::Load(engine, "Sounds/no_such_sound"), nullptr);
    EXPECT_EQ(AudioClip::Load(engine, "Sounds/no_such_sound"), nullptr);
    // Two failed loads, one message: asking again for a missing clip doesn't repeat the warning.
    EXPECT_EQ(log.Count("Audio clip not found: Sounds/no_such_sound"), 1);
    // A path that climbs out of the asset root with ".." gives null, although Sounds/menu itself
    // loads.
    EXPECT_EQ(AudioClip::Load(engine, "../assets/Sounds/menu"), nullptr);
}

// Each parameter is a case name, used for the folder and the test name, and the bytes to put in
// the file.
class BrokenClipTest : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(BrokenClipTest, UndecodableFileIsNull) {
    // The process id and the case name keep test processes running side by side out of each
    // other's folders.
    const auto root = std::filesystem::temp_directory_path() /
                      ("zd_audio_" + std::to_string(getpid()) + "_" + GetParam().first);
    std::filesystem::create_directories(root / "Sounds");
    {
        // The block closes the stream, so the bytes are on disk before the engine reads them.
        // Binary mode keeps them as given.
        std::ofstream out(root / "Sounds" / "bad.wav", std::ios::binary);
        out << GetParam().second;
    }
    LogCapture log;
    {
        // The engine is gone at the end of this block, before its asset root is removed.
        Engine engine(EngineOptions{root, {}, 1, true});
        EXPECT_EQ(AudioClip::Load(engine, "Sounds/bad"), nullptr);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio clip could not be decoded: Sounds/bad"));
    std::filesystem::remove_all(root);
}

// The two RIFF cases pass their length because they contain NULs, at which a plain literal would
// end. "truncated" is 4 + 4 + 8 = 16 bytes and stops right after the name of the format chunk.
// "noformat" is 24 bytes: the 12-byte RIFF header, then a data chunk of 8 header bytes and 4 zero
// bytes, with no format chunk before it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClipTest,
    ::testing::Values(std::pair<const char*, std::string>{"empty", ""},
                      std::pair<const char*, std::string>{"text", "not a sound at all"},
                      std::pair<const char*, std::string>{
                          "truncated", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)},
                      std::pair<const char*, std::string>{
                          "noformat", std::string("RIFF\x24\0\0\0WAVEdata\4\0\0\0\0\0\0\0", 24)}),
    [](const auto& p_info) { return std::string(p_info.param.first); });

// SDL's audio driver comes from the environment; restore it whatever the test does.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* p_driver) {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = getenv("SDL_AUDIODRIVER"))
            _old = old;
        setenv("SDL_AUDIODRIVER", p_driver, 1);
    }
    // Runs on early returns too, such as a failed ASSERT, so the process-wide setting doesn't leak
    // into later tests.
    ~ScopedAudioDriver() {
        if (_old)
            setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was not set at all, which is restored by unsetting it, unlike a
    // variable set to an empty text.
    std::optional<std::string> _old;
};

TEST(SdlAudioBackendTest, OpensOnTheDummyDriverAndPlays) {
    // Declared before the engine, so it is set before the backend opens and restored only after
    // the engine is destroyed.
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false});
    AudioBackend& audio = AudioBackend::Install(engine, true);
    ASSERT_EQ(audio.Name(), "SDL_mixer");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Audio: SDL_mixer on the 'dummy' driver"));

    auto music = AudioClip::Load(engine, "Sounds/menu");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->GetLength(), 10.0f, 0.05f);
    const VoiceId voice = audio.Play(*music, PlayRequest{true, false, 0.5f});
    // Zero is the id of no voice.
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
    // A second Install on the same engine returns the backend already there, so references to it
    // stay good.
    EXPECT_EQ(&AudioBackend::Install(engine, true), &audio);  // chosen once
}

TEST(SdlAudioBackendTest, FallsBackToNullWhenNoDeviceOpens) {
    // SDL knows no driver of this name, so opening the device fails on every machine, with or
    // without sound hardware.
    ScopedAudioDriver driver("no_such_driver");
    LogCapture log;
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false});
    AudioBackend& audio = AudioBackend::Install(engine, true);
    EXPECT_EQ(audio.Name(), "null");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio: no sound device"));
    auto clip = AudioClip::Load(engine, "Sounds/menu");
    ASSERT_NE(clip, nullptr);
    // Callers needn't know about the fallback: clips still load and playing one still gives a
    // voice.
    EXPECT_NE(audio.Play(*clip, PlayRequest{}), 0u);
}

TEST(SdlAudioBackendTest, HeadlessChoiceIsTheNullBackend) {
    LogCapture log;
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    EXPECT_EQ(AudioBackend::Install(engine, false).Name(), "null");
    // Logged as information, whereas the fallback after a failed device is a warning.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Audio: null backend"));
}

}  // namespace
}  // namespace platform
