/*
 * Initializes the definitions from a temporary copy of the sheets and turns the outcome into one
 * string that the tests compare. A test that needs a bad set replaces or removes a sheet first and
 * then calls Initialize, since the files are read there. The last test skips the files and hands
 * changed texts straight to LoadTables.
 */
#include "definitions/DefinitionsExtension.h"

#include <gtest/gtest.h>

#include <fstream>

#include "definitions/SheetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// A copy of the shipped sheets that a test may spoil.
class DefinitionsExtensionTest : public testing::Test {
protected:
    // The sheets are copied before the engine is created, because the engine is given this folder
    // as its assets.
    DefinitionsExtensionTest() {
        std::filesystem::copy(std::filesystem::path(ZD_SOURCE_ASSETS) / "Definitions",
                              assets.Path() / "Definitions");
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{assets.Path(), assets.Path() / "data", 1, true});
        definitions = &engine->CreateObject("Definitions").AddComponent<DefinitionsExtension>();
    }

    // Replaces the whole sheet. Binary mode keeps the line breaks exactly as the test wrote them,
    // and the temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    void WriteSheet(const std::string& p_name, const std::string& p_text) {
        std::ofstream(assets.Path() / "Definitions" / (p_name + ".csv"), std::ios::binary)
            << p_text;
    }

    // The failure text, or "completed".
    std::string Initialize() {
        std::string result;
        // The callbacks write to a local by reference, so they have to run before Initialize
        // returns. If neither did, the result would be empty and match no expected text.
        definitions->Initialize([&] { result = "completed"; },
                                [&](const std::string& p_error) { result = p_error; });
        return result;
    }

    // Declared before the engine so that it is destroyed after it; the folder outlasts the engine
    // that uses it.
    testing_support::TempFolder assets;
    std::unique_ptr<platform::Engine> engine;
    DefinitionsExtension* definitions = nullptr;
};

TEST_F(DefinitionsExtensionTest, LoadsTheElevenTables) {
    platform::LogCapture log;
    EXPECT_EQ(Initialize(), "completed");
    for (const SheetSpec& sheet : SheetCatalogue()) {
        const Definition* table = definitions->Find(sheet.Name);
        ASSERT_NE(table, nullptr) << sheet.Name;
        EXPECT_FALSE(table->GetKeys().empty()) << sheet.Name;
    }
    EXPECT_EQ(definitions->Tower.GetValue(1, "Tower Cost"), "20");
    // Each sheet ends with a line feed, which leaves one empty line.
    EXPECT_EQ(log.Count("Invalid GoogleSheet data no values."), 11);
}

// The message names the sheet by its resource path, without the .csv ending.
TEST_F(DefinitionsExtensionTest, MissingSheetFailsNamingIt) {
    std::filesystem::remove(assets.Path() / "Definitions" / "Enemy.csv");
    const std::string result = Initialize();
    EXPECT_NE(result, "completed");
    EXPECT_NE(result.find("Definitions/Enemy"), std::string::npos) << result;
}

TEST_F(DefinitionsExtensionTest, DuplicateRowFailsNamingSheetAndLine) {
    WriteSheet("Chests", "ID,Price\n1,0\n2,5\n2,7\n");
    const std::string result = Initialize();
    EXPECT_NE(result.find("Chests"), std::string::npos) << result;
    EXPECT_NE(result.find("line 4"), std::string::npos) << result;
}

TEST_F(DefinitionsExtensionTest, NonIntegerIdFailsNamingSheetAndLine) {
    WriteSheet("Cards", "ID,Name\n1,a\nseven,b\n");
    const std::string result = Initialize();
    EXPECT_NE(result.find("Cards"), std::string::npos) << result;
    EXPECT_NE(result.find("line 3"), std::string::npos) << result;
}

// Checking does not stop at the first bad cell: the negative price and the text count are both
// reported, joined in column order, and each is also logged as an entry of its own. Tower is
// undamaged but stays empty, because one bad sheet holds back the whole set.
TEST_F(DefinitionsExtensionTest, ADamagedSheetFailsNamingEveryProblemAndLoadsNoTable) {
    WriteSheet("Chests",
               "ID,Price,PriceType,Cooldown,Common Cards,Rare Cards\n1,-5,Coins,0,two,1\n");
    platform::LogCapture log;
    const std::string negative = "Sheet Chests, line 2, column \"Price\": \"-5\" is negative";
    const std::string text =
        "Sheet Chests, line 2, column \"Common Cards\": \"two\" is not an integer";
    EXPECT_EQ(Initialize(), "The definition sheets have 2 problems: " + negative + "; " + text);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, negative));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, text));
    EXPECT_TRUE(definitions->Tower.GetKeys().empty()) << "a failed set loads nothing";
}

TEST_F(DefinitionsExtensionTest, LoadingASheetThatIsNotUtf8TextSaysSo) {
    SheetTexts sheets = ReadSheets(engine->GetResources());
    // Builds little-endian UTF-16 by hand: the byte-order mark, then each character followed by a
    // zero byte. This is right only for ASCII text.
    std::string utf16 = "\xff\xfe";
    for (char c : sheets.at("Tower"))
        utf16 += {c, '\0'};
    sheets["Tower"] = utf16;
    EXPECT_EQ(definitions->LoadTables(sheets),
              "Sheet Tower: the text is UTF-16 (it starts with a UTF-16 byte-order mark), not "
              "UTF-8; save the sheet as UTF-8");
    sheets["Tower"] = "ID,Tower Cost\n1,\xc3\n";
    EXPECT_EQ(definitions->LoadTables(sheets),
              "Sheet Tower, line 2: the text holds the byte 0xc3, which is not UTF-8 there; save "
              "the sheet as UTF-8");
}

}  // namespace
}  // namespace game
