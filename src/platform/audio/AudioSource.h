#pragma once
// A sound emitter on a scene object: one main clip (the music, optionally looping) plus any
// number of one-shot clips played over it. Mute keeps everything playing silently. Disabling
// or destroying the source stops all of its sounds.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace platform {

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& GetClip() const { return _clip; }
    // Takes effect on the next Play; the clip now playing goes on.
    void SetClip(std::shared_ptr<const AudioClip> p_clip) { _clip = std::move(p_clip); }
    bool GetLoop() const { return _loop; }
    void SetLoop(bool p_loop) { _loop = p_loop; }
    bool IsMuted() const { return _mute; }
    void SetMute(bool p_mute);
    float GetVolume() const { return _volume; }
    void SetVolume(float p_volume);  // clamped to 0..1

    // Restarts the main clip from its beginning; without a clip it only stops (silence).
    // A disabled source stays silent.
    void Play();
    // Stops the main clip; one-shots play out.
    void Stop();
    // Whether the main clip is sounding (muted counts as sounding).
    bool IsPlaying() const;
    // Plays a clip once over the main clip at volume x p_volumeScale; null does nothing.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& p_clip, float p_volumeScale = 1.0f);

    // The main clip's voice, for tests that inspect the backend; 0 when none was started.
    VoiceId MainVoice() const { return _voice; }

    void OnDisable() override { StopAll(); }
    void OnDestroy() override { StopAll(); }

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1.0f;
    };
    AudioBackend& Backend() const { return AudioBackend::Of(GetEngine()); }
    float Heard(float p_scale) const { return _mute ? 0.0f : _volume * p_scale; }
    void ApplyVolume();
    void StopAll();

    std::shared_ptr<const AudioClip> _clip;
    bool _loop = false;
    bool _mute = false;
    float _volume = 1.0f;
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace platform
