/*
 * Checks the functions that turn the text of one cell into numbers. They treat bad text in
 * different ways: the float lists put 0 in place of a bad piece, ParseInt, ParseFloat and the
 * integer list give no value, and the wave time falls back to NEVER_SECONDS.
 */
#include "definitions/DefinitionValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

struct LevelListCase {
    std::string cell;
    std::array<float, UPGRADE_LEVELS> values;
};

class LevelListTest : public testing::TestWithParam<LevelListCase> {};

TEST_P(LevelListTest, ReadsExactlyFiveValues) {
    EXPECT_EQ(ReadLevelValues(GetParam().cell), GetParam().values) << GetParam().cell;
}

// A short list is filled up with its last piece. In "1,2," that piece is empty and reads as 0, so
// the rest are 0, while in "1,x,3" only the x becomes 0 and 3 is repeated. A sixth value is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelListTest,
    testing::Values(LevelListCase{"10,12,15", {10, 12, 15, 15, 15}},
                    LevelListCase{"", {0, 0, 0, 0, 0}}, LevelListCase{"7", {7, 7, 7, 7, 7}},
                    LevelListCase{"1,x,3", {1, 0, 3, 3, 3}}, LevelListCase{"1,2,", {1, 2, 0, 0, 0}},
                    LevelListCase{"0.4,0.35,0.3,0.3,0.25,9", {0.4f, 0.35f, 0.3f, 0.3f, 0.25f}}));

// Levels 3 and 4 are past the three pieces and read 8; a negative level reads the first piece, 2.
TEST(IntegerListTest, LastPieceServesPastTheEnd) {
    for (int level = 0; level < UPGRADE_LEVELS; ++level)
        EXPECT_EQ(ReadIntegerListValue("2,4,8", level), (std::array{2, 4, 8, 8, 8})[level]);
    EXPECT_EQ(ReadIntegerListValue("5", 3), 5);
    EXPECT_EQ(ReadIntegerListValue("2,4,8", -1), 2);
}

// Unlike the float lists, a bad piece does not turn into 0, so the caller can tell it from a real
// zero.
TEST(IntegerListTest, PieceThatIsNotAnIntegerIsNoValue) {
    EXPECT_EQ(ReadIntegerListValue("2,x,8", 1), std::nullopt);
    EXPECT_EQ(ReadIntegerListValue("2,1.5", 1), std::nullopt);
    EXPECT_EQ(ReadIntegerListValue("", 0), std::nullopt);
}

// Empty text counts as one empty piece, so the result holds one 0 and is not empty.
TEST(StringArrayToFloatsTest, OneValuePerPiece) {
    EXPECT_EQ(StringArrayToFloats("1.5,x,3"), (std::vector<float>{1.5f, 0.0f, 3.0f}));
    EXPECT_EQ(StringArrayToFloats(""), (std::vector<float>{0.0f}));
}

// Blanks around the number are accepted but not inside it. The largest int, 2147483647, is read,
// and one more gives no value instead of wrapping round.
TEST(ParseIntTest, AcceptsBlanksAndOneSignOnly) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"45", 45},
        {" 12 ", 12},
        {"+5", 5},
        {"-3", -3},
        {"\t7\r", 7},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseInt(text), expected) << '"' << text << '"';
}

// Exponents are accepted as long as the result fits a float: 1e3 does, 1e50 does not. The words
// nan and inf are refused, and a comma is not taken as a decimal point.
TEST(ParseFloatTest, ReadsDecimalsWithAPoint) {
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"2.5", 2.5f},         {" -0.5 ", -0.5f},      {"6", 6.0f},           {"1e3", 1000.0f},
        {"+.5", 0.5f},         {"", std::nullopt},     {"1,5", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"1e50", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseFloat(text), expected) << '"' << text << '"';
}

TEST(WaveTimeTest, ZeroNegativeOrUnreadableMeansNever) {
    EXPECT_FLOAT_EQ(ReadWaveTime("25.0"), 25.0f);
    EXPECT_FLOAT_EQ(ReadWaveTime("0"), NEVER_SECONDS);
    EXPECT_FLOAT_EQ(ReadWaveTime("-5"), NEVER_SECONDS) << "not a wave every frame";
    EXPECT_FLOAT_EQ(ReadWaveTime("0.0"), NEVER_SECONDS);
    EXPECT_FLOAT_EQ(ReadWaveTime("soon"), NEVER_SECONDS);
    EXPECT_FLOAT_EQ(ReadWaveTime(""), NEVER_SECONDS);
}

// The cell holds the speed times ten, so 25 becomes 2.5.
TEST(SpeedTest, SheetSpeedsAreTenths) {
    EXPECT_FLOAT_EQ(TenthsToSpeed(25), 2.5f);
    EXPECT_FLOAT_EQ(TenthsToSpeed(8), 0.8f);
}

}  // namespace
}  // namespace game
