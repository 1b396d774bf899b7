#pragma once
// Card copies owned, kept in the file "Cards": one entry per row of the Cards sheet (1 to 7).
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/AmountsModel.h"
#include "progression/PlayerRecords.h"

namespace game {

class LocalStoreExtension;

class CardsModel : public AmountsModel<CardsModel, Card> {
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

    // Keeps a loaded list of exactly seven entries (negative counts raised to 0); anything else
    // becomes ids 1 to 7 at 0. p_fromFile: the list was read from the player file, so every
    // repair is logged.
    void Init(platform::Handle<LocalStoreExtension> p_localStoreExtension, bool p_fromFile = false);
    void SetDefaultValues();
    // Zero counts, saved, then OnCardChanged for cards 1 to 7.
    void Reset();

    void AddAmount(int p_id, int p_amount);
};

}  // namespace game
