/*
 * Checks the easing curves at their ends, beyond them and at their middle.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace platform {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on InOutSine being the last enumerator; a curve added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutSine); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << i;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << i;
        // Out of range progress is clamped.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << i;
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << i;
    }
}

TEST(EaseTest, CurvesHaveTheirShapeHalfway) {
    struct Case {
        Ease ease;
        float half;
    };
    // Worked at 0.5: InQuart is 0.5^4 = 0.0625 and InExpo 2^-5 = 0.03125. Each Out curve mirrors
    // its In curve, so OutQuart is 1 - 0.0625 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.5f},      {Ease::OutQuad, 0.75f},    {Ease::InQuad, 0.25f},
        {Ease::InQuart, 0.0625f},  {Ease::OutQuart, 0.9375f}, {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f}, {Ease::InOutQuart, 0.5f},  {Ease::InOutExpo, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace platform
