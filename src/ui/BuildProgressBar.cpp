#include "ui/BuildProgressBar.h"

#include <algorithm>

#include "grid/GameCell.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/ProgressBarHolder.h"
#include "ui/ProgressBars.h"
#include "units/Character.h"

namespace game {

void BuildProgressBar::Prepare() {
    if (_prepared)
        return;
    _prepared = true;
    auto* rect = GetComponent<platform::RectTransform>();
    _thisRect = platform::Handle<platform::RectTransform>(rect);
    _rootCanvas = platform::Handle<platform::Canvas>(rect ? rect->GetRootCanvas() : nullptr);
    if (rect) {
        _width = rect->GetSize().x;
        _height = rect->GetSize().y;
    }
    auto* holder = GetSceneObject().GetComponentInChildren<ProgressBarHolder>(true);
    _holder = holder ? &holder->GetSceneObject() : &GetSceneObject();
    _bars = platform::Handle<ProgressBars>(GetSceneObject().GetComponentInParent<ProgressBars>());
    if (!_bars) {
        platform::Log::Warning("BuildProgressBar: " + GetName() +
                               " has no ProgressBars above it and stays where it is");
    } else if (platform::RectTransform* fill = ProgressBar.Get()) {
        if (auto* image = fill->GetSceneObject().GetComponentInChildren<platform::UiImage>(true))
            image->color = _bars->BuildProgressColor;
    }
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
        const float done = std::clamp(1.0f - remaining / max, 0.0f, 1.0f);
        ProgressBars::SetFillSize(*fill, {done * _width, _height});
    }
    // Nothing remains: before the builder's first step, or the build is complete (and the fill
    // full). It shows again as soon as some remains, whichever of the two steps runs first.
    if (remaining <= 0.0f) {
        Show(false);
        return;
    }
    Show(true);
    ProgressBars* bars = _bars.Get();
    platform::RectTransform* rect = _thisRect.Get();
    if (bars && rect)
        bars->PlaceOver(*rect, _rootCanvas.Get(), cell->GetTransform().GetPosition(),
                        ProgressBars::kRise);
}

}  // namespace game
