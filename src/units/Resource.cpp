/*
 * Sets up a resource object from its sheet row and takes hits until its health is gone. Start
 * reads the type name and puts the model under AssetContent; DoDamage shows the hit effect, lowers
 * the health and, on the fatal hit, hands the resource to its level.
 */
#include "units/Resource.h"

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "units/Particles.h"

namespace game {

void Resource::Start() {
    // An id of 0 means no row: nothing is set up, and HitFX gives an empty name.
    if (DefinitionId == 0)
        return;
    _level = GetSceneObject().GetComponentInParent<game::Level>();
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions) {
        platform::Log::Error("Resource: no resource sheet to set up " + GetName() + " from");
        return;
    }
    const std::string model = definitions->Resource.GetValue(DefinitionId, Columns::Model);
    // Set before the holder and model are checked, so a resource that shows no model still has its
    // type.
    Type = definitions->Resource.GetValue(DefinitionId, Columns::ResourceName);
    platform::SceneObject* holder = AssetContent.Get();
    if (!holder || model.empty())
        return;
    const std::string path = kResourcesFolder + model;
    if (!GetEngine().GetResources().Instantiate(path, holder))
        platform::Log::Error("Resource: no resource model \"" + path + "\"");
}

bool Resource::DoDamage(float p_damage) {
    if (_isKilled)
        return false;
    Particles::Spawn(GetSceneObject(), HitFX(), GetTransform().GetPosition());
    _hp -= p_damage;
    // Exactly zero is fatal: a hit of 10 on 10 health destroys the resource.
    if (_hp > 0.0f)
        return false;
    // Set before the level is told, so a hit arriving during DestroyResource is turned away at the
    // top.
    _isKilled = true;
    // Start returns before finding the level when DefinitionId is 0, so it is looked up here if
    // still unset.
    if (!_level)
        _level = GetSceneObject().GetComponentInParent<game::Level>();
    if (game::Level* level = _level.Get())
        level->DestroyResource(*this);
    else
        GetSceneObject().Destroy();
    return true;
}

std::string Resource::HitFX() const {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || DefinitionId == 0)
        return {};
    return definitions->Resource.GetValue(DefinitionId, Columns::HitFX);
}

}  // namespace game
