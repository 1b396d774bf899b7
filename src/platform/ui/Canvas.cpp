#include "platform/ui/Canvas.h"

#include <algorithm>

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

void Canvas::Awake() {
    GetEngine().Service<UiCanvasService>();
}

glm::vec2 Canvas::GetWindowSize() const {
    return GetEngine().Service<UiCanvasService>().GetWindowSize();
}

float Canvas::GetScaleFactor() const {
    return ScaleFactorFor(GetWindowSize(), referenceResolution);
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
