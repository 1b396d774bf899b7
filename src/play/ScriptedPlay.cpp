/*
 * Plays timed input events into the engine's input state as a player's hand would, and records
 * what that input does in the same text form. BeforeFrame lifts the keys of the call before, moves
 * or ends a held press, applies the events that are due and then records. AfterFrame tells whether
 * the run is over, and Finish writes the report and the recording. One press is held at a time,
 * and an event that has to wait holds back those behind it. Prepare loads the events from a file,
 * while Queue adds them during the run.
 */
#include "play/ScriptedPlay.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "level/Level.h"
#include "level/LevelKeys.h"
#include "level/LevelLaunch.h"
#include "level/LevelLoader.h"
#include "level/LevelSceneBehaviour.h"
#include "persistence/LocalStoreFiles.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/VisibleButtons.h"
#include "ui/BlockerCard.h"
#include "ui/BlockerMenu.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/TowerCard.h"
#include "ui/TowerMenu.h"
#include "units/Blocker.h"
#include "units/PlayableCharacter.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace game {
namespace {

constexpr int kPointerButton = 0;

// The other kinds all press or move the pointer, the menu kinds by a tap on their button, so they
// have to take turns. A key can go down while the pointer is held.
bool IsPointerEvent(InputEvent::Kind p_kind) {
    return p_kind != InputEvent::Kind::Key;
}

// A screen counts as still once its content has a scale of exactly 1; one without content has
// nothing to wait for.
bool IsSettled(const Screen& p_screen) {
    const platform::SceneObject* content = p_screen.ScreenContent.Get();
    return !content || content->GetTransform().localScale == glm::vec3(1.0f);
}

}  // namespace

ScriptedPlay::ScriptedPlay(platform::Engine& p_engine, PlayOptions p_options)
    : _engine(p_engine), _options(std::move(p_options)), _startedAt(p_engine.GetTime().time) {
    _onLevelLoaded =
        Level::OnLevelLoaded(_engine).Connect([this](Level& p_level) { OnLevelLoaded(p_level); });
}

bool ScriptedPlay::Prepare() {
    LevelLaunch::Of(_engine).commandLineLevel = _options.level;
    if (_options.input.empty())
        return true;
    _inputName = _options.input.string();
    std::ifstream file(_options.input, std::ios::binary);
    const std::string text =
        file ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string();
    // An empty file is no error: reading through buffer iterators leaves the stream's state alone,
    // and the script then simply has no events.
    if (!file || file.bad()) {
        platform::Log::Error("The input file " + _inputName + " cannot be read");
        return false;
    }
    InputScript script = ParseInputScript(text, _inputName);
    if (script.error) {
        platform::Log::Error(*script.error);
        return false;
    }
    _events = std::move(script.events);
    return true;
}

void ScriptedPlay::Queue(InputEvent p_event) {
    // Times never decrease, as in a file.
    if (!_events.empty())
        p_event.time = std::max(p_event.time, _events.back().time);
    // Events already played are done with; a bot or random run of hours would keep them all.
    if (_next > 0 && _next == _events.size()) {
        // List and index are reset together, and only after the clamp above, which needs the last
        // event played: with that one at 12.0, an event queued for 11.5 still goes in at 12.0.
        _events.clear();
        _next = 0;
    }
    _events.push_back(std::move(p_event));
}

// A run can load more than one level, so the clock and the counts start over with each. The input
// warnings are left alone and stay for the report.
void ScriptedPlay::OnLevelLoaded(Level& p_level) {
    _level = platform::Handle<Level>(&p_level);
    _loadedAt = _engine.GetTime().time;
    _everLoaded = true;
    _run.characters.clear();
    _run.resources.clear();
    _run.enemiesSpawned = 0;
    _onSpawned = p_level.OnTargetableSpawned.Connect([this](ITargetable& p_target) {
        // Everything the level spawns is a character, a resource, a tower, a blocker or an
        // enemy.
        if (!dynamic_cast<PlayableCharacter*>(&p_target) && !dynamic_cast<Tower*>(&p_target) &&
            !dynamic_cast<Blocker*>(&p_target) && !dynamic_cast<Resource*>(&p_target)) {
            // Enemies are counted by elimination, so a new kind of targetable would count as one
            // until it is added to the test above.
            ++_run.enemiesSpawned;
        }
    });
}

