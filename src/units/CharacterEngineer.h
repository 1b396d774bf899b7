#pragma once
// The engineer: walks next to a tower slot, builds the tower chosen in the menu for the
// tower's building time, and walks back to the player base.
#include "grid/GameCell.h"
#include "platform/Handle.h"
#include "units/PlayableCharacter.h"

namespace game {

class CharacterEngineer : public PlayableCharacter {
public:
    enum class StateEnum : int { Idle = 0, OnPathToTower = 1, BuildingTower = 2, OnPathToBase = 3 };

    StateEnum State = StateEnum::Idle;

    bool IsIdle() const override { return State == StateEnum::Idle; }
    // Whether the engineer may be sent to build on p_cell now: alive, idle, and the cell's
    // tower not built. The level's commands check this before they spend the cost.
    bool CanBuildTower(const GameCell& p_cell) const;

    // Stores the job, then walks next to the cell. Accepted in any state; a killed engineer
    // ignores it.
    void GoAndBuildTower(GameCell& p_cell, int p_targetId);
    void GoBackToBase() override;

    // One step of the state machine; nothing while the level is paused or the engineer dead.
    void Update() override;

    int TowerId() const { return _towerId; }
    float BuildTimeLeft() const { return _buildTime; }
    GameCell* TargetCell() const { return _targetCell.Get(); }

private:
    void StartBuilding();

    int _towerId = 0;
    float _buildTime = 0.0f;
    platform::Handle<GameCell> _targetCell;
};

}  // namespace game
