/*
 * Loads sheet text through ParseCSV into a Definition, so each case covers the parser and the
 * table together. Values are then looked up by integer row id and column name, and a LogCapture
 * tells a silent miss from a reported error. An id that is not a valid int makes Load throw
 * instead.
 */
#include "definitions/Definition.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace game {
namespace {

// The name is what the error messages carry. Exceptions from the parse or the load pass through to
// the caller.
Definition LoadSheet(const std::string& p_text, const std::string& p_name = "Guns") {
    Definition table(p_name);
    table.Load(CSVStaticParser::ParseCSV(p_text));
    return table;
}

TEST(DefinitionTest, NumbersColumnsAndAnswersByRowAndColumn) {
    platform::LogCapture log;
    const Definition table = LoadSheet("ID,Name,Cost\n1,Rifle,10\n2,Cannon,25\n");
    // The comparator is part of the map's type, so it has to match that of GetCSVColumns for the
    // comparison to compile.
    const std::map<std::string, int, std::less<>> columns{{"ID", 0}, {"Name", 1}, {"Cost", 2}};
    EXPECT_EQ(table.GetCSVColumns(), columns);
    EXPECT_EQ(table.GetValue(2, "Cost"), "25");
    EXPECT_EQ(table.GetValue(1, "Name"), "Rifle");
    EXPECT_EQ(table.GetKeys(), (std::vector<int>{1, 2}));
    // The line feed at the end of the sheet has already caused a warning during the load, so the
    // log is emptied before the silent miss is checked.
    log.Clear();
    EXPECT_EQ(table.GetValue(3, "Cost"), "");
    EXPECT_TRUE(log.Entries().empty()) << "a missing row is not an error";
}

// The text " 05 " differs from "5", so the parser sees no repeated first cell, yet both read as
// the integer 5. The later row replaces the value but keeps the first one's place, which gives the
// keys 5, 2.
TEST(DefinitionTest, KeepsSheetOrderAndLetsALaterRowReplaceAnEarlierOne) {
    const Definition table = LoadSheet("ID,A\n5,x\n+2,y\n 05 ,z\n");
    EXPECT_EQ(table.GetKeys(), (std::vector<int>{5, 2}));
    EXPECT_EQ(table.GetValue(5, "A"), "z");
    EXPECT_EQ(table.GetValue(2, "A"), "y");
}

// The two A columns are numbers 1 and 2; the name ends up at 2, so the lookup reads y and x cannot
// be reached by name.
TEST(DefinitionTest, RepeatedColumnNameKeepsTheLaterNumber) {
    const Definition table = LoadSheet("ID,A,A\n1,x,y\n");
    EXPECT_EQ(table.GetCSVColumns().at("A"), 2);
    EXPECT_EQ(table.GetValue(1, "A"), "y");
}

struct BadLookup {
    const char* name;
    int id;
    const char* column;
};

class DefinitionBadLookupTest : public testing::TestWithParam<BadLookup> {};

// An empty cell moves 7 to column A, so B lies past the end of row 3.
TEST_P(DefinitionBadLookupTest, LogsOneErrorNamingSheetRowAndColumn) {
    const Definition table = LoadSheet("ID,A,B\n3,,7\n4,1,2\n");
    // Opened after the load, so the warning for the sheet's final line feed does not count towards
    // the single entry expected below.
    platform::LogCapture log;
    EXPECT_EQ(table.GetValue(GetParam().id, GetParam().column), "");
    ASSERT_EQ(log.Entries().size(), 1u);
    const platform::LogEntry& entry = log.Entries().front();
    EXPECT_EQ(entry.level, platform::LogLevel::Error);
    EXPECT_NE(entry.message.find("Guns"), std::string::npos) << entry.message;
    EXPECT_NE(entry.message.find("row " + std::to_string(GetParam().id)), std::string::npos)
        << entry.message;
    EXPECT_NE(entry.message.find(std::string("\"") + GetParam().column + "\""), std::string::npos)
        << entry.message;
    // The table is untouched.
    EXPECT_EQ(table.GetValue(3, "A"), "7");
    EXPECT_EQ(table.GetValue(4, "B"), "2");
}

// ID is listed among the columns as number 0, but GetValue still refuses it. Row 3 holds one value
// after its id, so column number 2, B, is past its end.
INSTANTIATE_TEST_SUITE_P(Cases, DefinitionBadLookupTest,
                         testing::Values(BadLookup{"unknown_column", 4, "Price"},
                                         BadLookup{"id_column", 4, "ID"},
                                         BadLookup{"past_a_short_row", 3, "B"}),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST(DefinitionTest, NonIntegerRowIdFailsTheLoadNamingSheetAndLine) {
    Definition table("Guns");
    try {
        table.Load(CSVStaticParser::ParseCSV("ID,A\n1,x\nabc,y\n"));
        FAIL() << "a non-integer id must not load";
    } catch (const DefinitionError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Guns"), std::string::npos) << message;
        EXPECT_NE(message.find("line 3"), std::string::npos) << message;
        EXPECT_NE(message.find("abc"), std::string::npos) << message;
    }
    // Row 1 was valid and came before the bad id, yet it is not kept either.
    EXPECT_TRUE(table.GetKeys().empty());
}

// The id is one more than the largest 32-bit int, 2147483647.
TEST(DefinitionTest, OutOfRangeRowIdFailsTheLoad) {
    Definition table("Guns");
    EXPECT_THROW(table.Load(CSVStaticParser::ParseCSV("ID,A\n2147483648,x\n")), DefinitionError);
}

// The quoted lists stay whole in one cell. Damage has three values for five levels, so the last,
// 15, fills the other two; Upgrade at level 4 likewise gives its last piece, 8.
TEST(DefinitionTest, TypedReadersParseAndReportBadCells) {
    const Definition table =
        LoadSheet("ID,Speed,Health,Damage,Upgrade,Bad\n1,25,120.5,\"10,12,15\",\"2,4,8\",x\n");
    EXPECT_FLOAT_EQ(table.GetSpeed(1, "Speed"), 2.5f);
    EXPECT_FLOAT_EQ(table.GetFloat(1, "Health"), 120.5f);
    EXPECT_EQ(table.GetLevelValues(1, "Damage"), (std::array<float, 5>{10, 12, 15, 15, 15}));
    EXPECT_EQ(table.GetIntegerListValue(1, "Upgrade", 4), 8);

    platform::LogCapture log;
    // An unreadable cell gives the caller's default, here -1; the next call passes none and gets
    // 0. The two calls leave two log entries between them.
    EXPECT_EQ(table.GetInt(1, "Bad", -1), -1);
    EXPECT_EQ(table.GetInt(9, "Speed"), 0);
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "\"x\" is not an integer"));
}

}  // namespace
}  // namespace game
