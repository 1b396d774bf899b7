#include "progression/ModelsExtension.h"

#include "app/AppController.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Log.h"

namespace game {

void ModelsExtension::Initialize(std::function<void()> p_onComplete,
                                 std::function<void(const std::string&)> p_onFailed) {
    AppController* controller = app();
    LocalStoreExtension* store =
        controller ? controller->GetExtension<LocalStoreExtension>() : nullptr;
    std::optional<std::string> error;
    if (!store)
        error = "ModelsExtension: no LocalStoreExtension to load the player files from";
    else
        error = LoadModels(*store);
    if (error) {
        platform::Log::Error("Player files not loaded: " + *error);
        if (p_onFailed)
            p_onFailed(*error);
        return;
    }
    if (p_onComplete)
        p_onComplete();
}

std::optional<std::string> ModelsExtension::LoadModels(LocalStoreExtension& p_store) {
    const platform::Handle<LocalStoreExtension> handle(&p_store);
    try {
        // Everything is read before anything is replaced, so a bad file changes nothing.
        auto characters = p_store.LoadJson<CharactersModel>(CharactersModel::Name);
        auto currencies = p_store.LoadJson<CurrenciesModel>(CurrenciesModel::Name);
        auto cards = p_store.LoadJson<CardsModel>(CardsModel::Name);
        auto level = p_store.LoadJson<LevelModel>(LevelModel::Name);

        // Only the data moves in: handlers already subscribed to the models' events stay.
        Characters.Characters = std::move(characters.Characters);
        Characters.Init(handle);
        Currencies.Currencies = std::move(currencies.Currencies);
        Currencies.Init(handle);
        Cards.Cards = std::move(cards.Cards);
        Cards.Init(handle);
        Level.CurrentLevel = level.CurrentLevel;
        Level.TowerUpgrades = std::move(level.TowerUpgrades);
        Level.BlockerUpgrades = std::move(level.BlockerUpgrades);
        Level.ChestTimestamps = std::move(level.ChestTimestamps);
        Level.Init(handle);
    } catch (const LocalStoreError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

void ModelsExtension::Reset() {
    Characters.Reset();
    Currencies.Reset();
    Cards.Reset();
    Level.Reset();
}

}  // namespace game
