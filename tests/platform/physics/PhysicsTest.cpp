#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

class PhysicsTest : public ::testing::Test {
protected:
    BoxCollider& AddBox(const char* p_name, glm::vec3 p_position, int p_layer = 0) {
        SceneObject& object = engine.CreateObject(p_name);
        object.GetTransform().localPosition = p_position;
        object.layer = p_layer;
        return object.AddComponent<BoxCollider>();
    }
    Engine engine;
    // Along +z from the origin.
    Ray ray{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(PhysicsTest, RaycastAllReturnsHitsNearestFirstWithPointAndDistance) {
    AddBox("far", {0, 0, 10});
    AddBox("near", {0, 0, 4});
    AddBox("aside", {5, 0, 4});
    const auto hits = Physics::RaycastAll(engine, ray);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetSceneObject().GetName(), "near");
    EXPECT_FLOAT_EQ(hits[0].distance, 3.5f);
    EXPECT_FLOAT_EQ(hits[0].point.z, 3.5f);
    EXPECT_EQ(hits[1].collider->GetSceneObject().GetName(), "far");
    EXPECT_FLOAT_EQ(hits[1].distance, 9.5f);
    EXPECT_EQ(Physics::Raycast(engine, ray)->collider->GetSceneObject().GetName(), "near");
}

TEST_F(PhysicsTest, SkipsInactiveObjectsDisabledCollidersOtherLayersAndFarBoxes) {
    AddBox("inactive", {0, 0, 2}).GetSceneObject().SetActive(false);
    AddBox("disabled", {0, 0, 3}).SetEnabled(false);
    AddBox("layer5", {0, 0, 4}, 5);
    AddBox("beyond", {0, 0, 50});
    EXPECT_TRUE(Physics::RaycastAll(engine, ray, 20.0f, ~(1 << 5)).empty());
    const auto onLayer5 = Physics::RaycastAll(engine, ray, 20.0f, 1 << 5);
    ASSERT_EQ(onLayer5.size(), 1u);
    EXPECT_EQ(onLayer5[0].collider->GetSceneObject().GetName(), "layer5");
    EXPECT_FALSE(Physics::Raycast(engine, {{0, 0, 0}, {0, 1, 0}}).has_value());
}

TEST_F(PhysicsTest, HonoursTransformScaleAndColliderOffsetAndUnnormalisedDirections) {
    BoxCollider& box = AddBox("wide", {0, 0, 10});
    box.GetSceneObject().GetTransform().localScale = {1, 1, 4};  // spans z 8..12
    box.center = {0, 0, -0.25f};                                 // now 7..11
    const auto hit = Physics::Raycast(engine, {{0, 0, 0}, {0, 0, 3}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);
}

TEST_F(PhysicsTest, HitHandleReadsNullOnceTheColliderIsDestroyed) {
    BoxCollider& box = AddBox("doomed", {0, 0, 3});
    const auto hit = Physics::Raycast(engine, ray);
    ASSERT_TRUE(hit.has_value());
    engine.DestroyImmediate(box.GetSceneObject());
    EXPECT_EQ(hit->collider.Get(), nullptr);
}

}  // namespace
}  // namespace platform
