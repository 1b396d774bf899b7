#pragma once
// On a marker's helper object: switches off the object's own renderer when the component
// starts, so that what helps a designer see the marker is not drawn during play.
#include "platform/Component.h"

namespace game {

class RendererDisabler : public platform::Component {
public:
    void Start() override;
};

}  // namespace game
