/*
 * Looks up once what a world-following widget needs, then leaves the placing to the ProgressBars
 * layer. Find must run before PlaceOver, which otherwise does nothing.
 */
#include "ui/CanvasFollower.h"

#include <string>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressBars.h"

namespace game {

void CanvasFollower::Find(platform::Component& p_widget, const char* p_kind) {
    auto* rect = p_widget.GetComponent<platform::RectTransform>();
    _thisRect = platform::Handle<platform::RectTransform>(rect);
    _rootCanvas = platform::Handle<platform::Canvas>(rect ? rect->GetRootCanvas() : nullptr);
    // Taken once, so later changes to the rectangle do not alter Size; without a rectangle it
    // stays zero.
    if (rect)
        _size = rect->GetSize();
    _bars = platform::Handle<ProgressBars>(
        p_widget.GetSceneObject().GetComponentInParent<ProgressBars>());
    if (!_bars)
        platform::Log::Warning(std::string(p_kind) + ": " + p_widget.GetName() +
                               " has no ProgressBars above it and stays where it is");
}

void CanvasFollower::PlaceOver(const glm::vec3& p_world, float p_rise) const {
    ProgressBars* bars = _bars.Get();
    platform::RectTransform* rect = _thisRect.Get();
    // Only the layer and the rectangle are required; the root canvas is passed on even when null.
    if (bars && rect)
        bars->PlaceOver(*rect, _rootCanvas.Get(), p_world, p_rise);
}

}  // namespace game
