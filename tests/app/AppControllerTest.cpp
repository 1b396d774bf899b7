/*
 * Builds small trees of probe extensions and checks how AppController sorts, starts and reports
 * them. A probe writes its label and the frame number into trace, so "B@3" means that B started in
 * frame 3 and one list shows order and timing together. A test adds extensions and declares
 * dependencies first, then calls Place, which brings the tree to life and has it sorted, and then
 * runs frames. The singleton and root tests work without the fixture, on engines of their own.
 */
#include "app/AppController.h"

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/DelayedCall.h"
#include "app/ExtensionDependencyAttribute.h"
#include "app/Game.h"
#include "app/PreloaderExtension.h"
#include "app/Root.h"
#include "content/GameClasses.h"
#include "platform/ClassRegistry.h"
#include "platform/Log.h"

namespace game {
namespace {

using testing::Ext;
using testing::ProbeExtension;
using testing::Trace;
using Mode = ProbeExtension::Mode;

class AppControllerTest : public ::testing::Test {
protected:
    // The names given here are the ones the controller's warnings and errors print. Tests register
    // a class again when they want to give it dependencies.
    AppControllerTest() {
        classes.Register<ProbeExtension, AppExtension>("Tests.ProbeExtension");
        classes.Register<Ext<1>, ProbeExtension>("Tests.Ext1");
        classes.Register<Ext<2>, ProbeExtension>("Tests.Ext2");
        classes.Register<Ext<3>, ProbeExtension>("Tests.Ext3");
    }

    // N picks the class, so two calls with the same N give a duplicate type. Without p_parent it
    // must run before Place, which leaves root null.
    template <int N>
    Ext<N>& Add(std::string p_label, Mode p_mode = Mode::Complete,
                platform::SceneObject* p_parent = nullptr) {
        platform::SceneObject& parent = p_parent ? *p_parent : *root;
        return parent.CreateChild(p_label).AddComponent<Ext<N>>(trace, p_label, p_mode);
    }
    // Brings the tree to life: the controller registers its extensions.
    void Place() {
        // Taken before the move, since root is null afterwards.
        rootHandle = platform::Handle<platform::SceneObject>(root.get());
        engine.GetScenes().ActiveScene().AddRoot(std::move(root));
    }
    void Frames(int p_count) { engine.RunFrames(p_count); }
    std::vector<std::string> SortedLabels() const {
        std::vector<std::string> out;
        for (AppExtension* e : controller.SortedExtensions())
            out.push_back(e->GetName());
        return out;
    }

    platform::LogCapture log;
    platform::Engine engine;
    platform::ClassRegistry& classes = engine.Service<platform::ClassRegistry>();
    Trace trace;
    std::unique_ptr<platform::SceneObject> root = engine.NewObject("App");
    platform::Handle<platform::SceneObject> rootHandle;
    // The reference stays good after Place: only ownership of the root object moves, not the
    // object itself.
    AppController& controller = root->AddComponent<AppController>();
    std::vector<float> progress;
    int initialized = 0;
    std::vector<std::string> failures;

    // Declared last and so destroyed first: the callbacks are disconnected while the lists they
    // write to still exist.
    std::vector<platform::ScopedConnection> connections;

