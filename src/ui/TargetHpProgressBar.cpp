/*
 * Keeps a health bar's colour, portrait, fill width and place in step with one target. Prepare
 * does the one-time set-up and then runs Tint and Update; Start either does all that late or only
 * repeats Tint. Tint picks the look from the target's run-time type, while Update reads health and
 * position afresh on each call. Both rely on the follower that Prepare sets up, so Prepare must
 * come first.
 */
#include "ui/TargetHpProgressBar.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/CharacterIcon.h"
#include "ui/ProgressBars.h"
#include "units/Blocker.h"
#include "units/CharacterEnemy.h"
#include "units/CharacterOffset.h"
#include "units/ITargetable.h"
#include "units/PlayableCharacter.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace game {

void TargetHpProgressBar::Prepare() {
    if (_prepared)
        return;
    _prepared = true;
    // Tint needs the follower's Bars and Update its Size, hence Find before both.
    _follower.Find(*this, "TargetHpProgressBar");
    if (ITargetable* target = Target.Get()) {
        _characterOffset = platform::Handle<CharacterOffset>(
            target->SceneObject().GetComponentInChildren<CharacterOffset>(true));
    }
    Tint();
    Update();
}

void TargetHpProgressBar::Start() {
    if (_prepared) {
        Tint();
        return;
    }
    Prepare();
}

void TargetHpProgressBar::Tint() {
    CharacterIcon* icon = GetSceneObject().GetComponentInChildren<CharacterIcon>(true);
    // Hidden first, so that a target without a portrait, such as an enemy, shows no icon from the
    // template.
    if (icon)
        icon->GetSceneObject().SetActive(false);
    ITargetable* target = Target.Get();
    ProgressBars* bars = _follower.Bars();
    platform::RectTransform* fill = ProgressBar.Get();
    auto* image =
        fill ? fill->GetSceneObject().GetComponentInChildren<platform::UiImage>(true) : nullptr;
    if (!target || !bars)
        return;
    const platform::Color* color = nullptr;
    int portrait = 0;
    if (dynamic_cast<CharacterEnemy*>(target)) {
        color = &bars->EnemyColor;
    } else if (auto* character = dynamic_cast<PlayableCharacter*>(target)) {
        color = &bars->CharactersColor;
        portrait = character->DefinitionId;
    } else if (dynamic_cast<Tower*>(target)) {
        color = &bars->TowerColor;
        portrait = 1;  // the engineer builds them
    } else if (dynamic_cast<Blocker*>(target)) {
        color = &bars->BlockerColor;
        portrait = 2;  // the builder
    } else if (auto* resource = dynamic_cast<Resource*>(target)) {
        color = resource->Type == Resource::ResourceGas ? &bars->GasColor : &bars->SupplyColor;
        portrait = 3;  // the carrier
    }
    // A target of none of these kinds leaves the fill's colour as it is.
    if (image && color)
        image->color = *color;
    if (icon && portrait != 0) {
        icon->GetSceneObject().SetActive(true);
        icon->SetId(portrait);
    }
}

void TargetHpProgressBar::Update() {
    ITargetable* target = Target.GetLive();
    if (!target || target->IsKilled()) {
        // Hidden widgets get no more updates.
        GetSceneObject().SetActive(false);
        return;
    }
    const float maxHp = target->MaxHP();
    // With a maximum of 0 there is nothing to divide by, so the fill keeps its width.
    if (platform::RectTransform* fill = ProgressBar.Get(); fill && maxHp != 0.0f) {
        // Health 30 of 120 gives 0.25, so a bar 200 wide is filled to 50. The clamp keeps the fill
        // inside the bar when health is below 0 or above the maximum.
        const float left = std::clamp(target->HP() / maxHp, 0.0f, 1.0f);
        ProgressBars::SetFillSize(*fill, {left * Width(), Height()});
    }
    const CharacterOffset* offset = _characterOffset.Get();
    // The bar goes over the CharacterOffset object when the target has one, otherwise over the
    // target itself.
    const platform::SceneObject& over = offset ? offset->GetSceneObject() : target->SceneObject();
    _follower.PlaceOver(over.GetTransform().GetPosition(), ProgressBars::kRise);
}

}  // namespace game
