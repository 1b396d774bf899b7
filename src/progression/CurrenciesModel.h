#pragma once
// The player's balances, kept in the file "Currencies". Coins and supplies are one balance
// (Currency::HARD == Currency::SUPPLY); gas is credited in a level and wins it at the goal.
#include <string>
#include <vector>

#include "app/InjectableBehaviour.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/PlayerRecords.h"

namespace game {

class AppController;
class LocalStoreExtension;

class CurrenciesModel : public Injectable<AppController> {
public:
    // (currency id, new balance); raised inside the change, before the file is written.
    using CurrencyChangedDelegate = platform::Event<CurrenciesModel, int, int>;

    static constexpr const char* Name = "Currencies";

    CurrencyChangedDelegate OnCurrencyChanged;
    std::vector<Currency> Currencies;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Currencies", &CurrenciesModel::Currencies));
    }

    // Keeps a loaded list of exactly four entries; anything else becomes ids 1, 2, 4, 1 at 0.
    void Init(platform::Handle<LocalStoreExtension> p_localStoreExtension);
    void SetDefaultValues();
    // Writes the file; a failed write is logged and the balances in memory stay.
    void Save();
    // Zero balances, saved, then OnCurrencyChanged for currencies 1 and 2.
    void Reset();

    // The first entry with that id, or null.
    Currency* Get(int p_id);
    const Currency* Get(int p_id) const;
    // 0 for an id the model does not hold.
    int GetAmount(int p_id) const;
    void SetAmount(int p_id, int p_amount);
    // Adds a signed delta (negative to spend); gas reaching the loaded level's goal wins it.
    void AddAmount(int p_id, int p_amount);

private:
    void CheckGasWin(int p_balance);

    platform::Handle<LocalStoreExtension> _localStoreExtension;
};

}  // namespace game
