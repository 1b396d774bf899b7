#pragma once
// The headless audio backend: plays nothing, but keeps time so voices end when their clip
// would, and records every play, stop and volume change so tests can assert what was heard.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

struct AudioRecord {
    enum class Kind { Play, Stop, Volume };
    Kind kind = Kind::Play;
    std::string clip;  // resource path of the clip, e.g. "Sounds/menu"
    VoiceId voice = 0;
    bool oneShot = false;
    bool loop = false;
    float volume = 1.0f;  // volume in effect after the request (0 when muted)
};

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(Engine& p_engine) : AudioBackend(p_engine) {}

    std::string_view Name() const override { return "null"; }
    VoiceId Play(const AudioClip& p_clip, const PlayRequest& p_request) override;
    void Stop(VoiceId p_voice) override;
    void SetVolume(VoiceId p_voice, float p_volume) override;
    bool IsPlaying(VoiceId p_voice) const override;

    const std::vector<AudioRecord>& Records() const { return _records; }
    void ClearRecords() {
        _records.clear();
        _playCounts.clear();
    }
    // Plays of a clip path since the start (one-shots and main clips alike); unlike Records()
    // this is never trimmed.
    int CountPlays(std::string_view p_clip) const;
    // The volume a voice is heard at now; 0 when it is not playing.
    float VolumeOf(VoiceId p_voice) const;

    // Reads a WAV's length from its header; Ogg files are accepted with an unknown length.
    static bool ReadLength(const std::filesystem::path& p_file, float& p_length,
                           std::string& p_error);

protected:
    std::shared_ptr<const AudioClip> Decode(std::string p_name, const std::filesystem::path& p_file,
                                            std::string& p_error) override;

private:
    struct Voice {
        std::string clip;
        bool loop = false;
        float endsAt = 0.0f;  // unscaled time
        float volume = 1.0f;
    };
    const Voice* Find(VoiceId p_voice) const;
    void Record(AudioRecord p_record);

    VoiceId _nextVoice = 1;
    std::map<VoiceId, Voice> _voices;
    std::vector<AudioRecord> _records;  // the most recent requests, oldest first
    std::map<std::string, int, std::less<>> _playCounts;
};

}  // namespace platform
