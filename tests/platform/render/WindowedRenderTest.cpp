// Draws a small scene in a real window (Xvfb under ./test.sh) and checks the pixels of the
// screenshot it writes. Skipped when no window can be opened. With ZD_SCREENSHOT_DIR set, the
// screenshots are kept there, one per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "support/WindowedShot.h"

namespace platform {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const Color kBackground{0.10f, 0.20f, 0.40f, 1.0f};
const Color kBoxColor{1.0f, 0.2f, 0.1f, 1.0f};
const Color kPanelColor{0.85f, 0.85f, 0.85f, 1.0f};
const Color kButtonColor{0.1f, 0.6f, 0.2f, 1.0f};
// Light straight down: the box's top face gets ambient + the full light.
constexpr float kAmbient = 0.2f;
constexpr float kIntensity = 0.6f;

// A panel image with a button on it and a label on the button, as the canvas would list them.
class FixedUi : public UiDrawSource {
public:
    void BuildDrawList(int, int, UiDrawList& p_out) override {
        UiDrawCommand panel;
        panel.position = {180, 20};
        panel.size = {130, 90};
        panel.color = kPanelColor;
        p_out.commands.push_back(panel);
        UiDrawCommand button = panel;
        button.position = {195, 40};
        button.size = {100, 50};
        button.color = kButtonColor;
        p_out.commands.push_back(button);
        UiDrawCommand label = button;
        label.kind = UiDrawCommand::Kind::Text;
        label.text = "PLAY";
        label.fontSize = 30;
        label.bold = true;
        label.color = Colors::White;
        p_out.commands.push_back(label);
    }
};

struct Rgb {
    int r, g, b;
};

class WindowedRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        SdlBackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.screenshotFrames = 3;
        if (!window.Open(engine, options, name + ".png", "zd-render-"))
            GTEST_SKIP() << "no window can be opened here (no display)";
    }

    void BuildScene() {
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().localPosition = {0, 20, 0};
        cameraObject.GetTransform().LookAt({0, 0, 0});
        camera = &cameraObject.AddComponent<Camera>();
        camera->fieldOfView = 30.0f;
        camera->backgroundColor = kBackground;

        SceneObject& lightObject = engine.CreateObject("Light");
        lightObject.GetTransform().LookAt({0, -1, 0});
        Light& light = lightObject.AddComponent<Light>();
        light.color = Colors::White;
        light.intensity = kIntensity;
        light.ambient = {kAmbient, kAmbient, kAmbient, 1};

        SceneObject& box = engine.CreateObject("Box");
        box.GetTransform().localPosition = {-2.5f, 0, 0};
        box.GetTransform().localScale = {2, 2, 2};
        box.AddComponent<MeshRenderer>().color = kBoxColor;

        // A hidden box must not show.
        SceneObject& hidden = engine.CreateObject("Hidden");
        hidden.GetTransform().localPosition = {0, 0, 2.5f};
        hidden.AddComponent<MeshRenderer>().color = Colors::White;
        hidden.SetActive(false);

        auto white = std::make_shared<Sprite>();
        white->name = "white";
        white->width = white->height = 2;
        white->pixels.assign(2 * 2 * 4, 255);
        SceneObject& spriteObject = engine.CreateObject("Sprite");
        spriteObject.GetTransform().localPosition = {2.5f, 0, 2.5f};
        SpriteRenderer& sprite = spriteObject.AddComponent<SpriteRenderer>();
        sprite.sprite = white;
        sprite.size = {2, 2};
        sprite.color = {0.0f, 1.0f, 0.0f, 0.5f};

        window.backend->Renderer()->SetUiSource(&ui);
    }

    // Pixel at (x, y) with y from the bottom, as screen points count.
    static Rgb At(SDL_Surface* p_image, int p_x, int p_yFromBottom) {
        const std::uint8_t* p =
            testing_support::PixelAt(p_image, p_x, p_image->h - 1 - p_yFromBottom);
        return {p[0], p[1], p[2]};
    }
    static Rgb Expected(Color p_color) {
        return {static_cast<int>(p_color.r * 255 + 0.5f), static_cast<int>(p_color.g * 255 + 0.5f),
                static_cast<int>(p_color.b * 255 + 0.5f)};
    }
    static void ExpectColor(Rgb p_actual, Rgb p_expected, const char* p_what, int p_tolerance = 6) {
        EXPECT_NEAR(p_actual.r, p_expected.r, p_tolerance) << p_what;
        EXPECT_NEAR(p_actual.g, p_expected.g, p_tolerance) << p_what;
        EXPECT_NEAR(p_actual.b, p_expected.b, p_tolerance) << p_what;
    }
    glm::ivec2 ScreenOf(glm::vec3 p_world) const {
        return glm::ivec2(glm::round(glm::vec2(camera->WorldToScreenPoint(p_world))));
    }

    Engine engine{EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false}};
    FixedUi ui;  // outlives the window that draws it
    testing_support::WindowedShot window;
    Camera* camera = nullptr;
};

