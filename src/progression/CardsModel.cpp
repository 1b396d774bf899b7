#include "progression/CardsModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/Log.h"
#include "progression/SaveModel.h"

namespace game {

void CardsModel::Init(platform::Handle<LocalStoreExtension> p_localStoreExtension) {
    _localStoreExtension = std::move(p_localStoreExtension);
    if (Cards.size() == CARD_COUNT)
        return;
    Cards.clear();
    for (int id = 1; id <= CARD_COUNT; ++id)
        Cards.push_back({id, 0});
}

void CardsModel::SetDefaultValues() {
    for (int id = 1; id <= CARD_COUNT; ++id) {
        if (Card* card = Get(id))
            card->Amount = 0;
    }
}

void CardsModel::Save() {
    SaveModel(_localStoreExtension, *this);
}

void CardsModel::Reset() {
    SetDefaultValues();
    Save();
    for (int id = 1; id <= CARD_COUNT; ++id)
        OnCardChanged.Raise(id, GetAmount(id));
}

Card* CardsModel::Get(int p_id) {
    for (Card& card : Cards) {
        if (card.Id == p_id)
            return &card;
    }
    return nullptr;
}

const Card* CardsModel::Get(int p_id) const {
    return const_cast<CardsModel*>(this)->Get(p_id);
}

int CardsModel::GetAmount(int p_id) const {
    const Card* card = Get(p_id);
    return card ? card->Amount : 0;
}

void CardsModel::AddAmount(int p_id, int p_amount) {
    Card* card = Get(p_id);
    if (!card) {
        platform::Log::Warning("No card " + std::to_string(p_id) + " to add to");
        return;
    }
    const std::int64_t sum = static_cast<std::int64_t>(card->Amount) + p_amount;
    card->Amount = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
    OnCardChanged.Raise(p_id, card->Amount);
    Save();
}

}  // namespace game
