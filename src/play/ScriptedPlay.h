#pragma once
// Scripted play: replays timed input through the engine's input, exactly where a player's
// presses and keys arrive (screen point -> interface event system -> world input flags -> the
// level's ray cast), records what input reached the game, stops the run when told, and writes
// the run's report. main calls BeforeFrame between the backend's input and each frame, and
// AfterFrame after it.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "play/PlayOptions.h"
#include "play/PlayReport.h"
#include "play/ScriptedInput.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class Level;
class Screen;

class ScriptedPlay {
public:
    // The tolerance when a time is compared with the frames' game time, well below a frame.
    static constexpr float kTimeTolerance = 1e-3f;
    // A press of "tap" is released this many frames later.
    static constexpr int kTapFrames = 2;
    // How long a menu event waits for its menu to finish popping up before it gives up.
    static constexpr float kMenuWaitSeconds = 2.0f;
    // A won or lost run goes on this long, so the end can be seen.
    static constexpr float kEndSeconds = 1.0f;

    ScriptedPlay(platform::Engine& p_engine, PlayOptions p_options);

    // Tells the level scene which level to start and reads the input file. False (with the
    // reason logged) when the file cannot be read or a line does not parse.
    bool Prepare();
    // Feeds the due input for the coming frame of p_frameSeconds.
    void BeforeFrame(float p_frameSeconds);
    // After a frame: follows the level, and says whether the run is over (the seconds are up,
    // with --level the level was won or lost a second ago, or the level could not be started).
    bool AfterFrame();
    // Writes the report and the recording, if asked for. The exit code: 1 when the level
    // could not be started, else p_exitCode.
    int Finish(int p_exitCode);

    const std::vector<InputWarning>& Warnings() const { return _run.inputWarnings; }

    // Adds an event decided while the run goes on (the balance bot's); it is applied like a
    // line of the input file, once its time has come and the events before it are done.
    void Queue(InputEvent p_event);
    // Every event so far has been applied and the pointer is up.
    bool InputSettled() const { return _next >= _events.size() && !_held; }

private:
    enum class Result { Done, Wait };

    void OnLevelLoaded(Level& p_level);
    // Script times count from the level's load with --level, else from the first frame.
    bool CountsFromLevel() const { return _options.level != 0; }
    // The script's time in the frame about to run; none before the level with --level.
    std::optional<float> ScriptSeconds(float p_frameSeconds) const;
    Result Apply(const InputEvent& p_event, float p_levelSeconds);
    Result ApplyMenuEvent(const InputEvent& p_event, float p_levelSeconds);
    Result ApplyPress(const InputEvent& p_event, float p_seconds);
    // Waits up to kMenuWaitSeconds since the event began to wait, then warns with p_text.
    Result WaitOrWarn(const InputEvent& p_event, float p_seconds, const std::string& p_text);
    void Warn(const InputEvent& p_event, const std::string& p_text);
    void Press(glm::vec2 p_pixels, int p_releaseFrame, float p_releaseSeconds);
    // Window pixels of a canvas point, and back.
    float CanvasScale() const;
    bool OnScreen(glm::vec2 p_pixels) const;
    void Record(float p_levelSeconds);
    void Recorded(const InputEvent& p_event);
    int _frame = 0;  // the number of the frame about to run
    Level* LoadedLevel() const;

    platform::Engine& _engine;
    PlayOptions _options;
    float _startedAt = 0.0f;  // game time before the first frame
    std::string _inputName;
    std::vector<InputEvent> _events;
    size_t _next = 0;
    float _waitingSince = -1.0f;  // level seconds when the next event began to wait

    platform::ScopedConnection _onLevelLoaded;
    platform::ScopedConnection _onSpawned;
    platform::Handle<Level> _level;
    float _loadedAt = 0.0f;  // game time of the frame the level loaded in
    bool _everLoaded = false;
    std::optional<float> _endedAt;  // game time the outcome was first seen

    // The pointer between a scripted press and its release.
    bool _held = false;
    glm::vec2 _heldAt{0.0f};
    int _releaseFrame = 0;          // release in this frame (taps), or
    float _releaseSeconds = -1.0f;  // once the level seconds reach this (holds)
    int _releasedFrame = -1;        // a new press waits a frame after a release
    // A held drag moves the pointer evenly from _dragFrom to _dragTo (pixels).
    bool _dragging = false;
    glm::vec2 _dragFrom{0.0f}, _dragTo{0.0f};
    float _dragStart = 0.0f, _dragSeconds = 0.0f;
    std::vector<int> _keysDown;  // released in the next frame

    // What reached the game, for --record: kept as the lines of the file, a small fraction of
    // the events' own size over a run of hours.
    std::string _recorded;
    std::optional<InputEvent> _recordPress;
    int _recordPressFrame = 0;

    PlayRun _run;
};

}  // namespace game
