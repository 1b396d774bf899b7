/*
 * Stands in for a sound device by bookkeeping alone: Play stores a voice with the unscaled time at
 * which it will end, and later queries compare that time with the engine clock. Nothing runs in
 * the background, so a finished voice stays in the map until a later Play sweeps it out or Stop
 * removes it; whether it is still heard must be asked of IsPlaying, not of the map. Decode
 * supplies the length that fixes the end time, and requests that take effect also go into a
 * bounded history.
 */
#include "platform/audio/NullAudioBackend.h"

#include <array>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

// Long headless runs fire thousands of shots; keep the recent history only. Small enough to be
// full within a few minutes of play, so an hour's run does not look like it is still growing.
constexpr std::size_t kMaxRecords = 1024;

// Folds the bytes from the highest index down, so the first byte ends up lowest whatever the
// host's byte order: 44 AC 00 00 gives 0xAC44, which is 44100. With p_count above 4 the high bytes
// would be shifted out.
std::uint32_t ReadLe(const unsigned char* p_bytes, int p_count) {
    std::uint32_t v = 0;
    for (int i = p_count - 1; i >= 0; --i)
        v = (v << 8) | p_bytes[i];
    return v;
}

}  // namespace

// Walks the RIFF chunks until it meets the sample data and divides its size by the byte rate from
// the format chunk. p_length is written only on success and p_error only on failure.
bool NullAudioBackend::ReadLength(const std::filesystem::path& p_file, float& p_length,
                                  std::string& p_error) {
    std::ifstream in(p_file, std::ios::binary);
    if (!in) {
        p_error = "cannot read the file";
        return false;
    }
    std::array<unsigned char, 12> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), 4)) {
        p_error = "file too short";
        return false;
    }
    if (std::memcmp(head.data(), "OggS", 4) == 0) {
        p_length = 0.0f;  // would need a decoder; nothing here plays it anyway
        return true;
    }
    if (!in.read(reinterpret_cast<char*>(head.data()) + 4, 8) ||
        std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        p_error = "not a WAV or Ogg file";
        return false;
    }
    std::uint32_t byteRate = 0;
    while (true) {
        std::array<unsigned char, 8> chunk{};
        if (!in.read(reinterpret_cast<char*>(chunk.data()), 8)) {
            p_error = "no sample data";
            return false;
        }
        const std::uint32_t size = ReadLe(chunk.data() + 4, 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> fmt{};
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt.data()), 16)) {
                p_error = "bad format chunk";
                return false;
            }
            byteRate = ReadLe(fmt.data() + 8, 4);
            // The 16 bytes just read count towards size, so only the rest is skipped, plus the pad
            // byte RIFF puts after an odd-sized chunk: size 18 skips 2, size 16 skips none.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (byteRate == 0) {
                p_error = "sample data before a valid format";
                return false;
            }
            // 88200 bytes at 44100 bytes a second give 2 s. The size comes from the chunk header;
            // the samples themselves are not read.
            p_length = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
        if (!in) {
            p_error = "truncated file";
            return false;
        }
    }
}

std::shared_ptr<const AudioClip> NullAudioBackend::Decode(std::string p_name,
                                                          const std::filesystem::path& p_file,
                                                          std::string& p_error) {
    float length = 0.0f;
    if (!ReadLength(p_file, length, p_error))
        return nullptr;
    return std::make_shared<AudioClip>(std::move(p_name), p_file, length, this, nullptr);
}

VoiceId NullAudioBackend::Play(const AudioClip& p_clip, const PlayRequest& p_request) {
    const float now = GetEngine().GetTime().unscaledTime;
    // Looping voices stay until stopped. The <= here is the exact opposite of the < in IsPlaying,
    // so no voice is swept while it still counts as playing.
    std::erase_if(_voices, [now](const auto& p_entry) {
        return !p_entry.second.loop && p_entry.second.endsAt <= now;
    });
    const VoiceId id = _nextVoice++;
    // A clip of length 0, as ReadLength reports for Ogg, ends at this same instant unless it
    // loops; its play is still counted and recorded below.
    _voices[id] =
        Voice{p_clip.GetName(), p_request.loop, now + p_clip.GetLength(), p_request.volume};
    ++_playCounts[p_clip.GetName()];
    Record({AudioRecord::Kind::Play, p_clip.GetName(), id, p_request.oneShot, p_request.loop,
            p_request.volume});
    return id;
}

void NullAudioBackend::Stop(VoiceId p_voice) {
    auto it = _voices.find(p_voice);
    if (it == _voices.end())
        return;
    // Only a voice that is still heard leaves a Stop record; one that ran out is just forgotten.
    if (IsPlaying(p_voice)) {
        Record({AudioRecord::Kind::Stop, it->second.clip, p_voice, false, it->second.loop,
                it->second.volume});
    }
    _voices.erase(it);
}

void NullAudioBackend::SetVolume(VoiceId p_voice, float p_volume) {
    // This check also guarantees the entry exists, so at() below cannot throw.
    if (!IsPlaying(p_voice))
        return;
    Voice& voice = _voices.at(p_voice);
    voice.volume = p_volume;
    Record({AudioRecord::Kind::Volume, voice.clip, p_voice, false, voice.loop, p_volume});
}

bool NullAudioBackend::IsPlaying(VoiceId p_voice) const {
    const Voice* voice = Find(p_voice);
    return voice && (voice->loop || GetEngine().GetTime().unscaledTime < voice->endsAt);
}

int NullAudioBackend::CountPlays(std::string_view p_clip) const {
    auto it = _playCounts.find(p_clip);
    return it == _playCounts.end() ? 0 : it->second;
}

float NullAudioBackend::VolumeOf(VoiceId p_voice) const {
    return IsPlaying(p_voice) ? Find(p_voice)->volume : 0.0f;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId p_voice) const {
    auto it = _voices.find(p_voice);
    return it == _voices.end() ? nullptr : &it->second;
}

void NullAudioBackend::Record(AudioRecord p_record) {
    // Drops the older half in one go, so the costly erase at the front is rare: at 1024 records
    // 512 go, and 513 remain after the push.
    if (_records.size() >= kMaxRecords)
        _records.erase(_records.begin(), _records.begin() + kMaxRecords / 2);
    _records.push_back(std::move(p_record));
}

}  // namespace platform
