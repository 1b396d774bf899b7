#pragma once
// Base of the engineer, the builder and the carrier: stats from the Character sheet, one job
// at a time, and the end of the level when the character dies.
#include <string>

#include "app/InjectableBehaviour.h"
#include "platform/Event.h"
#include "units/Character.h"

namespace game {

class AppController;
class DefinitionsExtension;
class ModelsExtension;

class PlayableCharacter : public Character, public Injectable<AppController> {
public:
    // Row in the Character sheet: 1 engineer, 2 builder, 3 carrier.
    int DefinitionId = 0;
    // Amount taken from a resource in one trip.
    int CarryCapacity = 0;

    // Reads health, speed and carrying capacity of row p_id, in that order. A value that does
    // not parse is logged and leaves that stat as it was. Called before Initialize.
    void SetDefinition(int p_id);

    // The Character sheet's "HitFX" of the row, read at every hit.
    std::string HitFX() const override;

    // In its Idle state (false on the base).
    virtual bool IsIdle() const { return false; }
    // Whether a command may be given now: alive and idle. The level's commands ask this (and
    // the subclass's own checks) before spending anything, and treat a killed character as
    // absent.
    bool CanTakeCommand() const;

    // When the level is running: pauses it, leaves the level's list and fails the level. When
    // it is paused, the failure waits until the level runs again, unless it was won meanwhile.
    void KillAnimationFinished() override;
    // A failure waits for the level to resume.
    bool IsFailurePending() const { return _failurePending; }

    // Walks back to the player base; every job ends so.
    virtual void GoBackToBase() = 0;

protected:
    const char* DamagedSound() const override;
    const char* KilledSound() const override;

    // The sheets and player models; null (with an error) when the game has none.
    DefinitionsExtension* Definitions() const;
    ModelsExtension* Models() const;
    // Moves to the player base with nothing more; false when there is none.
    bool WalkToBase();
    // Whether the state machine may step this frame: alive and the level not paused.
    bool CanStep() const;
    // Adds p_amount to currency p_id through the currencies model.
    void Credit(int p_id, int p_amount);

private:
    void FailLevel();
    void OnLevelPauseChanged();

    bool _failurePending = false;
};

}  // namespace game
