#pragma once
// The builder: walks next to a free cell, builds the blocker chosen in the menu for the
// blocker's building time at the player's upgrade level, and walks back to the player base.
#include "grid/GameCell.h"
#include "platform/Handle.h"
#include "units/PlayableCharacter.h"

namespace game {

class CharacterBuilder : public PlayableCharacter {
public:
    enum class StateEnum : int {
        Idle = 0,
        OnPathToBuildBlocker = 1,
        BuildingBlocker = 2,
        OnPathToBase = 3
    };

    StateEnum State = StateEnum::Idle;

    bool IsIdle() const override { return State == StateEnum::Idle; }
    // Whether the builder may be sent now: alive and idle (the cell is not checked). The level's
    // commands check this before they spend the cost.
    bool CanBuildBlocker() const { return CanTakeCommand(); }

    // Stores the job, then walks next to the cell. Accepted in any state; a killed builder
    // ignores it.
    void GoAndBuildBlocker(GameCell& p_cell, int p_blockerId);
    void GoBackToBase() override;

    // One step of the state machine; nothing while the level is paused or the builder dead.
    void Update() override;

    int BlockerId() const { return _blockerId; }
    float BuildTimeLeft() const { return _buildTime; }
    GameCell* TargetCell() const { return _targetCell.Get(); }

private:
    void StartBuilding();

    int _blockerId = 0;
    float _buildTime = 0.0f;
    platform::Handle<GameCell> _targetCell;
};

}  // namespace game
