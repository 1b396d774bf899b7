#pragma once
// The dialog of a lost level: try it again, or leave it for the home screen.
#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace game {

class LevelSceneBehaviour;

class FailPopup : public Popup {
public:
    platform::Handle<platform::Button> RestartButton;
    platform::Handle<platform::Button> CloseButton;

    // Lays it out, closed, as the last child of p_canvas, its buttons bound to p_controller.
    static FailPopup& Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);
};

}  // namespace game
