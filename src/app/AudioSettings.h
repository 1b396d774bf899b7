#pragma once
// The player's music and sound volumes, kept in the file "Settings" beside the player files and
// applied to the level scene's two sources the moment they change: the music on one, every
// one-shot on the other, so that either can be turned down alone.
#include <string>

#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"
#include "platform/Reflection.h"

namespace platform {
class AudioSource;
class Engine;
}  // namespace platform

namespace game {

class AppController;
class LocalStoreExtension;

// What the file holds; both from 0 (silent) to 1.
struct AudioSettingsData {
    // Doubles, so that a tenth is written as 0.1.
    double MusicVolume = 1.0;
    double SoundVolume = 1.0;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("MusicVolume", &AudioSettingsData::MusicVolume),
                               platform::Field("SoundVolume", &AudioSettingsData::SoundVolume));
    }
};

class AudioSettings : public InjectableBehaviour<AppController> {
public:
    static constexpr const char* Name = "Settings";

    platform::Handle<platform::AudioSource> MusicSource;
    platform::Handle<platform::AudioSource> SoundSource;

    AudioSettings();
    // The first live one of the engine, or null.
    static AudioSettings* Of(platform::Engine& p_engine);

    // Reads the file (a missing one gives full volumes) and applies it.
    void Awake() override;

    float MusicVolume() const { return static_cast<float>(_data.MusicVolume); }
    float SoundVolume() const { return static_cast<float>(_data.SoundVolume); }
    // Clamped to 0..1, heard at once and saved.
    void SetMusicVolume(float p_volume);
    void SetSoundVolume(float p_volume);
    // Puts the volumes on the sources again (a source set after Awake).
    void Apply();

private:
    LocalStoreExtension* Store() const;
    void Save();

    AudioSettingsData _data;
};

}  // namespace game
