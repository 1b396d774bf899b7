/*
 * Runs the player's models against real files in a temporary folder. The fixture builds an engine
 * with the definitions, the local store and the models under one root; a test puts files in place,
 * calls Initialize() and then looks at the models, the log and the disk. Changes to a model go
 * through the store, whose writer may still be busy, so the helpers that look at the disk flush it
 * first. Three fake components take the place of a loaded level for the tests in which gas wins
 * it.
 */
#include "progression/ModelsExtension.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/LevelWinTargets.h"
#include "support/Files.h"
#include "support/Pump.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// The least a level must offer to be won: an id to find its goal by and a pause flag. Pause() only
// records the value, and tests may also set the flag directly to start from a paused level.
class FakeLevel : public platform::Component, public IWinnableLevel {
public:
    int GetDefinitionId() const override { return definitionId; }
    bool IsPaused() const override { return paused; }
    void Pause(bool p_value) override { paused = p_value; }
    int definitionId = 3;  // the Level sheet asks 150 gas for level 3
    bool paused = false;
};

// The models reach the level through this source. Its handle is empty until LoadLevel() fills it.
class FakeLevelLoader : public platform::Component, public ILevelWinSource {
public:
    IWinnableLevel* GetLoadedLevel() override { return level.Get(); }
    platform::Handle<FakeLevel> level;
};

// Counts the wins it is told of and notes the state of the level at that moment.
class FakeLevelScene : public platform::Component, public ILevelWinListener {
public:
    void OnWin() override {
        ++wins;
        // Read inside the call on purpose: once the win is over the level is paused either way,
        // and the order of pausing and OnWin could no longer be told.
        pausedAtWin = level && level->paused;
    }
    platform::Handle<FakeLevel> level;
    int wins = 0;
    bool pausedAtWin = false;
};

// The preloader's root as the game builds it, over a fresh data folder.
class ModelsTest : public testing::Test {
protected:
    // The data folder has to exist before the engine is given its path. The whole tree is built
    // before AddRoot takes it over, and the pointers to the three extensions stay in use after
    // that move.
    ModelsTest() {
        data = folder.Path() / "data";
        std::filesystem::create_directories(data);
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, data, 1, true});
        auto root = engine->NewObject("App");
        root->AddComponent<AppController>();
        definitions = &root->CreateChild("Definitions").AddComponent<DefinitionsExtension>();
        store = &root->CreateChild("LocalStore").AddComponent<LocalStoreExtension>();
        models = &root->CreateChild("Models").AddComponent<ModelsExtension>();
        engine->GetScenes().ActiveScene().AddRoot(std::move(root));
        // Catches what LoadTables logs, so that it stays out of the tests' own captures. The
        // tables must be loaded here because the gas goal of a level comes from them.
        platform::LogCapture quiet;
        EXPECT_FALSE(definitions->LoadTables(engine->GetResources()));
    }

    // The failure text, or "completed".
    std::string Initialize() {
        // Both callbacks write to this local by reference, so they have to run before Initialize()
        // returns. An empty result would mean that neither was called.
        std::string result;
        models->Initialize([&] { result = "completed"; },
                           [&](const std::string& p_error) { result = p_error; });
        return result;
    }

    // Writes straight to the disk, past the store. Where the store may still have a write of its
    // own waiting, flush it first, or that write could replace this text.
    void Write(const std::string& p_name, const std::string& p_text) {
        testing_support::WriteFile(data / p_name, p_text);
    }
    // What is on disk once the store's writer is done.
    std::string Read(const std::string& p_name) {
        store->Flush();
        return testing_support::ReadFile(data / p_name);
    }
    // Empty is meant strictly: a temporary file or a backup left in the folder would count as
    // well.
    bool DataFolderEmpty() {
        store->Flush();
        return std::filesystem::is_empty(data);
    }

    // A loaded level and its scene controller, as the level scene would have them.
    void LoadLevel() {
        // Tests call this after Initialize(), so the models have to look for the level when gas
        // changes and cannot rely on one found at start. The level is added first because the
        // other two refer to it.
        auto& holder = engine->CreateObject("LevelScene");
        level = &holder.AddComponent<FakeLevel>();
        holder.AddComponent<FakeLevelLoader>().level = level;
        scene = &holder.AddComponent<FakeLevelScene>();
        scene->level = level;
    }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the store may need the folder until the engine is gone.
    testing_support::TempFolder folder;
    std::filesystem::path data;
    std::unique_ptr<platform::Engine> engine;
    // The pointers from here on do not own anything; the objects belong to the engine. The last
    // two stay null until LoadLevel().
    DefinitionsExtension* definitions = nullptr;
    LocalStoreExtension* store = nullptr;
    ModelsExtension* models = nullptr;
    FakeLevel* level = nullptr;
    FakeLevelScene* scene = nullptr;
};

