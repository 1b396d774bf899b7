// How the window backend turns SDL events into Input (needs a display; Xvfb in ./test.sh).
#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/SpriteLoader.h"

namespace platform {
namespace {

// Opens a 320 x 240 window for each test. A test puts synthetic events into SDL's own queue with
// Push, lets PumpEvents translate them, and then reads the result from the engine's Input, so the
// path is the one real events take.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlBackendOptions options;
        options.width = 320;
        options.height = 240;
        options.vsync = false;
        backend = std::make_unique<SdlBackend>(options);
        // GTEST_SKIP inside SetUp also keeps the test body from running, so a machine without a
        // display reports a skip instead of a failure, and no test touches a backend that did not
        // open.
        if (!backend->Open(engine))
            GTEST_SKIP() << "no window can be opened here (no display)";
        // Whatever the window system sent on opening is not part of the test.
        backend->PumpEvents(engine);
        // Starts a fresh input frame, so presses or scrolling picked up by that pump do not count
        // as happening in the test's first frame.
        engine.GetInput().BeginFrame();
    }
    // SDL copies the event into its queue, so the address of the local parameter is enough.
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. The ASSERT leaves only Push, not the calling test.
    void Push(SDL_Event p_event) {
        p_event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&p_event), 1) << SDL_GetError();
    }
    // Coordinates are SDL's window pixels, counted from the top left with y downwards. Motion and
    // button events use different members of the SDL_Event union, so the type decides which is
    // filled; p_button has no effect on a motion.
    SDL_Event Mouse(Uint32 p_type, int p_x, int p_y, Uint8 p_button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = p_type;
        if (p_type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(backend->Window());
            e.motion.x = p_x;
            e.motion.y = p_y;
        } else {
            e.button.windowID = SDL_GetWindowID(backend->Window());
            e.button.button = p_button;
            e.button.x = p_x;
            e.button.y = p_y;
        }
        return e;
    }
    // Finger coordinates are fractions of the window from 0 to 1, again with y downwards, unlike
    // the pixels of a mouse event.
    SDL_Event Finger(Uint32 p_type, SDL_FingerID p_finger, float p_x, float p_y) {
        SDL_Event e{};
        e.type = p_type;
        e.tfinger.fingerId = p_finger;
        e.tfinger.x = p_x;
        e.tfinger.y = p_y;
        return e;
    }
    Input& input() { return engine.GetInput(); }

    // Declared before the backend, so it is built first and destroyed last.
    Engine engine{EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false}};
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, OpeningSetsTheScreenSize) {
    EXPECT_EQ(input().screenWidth, 320);
    EXPECT_EQ(input().screenHeight, 240);
}

TEST_F(SdlBackendTest, AResizedWindowUpdatesTheScreenSize) {
    SDL_SetWindowSize(backend->Window(), 400, 300);
    // The window system confirms the new size asynchronously.
    for (int i = 0; i < 200 && input().screenWidth != 400; ++i) {
        SDL_Delay(5);
        ASSERT_TRUE(backend->PumpEvents(engine));
    }
    EXPECT_EQ(input().screenWidth, 400);
    EXPECT_EQ(input().screenHeight, 300);
}

TEST_F(SdlBackendTest, MouseArrivesWithTheOriginAtTheBottomLeftAndLeftRightMiddleNumbered) {
    // Both events fall into one pump, so the later position wins: y = 240 - 40 = 200. SDL numbers
    // the right button 3 and the middle one 2, while Input has them as 1 and 2.
    Push(Mouse(SDL_MOUSEMOTION, 10, 20));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT));
    ASSERT_TRUE(backend->PumpEvents(engine));
    EXPECT_EQ(input().mousePosition, glm::vec2(30, 200));
    EXPECT_TRUE(input().GetMouseButtonDown(1));
    EXPECT_TRUE(input().GetMouseButton(1));
    EXPECT_FALSE(input().GetMouseButton(0));

    // Without a new frame the press above and the release below would fall into the same one.
    input().BeginFrame();
    Push(Mouse(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_RIGHT));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 235, SDL_BUTTON_MIDDLE));
    ASSERT_TRUE(backend->PumpEvents(engine));
    EXPECT_TRUE(input().GetMouseButtonUp(1));
    EXPECT_FALSE(input().GetMouseButton(1));
    EXPECT_TRUE(input().GetMouseButtonDown(2));
    // The flip again: 240 - 235 = 5.
    EXPECT_EQ(input().mousePosition, glm::vec2(5, 5));
}

