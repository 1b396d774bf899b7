// The zombie models side by side in a real window (Xvfb under ./test.sh), walking toward the
// camera; each must show, and the big kinds must come out bigger. With ZD_SCREENSHOT_DIR set,
// the picture is kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/EnemyPrefabs.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "support/WindowedShot.h"
#include "units/Animator.h"
#include "units/CharacterEnemy.h"

namespace {

using platform::Color;
using testing_support::Near;
using testing_support::PixelAt;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kSpacing = 1.6f;
const Color kSky{0.55f, 0.7f, 0.85f, 1};
const Color kGround{0.42f, 0.5f, 0.3f, 1};

struct Drawn {
    int pixels = 0;  // pixels neither sky nor ground
    int top = -1;    // highest such row, counted from the bottom
};

class ZombieModelsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SdlBackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.screenshotFrames = 24;  // a few steps into the walk
        if (!window.Open(engine, options, "ZombieModels.png", "zd-zombies-"))
            GTEST_SKIP() << "no window can be opened here (no display)";
    }

    // Left to right on the screen, in the sheet's order; the camera looks down -z, so +x
    // is its left.
    float SlotX(std::size_t p_index) const {
        return ((content::kZombieModels.size() - 1) * 0.5f - static_cast<float>(p_index)) *
               kSpacing;
    }

    void BuildScene() {
        platform::SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().localPosition = {0, 3.2f, 9.0f};
        cameraObject.GetTransform().LookAt({0, 0.85f, 0});
        camera = &cameraObject.AddComponent<platform::Camera>();
        camera->fieldOfView = 38.0f;
        camera->backgroundColor = kSky;

        platform::SceneObject& lightObject = engine.CreateObject("Light");
        lightObject.GetTransform().LookAt({-0.3f, -1.0f, -0.6f});
        lightObject.AddComponent<platform::Light>();

        platform::SceneObject& ground = engine.CreateObject("Ground");
        ground.GetTransform().localPosition = {0, -0.05f, 0};
        ground.GetTransform().localScale = {40, 0.1f, 40};
        ground.AddComponent<platform::MeshRenderer>().color = kGround;

        content::RegisterEnemyPrefabs(engine.GetResources());
        for (std::size_t i = 0; i < content::kZombieModels.size(); ++i) {
            platform::SceneObject* model = engine.GetResources().Instantiate(
                game::CharacterEnemy::kModelsFolder + std::string(content::kZombieModels[i]));
            ASSERT_NE(model, nullptr) << content::kZombieModels[i];
            model->GetTransform().localPosition = {SlotX(i), 0, 0};
            model->GetTransform().localRotation =
                glm::angleAxis(glm::radians(-12.0f), glm::vec3(0, 1, 0));
            auto* animator = model->GetComponent<game::Animator>();
            ASSERT_NE(animator, nullptr) << content::kZombieModels[i];
            animator->SetFloat(game::Animator::kSpeed, 1.0f);
        }
    }

    // The pixels of one model's slot that are neither the sky nor the ground.
    Drawn Measure(SDL_Surface* p_image, std::size_t p_slot) const {
        const std::uint8_t* ground = PixelAt(p_image, kWidth / 2, kHeight - 4);
        const std::uint8_t* sky = PixelAt(p_image, kWidth / 2, 4);
        const float a = camera->WorldToScreenPoint({SlotX(p_slot) - kSpacing * 0.5f, 0, 0}).x;
        const float b = camera->WorldToScreenPoint({SlotX(p_slot) + kSpacing * 0.5f, 0, 0}).x;
        const int left = static_cast<int>(std::min(a, b));
        const int right = static_cast<int>(std::max(a, b));
        Drawn drawn;
        for (int row = 0; row < kHeight; ++row) {
            for (int x = std::max(0, left); x < std::min(kWidth, right); ++x) {
                const std::uint8_t* p = PixelAt(p_image, x, row);
                if (Near(p, ground, 12) || Near(p, sky, 12))
                    continue;
                ++drawn.pixels;
                drawn.top = std::max(drawn.top, kHeight - 1 - row);
            }
        }
        return drawn;
    }

    platform::Engine engine{platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false}};
    testing_support::WindowedShot window;
    platform::Camera* camera = nullptr;
};

TEST_F(ZombieModelsScreenshotTest, EveryModelShowsAndTheBigOnesStandTaller) {
    BuildScene();
    SDL_Surface* image = window.RunAndLoad(engine);
    ASSERT_NE(image, nullptr) << "screenshot not written: " << IMG_GetError();
    Drawn drawn[content::kZombieModels.size()];
    for (std::size_t i = 0; i < content::kZombieModels.size(); ++i) {
        drawn[i] = Measure(image, i);
        EXPECT_GT(drawn[i].pixels, 2000) << content::kZombieModels[i];
    }
    SDL_FreeSurface(image);
    // Walker, runner, brute, wrecker, hunter, hulk.
    EXPECT_GT(drawn[2].top, drawn[0].top + 20);  // the brute over the walker
    EXPECT_GT(drawn[2].pixels, drawn[0].pixels * 3 / 2);
    EXPECT_GT(drawn[5].top, drawn[2].top);        // the hulk biggest of all
    EXPECT_LT(drawn[1].pixels, drawn[0].pixels);  // the runner thin
}

}  // namespace
