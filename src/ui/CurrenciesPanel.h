#pragma once
// The menus' counters: Coins shows currency 2 and Soft currency 1, the balance that holds the
// coins and the supplies alike.
#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"

namespace game {

class AppController;
class CurrencyElement;

class CurrenciesPanel : public InjectableBehaviour<AppController> {
public:
    platform::Handle<CurrencyElement> Coins;
    platform::Handle<CurrencyElement> Soft;

    // Binds both counters to their balances (Coins to 2, Soft to 1).
    void Start() override;
};

}  // namespace game
