#pragma once
// The upgrade of one card's tower or blocker: the card's values now and after the upgrade side
// by side; confirming spends the copies and raises the upgrade for good.
#include "platform/Handle.h"
#include "progression/PlayerRecords.h"
#include "ui/Screen.h"

namespace game {

class CardElement;

class UpgradeScreen : public Screen {
public:
    platform::Handle<CardElement> BeforeUpgrade;
    platform::Handle<CardElement> AfterUpgrade;

    // Fills both elements for card p_id: the values group of its kind, the values at the
    // current upgrade and at the next, "{u+1}.lvl" and "{u+2}.lvl".
    void Set(int p_id, const Card& p_card);
    // Spends the price of the next upgrade, raises the upgrade (both files saved) and closes the
    // screen. It checks again first: a screen already closing, or a card that can no longer be
    // upgraded, changes nothing (a second tap on Confirm must not pay and upgrade twice). True
    // when the upgrade was made.
    bool ConfirmUpgrade();

    int CardId() const { return _id; }

private:
    int _id = 0;
    Card _card;
};

}  // namespace game
