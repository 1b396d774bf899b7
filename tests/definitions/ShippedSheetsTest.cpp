// The game must never ship a sheet it cannot read: the shipped set passes the start-up check,
// follows the sheets' house rules and keeps the roles the balance rests on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "definitions/SheetCheck.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

// The words the sheets' README tells designers to write in each keyword column.
const std::map<std::string, std::set<std::string>> DESIGNER_KEYWORDS = {
    {"Primary Target", {"player", "tower", "blocker", "any"}},
    {"PriceType", {"Coins", "Ad", "Free"}},
    {"Resource Name", {"Supplies", "Gas"}},
    {"Rarity", {"Common", "Rare"}},
    {"Type", {"Tower", "Blocker"}},
};

std::vector<std::string> Split(const std::string& p_text) {
    std::vector<std::string> pieces;
    std::stringstream stream(p_text);
    std::string piece;
    while (std::getline(stream, piece, ','))
        pieces.push_back(piece);
    if (!p_text.empty() && p_text.back() == ',')
        pieces.emplace_back();
    return pieces;
}

class ShippedSheetsTest : public testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
        definitions = &engine->CreateObject("Definitions").AddComponent<DefinitionsExtension>();
        platform::LogCapture quiet;  // each sheet's final line feed warns once
        const auto error = definitions->LoadTables(engine->GetResources());
        ASSERT_FALSE(error) << *error;
    }

    std::unique_ptr<platform::Engine> engine;
    DefinitionsExtension* definitions = nullptr;
};

TEST_F(ShippedSheetsTest, PassTheStartUpCheck) {
    for (const SheetProblem& problem : CheckSheets(ReadSheets(engine->GetResources())))
        ADD_FAILURE() << problem.ToString();
}

// Stricter than the game, which repeats a short list's last value and gives every other word
// of a keyword column its default: the house rules of the sheets' README.
TEST_F(ShippedSheetsTest, FollowTheHouseRules) {
    for (const SheetSpec& sheet : SheetCatalogue()) {
        const Definition* table = definitions->Find(sheet.Name);
        ASSERT_NE(table, nullptr) << sheet.Name;
        for (int id : table->GetKeys()) {
            for (const ColumnSpec& column : sheet.Columns) {
                const std::string cell = table->GetValue(id, column.Name);
                const std::string where = sheet.Name + " row " + std::to_string(id) + " \"" +
                                          column.Name + "\": \"" + cell + "\"";
                if (column.Type == ValueType::LevelList) {
                    EXPECT_EQ(Split(cell).size(), static_cast<std::size_t>(UPGRADE_LEVELS))
                        << where;
                } else if (column.Type == ValueType::Keyword) {
                    EXPECT_TRUE(DESIGNER_KEYWORDS.at(column.Name).count(cell)) << where;
                }
            }
        }
    }
}

