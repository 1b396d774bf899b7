/*
 * Adds the extra HUD pieces to a level's canvas. The wave line and speed button become part of the
 * in-level screen and are skipped when the controller has none; the range marker, tutorial popup
 * and debug panel go on the canvas regardless.
 */
#include "ui/HudExtras.h"

#include "level/LevelSceneBehaviour.h"
#include "platform/SceneObject.h"
#include "ui/DebugPanel.h"
#include "ui/GameScreen.h"
#include "ui/RangeMarker.h"
#include "ui/SpeedButton.h"
#include "ui/TutorialPopupLayout.h"
#include "ui/WaveCaption.h"

namespace game {

void HudExtras::Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    if (GameScreen* screen = p_controller.LevelScreen.Get()) {
        platform::SceneObject& hud = screen->GetSceneObject();
        WaveCaption::Build(hud);
        SpeedButton::Build(hud, {-312.0f, -18.0f});
    }
    p_canvas.CreateChild("RangeMarker").AddComponent<RangeMarker>().Controller = &p_controller;
    TutorialPopupLayout::Build(p_canvas);
    DebugPanel::Build(p_canvas);
}

}  // namespace game
