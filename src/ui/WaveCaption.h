#pragma once
// The HUD's wave line, read from the running level's own schedule:
// "Wave 3 · next in 12 s · 7 zombies left". Before the first wave it counts down to it; after
// the schedule's last wave it leaves the countdown out; a level without waves shows nothing.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
class TextWithShadow;
}  // namespace platform

namespace game {

class Level;

class WaveCaption : public platform::Component {
public:
    platform::Handle<platform::TextWithShadow> Text;
    // Shown only while there is something to say.
    platform::Handle<platform::SceneObject> Panel;

    void Update() override;

    // The caption for p_level now; empty for a level without waves.
    static std::string CaptionOf(const Level& p_level);
    // A panel of the HUD under p_parent, centred on its top edge.
    static WaveCaption& Build(platform::SceneObject& p_parent);

private:
    std::string _shown;
};

}  // namespace game
