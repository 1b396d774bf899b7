/*
 * Guards the player's coins in a file of their own while a level uses the shared balance. Park
 * writes the file, AddToParked raises it, and Release hands the larger balance back and deletes
 * it. All three read it through Parked, which treats a damaged file like a missing one.
 */
#include "progression/CoinPark.h"

#include <algorithm>
#include <limits>
#include <string>

#include "persistence/LocalStoreExtension.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "progression/CurrenciesModel.h"

namespace game {
namespace {

constexpr const char* kBalanceKey = "Balance";

// Waits until the file is on disk.
void Write(LocalStoreExtension& p_store, int p_balance) {
    platform::Json json;
    json[kBalanceKey] = p_balance;
    p_store.SaveTxt(CoinPark::Name, json.dump());
    p_store.Flush();
}

}  // namespace

std::optional<int> CoinPark::Parked(LocalStoreExtension& p_store) {
    if (!p_store.Lookup(Name))
        return std::nullopt;
    const std::string text = p_store.LoadText(Name);
    // With exceptions switched off, bad text gives a discarded value that fails the is_object test
    // below.
    const platform::Json json = platform::Json::parse(text, nullptr, false);
    if (json.is_object() && json.contains(kBalanceKey) && json[kBalanceKey].is_number_integer()) {
        // Read wider than int so that the range is checked before the cast: 3000000000 is rejected
        // instead of wrapping.
        const auto balance = json[kBalanceKey].get<long long>();
        if (balance >= 0 && balance <= std::numeric_limits<int>::max())
            return static_cast<int>(balance);
    }
    platform::Log::Warning(std::string("CoinPark: \"") + Name +
                           "\" holds no balance and is ignored: " + text.substr(0, 80));
    return std::nullopt;
}

void CoinPark::Park(LocalStoreExtension& p_store, const CurrenciesModel& p_currencies) {
    int balance = p_currencies.GetAmount(Currency::HARD);
    // If 500 is still parked and the level has left 120, parking again keeps 500.
    if (const std::optional<int> parked = Parked(p_store))
        balance = std::max(balance, *parked);
    Write(p_store, balance);
}

bool CoinPark::AddToParked(LocalStoreExtension& p_store, int p_amount) {
    const std::optional<int> parked = Parked(p_store);
    if (!parked)
        return false;
    // A negative amount counts as 0, and the sum is formed in long long and capped, so 2147483600
    // plus 100 gives 2147483647.
    const long long sum = static_cast<long long>(*parked) + std::max(p_amount, 0);
    Write(p_store, static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
    return true;
}

void CoinPark::Release(LocalStoreExtension& p_store, CurrenciesModel& p_currencies) {
    if (!p_store.Lookup(Name))
        return;
    const std::optional<int> parked = Parked(p_store);
    const int current = p_currencies.GetAmount(Currency::HARD);
    if (parked && *parked > current)
        p_currencies.SetAmount(Currency::HARD, *parked);
    // The balance is on disk before the park goes.
    p_store.Flush();
    // Also removes a file that held no valid balance. After a crash just before this line the next
    // Release finds the balance already restored and only deletes.
    p_store.Delete(Name);
}

}  // namespace game
