// A sped-up game runs the steps of a normal one: at time scale n each frame is n steps of the
// 1x step, so a faster game takes exactly the same steps, and draws once a frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {
namespace {

class StepProbe : public Component {
public:
    std::vector<float> steps;
    void Update() override { steps.push_back(GetEngine().GetTime().deltaTime); }
};

class DrawCounter : public EngineService {
public:
    explicit DrawCounter(Engine&) {}
    void OnDraw() override { ++draws; }
    int draws = 0;
};

TEST(EngineStepsTest, EachFrameRunsTheTimeScaleRoundedUpInStepsOfTheNormalLength) {
    struct Case {
        float scale;
        int steps;
        float stepDelta;
    };
    const float frame = 1.0f / 60.0f;
    for (const Case& c :
         {Case{1.0f, 1, frame}, Case{2.0f, 2, frame}, Case{4.0f, 4, frame},
          Case{0.5f, 1, frame * 0.5f}, Case{0.0f, 1, 0.0f}, Case{2.5f, 3, frame * 2.5f / 3.0f}}) {
        SCOPED_TRACE(c.scale);
        Engine engine;
        auto& probe = engine.CreateObject("Probe").AddComponent<StepProbe>();
        auto& draws = engine.Service<DrawCounter>();
        engine.RunFrames(1);
        probe.steps.clear();
        engine.GetTime().timeScale = c.scale;
        const float unscaledBefore = engine.GetTime().unscaledTime;
        engine.RunFrames(3);
        ASSERT_EQ(probe.steps.size(), static_cast<size_t>(3 * c.steps));
        for (float step : probe.steps)
            EXPECT_FLOAT_EQ(step, c.stepDelta);
        EXPECT_FLOAT_EQ(engine.GetTime().unscaledTime - unscaledBefore, 3.0f * frame)
            << "real time does not speed up";
        EXPECT_EQ(draws.draws, 4) << "one draw a frame";
    }
}

}  // namespace
}  // namespace platform
