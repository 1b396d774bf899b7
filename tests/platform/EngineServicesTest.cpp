// The engine's own services: time, the main-thread queue, the seeded random source, resources
// by path and scenes.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// Two frames of 0.25 s, the second at half speed: 0.25 + 0.125 gives 0.375 s of game time against
// 0.5 s of real time.
TEST(TimeTest, GameTimeIsScaledAndTheFixedStepStaysPut) {
    Engine engine;
    Time& time = engine.GetTime();
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.02f);
    engine.Frame(0.25f);
    // Changing the scale affects later frames only. The 0.25 s already added to game time is not
    // rescaled.
    time.timeScale = 0.5f;
    engine.Frame(0.25f);
    EXPECT_EQ(time.frameCount, 2);
    EXPECT_FLOAT_EQ(time.deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime, 0.25f);
    EXPECT_FLOAT_EQ(time.time, 0.375f);
    EXPECT_FLOAT_EQ(time.unscaledTime, 0.5f);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.02f);
}

TEST(MainThreadQueueTest, WorkFromOtherThreadsRunsInOrderAtTheStartOfTheNextFrame) {
    LogCapture log;
    Engine engine;
    const auto mainThread = std::this_thread::get_id();
    Trace trace;
    // Starts true and can only be cleared, so it would also stay true if nothing ran. The trace
    // check is what shows that the work was called.
    bool onMain = true;
    std::thread worker([&] {
        MainThreadQueue& queue = engine.GetMainThreadQueue();
        queue.Post([&] {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            trace.push_back("first");
        });
        // Work that throws must neither end the frame nor hold back what was posted after it. The
        // text of the exception goes to the log as an error.
        queue.Post([] { throw std::runtime_error("bad work"); });
        queue.Post([&] { trace.push_back("after the throw"); });
    });
    // Joining first means all three posts are in the queue before the frame, and that the main
    // thread can read the trace without a race.
    worker.join();
    EXPECT_TRUE(trace.empty()) << "nothing runs before a frame";
    engine.Frame(0.1f);
    EXPECT_EQ(trace, (Trace{"first", "after the throw"}));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad work"));
    EXPECT_TRUE(engine.GetMainThreadQueue().Empty());
}

// Two generators agree only while they make the same calls in the same order, so a and b each draw
// one int and then one float per pass.
TEST(RandomTest, TheSameSeedGivesTheSameValuesInRange) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        // The whole-number form excludes its upper bound, so this draws from -3 to 3. The float
        // form below is allowed to return its upper bound.
        const int va = a.Range(-3, 4);
        EXPECT_EQ(va, b.Range(-3, 4));
        EXPECT_GE(va, -3);
        EXPECT_LT(va, 4) << "the upper bound is excluded";
        const float fa = a.Range(1.0f, 2.0f);
        EXPECT_EQ(fa, b.Range(1.0f, 2.0f));
        EXPECT_GE(fa, 1.0f);
        EXPECT_LE(fa, 2.0f);
        // One differing draw in 200 is enough. After it, the short circuit stops drawing from c.
        differs = differs || c.Range(-3, 4) != va;
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
}

class ResourcesTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists when the files are
    // written. Each stream is a temporary that closes at the end of its statement, which puts the
    // text on disk before a test reads it.
    ResourcesTest() {
        std::filesystem::create_directories(assets.Path() / "Definitions");
        std::ofstream(assets.Path() / "Definitions" / "Tower.csv") << "Id,Name\n1,Gun\n";
        std::ofstream(outside.Path() / "secret.txt") << "kept out";
    }
    Resources& GetResources() { return engine.GetResources(); }

    // Both folders are declared before the engine, whose options need the assets path. Destruction
    // runs in reverse, so the engine is gone before its folder is.
    testing_support::TempFolder assets;
    testing_support::TempFolder outside;
    Engine engine{EngineOptions{assets.Path(), {}, 1, true}};
};

TEST_F(ResourcesTest, TextAssetsAreFoundByPathWithoutTheirExtension) {
    EXPECT_EQ(GetResources().LoadText("Definitions/Tower"), "Id,Name\n1,Gun\n");
    EXPECT_EQ(GetResources().LoadText("Definitions/Tower.csv"), "Id,Name\n1,Gun\n");
    // Climbs out of the assets folder by name. With both folders under one parent, following it
    // would lead to secret.txt once the extension is filled in.
    const std::string escape = "../" + outside.Path().filename().string() + "/secret";
    // A missing asset, an empty path, a path that climbs out and an absolute path all give an
    // empty optional, not an exception or an empty text.
    for (const std::string& path : {std::string("Definitions/Missing"), std::string(), escape,
                                    (outside.Path() / "secret").string()}) {
        EXPECT_FALSE(GetResources().LoadText(path).has_value()) << path;
    }
}

TEST_F(ResourcesTest, EachInstantiationBuildsAFreshTreeAndAMissingPrefabIsNull) {
    LogCapture log;
    // The builder gets a new root on each Instantiate call and fills it in, so two instances share
    // no objects. The root is named after the last part of the path, here "TowerSlot".
    GetResources().RegisterPrefab("Towers/TowerSlot",
                                  [](SceneObject& p_root) { p_root.CreateChild("Marker"); });
    SceneObject* first = GetResources().Instantiate("Towers/TowerSlot");
    SceneObject* second = GetResources().Instantiate("Towers/TowerSlot", first);
    // These must be ASSERTs, because both pointers are dereferenced below.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetName(), "TowerSlot");
    EXPECT_NE(first->Find("Marker"), nullptr);
    EXPECT_EQ(second->GetParent(), first);
    EXPECT_EQ(GetResources().Instantiate("Towers/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Resource not found: Towers/Nothing"));
}