TEST_F(SdlBackendTest, TheFirstFingerDrivesPointerZeroAndEveryFingerIsATouch) {
    // The finger ids do not start at zero, so the first finger is told by its order of arrival and
    // not by its id.
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    ASSERT_TRUE(backend->PumpEvents(engine));
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    // 0.25 x 320 = 80 and (1 - 0.75) x 240 = 60. The second finger, which landed later, has not
    // pulled the pointer to its own place.
    EXPECT_EQ(input().mousePosition, glm::vec2(80, 60));
    ASSERT_EQ(input().Touches().size(), 2u);
    EXPECT_EQ(input().Touches()[1].fingerId, 8);
    // 0.9 x 320 = 288 and (1 - 0.9) x 240 = 24, with a tolerance because 0.9 has no exact float.
    EXPECT_NEAR(input().Touches()[1].position.x, 288.0f, 1e-3f);
    EXPECT_NEAR(input().Touches()[1].position.y, 24.0f, 1e-3f);

    input().BeginFrame();
    // Lifting the second finger must not release button 0, which belongs to the finger still down.
    Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    ASSERT_TRUE(backend->PumpEvents(engine));
    EXPECT_TRUE(input().GetMouseButton(0));
    EXPECT_FALSE(input().GetMouseButtonUp(0));
    EXPECT_EQ(input().mousePosition, glm::vec2(160, 120));

    input().BeginFrame();
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_TRUE(backend->PumpEvents(engine));
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    EXPECT_FALSE(input().GetMouseButton(0));
}

TEST_F(SdlBackendTest, WheelAndKeysReachInputAndQuitEndsTheLoop) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    Push(wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    Push(key);
    ASSERT_TRUE(backend->PumpEvents(engine));
    EXPECT_FLOAT_EQ(input().mouseScrollDelta, 1.0f);
    EXPECT_TRUE(input().GetKeyDown(SDLK_a));
    EXPECT_TRUE(input().GetKey(SDLK_a));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(backend->PumpEvents(engine));
    // The queue holds no second quit event: having quit is remembered.
    EXPECT_FALSE(backend->PumpEvents(engine));
}

TEST_F(SdlBackendTest, AStalledFrameIsCappedAtATenthOfASecond) {
    // Each call measures from the one before, so this one discards the time spent opening the
    // window.
    backend->FrameSeconds();
    engine.Frame(backend->FrameSeconds());
    backend->Present(engine);
    SDL_Delay(150);
    EXPECT_FLOAT_EQ(backend->FrameSeconds(), SdlBackend::kMaxFrameSeconds);
    // The 50 ms cut off by the cap are dropped, not carried into the next frame.
    const float next = backend->FrameSeconds();
    EXPECT_GE(next, 0.0f);
    EXPECT_LT(next, SdlBackend::kMaxFrameSeconds);
}

TEST(SdlBackendFixedStepTest, FramesLastASixtiethHoweverLongAndPicturesArriveNextFrame) {
    Engine engine{EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false}};
    SdlBackendOptions options;
    options.width = 160;
    options.height = 120;
    options.vsync = false;
    options.hidden = true;
    options.fixedStep = true;
    SdlBackend backend(options);
    if (!backend.Open(engine))
        GTEST_SKIP() << "no window can be opened here (no display)";
    // The callback writes to these locals by reference, so it has to run before the test returns.
    std::shared_ptr<const Sprite> delivered;
    bool called = false;
    engine.Service<SpriteLoader>().LoadAsync("Images/ButtonGreen",
                                             [&](std::shared_ptr<const Sprite> p_sprite) {
                                                 called = true;
                                                 delivered = std::move(p_sprite);
                                             });
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(backend.PumpEvents(engine));
        SDL_Delay(i == 1 ? 150 : 0);  // a stall counts no more than any other frame
        EXPECT_FLOAT_EQ(backend.FrameSeconds(), 1.0f / 60.0f);
        engine.Frame(1.0f / 60.0f);
        backend.Present(engine);
        // Decoded at the call, as headless does, and handed over at the start of the next frame.
        EXPECT_TRUE(called) << i;
    }
    ASSERT_NE(delivered, nullptr);
    EXPECT_GT(delivered->width, 0);
}

}  // namespace
}  // namespace platform
