/*
 * Activates the screen's object first, then redraws the resource panel if one is set.
 */
#include "ui/GameScreen.h"

#include "platform/SceneObject.h"
#include "ui/LevelResources.h"

namespace game {

void GameScreen::Draw() {
    GetSceneObject().SetActive(true);
    if (game::LevelResources* resources = LevelResources.Get())
        resources->Draw();
}

}  // namespace game
