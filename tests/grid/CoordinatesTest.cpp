/*
 * Checks the arithmetic of grid coordinates and directions without building a grid. Two numbers
 * are stored and the third is derived so that the three add up to 0, which the printed form and
 * the distance both rely on.
 */
#include "grid/Coordinates.h"

#include <gtest/gtest.h>

#include "grid/Direction.h"

namespace game {
namespace {

TEST(CoordinatesTest, PrintsTheThreeCubeCoordinates) {
    EXPECT_EQ(Coordinates(3, 5).ToString(), "(3, 5, -8)");
    EXPECT_EQ(Coordinates(0, 0).ToString(), "(0, 0, 0)");
    EXPECT_EQ(Coordinates(-2, 7).ToString(), "(-2, 7, -5)");
    EXPECT_EQ(Coordinates(3, 5).ToStringOnSeparateLines(), "3\n5\n-8");
}

struct DistanceCase {
    Coordinates a, b;
    int expected;
};

// Half the sum of the three differences: (5, 2, -7) to (1, 9, -10) is (4 + 7 + 3) / 2 = 7. Steps
// with opposite signs partly cancel, so (0, 0) to (2, -1) is 2, not 3.
TEST(CoordinatesTest, DistanceIsHalfTheCubeDifferences) {
    const DistanceCase cases[] = {
        {{0, 0}, {2, -1}, 2}, {{0, 0}, {0, 0}, 0}, {{0, 0}, {1, 0}, 1},    {{0, 0}, {1, 1}, 2},
        {{0, 0}, {3, 4}, 7},  {{5, 2}, {1, 9}, 7}, {{-3, -3}, {3, 3}, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.DistanceTo(c.b), c.expected) << c.a.ToString() << " " << c.b.ToString();
        EXPECT_EQ(c.b.DistanceTo(c.a), c.expected);
    }
}

TEST(CoordinatesTest, FromOffsetCoordinatesKeepsThePairAndEqualityComparesBoth) {
    EXPECT_TRUE(Coordinates::FromOffsetCoordinates(4, -1).IsEqual(Coordinates(4, -1)));
    EXPECT_FALSE(Coordinates(4, 1).IsEqual(Coordinates(1, 4)));
    EXPECT_EQ(Coordinates(2, 3).Z(), -5);
}

TEST(DirectionTest, OppositePairsTheFourAxes) {
    const std::pair<Direction, Direction> pairs[] = {
        {Direction::NE, Direction::SW},
        {Direction::E, Direction::W},
        {Direction::SE, Direction::NW},
        {Direction::N, Direction::S},
    };
    for (auto [a, b] : pairs) {
        EXPECT_EQ(Opposite(a), b);
        EXPECT_EQ(Opposite(b), a);
    }
    // Opposite directions lie four values apart, as N = 3 and S = 7 do, and neighbour slots are
    // indexed by these values.
    EXPECT_EQ(static_cast<int>(Direction::S), 7);
    EXPECT_EQ(static_cast<int>(Direction::NW), 6);
}

}  // namespace
}  // namespace game
