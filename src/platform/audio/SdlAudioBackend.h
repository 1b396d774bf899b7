#pragma once
// Sound through SDL_mixer: every clip is a decoded chunk, each voice a mixer channel.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(Engine& p_engine) : AudioBackend(p_engine) {}
    ~SdlAudioBackend() override;

    // Opens the audio subsystem and the mixer on the driver SDL picks; false (with p_error
    // set, everything closed again) when there is no usable device.
    bool Open(std::string& p_error);
    // The SDL driver in use, e.g. "pulseaudio" or "dummy".
    const std::string& DriverName() const { return _driver; }

    std::string_view Name() const override { return "SDL_mixer"; }
    VoiceId Play(const AudioClip& p_clip, const PlayRequest& p_request) override;
    void Stop(VoiceId p_voice) override;
    void SetVolume(VoiceId p_voice, float p_volume) override;
    bool IsPlaying(VoiceId p_voice) const override;

protected:
    std::shared_ptr<const AudioClip> Decode(std::string p_name, const std::filesystem::path& p_file,
                                            std::string& p_error) override;

private:
    struct Chunk;
    int ChannelOf(VoiceId p_voice) const;  // -1 when the voice no longer owns a channel
    void Close();

    bool _opened = false;
    std::string _driver;
    VoiceId _nextVoice = 1;
    std::vector<VoiceId> _channelVoice;  // voice now owning each mixer channel
    // Chunks handed out in clips; freed here before the mixer closes, even if a clip outlives us
    std::vector<std::weak_ptr<Chunk>> _chunks;
};

}  // namespace platform
