#pragma once
// The HUD's game speed button: each press steps the engine's time scale through 1x, 2x and 4x
// and back. Every level starts at 1x, and the game goes back to 1x when the button goes.
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace platform {
class Button;
class SceneObject;
class TextWithShadow;
}  // namespace platform

namespace game {

class SpeedButton : public platform::Component {
public:
    static constexpr std::array<float, 3> kSpeeds{1.0f, 2.0f, 4.0f};

    platform::Handle<platform::Button> Button;
    platform::Handle<platform::TextWithShadow> Caption;

    void Start() override;
    void OnDestroy() override;

    // The next speed, after the last the first.
    void Next();
    float Speed() const { return kSpeeds[_index]; }
    // "2×".
    static std::string CaptionOf(float p_speed);

    // A button of the HUD under p_parent, in its top-right corner, p_offset from it.
    static SpeedButton& Build(platform::SceneObject& p_parent, glm::vec2 p_offset);

private:
    void Apply(size_t p_index);
    size_t _index = 0;
    platform::ScopedConnection _onLevelLoaded;
};

}  // namespace game
