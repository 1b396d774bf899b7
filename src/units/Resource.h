#pragma once
// A supply crate or a gasoline deposit placed by the level's template. The carrier takes loads
// from it until its stock runs out and it goes.
#include <string>

#include "app/InjectableBehaviour.h"
#include "grid/GameCell.h"
#include "level/LevelFwd.h"
#include "platform/Handle.h"
#include "units/ITargetable.h"

namespace game {

class AppController;

class Resource : public InjectableBehaviour<AppController>, public ITargetable {
public:
    static constexpr const char* kResourcesFolder = "Resources/";
    static constexpr const char* ResourceSupplies = "Supplies";
    static constexpr const char* ResourceGas = "Gas";

    Resource() { JoinGroup<ITargetable>(this); }

    // Row of the Resource sheet; 0 means the resource is not set up.
    int DefinitionId = 0;
    // The row's "Resource Name", "Supplies" or "Gas"; read when the component starts.
    std::string Type;
    platform::Handle<game::GameCell> GameCell;
    // Holds the resource's model.
    platform::Handle<platform::SceneObject> AssetContent;

    // Unless DefinitionId is 0: reads the row's type and shows its model.
    void Start() override;

    // ITargetable. HP is the stock left; the level sets both from the row's "Amount".
    platform::SceneObject& SceneObject() const override { return GetSceneObject(); }
    float MaxHP() const override { return _maxHP; }
    void MaxHP(float p_value) { _maxHP = p_value; }
    float HP() const override { return _hp; }
    void HP(float p_value) { _hp = p_value; }
    // One load taken: a hit effect, then the stock goes down; when it is gone the level
    // removes the resource. An emptied resource gives nothing more.
    bool DoDamage(float p_damage) override;
    bool IsKilled() const override { return _isKilled; }
    // The Resource sheet's "HitFX" of the row, read at every call.
    std::string HitFX() const override;

private:
    platform::Handle<game::Level> _level;
    float _hp = 0.0f;
    float _maxHP = 0.0f;
    bool _isKilled = false;
};

}  // namespace game