TEST_F(WindowedRenderTest, ScreenshotShowsLitBoxBlendedSpriteAndLabelOnButtonOverImage) {
    BuildScene();
    SDL_Surface* image = window.RunAndLoad(engine);
    ASSERT_NE(image, nullptr) << "screenshot not written: " << IMG_GetError();
    ASSERT_EQ(image->w, kWidth);
    ASSERT_EQ(image->h, kHeight);

    // The box's top face faces the camera and the light: ambient plus full light.
    const glm::ivec2 box = ScreenOf({-2.5f, 1, 0});
    ExpectColor(At(image, box.x, box.y), Expected(kBoxColor * (kAmbient + kIntensity)), "box top");
    // The sprite blends half its green over the background.
    const glm::ivec2 sprite = ScreenOf({2.5f, 0, 2.5f});
    ExpectColor(At(image, sprite.x, sprite.y),
                Expected(kBackground * 0.5f + Color(0, 1, 0, 1) * 0.5f), "sprite");
    // The inactive box leaves the background.
    const glm::ivec2 hidden = ScreenOf({0, 0.5f, 2.5f});
    ExpectColor(At(image, hidden.x, hidden.y), Expected(kBackground), "hidden box");
    ExpectColor(At(image, 5, kHeight - 5), Expected(kBackground), "corner");

    // The panel shows around the button; the button around its label.
    ExpectColor(At(image, 185, 30), Expected(kPanelColor), "panel");
    ExpectColor(At(image, 198, 43), Expected(kButtonColor), "button edge");
    // Inside the button: some pixels are the label's white, most are the button's green.
    int white = 0, green = 0;
    for (int y = 40; y < 90; ++y) {
        for (int x = 195; x < 295; ++x) {
            const Rgb p = At(image, x, y);
            if (p.r > 235 && p.g > 235 && p.b > 235)
                ++white;
            else if (std::abs(p.r - Expected(kButtonColor).r) < 8 &&
                     std::abs(p.g - Expected(kButtonColor).g) < 8)
                ++green;
        }
    }
    EXPECT_GT(white, 100) << "label text pixels inside the button";
    EXPECT_GT(green, 2500) << "button pixels around the label";
    // No text outside the button.
    for (int x = 180; x < 310; ++x)
        ExpectColor(At(image, x, 25), Expected(kPanelColor), "panel row below the button");
    SDL_FreeSurface(image);
}

TEST_F(WindowedRenderTest, UnchangedLabelsAndSpritesAreUploadedOnce) {
    BuildScene();
    for (int i = 0; i < 2; ++i) {
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(window.backend->Renderer()->TextTextureCount(), 1u);
        EXPECT_EQ(window.backend->Renderer()->SpriteTextureCount(), 1u);
    }
}

TEST_F(WindowedRenderTest, DrawsTheCanvasOfTheUserInterfaceWithoutBeingToldWhere) {
    // No camera: the window is cleared and the canvas drawn over it.
    Canvas& canvas = UiFactory::CreateCanvas(engine.CreateObject("UI"));
    UiFactory::CreateImage(canvas.GetSceneObject(), "Panel", {1500, 900}, kPanelColor);
    Button& button = UiFactory::CreateButton(*canvas.GetSceneObject().Find("Panel"), "Button",
                                             {900, 400}, kButtonColor);
    Label& label = UiFactory::CreateLabel(button.GetSceneObject(), "Label", "OK", 200, {0, 0});
    label.GetComponent<RectTransform>()->Stretch();
    label.bold = true;

    SDL_Surface* image = window.RunAndLoad(engine);
    ASSERT_NE(image, nullptr) << "screenshot not written: " << IMG_GetError();
    // The 1920x1080 reference scales by 320/1920 into this window: the button is 150x67 pixels
    // around the centre, inside a 250x150 panel.
    const Rect buttonRect = button.GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(buttonRect.size.x, 900 * 320.0f / 1920, 1.0f);
    int white = 0, green = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = At(image, x, y);
            const bool inButton =
                x >= buttonRect.min.x + 1 && x < buttonRect.min.x + buttonRect.size.x - 1 &&
                y >= buttonRect.min.y + 1 && y < buttonRect.min.y + buttonRect.size.y - 1;
            const bool isWhite = p.r > 235 && p.g > 235 && p.b > 235;
            if (!inButton) {
                EXPECT_FALSE(isWhite) << "text outside the button at " << x << "," << y;
                if (isWhite)
                    return SDL_FreeSurface(image);
                continue;
            }
            white += isWhite;
            green += std::abs(p.g - Expected(kButtonColor).g) < 8 &&
                     std::abs(p.r - Expected(kButtonColor).r) < 8;
        }
    }
    EXPECT_GT(white, 150) << "label pixels inside the button";
    EXPECT_GT(green, 6000) << "button pixels around the label";
    ExpectColor(At(image, kWidth / 2, static_cast<int>(buttonRect.min.y) - 6),
                Expected(kPanelColor), "panel below the button");
    ExpectColor(At(image, 3, 3), Expected(Color(0.08f, 0.09f, 0.11f, 1)), "cleared background");
    SDL_FreeSurface(image);
}

}  // namespace
}  // namespace platform
