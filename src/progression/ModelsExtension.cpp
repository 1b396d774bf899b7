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
        // Everything is read before anything is replaced, so a bad file changes nothing. A file
        // that cannot be read stops start-up too: reading it as the defaults would let the
        // next save write them over the player's progress.
        auto characters = p_store.LoadJsonStrict<CharactersModel>(CharactersModel::Name);
        auto currencies = p_store.LoadJsonStrict<CurrenciesModel>(CurrenciesModel::Name);
        auto cards = p_store.LoadJsonStrict<CardsModel>(CardsModel::Name);
        auto level = p_store.LoadJsonStrict<LevelModel>(LevelModel::Name);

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
