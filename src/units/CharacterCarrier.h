#pragma once
// The carrier: walks next to a resource, takes one full load of supplies or gasoline in 1.5 s,
// and walks back to the player base.
#include "platform/Handle.h"
#include "units/PlayableCharacter.h"

namespace game {

class CharacterCarrier : public PlayableCharacter {
public:
    enum class StateEnum : int {
        Idle = 0,
        OnPathToTakeResources = 1,
        TakingResources = 2,
        OnPathToBase = 3
    };

    // Seconds spent taking a load next to the resource.
    static constexpr float kTakeDuration = 1.5f;

    StateEnum State = StateEnum::Idle;

    bool IsIdle() const override { return State == StateEnum::Idle; }
    // Whether the carrier may be sent to p_resource now: alive, idle, and the resource still
    // there. The level's commands check this before sending it.
    bool CanTakeResources(const game::Resource& p_resource) const;

    // Stores the resource, then walks next to its cell. Accepted in any state; a killed
    // carrier ignores it.
    void GoAndTakeResources(game::Resource& p_resource);
    void GoBackToBase() override;

    // One step of the state machine; nothing while the level is paused or the carrier dead.
    void Update() override;

    game::Resource* Target() const { return _target.Get(); }
    float TakeTimeLeft() const { return _delta; }

private:
    // The cell the resource lies on, or null.
    GameCell* ResourceCell(const game::Resource& p_resource) const;
    void Take(game::Resource& p_resource);

    platform::Handle<game::Resource> _target;
    float _delta = 0.0f;
};

}  // namespace game
