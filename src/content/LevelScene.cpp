#include "content/LevelScene.h"

#include <glm/gtc/quaternion.hpp>

#include "content/CellTemplate.h"
#include "grid/CellGrid.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace content {
namespace {

using platform::Color;
using platform::Primitive;
using platform::SceneObject;

// Until the level itself exists, the scene shows a sample grid with a few models on it, seen
// through the level camera.
constexpr int kColumns = 16;
constexpr int kRows = 10;
constexpr float kTileSize = 2.0f;
constexpr float kCameraHeight = 260.0f;
constexpr float kCameraPitch = 60.0f;  // degrees below the horizon
constexpr float kFieldOfView = 5.0f;
// Models are built about two units tall and grown so that they read at this distance.
constexpr float kModelScale = 1.6f;

const Color kStone{0.55f, 0.55f, 0.58f, 1};
const Color kDarkStone{0.38f, 0.38f, 0.42f, 1};
const Color kWood{0.55f, 0.36f, 0.18f, 1};
const Color kSkin{0.93f, 0.74f, 0.58f, 1};
const Color kZombieSkin{0.55f, 0.75f, 0.38f, 1};

SceneObject& Part(SceneObject& p_parent, const char* p_name, Primitive p_shape,
                  glm::vec3 p_position, glm::vec3 p_scale, Color p_color) {
    SceneObject& part = p_parent.CreateChild(p_name);
    part.GetTransform().localPosition = p_position;
    part.GetTransform().localScale = p_scale;
    auto& mesh = part.AddComponent<platform::MeshRenderer>();
    mesh.primitive = p_shape;
    mesh.color = p_color;
    return part;
}

glm::quat Yaw(float p_degrees) {
    return glm::angleAxis(glm::radians(p_degrees), glm::vec3(0, 1, 0));
}

// A model standing on the centre of a cell, turned by p_yaw degrees.
SceneObject& Model(SceneObject& p_parent, const char* p_name, int p_column, int p_row,
                   float p_yaw = 0.0f) {
    SceneObject& model = p_parent.CreateChild(p_name);
    model.GetTransform().localPosition = {(p_column + 0.5f) * kTileSize, 0.0f,
                                          (p_row + 0.5f) * kTileSize};
    model.GetTransform().localRotation = Yaw(p_yaw);
    model.GetTransform().localScale = glm::vec3(kModelScale);
    return model;
}

void BuildTower(SceneObject& p_parent, int p_column, int p_row) {
    SceneObject& tower = Model(p_parent, "Tower", p_column, p_row, 30.0f);
    Part(tower, "Base", Primitive::Cylinder, {0, 0.2f, 0}, {1.6f, 0.4f, 1.6f}, kDarkStone);
    Part(tower, "Body", Primitive::Cylinder, {0, 1.0f, 0}, {1.1f, 1.3f, 1.1f}, kStone);
    Part(tower, "Ring", Primitive::Cylinder, {0, 1.7f, 0}, {1.3f, 0.15f, 1.3f},
         {0.85f, 0.65f, 0.15f, 1});
    Part(tower, "Turret", Primitive::Sphere, {0, 1.95f, 0}, {0.8f, 0.8f, 0.8f},
         {0.25f, 0.45f, 0.75f, 1});
    SceneObject& barrel = Part(tower, "Barrel", Primitive::Cylinder, {0, 2.0f, 0.55f},
                               {0.18f, 0.9f, 0.18f}, {0.15f, 0.15f, 0.18f, 1});
    barrel.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
}

void BuildZombie(SceneObject& p_parent, int p_column, int p_row) {
    SceneObject& zombie = Model(p_parent, "Zombie", p_column, p_row, 200.0f);
    const Color trousers{0.3f, 0.25f, 0.4f, 1};
    Part(zombie, "LegL", Primitive::Box, {-0.17f, 0.35f, 0}, {0.22f, 0.7f, 0.25f}, trousers);
    Part(zombie, "LegR", Primitive::Box, {0.17f, 0.35f, 0.1f}, {0.22f, 0.7f, 0.25f}, trousers);
    Part(zombie, "Body", Primitive::Box, {0, 1.0f, 0}, {0.6f, 0.65f, 0.35f},
         {0.45f, 0.5f, 0.35f, 1});
    // Arms reach forward.
    Part(zombie, "ArmL", Primitive::Box, {-0.38f, 1.15f, 0.3f}, {0.16f, 0.16f, 0.7f}, kZombieSkin);
    Part(zombie, "ArmR", Primitive::Box, {0.38f, 1.2f, 0.3f}, {0.16f, 0.16f, 0.7f}, kZombieSkin);
    Part(zombie, "Head", Primitive::Sphere, {0, 1.55f, 0.05f}, {0.48f, 0.5f, 0.48f}, kZombieSkin);
    Part(zombie, "EyeL", Primitive::Sphere, {-0.1f, 1.6f, 0.26f}, {0.09f, 0.09f, 0.05f},
         {0.9f, 0.1f, 0.1f, 1});
    Part(zombie, "EyeR", Primitive::Sphere, {0.1f, 1.6f, 0.26f}, {0.09f, 0.09f, 0.05f},
         {0.9f, 0.1f, 0.1f, 1});
}

void BuildEngineer(SceneObject& p_parent, int p_column, int p_row) {
    SceneObject& engineer = Model(p_parent, "Engineer", p_column, p_row, 20.0f);
    const Color overalls{0.95f, 0.5f, 0.1f, 1};
    const Color boots{0.2f, 0.2f, 0.25f, 1};
    Part(engineer, "LegL", Primitive::Box, {-0.15f, 0.35f, 0}, {0.2f, 0.7f, 0.24f}, boots);
    Part(engineer, "LegR", Primitive::Box, {0.15f, 0.35f, 0}, {0.2f, 0.7f, 0.24f}, boots);
    Part(engineer, "Body", Primitive::Cylinder, {0, 1.0f, 0}, {0.62f, 0.65f, 0.45f}, overalls);
    Part(engineer, "ArmL", Primitive::Box, {-0.4f, 0.95f, 0}, {0.15f, 0.55f, 0.15f}, overalls);
    Part(engineer, "ArmR", Primitive::Box, {0.4f, 0.95f, 0}, {0.15f, 0.55f, 0.15f}, overalls);
    Part(engineer, "Head", Primitive::Sphere, {0, 1.55f, 0}, {0.45f, 0.45f, 0.45f}, kSkin);
    Part(engineer, "Helmet", Primitive::Sphere, {0, 1.66f, 0}, {0.52f, 0.3f, 0.52f},
         {1.0f, 0.85f, 0.1f, 1});
    Part(engineer, "Wrench", Primitive::Box, {0.45f, 0.65f, 0.12f}, {0.08f, 0.45f, 0.08f}, kStone);
}

void BuildFence(SceneObject& p_parent, int p_column, int p_row) {
    SceneObject& fence = Model(p_parent, "Blocker", p_column, p_row);
    for (int i = 0; i < 3; ++i) {
        const float x = -0.7f + 0.7f * i;
        Part(fence, "Post", Primitive::Box, {x, 0.55f, 0}, {0.18f, 1.1f, 0.18f}, kWood);
        Part(fence, "Spike", Primitive::Cone, {x, 1.22f, 0}, {0.18f, 0.25f, 0.18f}, kWood);
    }
    const Color plank{0.68f, 0.47f, 0.25f, 1};
    Part(fence, "RailLow", Primitive::Box, {0, 0.35f, 0.1f}, {1.7f, 0.18f, 0.08f}, plank);
    Part(fence, "RailHigh", Primitive::Box, {0, 0.8f, 0.1f}, {1.7f, 0.18f, 0.08f}, plank);
}

void BuildRock(SceneObject& p_parent, int p_column, int p_row) {
    SceneObject& rock = Model(p_parent, "Rock", p_column, p_row, 40.0f * p_column);
    Part(rock, "Boulder", Primitive::Sphere, {0, 0.45f, 0}, {1.6f, 0.9f, 1.4f}, kDarkStone);
    Part(rock, "Stone", Primitive::Sphere, {0.5f, 0.3f, 0.45f}, {0.7f, 0.55f, 0.6f}, kStone);
}

void BuildTree(SceneObject& p_parent, int p_column, int p_row) {
    SceneObject& tree = Model(p_parent, "Tree", p_column, p_row);
    Part(tree, "Trunk", Primitive::Cylinder, {0, 0.5f, 0}, {0.3f, 1.0f, 0.3f},
         {0.4f, 0.26f, 0.13f, 1});
    Part(tree, "Crown", Primitive::Cone, {0, 1.6f, 0}, {1.5f, 1.6f, 1.5f}, {0.18f, 0.42f, 0.2f, 1});
    Part(tree, "Top", Primitive::Cone, {0, 2.4f, 0}, {1.0f, 1.1f, 1.0f}, {0.22f, 0.5f, 0.24f, 1});
}

bool IsObstacle(int p_column, int p_row) {
    static constexpr int kObstacles[][2] = {{2, 7}, {3, 7}, {7, 1}, {12, 8}, {13, 2}, {13, 3}};
    for (const auto& cell : kObstacles) {
        if (cell[0] == p_column && cell[1] == p_row)
            return true;
    }
    return false;
}

void BuildGrid(SceneObject& p_level) {
    platform::Resources& resources = p_level.GetEngine().GetResources();
    if (!resources.HasPrefab(game::CellGrid::kDefaultCellTemplate))
        game::RegisterCellTemplate(resources);
    SceneObject& gridObject = p_level.CreateChild("CellGrid");
    gridObject.GetTransform().localScale = {kTileSize, 1.0f, kTileSize};
    auto& grid = gridObject.AddComponent<game::CellGrid>();
    grid.SetCellCount(kColumns, kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            grid.CreateCell(
                column, row, grid.CoordinatesToIndex(column, row),
                IsObstacle(column, row) ? game::GroundType::Obstacle : game::GroundType::Land);
        }
    }
    grid.SetListeners();

