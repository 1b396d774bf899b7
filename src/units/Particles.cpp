/*
 * Counts an effect's life down by frame time and destroys its object at the end; Spawn creates
 * effects from prefabs and sees that they carry this countdown.
 */
#include "units/Particles.h"

#include <string>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {

void Particles::Update() {
    LiveTime -= GetEngine().GetTime().deltaTime;
    if (LiveTime <= 0.0f && !GetSceneObject().IsDestroyRequested())
        GetSceneObject().Destroy();
}

platform::SceneObject* Particles::Spawn(platform::SceneObject& p_parent, std::string_view p_effect,
                                        const glm::vec3& p_position) {
    if (p_effect.empty())
        return nullptr;
    const std::string path = std::string(kEffectsFolder) + std::string(p_effect);
    platform::Resources& resources = p_parent.GetEngine().GetResources();
    if (!resources.HasPrefab(path))
        return nullptr;
    platform::SceneObject* effect = resources.Instantiate(path, &p_parent);
    if (!effect)
        return nullptr;
    effect->GetTransform().SetPosition(p_position);
    // A prefab with its own Particles keeps the LiveTime set there; one without gets the default
    // of 2 seconds.
    if (!effect->GetComponent<Particles>())
        effect->AddComponent<Particles>();
    return effect;
}

}  // namespace game
