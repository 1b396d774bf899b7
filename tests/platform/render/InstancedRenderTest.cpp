// The instanced mesh path against the one-call-per-part path in a real window (Xvfb under
// ./test.sh): the same pixels, far fewer draw calls. Skipped when no window can be opened. With
// ZD_SCREENSHOT_DIR set, both pictures are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

using gl::Batching;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const Color kBackground{0.10f, 0.20f, 0.40f, 1.0f};
const Color kTorso{0.35f, 0.55f, 0.30f, 1.0f};
constexpr float kAmbient = 0.3f;
constexpr float kIntensity = 0.6f;

MeshRenderer& AddPart(SceneObject& p_parent, const char* p_name, Primitive p_primitive,
                      glm::vec3 p_position, glm::vec3 p_scale, Color p_color) {
    SceneObject& part = p_parent.CreateChild(p_name);
    part.GetTransform().localPosition = p_position;
    part.GetTransform().localScale = p_scale;
    MeshRenderer& mesh = part.AddComponent<MeshRenderer>();
    mesh.primitive = p_primitive;
    mesh.color = p_color;
    return mesh;
}

// Six opaque parts over four primitives, with the hand one level deeper.
SceneObject& AddZombie(Engine& p_engine, glm::vec3 p_at, float p_turn, glm::vec3 p_scale) {
    SceneObject& zombie = p_engine.CreateObject("Zombie");
    zombie.GetTransform().localPosition = p_at;
    zombie.GetTransform().localRotation = glm::angleAxis(p_turn, glm::vec3(0, 1, 0));
    zombie.GetTransform().localScale = p_scale;
    AddPart(zombie, "Torso", Primitive::Box, {0, 1.1f, 0}, {0.8f, 0.9f, 0.5f}, kTorso);
    AddPart(zombie, "Head", Primitive::Sphere, {0, 1.85f, 0}, glm::vec3(0.55f),
            {0.55f, 0.70f, 0.45f, 1});
    AddPart(zombie, "LegL", Primitive::Cylinder, {-0.2f, 0.35f, 0}, {0.25f, 0.7f, 0.25f},
            {0.25f, 0.25f, 0.45f, 1});
    AddPart(zombie, "LegR", Primitive::Cylinder, {0.2f, 0.35f, 0}, {0.25f, 0.7f, 0.25f},
            {0.25f, 0.25f, 0.45f, 1});
    MeshRenderer& arm = AddPart(zombie, "Arm", Primitive::Box, {0.55f, 1.2f, 0.2f},
                                {0.2f, 0.2f, 0.7f}, {0.55f, 0.70f, 0.45f, 1});
    // The hand sits on the arm's tip; the arm's scale is undone so the cone keeps its shape.
    AddPart(arm.GetSceneObject(), "Hand", Primitive::Cone, {0, 0, 0.6f}, {1.0f, 1.0f, 0.3f},
            {0.8f, 0.3f, 0.3f, 1});
    return zombie;
}

class InstancedRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* keepIn = std::getenv("ZD_SCREENSHOT_DIR");
        if (keepIn && *keepIn)
            keepDir = keepIn;
        SdlBackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        backend = std::make_unique<SdlBackend>(options);
        if (!backend->Open(engine))
            GTEST_SKIP() << "no window can be opened here (no display)";
        renderer = backend->Renderer();
        BuildScene();
    }

    void BuildScene() {
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().localPosition = {0, 9, -9};
        cameraObject.GetTransform().LookAt({0, 0.5f, 0.5f});
        camera = &cameraObject.AddComponent<Camera>();
        camera->fieldOfView = 40.0f;
        camera->backgroundColor = kBackground;

        // Straight down: every top face is lit fully, so a wrong winding shows as a dark top.
        SceneObject& lightObject = engine.CreateObject("Light");
        lightObject.GetTransform().LookAt({0, -1, 0});
        Light& light = lightObject.AddComponent<Light>();
        light.color = Colors::White;
        light.intensity = kIntensity;
        light.ambient = {kAmbient, kAmbient, kAmbient, 1};

        SceneObject& ground = engine.CreateObject("Ground");
        ground.GetTransform().localScale = {12, 1, 12};
        ground.AddComponent<MeshRenderer>().primitive = Primitive::Quad;
        ground.GetComponent<MeshRenderer>()->color = {0.45f, 0.42f, 0.38f, 1};

        AddZombie(engine, {-3, 0, 0}, 0.3f, glm::vec3(1));
        AddZombie(engine, {0, 0, 1}, -0.6f, glm::vec3(1.2f));
        // Mirrored: its parts turn their winding over and need calls of their own.
        mirrored = &AddZombie(engine, {3, 0, 0}, 0.0f, {-1, 1, 1});

        // Not drawn: flattened, inactive, disabled.
        AddPart(engine.CreateObject("Flat"), "Part", Primitive::Box, {0, 1, -3}, {1, 0, 1},
                Colors::White);
        AddPart(engine.CreateObject("Off"), "Part", Primitive::Box, {1, 1, -3}, glm::vec3(1),
                Colors::White)
            .GetSceneObject()
            .SetActive(false);
        AddPart(engine.CreateObject("Disabled"), "Part", Primitive::Box, {-1, 1, -3}, glm::vec3(1),
                Colors::White)
            .SetEnabled(false);

        // Three translucent spheres and a sprite along the view, overlapping on screen. Back to
        // front: the two far spheres, the sprite, the near sphere; the sprite splits the run.
        SceneObject& ghosts = engine.CreateObject("Ghosts");
        AddPart(ghosts, "Far", Primitive::Sphere, {0, 1.5f, 5.0f}, glm::vec3(2.0f),
                {1.0f, 0.2f, 0.2f, 0.5f});
        AddPart(ghosts, "Middle", Primitive::Sphere, {0.4f, 1.6f, 3.8f}, glm::vec3(1.6f),
                {0.2f, 1.0f, 0.2f, 0.5f});
        SceneObject& spriteObject = ghosts.CreateChild("Highlight");
        spriteObject.GetTransform().localPosition = {0.2f, 2.2f, 2.6f};
        SpriteRenderer& sprite = spriteObject.AddComponent<SpriteRenderer>();
        sprite.size = {2.5f, 2.5f};
        sprite.color = {1.0f, 1.0f, 0.2f, 0.4f};
        AddPart(ghosts, "Near", Primitive::Sphere, {-0.3f, 2.0f, 1.2f}, glm::vec3(1.4f),
                {0.2f, 0.4f, 1.0f, 0.5f});

        // Cell borders drawn after everything of order 0, far to near: two with the border
        // picture, a plain one, two more with the picture. The plain one splits the run.
        auto border = std::make_shared<Sprite>();
        border->name = "border";
        border->width = border->height = 4;
        for (int i = 0; i < 16; ++i) {
            const bool edge = i % 4 == 0 || i % 4 == 3 || i < 4 || i >= 12;
            border->pixels.insert(border->pixels.end(),
                                  {255, 255, 255, static_cast<std::uint8_t>(edge ? 220 : 40)});
        }
        SceneObject& cells = engine.CreateObject("Cells");
        for (int i = 0; i < 5; ++i) {
            SceneObject& cell = cells.CreateChild("Cell");
            cell.GetTransform().localPosition = {-4.5f, 0.01f, 5.0f - i};
            SpriteRenderer& edge = cell.AddComponent<SpriteRenderer>();
            edge.size = {0.9f, 0.9f};
            edge.sortingOrder = 1;
            edge.color = {1.0f, 0.9f, 0.6f, 1.0f};
            if (i != 2)
                edge.sprite = border;
        }
        engine.RunFrames(0);
    }

    // One frame of the loop drawn with p_batching, read back before it is shown.
    Image DrawWith(Batching p_batching, const std::string& p_name) {
        renderer->SetBatching(p_batching);
        backend->PumpEvents(engine);
        engine.Frame(1.0f / 60.0f);
        Image image = backend->ReadPixels();
        if (!keepDir.empty())
            SdlBackend::SavePng(image, keepDir / (p_name + ".png"));
        backend->Present(engine);
        return image;
    }

    // Pixels that differ, with the first one named.
    static int Differences(const Image& p_a, const Image& p_b, std::string& p_first) {
        if (p_a.width != p_b.width || p_a.height != p_b.height)
            return p_a.width * p_a.height + 1;
        int count = 0;
        for (int y = 0; y < p_a.height; ++y) {
            for (int x = 0; x < p_a.width; ++x) {
                const std::uint8_t* a = p_a.At(x, y);
                const std::uint8_t* b = p_b.At(x, y);
                if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                    continue;
                if (count++ == 0)
                    p_first = std::to_string(x) + "," + std::to_string(y);
            }
        }
        return count;
    }

    Engine engine{EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false}};
    std::unique_ptr<SdlBackend> backend;
    gl::GlRenderer* renderer = nullptr;
    Camera* camera = nullptr;
    SceneObject* mirrored = nullptr;
    std::filesystem::path keepDir;
};

