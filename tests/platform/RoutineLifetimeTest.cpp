// A routine's frame never outlives its component: a missile's routine that destroys its
// target at once, and a routine that destroys its own object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Routine.h"

namespace platform {
namespace {

// A zombie whose walk holds a local that writes into the zombie when the walk's frame goes.
class Target : public Component {
public:
    struct StepCounter {
        Target& owner;
        ~StepCounter() { owner.framesClosed++; }  // touches the component: must still be alive
    };
    Routine Walk() {
        StepCounter counter{*this};
        for (;;)
            co_await NextFrame{};
    }
    int framesClosed = 0;
};

class Missile : public Component {
public:
    Routine Fly(Handle<SceneObject> p_target, bool p_self) {
        co_await NextFrame{};
        if (SceneObject* target = p_target.Get())
            GetEngine().DestroyImmediate(*target);
        if (p_self) {
            Handle<SceneObject> me(&GetSceneObject());
            GetEngine().DestroyImmediate(GetSceneObject());
            selfHandleNull = !me;  // written into the frame, not the freed component
        }
        co_await NextFrame{};
    }
    bool selfHandleNull = false;
};

TEST(RoutineLifetimeTest, ATargetDestroyedImmediatelyByAnotherRoutineHasItsFramesClosedFirst) {
    Engine engine;
    for (bool self : {false, true}) {
        SCOPED_TRACE(self ? "the missile also destroys itself" : "the missile flies on");
        SceneObject& zombie = engine.CreateObject("zombie");
        Target& target = zombie.AddComponent<Target>();
        target.StartRoutine(target.Walk());
        // The target's walk has had its turn this frame and is suspended when the missile
        // strikes.
        SceneObject& missileObject = engine.CreateObject("missile");
        Missile& missile = missileObject.AddComponent<Missile>();
        missile.StartRoutine(missile.Fly(Handle<SceneObject>(&zombie), self));
        Handle<SceneObject> zombieHandle(&zombie), missileHandle(&missileObject);
        engine.RunFrames(3);  // ASan reports a write into the freed zombie if the frame waited
        EXPECT_FALSE(zombieHandle);
        EXPECT_EQ(static_cast<bool>(missileHandle), !self);
        if (missileHandle)
            engine.DestroyImmediate(*missileHandle);
        EXPECT_EQ(engine.GetRoutines().Count(), 0);
    }
}

class SelfDestroyer : public Component {
public:
    struct Guard {
        SelfDestroyer& owner;
        ~Guard() { owner.closed = true; }
    };
    Routine Run(bool* p_after) {
        Guard guard{*this};
        Handle<SceneObject> me(&GetSceneObject());
        GetEngine().DestroyImmediate(GetSceneObject());
        *p_after = !me;  // handles read null at once, the memory lives until the frame closes
        co_await NextFrame{};
        *p_after = false;  // never reached
    }
    bool closed = false;
};

TEST(RoutineLifetimeTest, ARoutineThatDestroysItsOwnObjectIsFinishedSafely) {
    Engine engine;
    for (bool started : {true, false}) {
        SCOPED_TRACE(started ? "inside StartRoutine" : "in the routines phase");
        SceneObject& object = engine.CreateObject("self");
        auto& c = object.AddComponent<SelfDestroyer>();
        bool handleNull = false;
        if (started) {
            c.StartRoutine(c.Run(&handleNull));
        } else {
            c.StartRoutine([](SelfDestroyer& p_c, bool* p_out) -> Routine {
                co_await NextFrame{};
                co_await p_c.Run(p_out);
            }(c, &handleNull));
            engine.RunFrames(1);
        }
        EXPECT_TRUE(handleNull);
        engine.RunFrames(2);
        EXPECT_EQ(engine.GetRoutines().Count(), 0);
    }
}

class Waiter : public Component {
public:
    Routine Wait(const int* p_value, std::vector<int>* p_seen) {
        co_await Until{[p_value] { return *p_value >= 2; }};  // checked once a frame
        p_seen->push_back(*p_value);
        co_await Until{[] { return true; }};  // holds already: no frame passes
        p_seen->push_back(-*p_value);
    }
};

TEST(UntilTest, ResumesInTheFirstFrameWhoseCheckHolds) {
    Engine engine;
    auto& waiter = engine.CreateObject("waiter").AddComponent<Waiter>();
    int value = 0;
    std::vector<int> seen;
    waiter.StartRoutine(waiter.Wait(&value, &seen));
    for (int frame = 0; frame < 4; ++frame) {
        ++value;
        engine.Frame(0.1f);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, -2}));
    EXPECT_EQ(engine.GetRoutines().Count(), 0);
}

class Stepper : public Component {
public:
    void Update() override {
        GetEngine().Frame(1.0f / 60.0f);
        GetEngine().GetMainThreadQueue().Post([this] { GetEngine().GetMainThreadQueue().Drain(); });
        ++updates;
    }
    int updates = 0;
};

TEST(FrameGuardTest, AFrameOrADrainAskedForFromInsideOneIsRefused) {
    Engine engine;
    LogCapture log;
    auto& stepper = engine.CreateObject("stepper").AddComponent<Stepper>();
    engine.RunFrames(3);
    EXPECT_EQ(stepper.updates, 3);
    EXPECT_EQ(engine.GetTime().frameCount, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Frame refused: a frame is already running"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "drain refused"));
}

}  // namespace
}  // namespace platform