TEST_F(ModelsTest, FreshStartHasDefaultsAndWritesNothing) {
    platform::LogCapture log;
    ASSERT_EQ(Initialize(), "completed");
    EXPECT_FALSE(log.Contains("Player file ")) << "no file, so nothing was repaired";
    EXPECT_EQ(models->Level.CurrentLevel, 1);
    EXPECT_TRUE(models->Level.TowerUpgrades.empty());
    EXPECT_TRUE(models->Level.ChestTimestamps.empty());
    std::vector<int> ids;
    for (const Currency& c : models->Currencies.Currencies) {
        ids.push_back(c.Id);
        EXPECT_EQ(c.Amount, 0);
    }
    // Id 1 stands in the list twice. Supplies and coins share the first of these entries, while
    // the second stays in the file as it is, so the list has four entries but three different ids.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 1}));
    // The size is asserted, not just expected, because the loop below indexes all seven entries.
    ASSERT_EQ(models->Cards.Cards.size(), 7u);
    for (int id = 1; id <= 7; ++id)
        EXPECT_EQ(models->Cards.Cards[id - 1].Id, id);
    ASSERT_EQ(models->Characters.Characters.size(), 3u);
    EXPECT_EQ(models->Characters.Get(1)->Level, 1);
    EXPECT_EQ(models->Characters.Get(2)->Level, 1);
    // The third character is in the list from the start, but at level 0, unlike the other two.
    EXPECT_EQ(models->Characters.Get(3)->Level, 0);
    EXPECT_TRUE(DataFolderEmpty());
}

// One player file and what loading makes of it, both in memory and in the log.
struct RepairCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    const char* file;
    const char* text;
    // The model's file as it would be written after the repair.
    const char* expected;
    // What the warnings say after "Player file <path>: ", one per repair.
    std::vector<std::string> repairs;
};

// Adds the parameter through WithParamInterface because ModelsTest is already a testing::Test;
// TestWithParam would bring in that base a second time.
class ModelsRepairTest : public ModelsTest, public testing::WithParamInterface<RepairCase> {};

// Loads one file and compares three things: the warnings about repairs, the file on disk, and the
// model as text.
TEST_P(ModelsRepairTest, LoadedFileIsKeptOrRepairedAndEveryRepairIsLogged) {
    Write(GetParam().file, GetParam().text);
    platform::LogCapture log;
    ASSERT_EQ(Initialize(), "completed");
    std::vector<std::string> repairs;
    const std::string prefix = "Player file " + (data / GetParam().file).string() + ": ";
    for (const platform::LogEntry& entry : log.Entries()) {
        // Picks out the repair messages by their common start; the full prefix is then checked
        // apart, so a warning about the wrong file fails instead of being passed over.
        if (entry.message.rfind("Player file ", 0) == 0) {
            EXPECT_EQ(entry.level, platform::LogLevel::Warning);
            EXPECT_EQ(entry.message.rfind(prefix, 0), 0u) << entry.message;
            repairs.push_back(entry.message.substr(prefix.size()));
        }
    }
    EXPECT_EQ(repairs, GetParam().repairs);
    // A repair lives in memory only until something changes the model and saves it. Until then the
    // player's file keeps its old text, even where the model no longer agrees with it.
    EXPECT_EQ(Read(GetParam().file), GetParam().text) << "nothing is written at start";
    const std::string name = GetParam().file;
    // Gets the text of the model that belongs to the file; a name other than the three tested
    // below means Level.
    std::string written;
    if (name == "Currencies")
        written = platform::Serialize(models->Currencies);
    else if (name == "Cards")
        written = platform::Serialize(models->Cards);
    else if (name == "Characters")
        written = platform::Serialize(models->Characters);
    else
        written = platform::Serialize(models->Level);
    EXPECT_EQ(written, GetParam().expected);
}

