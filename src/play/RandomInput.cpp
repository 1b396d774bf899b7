/*
 * Plays the game at random from what a report shows. FromReport reduces the report to a
 * RandomView, and Next hands it to the behaviour for what is in front: a popup before the level,
 * the level before the home screen. That behaviour draws a weighted action and fills in an event
 * that already carries its time; returning nothing means no input this turn. The draws share one
 * generator, _random, so adding, dropping or reordering a draw changes the choices after it.
 */
#include "play/RandomInput.h"

#include <algorithm>

#include "level/LevelKeys.h"

namespace game {
namespace {

bool Contains(const std::string& p_text, const std::string& p_part) {
    // An empty p_part matches nothing here, although find would report it in any text. PressButton
    // relies on this: an empty p_without excludes no button.
    return !p_part.empty() && p_text.find(p_part) != std::string::npos;
}

// Leaving or restarting a level cuts its play short, so those buttons come up less often than
// the rest; closing a tutorial or a popup and pressing on are what keep play going.
float ButtonWeight(const std::string& p_path) {
    // The first match decides, so a path with both "Leave" and "Continue" weighs 0.3. Weights are
    // relative: with one Continue, one Restart and one Leave button the sum is 3.8, and Leave is
    // drawn about 8 times in 100.
    if (Contains(p_path, "Leave") || Contains(p_path, "FailPopup/Close"))
        return 0.3f;
    if (Contains(p_path, "Restart"))
        return 0.5f;
    if (Contains(p_path, "Continue") || Contains(p_path, "TutorialPopup/Close"))
        return 3.0f;
    return 1.0f;
}

glm::ivec2 Cell(const platform::Json& p_cell) {
    // Anything but an array of two integers, such as the null that stands for no cell, gives (-1,
    // -1), which addTarget drops.
    if (!p_cell.is_array() || p_cell.size() != 2 || !p_cell[0].is_number_integer() ||
        !p_cell[1].is_number_integer())
        return glm::ivec2(-1);
    return {p_cell[0].get<int>(), p_cell[1].get<int>()};
}

}  // namespace

RandomView RandomView::FromReport(const platform::Json& p_report, float p_timeScale) {
    RandomView view;
    view.fastest = p_timeScale >= RandomInput::kFastest;
    // The keys read here are those PlayReport::Build writes. A missing list, or a value that is
    // not one, is passed over without an error, so a renamed key would quietly leave the view
    // emptier.
    if (const auto it = p_report.find("buttons"); it != p_report.end() && it->is_array()) {
        for (const platform::Json& path : *it) {
            if (path.is_string())
                view.buttons.push_back(path.get<std::string>());
        }
    }
    bool levelScreen = false;
    if (const auto it = p_report.find("screens"); it != p_report.end() && it->is_array()) {
        for (const platform::Json& name : *it) {
            if (!name.is_string())
                continue;
            const std::string screen = name.get<std::string>();
            levelScreen = levelScreen || screen == "LevelScreen";
            // Any open screen other than these two counts as a popup, so a new full screen would
            // be played by InPopup until it is named here.
            view.popup = view.popup || (screen != "LevelScreen" && screen != "HomeScreen");
        }
    }
    const platform::Json grid = p_report.value("grid", platform::Json::object());
    view.grid = {grid.value("width", 0), grid.value("height", 0)};
    // The screen alone is not enough: InLevel draws cells from the grid, which the report gives as
    // 0 by 0 while no level is loaded.
    view.inLevel = levelScreen && view.grid.x > 0 && view.grid.y > 0;
    auto addTarget = [&](const platform::Json& p_cell) {
        const glm::ivec2 cell = Cell(p_cell);
        if (cell.x >= 0)
            view.targets.push_back(cell);
    };
    if (const auto it = p_report.find("resources"); it != p_report.end() && it->is_array()) {
        for (const platform::Json& resource : *it) {
            // The report keeps exhausted resources with stock 0; they are no target.
            if (!resource.is_object() || resource.value("stock", 0.0) <= 0.0)
                continue;
            addTarget(resource.value("cell", platform::Json()));
            // Gas wins the level, so its cans are tapped twice as often.
            if (resource.value("type", std::string()) == "Gas")
                addTarget(resource.value("cell", platform::Json()));
        }
    }
    if (const auto it = p_report.find("towerSlots"); it != p_report.end() && it->is_array()) {
        for (const platform::Json& slot : *it)
            addTarget(slot);
    }
    return view;
}

float RandomInput::Uniform(float p_from, float p_to) {
    return std::uniform_real_distribution<float>(p_from, p_to)(_random);
}

int RandomInput::Below(int p_count) {
    // Both ends are included, so a count of 5 gives 0 to 4. The maximum keeps the range valid for
    // a count of 0, which also gives 0, so a caller that indexes a list must first check that it
    // is not empty.
    return std::uniform_int_distribution<int>(0, std::max(0, p_count - 1))(_random);
}

size_t RandomInput::Pick(const std::vector<float>& p_weights) {
    // Returns index i with probability weight i over the sum: {1, 3} gives 1 in three draws out of
    // four.
    return std::discrete_distribution<size_t>(p_weights.begin(), p_weights.end())(_random);
}

std::optional<InputEvent> RandomInput::Next(const RandomView& p_view, float p_time) {
    InputEvent event;
    event.time = p_time;
    if (p_view.popup)
        return InPopup(p_view, event);
    if (p_view.inLevel)
        return InLevel(p_view, event);
    return AtHome(p_view, event);
}

std::optional<InputEvent> RandomInput::InLevel(const RandomView& p_view, InputEvent p_event) {
    using Kind = InputEvent::Kind;
    // A player who found the speed button keeps the game at its fastest.
    if (!p_view.fastest && Uniform(0.0f, 1.0f) < 0.8f) {
        // With no speed button on show, the turn goes on to the draw below.
        if (auto press = PressButton(p_view, p_event, "SpeedButton"))
            return press;
    }
    enum Action { Target, Button, AnyCell, Screen, HoldTarget, Pan, Wheel, Pause, Idle };
    // The weights stand in the order of Action and add up to 100, so each is a percentage: 40 for
    // Target, 1 for Pause, 20 for Idle. A new action needs its weight at the same place.
    const size_t action = Pick({40, 12, 10, 8, 3, 3, 3, 1, 20});
    switch (action) {
        case Target:
        case HoldTarget:
            if (!p_view.targets.empty()) {
                const bool hold = action == HoldTarget;
                p_event.kind = hold ? Kind::Hold : Kind::Tap;
                p_event.cell = p_view.targets[static_cast<size_t>(
                    Below(static_cast<int>(p_view.targets.size())))];
                p_event.seconds = hold ? Uniform(0.35f, 1.5f) : 0.0f;
                return p_event;
            }
            // Without targets a tap or a hold becomes a plain tap on any cell.
            [[fallthrough]];
        case AnyCell:
            p_event.kind = Kind::Tap;
            p_event.cell = {Below(p_view.grid.x), Below(p_view.grid.y)};
            return p_event;
        case Button:
            // The pause button is an action of its own, so a level is not left every minute.
            return PressButton(p_view, p_event, {}, "PauseButton");
        case Screen:
            return TapScreen(p_event);
        case Pan:
            return Drag(p_event, false);
        case Wheel:
            p_event.kind = Kind::Scroll;
            p_event.point = {Uniform(0.0f, kScreen.x - 1.0f), Uniform(0.0f, kScreen.y - 1.0f)};
            // Index 2 has weight 0, so the draws 0, 1, 3 and 4 become -2, -1, 1 and 2 notches, and
            // a scroll by nothing cannot come up.
            p_event.notches = static_cast<float>(Pick({1, 1, 0, 1, 1})) - 2.0f;
            return p_event;
        case Pause:
            // Half of the pauses try the button; the other half, and those where it is not on
            // show, use Escape.
            if (Pick({1, 1}) == 0) {
                if (auto press = PressButton(p_view, p_event, "PauseButton"))
                    return press;
            }
            p_event.kind = Kind::Key;
            p_event.key = LevelKeys::Escape;
            return p_event;
        default:
            return std::nullopt;
    }
}

std::optional<InputEvent> RandomInput::AtHome(const RandomView& p_view, InputEvent p_event) {
    // A level is chosen about every other second; before that the shop, the chests, the cards
    // and the settings get their presses.
    enum Action { Level, Button, Row, Screen, Idle };
    // Percentages again, in the order of Action. A level choice without a matching button turns
    // into a drag of the row, and a button press without buttons into a tap on the screen.
    switch (Pick({20, 45, 10, 10, 15})) {
        case Level:
            if (auto press = PressButton(p_view, p_event, "Level"))
                return press;
            [[fallthrough]];
        case Row:
            // The level row scrolls sideways; a drag brings the other levels into view.
            return Drag(p_event, true);
        case Button:
            if (auto press = PressButton(p_view, p_event))
                return press;
            return TapScreen(p_event);
        case Screen:
            return TapScreen(p_event);
        default:
            return std::nullopt;
    }
}

std::optional<InputEvent> RandomInput::InPopup(const RandomView& p_view, InputEvent p_event) {
    enum Action { Button, Back, Screen, Idle };
    // A popup with no button on show gets Escape in the Button case too, through the fallthrough.
    switch (Pick({70, 8, 10, 12})) {
        case Button:
            if (auto press = PressButton(p_view, p_event))
                return press;
            [[fallthrough]];
        case Back:
            p_event.kind = InputEvent::Kind::Key;
            p_event.key = LevelKeys::Escape;
            return p_event;
        case Screen:
            return TapScreen(p_event);
        default:
            return std::nullopt;
    }
}

std::optional<InputEvent> RandomInput::PressButton(const RandomView& p_view, InputEvent p_event,
                                                   const std::string& p_filter,
                                                   const std::string& p_without) {
    std::vector<const std::string*> paths;
    std::vector<float> weights;
    for (const std::string& path : p_view.buttons) {
        // An empty p_filter admits every path; it needs its own test because Contains is false for
        // an empty part.
        if ((!p_filter.empty() && !Contains(path, p_filter)) || Contains(path, p_without))
            continue;
        // paths and weights grow together, so the index from Pick fits both. The pointers refer to
        // strings in p_view, which outlives this call.
        paths.push_back(&path);
        weights.push_back(ButtonWeight(path));
    }
    // Must come before Pick, which returns 0 for an empty list, where paths[0] does not exist.
    if (paths.empty())
        return std::nullopt;
    p_event.kind = InputEvent::Kind::Press;
    p_event.name = *paths[Pick(weights)];
    return p_event;
}

InputEvent RandomInput::TapScreen(InputEvent p_event) {
    p_event.kind = InputEvent::Kind::TapScreen;
    p_event.point = {Uniform(0.0f, kScreen.x - 1.0f), Uniform(0.0f, kScreen.y - 1.0f)};
    return p_event;
}

InputEvent RandomInput::Drag(InputEvent p_event, bool p_alongRow) {
    p_event.kind = InputEvent::Kind::Drag;
    const glm::vec2 inner = kScreen - 1.0f;
    if (p_alongRow) {
        // One height for both ends keeps the drag level. The range is centred on 420, the height
        // at which LevelTour drags the same row.
        const float y = Uniform(330.0f, 510.0f);
        p_event.point = {Uniform(200.0f, inner.x - 200.0f), y};
        // The clamp keeps the end on the screen: a start at 500 with an offset of -1200 ends at 0,
        // a drag of 500.
        p_event.to = {std::clamp(p_event.point.x + Uniform(-1200.0f, 1200.0f), 0.0f, inner.x), y};
    } else {
        p_event.point = {Uniform(0.0f, inner.x), Uniform(0.0f, inner.y)};
        p_event.to = {Uniform(0.0f, inner.x), Uniform(0.0f, inner.y)};
    }
    p_event.seconds = Uniform(0.2f, 1.0f);
    return p_event;
}

}  // namespace game
