#include "progression/ModelsExtension.h"

#include "app/AppController.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Log.h"
#include "progression/CoinPark.h"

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

namespace {

// A model read from its file, and whether there was a file (only then are repairs logged).
template <class Model>
struct Loaded {
    Model model;
    bool fromFile = false;
};

template <class Model>
Loaded<Model> LoadModel(LocalStoreExtension& p_store) {
    Loaded<Model> loaded;
    loaded.fromFile = p_store.Lookup(Model::Name);
    loaded.model = p_store.LoadJsonStrict<Model>(Model::Name);
    return loaded;
}

// True when the model's file loads, or when it could be put back from a backup that does.
template <class Model>
bool LoadsOrRestored(LocalStoreExtension& p_store) {
    try {
        p_store.LoadJsonStrict<Model>(Model::Name);
        return true;
    } catch (const LocalStoreError&) {
        return p_store.RestoreBackup<Model>(Model::Name);
    }
}

}  // namespace

std::optional<std::string> ModelsExtension::LoadModels(LocalStoreExtension& p_store) {
    const platform::Handle<LocalStoreExtension> handle(&p_store);
    try {
        // Everything is read before anything is replaced, so a bad file changes nothing. A file
        // that cannot be read stops start-up too: reading it as the defaults would let the
        // next save write them over the player's progress.
        auto characters = LoadModel<CharactersModel>(p_store);
        auto currencies = LoadModel<CurrenciesModel>(p_store);
        auto cards = LoadModel<CardsModel>(p_store);
        auto level = LoadModel<LevelModel>(p_store);

        // Only the data moves in: handlers already subscribed to the models' events stay.
        Characters.Characters = std::move(characters.model.Characters);
        Characters.Init(handle, characters.fromFile);
        Currencies.Currencies = std::move(currencies.model.Currencies);
        Currencies.Init(handle, currencies.fromFile);
        Cards.Cards = std::move(cards.model.Cards);
        Cards.Init(handle, cards.fromFile);
        Level.CurrentLevel = level.model.CurrentLevel;
        Level.TowerUpgrades = std::move(level.model.TowerUpgrades);
        Level.BlockerUpgrades = std::move(level.model.BlockerUpgrades);
        Level.ChestTimestamps = std::move(level.model.ChestTimestamps);
        Level.Init(handle, level.fromFile);
    } catch (const LocalStoreError& e) {
        return std::string(e.what());
    }
    // The game ended inside a level: the coins it parked come back now.
    CoinPark::Release(p_store, Currencies);
    return std::nullopt;
}

bool ModelsExtension::RestoreFromBackups(LocalStoreExtension& p_store) {
    // Every file is tried, even after one that cannot be restored.
    bool restored = LoadsOrRestored<CharactersModel>(p_store);
    restored = LoadsOrRestored<CurrenciesModel>(p_store) && restored;
    restored = LoadsOrRestored<CardsModel>(p_store) && restored;
    restored = LoadsOrRestored<LevelModel>(p_store) && restored;
    return restored;
}

void ModelsExtension::Reset() {
    Characters.Reset();
    Currencies.Reset();
    Cards.Reset();
    Level.Reset();
}

}  // namespace game
