/*
 * Walks the loaded scenes depth first and sorts drawable components and lights into three lists by
 * type. Gather empties the lists and starts Visit at each root; Visit handles an object's own
 * components before its children. The lists hold plain pointers without ownership, so they must be
 * gathered again before use once components have been destroyed.
 */
#include "platform/render/Renderables.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

void Renderables::Gather(const Engine& p_engine) {
    meshes.clear();
    sprites.clear();
    lights.clear();
    for (Scene* scene : const_cast<Engine&>(p_engine).GetScenes().AllScenes()) {
        for (const auto& root : scene->Roots())
            Visit(*root);
    }
}

void Renderables::Visit(const SceneObject& p_object) {
    // Returning here skips the whole subtree, so children of an inactive object are not visited.
    if (!p_object.IsActiveSelf())
        return;
    for (const auto& component : p_object.Components()) {
        Component* c = component.get();
        // This cheap test comes first and spares disabled components the dynamic casts.
        if (!c->IsEnabled())
            continue;
        if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
            if (mesh->IsActiveAndEnabled())
                meshes.push_back(mesh);
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
            if (sprite->IsActiveAndEnabled())
                sprites.push_back(sprite);
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            if (light->IsActiveAndEnabled())
                lights.push_back(light);
        }
    }
    for (const auto& child : p_object.Children())
        Visit(*child);
}

}  // namespace platform
