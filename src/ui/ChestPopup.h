#pragma once
// The popup of a chest's cards: it takes a "Coins" chest's price, draws the chest's common and
// rare cards, grants each (saved one by one) and shows the first of them.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "ui/Popup.h"

namespace game {

class CardElement;

class ChestPopup : public Popup {
public:
    // Texts copied from a row of the Cards sheet.
    struct CardDefinition {
        int Id = 0;
        std::string Type;
        std::string ObjectID;
        std::string Name;
        std::string Rarity;
        std::string Image;
    };

    static constexpr const char* kCommon = "Common";
    static constexpr const char* kRare = "Rare";
    static constexpr int kShownCards = 4;
    // The centres of the shown cards lie this far apart.
    static constexpr float kCardPitch = 330.0f;

    platform::Handle<CardElement> CardElement1;
    platform::Handle<CardElement> CardElement2;
    platform::Handle<CardElement> CardElement3;
    platform::Handle<CardElement> CardElement4;

    // Pays for chest p_id when its price is in coins, draws its cards, grants them and shows
    // the first four.
    void SetChest(int p_id);

    // The cards drawn by the last opening, in order.
    const std::vector<CardDefinition>& Rewards() const { return _rewards; }

private:
    CardElement* Element(int p_index) const;

    std::vector<CardDefinition> _rewards;
};

}  // namespace game
