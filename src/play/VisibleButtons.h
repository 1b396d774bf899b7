#pragma once
// What a player can see and tap on the interface right now, for scripted play and its report:
// the buttons that are shown, take presses and are not covered at their centre, each by its
// object path, and the screens and popups that are open.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class Button;
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class Screen;

struct VisibleButton {
    std::string path;  // object names below the canvas, '/' between them
    const platform::Button* button = nullptr;
    glm::vec2 centre{0.0f};          // window pixels, origin bottom left
    const Screen* screen = nullptr;  // the screen or popup it belongs to, if any
};

// In drawing order, bottom-most first.
std::vector<VisibleButton> FindVisibleButtons(platform::Engine& p_engine);
// Whether p_name ("WinPopup/Close") names the button at p_path: its last name is the button's
// own, and the names before it are among the button's parents in that order, so
// "WinPopup/Close" finds "WinPopup/Content/Panel/Close".
bool ButtonPathMatches(std::string_view p_path, std::string_view p_name);
// The object names of the open screens and popups (and the in-level screen or the start-up
// failure while they show), in hierarchy order.
std::vector<std::string> OpenScreenNames(platform::Engine& p_engine);
// Whether a screen is on its way in or out (its content not at full size, or closing).
bool IsMoving(const Screen& p_screen);

}  // namespace game