TEST_F(ShippedSheetsTest, RowsTheGameAsksForExist) {
    const std::pair<const Definition*, std::vector<int>> expected[] = {
        {&definitions->Tower, {1, 2, 3, 4}},
        {&definitions->Character, {1, 2, 3}},
        {&definitions->Level, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {&definitions->Chests, {1, 2, 3, 4}},
        {&definitions->Cards, {1, 2, 3, 4, 5, 6, 7}},
        {&definitions->CoinsPacks, {1, 2, 3}},
    };
    for (const auto& [table, ids] : expected) {
        for (int id : ids)
            EXPECT_TRUE(table->HasRow(id)) << table->GetName() << " row " << id;
    }
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(definitions->CoinsPacks.GetValue(n, Columns::StoreId),
                  "coins" + std::to_string(n));
    for (int id : definitions->Level.GetKeys())
        EXPECT_EQ(definitions->Level.GetValue(id, Columns::Model), "Level" + std::to_string(id));
}

// The roles the game's design rests on; a sheet edit that loses one fails here.
TEST_F(ShippedSheetsTest, BalanceKeepsItsRoles) {
    const Definition& tower = definitions->Tower;
    auto level0 = [&](int p_id, std::string_view p_column) {
        return tower.GetLevelValues(p_id, p_column)[0];
    };
    for (int other : {2, 3, 4}) {
        EXPECT_LT(tower.GetInt(1, Columns::TowerCost), tower.GetInt(other, Columns::TowerCost));
        EXPECT_LT(level0(1, Columns::TowerFireRate), level0(other, Columns::TowerFireRate));
    }
    for (int other : {1, 3, 4}) {
        EXPECT_GT(level0(2, Columns::TowerDamage), level0(other, Columns::TowerDamage));
        EXPECT_GT(level0(2, Columns::TowerFireRate), level0(other, Columns::TowerFireRate));
    }
    for (int other : {1, 2, 4})
        EXPECT_GT(level0(3, Columns::TowerRadius), level0(other, Columns::TowerRadius));
    // Every upgrade of every tower improves something.
    for (int id = 1; id <= 4; ++id) {
        const auto health = tower.GetLevelValues(id, Columns::TowerHealth);
        const auto damage = tower.GetLevelValues(id, Columns::TowerDamage);
        const auto rate = tower.GetLevelValues(id, Columns::TowerFireRate);
        const auto radius = tower.GetLevelValues(id, Columns::TowerRadius);
        for (int k = 1; k < UPGRADE_LEVELS; ++k) {
            EXPECT_TRUE(health[k] > health[k - 1] || damage[k] > damage[k - 1] ||
                        rate[k] < rate[k - 1] || radius[k] > radius[k - 1])
                << "tower " << id << " upgrade " << k;
        }
    }
    EXPECT_GE(definitions->Blockers.GetKeys().size(), 3u);
    EXPECT_GT(definitions->Character.GetInt(3, Columns::CharacterCarryingCapacity), 0);

    std::set<std::string> targets;
    for (int id : definitions->Enemy.GetKeys())
        targets.insert(definitions->Enemy.GetValue(id, Columns::PrimaryTarget));
    EXPECT_GE(definitions->Enemy.GetKeys().size(), 5u);
    EXPECT_EQ(targets, (std::set<std::string>{"any", "blocker", "player", "tower"}));

    std::map<std::string, int> priceTypes;
    bool freeWithCooldown = false;
    for (int id : definitions->Chests.GetKeys()) {
        const std::string type = definitions->Chests.GetValue(id, Columns::PriceType);
        ++priceTypes[type];
        if (type == "Coins") {
            EXPECT_GT(definitions->Chests.GetInt(id, Columns::Price), 0);
        }
        if (type != "Coins" && type != "Ad" &&
            definitions->Chests.GetInt(id, Columns::Cooldown) > 0)
            freeWithCooldown = true;
    }
    EXPECT_EQ(definitions->Chests.GetKeys().size(), 4u);
    EXPECT_EQ(priceTypes["Coins"], 1);
    EXPECT_EQ(priceTypes["Ad"], 1);
    EXPECT_TRUE(freeWithCooldown);

    // One card per tower 1 to 4 and per blocker, both rarities present.
    std::set<std::pair<std::string, int>> upgraded;
    std::set<std::string> rarities;
    for (int id : definitions->Cards.GetKeys()) {
        upgraded.emplace(definitions->Cards.GetValue(id, Columns::Type),
                         definitions->Cards.GetInt(id, Columns::ObjectId));
        rarities.insert(definitions->Cards.GetValue(id, Columns::Rarity));
    }
    std::set<std::pair<std::string, int>> expected;
    for (int id = 1; id <= 4; ++id)
        expected.emplace("Tower", id);
    for (int id : definitions->Blockers.GetKeys())
        expected.emplace("Blocker", id);
    EXPECT_EQ(upgraded, expected);
    EXPECT_EQ(definitions->Cards.GetKeys().size(), 7u);
    EXPECT_EQ(rarities, (std::set<std::string>{"Common", "Rare"}));

    // Levels 1 and 2 teach gasoline and supplies with no zombies (their two minutes are many
    // short trips to a big stock); waves start at level 3, and from there every level asks at
    // least as much gasoline as the one before.
    const Definition& level = definitions->Level;
    for (int id : {1, 2}) {
        EXPECT_EQ(level.GetInt(id, Columns::WaveNumber(1)), 0) << "level " << id;
        EXPECT_EQ(level.GetInt(id, Columns::RepeatingWave), 0) << "level " << id;
    }
    int goal = 0;
    for (int id : level.GetKeys()) {
        if (id >= 3) {
            EXPECT_NE(level.GetInt(id, Columns::WaveNumber(1)), 0) << "level " << id;
        }
        const int asked = level.GetInt(id, Columns::LevelWinCondition);
        EXPECT_GT(asked, 0) << "level " << id;
        if (id < 3)
            continue;
        EXPECT_GE(asked, goal) << "level " << id;
        goal = asked;
    }
    std::set<std::string> resources;
    for (int id : definitions->Resource.GetKeys())
        resources.insert(definitions->Resource.GetValue(id, Columns::ResourceName));
    EXPECT_EQ(resources, (std::set<std::string>{"Gas", "Supplies"}));
}

}  // namespace
}  // namespace game