    // Calling this after Place is early enough, because the first event comes with Start in frame
    // 1.
    void Listen() {
        connections.push_back(
            controller.OnProgress.Connect([this](float p) { progress.push_back(p); }));
        connections.push_back(controller.OnInitialized.Connect([this] {
            ++initialized;
            trace.push_back("initialized@" + std::to_string(engine.GetTime().frameCount));
        }));
        connections.push_back(
            controller.OnFailed.Connect([this](const std::string& e) { failures.push_back(e); }));
    }
};

// Frame 1 only schedules, so three extensions take frames 2, 3 and 4, and the initialized event
// shares frame 4 with the last. Progress is the finished share: 1/3, 2/3, 1. The three extra
// frames show that the event is not raised again.
TEST_F(AppControllerTest, InitialisesOneExtensionPerFrameInHierarchyOrderWithProgress) {
    Add<1>("A");
    Add<2>("B");
    Add<3>("C");
    Place();
    Listen();
    Frames(1);  // Start: logs and schedules the first step for the next frame
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Initializing AppController. "));
    EXPECT_TRUE(trace.empty());
    Frames(3);
    EXPECT_EQ(trace, (Trace{"A@2", "B@3", "C@4", "initialized@4"}));
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    Frames(3);
    EXPECT_EQ(initialized, 1);
}

// Frames 3 to 5 pass with nothing started, as "slow" has not reported. Once it does, the next
// extension starts in the following frame, 6.
TEST_F(AppControllerTest, AnExtensionThatReportsLaterHoldsBackTheNextOne) {
    auto& slow = Add<1>("slow", Mode::Hold);
    Add<2>("next");
    Place();
    Frames(5);
    EXPECT_EQ(trace, (Trace{"slow@2"}));
    slow.complete();  // between frames 5 and 6
    Frames(1);
    EXPECT_EQ(trace, (Trace{"slow@2", "next@6"}));
}

// With nothing to wait for, the event comes in frame 1 itself, not a frame later as the first
// extension would.
TEST_F(AppControllerTest, WithoutExtensionsProgressOneAndInitializedComeTogetherAtStart) {
    Place();
    Listen();
    Frames(1);
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_EQ(trace, (Trace{"initialized@1"}));
}

// B's failure adds no progress, so the list stops at A's 1/3, and C does not start although ten
// frames run.
TEST_F(AppControllerTest, AFailureIsLoggedRaisedOnceAndStopsTheRest) {
    Add<1>("A");
    Add<2>("B", Mode::Fail);
    Add<3>("C");
    Place();
    Listen();
    Frames(10);
    EXPECT_EQ(trace, (Trace{"A@2", "B@3"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"broken B"}));
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f}));
    EXPECT_EQ(initialized, 0);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Initialization failed: broken B"));
}

TEST_F(AppControllerTest, DependenciesPullTheirChainsForwardLaterDeclarationsFirst) {
    // Ext1 needs Ext3, then Ext2: the chain of the later declaration goes in front.
    classes.Register<Ext<1>, ProbeExtension>("Tests.Ext1").DependsOn<Ext<3>>().DependsOn<Ext<2>>();
    Add<1>("A");
    Add<2>("B");
    Add<3>("C");
    Place();
    // From A, B, C: the first declaration puts C in front of A, the second puts B in front of
    // both, which gives B, C, A.
    EXPECT_EQ(SortedLabels(), (std::vector<std::string>{"B", "C", "A"}));
    Frames(4);
    EXPECT_EQ(trace, (Trace{"B@2", "C@3", "A@4"}));
}

// Adds no behaviour; it exists to be a distinct class below Ext<1> in the registry.
class Derived : public Ext<1> {
public:
    using Ext<1>::Ext;
};

// The class's own declaration, Ext3, is listed before the inherited Ext2. As later declarations go
// further forward, the tree D, C, B sorts to B, C, D.
TEST_F(AppControllerTest, DerivedClassesInheritDeclarationsAfterTheirOwn) {
    classes.Register<Ext<1>, ProbeExtension>("Tests.Ext1").DependsOn<Ext<2>>();
    classes.Register<Derived, Ext<1>>("Tests.Derived").DependsOn<Ext<3>>();
    std::vector<std::type_index> declared;
    for (const auto& declaration : ExtensionDependencyAttribute::Of(classes, typeid(Derived)))
        declared.push_back(declaration.dependency());
    EXPECT_EQ(declared, (std::vector<std::type_index>{typeid(Ext<3>), typeid(Ext<2>)}));
    root->CreateChild("D").AddComponent<Derived>(trace, "D");
    Add<3>("C");
    Add<2>("B");
    Place();
    EXPECT_EQ(SortedLabels(), (std::vector<std::string>{"B", "C", "D"}));
}

TEST_F(AppControllerTest, ADependencyIsFoundThroughADerivedClass) {
    // Ext2 needs an Ext1; the only one present is of a class derived from it.
    classes.Register<Ext<2>, ProbeExtension>("Tests.Ext2").DependsOn<Ext<1>>();
    classes.Register<Derived, Ext<1>>("Tests.Derived");
    Add<2>("B");
    root->CreateChild("D").AddComponent<Derived>(trace, "D");
    Place();
    // D stands second in the tree, so its place in front shows that it was accepted as the Ext1
    // that B needs.
    EXPECT_EQ(SortedLabels(), (std::vector<std::string>{"D", "B"}));
}