Level* ScriptedPlay::LoadedLevel() const {
    return _level.GetLive();
}

// Gives the script time at which the coming step ends. At game time 10, a step of 0.02 s at speed
// 4 ends at 10.08, so an event for 10.05 is applied ahead of that step. There is no time when the
// clock counts from a level and none is live.
std::optional<float> ScriptedPlay::ScriptSeconds(float p_frameSeconds) const {
    const platform::Time& time = _engine.GetTime();
    const float next = time.time + p_frameSeconds * time.timeScale;
    if (!CountsFromLevel())
        return next - _startedAt;
    if (!LoadedLevel())
        return std::nullopt;
    return next - _loadedAt;
}

// Pixels per canvas unit: multiplied in to play a point, divided out to record one. Without a
// canvas in a level scene, the scale is worked out from the window's size.
float ScriptedPlay::CanvasScale() const {
    if (const LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(_engine)) {
        if (const auto* canvas = scene->GetSceneObject().GetComponentInChildren<platform::Canvas>())
            return canvas->GetScaleFactor();
    }
    const platform::Input& input = _engine.GetInput();
    return platform::Canvas::ScaleFactorFor(
        {static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)},
        {1920.0f, 1080.0f});
}

// The lower edges are inside and the upper ones outside: in a window 1280 wide, x = 1279 passes
// and 1280 does not. Callers use -1 for a point they could not find, which fails here.
bool ScriptedPlay::OnScreen(glm::vec2 p_pixels) const {
    const platform::Input& input = _engine.GetInput();
    return p_pixels.x >= 0.0f && p_pixels.y >= 0.0f &&
           p_pixels.x < static_cast<float>(input.screenWidth) &&
           p_pixels.y < static_cast<float>(input.screenHeight);
}

void ScriptedPlay::BeforeFrame(float p_frameSeconds) {
    _frame = _engine.GetTime().frameCount + 1;
    platform::Input& input = _engine.GetInput();
    // A key goes down in one call of this method and up in the next, so the step between them sees
    // it pressed.
    for (int key : _keysDown)
        input.KeyUp(key);
    _keysDown.clear();

    const std::optional<float> seconds = ScriptSeconds(p_frameSeconds);
    auto releaseIfDue = [&] {
        if (!_held)
            return;
        // A negative release time marks a tap, which ends by frame count and needs no script time.
        // Other presses end by game time.
        const bool due = _releaseSeconds < 0.0f
                             ? _frame >= _releaseFrame
                             : seconds && *seconds >= _releaseSeconds - kTimeTolerance;
        if (!due)
            return;
        input.PointerMove(_heldAt);
        input.PointerUp(kPointerButton);
        _held = false;
        _dragging = false;
        _releasedFrame = _frame;
    };
    // Moving comes before the release check, so the pointer is brought up to date before it lets
    // go. In a drag of 0.5 s from x = 100 to 300 that began at 2.0, the pointer is at 140 at time
    // 2.1, and the clamp keeps it at 300 from 2.5 on.
    if (_held && _dragging && seconds) {
        const float t = _dragSeconds > 0.0f
                            ? std::clamp((*seconds - _dragStart) / _dragSeconds, 0.0f, 1.0f)
                            : 1.0f;
        _heldAt = _dragFrom + (_dragTo - _dragFrom) * t;
        input.PointerMove(_heldAt);
    }
    releaseIfDue();
    // Without a script time the events stay queued and nothing is recorded.
    if (!seconds)
        return;
    // Several events can go in one frame, such as two keys. One that has to wait stays at _next
    // and is tried again in the next frame, so the order is kept.
    while (_next < _events.size() && _events[_next].time <= *seconds + kTimeTolerance) {
        if (Apply(_events[_next], *seconds) == Result::Wait)
            break;
        // The wait is cleared along with the step forward, so the next event starts its own; a
        // negative value means that none is waiting.
        ++_next;
        _waitingSince = -1.0f;
        // A hold of no length lets go in the frame it pressed.
        releaseIfDue();
    }
    // Comes last so that the presses just played are already in the input it reads.
    Record(*seconds);
}

