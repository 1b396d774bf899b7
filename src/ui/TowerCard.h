#pragma once
// One card of the tower menu: the tower's name, picture, price and its stats at the player's
// upgrade level. The card has no id of its own: the menu's layout binds its button.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class Button;
class Label;
class TextWithShadow;
class UiImage;
}  // namespace platform

namespace game {

class TowerCard : public platform::Component {
public:
    platform::Handle<platform::TextWithShadow> Title;
    platform::Handle<platform::TextWithShadow> Price;
    platform::Handle<platform::UiImage> Image;
    platform::Handle<platform::Label> LevelText;
    platform::Handle<platform::Label> RadiusText;
    platform::Handle<platform::Label> DmgText;
    platform::Handle<platform::Label> FireRateText;
    // What a tap on the card presses.
    platform::Handle<platform::Button> Button;

    // Shows picture p_id from "Images/".
    void SetAsset(const std::string& p_id);
};

}  // namespace game
