/*
 * Runs a building job as a state machine: GoAndBuildTower stores the tower id and cell and starts
 * the walk, and Update moves on once the walk has ended or the building time has run out. A cell
 * that is gone, or a walk that ends elsewhere, sends the engineer back to base without a tower.
 * Idle returns only when the walk to base has ended.
 */
#include "units/CharacterEngineer.h"

#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelSounds.h"
#include "platform/Engine.h"
#include "units/Tower.h"

namespace game {

bool CharacterEngineer::CanBuildTower(const GameCell& p_cell) const {
    // An empty slot passes, and so does one whose tower is not built yet.
    const game::Tower* tower = p_cell.Tower.Get();
    return CanTakeCommand() && !(tower && tower->IsBuilt);
}

void CharacterEngineer::GoAndBuildTower(GameCell& p_cell, int p_targetId) {
    if (IsKilled())
        return;
    _towerId = p_targetId;
    _targetCell = &p_cell;
    StopMoving();
    State = StateEnum::OnPathToTower;
    MoveTo(p_cell.Cell(), true);
    PlayAnimation(AnimationsEnum::Walk);
}

void CharacterEngineer::GoBackToBase() {
    StopMoving();
    State = StateEnum::OnPathToBase;
    WalkToBase();
    PlayAnimation(AnimationsEnum::Walk);
}

void CharacterEngineer::StartBuilding() {
    GameCell* cell = _targetCell.Get();
    RotateToCell(cell->Cell());
    PlayAnimation(AnimationsEnum::Build);
    State = StateEnum::BuildingTower;
    const DefinitionsExtension* definitions = Definitions();
    // A time that does not parse is logged by the sheet; the tower then goes up at once.
    _buildTime =
        definitions ? definitions->Tower.GetFloat(_towerId, Columns::TowerBuildingTime) : 0.0f;
    cell->BuildProgressMax = _buildTime;
    if (game::Level* level = _level.Get())
        level->BuildStarted(*this, *cell);
}

void CharacterEngineer::Update() {
    if (!CanStep())
        return;
    switch (State) {
        case StateEnum::OnPathToTower:
            if (isMoving)
                return;
            // A walk can end short of the slot, so the position is tested too; StartBuilding uses
            // the cell without a check of its own.
            if (_targetCell.GetLive() && IsOnOrNextTo(_targetCell.Get()))
                StartBuilding();
            else
                GoBackToBase();
            return;
        case StateEnum::BuildingTower: {
            GameCell* cell = _targetCell.GetLive();
            if (!cell) {
                GoBackToBase();
                return;
            }
            // With 2 seconds and steps of 0.5 the fourth step builds; a time of 0 builds at the
            // first.
            _buildTime -= GetEngine().GetTime().deltaTime;
            cell->BuildProgressCurrent = _buildTime;
            if (_buildTime > 0.0f)
                return;
            PlaySound(LevelSounds::SOUND_BUILD_TOWER);
            // The engineer raises no OnBuildEnded: the build bar hides once progress is 0.
            if (game::Level* level = _level.Get())
                level->SpawnTower(*cell, _towerId);
            // Leaves BuildingTower, so the next step cannot spawn the tower again.
            GoBackToBase();
            return;
        }
        case StateEnum::OnPathToBase:
            if (isMoving)
                return;
            State = StateEnum::Idle;
            PlayAnimation(AnimationsEnum::Idle);
            return;
        case StateEnum::Idle:
            return;
    }
}

}  // namespace game