void ScriptedPlay::Press(glm::vec2 p_pixels, int p_releaseFrame, float p_releaseSeconds) {
    platform::Input& input = _engine.GetInput();
    input.PointerMove(p_pixels);
    input.PointerDown(kPointerButton);
    _held = true;
    _dragging = false;
    _heldAt = p_pixels;
    _releaseFrame = p_releaseFrame;
    _releaseSeconds = p_releaseSeconds;
}

// An event that cannot be played is logged and noted for the report, and the run goes on.
void ScriptedPlay::Warn(const InputEvent& p_event, const std::string& p_text) {
    platform::Log::Warning(_inputName + ":" + std::to_string(p_event.line) + ": " + p_text +
                           "; the event is skipped");
    _run.inputWarnings.push_back({p_event.line, p_text});
}

// Wait leaves the event in place for the next frame. Done takes it off the queue, whether it was
// played or skipped with a warning.
ScriptedPlay::Result ScriptedPlay::Apply(const InputEvent& p_event, float p_levelSeconds) {
    using Kind = InputEvent::Kind;
    // One press at a time, and a frame between a release and the next press.
    if (IsPointerEvent(p_event.kind) && (_held || _releasedFrame == _frame))
        return Result::Wait;
    switch (p_event.kind) {
        case Kind::Tap:
        case Kind::Hold: {
            const Level* level = LoadedLevel();
            const GameCell* cell =
                level ? level->GetGameCell(p_event.cell.x, p_event.cell.y) : nullptr;
            const std::string name =
                "(" + std::to_string(p_event.cell.x) + ", " + std::to_string(p_event.cell.y) + ")";
            if (!cell) {
                Warn(p_event, "there is no cell " + name);
                return Result::Done;
            }
            const platform::Camera* camera = platform::Camera::Main(_engine);
            // The cell is looked up through the camera as it stands now. Without a camera the
            // point is (-1, -1, -1), which the test of z below refuses.
            const glm::vec3 screen =
                camera ? camera->WorldToScreenPoint(cell->GetTransform().GetPosition())
                       : glm::vec3(-1.0f);
            if (screen.z <= 0.0f || !OnScreen(glm::vec2(screen))) {
                Warn(p_event, "cell " + name + " is off screen");
                return Result::Done;
            }
            // A hold is timed from the press itself, not from the event's own time: one due at 3.0
            // for 2 s that had to wait until 3.5 lets go at 5.5.
            if (p_event.kind == Kind::Tap)
                Press(glm::vec2(screen), _frame + kTapFrames, -1.0f);
            else
                Press(glm::vec2(screen), 0, p_levelSeconds + p_event.seconds);
            return Result::Done;
        }
        case Kind::TapScreen:
        case Kind::HoldScreen: {
            const glm::vec2 pixels = p_event.point * CanvasScale();
            if (!OnScreen(pixels)) {
                Warn(p_event, "the point (" + std::to_string(p_event.point.x) + ", " +
                                  std::to_string(p_event.point.y) + ") is off screen");
                return Result::Done;
            }
            if (p_event.kind == Kind::TapScreen)
                Press(pixels, _frame + kTapFrames, -1.0f);
            else
                Press(pixels, 0, p_levelSeconds + p_event.seconds);
            return Result::Done;
        }
        case Kind::Drag:
        case Kind::Scroll: {
            const float scale = CanvasScale();
            const glm::vec2 from = p_event.point * scale;
            const glm::vec2 to = p_event.to * scale;
            const bool drag = p_event.kind == Kind::Drag;
            // Both ends of a drag are tested before the press, so a drag that would leave the
            // screen is not begun. A scroll has no second point to test.
            if (!OnScreen(from) || (drag && !OnScreen(to))) {
                Warn(p_event, std::string(drag ? "the drag" : "the point") + " leaves the screen");
                return Result::Done;
            }
            if (!drag) {
                _engine.GetInput().PointerMove(from);
                _engine.GetInput().Scroll(p_event.notches);
                return Result::Done;
            }
            Press(from, 0, p_levelSeconds + p_event.seconds);
            // Has to follow Press, which clears it.
            _dragging = true;
            _dragFrom = from;
            _dragTo = to;
            _dragStart = p_levelSeconds;
            _dragSeconds = p_event.seconds;
            return Result::Done;
        }
        case Kind::Key:
            _engine.GetInput().KeyDown(p_event.key);
            _keysDown.push_back(p_event.key);
            return Result::Done;
        case Kind::Press:
            return ApplyPress(p_event, p_levelSeconds);
        default:
            return ApplyMenuEvent(p_event, p_levelSeconds);
    }
}