    SceneObject& scenery = p_level.CreateChild("Scenery");
    BuildRock(scenery, 2, 7);
    BuildTree(scenery, 3, 7);
    BuildTree(scenery, 7, 1);
    BuildRock(scenery, 12, 8);
    BuildTree(scenery, 13, 2);
    BuildRock(scenery, 13, 3);

    SceneObject& units = p_level.CreateChild("Units");
    BuildTower(units, 6, 5);
    BuildFence(units, 9, 5);
    BuildZombie(units, 11, 6);
    BuildEngineer(units, 4, 3);
}

void BuildCameraAndLight(platform::Scene& p_scene) {
    SceneObject& cameraObject = p_scene.CreateRoot("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.fieldOfView = kFieldOfView;
    camera.nearClipPlane = 10.0f;
    camera.farClipPlane = 1000.0f;
    camera.backgroundColor = {0.16f, 0.2f, 0.17f, 1};
    // Frame the grid's centre the way the level loader frames the player base: keep the
    // rotation, slide along the view direction to the camera height.
    const glm::quat rotation =
        glm::angleAxis(glm::radians(kCameraPitch), glm::vec3(1, 0, 0));  // tips +z down
    cameraObject.GetTransform().localRotation = rotation;
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 centre(kColumns * kTileSize * 0.5f, 0.0f, kRows * kTileSize * 0.5f);
    cameraObject.GetTransform().localPosition =
        centre + forward * ((kCameraHeight - centre.y) / forward.y);

    SceneObject& lightObject = p_scene.CreateRoot("Directional Light");
    lightObject.GetTransform().localRotation =
        glm::angleAxis(glm::radians(-35.0f), glm::vec3(0, 1, 0)) *
        glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    auto& light = lightObject.AddComponent<platform::Light>();
    light.intensity = 0.8f;
}

void BuildInterface(platform::Scene& p_scene) {
    platform::Engine& engine = p_scene.GetEngine();
    SceneObject& root = p_scene.CreateRoot("Interface");
    platform::Canvas& canvas = platform::UiFactory::CreateCanvas(root, "Canvas");
    SceneObject& canvasObject = canvas.GetSceneObject();

    platform::TextWithShadow& title = platform::UiFactory::CreateTextWithShadow(
        canvasObject, "Title", "ZOMBIE DEFENSE", 96.0f, {1400.0f, 140.0f}, {4.0f, -4.0f});
    auto* titleRect = title.GetComponent<platform::RectTransform>();
    titleRect->SetAnchor({0.5f, 1.0f});
    titleRect->anchoredPosition = {0.0f, -40.0f};
    for (platform::Label* label : title.GetSceneObject().GetComponentsInChildren<platform::Label>())
        label->bold = true;

    auto& loader = engine.Service<platform::SpriteLoader>();
    platform::Button& button = platform::UiFactory::CreateButton(canvasObject, "PlayButton",
                                                                 {420.0f, 140.0f}, {1, 1, 1, 1});
    auto* image = button.GetComponent<platform::UiImage>();
    image->sprite = loader.Load("Images/ButtonGreen");
    if (!image->sprite)
        image->color = {0.2f, 0.65f, 0.25f, 1};
    auto* buttonRect = button.GetComponent<platform::RectTransform>();
    buttonRect->SetAnchor({0.5f, 0.0f});
    buttonRect->anchoredPosition = {0.0f, 60.0f};
    platform::Label& caption = platform::UiFactory::CreateLabel(button.GetSceneObject(), "Label",
                                                                "PLAY", 64.0f, {0.0f, 0.0f});
    caption.GetComponent<platform::RectTransform>()->Stretch();
    caption.bold = true;
}

}  // namespace

void BuildLevelScene(platform::Scene& p_scene) {
    SceneObject& level = p_scene.CreateRoot("Level");
    BuildGrid(level);
    BuildCameraAndLight(p_scene);
    BuildInterface(p_scene);
}

}  // namespace content
