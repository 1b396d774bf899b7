// A damaged balance sheet stops the game at start-up with every problem named, and the
// designers' --check-assets command finds the same problems without starting a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

using testing_support::GameRun;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

// Every cell after the id of every data line replaced with p_cell.
std::string EveryValue(const std::string& p_text, const std::string& p_cell) {
    // The header line is copied whole. In the data lines only the id survives, followed by one
    // p_cell for each comma, so with "-5" the line "7,a,b" becomes "7,-5,-5" and the row keeps its
    // cell count. The text's closing newline makes end + 1 equal the size, which ends the loop.
    std::string out;
    std::size_t start = 0;
    for (int line = 0; start < p_text.size(); ++line) {
        std::size_t end = p_text.find('\n', start);
        const std::string text = p_text.substr(start, end - start);
        if (line == 0) {
            out += text;
        } else {
            // A line without a comma leaves comma at npos: substr then copies the line whole and
            // the loop adds nothing.
            const std::size_t comma = text.find(',');
            out += text.substr(0, comma);
            for (std::size_t c = comma; c != std::string::npos; c = text.find(',', c + 1))
                out += "," + p_cell;
        }
        out += "\n";
        start = end + 1;
    }
    return out;
}

// UTF-16 little-endian with its byte-order mark, for ASCII text: each byte is followed by a zero
// byte, so "A" becomes 41 00. The braced list appends both characters, where a plain C string
// would end at the zero.
std::string ToUtf16(const std::string& p_text) {
    std::string out = "\xff\xfe";
    for (char c : p_text)
        out += {c, '\0'};
    return out;
}

