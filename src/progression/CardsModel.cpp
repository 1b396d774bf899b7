/*
 * Keeps the count of owned cards for a fixed list of ids, leaving the arithmetic to AmountsModel
 * and adding the save and the change event.
 */
#include "progression/CardsModel.h"

#include <array>

namespace game {
namespace {

// Raising CARD_COUNT without adding ids here still compiles and fills the gap with id 0.
constexpr std::array<int, CardsModel::CARD_COUNT> CARD_IDS = {1, 2, 3, 4, 5, 6, 7};

}  // namespace

void CardsModel::Init(platform::Handle<LocalStoreExtension> p_localStoreExtension,
                      bool p_fromFile) {
    InitEntries(std::move(p_localStoreExtension), CARD_IDS, p_fromFile);
}

void CardsModel::SetDefaultValues() {
    ZeroAmounts(CARD_IDS);
}

void CardsModel::Reset() {
    SetDefaultValues();
    Save();
    for (int id : CARD_IDS)
        OnCardChanged.Raise(id, GetAmount(id));
}

void CardsModel::AddAmount(int p_id, int p_amount) {
    // An empty result ends the call with neither event nor write.
    if (std::optional<int> count = ChangeAmount(p_id, p_amount, "card")) {
        OnCardChanged.Raise(p_id, *count);
        Save();
    }
}

}  // namespace game
