// The frame calls Update and LateUpdate only where a component has them: a component whose
// class has neither is called once and then left out, and a subtree with no such component
// is not walked. What is called, and in which order, stays as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {
namespace {

std::vector<std::string>* g_calls = nullptr;

class Stepper : public Component {
public:
    std::string label;
    void Update() override { g_calls->push_back(label + ".Update"); }
    void LateUpdate() override { g_calls->push_back(label + ".LateUpdate"); }
};

class LateOnly : public Component {
public:
    void LateUpdate() override { g_calls->push_back(GetName() + ".LateUpdate"); }
};

class Still : public Component {};

class FrameWalkTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> Frame() {
        calls.clear();
        engine.RunFrames(1);
        return calls;
    }
    Stepper& AddStepper(SceneObject& p_object, std::string p_label) {
        auto& s = p_object.AddComponent<Stepper>();
        s.label = std::move(p_label);
        return s;
    }
    // A model: a few levels of objects whose components have no step.
    SceneObject& AddModel(SceneObject& p_parent) {
        SceneObject& model = p_parent.CreateChild("Model");
        for (int i = 0; i < 3; ++i) {
            SceneObject& part = model.CreateChild("Part");
            part.AddComponent<Still>();
            part.CreateChild("Detail").AddComponent<Still>();
        }
        return model;
    }

    Engine engine;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(FrameWalkTest, OnlyComponentsWithAStepAreCalledAndSubtreesWithoutOneAreLeftOut) {
    SceneObject& unit = engine.CreateObject("Unit");
    AddStepper(unit, "unit");
    SceneObject& model = AddModel(unit);
    model.CreateChild("Rig").AddComponent<LateOnly>();
    SceneObject& scenery = engine.CreateObject("Scenery");
    AddModel(scenery);

    EXPECT_EQ(Frame(), (Calls{"unit.Update", "unit.LateUpdate", "Rig.LateUpdate"}));
    // Counted until their first frame showed they have no step.
    EXPECT_EQ(scenery.StepperCount(false), 0);
    EXPECT_EQ(scenery.StepperCount(true), 0);
    EXPECT_EQ(model.StepperCount(false), 0);
    EXPECT_EQ(model.StepperCount(true), 1);  // the rig's LateUpdate
    EXPECT_EQ(unit.StepperCount(false), 1);
    EXPECT_EQ(unit.StepperCount(true), 2);
    EXPECT_EQ(Frame(), (Calls{"unit.Update", "unit.LateUpdate", "Rig.LateUpdate"}));
}

TEST_F(FrameWalkTest, AStepAddedOrMovedIntoAQuietSubtreeRunsFromTheNextFrameInTreeOrder) {
    SceneObject& first = engine.CreateObject("First");
    AddStepper(first, "first");
    SceneObject& quiet = engine.CreateObject("Quiet");
    SceneObject& model = AddModel(quiet);
    SceneObject& last = engine.CreateObject("Last");
    AddStepper(last, "last");
    Frame();
    ASSERT_EQ(quiet.StepperCount(false), 0);

    AddStepper(*model.GetChild(1), "added");
    EXPECT_EQ(Frame(), (Calls{"first.Update", "added.Update", "last.Update", "first.LateUpdate",
                              "added.LateUpdate", "last.LateUpdate"}));
    EXPECT_EQ(quiet.StepperCount(false), 1);

    // Moved under the quiet object (after its model), then out again.
    last.SetParent(&quiet, false);
    EXPECT_EQ(quiet.StepperCount(false), 2);
    EXPECT_EQ(Frame(), (Calls{"first.Update", "added.Update", "last.Update", "first.LateUpdate",
                              "added.LateUpdate", "last.LateUpdate"}));
    last.SetParent(&first, false);
    EXPECT_EQ(quiet.StepperCount(false), 1);
    EXPECT_EQ(first.StepperCount(false), 2);
    EXPECT_EQ(Frame(), (Calls{"first.Update", "last.Update", "added.Update", "first.LateUpdate",
                              "last.LateUpdate", "added.LateUpdate"}));
}

TEST_F(FrameWalkTest, DestroyedStepsLeaveTheCountsOfTheirAncestors) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& holder = root.CreateChild("Holder");
    AddStepper(holder.CreateChild("A"), "a");
    AddStepper(holder.CreateChild("B"), "b");
    Stepper& own = AddStepper(holder, "holder");
    Frame();
    ASSERT_EQ(root.StepperCount(false), 3);

    holder.GetChild(0)->Destroy();  // at the end of the frame
    EXPECT_EQ(Frame(), (Calls{"holder.Update", "a.Update", "b.Update", "holder.LateUpdate",
                              "a.LateUpdate", "b.LateUpdate"}));
    EXPECT_EQ(root.StepperCount(false), 2);
    engine.DestroyComponentImmediate(own);
    EXPECT_EQ(root.StepperCount(false), 1);
    engine.DestroyImmediate(*holder.GetChild(0));
    EXPECT_EQ(root.StepperCount(false), 0);
    EXPECT_EQ(Frame(), Calls{});

    // The whole holder at once, with a step still in it: nothing is left counted above it.
    AddStepper(holder.CreateChild("C"), "c");
    EXPECT_EQ(root.StepperCount(false), 1);
    holder.Destroy();
    Frame();
    EXPECT_EQ(root.StepperCount(false), 0);
}

TEST_F(FrameWalkTest, InactiveAndDisabledComponentsStayOutAndComeBackWhenTurnedOn) {
    SceneObject& unit = engine.CreateObject("Unit");
    Stepper& stepper = AddStepper(unit, "unit");
    SceneObject& child = unit.CreateChild("Child");
    AddStepper(child, "child");
    Frame();

    child.SetActive(false);
    stepper.SetEnabled(false);
    EXPECT_EQ(Frame(), Calls{});
    child.SetActive(true);
    stepper.SetEnabled(true);
    EXPECT_EQ(Frame(),
              (Calls{"unit.Update", "child.Update", "unit.LateUpdate", "child.LateUpdate"}));
}

}  // namespace
}  // namespace platform
