// Handles, events and the component life cycle of the engine core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// Records its life-cycle steps as "<name>.<step>".
class Recorder : public Component {
public:
    explicit Recorder(Trace& p_trace, std::string p_name = "r")
        : _trace(p_trace), _name(std::move(p_name)) {}
    void Awake() override { _trace.push_back(_name + ".Awake"); }
    void OnEnable() override { _trace.push_back(_name + ".OnEnable"); }
    void Start() override { _trace.push_back(_name + ".Start"); }
    void Update() override { _trace.push_back(_name + ".Update"); }
    void LateUpdate() override { _trace.push_back(_name + ".LateUpdate"); }
    void OnDisable() override { _trace.push_back(_name + ".OnDisable"); }
    void OnDestroy() override { _trace.push_back(_name + ".OnDestroy"); }

private:
    // Held by reference, so the trace has to be declared before the engine: locals are destroyed
    // in reverse order, and the engine's teardown still calls OnDisable and OnDestroy.
    Trace& _trace;
    std::string _name;
};

TEST(HandleTest, ReadsNullOnceItsObjectIsDestroyed) {
    Trace trace;
    Engine engine;
    SceneObject& object = engine.CreateObject("target");
    Recorder* component = nullptr;
    component = &object.AddComponent<Recorder>(trace);
    Handle<SceneObject> toObject(&object);
    Handle<Recorder> toComponent(component);
    // A handle to a derived class converts to one for its base and follows the same component, so
    // it must read null together with the original.
    Handle<Component> upcast = toComponent;
    ASSERT_TRUE(toObject);
    ASSERT_EQ(upcast.Get(), component);

    // Takes effect before it returns. From here on the reference and the raw pointer above must
    // not be used; the handles may be.
    engine.DestroyImmediate(object);
    EXPECT_FALSE(toObject);
    EXPECT_EQ(toComponent.Get(), nullptr);
    EXPECT_EQ(upcast.Get(), nullptr);
    EXPECT_TRUE(toComponent == nullptr);
}

TEST(HandleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Trace trace;  // outlives the engine, whose teardown still records
    Engine engine;
    SceneObject& object = engine.CreateObject("doomed");
    object.AddComponent<Recorder>(trace);
    Handle<SceneObject> handle(&object);
    // Uses up the recorder's Start, so that the trace holds nothing but the frame in which the
    // object is destroyed.
    engine.Frame(0.1f);
    trace.clear();

    // Destroy from inside an Update: the object finishes the frame, then goes.
    class Killer : public Component {
    public:
        explicit Killer(Handle<SceneObject> p_target) : _target(p_target) {}
        void Update() override {
            // Get returns null once the target is gone, so an Update in a later frame would do
            // nothing.
            if (auto* t = _target.Get())
                t->Destroy();
        }
        Handle<SceneObject> _target;
    };
    engine.CreateObject("killer").AddComponent<Killer>(handle);
    engine.Frame(0.1f);  // Killer starts this frame and updates after the recorder
    EXPECT_FALSE(handle);
    // LateUpdate still runs after the call to Destroy, and OnDisable comes before OnDestroy.
    EXPECT_EQ(trace, (Trace{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST(LifeCycleTest, AwakeAndOnEnableAtOnceThenStartBeforeTheFirstUpdate) {
    Trace trace;  // outlives the engine, whose teardown still records
    Engine engine;
    // NewObject leaves the object outside any scene, held by the caller, whereas CreateObject puts
    // it into the running engine.
    auto object = engine.NewObject("parent");
    object->AddComponent<Recorder>(trace, "a");
    object->CreateChild("child").AddComponent<Recorder>(trace, "b");
    EXPECT_TRUE(trace.empty()) << "a detached tree is not alive yet";

    // The scene takes over the tree and wakes it within this call, parent before child, with a
    // component's OnEnable directly after its Awake.
    engine.GetScenes().ActiveScene().AddRoot(std::move(object));
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    trace.clear();
    engine.Frame(0.1f);
    // The frame runs in phases over all components: both Starts, then both Updates, then both
    // LateUpdates.
    EXPECT_EQ(trace, (Trace{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                            "b.LateUpdate"}));
    trace.clear();
    engine.Frame(0.1f);
    EXPECT_EQ(trace, (Trace{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(LifeCycleTest, AwakeSeesTheWholeTreeAndInactiveObjectsWaitForActivation) {
    Trace trace;  // outlives the engine, whose teardown still records
    Engine engine;
    class Counter : public Component {
    public:
        // Stays -1 if Awake never runs, which no real count can equal.
        int seen = -1;
        void Awake() override {
            seen = static_cast<int>(GetSceneObject().GetComponentsInChildren<Component>().size());
        }
    };
    auto root = engine.NewObject("root");
    Counter& counter = root->AddComponent<Counter>();
    root->CreateChild("c1").AddComponent<Recorder>(trace, "c1");
    SceneObject& hidden = root->CreateChild("hidden");
    // Switched off before the tree joins the scene, so AddRoot passes over it and its recorder.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(trace, "h");
    engine.GetScenes().ActiveScene().AddRoot(std::move(root));
    EXPECT_EQ(counter.seen, 2) << "the counter and c1; the inactive child is not listed";
    EXPECT_EQ(trace, (Trace{"c1.Awake", "c1.OnEnable"}));

    trace.clear();
    // The overdue Awake and OnEnable run inside this call, without waiting for a frame.
    hidden.SetActive(true);
    EXPECT_EQ(trace, (Trace{"h.Awake", "h.OnEnable"}));
}

TEST(LifeCycleTest, AComponentDestroyingItsObjectInAwakeStopsTheWalkSafely) {
    Trace trace;  // outlives the engine, whose teardown still records
    Engine engine;
    class SelfDestruct : public Component {
    public:
        // The root disappears while AddRoot is still walking its tree, so the walk has to notice
        // this and wake neither the next component nor the child.
        void Awake() override { GetEngine().DestroyImmediate(GetSceneObject()); }
    };
    auto root = engine.NewObject("root");
    root->AddComponent<SelfDestruct>();
    root->AddComponent<Recorder>(trace, "after");
    root->CreateChild("child").AddComponent<Recorder>(trace, "child");
    // Taken before the move, since root no longer gives access to the object afterwards.
    Handle<SceneObject> handle(root.get());
    engine.GetScenes().ActiveScene().AddRoot(std::move(root));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(trace.empty()) << "nothing after the destroyer awoke";
    // Has no expectation of its own; it runs the engine once more after the tree was destroyed
    // halfway through waking.
    engine.Frame(0.1f);
}

TEST(SiblingOrderTest, SetAsLastAndFirstSibling) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& a = parent.CreateChild("a");
    SceneObject& b = parent.CreateChild("b");
    SceneObject& c = parent.CreateChild("c");
    // The order goes from a, b, c to b, c, a; moving c to the front then gives c, b, a, which
    // leaves a at index 2.
    a.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0), &b);
    EXPECT_EQ(parent.GetChild(2), &a);
    c.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 2);
}

}  // namespace
}  // namespace platform
