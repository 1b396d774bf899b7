#pragma once
// An obstacle the builder puts on a walkable cell. Enemies walk around it or break it; its hit
// points follow the player's upgrade level of its kind at the time it is built.
#include <memory>
#include <string>

#include "app/InjectableBehaviour.h"
#include "grid/GameCell.h"
#include "level/LevelFwd.h"
#include "platform/Handle.h"
#include "units/BlockerData.h"
#include "units/ITargetable.h"

namespace game {

class AppController;

class Blocker : public InjectableBehaviour<AppController>, public ITargetable {
public:
    static constexpr const char* kBlockersFolder = "Blockers/";

    Blocker() { JoinGroup<ITargetable>(this); }

    std::shared_ptr<game::BlockerData> BlockerData;
    // Holds the blocker's model.
    platform::Handle<platform::SceneObject> AssetContent;
    // The cell it stands on, set by the level.
    platform::Handle<game::GameCell> GameCell;

    void OnDestroy() override;

    // Joins the level above it, takes the record, reads its hit points at the current upgrade
    // level and shows the model of its kind.
    void Initialize(std::shared_ptr<game::BlockerData> p_blockerData);
    // The player's upgrade level of this blocker's kind; 0 when never upgraded.
    int GetBlockerUpgrade() const;
    // MaxHP again for the current upgrade level; the current hit points stay.
    void Upgrade();

    // ITargetable.
    platform::SceneObject& SceneObject() const override { return GetSceneObject(); }
    float MaxHP() const override { return _maxHP; }
    void MaxHP(float p_value) { _maxHP = p_value; }
    float HP() const override { return BlockerData ? BlockerData->Hp : 0.0f; }
    void HP(float p_value);
    // A hit effect, then the damage; at 0 hit points the level destroys the blocker. A blocker
    // already destroyed takes no more damage.
    bool DoDamage(float p_damage) override;
    bool IsKilled() const override { return _isKilled; }
    void MarkKilled() { _isKilled = true; }
    // The Blockers sheet's "HitFX" of the blocker's kind, read at every call.
    std::string HitFX() const override;

private:
    float _maxHP = 100.0f;
    platform::Handle<game::Level> _level;
    bool _isKilled = false;
};

}  // namespace game
