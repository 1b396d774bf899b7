// Loading and unloading levels: the balances, the template, the events, the camera.
#include <gtest/gtest.h>

#include "level/LevelParameters.h"
#include "level/LevelTestApp.h"
#include "level/Tiles.h"
#include "platform/SceneObject.h"
#include "progression/LevelWinTargets.h"

namespace game {
namespace {

using leveltest::LevelTestApp;

// The level scene controller's part in a win.
class WinListener : public platform::Component, public ILevelWinListener {
public:
    void OnWin() override { ++wins; }
    int wins = 0;
};

// The component exists as soon as AddComponent returns, yet the loader becomes ready, and Instance
// finds it, during the first frame. Code that needs Instance must let a frame run first.
TEST(LevelLoaderTest, StartsReadyAsTheEnginesLoaderAndInitialiseCallsNeitherCallback) {
    platform::Engine engine;
    int ready = 0;
    // Connected before the loader is created, so the one signal sent in the first frame cannot be
    // missed.
    auto connection = LevelLoader::OnReady(engine).Connect([&] { ++ready; });
    auto& loader = engine.CreateObject("Loader").AddComponent<LevelLoader>();
    EXPECT_FALSE(loader.IsReady);
    EXPECT_EQ(LevelLoader::Instance(engine), nullptr);
    engine.RunFrames(1);
    EXPECT_TRUE(loader.IsReady);
    EXPECT_EQ(LevelLoader::Instance(engine), &loader);
    EXPECT_EQ(ready, 1);
    bool called = false;
    // No frame runs after this call, so the check covers callbacks made inside Initialize itself.
    loader.Initialize([&] { called = true; }, [&](const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(loader.Level(), nullptr);

    platform::Engine other;
    EXPECT_EQ(LevelLoader::Instance(other), nullptr) << "each engine has its own";
}

TEST(LevelLoaderTest, LoadResetsTheBalancesGeneratesAndFramesTheBase) {
    LevelTestApp app;
    // A nonzero start, so that the 0 expected after the load proves a reset and not just an
    // untouched balance.
    app.models->Currencies.SetAmount(Currency::GAS, 17);
    app.RegisterMap("Level3", {"....1", "..B..", "T...."});
    std::vector<std::string> order;
    Level* loaded = nullptr;
    auto onLoaded = Level::OnLevelLoaded(*app.engine).Connect([&](Level& p_level) {
        loaded = &p_level;
        order.push_back(p_level.CellGrid() ? "loaded with a grid" : "loaded");
        // The level first becomes reachable in this handler, so the second event is subscribed to
        // from inside the first. That works because the grid is still null here and generation
        // follows.
        p_level.OnLevelGenerated.Add(p_level, [&] { order.push_back("generated"); });
    });
    app.loader->Load(3);

    Level* level = app.loader->Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(loaded, level);
    // No frame has run since Load, so both events were sent before it returned. A grid already
    // present at the first event would have recorded "loaded with a grid" instead.
    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "generated"}));
    EXPECT_EQ(level->GetDefinitionId(), 3);
    EXPECT_EQ(level->GetSceneObject().GetParent(), app.loader->LevelHolder.Get());
    EXPECT_EQ(app.Gas(), 0);
    EXPECT_EQ(app.Supplies(), 40) << "the Level sheet's Resource start of level 3";
    // The map has 3 rows of 5 characters, and each character gives a cell, the empty ones
    // included.
    EXPECT_EQ(level->CellGrid()->Cells().size(), 15u);

