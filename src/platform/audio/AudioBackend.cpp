/*
 * Picks the engine's one audio backend and caches the clips it decodes. Each way in looks for an
 * installed AudioBackend service first, so the first one installed stays; asking for a clip before
 * any choice was made settles on the null backend. LoadClip resolves a path to a file, has the
 * backend decode it and keeps only successes, so a failed path is tried again on the next request.
 */
#include "platform/audio/AudioBackend.h"

#include <vector>

#include "platform/Log.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"

namespace platform {

std::shared_ptr<const AudioClip> AudioClip::Load(Engine& p_engine, std::string_view p_path) {
    return AudioBackend::Of(p_engine).LoadClip(p_path);
}

std::shared_ptr<const AudioClip> AudioBackend::LoadClip(std::string_view p_path) {
    if (auto it = _clips.find(p_path); it != _clips.end())
        return it->second;
    // Missing sounds are asked for again on every shot; say so once, not every frame.
    auto reportOnce = [&](const std::string& p_message) {
        // Both kinds of failure share this set: a path reported as not found stays quiet if it
        // later fails to decode.
        if (_reportedMissing.emplace(p_path).second)
            Log::Warning(p_message);
    };
    const std::string path(p_path);
    auto file = _engine.GetResources().Resolve(p_path, {".wav", ".ogg", ""});
    if (!file) {
        reportOnce("Audio clip not found: " + path);
        return nullptr;
    }
    std::string error;
    auto clip = Decode(path, *file, error);
    if (!clip) {
        reportOnce("Audio clip could not be decoded: " + path + " (" + error + ")");
        return nullptr;
    }
    _clips.emplace(path, clip);
    return clip;
}

AudioBackend& AudioBackend::Of(Engine& p_engine) {
    if (auto* backend = p_engine.FindService<AudioBackend>())
        return *backend;
    // The dereference holds because no backend was found just above, so InstallNull creates one
    // and cannot return null.
    return *InstallNull(p_engine);
}

AudioBackend& AudioBackend::Install(Engine& p_engine, bool p_wantDevice) {
    if (auto* backend = p_engine.FindService<AudioBackend>())
        return *backend;
    if (p_wantDevice) {
        auto sdl = std::make_unique<SdlAudioBackend>(p_engine);
        std::string error;
        if (sdl->Open(error)) {
            Log::Info("Audio: SDL_mixer on the '" + sdl->DriverName() + "' driver");
            // Taken before the move, which leaves sdl empty; the service keeps the object alive
            // from then on.
            AudioBackend& ref = *sdl;
            p_engine.InstallService<AudioBackend>(std::move(sdl));
            return ref;
        }
        Log::Warning("Audio: no sound device (" + error + "), using the null backend");
    }
    return *InstallNull(p_engine);
}

NullAudioBackend* AudioBackend::InstallNull(Engine& p_engine) {
    if (auto* backend = p_engine.FindService<AudioBackend>())
        return dynamic_cast<NullAudioBackend*>(backend);
    auto null = std::make_unique<NullAudioBackend>(p_engine);
    NullAudioBackend* ref = null.get();
    p_engine.InstallService<AudioBackend>(std::move(null));
    Log::Info("Audio: null backend, nothing is heard");
    return ref;
}

}  // namespace platform
