/*
 * Loads the two volumes from the local store, repairs them and puts them on the audio sources. A
 * later change passes through a setter, which rounds it, stores it in _data, applies it and saves
 * it. Both sources are optional, and without a store the volumes last only as long as this object.
 */
#include "app/AudioSettings.h"

#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"

namespace game {
namespace {

// A volume from the file: NaN or out of range is brought back, with a note.
double Checked(double p_volume, const char* p_field) {
    if (std::isfinite(p_volume) && p_volume >= 0.0 && p_volume <= 1.0)
        return p_volume;
    // A finite value goes to the nearer limit, so 1.7 becomes 1 and -0.2 becomes 0; NaN and both
    // infinities become full volume.
    const double fixed = std::isfinite(p_volume) ? std::clamp(p_volume, 0.0, 1.0) : 1.0;
    platform::Log::Warning(std::string("Settings: ") + p_field + " " + std::to_string(p_volume) +
                           " is not between 0 and 1, using " + std::to_string(fixed));
    return fixed;
}

// Kept to the thousandth, so a file says 0.7 where the popup says 70%.
double Clamped(float p_volume) {
    const double volume = std::isfinite(p_volume) ? std::clamp(p_volume, 0.0f, 1.0f) : 1.0;
    // The float 0.7f is slightly below 0.7 as a double; times 1000 it rounds to 700, which gives
    // 0.7 again.
    return std::round(volume * 1000.0) / 1000.0;
}

}  // namespace

AudioSettings::AudioSettings() {
    JoinGroup<AudioSettings>(this);
}

AudioSettings* AudioSettings::Of(platform::Engine& p_engine) {
    AudioSettings* found = nullptr;
    p_engine.GetGroup<AudioSettings>().ForEach([&](AudioSettings& p_settings) {
        if (!found)
            found = &p_settings;
    });
    return found;
}

LocalStoreExtension* AudioSettings::Store() const {
    AppController* controller = app();
    // Looked up at each use; with null, Awake keeps the defaults and Save only logs.
    return controller ? controller->GetExtension<LocalStoreExtension>() : nullptr;
}

void AudioSettings::Awake() {
    if (LocalStoreExtension* store = Store()) {
        try {
            _data = store->LoadJson<AudioSettingsData>(Name);
        } catch (const LocalStoreError& e) {
            // Only volumes: the defaults do, and the next change writes a good file.
            platform::Log::Warning(std::string("Settings not read, full volumes used: ") +
                                   e.what());
            _data = {};
        }
    }
    // Also runs when nothing was loaded, as the defaults pass unchanged. A repaired value stays in
    // memory until a setter saves.
    _data.MusicVolume = Checked(_data.MusicVolume, "MusicVolume");
    _data.SoundVolume = Checked(_data.SoundVolume, "SoundVolume");
    Apply();
}

void AudioSettings::Apply() {
    if (platform::AudioSource* music = MusicSource.Get())
        music->SetVolume(MusicVolume());
    if (platform::AudioSource* sound = SoundSource.Get())
        sound->SetVolume(SoundVolume());
}

void AudioSettings::SetMusicVolume(float p_volume) {
    const double volume = Clamped(p_volume);
    // Compares after rounding, so with 0.7 stored a move to 0.7004 writes no file.
    if (volume == _data.MusicVolume)
        return;
    _data.MusicVolume = volume;
    // Applied before saving, so the change is heard even when there is no store to keep it.
    Apply();
    Save();
}

void AudioSettings::SetSoundVolume(float p_volume) {
    const double volume = Clamped(p_volume);
    if (volume == _data.SoundVolume)
        return;
    _data.SoundVolume = volume;
    Apply();
    Save();
}

void AudioSettings::Save() {
    LocalStoreExtension* store = Store();
    if (!store) {
        platform::Log::Warning("Settings: no local store, the volumes are not kept");
        return;
    }
    store->SaveJson(Name, _data);
}

}  // namespace game
