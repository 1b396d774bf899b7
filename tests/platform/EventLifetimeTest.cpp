// Events whose owner dies while they are being raised, and sibling order.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Event.h"

namespace platform {
namespace {

TEST(EventLifetimeTest, AHandlerMayDestroyTheEventItIsCalledFrom) {
    auto owner = std::make_unique<Event<>>();
    int later = 0;
    owner->Add([&] { owner.reset(); });
    owner->Add([&] { ++later; });
    Event<>* raw = owner.get();
    raw->Raise();  // must not touch the freed event (ASan would report it)
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 0);
}

TEST(EventLifetimeTest, ACopyRaisesTheSameHandlersAndRemovalIsShared) {
    Event<int> original;
    int sum = 0;
    Connection c = original.Add([&](int p_v) { sum += p_v; });
    Event<int> copy = original;
    copy.Raise(2);
    c.Disconnect();
    original.Raise(5);
    copy.Raise(5);
    EXPECT_EQ(sum, 2);
}

TEST(SiblingOrderTest, SetAsLastAndFirstSibling) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& a = parent.CreateChild("a");
    SceneObject& b = parent.CreateChild("b");
    SceneObject& c = parent.CreateChild("c");
    a.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0), &b);
    EXPECT_EQ(parent.GetChild(2), &a);
    c.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 2);
}

}  // namespace
}  // namespace platform
