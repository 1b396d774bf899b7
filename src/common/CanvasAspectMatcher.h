#pragma once
// On a canvas: when created, makes the canvas match the screen's height when the screen is
// wider than the canvas's reference resolution, and its width otherwise, so that the reference
// area always fits.
#include "platform/Component.h"

namespace game {

class CanvasAspectMatcher : public platform::Component {
public:
    void Awake() override { UpdateCanvasScaling(); }
    void UpdateCanvasScaling();
};

}  // namespace game