// GoogleTest builds a new fixture for each test, so each test damages its own copy of the assets
// and the source folder is only read.
class DamagedSheetsTest : public testing::Test {
protected:
    DamagedSheetsTest() {
        std::filesystem::copy(ZD_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    }

    std::filesystem::path Sheet(const std::string& p_name) const {
        return assets / "Definitions" / (p_name + ".csv");
    }

    // The player's data goes under the temporary folder too, so a boot neither reads nor changes
    // data kept elsewhere.
    GameRun Boot() const {
        return RunGame("--headless --frames 5 --data-dir " + Quoted(folder.Path() / "data") +
                       " --assets " + Quoted(assets));
    }

    // Must stay declared before assets, whose initialiser calls folder.Path(); members are
    // initialised in order of declaration, and both are ready before the constructor's body copies
    // into them.
    testing_support::TempFolder folder;
    std::filesystem::path assets = folder.Path() / "assets";
};

// One sheet is damaged at a time and put back after its boot, so each case's message comes from
// its own damage. The last boot, with every sheet restored, must succeed, which shows that the
// failures came from the damage and not from the copied folder.
TEST_F(DamagedSheetsTest, EachDamagedSheetStopsStartUpNamingItsProblem) {
    struct Case {
        const char* what;
        std::string sheet;
        // Takes the shipped text and returns the damaged one. The NUL case has to return a
        // std::string with an explicit length, since a C string of NULs would convert to an empty
        // text.
        std::function<std::string(const std::string&)> damage;
        // Searched for as a part of the output, so it may stop where a message goes on to details
        // that depend on the sheet, as "the row holds " does.
        std::string expected;
    };
    const std::string level = ReadFile(Sheet("Level"));
    const std::string levelCut = level.substr(0, level.size() / 2);
    const Case cases[] = {
        {"empty", "Tower", [](auto&) { return ""; }, "Sheet Tower: the sheet is empty"},
        {"header only", "Blockers", [](auto& t) { return t.substr(0, t.find('\n') + 1); },
         "Sheet Blockers: the sheet has a header but no data rows"},
        {"cut in half", "Level", [](auto& t) { return t.substr(0, t.size() / 2); },
         "Sheet Level, line " +
             std::to_string(1 + std::count(levelCut.begin(), levelCut.end(), '\n')) +
             ": the row holds "},
        {"full of NULs", "Enemy", [](auto&) { return std::string(4096, '\0'); },
         "Sheet Enemy, line 1: the text holds NUL bytes, so it is not UTF-8 text"},
        {"text in every number cell", "EnemyGroup", [](auto& t) { return EveryValue(t, "lots"); },
         "Sheet EnemyGroup, line 2, column \"Enemy ID\": \"lots\" is not an integer"},
        {"-5 in every number cell", "EnemyGroup", [](auto& t) { return EveryValue(t, "-5"); },
         "Sheet EnemyGroup, line 21, column \"Number Of Enemies\": \"-5\" is negative"},
        {"UTF-16", "Chests", [](auto& t) { return ToUtf16(t); },
         "Sheet Chests: the text is UTF-16 (it starts with a UTF-16 byte-order mark)"},
    };
    for (const Case& c : cases) {
        const std::string shipped = ReadFile(Sheet(c.sheet));
        WriteFile(Sheet(c.sheet), c.damage(shipped));
        const GameRun run = Boot();
        // Restored before the next case begins; otherwise the damage would pile up and the final
        // boot would fail.
        WriteFile(Sheet(c.sheet), shipped);

        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
        // The text stops just before the number of problems, which differs between the cases.
        EXPECT_NE(run.output.find("Initialization failed: The definition sheets have "),
                  std::string::npos)
            << c.what << "\n"
            << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_EQ(run.output.find("Scene loaded: LevelScene"), std::string::npos) << c.what;
        // The character overload looks for a real NUL byte; a "\0" literal would count as an empty
        // string and be found at once. It matters most for the NUL and UTF-16 cases, whose sheets
        // contain such bytes.
        EXPECT_EQ(run.output.find('\0'), std::string::npos) << c.what << ": raw bytes in the log";
    }
    const GameRun repaired = Boot();
    EXPECT_EQ(repaired.exitCode, 0) << repaired.output;
}

// With no display at all: the check opens no window.
TEST_F(DamagedSheetsTest, CheckAssetsPrintsEveryProblemAndExitsWithOne) {
    // The undamaged copy is checked first, so the problems found further down come from the two
    // sheets changed in between.
    const GameRun clean = RunGame("--check-assets " + Quoted(assets), "env -u DISPLAY");
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_EQ(clean.output, "No problems found in " + assets.string() + "\n");

    const std::string tower = ReadFile(Sheet("Tower"));
    // Keeps the header and gives it a single row of 11 cells, with a negative cost. As tower 1 is
    // the only one left, the cards that point to towers 2, 3 and 4 become problems as well.
    WriteFile(Sheet("Tower"), tower.substr(0, tower.find('\n') + 1) +
                                  "1,Gun,-20,Tower1,TowerMachineGun,3.0,80,4,0.4,2,HitSparks\n");
    WriteFile(Sheet("Enemy"), ToUtf16(ReadFile(Sheet("Enemy"))));
    const GameRun damaged = RunGame("--check-assets " + Quoted(assets), "env -u DISPLAY");
    EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
    // The whole output is compared, so the order of the sheets and the total count too: two
    // problems in Tower, one in Enemy and three in Cards make 6.
    EXPECT_EQ(damaged.output,
              "Sheet Tower, line 2: the row holds 11 cells where the header has 12; an empty cell "
              "moves every later cell one column to the left\n"
              "Sheet Tower, line 2, column \"Tower Cost\": \"-20\" is negative\n"
              "Sheet Enemy: the text is UTF-16 (it starts with a UTF-16 byte-order mark), not "
              "UTF-8; save the sheet as UTF-8\n"
              "Sheet Cards, line 3, column \"Object ID\": \"2\" names no row of Tower (the card's "
              "Type is \"Tower\")\n"
              "Sheet Cards, line 4, column \"Object ID\": \"3\" names no row of Tower (the card's "
              "Type is \"Tower\")\n"
              "Sheet Cards, line 5, column \"Object ID\": \"4\" names no row of Tower (the card's "
              "Type is \"Tower\")\n"
              "6 problems found in " +
                  assets.string() + "\n");
}

TEST_F(DamagedSheetsTest, CheckAssetsReadsTheGamesOwnAssetsByDefault) {
    const GameRun run = RunGame("--check-assets", "env -u DISPLAY");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("No problems found in "), std::string::npos) << run.output;

    // The fixture creates no "none" folder. Exit code 2 keeps a missing folder apart from 1, which
    // means that problems were found.
    const GameRun missing = RunGame("--check-assets " + Quoted(folder.Path() / "none"));
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("Assets folder not found"), std::string::npos) << missing.output;
}

}  // namespace