ScriptedPlay::Result ScriptedPlay::ApplyMenuEvent(const InputEvent& p_event, float p_levelSeconds) {
    using Kind = InputEvent::Kind;
    LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(_engine);
    const Screen* screen = nullptr;
    const platform::Button* button = nullptr;
    // A menu that is absent or not interactable counts as closed, and the event is then skipped at
    // once instead of waiting. The script has to open the menu with an earlier event.
    auto open = [](const Screen* p_screen) { return p_screen && p_screen->IsInteractable(); };
    switch (p_event.kind) {
        case Kind::ChooseTower: {
            const TowerMenu* menu = scene ? scene->TowerMenu.Get() : nullptr;
            if (!open(menu)) {
                Warn(p_event, "no tower menu is open");
                return Result::Done;
            }
            const TowerCard* card = menu->CardOf(p_event.id);
            if (!card) {
                Warn(p_event, "tower " + std::to_string(p_event.id) + " is not offered");
                return Result::Done;
            }
            screen = menu;
            button = card->Button.Get();
            break;
        }
        case Kind::ChooseBlocker: {
            const BlockerMenu* menu = scene ? scene->BlockerMenu.Get() : nullptr;
            if (!open(menu)) {
                Warn(p_event, "no blocker menu is open");
                return Result::Done;
            }
            const BlockerCard* card = menu->CardOf(p_event.id);
            if (!card) {
                Warn(p_event, "blocker " + std::to_string(p_event.id) + " is not offered");
                return Result::Done;
            }
            screen = menu;
            button = card->Button.Get();
            break;
        }
        case Kind::CloseMenu: {
            const TowerMenu* towers = scene ? scene->TowerMenu.Get() : nullptr;
            const BlockerMenu* blockers = scene ? scene->BlockerMenu.Get() : nullptr;
            if (open(towers)) {
                screen = towers;
                button = towers->CloseButton.Get();
            } else if (open(blockers)) {
                screen = blockers;
                button = blockers->CloseButton.Get();
            } else {
                Warn(p_event, "no build menu is open");
                return Result::Done;
            }
            break;
        }
        default: {
            const RemoveBlockerTowerConfirmPopup* popup =
                scene ? scene->RemoveBlockerTowerConfirmPopup.Get() : nullptr;
            if (!open(popup)) {
                Warn(p_event, "no removal popup is open");
                return Result::Done;
            }
            screen = popup;
            button = p_event.kind == Kind::Confirm ? popup->ConfirmButton.Get()
                                                   : popup->CancelButton.Get();
            break;
        }
    }
    // A player taps a card once the menu stands still; so does the script.
    if (!IsSettled(*screen)) {
        // The wait counts from the first try, not from the event's time. Its limit keeps a menu
        // that does not settle from holding up the rest of the script for good.
        if (_waitingSince < 0.0f)
            _waitingSince = p_levelSeconds;
        if (p_levelSeconds - _waitingSince < kMenuWaitSeconds)
            return Result::Wait;
        Warn(p_event, "the menu never stood still");
        return Result::Done;
    }
    // The rectangle is already in pixels, so no canvas scale is applied. A missing button or
    // rectangle ends in the same warning as one outside the window.
    const auto* rect = button ? button->GetComponent<platform::RectTransform>() : nullptr;
    const glm::vec2 centre = rect ? rect->GetScreenRect().Center() : glm::vec2(-1.0f);
    if (!rect || !OnScreen(centre)) {
        Warn(p_event, "its button is off screen");
        return Result::Done;
    }
    Press(centre, _frame + kTapFrames, -1.0f);
    return Result::Done;
}

