/*
 * Checks what a sound-playing component asks of the audio backend, by reading the records that the
 * null backend keeps instead of making sound. The source has one main voice for its clip, which
 * Play restarts and Stop ends, and separate voices for one-shots. Playing time passes with the
 * engine's frames, so the tests run frames to let a sound end. Disabling the source or destroying
 * its object must silence what it started.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/NullAudioBackend.h"

namespace platform {
namespace {

using Kind = AudioRecord::Kind;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true}) {
        // The null backend is put in place before the source exists, so what the source plays is
        // recorded from the start.
        audio = AudioBackend::InstallNull(engine);
        source = &engine.CreateObject("MusicPlayer").AddComponent<AudioSource>();
    }

    std::shared_ptr<const AudioClip> Clip(const char* p_path) {
        return AudioClip::Load(engine, p_path);
    }

    // Declared before the engine, so it catches messages from the engine's construction and is
    // still there while the engine is destroyed.
    LogCapture log;
    Engine engine;
    // Neither pointer owns anything; both are valid only as long as the engine and the source's
    // object are.
    NullAudioBackend* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessBackendRecordsMusicAndOneShots) {
    ASSERT_NE(audio, nullptr);
    source->SetClip(Clip("Sounds/menu"));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip("Sounds/tower_attack"));
    source->Stop();

    const auto& r = audio->Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, Kind::Play);
    EXPECT_EQ(r[0].clip, "Sounds/menu");
    EXPECT_FALSE(r[0].oneShot);
    EXPECT_TRUE(r[0].loop);
    EXPECT_EQ(r[1].kind, Kind::Play);
    EXPECT_EQ(r[1].clip, "Sounds/tower_attack");
    EXPECT_TRUE(r[1].oneShot);
    // The source is set to loop, but that holds for its main clip only.
    EXPECT_FALSE(r[1].loop);
    // Stop ends the main voice alone: the one-shot gets no Stop record, and the list ends at
    // three.
    EXPECT_EQ(r[2].kind, Kind::Stop);
    EXPECT_EQ(r[2].clip, "Sounds/menu");
    EXPECT_EQ(audio->CountPlays("Sounds/tower_attack"), 1);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClipFromTheBeginning) {
    source->SetClip(Clip("Sounds/menu"));
    source->Play();
    // Kept because the second Play replaces it: the old voice is stopped and a new id is given
    // out, not the old one rewound.
    const VoiceId first = source->MainVoice();
    source->Play();
    EXPECT_NE(source->MainVoice(), first);
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio->CountPlays("Sounds/menu"), 2);
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthWhileLoopingMusicGoesOn) {
    auto shot = Clip("Sounds/tower_attack");
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->GetLength(), 0.2f, 0.01f);
    source->SetClip(Clip("Sounds/ingame"));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(shot);
    // The one-shot was started last, so the newest record holds its voice; MainVoice is still the
    // music's.
    const VoiceId shotVoice = audio->Records().back().voice;

    engine.RunFrames(6);  // 0.1 s
    EXPECT_TRUE(audio->IsPlaying(shotVoice));
    // 18 frames of 1/60 s make 0.3 s, past the clip's 0.2 s; after the first 6 it was only at 0.1
    // s.
    engine.RunFrames(12);  // 0.3 s in all
    EXPECT_FALSE(audio->IsPlaying(shotVoice));
    engine.RunFrames(600);  // ten seconds: past the loop's own length
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyUntilUnmuted) {
    source->SetClip(Clip("Sounds/menu"));
    source->SetLoop(true);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Muting doesn't hold the sound back. It has a voice at volume 0, so unmuting only has to
    // change the volume, seen below as a Volume record and not a new Play.
    EXPECT_EQ(audio->VolumeOf(source->MainVoice()), 0.0f);

    source->SetMute(false);
    EXPECT_EQ(audio->VolumeOf(source->MainVoice()), 1.0f);
    EXPECT_EQ(audio->Records().back().kind, Kind::Volume);

    source->SetVolume(0.5f);
    source->PlayOneShot(Clip("Sounds/coin"), 0.5f);
    // The source's volume and the one-shot's own scale multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio->Records().back().volume, 0.25f);
}

TEST_F(AudioSourceTest, PlayWithoutClipStopsAndStaysSilent) {
    source->SetClip(Clip("Sounds/menu"));
    source->Play();
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The first Play and one Stop. Playing with no clip set adds no record of its own.
    ASSERT_EQ(audio->Records().size(), 2u);
    EXPECT_EQ(audio->Records().back().kind, Kind::Stop);
}

TEST_F(AudioSourceTest, DisablingTheSourceStopsEverySound) {
    source->SetClip(Clip("Sounds/menu"));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip("Sounds/win"));
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    int stops = 0;
    for (const auto& r : audio->Records())
        stops += r.kind == Kind::Stop;
    // One for the music and one for the one-shot, so disabling reaches further than Stop, which
    // leaves one-shots alone.
    EXPECT_EQ(stops, 2);

    source->Play();  // disabled: refused, with a warning
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play Sounds/menu"));
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsMusic) {
    source->SetClip(Clip("Sounds/menu"));
    source->SetLoop(true);
    source->Play();
    // Read beforehand, since the source is destroyed along with its object and must not be used
    // afterwards.
    const VoiceId voice = source->MainVoice();
    engine.DestroyImmediate(source->GetSceneObject());
    EXPECT_FALSE(audio->IsPlaying(voice));
}

}  // namespace
}  // namespace platform
