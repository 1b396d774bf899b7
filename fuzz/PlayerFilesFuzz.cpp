// Any text as one player file, beside good copies of the others, loaded by the game's loader
// from a fresh data folder. The first byte picks the file: 'P' the coins a level parked
// ("CoinPark"), any other its value modulo 4 ('0' Characters, '1' Currencies, '2' Cards,
// '3' Level); the rest is its content. Loading either succeeds or names the file, and it never
// changes, adds or removes a file on disk, but for the park, which goes once the balance is the
// larger of the two: whatever the player's files hold, reading them cannot lose them.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/SceneObject.h"
#include "progression/CoinPark.h"
#include "progression/CurrenciesModel.h"
#include "progression/ModelsExtension.h"

namespace {

namespace fs = std::filesystem;

struct PlayerFile {
    const char* name;
    const char* good;
};
constexpr std::array<PlayerFile, 4> kFiles = {{
    {"Characters", R"({"Characters":[{"Id":1,"Level":2},{"Id":2,"Level":1},{"Id":3,"Level":1}]})"},
    {"Currencies",
     R"({"Currencies":[{"Id":1,"Amount":120},{"Id":2,"Amount":3},{"Id":4,"Amount":0},{"Id":1,"Amount":0}]})"},
    {"Cards",
     R"({"Cards":[{"Id":1,"Amount":2},{"Id":2,"Amount":0},{"Id":3,"Amount":1},{"Id":4,"Amount":0},{"Id":5,"Amount":4},{"Id":6,"Amount":0},{"Id":7,"Amount":0}]})"},
    {"Level",
     R"({"CurrentLevel":4,"TowerUpgrades":[{"TowerId":1,"Upgrade":1}],"BlockerUpgrades":[],"ChestTimestamps":[{"Id":2,"Timestamp":1766480000}]})"},
}};

// The coins of the good Currencies file.
constexpr int kGoodCoins = 120;

struct Folder {
    fs::path data;
    std::unique_ptr<platform::Engine> engine;
};

Folder& State() {
    static Folder folder;
    return folder;
}

// Every file under the folder, by path relative to it, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& p_folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(p_folder)) {
        const std::string name = fs::relative(entry.path(), p_folder).string();
        files[name] = entry.is_regular_file() ? fuzz::ReadFile(entry.path()) : "<folder>";
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    Folder& state = State();
    state.data = fs::temp_directory_path() / ("zd-fuzz-players-" + std::to_string(::getpid()));
    fs::remove_all(state.data);
    fs::create_directories(state.data);
    state.engine = std::make_unique<platform::Engine>(
        platform::EngineOptions{ZD_SOURCE_ASSETS, state.data, 1, true});
    std::atexit([] { fs::remove_all(State().data); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
    if (p_size == 0)
        return 0;
    Folder& state = State();
    for (const auto& entry : fs::directory_iterator(state.data))
        fs::remove_all(entry.path());
    const std::string text(fuzz::Text(p_data + 1, p_size - 1));
    // 'P': the coins a level parked, found at start-up; otherwise one of the four models.
    const bool park = p_data[0] == 'P';
    const std::size_t chosen = park ? kFiles.size() : p_data[0] % kFiles.size();
    for (std::size_t i = 0; i < kFiles.size(); ++i)
        fuzz::WriteFile(state.data / kFiles[i].name, i == chosen ? text : kFiles[i].good);
    if (park)
        fuzz::WriteFile(state.data / game::CoinPark::Name, text);
    auto before = Snapshot(state.data);

    std::unique_ptr<platform::SceneObject> root = state.engine->NewObject("App");
    auto& store = root->CreateChild("LocalStore").AddComponent<game::LocalStoreExtension>();
    auto& models = root->CreateChild("Models").AddComponent<game::ModelsExtension>();
    bool initialized = false;
    store.Initialize([&] { initialized = true; }, {});
    fuzz::Require(initialized, "the local store initialises");
    const std::optional<std::string> error = models.LoadModels(store);
    if (error) {
        fuzz::Require(!park && error->find(kFiles[chosen].name) != std::string::npos,
                      "a failure names the model's file: " + *error);
    }
    store.Flush();
    auto after = Snapshot(state.data);
    if (park) {
        // The park goes, and the balance is the larger of the two, saved with its backup.
        fuzz::Require(!after.count(game::CoinPark::Name), "a released park is deleted");
        before.erase(game::CoinPark::Name);
        const int coins = models.Currencies.GetAmount(game::Currency::HARD);
        if (after[kFiles[1].name] != before[kFiles[1].name]) {
            fuzz::Require(coins > kGoodCoins &&
                              after[kFiles[1].name] == platform::Serialize(models.Currencies),
                          "the coins are saved only when the park held more");
            std::erase_if(after, [](const auto& p_file) {
                return p_file.first == kFiles[1].name || p_file.first.starts_with("Backups");
            });
            before.erase(kFiles[1].name);
        } else {
            fuzz::Require(coins == kGoodCoins, "the coins are not changed without a save");
        }
    }
    fuzz::Require(after == before,
                  "loading the player files leaves every file as it was" +
                      (error ? " (the load failed: " + *error + ")" : std::string()));
    root.reset();
    return 0;
}
