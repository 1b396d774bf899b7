/*
 * Puts a pause and a tutorial button on the controller's in-level screen, then has the win, fail
 * and pause popups build themselves on the canvas. LevelScreen must already be set on the
 * controller when this runs: without a screen both buttons are skipped and only the popups are
 * made.
 */
#include "ui/LevelFlowInterface.h"

#include "level/LevelSceneBehaviour.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/FailPopup.h"
#include "ui/GameScreen.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PausePopup.h"
#include "ui/PopupFrame.h"
#include "ui/WinPopup.h"

namespace game {

void LevelFlowInterface::Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    namespace B = InterfaceBuilder;
    if (GameScreen* screen = p_controller.LevelScreen.Get()) {
        platform::SceneObject& hud = screen->GetSceneObject();
        platform::Button& pause =
            B::Button(hud, "PauseButton", {120, 120}, B::kPanelDark, {1.0f, 1.0f}, {-84, -78});
        B::Picture(pause.GetSceneObject(), "Icon", "Pause", {84, 84});
        BindClick(pause, p_controller, &LevelSceneBehaviour::OnPause);
        platform::Button& tutorial = B::Button(hud, "TutorialButton", {120, 120}, B::kPanelDark,
                                               {1.0f, 1.0f}, {-228, -78}, "?", 72.0f);
        BindClick(tutorial, p_controller, &LevelSceneBehaviour::TutorialOpen);
        // Hidden from the start; the controller gets the object itself, not the button component,
        // so it can switch the whole thing on.
        tutorial.GetSceneObject().SetActive(false);
        p_controller.TutorialButton = &tutorial.GetSceneObject();
    }
    WinPopup::Build(p_canvas, p_controller);
    FailPopup::Build(p_canvas, p_controller);
    PausePopup::Build(p_canvas, p_controller);
}

}  // namespace game
