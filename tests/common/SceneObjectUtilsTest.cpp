/*
 * Tests helpers that empty an object of its children, copy a world pose between transforms, and
 * replace or clear a button's click listeners. Each test starts from a fresh engine with one root
 * object. Destroying is deferred, so a frame must run before the children are gone, whereas
 * listener changes act at once.
 */
#include "common/SceneObjectUtils.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

namespace game {
namespace {

using platform::SceneObject;

class SceneObjectUtilsTest : public testing::Test {
protected:
    platform::Engine engine;
    SceneObject& root = engine.CreateObject("Root");
};

TEST_F(SceneObjectUtilsTest, DestroyChildrenTakesEveryDirectChildAtTheEndOfTheFrame) {
    root.CreateChild("A").CreateChild("A1");
    root.CreateChild("B");
    SceneObjectUtils::DestroyChildren(root);
    // Both children are still listed until the frame has run, so code that counts them right after
    // the call sees the old number.
    EXPECT_EQ(root.ChildCount(), 2);
    engine.RunFrames(1);
    EXPECT_EQ(root.ChildCount(), 0);
}

TEST_F(SceneObjectUtilsTest, CopyPositionAndRotationWorksInWorldSpace) {
    SceneObject& source = root.CreateChild("Source");
    root.GetTransform().localPosition = {10, 0, 0};
    source.GetTransform().localPosition = {1, 2, 3};
    source.GetTransform().localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    // The parent is turned by 1 radian, so copying local values would give the wrong rotation. The
    // expected x is 10 from the root plus 1 from the source.
    SceneObject& target = engine.CreateObject("Target").CreateChild("Inner");
    target.GetParent()->GetTransform().localRotation = glm::angleAxis(1.0f, glm::vec3(1, 0, 0));

    SceneObjectUtils::CopyPositionAndRotation(target.GetTransform(), source.GetTransform());
    const glm::vec3 p = target.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 11.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    const float dot =
        glm::dot(target.GetTransform().GetRotation(), source.GetTransform().GetRotation());
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f);
}

TEST_F(SceneObjectUtilsTest, SetOnClickListenerLeavesExactlyTheNewAction) {
    auto& button = root.AddComponent<platform::Button>();
    int old = 0, action = 0;
    button.OnClick.Add(root, [&] { ++old; });
    button.OnClick.Add(root, [&] { ++old; });
    SceneObjectUtils::SetOnClickListener(button, root, [&] { ++action; });
    button.OnPointerClick(platform::PointerEventData{});
    EXPECT_EQ(old, 0);
    EXPECT_EQ(action, 1);
    EXPECT_EQ(button.OnClick.Count(), 1);

    SceneObjectUtils::RemoveOnClickListener(button);
    button.OnPointerClick(platform::PointerEventData{});
    EXPECT_EQ(action, 1);
    EXPECT_TRUE(button.OnClick.Empty());
}

}  // namespace
}  // namespace game
