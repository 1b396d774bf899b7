/*
 * Runs a fetching job as a state machine that Update advances. GoAndTakeResources stores the
 * resource and starts the walk; when movement ends the take timer starts, and when that runs out
 * Take removes the load from the resource and credits the player. The carrier then walks back to
 * base and becomes Idle, and it does the same without a load if the resource is lost on the way.
 */
#include "units/CharacterCarrier.h"

#include <string>

#include "level/Level.h"
#include "level/LevelSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/PlayerRecords.h"
#include "units/Resource.h"

namespace game {

bool CharacterCarrier::CanTakeResources(const game::Resource& p_resource) const {
    return CanTakeCommand() && !p_resource.IsKilled() && !p_resource.IsDying();
}

GameCell* CharacterCarrier::ResourceCell(const game::Resource& p_resource) const {
    // The cell recorded on the resource comes first; its position is only the fallback.
    if (GameCell* cell = p_resource.GameCell.Get())
        return cell;
    return GameCellAt(p_resource.GetTransform().GetPosition());
}

void CharacterCarrier::GoAndTakeResources(game::Resource& p_resource) {
    if (IsKilled())
        return;
    _target = &p_resource;
    StopMoving();
    State = StateEnum::OnPathToTakeResources;
    GameCell* cell = ResourceCell(p_resource);
    // With no cell there is no walk, yet the state has already advanced: the next steps find the
    // carrier not beside the resource and send it home.
    if (cell)
        MoveTo(cell->Cell(), true);
    else
        platform::Log::Warning(GetName() + ": the resource lies off the grid");
    PlayAnimation(AnimationsEnum::Walk);
}

void CharacterCarrier::GoBackToBase() {
    StopMoving();
    State = StateEnum::OnPathToBase;
    WalkToBase();
    PlayAnimation(AnimationsEnum::Walk);
}

void CharacterCarrier::Take(game::Resource& p_resource) {
    // Read first: taking the last load makes the level remove the resource.
    const bool supplies = p_resource.Type == game::Resource::ResourceSupplies;
    p_resource.DoDamage(static_cast<float>(CarryCapacity));
    // The full load is credited even when the stock held less.
    if (supplies) {
        PlaySound(LevelSounds::SOUND_TAKE_SUPPLY);
        Credit(Currency::SUPPLY, CarryCapacity);
    } else {
        PlaySound(LevelSounds::SOUND_TAKE_GAS);
        Credit(Currency::GAS, CarryCapacity);
    }
}

void CharacterCarrier::Update() {
    if (!CanStep())
        return;
    switch (State) {
        case StateEnum::OnPathToTakeResources:
            if (isMoving)
                return;
            // Whether it got there is seen next.
            _delta = kTakeDuration;
            PlayAnimation(AnimationsEnum::Build);
            State = StateEnum::TakingResources;
            return;
        case StateEnum::TakingResources: {
            game::Resource* resource = _target.GetLive();
            GameCell* cell = resource ? ResourceCell(*resource) : nullptr;
            // Tested on each step, so a resource used up meanwhile ends the job without credit. A
            // null cell fails IsOnOrNextTo, which is why it can be used below.
            if (!resource || resource->IsKilled() || !IsOnOrNextTo(cell)) {
                GoBackToBase();
                return;
            }
            RotateToCell(cell->Cell());
            _delta -= GetEngine().GetTime().deltaTime;
            // With steps of 0.5 s the 1.5 s go to 1.0, 0.5 and 0, and the load is taken on the
            // third.
            if (_delta > 0.0f)
                return;
            Take(*resource);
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
