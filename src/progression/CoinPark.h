#pragma once
// Coins and supplies are one balance, and loading a level sets it to the level's starting
// supplies. The balance from before waits in the small file "CoinPark" while the level runs;
// when the level is left, for any reason, and at a start-up that finds the file, the player
// gets the larger of the parked balance and the current one, and the file goes. Taking the larger
// twice changes nothing, so a crash at any moment loses no coins, nobody leaves a level poorer
// than they came, and supplies left over still become coins.
#include <optional>

namespace game {

class CurrenciesModel;
class LocalStoreExtension;

struct CoinPark {
    static constexpr const char* Name = "CoinPark";

    // Parks the current balance (a larger one parked already stays) and waits until the file
    // is on disk, so that the level's balance can never be saved without it.
    static void Park(LocalStoreExtension& p_store, const CurrenciesModel& p_currencies);
    // With a park: the balance becomes the larger of the two and is saved, then the park goes.
    static void Release(LocalStoreExtension& p_store, CurrenciesModel& p_currencies);
    // Coins that arrive while a level runs (a purchase delivered late) belong to the player,
    // not to the level: with a park they are added to it and written at once. False without a
    // park, when the coins are the current balance's to take.
    static bool AddToParked(LocalStoreExtension& p_store, int p_amount);
    // The parked balance, if any; a file that does not read as one is logged and ignored.
    static std::optional<int> Parked(LocalStoreExtension& p_store);
};

}  // namespace game
