#include "play/RandomPlayer.h"

#include <fstream>
#include <string>

#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "play/ScriptedPlay.h"

namespace game {

RandomPlayer::RandomPlayer(platform::Engine& p_engine, ScriptedPlay& p_play, std::uint32_t p_seed)
    : _engine(p_engine), _play(p_play), _input(p_seed), _startedAt(p_engine.GetTime().time) {
    _onLevelLoaded = Level::OnLevelLoaded(_engine).Connect([this](Level& p_level) {
        _level = platform::Handle<Level>(&p_level);
        _run = PlayRun();
        _run.levelId = p_level.GetDefinitionId();
        _run.hasLevel = true;
        platform::Log::Info("Random play in level " + std::to_string(_run.levelId));
    });
}

std::optional<long> RandomPlayer::ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            try {
                return std::stol(line.substr(6));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

void RandomPlayer::Sample(float p_seconds) {
    if (p_seconds + 1e-4f < kSampleSeconds * static_cast<float>(_samples + 1))
        return;
    ++_samples;
    const std::optional<long> kilobytes = ResidentKilobytes();
    platform::Log::Info("Resident memory at game minute " + std::to_string(_samples) + ": " +
                        (kilobytes ? std::to_string(*kilobytes) + " kB" : "unknown"));
}

void RandomPlayer::BeforeFrame(float p_frameSeconds) {
    Level* level = _level.GetLive();
    if (level)
        PlayReport::Observe(*level, _run);
    // The game time the coming step ends at, which is the time scripted play gives its events:
    // an event queued for it is applied in this step, and a replay applies it in the same one.
    const platform::Time& time = _engine.GetTime();
    const float seconds = time.time + p_frameSeconds * time.timeScale - _startedAt;
    Sample(seconds);
    if (seconds + 1e-4f < _nextLook || !_play.InputSettled())
        return;
    _nextLook = seconds + kLookSeconds;
    const platform::Json report = PlayReport::Build(_engine, level, _run);
    const RandomView view = RandomView::FromReport(report, _engine.GetTime().timeScale);
    std::optional<InputEvent> event = _tour.Next(view, seconds);
    if (!event && _tour.Done())
        event = _input.Next(view, seconds);
    if (event) {
        // Each choice goes to the log as it is made, so a run that dies before its recording
        // is written still replays: these lines, after one line of comment, are its input.
        event->line = ++_queued + 1;
        platform::Log::Info(std::string(kJournal) + FormatInputEvent(*event));
        _play.Queue(std::move(*event));
    }
}

}  // namespace game
