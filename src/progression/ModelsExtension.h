#pragma once
// Owns the four player models, read from the local store when the extension initialises.
// Nothing is written then: a file appears only when its model first changes.
#include <functional>
#include <optional>
#include <string>

#include "app/AppExtension.h"
#include "progression/CardsModel.h"
#include "progression/CharactersModel.h"
#include "progression/CurrenciesModel.h"
#include "progression/LevelModel.h"

namespace game {

class LocalStoreExtension;

class ModelsExtension : public AppExtension {
public:
    CharactersModel Characters;
    CurrenciesModel Currencies;
    CardsModel Cards;
    LevelModel Level;

    // Loads the models through the local store. A player file that cannot be parsed (or read)
    // fails start-up with the store's "Parse failed: " (or "Read failed: ") message and is left
    // as it is.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // Loads and initialises the four models from p_store; the error text when a file cannot
    // be read or parsed (the models are then left as they were).
    std::optional<std::string> LoadModels(LocalStoreExtension& p_store);

    // For the start-up error screen: each player file that does not load is replaced by its
    // newest backup that does (the damaged one is kept aside). True when all four load now, so
    // that the models can be loaded again.
    bool RestoreFromBackups(LocalStoreExtension& p_store);

    // The account reset: characters, currencies, cards, level, each saved.
    void Reset();
};

}  // namespace game
