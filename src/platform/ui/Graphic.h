#pragma once
// Base of what the canvas draws on an element's rectangle: a colour and whether the element
// catches pointer presses. Its component's enabled flag shows or hides it.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Pointer presses stop at the top-most raycast target under the pointer, drawn or not
    // (a fully transparent target still catches them).
    bool raycastTarget = true;

    // Looked up once and kept: the canvas asks for it every frame.
    RectTransform* GetRectTransform() const {
        if (!_rect)
            _rect = Handle<RectTransform>(GetComponent<RectTransform>());
        return _rect.Get();
    }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float p_alpha) { color.a = p_alpha; }

private:
    mutable Handle<RectTransform> _rect;
};

}  // namespace platform
