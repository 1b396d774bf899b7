// Boots the game the way main does, headless, and follows the scene changes frame by frame.
#include <gtest/gtest.h>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "app/Game.h"
#include "app/PreloaderExtension.h"
#include "app/Root.h"
#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TempFolder.h"

namespace content {
namespace {

TEST(BootTest, InitialisesThenLoadsTheLevelAndDropsThePreloaderOnTheFiftyFirstStep) {
    platform::LogCapture log;
    testing_support::TempFolder data;
    platform::EngineOptions options;
    options.assetsRoot = ZD_SOURCE_ASSETS;
    options.dataFolder = data.Path();
    platform::Engine engine(options);
    platform::HeadlessBackend backend;
    ASSERT_TRUE(backend.Open(engine));
    RegisterContent(engine);
    auto& scenes = engine.GetScenes();
    scenes.LoadScene(kBootScene);

    game::AppController* controller = game::AppController::instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(game::Root::RootBehaviour()->AppController(), controller);
    EXPECT_NE(controller->GetExtension<game::DelayedCall>(), nullptr);
    EXPECT_NE(controller->GetExtension<game::PreloaderExtension>(), nullptr);
    EXPECT_NE(controller->GetExtension<game::Game>(), nullptr);
    int initializedAt = -1;
    bool failed = false;
    auto onInitialized =
        controller->OnInitialized.Connect([&] { initializedAt = engine.GetTime().frameCount; });
    auto onFailed = controller->OnFailed.Connect([&](const std::string&) { failed = true; });

    auto frame = [&] {
        backend.PumpEvents(engine);
        engine.Frame(backend.FrameSeconds());
        backend.Present(engine);
    };
    for (int i = 0; i < 60 && initializedAt < 0; ++i)
        frame();
    ASSERT_GT(initializedAt, 0);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Initializing AppController. "));
    EXPECT_TRUE(game::Game::Cache.has_value());
    // One extension per frame from the frame after the controller started.
    EXPECT_EQ(initializedAt, 1 + static_cast<int>(controller->Extensions().size()));
    EXPECT_TRUE(scenes.IsLoaded(kLevelScene)) << "loaded at the end of the initialising frame";
    EXPECT_TRUE(scenes.IsLoaded(kBootScene));

    // Game scheduled the unload after DelayedCall's update of that frame. Delayed calls step
    // 0.02 s at a time as real time passes, and 1 s is their 51st step: the unload comes in the
    // frame that brings 1.02 s of steps, less what the last step had left over.
    const float scheduledAt = engine.GetTime().unscaledTime;
    while (scenes.IsLoaded(kBootScene) && engine.GetTime().unscaledTime - scheduledAt < 2.0f)
        frame();
    EXPECT_FALSE(scenes.IsLoaded(kBootScene));
    const float waited = engine.GetTime().unscaledTime - scheduledAt;
    EXPECT_GT(waited, 1.0f - 1e-4f) << "not before a second has passed";
    EXPECT_LT(waited, 1.02f + 1.0f / 60.0f + 1e-4f) << "in the frame of the 51st step";
    EXPECT_TRUE(scenes.IsLoaded(kLevelScene));

    // The root survives in the persistent scene, with its controller and extensions.
    ASSERT_NE(game::Root::RootBehaviour(), nullptr);
    EXPECT_EQ(game::AppController::instance(), controller);
    EXPECT_NE(controller->GetExtension<game::DelayedCall>(), nullptr);
    frame();
    EXPECT_FALSE(failed);
    EXPECT_EQ(log.Count("Initialization failed: "), 0);
}

}  // namespace
}  // namespace content
