#pragma once
// Plays, stops, mutes and unmutes the named sound sources that scene set-up assigned to it.
// A name it does not know, or whose source is gone, does nothing.
#include <functional>
#include <string>
#include <string_view>

#include "app/AppExtension.h"
#include "persistence/SerializableDictionary.h"
#include "platform/Handle.h"
#include "platform/audio/AudioSource.h"

namespace game {

// Sound name to the source that plays it.
class SoundsDictionary
    : public SerializableDictionary<std::string, platform::Handle<platform::AudioSource>> {};

class SoundsManager : public AppExtension {
public:
    // Needs no preparation: completes at once.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // Starts the named source from its beginning.
    void PlaySound(std::string_view p_soundName);
    void StopSound(std::string_view p_soundName);
    // The source keeps playing, silently, until unmuted.
    void MuteSound(std::string_view p_soundName);
    void UnmuteSound(std::string_view p_soundName);

    // Filled by scene set-up; the manager itself never adds or removes entries.
    SoundsDictionary& AudioSources() { return _audioSources; }

private:
    platform::AudioSource* Find(std::string_view p_soundName) const;

    SoundsDictionary _audioSources;
};

}  // namespace game
