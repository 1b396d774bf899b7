#pragma once
// The blocker menu: one card per row of the Blockers sheet, made afresh on every open.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace game {

class BlockerCard;

class BlockerMenu : public Popup {
public:
    static constexpr const char* kDefaultCardTemplate = "UI/BlockerCard";

    // Resource path of the card template (an object with a BlockerCard).
    std::string BlockerCardTemplate = kDefaultCardTemplate;
    platform::Handle<platform::SceneObject> CardsContent;
    platform::Handle<platform::Button> CloseButton;

    // The live cards, in sheet order.
    std::vector<BlockerCard*> Cards() const;
    // The card of blocker p_blockerId, or null.
    BlockerCard* CardOf(int p_blockerId) const;

protected:
    void OnOpen() override;
};

}  // namespace game
