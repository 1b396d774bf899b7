#pragma once
// What plays sound: the SDL_mixer backend on a device, or the null backend that plays nothing
// and records every request. One per engine, installed as the AudioBackend service.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"

namespace platform {

class NullAudioBackend;

// One playing instance of a clip; 0 is never a voice.
using VoiceId = std::uint64_t;

struct PlayRequest {
    bool loop = false;
    bool oneShot = false;  // played over the source's main clip
    float volume = 1.0f;   // 0..1, already including the mute
};

class AudioBackend : public EngineService {
public:
    explicit AudioBackend(Engine& p_engine) : _engine(p_engine) {}

    // "SDL_mixer" or "null".
    virtual std::string_view Name() const = 0;

    // Starts a clip this backend decoded; 0 when it cannot be played.
    virtual VoiceId Play(const AudioClip& p_clip, const PlayRequest& p_request) = 0;
    // Stops a voice; unknown or finished voices are ignored.
    virtual void Stop(VoiceId p_voice) = 0;
    virtual void SetVolume(VoiceId p_voice, float p_volume) = 0;
    virtual bool IsPlaying(VoiceId p_voice) const = 0;

    // The cached clip of a resource path, decoding it on first use; null when missing.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view p_path);

    Engine& GetEngine() const { return _engine; }

    // The engine's backend, installing the null one when none was chosen yet.
    static AudioBackend& Of(Engine& p_engine);
    // Chooses the engine's backend once: SDL_mixer with whatever driver SDL picks when a device
    // is wanted and can be opened, the null backend otherwise. Logs which one is used. An engine
    // that already has a backend keeps it.
    static AudioBackend& Install(Engine& p_engine, bool p_wantDevice);
    // Installs the null backend (unless another backend is there) and returns it, or null when
    // a different backend was installed before.
    static NullAudioBackend* InstallNull(Engine& p_engine);

protected:
    // Decodes a file into a clip owned by this backend; null (with p_error set) on failure.
    virtual std::shared_ptr<const AudioClip> Decode(std::string p_name,
                                                    const std::filesystem::path& p_file,
                                                    std::string& p_error) = 0;

private:
    Engine& _engine;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
    std::set<std::string, std::less<>> _reportedMissing;
};

}  // namespace platform
