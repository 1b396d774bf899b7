#pragma once
// The records kept in the player files. Field order is file order.
#include <cstdint>
#include <tuple>

#include "platform/Reflection.h"

namespace game {

// A balance, and the ids of the balances. SUPPLY and HARD are the same id: the supplies spent in
// a level and the coins of the shop are one balance.
struct Currency {
    static constexpr int HARD = 1;
    static constexpr int SOFT = 2;
    static constexpr int SUPPLY = 1;
    static constexpr int GAS = 4;

    int Id = 0;
    int Amount = 0;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Id", &Currency::Id),
                               platform::Field("Amount", &Currency::Amount));
    }
};

// Copies owned of one card (row of the Cards sheet).
struct Card {
    int Id = 0;
    int Amount = 0;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Id", &Card::Id),
                               platform::Field("Amount", &Card::Amount));
    }
};

struct CharacterData {
    int Id = 0;
    int Level = 0;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Id", &CharacterData::Id),
                               platform::Field("Level", &CharacterData::Level));
    }
};

// Upgrades bought (0 to 4) for one tower kind (row of the Tower sheet).
struct TowerUpgradeData {
    int TowerId = 0;
    int Upgrade = 0;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("TowerId", &TowerUpgradeData::TowerId),
                               platform::Field("Upgrade", &TowerUpgradeData::Upgrade));
    }
};

// Upgrades bought (0 to 4) for one blocker kind (row of the Blockers sheet).
struct BlockerUpgradeData {
    int BlockerId = 0;
    int Upgrade = 0;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("BlockerId", &BlockerUpgradeData::BlockerId),
                               platform::Field("Upgrade", &BlockerUpgradeData::Upgrade));
    }
};

// When a chest's cooldown started: whole seconds since 1970-01-01 00:00:00 UTC.
struct ChestTimestamp {
    int Id = 0;
    std::int64_t Timestamp = 0;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Id", &ChestTimestamp::Id),
                               platform::Field("Timestamp", &ChestTimestamp::Timestamp));
    }
};

}  // namespace game
