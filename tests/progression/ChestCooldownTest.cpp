/*
 * Checks the seconds left on a chest's cooldown with the current time passed in, which makes each
 * case exact, and the real clock only against wide bounds.
 */
#include "progression/ChestCooldown.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(ChestCooldownTest, CountsFromTheStampOrFromNowWhenTheStampLiesAhead) {
    constexpr std::int64_t kNow = 1'800'000'000;
    struct Case {
        const char* what;
        std::vector<ChestTimestamp> stamps;
        int cooldown;
        std::int64_t left;
    };
    // 100 s into 3700 s leaves 3600. A stamp 1,000,000 s ahead would leave 1,003,700, so the
    // result is held at the cooldown. Subtracting the smallest 64-bit stamp from kNow would
    // overflow, yet the answer must be 0.
    const Case cases[] = {
        {"100 s into 3,700 s", {{2, kNow - 100}}, 3700, 3600},
        {"over", {{2, kNow - 4000}}, 3700, 0},
        {"no cooldown", {{2, kNow}}, 0, 0},
        {"a negative cooldown", {{2, kNow}}, -5, 0},
        {"never opened", {}, 3700, 0},
        {"another chest's stamp", {{3, kNow}}, 3700, 0},
        {"the first stamp of the chest counts", {{2, kNow - 100}, {2, kNow}}, 3700, 3600},
        {"the clock was set back", {{2, kNow + 1'000'000}}, 3700, 3700},
        {"an edited file", {{2, std::numeric_limits<std::int64_t>::min()}}, 3700, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChestCooldown::SecondsLeft(c.stamps, 2, c.cooldown, kNow), c.left) << c.what;
    }
}

TEST(ChestCooldownTest, NowIsWholeSecondsSince1970) {
    const std::int64_t now = ChestCooldown::Now();
    EXPECT_GT(now, 1'700'000'000);  // after November 2023
    EXPECT_LT(now, 4'102'444'800);  // before 2100
}

}  // namespace
}  // namespace game
