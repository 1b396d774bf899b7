#pragma once
// The dialog over a paused level: continue, restart, or leave the level for the home screen.
#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace game {

class LevelSceneBehaviour;

class PausePopup : public Popup {
public:
    platform::Handle<platform::Button> ContinueButton;
    platform::Handle<platform::Button> RestartButton;
    platform::Handle<platform::Button> LeaveButton;
    // The dialog's panel; its top-left corner is free for another button.
    platform::Handle<platform::SceneObject> Panel;

    // Lays it out, closed, as the last child of p_canvas, its buttons bound to p_controller.
    static PausePopup& Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);

protected:
    // Nothing to redraw: the dialog is the same every time.
    void OnOpen() override {}
    void OnClose() override {}
};

}  // namespace game