    const glm::vec3 base = level->GetPlayerBase()->GetTransform().GetPosition();
    const glm::vec3 eye = app.camera->GetTransform().GetPosition();
    EXPECT_NEAR(eye.y, LevelLoader::kCameraHeight, 1e-3f);
    const glm::vec3 toBase = glm::normalize(base - eye);
    const glm::vec3 forward = app.camera->GetTransform().Forward();
    // Both vectors have unit length, so 1 means the same direction. A camera on the right line but
    // facing away would give -1.
    EXPECT_NEAR(glm::dot(toBase, forward), 1.0f, 1e-5f) << "looks straight at the base";
    const glm::vec3 onScreen = app.camera->WorldToViewportPoint(base);
    EXPECT_NEAR(onScreen.x, 0.5f, 1e-4f);
    EXPECT_NEAR(onScreen.y, 0.5f, 1e-4f);
}

TEST(LevelLoaderTest, TheCameraEndsAtItsHeightWhateverTheBaseHeight) {
    platform::Engine engine;
    platform::SceneObject& camera = engine.CreateObject("Camera");
    // The extra 20 degree turn about the vertical axis takes the line of sight off the view's
    // usual heading, so the framing has to follow the camera's actual forward vector.
    camera.GetTransform().localRotation =
        glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) * content::LevelView::Rotation();
    // The last height lies above the camera's own 260, so there the base is higher than the eye.
    for (float height : {0.0f, 3.5f, -12.0f, 300.0f}) {
        const glm::vec3 base{4.0f, height, -7.0f};
        ASSERT_TRUE(LevelLoader::FrameCamera(camera, base));
        const glm::vec3 eye = camera.GetTransform().GetPosition();
        EXPECT_NEAR(eye.y, 260.0f, 1e-3f) << height;
        // Forward has unit length, so the length of this cross product is the distance from the
        // base to the line of sight. It is zero on either side of the eye, which a dot product of
        // 1 would not allow for the base at 300.
        const glm::vec3 along = glm::cross(base - eye, camera.GetTransform().Forward());
        EXPECT_NEAR(glm::length(along), 0.0f, 1e-2f) << "on the line through the base";
    }
}

TEST(LevelLoaderTest, AHorizontalCameraIsLeftWhereItIsWithAnError) {
    platform::Engine engine;
    // An object with the default rotation looks level. Moving along such a line leaves the height
    // unchanged, so from a base at height 0 no point on it reaches the camera's height.
    platform::SceneObject& camera = engine.CreateObject("Camera");
    camera.GetTransform().localPosition = {1.0f, 2.0f, 3.0f};
    platform::LogCapture log;
    EXPECT_FALSE(LevelLoader::FrameCamera(camera, {5.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "looks horizontally"));
    EXPECT_EQ(camera.GetTransform().localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(LevelLoaderTest, AMissingTemplateLeavesTheBalancesResetAndNoLevel) {
    LevelTestApp app;  // no Levels/ templates registered
    // Both amounts differ from the expected 0 and 50, so the checks below show that the reset
    // happens even though the load then fails.
    app.models->Currencies.SetAmount(Currency::GAS, 9);
    app.models->Currencies.SetAmount(Currency::SUPPLY, 3);
    platform::LogCapture log;
    app.loader->Load(4);
    EXPECT_EQ(app.loader->Level(), nullptr);
    EXPECT_EQ(app.loader->GetLoadedLevel(), nullptr);
    EXPECT_EQ(app.Gas(), 0);
    EXPECT_EQ(app.Supplies(), 50);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no level template \"Levels/Level4\""));
}

TEST(LevelLoaderTest, ATemplateThatCannotBeGeneratedIsRefusedNamingItAndGivesNoLevel) {
    LevelTestApp app;
    // Two player bases, built the way a damaged template would have them.
    app.engine->GetResources().RegisterPrefab("Levels/Level2", [](platform::SceneObject& p_root) {
        auto& level = p_root.AddComponent<Level>();
        // Two cells in one row leave room for both bases, so their number is what gets the
        // template refused.
        level.Width = 2;
        level.Height = 1;
        p_root.AddComponent<LevelParameters>().CellGrid = content::kLevelCellGrid;
        p_root.CreateChild("A").AddComponent<TilePlayerBase>();
        p_root.CreateChild("B").AddComponent<TilePlayerBase>();
    });
    int loadedEvents = 0;
    auto onLoaded = Level::OnLevelLoaded(*app.engine).Connect([&](Level&) { ++loadedEvents; });
    platform::LogCapture log;
    app.loader->Load(2);
    EXPECT_EQ(app.loader->Level(), nullptr);
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "the level template \"Levels/Level2\" is refused: needs exactly one "
                             "player base, but has 2"));
    // Checked without running a frame: the refused instance must be off the holder by the time
    // Load returns.
    EXPECT_EQ(app.loader->LevelHolder->ChildCount(), 0);
}

