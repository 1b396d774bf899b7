#include "ui/FreeSlotIcon.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressBars.h"
#include "units/Tower.h"

namespace game {

void FreeSlotIcon::Prepare() {
    if (_prepared)
        return;
    _prepared = true;
    auto* rect = GetComponent<platform::RectTransform>();
    _thisRect = platform::Handle<platform::RectTransform>(rect);
    _rootCanvas = platform::Handle<platform::Canvas>(rect ? rect->GetRootCanvas() : nullptr);
    _bars = platform::Handle<ProgressBars>(GetSceneObject().GetComponentInParent<ProgressBars>());
    if (!_bars)
        platform::Log::Warning("FreeSlotIcon: " + GetName() +
                               " has no ProgressBars above it and stays where it is");
    SetPosition();
}

void FreeSlotIcon::SetPosition() {
    const game::GameCell* cell = GameCell.GetLive();
    const Tower* tower = cell ? cell->Tower.GetLive() : nullptr;
    if (!tower || tower->IsBuilt) {
        GetSceneObject().SetActive(false);
        return;
    }
    ProgressBars* bars = _bars.Get();
    platform::RectTransform* rect = _thisRect.Get();
    if (bars && rect)
        bars->PlaceOver(*rect, _rootCanvas.Get(), cell->GetTransform().GetPosition(), 0.0f);
}

}  // namespace game