// A currency list without exactly 4 entries, or a card list without exactly 7, is replaced whole,
// so the balances 5, 6 and 7 of the first case are lost. With the right count the entries stay,
// odd ids included, and just negative amounts become 0. Characters are replaced only when the list
// is empty. Upgrades are held between 0 and 4, so 9 becomes 4 and -1 becomes 0, and CurrentLevel 0
// becomes 1. A member that is absent reads as its default without a warning: {"Id":2} has amount
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelsRepairTest,
    testing::Values(
        RepairCase{
            "three_currencies",
            "Currencies",
            R"({"Currencies":[{"Id":1,"Amount":5},{"Id":2,"Amount":6},{"Id":4,"Amount":7}]})",
            R"({"Currencies":[{"Id":1,"Amount":0},{"Id":2,"Amount":0},{"Id":4,"Amount":0},{"Id":1,"Amount":0}]})",
            {"Currencies was 3 entries, now the 4 default entries at 0"}},
        RepairCase{
            "five_currencies",
            "Currencies",
            R"({"Currencies":[{"Id":1,"Amount":1},{"Id":2},{"Id":4},{"Id":1},{"Id":9}]})",
            R"({"Currencies":[{"Id":1,"Amount":0},{"Id":2,"Amount":0},{"Id":4,"Amount":0},{"Id":1,"Amount":0}]})",
            {"Currencies was 5 entries, now the 4 default entries at 0"}},
        RepairCase{
            "four_odd_currencies_kept",
            "Currencies",
            R"({"Currencies":[{"Id":7,"Amount":1},{"Id":8,"Amount":2},{"Id":1,"Amount":3},{"Id":2,"Amount":4}]})",
            R"({"Currencies":[{"Id":7,"Amount":1},{"Id":8,"Amount":2},{"Id":1,"Amount":3},{"Id":2,"Amount":4}]})",
            {}},
        RepairCase{
            "negative_balances",
            "Currencies",
            R"({"Currencies":[{"Id":1,"Amount":-40},{"Id":2,"Amount":6},{"Id":4,"Amount":-1},{"Id":1}]})",
            R"({"Currencies":[{"Id":1,"Amount":0},{"Id":2,"Amount":6},{"Id":4,"Amount":0},{"Id":1,"Amount":0}]})",
            {"Currencies[0].Amount was -40, now 0", "Currencies[2].Amount was -1, now 0"}},
        RepairCase{
            "six_cards",
            "Cards",
            R"({"Cards":[{"Id":1,"Amount":9},{"Id":2},{"Id":3},{"Id":4},{"Id":5},{"Id":6}]})",
            R"({"Cards":[{"Id":1,"Amount":0},{"Id":2,"Amount":0},{"Id":3,"Amount":0},{"Id":4,"Amount":0},{"Id":5,"Amount":0},{"Id":6,"Amount":0},{"Id":7,"Amount":0}]})",
            {"Cards was 6 entries, now the 7 default entries at 0"}},
        RepairCase{
            "negative_card",
            "Cards",
            R"({"Cards":[{"Id":1},{"Id":2},{"Id":3,"Amount":-2},{"Id":4},{"Id":5},{"Id":6},{"Id":7,"Amount":3}]})",
            R"({"Cards":[{"Id":1,"Amount":0},{"Id":2,"Amount":0},{"Id":3,"Amount":0},{"Id":4,"Amount":0},{"Id":5,"Amount":0},{"Id":6,"Amount":0},{"Id":7,"Amount":3}]})",
            {"Cards[2].Amount was -2, now 0"}},
        RepairCase{"one_character_kept",
                   "Characters",
                   R"({"Characters":[{"Id":2,"Level":5}]})",
                   R"({"Characters":[{"Id":2,"Level":5}]})",
                   {}},
        RepairCase{"no_characters",
                   "Characters",
                   R"({"Characters":[]})",
                   R"({"Characters":[{"Id":1,"Level":1},{"Id":2,"Level":1},{"Id":3,"Level":0}]})",
                   {"Characters was empty, now the 3 default characters"}},
        RepairCase{
            "level_zero_and_wild_upgrades",
            "Level",
            R"({"CurrentLevel":0,"TowerUpgrades":[{"TowerId":1,"Upgrade":9},{"TowerId":2,"Upgrade":-1}],"BlockerUpgrades":[{"BlockerId":3,"Upgrade":5}]})",
            R"({"CurrentLevel":1,"TowerUpgrades":[{"TowerId":1,"Upgrade":4},{"TowerId":2,"Upgrade":0}],"BlockerUpgrades":[{"BlockerId":3,"Upgrade":4}],"ChestTimestamps":[]})",
            {"CurrentLevel was 0, now 1", "TowerUpgrades[0].Upgrade was 9, now 4",
             "TowerUpgrades[1].Upgrade was -1, now 0", "BlockerUpgrades[0].Upgrade was 5, now 4"}},
        RepairCase{
            "level_kept",
            "Level",
            R"({"CurrentLevel":7,"ChestTimestamps":[{"Id":2,"Timestamp":1766480000}]})",
            R"({"CurrentLevel":7,"TowerUpgrades":[],"BlockerUpgrades":[],"ChestTimestamps":[{"Id":2,"Timestamp":1766480000}]})",
            {}}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

// A file that cannot be taken as it is and cannot be repaired either: broken JSON or a member of
// the wrong kind.
struct DamagedFileCase {
    const char* name;
    const char* file;
    const char* text;
    // How the start-up failure goes on after "Parse failed: <path>, ".
    const char* message;
};

class ModelsDamagedFileTest : public ModelsTest,
                              public testing::WithParamInterface<DamagedFileCase> {};

// A member of the wrong kind would read as the default and the next save would write the loss
// back: the file stops start-up instead, and stays byte for byte.
TEST_P(ModelsDamagedFileTest, StopsStartUpAndIsLeftAsItIs) {
    const DamagedFileCase& c = GetParam();
    // A good file beside the damaged one. None of the cases damages Cards, so this one could be
    // loaded, and the check below that the model is still empty shows that loading is all or
    // nothing.
    Write("Cards", R"({"Cards":[{"Id":1,"Amount":3}]})");
    Write(c.file, c.text);
    platform::LogCapture log;
    const std::string result = Initialize();
    const std::string expected = "Parse failed: " + (data / c.file).string() + ", " + c.message;
    // Only the start is compared, since the JSON library's own message goes on after the part
    // given in the case.
    EXPECT_EQ(result.substr(0, expected.size()), expected);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, (data / c.file).string()));
    EXPECT_EQ(Read(c.file), c.text);
    EXPECT_TRUE(models->Cards.Cards.empty()) << "a bad file changes no model";
    // The two files written above and nothing else: a failed start adds no backup or temporary
    // file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 2);
}

