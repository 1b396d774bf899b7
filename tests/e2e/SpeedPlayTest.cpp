// The HUD's speed button end to end: a level played at 4x reaches the state it reaches at 1x
// at the same game time, in a quarter of the frames, while the interface keeps its own pace.
#include <gtest/gtest.h>

#include "support/PlayFixture.h"

namespace testing_support {
namespace {

// The speed button's centre in canvas units, origin bottom left: left of the tutorial and
// pause buttons in the top-right corner.
constexpr const char* kSpeedButton = "1533 1002";

class SpeedPlayTest : public PlayFixture {};

TEST_F(SpeedPlayTest, AFourTimesRunReportsWhatTheNormalRunDoesAtTheSameGameTime) {
    const Cell gas = Resource(Layout(3), "Gas");
    const std::string play = Taps(gas, 3, 0.5f, 9.0f);
    const json normal = Play(3, play, 45.0f);
    ASSERT_GT(normal["enemies"]["spawned"].get<int>(), 0) << "a wave came";
    ASSERT_GT(normal["gas"].get<int>(), 0);

    // Twice on the button: 2x, then 4x. At 1x the same frame budget would end near 13 s.
    const std::string twice =
        std::string("0.1 tap-screen ") + kSpeedButton + "\n0.2 tap-screen " + kSpeedButton + "\n";
    const json quick = Play(3, twice + play, 45.0f, "--frames 800");
    EXPECT_NEAR(quick["seconds"].get<float>(), 45.0f, 0.02f) << "it ran at 4x";
    EXPECT_EQ(quick, normal);
    if (quick != normal) {
        for (auto it = normal.begin(); it != normal.end(); ++it)
            EXPECT_EQ(quick[it.key()], it.value()) << it.key();
    }

    // Three presses come back to 1x: the budget now ends the run early.
    const json back =
        Play(3, twice + "0.3 tap-screen " + kSpeedButton + "\n" + play, 45.0f, "--frames 800");
    EXPECT_LT(back["seconds"].get<float>(), 20.0f);
}

}  // namespace
}  // namespace testing_support
