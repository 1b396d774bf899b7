#pragma once
// Random play as an input source of scripted play, for the soak: a few times a second, once the
// input before has been applied, it looks at the game as the report shows it and queues what
// LevelTour and then RandomInput pick, as the input lines a script would hold, so --record writes
// it down and a fault it finds replays with --input. Every game minute it logs the resident memory,
// which tools/soak.sh reads for growth.
#include <cstdint>
#include <optional>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "play/LevelTour.h"
#include "play/PlayReport.h"
#include "play/RandomInput.h"

namespace platform {
class Engine;
}

namespace game {

class Level;
class ScriptedPlay;

class RandomPlayer {
public:
    // How often it looks, in game seconds: about a player's pace.
    static constexpr float kLookSeconds = 0.4f;
    static constexpr float kSampleSeconds = 60.0f;
    // The start of the log line of each event queued.
    static constexpr const char* kJournal = "Random input: ";

    // Times count from now, the first frame, as a script's do without --level.
    RandomPlayer(platform::Engine& p_engine, ScriptedPlay& p_play, std::uint32_t p_seed);
    // Before each step of p_frameSeconds, ahead of the scripted play's own.
    void BeforeFrame(float p_frameSeconds);

    // The resident memory of this process in kB, from /proc/self/status; none where there is
    // no such file.
    static std::optional<long> ResidentKilobytes();

private:
    void Sample(float p_seconds);

    platform::Engine& _engine;
    ScriptedPlay& _play;
    LevelTour _tour;
    RandomInput _input;
    float _startedAt = 0.0f;
    float _nextLook = 0.0f;
    int _samples = 0;
    int _queued = 0;
    platform::ScopedConnection _onLevelLoaded;
    platform::Handle<Level> _level;
    PlayRun _run;
};

}  // namespace game
