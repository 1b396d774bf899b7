#pragma once
// Opacity and input switches for a whole subtree: alpha multiplies into every graphic below it
// (nested groups multiply); a group that is not interactable disables the buttons below it, and
// one that does not block raycasts lets presses through every graphic below it. A disabled
// component has no effect.
#include "platform/Component.h"

namespace platform {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float p_alpha) { alpha = p_alpha; }
};

}  // namespace platform
