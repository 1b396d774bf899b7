/*
 * Each sound request goes through Find, so looking up a name and handling a missing source happen
 * in one place.
 */
#include "app/SoundsManager.h"

namespace game {

void SoundsManager::Initialize(std::function<void()> p_onComplete,
                               std::function<void(const std::string&)>) {
    // Calling an empty std::function throws, so a caller may pass none. The failure callback goes
    // unnamed because nothing here can fail.
    if (p_onComplete)
        p_onComplete();
}

platform::AudioSource* SoundsManager::Find(std::string_view p_soundName) const {
    // find, unlike operator[], adds no entry for an unknown name.
    const auto it = _audioSources.find(p_soundName);
    return it == _audioSources.end() ? nullptr : it->second.Get();
}

void SoundsManager::PlaySound(std::string_view p_soundName) {
    if (platform::AudioSource* source = Find(p_soundName))
        source->Play();
}

void SoundsManager::StopSound(std::string_view p_soundName) {
    if (platform::AudioSource* source = Find(p_soundName))
        source->Stop();
}

void SoundsManager::MuteSound(std::string_view p_soundName) {
    if (platform::AudioSource* source = Find(p_soundName))
        source->SetMute(true);
}

void SoundsManager::UnmuteSound(std::string_view p_soundName) {
    if (platform::AudioSource* source = Find(p_soundName))
        source->SetMute(false);
}

}  // namespace game
