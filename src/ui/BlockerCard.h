#pragma once
// One card of the blocker menu, made for each row of the Blockers sheet. A tap on it reports
// its blocker id to the level scene's controller.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace platform {
class Button;
class Label;
class TextWithShadow;
class UiImage;
}  // namespace platform

namespace game {

class BlockerCard : public platform::Component {
public:
    platform::Handle<platform::TextWithShadow> Title;
    platform::Handle<platform::TextWithShadow> Price;
    platform::Handle<platform::Label> Hp;
    platform::Handle<platform::Label> Bt;
    platform::Handle<platform::UiImage> Image;
    platform::Handle<platform::Button> Button;
    platform::Handle<platform::Label> LevelText;

    // Subscribes to its button.
    void Awake() override;

    // Remembers the blocker id and shows picture p_assetId from "Images/".
    void SetData(int p_defId, const std::string& p_assetId);
    int DefId() const { return _defId; }

private:
    void OnClicked();
    int _defId = 0;
};

}  // namespace game
