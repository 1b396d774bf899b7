#pragma once
// The choices of random play, for the soak: from what a player sees now (the buttons, the open
// screens, the level's cells) it picks the next input line at random, weighted so that play goes
// into levels and through them: mostly taps on the level's resources and slots and presses of
// the buttons in view, now and then a pause, a drag or a wheel turn, and the speed button kept
// at its fastest.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Json.h"
#include "play/ScriptedInput.h"

namespace game {

struct RandomView {
    std::vector<std::string> buttons;  // the paths a player could tap now
    bool inLevel = false;              // the in-level screen shows a level
    bool popup = false;                // a popup or menu is open over the screen
    bool fastest = true;               // the game runs at its fastest speed
    glm::ivec2 grid{0};                // the level's columns and rows
    std::vector<glm::ivec2> targets;   // the level's resources and tower slots

    // What p_report (as PlayReport::Build makes it) shows; p_timeScale is the game's speed.
    static RandomView FromReport(const platform::Json& p_report, float p_timeScale);
};

class RandomInput {
public:
    // The reference screen's size, in canvas units.
    static constexpr glm::vec2 kScreen{1920.0f, 1080.0f};
    static constexpr float kFastest = 4.0f;

    explicit RandomInput(std::uint32_t p_seed) : _random(p_seed) {}

    // The next event at p_time, or none when the player lets the game run a while.
    std::optional<InputEvent> Next(const RandomView& p_view, float p_time);

private:
    std::optional<InputEvent> InLevel(const RandomView& p_view, InputEvent p_event);
    std::optional<InputEvent> AtHome(const RandomView& p_view, InputEvent p_event);
    std::optional<InputEvent> InPopup(const RandomView& p_view, InputEvent p_event);
    // A press of one of p_view's buttons, the ones that end a level less often; none when there
    // is none to press. p_filter: only buttons whose path contains it (all when empty);
    // p_without: never those whose path contains it.
    std::optional<InputEvent> PressButton(const RandomView& p_view, InputEvent p_event,
                                          const std::string& p_filter = {},
                                          const std::string& p_without = {});
    InputEvent TapScreen(InputEvent p_event);
    InputEvent Drag(InputEvent p_event, bool p_alongRow);
    float Uniform(float p_from, float p_to);
    int Below(int p_count);
    // The index of one of p_weights, chosen in proportion to them.
    size_t Pick(const std::vector<float>& p_weights);

    std::mt19937 _random;
};

}  // namespace game
