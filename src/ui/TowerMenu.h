#pragma once
// The tower menu: four fixed cards for towers 1 to 4. Names, pictures and prices are written
// once; the price colours and the stats at the player's upgrades on every open.
#include <array>

#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
}

namespace game {

class TowerCard;

class TowerMenu : public Popup {
public:
    static constexpr int kTowerCount = 4;

    std::array<platform::Handle<TowerCard>, kTowerCount> TowerCards;
    // The menu's close button (the layout binds it to the controller).
    platform::Handle<platform::Button> CloseButton;

    void Start() override;

    // The card of tower p_towerId (1 to 4), or null.
    TowerCard* CardOf(int p_towerId) const;

protected:
    void OnOpen() override;

private:
    void Fill();
    bool _filled = false;
};

}  // namespace game
