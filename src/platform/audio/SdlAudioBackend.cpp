/*
 * Plays clips by tying each voice id to a mixer channel. Open has to succeed before Decode or Play
 * can do anything; Decode loads a chunk and wraps it in a clip, Play puts that chunk on a free
 * channel and notes the new id in _channelVoice, and the later calls find the channel again
 * through ChannelOf. Chunks handed out are also tracked weakly, so that Close can free them while
 * the mixer still exists.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace platform {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;  // enough for the music and a volley of one-shots

// Clamps first, then rounds to the nearest mixer step: with a maximum of 128, 0.3 becomes 38.4 +
// 0.5, cut to 38.
int MixerVolume(float p_volume) {
    return static_cast<int>(std::clamp(p_volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

// Owns the mixer's chunk and shares its lifetime with the clips that hold it. A null pointer means
// Close has already freed it, so the destructor must not do so again.
struct SdlAudioBackend::Chunk {
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
};

SdlAudioBackend::~SdlAudioBackend() {
    Close();
}

bool SdlAudioBackend::Open(std::string& p_error) {
    if (_opened)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        p_error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; a missing Ogg decoder only fails Ogg loads
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is copied before the shutdown calls, which may replace it.
        p_error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _opened = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "unknown";
    // Sized by what the mixer really allocated, so an index here is a channel number. 0 marks a
    // channel no voice has claimed; real ids start at 1.
    _channelVoice.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
    return true;
}

void SdlAudioBackend::Close() {
    if (!_opened)
        return;
    Mix_HaltChannel(-1);
    // Clips may still be held elsewhere; their chunks must go before the mixer does.
    for (auto& weak : _chunks) {
        if (auto chunk = weak.lock()) {
            Mix_FreeChunk(chunk->chunk);
            // Cleared so that a clip outliving the mixer neither frees the chunk twice nor gets it
            // played: Play returns 0 for a null chunk.
            chunk->chunk = nullptr;
        }
    }
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _opened = false;
}

std::shared_ptr<const AudioClip> SdlAudioBackend::Decode(std::string p_name,
                                                         const std::filesystem::path& p_file,
                                                         std::string& p_error) {
    if (!_opened) {
        p_error = "audio is closed";
        return nullptr;
    }
    Mix_Chunk* raw = Mix_LoadWAV(p_file.string().c_str());
    if (!raw) {
        p_error = Mix_GetError();
        return nullptr;
    }
    auto chunk = std::make_shared<Chunk>();
    chunk->chunk = raw;
    // Forgets chunks whose clips are gone, or the list would grow with each load.
    std::erase_if(_chunks, [](const auto& p_weak) { return p_weak.expired(); });
    _chunks.push_back(chunk);

    float length = 0.0f;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        // The loaded samples are already in the mixer's output format, so the length follows from
        // that format: 16-bit stereo is 4 bytes a frame, and at 44100 Hz 176400 bytes last 1 s.
        const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
        if (frameBytes > 0)
            length = static_cast<float>(raw->alen) / static_cast<float>(frameBytes * frequency);
    }
    return std::make_shared<AudioClip>(std::move(p_name), p_file, length, this, std::move(chunk));
}

VoiceId SdlAudioBackend::Play(const AudioClip& p_clip, const PlayRequest& p_request) {
    // Data is cast to this class's Chunk below, which is only valid for a clip this backend made
    // itself.
    if (!_opened || p_clip.Owner() != this || !p_clip.Data())
        return 0;
    auto* chunk = static_cast<Chunk*>(p_clip.Data().get());
    if (!chunk->chunk)
        return 0;
    // Pick the channel ourselves so its volume is set before the first sample is mixed.
    int channel = -1;
    for (std::size_t i = 0; i < _channelVoice.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) {
            channel = static_cast<int>(i);
            break;
        }
    }
    if (channel < 0)
        return 0;  // every channel busy: this sound is dropped
    Mix_Volume(channel, MixerVolume(p_request.volume));
    if (Mix_PlayChannel(channel, chunk->chunk, p_request.loop ? -1 : 0) < 0)
        return 0;
    const VoiceId id = _nextVoice++;
    // Overwrites the id of whichever voice used the channel before, so that voice can no longer
    // reach the new sound.
    _channelVoice[static_cast<std::size_t>(channel)] = id;
    return id;
}

// A finished voice keeps its entry until the channel is reused, so a match counts only while the
// mixer still reports the channel as playing.
int SdlAudioBackend::ChannelOf(VoiceId p_voice) const {
    if (!_opened || p_voice == 0)
        return -1;
    for (std::size_t i = 0; i < _channelVoice.size(); ++i) {
        if (_channelVoice[i] == p_voice)
            return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    }
    return -1;
}

void SdlAudioBackend::Stop(VoiceId p_voice) {
    const int channel = ChannelOf(p_voice);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    _channelVoice[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioBackend::SetVolume(VoiceId p_voice, float p_volume) {
    const int channel = ChannelOf(p_voice);
    if (channel >= 0)
        Mix_Volume(channel, MixerVolume(p_volume));
}

bool SdlAudioBackend::IsPlaying(VoiceId p_voice) const {
    return ChannelOf(p_voice) >= 0;
}

}  // namespace platform
