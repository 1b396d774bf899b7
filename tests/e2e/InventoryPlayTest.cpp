// Upgrades played through the interface only: cards given in the player's "Cards" file, the
// inventory opened from the home screen, a tower card and a blocker card upgraded by presses;
// then the next level's tower and blocker are built by taps and carry the upgraded stats.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

// The cell of a shipped sheet, quoted lists ("3,5,8,12") kept whole, as numbers.
std::vector<float> SheetList(const std::string& p_sheet, int p_id, const std::string& p_column) {
    // Prices and stats are read from the shipped sheets, so the tests' expectations follow a
    // change of balance.
    std::istringstream in(
        ReadFile(std::filesystem::path(ZD_SOURCE_ASSETS) / "Definitions" / (p_sheet + ".csv")));
    // Starts with one empty cell, so cells.back() is valid from the first character and a blank
    // line yields one empty cell. Quotes are dropped and only switch the meaning of commas:
    // 1,"3,5",x gives the three cells 1, 3,5 and x. Dropping '\r' lets the last column's name
    // match in a sheet with Windows line ends.
    auto split = [](const std::string& p_line) {
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (char c : p_line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                cells.emplace_back();
            else if (c != '\r')
                cells.back() += c;
        }
        return cells;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        // Ids are compared as text, so a blank line, whose only cell is empty, matches no id.
        if (cells.empty() || cells[0] != std::to_string(p_id))
            continue;
        // Bounded by both sizes, so a row shorter than the header is never read past its end.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            if (header[i] != p_column)
                continue;
            // "3,5,8,12" becomes four numbers and a plain "3" a list of one. An empty cell gives
            // an empty list, while a piece that is no number makes std::stof throw.
            std::vector<float> values;
            std::stringstream pieces(cells[i]);
            for (std::string piece; std::getline(pieces, piece, ',');)
                values.push_back(std::stof(piece));
            return values;
        }
    }
    // Marks the test as failed without ending it, so callers guard their indexes with at() or a
    // size assertion.
    ADD_FAILURE() << "no " << p_column << " for row " << p_id << " of " << p_sheet;
    return {};
}

// Successive runs within a test share one player folder, which is how an upgrade bought in one run
// reaches the level played in the next.
class InventoryPlayTest : public testing_support::PlayFixture {
protected:
    // A run on the player's data folder as it stands (never wiped), and its report.
    json Run(const std::string& p_arguments, const std::string& p_input, float p_seconds) {
        WriteFile(input, p_input);
        // The old report goes first, so a run that writes none cannot be judged by the report of
        // the run before.
        std::filesystem::remove(report);
        last = RunGame("--headless " + p_arguments + " --input " + Quoted(input.string()) +
                       " --seconds " + std::to_string(p_seconds) + " --report " +
                       Quoted(report.string()) + " --data-dir " + Quoted(player.string()));
        EXPECT_EQ(last.exitCode, 0) << last.output;
        return ReadReport();
    }
    // Every card at 0 but those given.
    void GiveCards(int p_tower, int p_blocker, int p_amount) {
        std::filesystem::create_directories(player);
        std::string cards = R"({"Cards":[)";
        // Writes the ids 1 to 7 in order, so card k stands at index k - 1 of the file's array. No
        // card has the id 0, so passing 0 for p_tower or p_blocker gives that kind no cards.
        for (int id = 1; id <= 7; ++id) {
            const int amount = id == p_tower || id == p_blocker ? p_amount : 0;
            cards += (id > 1 ? "," : "") + std::string(R"({"Id":)") + std::to_string(id) +
                     R"(,"Amount":)" + std::to_string(amount) + "}";
        }
        WriteFile(player / "Cards", cards + "]}");
    }

    // The base class's folder is already built when this initialiser runs.
    std::filesystem::path player = folder.Path() / "player";
};

