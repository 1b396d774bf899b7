/*
 * Runs a building job as a state machine that Update advances. GoAndBuildBlocker stores the cell
 * and the blocker id and starts the walk; once movement ends, StartBuilding loads the timer and
 * Update counts it down. When it runs out, the level is told and spawns the blocker, and the
 * builder walks home to Idle. A lost cell or a failed approach skips straight to the walk home.
 */
#include "units/CharacterBuilder.h"

#include "definitions/DefinitionsExtension.h"
#include "level/Level.h"
#include "level/LevelSounds.h"
#include "platform/Engine.h"
#include "progression/ModelsExtension.h"
#include "units/UpgradeTables.h"

namespace game {

void CharacterBuilder::GoAndBuildBlocker(GameCell& p_cell, int p_blockerId) {
    if (IsKilled())
        return;
    _blockerId = p_blockerId;
    _targetCell = &p_cell;
    StopMoving();
    State = StateEnum::OnPathToBuildBlocker;
    MoveTo(p_cell.Cell(), true);
    PlayAnimation(AnimationsEnum::Walk);
}

void CharacterBuilder::GoBackToBase() {
    StopMoving();
    State = StateEnum::OnPathToBase;
    WalkToBase();
    PlayAnimation(AnimationsEnum::Walk);
}

void CharacterBuilder::StartBuilding() {
    // Update calls this right after finding the cell live, so the pointer is used without a test.
    GameCell* cell = _targetCell.Get();
    PlayAnimation(AnimationsEnum::Build);
    State = StateEnum::BuildingBlocker;
    const ModelsExtension* models = Models();
    const int upgrade = models ? models->Level.GetBlockerUpgrade(_blockerId) : 0;
    const DefinitionsExtension* definitions = Definitions();
    // Without definitions the time is 0 and the blocker is finished on the next step.
    _buildTime =
        definitions
            ? AtUpgrade(BlockerUpgradeTables::GetDefBt(definitions->Blockers, _blockerId), upgrade)
            : 0.0f;
    RotateToCell(cell->Cell());
    // The maximum stays fixed while BuildProgressCurrent holds the time left: with 5 s in total,
    // it reads 3 after 2 s.
    cell->BuildProgressMax = _buildTime;
    if (game::Level* level = _level.Get())
        level->BuildStarted(*this, *cell);
}

void CharacterBuilder::Update() {
    if (!CanStep())
        return;
    switch (State) {
        case StateEnum::OnPathToBuildBlocker:
            if (isMoving)
                return;
            // Standing still does not prove arrival, as the walk may have found no path, so the
            // position is checked.
            if (_targetCell.GetLive() && IsOnOrNextTo(_targetCell.Get()))
                StartBuilding();
            else
                GoBackToBase();
            return;
        case StateEnum::BuildingBlocker: {
            GameCell* cell = _targetCell.GetLive();
            if (!cell) {
                GoBackToBase();
                return;
            }
            _buildTime -= GetEngine().GetTime().deltaTime;
            cell->BuildProgressCurrent = _buildTime;
            if (_buildTime > 0.0f)
                return;
            PlaySound(LevelSounds::SOUND_BUILD_BLOCKER);
            if (game::Level* level = _level.Get()) {
                level->BuildEnded(*this, *cell);
                level->SpawnBlocker(*cell, _blockerId);
            }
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