TEST_F(InstancedRenderTest, DrawsThePixelsOfThePerPartPathInAFewCalls) {
    const Image perPart = DrawWith(Batching::PerPart, "InstancedRenderTest_PerPart");
    const RenderStats before = renderer->LastFrameStats();
    const Image instanced = DrawWith(Batching::Instanced, "InstancedRenderTest_Instanced");
    const RenderStats after = renderer->LastFrameStats();

    // 1 ground + 3 zombies of 6 + 3 ghosts; the flattened, inactive and disabled parts are not.
    EXPECT_EQ(before.meshesDrawn, 22);
    EXPECT_EQ(before.meshDrawCalls, 22);
    EXPECT_EQ(after.meshesDrawn, 22);
    // Opaque: quad, box, sphere, cylinder, cone as they are, and the mirrored zombie's box,
    // sphere, cylinder and cone. Translucent: the two far spheres, then the near one.
    EXPECT_EQ(after.meshDrawCalls, 9 + 2);
    // The highlight, then the borders: two, the plain one, two.
    EXPECT_EQ(before.spritesDrawn, 6);
    EXPECT_EQ(before.spriteDrawCalls, 6);
    EXPECT_EQ(after.spritesDrawn, 6);
    EXPECT_EQ(after.spriteDrawCalls, 1 + 3);
    EXPECT_EQ(before.DrawCalls(), 28);
    EXPECT_EQ(after.DrawCalls(), 15);

    ASSERT_EQ(perPart.width, kWidth);
    std::string first;
    EXPECT_EQ(Differences(perPart, instanced, first), 0) << "first at " << first;

    // Not an empty picture: the mirrored zombie's torso top is lit, not culled to its inside
    // (a point beside the head, which hides the middle of the top).
    const glm::vec3 top = mirrored->GetTransform().TransformPoint({0.3f, 1.55f, -0.15f});
    const glm::vec3 screen = camera->WorldToScreenPoint(top);
    const std::uint8_t* p =
        instanced.At(static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y));
    const Color lit = kTorso * (kAmbient + kIntensity);
    EXPECT_NEAR(p[0], lit.r * 255, 3);
    EXPECT_NEAR(p[1], lit.g * 255, 3);
    EXPECT_NEAR(p[2], lit.b * 255, 3);
}

TEST_F(InstancedRenderTest, OneInstanceColourOffShowsInThePicture) {
    // The comparison above can see a single wrong instance.
    const Image perPart = DrawWith(Batching::PerPart, "InstancedRenderTest_Reference");
    mirrored->Find("Torso")->GetComponent<MeshRenderer>()->color.g += 2.0f / 255.0f;
    const Image wrong = DrawWith(Batching::Instanced, "InstancedRenderTest_OneColourOff");
    std::string first;
    EXPECT_GT(Differences(perPart, wrong, first), 50);
}

}  // namespace
}  // namespace platform
