// The world matrix is kept between asks; every way of moving an object or one of its ancestors
// must still show at once, also within one frame.
#include "platform/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"

namespace platform {
namespace {

// The world matrix multiplied out from the local values, with no cache involved.
glm::mat4 Recomputed(const SceneObject& p_object) {
    glm::mat4 world = p_object.GetTransform().LocalMatrix();
    for (const SceneObject* p = p_object.GetParent(); p; p = p->GetParent())
        world = p->GetTransform().LocalMatrix() * world;
    return world;
}

void ExpectNear(const glm::mat4& p_actual, const glm::mat4& p_expected, const std::string& p_what) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(p_actual[c][r], p_expected[c][r], 1e-4f)
                << p_what << " [" << c << "][" << r << "]";
    }
}

// A three-level model (root, arm, hand) beside a second root to move parts to.
struct Rig {
    explicit Rig(Engine& p_engine)
        : root(p_engine.CreateObject("Zombie")),
          arm(root.CreateChild("Arm")),
          hand(arm.CreateChild("Hand")),
          other(p_engine.CreateObject("Other")) {
        root.GetTransform().localPosition = {4, 0, 2};
        root.GetTransform().localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
        arm.GetTransform().localPosition = {0.6f, 1.2f, 0};
        arm.GetTransform().localScale = {0.3f, 1.0f, 0.3f};
        hand.GetTransform().localPosition = {0, -0.6f, 0};
        other.GetTransform().localPosition = {-3, 1, 5};
        other.GetTransform().localScale = {2, 2, 2};
    }
    SceneObject& root;
    SceneObject& arm;
    SceneObject& hand;
    SceneObject& other;
};

struct Change {
    const char* name;
    std::function<void(Rig&)> apply;
};

class TransformCacheTest : public ::testing::TestWithParam<Change> {};

TEST_P(TransformCacheTest, WorldMatrixFollowsAChangeMadeAfterItWasAsked) {
    Engine engine;
    Rig rig(engine);
    // Ask first, so each transform holds a matrix that the change makes stale.
    for (SceneObject* o : {&rig.root, &rig.arm, &rig.hand, &rig.other})
        ExpectNear(o->GetTransform().LocalToWorldMatrix(), Recomputed(*o), "before");
    const glm::vec3 handBefore = rig.hand.GetTransform().GetPosition();

    GetParam().apply(rig);

    for (SceneObject* o : {&rig.root, &rig.arm, &rig.hand, &rig.other}) {
        ExpectNear(o->GetTransform().LocalToWorldMatrix(), Recomputed(*o), o->GetName());
        // Asked twice, the same answer.
        EXPECT_EQ(o->GetTransform().LocalToWorldMatrix(), o->GetTransform().LocalToWorldMatrix());
    }
    const glm::vec3 hand = rig.hand.GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(hand, glm::vec3(Recomputed(rig.hand)[3])), 0.0f, 1e-4f);
    EXPECT_GT(glm::distance(hand, handBefore), 1e-3f) << "the change moves the hand";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        Change{"RootMoved", [](Rig& r) { r.root.GetTransform().localPosition.x += 1.0f; }},
        Change{"RootTurned",
               [](Rig& r) {
                   r.root.GetTransform().localRotation = glm::angleAxis(1.5f, glm::vec3(0, 1, 0));
               }},
        Change{"ArmScaled", [](Rig& r) { r.arm.GetTransform().localScale.y = 2.0f; }},
        Change{"HandMovedInWorld",
               [](Rig& r) {
                   r.hand.GetTransform().SetPosition({1, 2, 3});
               }},
        Change{"ArmLooksAway",
               [](Rig& r) {
                   r.arm.GetTransform().LookAt({0, 10, 0});
               }},
        Change{"HandReparentedKeepingLocal", [](Rig& r) { r.hand.SetParent(&r.other, false); }},
        Change{"ArmReparentedThenOtherMoved",
               [](Rig& r) {
                   r.arm.SetParent(&r.other, false);
                   r.other.GetTransform().localPosition.z -= 2.0f;
               }},
        Change{"HandToRootOfScene", [](Rig& r) { r.hand.SetParent(nullptr, false); }},
        Change{"MovedAwayAndBackThenRootMoved",
               [](Rig& r) {
                   // An ask in between caches the middle state; a later ancestor move must
                   // still reach the hand.
                   r.arm.GetTransform().localPosition.y += 5.0f;
                   (void)r.hand.GetTransform().LocalToWorldMatrix();
                   r.arm.GetTransform().localPosition.y -= 5.0f;
                   r.root.GetTransform().localPosition.z += 3.0f;
               }}),
    [](const ::testing::TestParamInfo<Change>& p_info) { return std::string(p_info.param.name); });

TEST(TransformTest, KeepingTheWorldPlaceOnReparentStillHoldsWithCachedParents) {
    Engine engine;
    Rig rig(engine);
    const glm::vec3 before = rig.hand.GetTransform().GetPosition();
    (void)rig.other.GetTransform().LocalToWorldMatrix();
    rig.hand.SetParent(&rig.other, true);
    EXPECT_NEAR(glm::distance(rig.hand.GetTransform().GetPosition(), before), 0.0f, 1e-4f);
    ExpectNear(rig.hand.GetTransform().LocalToWorldMatrix(), Recomputed(rig.hand), "hand");
}

}  // namespace
}  // namespace platform
