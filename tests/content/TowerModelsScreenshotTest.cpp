// The four tower models in a real window (Xvfb under ./test.sh), seen from the level camera's
// pitch, each twice: at rest in the back row, firing in the front row. Every model must show,
// and every firing one must show its muzzle flash. With ZD_SCREENSHOT_DIR set, the picture is
// kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/BuildingPrefabs.h"
#include "content/LevelView.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "support/WindowedShot.h"
#include "units/MuzzleFlash.h"
#include "units/Tower.h"

namespace {

using platform::Color;
using testing_support::Near;
using testing_support::PixelAt;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kSpacing = 1.6f;
constexpr float kFrontZ = -0.9f, kBackZ = 0.9f;
const char* const kModels[] = {"TowerMachineGun", "TowerCannon", "TowerSniper", "TowerTurret"};
const Color kSky{0.55f, 0.7f, 0.85f, 1};
const Color kGround{0.42f, 0.5f, 0.3f, 1};

// Fires its model's gun every frame, so that the flash is on when the picture is taken.
class Trigger : public platform::Component {
public:
    void Update() override {
        if (game::MuzzleFlash* muzzle = GetComponent<game::MuzzleFlash>())
            muzzle->Fire();
    }
};

class TowerModelsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SdlBackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.screenshotFrames = 8;
        if (!window.Open(engine, options, "TowerModels.png", "zd-towers-"))
            GTEST_SKIP() << "no window can be opened here (no display)";
    }

    // Left to right on the screen; the camera looks along +z, so +x is its right.
    static float SlotX(std::size_t p_index) {
        return (static_cast<float>(p_index) - (std::size(kModels) - 1) * 0.5f) * kSpacing;
    }

    void BuildScene() {
        platform::SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().localRotation = content::LevelView::Rotation();
        const glm::vec3 back = cameraObject.GetTransform().Forward() * -10.0f;
        cameraObject.GetTransform().localPosition = glm::vec3(0, 0.5f, 0) + back;
        camera = &cameraObject.AddComponent<platform::Camera>();
        camera->fieldOfView = 30.0f;
        camera->backgroundColor = kSky;

        platform::SceneObject& lightObject = engine.CreateObject("Light");
        lightObject.GetTransform().LookAt({-0.3f, -1.0f, 0.6f});
        lightObject.AddComponent<platform::Light>();

        platform::SceneObject& ground = engine.CreateObject("Ground");
        ground.GetTransform().localPosition = {0, -0.05f, 0};
        ground.GetTransform().localScale = {40, 0.1f, 40};
        ground.AddComponent<platform::MeshRenderer>().color = kGround;

        content::RegisterBuildingPrefabs(engine.GetResources());
        for (std::size_t i = 0; i < std::size(kModels); ++i) {
            for (bool firing : {false, true}) {
                platform::SceneObject* model = engine.GetResources().Instantiate(
                    game::Tower::kTowersFolder + std::string(kModels[i]));
                ASSERT_NE(model, nullptr) << kModels[i];
                ASSERT_NE(model->GetComponent<game::MuzzleFlash>(), nullptr) << kModels[i];
                model->GetTransform().localPosition = {SlotX(i), 0, firing ? kFrontZ : kBackZ};
                // Turned toward the right of the screen and a little toward the camera.
                model->GetTransform().localRotation =
                    glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0));
                if (firing)
                    model->AddComponent<Trigger>();
            }
        }
    }

    struct Drawn {
        int pixels = 0;  // neither sky nor ground
        int fire = 0;    // bright, warm and hardly blue: the flash
    };
    // What the picture shows around the model at p_slot in the row at p_z.
    Drawn Measure(SDL_Surface* p_image, std::size_t p_slot, float p_z) const {
        const std::uint8_t* ground = PixelAt(p_image, kWidth / 2, kHeight - 4);
        const std::uint8_t* sky = PixelAt(p_image, kWidth / 2, 4);
        const float x = SlotX(p_slot);
        const glm::vec3 low = camera->WorldToScreenPoint({x - kSpacing * 0.5f, 0, p_z - 0.8f});
        const glm::vec3 high = camera->WorldToScreenPoint({x + kSpacing * 0.5f, 1.6f, p_z + 0.8f});
        Drawn drawn;
        for (int y = std::max(0, static_cast<int>(std::min(low.y, high.y)));
             y < std::min(kHeight, static_cast<int>(std::max(low.y, high.y))); ++y) {
            const int row = kHeight - 1 - y;  // screen points count from the bottom
            for (int px = std::max(0, static_cast<int>(low.x));
                 px < std::min(kWidth, static_cast<int>(high.x)); ++px) {
                const std::uint8_t* p = PixelAt(p_image, px, row);
                if (Near(p, ground, 12) || Near(p, sky, 12))
                    continue;
                ++drawn.pixels;
                drawn.fire += p[0] > 225 && p[1] > 120 && p[2] < 150 && p[0] - p[2] > 100;
            }
        }
        return drawn;
    }

    platform::Engine engine{platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false}};
    testing_support::WindowedShot window;
    platform::Camera* camera = nullptr;
};

TEST_F(TowerModelsScreenshotTest, EveryModelShowsAndFlashesAtItsMuzzleWhenItFires) {
    BuildScene();
    SDL_Surface* image = window.RunAndLoad(engine);
    ASSERT_NE(image, nullptr) << "screenshot not written: " << IMG_GetError();
    for (std::size_t i = 0; i < std::size(kModels); ++i) {
        const Drawn resting = Measure(image, i, kBackZ);
        const Drawn firing = Measure(image, i, kFrontZ);
        EXPECT_GT(resting.pixels, 3000) << kModels[i];
        EXPECT_GT(firing.fire, resting.fire + 40) << kModels[i];
    }
    SDL_FreeSurface(image);
}

}  // namespace
