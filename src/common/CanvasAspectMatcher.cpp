/*
 * Makes a canvas scale by height in windows wider than its reference shape and by width otherwise,
 * from the sizes at the time of the call.
 */
#include "common/CanvasAspectMatcher.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace game {

void CanvasAspectMatcher::UpdateCanvasScaling() {
    platform::Canvas* canvas = GetComponent<platform::Canvas>();
    if (!canvas) {
        platform::Log::Warning("CanvasAspectMatcher on " + GetSceneObject().GetName() +
                               " has no canvas to scale");
        return;
    }
    const glm::vec2 screen = canvas->GetWindowSize();
    const glm::vec2 reference = canvas->referenceResolution;
    const float screenAspect = screen.y > 0.0f ? screen.x / screen.y : 0.0f;
    const float referenceAspect = reference.y > 0.0f ? reference.x / reference.y : 0.0f;
    canvas->scaleMode = platform::Canvas::ScaleMode::MatchWidthOrHeight;
    // A 2400x1080 window against 1920x1080 compares 2.22 with 1.78 and gives 1. Equal shapes, or a
    // window without height, give 0.
    canvas->matchWidthOrHeight = screenAspect > referenceAspect ? 1.0f : 0.0f;
}

}  // namespace game
