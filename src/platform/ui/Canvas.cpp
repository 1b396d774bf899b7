/*
 * Fits the canvas to the window and keeps it registered with UiCanvasService while enabled. The
 * scale factor is worked out afresh from the service's window size on each call, and GetSize
 * divides that window size by it, so nothing here needs refreshing after a resize.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/UiCanvasService.h"

namespace platform {

float Canvas::ScaleFactorFor(glm::vec2 p_window, glm::vec2 p_reference) {
    if (p_reference.x <= 0.0f || p_reference.y <= 0.0f || p_window.x <= 0.0f ||
        p_window.y <= 0.0f) {
        return 1.0f;
    }
    return std::min(p_window.x / p_reference.x, p_window.y / p_reference.y);
}

void Canvas::OnEnable() {
    GetEngine().Service<UiCanvasService>().Register(*this);
}

void Canvas::OnDisable() {
    GetEngine().Service<UiCanvasService>().Unregister(*this);
}

glm::vec2 Canvas::GetWindowSize() const {
    return GetEngine().Service<UiCanvasService>().GetWindowSize();
}

float Canvas::GetScaleFactor() const {
    const glm::vec2 window = GetWindowSize();
    // The logarithms below need positive sizes; otherwise ScaleFactorFor answers with 1, even in
    // match mode.
    if (scaleMode == ScaleMode::Expand || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f || window.x <= 0.0f || window.y <= 0.0f) {
        return ScaleFactorFor(window, referenceResolution);
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(window.x / referenceResolution.x);
    const float byHeight = std::log2(window.y / referenceResolution.y);
    // A 3840x1080 window on a 1920x1080 reference has byWidth 1 and byHeight 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

glm::vec2 Canvas::GetSize() const {
    return GetWindowSize() / GetScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = GetSceneObject().GetParent(); o; o = o->GetParent()) {
        if (o->GetComponent<Canvas>())
            return false;
    }
    return true;
}

}  // namespace platform
