// The game must never ship a sheet it cannot read: every shipped sheet loads, holds every
// column the game reads, and every value the game parses parses.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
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

TEST_F(ShippedSheetsTest, EveryCatalogueColumnIsPresentAndEveryValueParses) {
    for (const SheetSpec& sheet : SheetCatalogue()) {
        const Definition* table = definitions->Find(sheet.Name);
        ASSERT_NE(table, nullptr) << sheet.Name;
        ASSERT_FALSE(table->GetKeys().empty()) << sheet.Name << " has no rows";
        for (const ColumnSpec& column : sheet.Columns) {
            EXPECT_TRUE(table->GetCSVColumns().count(column.Name))
                << sheet.Name << " lacks the column \"" << column.Name << "\"";
        }
        for (int id : table->GetKeys()) {
            // Every row is as long as the header: no empty cell moved a value.
            EXPECT_EQ(table->GetCSVData().at(id).size() + 1, table->GetCSVColumns().size())
                << sheet.Name << " row " << id;
            for (const ColumnSpec& column : sheet.Columns) {
                platform::LogCapture log;
                const std::string cell = table->GetValue(id, column.Name);
                EXPECT_TRUE(log.Entries().empty()) << sheet.Name << " row " << id;
                const std::string where = sheet.Name + " row " + std::to_string(id) + " \"" +
                                          column.Name + "\": \"" + cell + "\"";
                switch (column.Type) {
                    case ValueType::Integer:
                        EXPECT_TRUE(ParseInt(cell)) << where;
                        break;
                    case ValueType::Decimal:
                        EXPECT_TRUE(ParseFloat(cell)) << where;
                        break;
                    case ValueType::LevelList: {
                        const auto pieces = Split(cell);
                        EXPECT_EQ(pieces.size(), static_cast<std::size_t>(UPGRADE_LEVELS)) << where;
                        for (const std::string& piece : pieces)
                            EXPECT_TRUE(ParseFloat(piece)) << where;
                        break;
                    }
                    case ValueType::IntegerList:
                        for (const std::string& piece : Split(cell))
                            EXPECT_TRUE(ParseInt(piece)) << where;
                        break;
                    case ValueType::Keyword:
                        EXPECT_TRUE(DESIGNER_KEYWORDS.at(column.Name).count(cell)) << where;
                        break;
                    case ValueType::Text:
                        EXPECT_FALSE(cell.empty()) << where;
                        break;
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

TEST_F(ShippedSheetsTest, EveryReferenceNamesAnExistingRow) {
    const Definition& level = definitions->Level;
    for (int id : level.GetKeys()) {
        std::vector<std::string> waveColumns;
        for (int n = 1; n <= Columns::LEVEL_WAVES; ++n)
            waveColumns.push_back(Columns::WaveNumber(n));
        waveColumns.emplace_back(Columns::RepeatingWave);
        for (const std::string& column : waveColumns) {
            const int wave = level.GetInt(id, column);
            if (wave != 0) {
                EXPECT_TRUE(definitions->EnemyWave.HasRow(wave)) << "Level " << id << " " << column;
            }
        }
    }
    for (int wave : definitions->EnemyWave.GetKeys()) {
        for (int n = 1; n <= Columns::WAVE_SLOTS; ++n) {
            const int group = definitions->EnemyWave.GetInt(wave, Columns::EnemyGroup(n));
            if (group != 0) {
                EXPECT_TRUE(definitions->EnemyGroup.HasRow(group))
                    << "wave " << wave << " slot " << n;
            }
        }
    }
    for (int group : definitions->EnemyGroup.GetKeys()) {
        EXPECT_TRUE(
            definitions->Enemy.HasRow(definitions->EnemyGroup.GetInt(group, Columns::EnemyId)))
            << "group " << group;
    }
    for (int card : definitions->Cards.GetKeys()) {
        const bool tower = definitions->Cards.GetValue(card, Columns::Type) == "Tower";
        const Definition& target = tower ? definitions->Tower : definitions->Blockers;
        EXPECT_TRUE(target.HasRow(definitions->Cards.GetInt(card, Columns::ObjectId)))
            << "card " << card;
    }
}

}  // namespace
}  // namespace game
