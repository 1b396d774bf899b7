/*
 * Fills a character's stats from its sheet row and turns its death into the loss of the level.
 * Sheets and player models are looked up through the app controller at each use, and either may be
 * absent. When the death animation ends, KillAnimationFinished fails a running level at once; on a
 * paused one it subscribes to the pause event, and OnLevelPauseChanged finishes the job on resume.
 */
#include "units/PlayableCharacter.h"

#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelSceneBehaviour.h"
#include "level/LevelSounds.h"
#include "level/Tiles.h"
#include "platform/Log.h"
#include "progression/ModelsExtension.h"

namespace game {

DefinitionsExtension* PlayableCharacter::Definitions() const {
    AppController* controller = app();
    DefinitionsExtension* definitions =
        controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions)
        platform::Log::Error(GetName() + ": no definitions to read");
    return definitions;
}

ModelsExtension* PlayableCharacter::Models() const {
    AppController* controller = app();
    ModelsExtension* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!models)
        platform::Log::Error(GetName() + ": no player models");
    return models;
}

void PlayableCharacter::SetDefinition(int p_id) {
    DefinitionId = p_id;
    const DefinitionsExtension* definitions = Definitions();
    if (!definitions)
        return;
    const Definition& sheet = definitions->Character;
    // A cell that does not parse is logged by the sheet and read as the fallback given here,
    // the value the stat had.
    const float health = sheet.GetFloat(p_id, Columns::CharacterHealth, MaxHP());
    MaxHP(health);
    HP(health);
    // The sheet gives speed in tenths, so the fallback is turned into tenths too: a speed of 1.5
    // is passed as 15. Rounding keeps a product just under 15 from being cut to 14.
    const int tenths = static_cast<int>(std::lround(MovementSpeed * 10.0f));
    MovementSpeed = TenthsToSpeed(sheet.GetInt(p_id, Columns::CharacterSpeed, tenths));
    CarryCapacity = sheet.GetInt(p_id, Columns::CharacterCarryingCapacity, CarryCapacity);
}

// Looks the sheet up directly instead of through Definitions, so that a game without sheets gets
// an empty name and not an error in the log at every hit.
std::string PlayableCharacter::HitFX() const {
    AppController* controller = app();
    const DefinitionsExtension* definitions =
        controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    return definitions ? definitions->Character.GetValue(DefinitionId, Columns::HitFX)
                       : std::string();
}

const char* PlayableCharacter::DamagedSound() const {
    return LevelSounds::SOUND_PLAYER_DAMAGED;
}

const char* PlayableCharacter::KilledSound() const {
    return LevelSounds::SOUND_PLAYER_KILLED;
}

bool PlayableCharacter::CanTakeCommand() const {
    return !IsKilled() && !IsDying() && IsIdle();
}

bool PlayableCharacter::CanStep() const {
    // A level being unloaded this frame takes its characters with it.
    return !IsKilled() && !IsLevelPaused() && !_level.IsDying();
}

bool PlayableCharacter::WalkToBase() {
    game::Level* level = _level.Get();
    const TilePlayerBase* base = level ? level->GetPlayerBase() : nullptr;
    if (!base) {
        // Ends a walk already under way, so the character does not carry on to its old target.
        StopMoving();
        platform::Log::Warning(GetName() + ": no player base to go back to");
        return false;
    }
    MoveTo(base->GetSceneObject(), false);
    return true;
}

void PlayableCharacter::Credit(int p_id, int p_amount) {
    if (ModelsExtension* models = Models())
        models->Currencies.AddAmount(p_id, p_amount);
}

void PlayableCharacter::KillAnimationFinished() {
    game::Level* level = _level.Get();
    if (!level)
        return;
    if (!level->IsPaused()) {
        FailLevel();
        return;
    }
    // A death that ends during a pause (the pause popup, a tutorial) still loses the level,
    // once play goes on.
    if (!_failurePending) {
        // The flag keeps the handler from being added twice if this runs again during the same
        // pause.
        _failurePending = true;
        level->OnPause.Add(this, &PlayableCharacter::OnLevelPauseChanged);
    }
}

void PlayableCharacter::OnLevelPauseChanged() {
    game::Level* level = _level.Get();
    // A change that leaves the level paused is ignored, and the failure goes on waiting.
    if (!_failurePending || !level || level->IsPaused())
        return;
    // Cleared and unsubscribed before FailLevel, which pauses the level again: should that raise
    // OnPause, this handler is no longer waiting on it.
    _failurePending = false;
    level->OnPause.Remove(this, &PlayableCharacter::OnLevelPauseChanged);
    const LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(GetEngine());
    // The wait has already ended here, so a win drops the failure for good.
    if (scene && scene->GetOutcome() == LevelSceneBehaviour::Outcome::Won)
        return;
    FailLevel();
}

// Both callers have checked that the level exists, so it is used here without a test.
void PlayableCharacter::FailLevel() {
    game::Level* level = _level.Get();
    level->Pause(true);
    // Matched by address, so only this character's entry goes. It leaves before OnFail, so that
    // code run from there no longer finds it in the list.
    std::erase_if(
        level->PlayableCharacters,
        [this](const platform::Handle<PlayableCharacter>& p_h) { return p_h.Raw() == this; });
    if (LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(GetEngine()))
        scene->OnFail();
    else
        platform::Log::Warning(GetName() + ": died with no level scene to fail");
}

}  // namespace game
