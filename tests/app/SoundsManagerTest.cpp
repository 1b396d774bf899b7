/*
 * Checks that sounds are started, stopped and muted by name, with no real audio output. The
 * fixture gives the manager a map from names to two sources and installs a null backend that
 * records plays and volumes. Each test then calls the manager by name and reads the effect from
 * the source, its voice or the backend's records.
 */
#include "app/SoundsManager.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"

namespace game {
namespace {

using platform::AudioSource;

// A manager with "menu" and "click" sources, as scene set-up would give it.
class SoundsManagerTest : public testing::Test {
protected:
    SoundsManagerTest() {
        audio = platform::AudioBackend::InstallNull(engine);
        platform::SceneObject& root = engine.CreateObject("Sounds");
        manager = &root.AddComponent<SoundsManager>();
        menu = &root.CreateChild("Menu").AddComponent<AudioSource>();
        menu->SetClip(platform::AudioClip::Load(engine, "Sounds/menu"));
        click = &root.CreateChild("Click").AddComponent<AudioSource>();
        click->SetClip(platform::AudioClip::Load(engine, "Sounds/click"));
        manager->AudioSources()["menu"] = menu;
        manager->AudioSources()["click"] = click;
    }

    // Declared before the engine, so it is built first and destroyed last, and can capture through
    // the engine's whole life.
    platform::LogCapture log;
    platform::Engine engine{platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true}};
    platform::NullAudioBackend* audio = nullptr;
    SoundsManager* manager = nullptr;
    AudioSource* menu = nullptr;
    AudioSource* click = nullptr;
};

TEST_F(SoundsManagerTest, InitializeCompletesAtOnce) {
    bool done = false;
    manager->Initialize([&] { done = true; }, [](const std::string&) { FAIL(); });
    EXPECT_TRUE(done);
}

TEST_F(SoundsManagerTest, PlayRestartsTheNamedSourceAndStopStopsIt) {
    manager->PlaySound("menu");
    ASSERT_TRUE(menu->IsPlaying());
    // Voice ids tell a restart from a sound that simply went on: IsPlaying would be true in both
    // cases.
    const platform::VoiceId first = menu->MainVoice();
    manager->PlaySound("menu");
    EXPECT_NE(menu->MainVoice(), first);  // from its beginning
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_FALSE(click->IsPlaying());
    EXPECT_EQ(audio->CountPlays("Sounds/menu"), 2);

    manager->StopSound("menu");
    EXPECT_FALSE(menu->IsPlaying());
}

TEST_F(SoundsManagerTest, AMutedSoundPlaysSilentlyUntilUnmuted) {
    manager->MuteSound("click");
    manager->PlaySound("click");
    ASSERT_TRUE(click->IsPlaying());
    EXPECT_EQ(audio->VolumeOf(click->MainVoice()), 0.0f);
    manager->UnmuteSound("click");
    EXPECT_EQ(audio->VolumeOf(click->MainVoice()), 1.0f);
}

TEST_F(SoundsManagerTest, UnknownNamesAndMissingSourcesDoNothingAndLogNothing) {
    // The map keeps its "click" entry although the object is gone, so the name is still found but
    // leads to no living source.
    engine.DestroyImmediate(click->GetSceneObject());
    manager->AudioSources()["unassigned"] = nullptr;
    // Messages from the set-up and the destruction must not count against the calls below.
    log.Clear();
    for (const char* name : {"no such sound", "click", "unassigned", ""}) {
        manager->PlaySound(name);
        manager->MuteSound(name);
        manager->UnmuteSound(name);
        manager->StopSound(name);
    }
    EXPECT_TRUE(audio->Records().empty());
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace game
