#include "content/LevelScene.h"

#include "camera/LevelCamera.h"
#include "content/LevelView.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "ui/LevelInterface.h"

namespace content {
namespace {

using platform::SceneObject;

void BuildCameraAndLight(platform::Scene& p_scene) {
    SceneObject& cameraObject = p_scene.CreateRoot("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.fieldOfView = LevelView::kFieldOfView;
    camera.nearClipPlane = LevelView::kNearClip;
    camera.farClipPlane = LevelView::kFarClip;
    camera.backgroundColor = {0.16f, 0.2f, 0.17f, 1};
    // The level loader keeps this turn and slides the camera over each level's base.
    cameraObject.GetTransform().localRotation = LevelView::Rotation();
    // Drag, pinch and wheel over the level, from the framing on; the interface's bands count
    // as off the world.
    cameraObject.AddComponent<game::LevelCamera>().PlayArea = &LevelView::PlayArea;

    SceneObject& lightObject = p_scene.CreateRoot("Directional Light");
    lightObject.GetTransform().localRotation =
        glm::angleAxis(glm::radians(-35.0f), glm::vec3(0, 1, 0)) *
        glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    lightObject.AddComponent<platform::Light>().intensity = 0.8f;
}

// The loader lives in this scene, outside the application controller's tree, so that the
// controller never registers it.
void BuildLevelLoader(platform::Scene& p_scene) {
    SceneObject& object = p_scene.CreateRoot("LevelLoader");
    auto& loader = object.AddComponent<game::LevelLoader>();
    loader.LevelHolder = &object.CreateChild("LevelHolder");
}

}  // namespace

void BuildLevelScene(platform::Scene& p_scene) {
    BuildCameraAndLight(p_scene);
    BuildLevelLoader(p_scene);
    // The controller with the interface and its world area; it starts the first level.
    game::LevelInterface::Build(p_scene);
}

}  // namespace content
