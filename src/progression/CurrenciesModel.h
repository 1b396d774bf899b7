#pragma once
// The player's balances, kept in the file "Currencies". Coins and supplies are one balance
// (Currency::HARD == Currency::SUPPLY); gas is credited in a level and wins it at the goal.
#include <vector>

#include "app/InjectableBehaviour.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/AmountsModel.h"
#include "progression/PlayerRecords.h"

namespace game {

class AppController;
class LocalStoreExtension;

class CurrenciesModel : public Injectable<AppController>,
                        public AmountsModel<CurrenciesModel, Currency> {
public:
    // (currency id, new balance); raised inside the change, before the file is written.
    using CurrencyChangedDelegate = platform::Event<CurrenciesModel, int, int>;

    static constexpr const char* Name = "Currencies";

    CurrencyChangedDelegate OnCurrencyChanged;
    std::vector<Currency> Currencies;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Currencies", &CurrenciesModel::Currencies));
    }

    // Keeps a loaded list of exactly four entries (negative balances raised to 0); anything
    // else becomes ids 1, 2, 4, 1 at 0. p_fromFile: the list was read from the player file, so
    // every repair is logged.
    void Init(platform::Handle<LocalStoreExtension> p_localStoreExtension, bool p_fromFile = false);
    void SetDefaultValues();
    // Zero balances, saved, then OnCurrencyChanged for currencies 1 and 2.
    void Reset();

    void SetAmount(int p_id, int p_amount);
    // Adds a signed delta (negative to spend); gas reaching the loaded level's goal wins it.
    void AddAmount(int p_id, int p_amount);

private:
    void CheckGasWin(int p_balance);
};

}  // namespace game