TEST_F(InventoryPlayTest, UpgradedCardsGiveTheNextLevelsTowerAndBlockerTheirStats) {
    // Card 1 upgrades tower 1, card 5 blocker 1.
    constexpr int kCopies = 40;
    GiveCards(1, 5, kCopies);
    // Entry 0 is the price of the first upgrade, the only one bought here for each card.
    const int towerPrice = static_cast<int>(SheetList("Cards", 1, "Upgrade").at(0));
    const int blockerPrice = static_cast<int>(SheetList("Cards", 5, "Upgrade").at(0));
    // Each Confirm applies to the card pressed just before it, so the order of the presses
    // matters. The last one, at 6.5, leaves time before the run ends at 8 seconds.
    const json home = Run("",
                          "0.5 press HomeScreen/InventoryButton\n"
                          "2 press InventoryScreen/Card1/Button\n"
                          "3.5 press UpgradeScreen/Confirm\n"
                          "5 press InventoryScreen/Card5/Button\n"
                          "6.5 press UpgradeScreen/Confirm\n",
                          8.0f);
    EXPECT_TRUE(home["inputWarnings"].empty()) << home["inputWarnings"];
    EXPECT_EQ(home["cards"]["1"], kCopies - towerPrice);
    EXPECT_EQ(home["cards"]["5"], kCopies - blockerPrice);
    EXPECT_EQ(home["upgrades"]["towers"]["1"], 1);
    EXPECT_EQ(home["upgrades"]["blockers"]["1"], 1);
    EXPECT_EQ(home["upgrades"]["towers"]["2"], 0);
    EXPECT_EQ(home["screens"], json::array({"InventoryScreen"})) << home["screens"];
    // The files are checked as well as the report, because the next run starts from what was
    // saved. Indexes 0 and 4 are cards 1 and 5.
    const json cards = json::parse(ReadFile(player / "Cards"));
    EXPECT_EQ(cards["Cards"][0]["Amount"], kCopies - towerPrice) << cards;
    EXPECT_EQ(cards["Cards"][4]["Amount"], kCopies - blockerPrice) << cards;
    const json level = json::parse(ReadFile(player / "Level"));
    // The lists must match exactly, so an entry for any other tower or blocker would fail here.
    EXPECT_EQ(level["TowerUpgrades"], json::parse(R"([{"TowerId":1,"Upgrade":1}])")) << level;
    EXPECT_EQ(level["BlockerUpgrades"], json::parse(R"([{"BlockerId":1,"Upgrade":1}])")) << level;

    // The next level: tower 1 on the slot the first wave comes by, blocker 1 on free ground.
    const json layout = Run("--level 3", "", 0.0f);
    const Cell slot = SlotNearestSpawn(layout);
    const Cell supplies = Resource(layout, "Supplies");
    const Cell base{layout["base"][0], layout["base"][1]};
    // Two rows from the base, on the side away from the supplies: with the base in row 5, supplies
    // in row 3 give row 7, and supplies in row 5 or above give row 3.
    const Cell ground{base.column, base.row + (supplies.row < base.row ? 2 : -2)};
    const json run = Run("--level 3",
                         "0.5 tap " + slot.Text() + "\n1.5 choose-tower 1\n2.5 tap " +
                             ground.Text() + "\n3.5 choose-blocker 1\n",
                         20.0f);
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    // The lists are indexed by the number of upgrades: entry 0 is the plain stat, entry 1 the one
    // expected after a single upgrade.
    const std::vector<float> damage = SheetList("Tower", 1, "Tower Damage");
    const std::vector<float> health = SheetList("Blockers", 1, "Blocker Health");
    // Assertions, not expectations: the test has to stop before it reads entry 1 of a shorter
    // list.
    ASSERT_GE(damage.size(), 2u);
    ASSERT_GE(health.size(), 2u);
    ASSERT_NE(damage[0], damage[1]) << "the sheet must tell the first upgrade apart";
    ASSERT_NE(health[0], health[1]) << "the sheet must tell the first upgrade apart";
    // Without this flag the loop would pass when no finished tower stands on the slot, since its
    // checks would never run.
    bool towerBuilt = false;
    for (const json& tower : run["towers"]) {
        if (!(slot == tower["cell"]) || !tower["built"].get<bool>())
            continue;
        towerBuilt = true;
        EXPECT_EQ(tower["id"], 1);
        EXPECT_FLOAT_EQ(tower["damage"].get<float>(), damage[1]) << tower;
    }
    EXPECT_TRUE(towerBuilt) << run["towers"];
    // Also guards the index 0 on the next line.
    ASSERT_EQ(run["blockers"].size(), 1u) << run["blockers"];
    EXPECT_FLOAT_EQ(run["blockers"][0]["maxHp"].get<float>(), health[1]) << run["blockers"];
    EXPECT_EQ(run["upgrades"]["towers"]["1"], 1) << "the upgrade stays";
}

// Card 2 has no copies, so its press must not open the upgrade screen; the next press still goes
// to the inventory. Card 1 could be upgraded, but its screen is closed without confirming.
TEST_F(InventoryPlayTest, ClosingTheScreensSpendsNothingAndLeadsBackHome) {
    GiveCards(1, 0, 40);
    const json run = Run("",
                         "0.5 press HomeScreen/InventoryButton\n"
                         "2 press InventoryScreen/Card2/Button\n"  // none owned: it shakes
                         "3 press InventoryScreen/Card1/Button\n"
                         "4.5 press UpgradeScreen/Close\n"
                         "6 press InventoryScreen/Close\n",
                         8.0f);
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_EQ(run["screens"], json::array({"HomeScreen"})) << run["screens"];
    EXPECT_EQ(run["cards"]["1"], 40);
    EXPECT_EQ(run["upgrades"]["towers"]["1"], 0);
    // The Level file may be absent or present without an upgrade; both pass. The existence test
    // comes first, so an absent file is not read.
    EXPECT_FALSE(std::filesystem::exists(player / "Level") &&
                 ReadFile(player / "Level").find("\"Upgrade\":1") != std::string::npos);
}

}  // namespace
