#include "play/LevelTour.h"

#include "level/LevelKeys.h"
#include "platform/Log.h"

namespace game {
namespace {

InputEvent Escape(InputEvent p_event) {
    p_event.kind = InputEvent::Kind::Key;
    p_event.key = LevelKeys::Escape;
    return p_event;
}

}  // namespace

std::optional<InputEvent> LevelTour::Press(const RandomView& p_view, InputEvent p_event,
                                           const std::string& p_part) const {
    for (const std::string& path : p_view.buttons) {
        if (path.find(p_part) != std::string::npos) {
            p_event.kind = InputEvent::Kind::Press;
            p_event.name = path;
            return p_event;
        }
    }
    return std::nullopt;
}

std::optional<InputEvent> LevelTour::Next(const RandomView& p_view, float p_time) {
    if (_done)
        return std::nullopt;
    InputEvent event;
    event.time = p_time;
    if (p_view.inLevel) {
        _entered = true;
        // The pause popup leads home; any other popup (a tutorial) is closed first.
        if (p_view.popup) {
            if (auto leave = Press(p_view, event, "PausePopup/Content/Panel/Leave"))
                return leave;
            return Escape(event);
        }
        if (auto pause = Press(p_view, event, "LevelScreen/PauseButton"))
            return pause;
        return std::nullopt;  // the screen is still coming in
    }
    if (_entered) {
        _entered = false;
        _searches = 0;
        _presses = 0;
        ++_level;
    }
    if (p_view.popup)
        return Escape(event);
    auto icon = Press(p_view, event, "/Level" + std::to_string(_level) + "/Button");
    if (icon && _presses < kMaxPresses) {
        ++_presses;
        return icon;
    }
    if (!icon && !Press(p_view, event, "HomeScreen/"))
        return std::nullopt;  // the home screen is still coming in
    if (icon || _searches >= kMaxSearches) {
        _done = true;
        platform::Log::Info(_level > 1
                                ? "Random play toured levels 1 to " + std::to_string(_level - 1)
                                : std::string("Random play found no level to tour"));
        return std::nullopt;
    }
    // The row scrolls sideways: a long drag to the left brings the later levels into view, and
    // every other search drags back, for a row that starts further on.
    ++_searches;
    event.kind = InputEvent::Kind::Drag;
    const float y = 420.0f;
    const bool left = _searches % 2 == 1;
    event.point = {left ? 1500.0f : 420.0f, y};
    event.to = {left ? 420.0f : 1500.0f, y};
    event.seconds = 0.5f;
    return event;
}

}  // namespace game
