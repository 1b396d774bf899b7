#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace platform {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        engine.GetInput().screenWidth = 1280;
        engine.GetInput().screenHeight = 720;
        SceneObject& object = engine.CreateObject("Main Camera");
        object.tag = "MainCamera";
        camera = &object.AddComponent<Camera>();
    }
    void Place(glm::vec3 p_position, glm::vec3 p_target) {
        camera->GetTransform().localPosition = p_position;
        camera->GetTransform().LookAt(p_target);
    }
    static void ExpectNear(glm::vec3 p_a, glm::vec3 p_b, float p_tolerance) {
        EXPECT_NEAR(p_a.x, p_b.x, p_tolerance);
        EXPECT_NEAR(p_a.y, p_b.y, p_tolerance);
        EXPECT_NEAR(p_a.z, p_b.z, p_tolerance);
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, MainFindsTheEnabledCameraOnTheTaggedActiveObject) {
    EXPECT_EQ(Camera::Main(engine), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    camera->SetEnabled(true);
    camera->GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    camera->GetSceneObject().SetActive(true);
    camera->GetSceneObject().tag = "Untagged";
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST_F(CameraTest, ScreenAxesFollowTheCameraRightAndUp) {
    Place({0, 0, -10}, {0, 0, 0});  // looking along +z
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10.0f}, 1e-5f);
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 0}).x, 0.5f);
    EXPECT_GT(camera->WorldToViewportPoint({0, 1, 0}).y, 0.5f);
    // The top edge of the view lies at half the vertical field of view.
    camera->fieldOfView = 90.0f;
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 10, 0}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 10, 0}).y, 720.0f, 1e-3f);
}

TEST_F(CameraTest, WorldToViewportAndBackRoundTrips) {
    Place({3, 260, -40}, {3, 0, 5});
    camera->fieldOfView = 6.0f;
    for (const glm::vec3 p :
         {glm::vec3(0, 0, 0), glm::vec3(8, 0, 5), glm::vec3(-2, 1.5f, 9), glm::vec3(15, 0, 10)}) {
        const glm::vec3 viewport = camera->WorldToViewportPoint(p);
        ExpectNear(camera->ViewportToWorldPoint(viewport), p, 2e-3f);
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(screen), p, 2e-3f);
    }
}

TEST_F(CameraTest, ScreenAndViewportPointsConvertByTheWindowSize) {
    // What a floating message does with the pointer: pixels to 0..1 across the window.
    ExpectNear(camera->ScreenToViewportPoint({640, 360, 7}), {0.5f, 0.5f, 7}, 1e-6f);
    ExpectNear(camera->ScreenToViewportPoint({1280, 0, 0}), {1, 0, 0}, 1e-6f);
    ExpectNear(camera->ViewportToScreenPoint({0.25f, 0.75f, 3}), {320, 540, 3}, 1e-4f);
    engine.GetInput().screenWidth = 720;
    engine.GetInput().screenHeight = 1280;
    ExpectNear(camera->ScreenToViewportPoint({180, 320, 0}), {0.25f, 0.25f, 0}, 1e-6f);
}

TEST_F(CameraTest, ScreenPointToRayThroughABoxOnScreenHitsIt) {
    Place({0, 260, -30}, {0, 0, 0});
    camera->fieldOfView = 6.0f;
    SceneObject& target = engine.CreateObject("target");
    target.GetTransform().localPosition = {4, 0, 3};
    target.AddComponent<BoxCollider>();
    SceneObject& other = engine.CreateObject("other");
    other.GetTransform().localPosition = {-4, 0, -3};
    other.AddComponent<BoxCollider>();

    const glm::vec3 screen = camera->WorldToScreenPoint({4, 0, 3});
    const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    const auto hit = Physics::Raycast(engine, ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetSceneObject().GetName(), "target");
    // The ray enters the top face of the unit box, half a unit above its centre.
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-2f);
    // A pixel well away from both boxes hits nothing.
    EXPECT_FALSE(Physics::Raycast(engine, camera->ScreenPointToRay({10, 10})).has_value());
}

}  // namespace
}  // namespace platform
