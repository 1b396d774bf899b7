/*
 * Checks how CSVParser splits sheet text into column numbers, integer keys and row text that is
 * stored whole. The column numbers index the cells left after the id, so they depend on whether
 * the id is read from the row or counted.
 */
#include "definitions/CSVParser.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Columns are numbered after the id, so Name is 0, without its '@'. Row 3 keeps the carriage
// return that stood before its line feed.
TEST(CSVParserTest, IdsFromTheFirstCellAndRowsLeftUnsplit) {
    CSVParser parser;
    parser.Set("ID;@Name;Cost\n3;Rifle;10\r\n7;Cannon;25\nignored;tail", u';', false);
    EXPECT_EQ(parser.GetCSVColumns(), (std::map<std::string, int>{{"Name", 0}, {"Cost", 1}}));
    EXPECT_EQ(parser.GetKeys(), (std::vector<int>{3, 7}));
    EXPECT_EQ(parser.GetCSVData().at(3), "Rifle;10\r");
    EXPECT_EQ(parser.GetCSVData().at(7), "Cannon;25");
}

// The ids are counted from 1, so no cell is taken off the row and A stays column 0.
TEST(CSVParserTest, AutoIncrementNumbersTheRowsAndKeepsEveryColumn) {
    CSVParser parser;
    parser.Set("A,B\nx,1\ny,2\n", u',', true);
    EXPECT_EQ(parser.GetCSVColumns(), (std::map<std::string, int>{{"A", 0}, {"B", 1}}));
    EXPECT_EQ(parser.GetKeys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(parser.GetCSVData().at(2), "y,2");
}

TEST(CSVParserTest, LineWithoutAnIdIsSkipped) {
    CSVParser parser;
    parser.Set("ID,A\nnoseparator\n4,x\n", u',', false);
    EXPECT_EQ(parser.GetKeys(), (std::vector<int>{4}));
}

TEST(CSVParserTest, TextWithoutALineFeedHasNoColumns) {
    CSVParser parser;
    parser.Set("ID,A", u',', false);
    EXPECT_TRUE(parser.GetCSVColumns().empty());
    EXPECT_TRUE(parser.GetCSVData().empty());
}

}  // namespace
}  // namespace game
