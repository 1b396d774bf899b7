#pragma once
// The dialog of a won level; its one button takes the player home with the next level open.
#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace game {

class LevelSceneBehaviour;

class WinPopup : public Popup {
public:
    platform::Handle<platform::Button> CloseButton;

    // Lays it out, closed, as the last child of p_canvas, its button bound to p_controller.
    static WinPopup& Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);
};

}  // namespace game