TEST_F(ResourcesTest, AnInstanceThatDestroysItselfAsItWakesIsNull) {
    class SelfDestroying : public Component {
    public:
        // Frees the object while Instantiate is still working on it, so Instantiate has to notice
        // this and return null instead of a dangling pointer.
        void Awake() override { GetEngine().DestroyImmediate(GetSceneObject()); }
    };
    GetResources().RegisterPrefab(
        "Doomed", [](SceneObject& p_root) { p_root.AddComponent<SelfDestroying>(); });
    EXPECT_EQ(GetResources().Instantiate("Doomed"), nullptr);
    // The same under a parent, which must not keep an entry for the destroyed child.
    SceneObject& parent = engine.CreateObject("parent");
    EXPECT_EQ(GetResources().Instantiate("Doomed", &parent), nullptr);
    EXPECT_EQ(parent.ChildCount(), 0);
}

// Destroys its own object at once from the step it is told.
class SelfDestroyer : public Component {
public:
    enum class Step { Awake, OnDisable };
    explicit SelfDestroyer(Step p_step) : _step(p_step) {}
    void Awake() override {
        if (_step == Step::Awake)
            GetEngine().DestroyImmediate(GetSceneObject());
    }
    void OnDisable() override {
        if (_step == Step::OnDisable)
            GetEngine().DestroyImmediate(GetSceneObject());
    }

private:
    Step _step;
};

// Each case destroys the object from inside a call the engine makes on it. The walk that made the
// call must then stop without touching the object, its components or its children again.
TEST(LifeCycleSelfDestroyTest, AnObjectMayDestroyItselfFromAnyStepOfItsOwnWalk) {
    using Step = SelfDestroyer::Step;
    enum class Trigger { Placement, Deactivation, ComponentDestroy };
    struct Case {
        const char* name;
        Step step;
        Trigger trigger;
    };
    for (const Case& c :
         {Case{"awake as the last component", Step::Awake, Trigger::Placement},
          Case{"disable on deactivation", Step::OnDisable, Trigger::Deactivation},
          Case{"disable on component destroy", Step::OnDisable, Trigger::ComponentDestroy}}) {
        Engine engine;
        auto object = engine.NewObject("self");
        // Gives the walk levels below the object that it could wrongly go on to.
        object->CreateChild("child").CreateChild("grandchild");
        SelfDestroyer& component = object->AddComponent<SelfDestroyer>(c.step);
        // Taken before ownership moves to the scene, because in the Awake case the object is
        // already dead when AddRoot returns.
        Handle<SceneObject> handle(object.get());
        engine.GetScenes().ActiveScene().AddRoot(std::move(object));
        if (c.trigger == Trigger::Deactivation && handle)
            handle->SetActive(false);
        // The component reference is valid only while its object lives, so the handle is tested
        // before it is used.
        if (c.trigger == Trigger::ComponentDestroy && handle)
            engine.DestroyComponentImmediate(component);
        EXPECT_FALSE(handle) << c.name;
        // A further frame shows that nothing left over from the destroyed object is still visited.
        engine.Frame(0.1f);
    }
}

class Starter : public Component {
public:
    // Keeps a reference, so the trace must outlive the component. The test declares it before the
    // engine for that reason.
    explicit Starter(Trace& p_trace) : _trace(p_trace) {}
    void Start() override {
        _trace.push_back(GetName() + ".Start@" + std::to_string(GetEngine().GetTime().frameCount));
    }

private:
    Trace& _trace;
};

TEST(SceneTest, AdditiveLoadsAndAsyncUnloadsTakeEffectAtTheEndOfTheFrame) {
    LogCapture log;
    Trace trace;
    Engine engine;
    SceneManager& scenes = engine.GetScenes();
    Handle<SceneObject> kept;
    Handle<SceneObject> dropped;
    scenes.RegisterScene("Boot", [&](Scene& p_scene) {
        SceneObject& a = p_scene.CreateRoot("Kept");
        kept = Handle<SceneObject>(&a);
        dropped = Handle<SceneObject>(&p_scene.CreateRoot("Dropped"));
    });
    scenes.RegisterScene("Level", [&](Scene& p_scene) {
        p_scene.CreateRoot("LevelObject").AddComponent<Starter>(trace);
    });
    // Loads at once, without a frame: the builder has already set kept when it is dereferenced
    // below.
    scenes.LoadScene("Boot");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Scene loaded: Boot"));
    // Moves the object into the persistent scene, so unloading Boot takes only Dropped with it.
    scenes.DontDestroyOnLoad(*kept);

    scenes.LoadSceneAdditive("Level");
    scenes.UnloadSceneAsync("Boot");
    EXPECT_TRUE(scenes.IsLoaded("Boot"));
    EXPECT_FALSE(scenes.IsLoaded("Level"));
    engine.Frame(0.1f);  // frame 1: both applied at its end
    EXPECT_FALSE(scenes.IsLoaded("Boot"));
    EXPECT_TRUE(scenes.IsLoaded("Level"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Scene unloaded: Boot"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Scene loaded: Level"));
    EXPECT_FALSE(dropped);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetScene(), &scenes.PersistentScene());
    // Level was built at the end of frame 1, after that frame's Start calls, so its object starts
    // in frame 2.
    EXPECT_TRUE(trace.empty());
    engine.Frame(0.1f);
    EXPECT_EQ(trace, (Trace{"LevelObject.Start@2"}));

    // Boot is already gone and Nowhere was never registered. Both requests are accepted here and
    // fail only when the frame applies them, one with a warning and the other with an error.
    scenes.UnloadSceneAsync("Boot");
    scenes.LoadSceneAdditive("Nowhere");
    engine.Frame(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scene 'Boot' couldn't be unloaded"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded"));
}

}  // namespace
}  // namespace platform
