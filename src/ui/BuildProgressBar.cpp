/*
 * Draws the progress of a build from the cell's own counters. Prepare finds the layer, the size
 * and the object to hide, and must come before Update can size or hide anything; Update then reads
 * the cell afresh every frame, so no progress is stored here.
 */
#include "ui/BuildProgressBar.h"

#include <algorithm>

#include "grid/GameCell.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/ProgressBarHolder.h"
#include "ui/ProgressBars.h"
#include "units/Character.h"

namespace game {

void BuildProgressBar::Prepare() {
    if (_prepared)
        return;
    // Set first, so that Start does nothing when the layer has already prepared the bar.
    _prepared = true;
    _follower.Find(*this, "BuildProgressBar");
    auto* holder = GetSceneObject().GetComponentInChildren<ProgressBarHolder>(true);
    _holder = holder ? &holder->GetSceneObject() : &GetSceneObject();
    ProgressBars* bars = _follower.Bars();
    if (platform::RectTransform* fill = ProgressBar.Get(); bars && fill) {
        if (auto* image = fill->GetSceneObject().GetComponentInChildren<platform::UiImage>(true))
            image->color = bars->BuildProgressColor;
    }
    // Brings size, place and visibility up to date at once, not a frame later.
    Update();
}

bool BuildProgressBar::IsShown() const {
    const platform::SceneObject* holder = _holder.Get();
    return _prepared && holder && holder->IsActiveInHierarchy();
}

void BuildProgressBar::Show(bool p_shown) {
    platform::SceneObject* holder = _holder.Get();
    if (holder && holder->IsActiveSelf() != p_shown)
        holder->SetActive(p_shown);
}

void BuildProgressBar::Update() {
    const Character* character = TargetCharacter.GetLive();
    const GameCell* cell = TargetCell.GetLive();
    platform::RectTransform* fill = ProgressBar.Get();
    if (!character || character->IsKilled() || !cell) {
        Show(false);
        return;
    }
    const float max = cell->BuildProgressMax;
    const float remaining = cell->BuildProgressCurrent;
    if (fill && max != 0.0f) {
        // BuildProgressCurrent counts down: with 4 of 10 remaining, done is 0.6 and a 200 wide
        // fill becomes 120. The test for a zero maximum avoids a division by zero.
        const float done = std::clamp(1.0f - remaining / max, 0.0f, 1.0f);
        ProgressBars::SetFillSize(*fill, {done * Width(), Height()});
    }
    // Nothing remains: before the builder's first step, or the build is complete (and the fill
    // full). It shows again as soon as some remains, whichever of the two steps runs first.
    if (remaining <= 0.0f) {
        Show(false);
        return;
    }
    Show(true);
    _follower.PlaceOver(cell->GetTransform().GetPosition(), ProgressBars::kRise);
}

}  // namespace game
