#pragma once
// The portrait of one playable character: three portraits, of which the one of DefId shows.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

class CharacterIcon : public platform::Component {
public:
    int DefId = 0;  // 1 engineer, 2 builder, 3 carrier
    platform::Handle<platform::SceneObject> Engineer;
    platform::Handle<platform::SceneObject> Builder;
    platform::Handle<platform::SceneObject> Carrier;

    void Awake() override { Refresh(); }
    void SetId(int p_defId);
    // Shows the portrait of DefId and hides the other two.
    void Refresh();
};

}  // namespace game
