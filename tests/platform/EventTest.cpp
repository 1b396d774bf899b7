// Multicast events: subscription forms, removal during a raise, and listeners that die.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// Owns the events under test; only it can raise them.
struct Emitter {
    Event<Emitter, int> OnValue;
    Event<Emitter> OnPing;
    void Value(int p_value) { OnValue.Raise(p_value); }
    void Ping() { OnPing.Raise(); }
};

class Listener : public Object {
public:
    Listener(Trace& p_trace, std::string p_name) : _trace(p_trace), _name(std::move(p_name)) {}
    void OnValue(int p_value) { _trace.push_back(_name + std::to_string(p_value)); }

private:
    Trace& _trace;
    std::string _name;
};

// Subscribes with a lambda that captures this, held by a scoped connection.
class Subscriber : public Component {
public:
    Subscriber(Emitter& p_emitter, Trace& p_trace) : _trace(p_trace) {
        _connection = p_emitter.OnValue.Connect([this](int p_v) { Record(p_v); });
    }
    void Record(int p_value) { _trace.push_back("component" + std::to_string(p_value)); }

private:
    Trace& _trace;
    ScopedConnection _connection;
};

TEST(EventTest, MemberFunctionsAreAddedAndRemovedByValue) {
    Trace trace;
    Listener a(trace, "a"), b(trace, "b");
    Emitter emitter;
    emitter.OnValue.Add(&a, &Listener::OnValue);
    emitter.OnValue.Add(&b, &Listener::OnValue);
    emitter.Value(1);
    emitter.OnValue.Remove(&a, &Listener::OnValue);
    emitter.Value(2);
    emitter.OnValue.Remove(&a, &Listener::OnValue);  // not subscribed any more: nothing happens
    EXPECT_EQ(trace, (Trace{"a1", "b1", "b2"}));
    EXPECT_EQ(emitter.OnValue.Count(), 1);
}

TEST(EventTest, ComponentsThatDieAreNeverCalled) {
    // Both forms a component can use: a lambda tied to it, and a scoped connection it holds.
    // Before these were tied, the raise after DestroyImmediate read freed memory.
    Trace trace;
    Engine engine;
    Emitter emitter;
    SceneObject& object = engine.CreateObject("subscriber");
    object.AddComponent<Subscriber>(emitter, trace);
    Component& owner = object.AddComponent<Subscriber>(emitter, trace);
    emitter.OnValue.Add(owner, [&](int p_v) { trace.push_back("owned" + std::to_string(p_v)); });
    auto free =
        emitter.OnValue.Connect([&](int p_v) { trace.push_back("free" + std::to_string(p_v)); });
    emitter.Value(1);
    EXPECT_EQ(trace, (Trace{"component1", "component1", "owned1", "free1"}));
    trace.clear();
    engine.DestroyImmediate(object);
    emitter.Value(2);
    EXPECT_EQ(trace, (Trace{"free2"}));
    EXPECT_EQ(emitter.OnValue.Count(), 1);
    free.Disconnect();
    EXPECT_TRUE(emitter.OnValue.Empty());
}

TEST(EventTest, AListenerDestroyedByAnEarlierHandlerOfTheSameRaiseIsSkipped) {
    Trace trace;
    Engine engine;
    Emitter emitter;
    SceneObject& object = engine.CreateObject("victim");
    auto killer = emitter.OnValue.Connect([&](int) { engine.DestroyImmediate(object); });
    object.AddComponent<Subscriber>(emitter, trace);
    emitter.Value(1);
    EXPECT_TRUE(trace.empty());
}

TEST(EventTest, HandlersMayChangeTheListDuringARaise) {
    Trace trace;
    Emitter emitter;
    Listener later(trace, "later");
    ScopedConnection self;
    self = emitter.OnValue.Connect([&](int p_v) {
        trace.push_back("once" + std::to_string(p_v));
        self.Disconnect();
    });
    auto remover =
        emitter.OnValue.Connect([&](int) { emitter.OnValue.Remove(&later, &Listener::OnValue); });
    emitter.OnValue.Add(&later, &Listener::OnValue);
    std::vector<ScopedConnection> added;
    auto adder = emitter.OnValue.Connect([&](int p_v) {
        if (added.empty())
            added.push_back(emitter.OnValue.Connect(
                [&](int p_w) { trace.push_back("new" + std::to_string(p_w)); }));
        trace.push_back("always" + std::to_string(p_v));
    });
    emitter.Value(1);
    emitter.Value(2);
    // Removed ones are skipped at once; added ones wait for the next raise.
    EXPECT_EQ(trace, (Trace{"once1", "always1", "always2", "new2"}));
}

TEST(EventTest, AHandlerMayDestroyTheEventItIsCalledFrom) {
    auto emitter = std::make_unique<Emitter>();
    int later = 0;
    auto first = emitter->OnPing.Connect([&] { emitter.reset(); });
    auto second = emitter->OnPing.Connect([&] { ++later; });
    Emitter* raw = emitter.get();
    raw->Ping();  // must not touch the freed event
    EXPECT_EQ(emitter, nullptr);
    EXPECT_EQ(later, 0);
    first.Disconnect();  // safe after the event is gone
    EXPECT_FALSE(second.Connected());
}

TEST(EventTest, AMovedEventKeepsItsListeners) {
    Trace trace;
    Emitter source;
    auto connection =
        source.OnValue.Connect([&](int p_v) { trace.push_back(std::to_string(p_v)); });
    Emitter target{std::move(source)};
    target.Value(3);
    source.Value(4);
    EXPECT_EQ(trace, (Trace{"3"}));
    connection.Disconnect();
    target.Value(5);
    EXPECT_EQ(trace, (Trace{"3"}));
}

}  // namespace
}  // namespace platform
