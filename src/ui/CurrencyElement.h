#pragma once
// A counter of one balance. It follows every change of that balance with a short pop; the gas
// counter of a level shows the goal too ("3 / 10").
#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"
#include "progression/PlayerRecords.h"

namespace platform {
class Label;
}

namespace game {

class AppController;

class CurrencyElement : public InjectableBehaviour<AppController> {
public:
    static constexpr float kPopScale = 1.3f;
    static constexpr float kPopUpSeconds = 0.2f;
    static constexpr float kPopDownSeconds = 0.1f;

    platform::Handle<platform::Label> AmountText;

    // Subscribes to the balances.
    void Start() override;
    void OnDestroy() override;

    // Shows p_currency's balance from now on.
    void Set(const Currency& p_currency);
    // The balance changed: ignored unless it is this counter's (and, for gas, a level is
    // loaded); otherwise written and popped.
    void OnCurrencyChanged(int p_id, int p_amount);

    int CurrencyId() const { return _currency.Id; }

private:
    void Write(int p_amount);
    bool HasLevel() const;
    // The loaded level's gas goal; 0 without a level.
    int ReadGasMax() const;
    void Subscribe();

    Currency _currency;
    int _gasMax = 0;
    bool _subscribed = false;
};

}  // namespace game
