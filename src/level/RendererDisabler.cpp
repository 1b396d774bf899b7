/*
 * Turns off the object's mesh renderer if it has one, and looks for a sprite renderer only when it
 * has none.
 */
#include "level/RendererDisabler.h"

#include "platform/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void RendererDisabler::Start() {
    if (auto* mesh = GetComponent<platform::MeshRenderer>())
        mesh->SetEnabled(false);
    else if (auto* sprite = GetComponent<platform::SpriteRenderer>())
        sprite->SetEnabled(false);
}

}  // namespace game
