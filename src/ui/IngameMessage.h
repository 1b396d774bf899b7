#pragma once
// One floating message: it appears under the pointer, rises and fades over its duration, then
// destroys itself.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class TextWithShadow;
}

namespace game {

class IngameMessage : public platform::Component {
public:
    // How far it rises over its life, in canvas units.
    static constexpr float kRise = 200.0f;

    platform::Handle<platform::TextWithShadow> Text;

    void SetText(const std::string& p_text, float p_duration);
    // Its three animations stop with it.
    void OnDestroy() override;
};

}  // namespace game