// The message gives the path to the member, with indexes, and the value found. The fraction 0.5 is
// refused as a timestamp and not cut to 0, and numbers in place of objects are refused at the
// first entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelsDamagedFileTest,
    testing::Values(
        DamagedFileCase{"cut_short", "Level",
                        "{\"CurrentLevel\":", "[json.exception.parse_error.101] parse error"},
        DamagedFileCase{"level_as_text", "Level", R"({"CurrentLevel":"7"})",
                        "CurrentLevel: expected a 32-bit whole number, found string \"7\""},
        DamagedFileCase{"currencies_as_numbers", "Currencies", R"({"Currencies":[1,2,3,4]})",
                        "Currencies[0]: expected an object, found number 1"},
        DamagedFileCase{"amount_as_text", "Currencies",
                        R"({"Currencies":[{"Id":1,"Amount":"lots"},{"Id":2},{"Id":4},{"Id":1}]})",
                        "Currencies[0].Amount: expected a 32-bit whole number, found string "
                        "\"lots\""},
        DamagedFileCase{"stamp_as_fraction", "Level",
                        R"({"CurrentLevel":2,"ChestTimestamps":[{"Id":1,"Timestamp":0.5}]})",
                        "ChestTimestamps[0].Timestamp: expected a 64-bit whole number, found "
                        "number 0.5"},
        DamagedFileCase{"characters_as_object", "Characters", R"({"Characters":{}})",
                        "Characters: expected an array, found object"}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

// A file that is there but cannot be read must not be taken for a missing one, which would start
// the player over with defaults.
TEST_F(ModelsTest, UnreadableFileStopsStartUpInsteadOfReadingAsDefaults) {
    std::error_code ec;
    // On Linux /proc/self/mem can be opened, but reading it from offset 0 fails with an
    // input/output error because no memory is mapped there. This gives a real read error even when
    // the tests run as root.
    std::filesystem::create_symlink("/proc/self/mem", data / "Level", ec);
    std::FILE* probe = std::fopen((data / "Level").c_str(), "rb");
    // Without such a file, or without the right to open it, the expected error cannot come about,
    // so the test is skipped.
    if (ec || !probe)
        GTEST_SKIP() << "no unreadable file available here";
    std::fclose(probe);
    // Takes out the wait between the store's tries, so the failing read does not slow the test
    // down.
    store->SetRetryWait([] {});
    platform::LogCapture log;
    EXPECT_EQ(Initialize(), "Read failed: " + (data / "Level").string() + ", Input/output error");
    // The link itself must still be in place: the file is neither replaced nor moved away.
    EXPECT_TRUE(std::filesystem::is_symlink(data / "Level"));
}

TEST_F(ModelsTest, DamagedFilesComeBackFromTheirBackups) {
    ASSERT_EQ(Initialize(), "completed");
    models->Currencies.AddAmount(Currency::HARD, 25);
    models->Level.UpgradeTower(2);
    // The two changes must be on disk before the files are damaged. A write still waiting could
    // otherwise land on top of the damaged text and mend it.
    store->Flush();
    Write("Currencies", R"({"Currencies":"gone"})");
    Write("Level", "{");
    // Makes sure that the damage really stops start-up before the restore is tried.
    EXPECT_NE(Initialize(), "completed");
    platform::LogCapture log;
    // Both files are damaged, so both must be restored for the call to succeed. Initialize() then
    // reads them again, and the balance of 25 and the one tower upgrade are back.
    ASSERT_TRUE(models->RestoreFromBackups(*store));
    ASSERT_EQ(Initialize(), "completed");
    EXPECT_EQ(models->Currencies.GetAmount(Currency::HARD), 25);
    EXPECT_EQ(models->Level.GetTowerUpgrade(2), 1);
}

// Nothing was saved through the store before, so there is no backup of Level. The call reports
// this and leaves the damaged file alone.
TEST_F(ModelsTest, RestoreFailsForAFileWithoutBackups) {
    Write("Level", "{");
    EXPECT_FALSE(models->RestoreFromBackups(*store));
    EXPECT_EQ(Read("Level"), "{");
}

// Follows one balance under its two names, through the events and down to the saved file.
TEST_F(ModelsTest, SuppliesAndCoinsAreOneBalanceAndEveryChangeIsSaved) {
    ASSERT_EQ(Initialize(), "completed");
    std::vector<std::pair<int, int>> events;
    auto connection = models->Currencies.OnCurrencyChanged.Connect(
        [&](int p_id, int p_amount) { events.emplace_back(p_id, p_amount); });
    models->Currencies.AddAmount(Currency::SUPPLY, 30);
    models->Currencies.AddAmount(Currency::HARD, -12);
    EXPECT_EQ(models->Currencies.GetAmount(Currency::HARD), 18);
    EXPECT_EQ(models->Currencies.GetAmount(Currency::SUPPLY), 18);
    models->Currencies.SetAmount(Currency::SOFT, 5);
    // An event carries the new balance, not the change: 30 added gives 30, and 12 taken away gives
    // 18. Both come under id 1, whichever name was used for the change.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1, 30}, {1, 18}, {2, 5}}));
    // Only the first entry with id 1 has moved; the last one in the list is still 0.
    EXPECT_EQ(
        Read("Currencies"),
        R"({"Currencies":[{"Id":1,"Amount":18},{"Id":2,"Amount":5},{"Id":4,"Amount":0},{"Id":1,"Amount":0}]})");
    EXPECT_FALSE(store->Lookup("Cards")) << "only the changed model is written";

    models->Cards.AddAmount(3, 2);
    EXPECT_EQ(models->Cards.GetAmount(3), 2);
    EXPECT_TRUE(store->Lookup("Cards"));
}

// Currency 3 and card 8 are in neither default list. Reading them gives 0, and changing them must
// neither add an entry nor cause a save, which the empty folder shows.
TEST_F(ModelsTest, UnknownIdsChangeNothing) {
    ASSERT_EQ(Initialize(), "completed");
    platform::LogCapture log;
    models->Currencies.AddAmount(3, 10);
    models->Currencies.SetAmount(3, 10);
    models->Cards.AddAmount(8, 1);
    EXPECT_EQ(models->Currencies.GetAmount(3), 0);
    EXPECT_EQ(models->Cards.GetAmount(8), 0);
    EXPECT_TRUE(DataFolderEmpty());
}

TEST_F(ModelsTest, UpgradesStopAtFour) {
    ASSERT_EQ(Initialize(), "completed");
    EXPECT_EQ(models->Level.GetTowerUpgrade(2), 0);
    EXPECT_TRUE(models->Level.IsTowerUpgradable(2));
    // Four upgrades go from 0 to the top; the fifth, below, is the one refused.
    for (int i = 0; i < 4; ++i)
        models->Level.UpgradeTower(2);
    EXPECT_EQ(models->Level.GetTowerUpgrade(2), 4);
    EXPECT_FALSE(models->Level.IsTowerUpgradable(2));
    // Removes what the four upgrades saved, so that a file found after the next call could only
    // come from the refused one.
    store->Delete("Level");
    models->Level.UpgradeTower(2);
    EXPECT_EQ(models->Level.GetTowerUpgrade(2), 4);
    EXPECT_FALSE(store->Lookup("Level")) << "an upgrade refused is not saved";

    // Tower and blocker upgrades are kept apart, but a change to either saves the whole model.
    // That is why tower 2 is back in the file at 4 after the deletion above.
    models->Level.UpgradeBlocker(3);
    EXPECT_EQ(models->Level.GetBlockerUpgrade(3), 1);
    EXPECT_EQ(
        Read("Level"),
        R"({"CurrentLevel":1,"TowerUpgrades":[{"TowerId":2,"Upgrade":4}],"BlockerUpgrades":[{"BlockerId":3,"Upgrade":1}],"ChestTimestamps":[]})");
}

TEST_F(ModelsTest, ResetClearsEverythingAndAnnounces) {
    Write(
        "Level",
        R"({"CurrentLevel":6,"TowerUpgrades":[{"TowerId":1,"Upgrade":2}],"BlockerUpgrades":[{"BlockerId":1,"Upgrade":1}],"ChestTimestamps":[{"Id":1,"Timestamp":5}]})");
    ASSERT_EQ(Initialize(), "completed");
    models->Currencies.AddAmount(Currency::HARD, 40);
    models->Cards.AddAmount(5, 3);
    // The listeners are connected after the balances have been changed, so the lists hold only
    // what Reset() announces.
    std::vector<int> currencyEvents;
    std::vector<int> cardEvents;
    auto c1 = models->Currencies.OnCurrencyChanged.Connect([&](int p_id, int p_amount) {
        currencyEvents.push_back(p_id);
        EXPECT_EQ(p_amount, 0);
    });
    auto c2 = models->Cards.OnCardChanged.Connect([&](int p_id, int p_amount) {
        cardEvents.push_back(p_id);
        EXPECT_EQ(p_amount, 0);
    });
    models->Reset();
    // The list has ids 1, 2, 4 and 1, but just 1 and 2 are announced: the shared id once, and 4
    // not at all. Cards are announced one by one.
    EXPECT_EQ(currencyEvents, (std::vector<int>{1, 2}));
    EXPECT_EQ(cardEvents, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Read("Level"),
              R"({"CurrentLevel":1,"TowerUpgrades":[],"BlockerUpgrades":[],"ChestTimestamps":[]})");
    EXPECT_EQ(models->Currencies.GetAmount(Currency::HARD), 0);
    // Characters was not changed by this test, so its presence in the store shows that Reset()
    // saves that model as well.
    EXPECT_TRUE(store->Lookup("Characters"));
}

TEST_F(ModelsTest, GasReachingTheGoalWinsOnce) {
    ASSERT_EQ(Initialize(), "completed");
    LoadLevel();
    // 10 short of the goal, so the level has to go on, unpaused.
    models->Currencies.AddAmount(Currency::GAS, 140);
    EXPECT_EQ(scene->wins, 0);
    EXPECT_FALSE(level->paused);
    models->Currencies.AddAmount(Currency::GAS, 10);  // exactly the goal of 150
    EXPECT_EQ(scene->wins, 1);
    EXPECT_TRUE(scene->pausedAtWin) << "the level is paused before OnWin";
    // The pause set by the win is what keeps a second one from following. The gas itself is still
    // added, so the balance ends at 160.
    models->Currencies.AddAmount(Currency::GAS, 10);
    EXPECT_EQ(scene->wins, 1) << "a paused level is not won again";
    EXPECT_EQ(models->Currencies.GetAmount(Currency::GAS), 160);
}

TEST_F(ModelsTest, GasWithoutALoadedLevelOnlyChangesTheBalance) {
    ASSERT_EQ(Initialize(), "completed");
    // Far above the goal of 150, but with no level to win the amount is just stored.
    models->Currencies.AddAmount(Currency::GAS, 500);
    EXPECT_EQ(models->Currencies.GetAmount(Currency::GAS), 500);
    LoadLevel();
    // Paused before any win. The next unit makes 501, above the goal, and still must not win: a
    // pause for whatever reason holds the win back.
    level->paused = true;
    models->Currencies.AddAmount(Currency::GAS, 1);
    EXPECT_EQ(scene->wins, 0);
    EXPECT_TRUE(store->Lookup("Currencies"));
}

TEST_F(ModelsTest, SettingGasDoesNotWin) {
    ASSERT_EQ(Initialize(), "completed");
    LoadLevel();
    models->Currencies.SetAmount(Currency::GAS, 100);
    EXPECT_EQ(scene->wins, 0);
}

TEST_F(ModelsTest, FailedWriteIsLoggedAndTheChangeStays) {
    ASSERT_EQ(Initialize(), "completed");
    // A folder under the name of the store's temporary file makes the write of Currencies fail.
    std::filesystem::create_directory(data / "Currencies.tmp");
    platform::LogCapture log;
    EXPECT_NO_THROW(models->Currencies.AddAmount(Currency::HARD, 7));
    EXPECT_EQ(models->Currencies.GetAmount(Currency::HARD), 7);
    // The error is not logged within AddAmount but turns up while the engine is pumped, so the
    // test has to wait for it.
    ASSERT_TRUE(testing_support::PumpUntil(
        *engine, [&] { return log.Contains(platform::LogLevel::Error, "Write IOException: "); }));
    EXPECT_TRUE(log.Contains((data / "Currencies.tmp").string()));
    // Checked again after the failure is known: the balance is not taken back when its write
    // fails.
    EXPECT_EQ(models->Currencies.GetAmount(Currency::HARD), 7);
}

// A piece that is no number becomes 0 and is not dropped, so the other values keep their places.
TEST(LevelModelTest, StringArrayToFloatsReadsEveryPiece) {
    EXPECT_EQ(LevelModel::StringArrayToFloats("80,95,x"), (std::vector<float>{80, 95, 0}));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The game ended inside a level: its supplies are in "Currencies", the coins from before in
// "CoinPark". Start-up gives back the larger and removes the park.
TEST_F(ModelsTest, AParkedBalanceComesBackAtStartUpAsTheLargerOfTheTwo) {
    struct Case {
        const char* park;
        int inLevel;
        int expected;
        bool warned;
    };
    // With both numbers usable the larger wins: 500 against 40 gives 500, and 30 against 40 gives
    // 40. A park that cannot be used leaves the 40 as it is and is warned about.
    const Case cases[] = {
        {R"({"Balance":500})", 40, 500, false},  // coins from before the level
        {R"({"Balance":30})", 40, 40, false},    // supplies left over become coins
        {R"({"Balance":-7})", 40, 40, true},     // an edited park is ignored
        {"not json", 40, 40, true},
    };
    // The cases share one folder and one set of models, so each round writes both files anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.park);
        Write("Currencies",
              R"({"Currencies":[{"Id":1,"Amount":)" + std::to_string(c.inLevel) +
                  R"(},{"Id":2,"Amount":0},{"Id":4,"Amount":0},{"Id":1,"Amount":0}]})");
        Write("CoinPark", c.park);
        platform::LogCapture log;
        EXPECT_EQ(Initialize(), "completed");
        EXPECT_EQ(models->Currencies.GetAmount(Currency::HARD), c.expected);
        EXPECT_EQ(log.Contains("CoinPark"), c.warned);
        // The park must go even when it could not be used. If one of 500 stayed, a player who had
        // spent down to 100 would be given 500 again at the next start.
        EXPECT_FALSE(std::filesystem::exists(data / "CoinPark"));
        // The balance has to be on disk too, since the park that held it is gone. The colon and
        // brace around the number make sure that the whole amount is matched and not a part of a
        // longer one.
        EXPECT_NE(Read("Currencies").find(":" + std::to_string(c.expected) + "}"),
                  std::string::npos);
        // Releasing again changes nothing.
        EXPECT_EQ(Initialize(), "completed");
        EXPECT_EQ(models->Currencies.GetAmount(Currency::HARD), c.expected);
    }
}

}  // namespace
}  // namespace game
