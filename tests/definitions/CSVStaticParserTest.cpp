/*
 * Runs small sheets through ParseCSV and compares the rows and the number of "no values" warnings
 * with a table of cases. Separate tests cover the error for a repeated first cell and the two text
 * helpers: one replaces quoted commas and line feeds with marks, the other turns such marks back
 * into characters.
 */
#include "definitions/CSVStaticParser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace game {
namespace {

using Rows = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores. The warnings are an exact count, so an extra one fails the case too.
struct GrammarCase {
    const char* name;
    std::string text;
    Rows rows;
    int warnings;
};

// Turns the rows into plain pairs, in sheet order, so that one EXPECT_EQ can compare and print
// them.
Rows Flatten(const CSVData& p_data) {
    Rows rows;
    for (const CSVRow& row : p_data)
        rows.emplace_back(row.Key, row.Values);
    return rows;
}

class CSVGrammarTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(CSVGrammarTest, ParsesAsTheSheetGrammarSays) {
    const GrammarCase& c = GetParam();
    platform::LogCapture log;
    EXPECT_EQ(Flatten(CSVStaticParser::ParseCSV(c.text)), c.rows);
    EXPECT_EQ(log.Count("Invalid GoogleSheet data no values."), c.warnings);
}

// In the quoted CRLF case the row is cut at the carriage return: row 1 keeps x, the leftover y is
// a single-cell line and warns, and the empty line after the last break warns again, which makes
// 2. Dropped empty cells move later values left: "3,,7," leaves 7 as the first value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CSVGrammarTest,
    testing::Values(
        GrammarCase{"final_break_warns_once",
                    "ID,Name,Cost\n1,Rifle,10\n2,Cannon,25\n",
                    {{"ID", {"Name", "Cost"}}, {"1", {"Rifle", "10"}}, {"2", {"Cannon", "25"}}},
                    1},
        GrammarCase{"quoted_commas_stay_in_one_cell",
                    "ID,A\n1,\"1,2,3\"",
                    {{"ID", {"A"}}, {"1", {"1,2,3"}}},
                    0},
        GrammarCase{"quoted_line_feed_stays_in_the_cell",
                    "ID,A,B\n1,\"x\ny\",z",
                    {{"ID", {"A", "B"}}, {"1", {"x\ny", "z"}}},
                    0},
        GrammarCase{"quoted_crlf_breaks_the_row_at_the_cr",
                    "ID,A\r\n1,\"x\r\ny\"\r\n",
                    {{"ID", {"A"}}, {"1", {"x"}}},
                    2},
        GrammarCase{"doubled_quotes_read_as_apostrophe",
                    "ID,A,B\n1,\"say \"\"hi\"\"\",it\"\"s",
                    {{"ID", {"A", "B"}}, {"1", {"say 'hi'", "it's"}}},
                    0},
        GrammarCase{"backslashes_disappear", "ID,A\n1,a\\b\\", {{"ID", {"A"}}, {"1", {"ab"}}}, 0},
        GrammarCase{"br_and_c_are_decoded",
                    "ID,A,B\n1,x<br>y,a<c>b",
                    {{"ID", {"A", "B"}}, {"1", {"x\ny", "a,b"}}},
                    0},
        GrammarCase{
            "empty_cells_are_dropped", "ID,A,B\n3,,7,", {{"ID", {"A", "B"}}, {"3", {"7"}}}, 0},
        GrammarCase{
            "single_cell_line_is_skipped", "Title\nID,A\n1,x", {{"ID", {"A"}}, {"1", {"x"}}}, 1},
        GrammarCase{"four_line_break_forms",
                    "ID,A\r\n1,a\n\r2,b\n3,c\r4,d",
                    {{"ID", {"A"}}, {"1", {"a"}}, {"2", {"b"}}, {"3", {"c"}}, {"4", {"d"}}},
                    0},
        GrammarCase{
            "cr_lf_cr_leaves_an_empty_line", "ID,A\r\n\r1,a", {{"ID", {"A"}}, {"1", {"a"}}}, 1},
        GrammarCase{"blank_cells_are_kept", "ID,A\n1, x ", {{"ID", {"A"}}, {"1", {" x "}}}, 0}),
    [](const testing::TestParamInfo<GrammarCase>& p_info) { return p_info.param.name; });

// FAIL ends the test if the parse returns normally, and an exception of another type is not caught
// here, so it fails the test as well.
TEST(CSVStaticParserTest, DuplicateFirstCellFailsTheSheetNamingTheLine) {
    try {
        CSVStaticParser::ParseCSV("ID,A\n1,\"a\nb\"\n2,c\n1,d\n");
        FAIL() << "a repeated first cell must not load";
    } catch (const CSVError& e) {
        // Line 5 of the file: the quoted line feed still counts as a line.
        EXPECT_NE(std::string(e.what()).find("line 5"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"1\""), std::string::npos) << e.what();
    }
}

// Inside quotes a comma becomes <c> and a line feed <br>; a doubled quote becomes an apostrophe.
// Text without quotes comes back unchanged, its final line feed included.
TEST(CSVStaticParserTest, ReformatLeavesNoDoubleQuote) {
    EXPECT_EQ(CSVStaticParser::ReformatReturnsInCSV("a,\"b,c\nd\",\"\"e"), "a,b<c>c<br>d,'e");
    EXPECT_EQ(CSVStaticParser::ReformatReturnsInCSV("plain,text\n"), "plain,text\n");
}

// However many quotes stand at the ends, they go, while the one between a and b stays.
TEST(CSVStaticParserTest, DecodeTrimsQuotesOnlyAtTheEnds) {
    EXPECT_EQ(CSVStaticParser::DecodeSpecialCharsFromCSV("\"\"a\"b\"\""), "a\"b");
    EXPECT_EQ(CSVStaticParser::DecodeSpecialCharsFromCSV("x<br>y<c>z\\"), "x\ny,z");
}

}  // namespace
}  // namespace game