// Ext3 is a registered class here, but the tree holds no instance of it. A keeps its place and its
// frame.
TEST_F(AppControllerTest, AMissingDependencyWarnsOnceAndTheExtensionStillRuns) {
    classes.Register<Ext<1>, ProbeExtension>("Tests.Ext1").DependsOn<Ext<3>>();
    Add<1>("A");
    Add<2>("B");
    Place();
    Frames(3);
    EXPECT_EQ(trace, (Trace{"A@2", "B@3"}));
    const std::string warning = "Dependency Tests.Ext3 required by Tests.Ext1 not found.";
    EXPECT_EQ(log.Count(warning), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, warning));
}

// Neither order can satisfy both, so the tree order C, B, A stands. The error names Ext2 because B
// is met before A, and it appears once for the pair, not once for each member.
TEST_F(AppControllerTest, TwoExtensionsThatNeedEachOtherLogOneCycleAndBothRunFirstMetFirst) {
    classes.Register<Ext<1>, ProbeExtension>("Tests.Ext1").DependsOn<Ext<2>>();
    classes.Register<Ext<2>, ProbeExtension>("Tests.Ext2").DependsOn<Ext<1>>();
    Add<3>("C");
    Add<2>("B");
    Add<1>("A");
    Place();
    Frames(4);
    EXPECT_EQ(trace, (Trace{"C@2", "B@3", "A@4"}));
    EXPECT_EQ(log.Count("Cycled dependencies found on "), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Cycled dependencies found on Tests.Ext2"));
}

// The shortest possible cycle: the extension is reported, yet stays in the sorted list once.
TEST_F(AppControllerTest, ASelfDependencyIsACycleToo) {
    classes.Register<Ext<1>, ProbeExtension>("Tests.Ext1").DependsOn<Ext<1>>();
    Add<1>("A");
    Place();
    EXPECT_EQ(SortedLabels(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Cycled dependencies found on Tests.Ext1"));
}

// The second instance stays out of Extensions() and look-ups return the first, but it still gets
// its own turn in frame 3.
TEST_F(AppControllerTest, ADuplicateClassIsNotRegisteredButStillInitialised) {
    auto& first = Add<1>("A1");
    Add<1>("A2");
    Place();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Duplicate extension type Tests.Ext1"));
    ASSERT_EQ(controller.Extensions().size(), 1u);
    EXPECT_EQ(controller.GetExtension<Ext<1>>(), &first);
    Frames(3);
    EXPECT_EQ(trace, (Trace{"A1@2", "A2@3"}));
}

TEST_F(AppControllerTest, InactiveSubtreesAreNeitherRegisteredNorInitialised) {
    platform::SceneObject& off = root->CreateChild("off");
    // Switched off before Place, because extensions are registered when the tree comes to life.
    off.SetActive(false);
    Add<1>("hidden", Mode::Complete, &off);
    Add<2>("B");
    Place();
    EXPECT_EQ(controller.GetExtension<Ext<1>>(), nullptr);
    Frames(4);
    // B starts in frame 2, so the hidden extension does not use up a frame either.
    EXPECT_EQ(trace, (Trace{"B@2"}));
}

// The derived instance comes first in the tree, so a look-up by order alone would return it for
// Ext1; the exact class wins instead. ProbeExtension has no exact instance, and there the first
// registered descendant is returned.
TEST_F(AppControllerTest, GetExtensionPrefersTheExactClassThenTheFirstDerivedOne) {
    auto& derived = root->CreateChild("D").AddComponent<Derived>(trace, "D");
    auto& exact = Add<1>("A");
    auto& other = Add<2>("B");
    classes.Register<Derived, Ext<1>>("Tests.Derived");
    Place();
    EXPECT_EQ(controller.GetExtension<Ext<1>>(), &exact);
    EXPECT_EQ(controller.GetExtension<Derived>(), &derived);
    EXPECT_EQ(controller.GetExtension<ProbeExtension>(), &derived) << "first registered";
    EXPECT_EQ(controller.GetExtension<Ext<3>>(), nullptr);
    // The same rules hold when the class is given as a registry entry instead of a template
    // argument.
    EXPECT_EQ(controller.GetExtension(*classes.Find<Ext<2>>()), &other);
    EXPECT_EQ(controller.GetExtension(*classes.Find<ProbeExtension>()), &derived);
    EXPECT_EQ(controller.GetExtension(*classes.Find<Ext<3>>()), nullptr);
}

// Uses the game's own registrations in place of the probes'. The tree order is Game, A, Preloader,
// Delayed; both dependencies move ahead of Game, while A, which nothing needs, stays behind it.
TEST_F(AppControllerTest, GameRunsAfterItsDependenciesWhereverItSits) {
    content::RegisterGameClasses(classes);
    root->CreateChild("Game").AddComponent<Game>();
    Add<1>("A");
    root->CreateChild("Preloader").AddComponent<PreloaderExtension>();
    root->CreateChild("Delayed").AddComponent<DelayedCall>();
    Place();
    EXPECT_EQ(SortedLabels(), (std::vector<std::string>{"Delayed", "Preloader", "Game", "A"}));
}

// The probe is created before any controller exists and its app() is asked again after each step.
// The answer goes from null to the first controller to the second, so it follows the current
// instance and is not fixed in Awake.
TEST(SingletonTest, ASecondControllerLogsTheDoubleInitialisationAndWins) {
    platform::LogCapture log;
    platform::Engine engine;
    class Probe : public AppExtension {
    public:
        void Initialize(std::function<void()>, std::function<void(const std::string&)>) override {}
        bool awoke = false;
        AppController* seenInAwake = nullptr;
        void Awake() override {
            awoke = true;
            seenInAwake = app();
        }
    };
    // Created before any controller: app() reads null.
    Probe& early = engine.CreateObject("early").AddComponent<Probe>();
    EXPECT_TRUE(early.awoke);
    EXPECT_EQ(early.seenInAwake, nullptr);
    EXPECT_EQ(early.app(), nullptr);

    auto& first = engine.CreateObject("First").AddComponent<AppController>();
    EXPECT_EQ(early.app(), &first);
    EXPECT_EQ(log.Count("singleton double initialized."), 0);
    auto& second = engine.CreateObject("Second").AddComponent<AppController>();
    // The second controller logs an error but still takes over as the instance.
    EXPECT_EQ(log.Count("singleton double initialized."), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Second: singleton double initialized."));
    EXPECT_EQ(early.app(), &second);
    EXPECT_EQ(AppController::instance(), &second);
}

TEST(RootTest, TheFirstRootSurvivesScenesAndASecondOneDestroysItself) {
    platform::Engine engine;
    auto first = engine.NewObject("Root1");
    Root& firstRoot = first->AddComponent<Root>();
    AppController& controller = first->AddComponent<AppController>();
    // The builder moves the object into the scene, so "Boot" can be loaded only once in this test.
    engine.GetScenes().RegisterScene(
        "Boot", [&](platform::Scene& p_scene) { p_scene.AddRoot(std::move(first)); });
    engine.GetScenes().LoadScene("Boot");
    EXPECT_EQ(Root::RootBehaviour(), &firstRoot);
    EXPECT_EQ(firstRoot.AppController(), &controller);

    auto second = engine.NewObject("Root2");
    second->AddComponent<Root>();
    second->AddComponent<AppController>();
    // Taken while the test still owns the object, to tell afterwards whether it was destroyed.
    platform::Handle<platform::SceneObject> secondHandle(second.get());
    {
        // The capture covers just the placing of the second root, so the count below concerns that
        // step alone.
        platform::LogCapture log;
        engine.GetScenes().ActiveScene().AddRoot(std::move(second));
        EXPECT_EQ(log.Count("singleton double initialized."), 0)
            << "the second controller never came to life";
    }
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(Root::RootBehaviour(), &firstRoot);
    // Had the second controller awoken, it would have become the instance, as in the singleton
    // test.
    EXPECT_EQ(AppController::instance(), &controller);

    engine.GetScenes().UnloadSceneAsync("Boot");
    // The unload is asynchronous, so a frame is run before its result is checked.
    engine.RunFrames(1);
    EXPECT_FALSE(engine.GetScenes().IsLoaded("Boot"));
    EXPECT_EQ(Root::RootBehaviour(), &firstRoot) << "kept in the persistent scene";
}

}  // namespace
}  // namespace game