// The text is used once the wait has run out. An event that waits first for its button to appear
// and then for the screen to stand still has one limit for both, as the start time is kept between
// tries.
ScriptedPlay::Result ScriptedPlay::WaitOrWarn(const InputEvent& p_event, float p_seconds,
                                              const std::string& p_text) {
    if (_waitingSince < 0.0f)
        _waitingSince = p_seconds;
    if (p_seconds - _waitingSince < kMenuWaitSeconds)
        return Result::Wait;
    Warn(p_event, p_text);
    return Result::Done;
}

ScriptedPlay::Result ScriptedPlay::ApplyPress(const InputEvent& p_event, float p_seconds) {
    const std::vector<VisibleButton> buttons = FindVisibleButtons(_engine);
    const VisibleButton* match = nullptr;
    for (const VisibleButton& button : buttons) {
        // The top-most of several wins: the one a player sees.
        if (ButtonPathMatches(button.path, p_event.name))
            match = &button;
    }
    const std::string missing = "there is no visible button \"" + p_event.name + "\"";
    if (!match) {
        // A screen on its way in may bring it; one that stands still will not.
        bool moving = false;
        for (const Screen* screen : _engine.FindObjectsOfType<Screen>())
            moving = moving || IsMoving(*screen);
        if (moving)
            return WaitOrWarn(p_event, p_seconds, missing);
        Warn(p_event, missing);
        return Result::Done;
    }
    // A player taps once the popup stands still; so does the script.
    if (match->screen && IsMoving(*match->screen))
        return WaitOrWarn(p_event, p_seconds,
                          "the screen of \"" + p_event.name + "\" never stood still");
    Press(match->centre, _frame + kTapFrames, -1.0f);
    return Result::Done;
}

void ScriptedPlay::Record(float p_levelSeconds) {
    if (_options.record.empty())
        return;
    const platform::Input& input = _engine.GetInput();
    // Dividing by the scale turns pixels into canvas units, so the recording does not depend on
    // the window size it was made at.
    const float scale = CanvasScale();
    // The press is kept back until its release, because only then is it known whether it was a
    // tap, a hold or a drag.
    if (input.GetMouseButtonDown(kPointerButton)) {
        InputEvent press;
        press.kind = InputEvent::Kind::TapScreen;
        press.time = p_levelSeconds;
        press.point = input.mousePosition / scale;
        _recordPress = press;
        _recordPressFrame = _frame;
    }
    if (input.mouseScrollDelta != 0.0f) {
        InputEvent event;
        event.kind = InputEvent::Kind::Scroll;
        event.time = p_levelSeconds;
        event.point = input.mousePosition / scale;
        event.notches = input.mouseScrollDelta;
        Recorded(event);
    }
    if (input.GetMouseButtonUp(kPointerButton) && _recordPress) {
        InputEvent event = *_recordPress;
        const glm::vec2 releasedAt = input.mousePosition / scale;
        // A press that travelled is replayed as a straight drag to where it let go.
        if (glm::distance(releasedAt, event.point) >= 1.0f) {
            event.kind = InputEvent::Kind::Drag;
            event.to = releasedAt;
            // A level loaded in mid-press restarts the clock, which could make the difference
            // negative; the parser refuses negative seconds.
            event.seconds = std::max(0.0f, p_levelSeconds - event.time);
        } else if (_frame - _recordPressFrame != kTapFrames) {
            // The press lasted another number of frames than a tap, so its length has to be
            // written. One of exactly kTapFrames stays a tap-screen, which plays back with the
            // same number of frames.
            event.kind = InputEvent::Kind::HoldScreen;
            event.seconds = std::max(0.0f, p_levelSeconds - event.time);
        }
        Recorded(event);
        _recordPress.reset();
    }
    for (int key : {LevelKeys::Escape, LevelKeys::Back}) {
        if (input.GetKeyDown(key)) {
            InputEvent event;
            event.kind = InputEvent::Kind::Key;
            event.time = p_levelSeconds;
            event.key = key;
            Recorded(event);
        }
    }
}

