#pragma once
// Card copies owned, kept in the file "Cards": one entry per row of the Cards sheet (1 to 7).
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/PlayerRecords.h"

namespace game {

class LocalStoreExtension;

class CardsModel {
public:
    // (card id, new count); raised inside the change, before the file is written.
    using CardChangedDelegate = platform::Event<CardsModel, int, int>;

    static constexpr const char* Name = "Cards";
    static constexpr int CARD_COUNT = 7;

    std::vector<Card> Cards;
    CardChangedDelegate OnCardChanged;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Cards", &CardsModel::Cards));
    }

    // Keeps a loaded list of exactly seven entries; anything else becomes ids 1 to 7 at 0.
    void Init(platform::Handle<LocalStoreExtension> p_localStoreExtension);
    void SetDefaultValues();
    void Save();
    // Zero counts, saved, then OnCardChanged for cards 1 to 7.
    void Reset();

    Card* Get(int p_id);
    const Card* Get(int p_id) const;
    // 0 for an id the model does not hold.
    int GetAmount(int p_id) const;
    void AddAmount(int p_id, int p_amount);

private:
    platform::Handle<LocalStoreExtension> _localStoreExtension;
};

}  // namespace game