TEST(LevelLoaderTest, LoadingWhileALevelIsLoadedUnloadsItFirst) {
    LevelTestApp app;
    app.RegisterMap("Level1", {"B.."});
    app.RegisterMap("Level2", {"..B", "..."});
    app.loader->Load(1);
    Level* first = app.loader->Level();
    ASSERT_NE(first, nullptr);
    // A handle can still be asked about the level after its destruction, when the raw pointer
    // would dangle.
    platform::Handle<Level> firstHandle(first);
    int unloaded = 0;
    first->OnLevelUnloaded.Add(*app.loader, [&] { ++unloaded; });
    app.loader->Load(2);
    EXPECT_EQ(unloaded, 1);
    Level* second = app.loader->Level();
    ASSERT_NE(second, nullptr);
    // Comparing the addresses is meaningful because the first level still exists until the next
    // frame, so the second cannot have reused its memory.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetDefinitionId(), 2);
    // Destruction has two stages: GetLive gives null once the level is condemned, while Get does
    // so after the frame that really destroys it.
    EXPECT_EQ(firstHandle.GetLive(), nullptr) << "the first is on its way out";
    app.engine->RunFrames(1);
    EXPECT_EQ(firstHandle.Get(), nullptr);
    EXPECT_EQ(app.engine->FindObjectsOfType<Level>().size(), 1u);
    EXPECT_EQ(app.loader->LevelHolder->ChildCount(), 1);
}

TEST(LevelLoaderTest, UnloadAnnouncesDetachesAndDestroysTheLevel) {
    LevelTestApp app;
    app.RegisterMap("Level1", {"B.."});
    app.loader->Load(1);
    platform::Handle<Level> level(app.loader->Level());
    std::vector<std::string> heard;
    level->OnLevelUnloaded.Add(*app.loader, [&] {
        // Listeners are told while the level still hangs under its holder, so they can still use
        // it and its place in the scene. Detaching comes afterwards, but before UnloadLevel
        // returns.
        heard.push_back(level->GetSceneObject().GetParent() ? "attached" : "detached");
    });
    app.loader->UnloadLevel();
    EXPECT_EQ(heard, (std::vector<std::string>{"attached"}));
    EXPECT_EQ(app.loader->Level(), nullptr);
    EXPECT_EQ(app.loader->LevelHolder->ChildCount(), 0);
    app.loader->UnloadLevel();  // nothing loaded: nothing happens
    EXPECT_EQ(heard.size(), 1u);
    app.engine->RunFrames(1);
    EXPECT_EQ(level.Get(), nullptr);
}

TEST(LevelLoaderTest, ReachingTheGasGoalPausesTheLevelAndCallsTheWinOnce) {
    LevelTestApp app;
    app.RegisterMap("Level1", {"B.."});
    // The listener is just added to an object outside the level and is not registered with the
    // loader or the level.
    auto& listener = app.engine->CreateObject("LevelScene").AddComponent<WinListener>();
    app.loader->Load(1);
    Level* level = app.loader->Level();
    ASSERT_NE(level, nullptr);
    int pauses = 0;
    level->OnPause.Add(*level, [&] { ++pauses; });
    const int goal = app.definitions->Level.GetInt(1, "Level Win Condition");
    // Keeps the first addition positive. The load has set the gas to 0, so with a goal of 100 the
    // balance would go 90, 100, 110.
    ASSERT_GT(goal, 10);
    app.models->Currencies.AddAmount(Currency::GAS, goal - 10);
    EXPECT_FALSE(level->IsPaused());
    // Lands exactly on the goal, which must already count as a win. The pause and the call arrive
    // within AddAmount, with no frame between.
    app.models->Currencies.AddAmount(Currency::GAS, 10);
    EXPECT_TRUE(level->IsPaused());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(listener.wins, 1);
    app.models->Currencies.AddAmount(Currency::GAS, 10);
    EXPECT_EQ(listener.wins, 1);
}

}  // namespace
}  // namespace game
