/*
 * Plays a main clip and overlapping one-shots through the engine's audio backend, holding only
 * voice ids. A voice id of 0 means no main clip was started. Volume and mute changes are pushed to
 * the voices already started, so they are heard at once.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace platform {

void AudioSource::SetMute(bool p_mute) {
    if (_mute == p_mute)
        return;
    _mute = p_mute;
    ApplyVolume();
}

void AudioSource::SetVolume(float p_volume) {
    const float volume = std::clamp(p_volume, 0.0f, 1.0f);
    if (volume == _volume)
        return;
    _volume = volume;
    ApplyVolume();
}

void AudioSource::Play() {
    // Comes before the checks, so a missing clip or a disabled source still silences the old
    // sound.
    Stop();
    if (!_clip)
        return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on " + GetSceneObject().GetName() +
                     " is disabled and cannot play " + _clip->GetName());
        return;
    }
    _voice = Backend().Play(*_clip, PlayRequest{_loop, false, Heard(1.0f)});
}

void AudioSource::Stop() {
    if (_voice != 0)
        Backend().Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && Backend().IsPlaying(_voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& p_clip, float p_volumeScale) {
    if (!p_clip || !IsActiveAndEnabled())
        return;
    AudioBackend& backend = Backend();
    // Finished one-shots are dropped only here and in StopAll, which keeps the list from growing
    // with every shot.
    std::erase_if(_oneShots,
                  [&](const OneShot& p_shot) { return !backend.IsPlaying(p_shot.voice); });
    const float scale = std::clamp(p_volumeScale, 0.0f, 1.0f);
    const VoiceId voice = backend.Play(*p_clip, PlayRequest{false, true, Heard(scale)});
    // Keeps the bare scale, without volume or mute, so ApplyVolume can work out the level afresh:
    // scale 0.5 is heard at 0.4 under volume 0.8, at 0 while muted, and at 0.4 again after.
    if (voice != 0)
        _oneShots.push_back({voice, scale});
}

void AudioSource::ApplyVolume() {
    AudioBackend& backend = Backend();
    if (_voice != 0)
        backend.SetVolume(_voice, Heard(1.0f));
    for (const OneShot& shot : _oneShots)
        backend.SetVolume(shot.voice, Heard(shot.scale));
}

void AudioSource::StopAll() {
    Stop();
    // Leaves before Backend(), which would install a null backend if the engine had none. A second
    // call, as when OnDestroy follows OnDisable, finds nothing left to stop.
    if (_oneShots.empty())
        return;
    AudioBackend& backend = Backend();
    for (const OneShot& shot : _oneShots)
        backend.Stop(shot.voice);
    _oneShots.clear();
}

}  // namespace platform
