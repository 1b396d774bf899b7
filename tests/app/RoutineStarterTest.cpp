/*
 * Checks that an engine hands out one routine starter, kept in the persistent scene, and that its
 * routines go on when another scene is unloaded.
 */
#include "app/RoutineStarter.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace game {
namespace {

// Never finishes: it adds one tick when started and one for each frame that resumes it.
platform::Routine Count(int& p_ticks) {
    for (;;) {
        ++p_ticks;
        co_await platform::NextFrame{};
    }
}

TEST(RoutineStarterTest, OneSharedStarterPerEngineThatSurvivesSceneChanges) {
    platform::Engine engine;
    engine.GetScenes().RegisterScene("Level", [](platform::Scene&) {});
    engine.GetScenes().LoadScene("Level");
    IRoutineStarter& starter = RoutineStarter::Instance(engine);
    EXPECT_EQ(&RoutineStarter::Instance(engine), &starter);
    auto* component = dynamic_cast<RoutineStarter*>(&starter);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetSceneObject().GetName(), "RoutineStarter");
    EXPECT_EQ(component->GetSceneObject().GetScene(), &engine.GetScenes().PersistentScene());

    int ticks = 0;
    starter.StartRoutine(Count(ticks));
    EXPECT_EQ(ticks, 1) << "runs at once to its first wait";
    engine.GetScenes().UnloadSceneAsync("Level");
    engine.RunFrames(3);
    // One tick from the start and three from the frames, so unloading the level cost none.
    EXPECT_EQ(ticks, 4);

    platform::Engine other;
    EXPECT_NE(&RoutineStarter::Instance(other), &starter) << "each engine has its own";
}

}  // namespace
}  // namespace game