void ScriptedPlay::Recorded(const InputEvent& p_event) {
    _recorded += FormatInputEvent(p_event);
    _recorded += '\n';
}

bool ScriptedPlay::AfterFrame() {
    const platform::Time& time = _engine.GetTime();
    // A failed launch ends the run at once, as there may be no level to count time from.
    if (LevelLaunch::Of(_engine).state == LevelLaunch::State::Failed)
        return true;
    const Level* level = LoadedLevel();
    if (level)
        PlayReport::Observe(*level, _run);
    if (!CountsFromLevel()) {
        // A journey through the screens: a won or lost level goes on to its popup and home.
        return _options.seconds >= 0.0f &&
               time.time - _startedAt >= _options.seconds - kTimeTolerance;
    }
    if (!level)
        return false;
    const float seconds = time.time - _loadedAt;
    if (_options.seconds >= 0.0f && seconds >= _options.seconds - kTimeTolerance)
        return true;
    const LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(_engine);
    if (scene && scene->GetOutcome() != LevelSceneBehaviour::Outcome::Running) {
        // The moment of the outcome is noted once, and the run then goes on for kEndSeconds of
        // game time before it ends.
        if (!_endedAt)
            _endedAt = time.time;
        return time.time - *_endedAt >= kEndSeconds - kTimeTolerance;
    }
    return false;
}

int ScriptedPlay::Finish(int p_exitCode) {
    const LevelLaunch& launch = LevelLaunch::Of(_engine);
    const LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(_engine);
    Level* level = LoadedLevel();
    // The level asked for is the fallback; a scene that knows its level by a non-zero id overrides
    // it.
    _run.levelId = _options.level;
    if (scene && scene->LevelId() != 0)
        _run.levelId = scene->LevelId();
    _run.hasLevel = level != nullptr;
    _run.seconds = level ? _engine.GetTime().time - _loadedAt : 0.0f;
    _run.frames = _engine.GetTime().frameCount;
    if (level)
        PlayReport::Observe(*level, _run);

    if (!_options.report.empty()) {
        const platform::Json report = PlayReport::Build(_engine, level, _run);
        // A failed write is logged but leaves the exit code as it is; only a failed launch changes
        // that, below.
        if (auto error = PlayReport::Write(_options.report, report))
            platform::Log::Error("The report could not be written: " + *error);
    }
    if (!_options.record.empty()) {
        std::string text = "# Input recorded by zombie-defense, level " +
                           std::to_string(_run.levelId) + ", seed " +
                           std::to_string(_engine.Options().seed) +
                           "; screen points in canvas units, origin bottom left\n";
        text += _recorded;
        if (auto error = local_store::WriteAtomically(_options.record, text))
            platform::Log::Error("The recording could not be written: " + *error);
    }
    return launch.state == LevelLaunch::State::Failed ? 1 : p_exitCode;
}

}  // namespace game
