// Groups follow enable, disable and destruction; objects queued for destruction read as dying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace platform {
namespace {

class Zombie : public Component {
public:
    // Joining once in the constructor is enough: the component then enters and leaves the group as
    // it is enabled and disabled.
    Zombie() { JoinGroup<Zombie>(this); }
};

// Joins through an interface, as towers will look for every targetable thing.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual int Id() const = 0;
};
class Tower : public Component, public ITarget {
public:
    // The group is keyed by the interface, so it hands out ITarget references and its users need
    // not know Tower.
    explicit Tower(int p_id) : _id(p_id) { JoinGroup<ITarget>(this); }
    int Id() const override { return _id; }

private:
    int _id;
};

// Lists the owners' names in the order the group visits them, which lets the tests check
// membership and order together.
std::vector<std::string> Names(Engine& p_engine) {
    std::vector<std::string> out;
    p_engine.GetGroup<Zombie>().ForEach(
        [&](Zombie& p_z) { out.push_back(p_z.GetSceneObject().GetName()); });
    return out;
}

TEST(GroupTest, MembersFollowEnableDisableAndDestructionInEnableOrder) {
    Engine engine;
    SceneObject& holder = engine.CreateObject("holder");
    SceneObject& a = holder.CreateChild("a");
    a.AddComponent<Zombie>();
    SceneObject& b = engine.CreateObject("b");
    Zombie& zb = b.AddComponent<Zombie>();
    SceneObject& c = holder.CreateChild("c");
    c.AddComponent<Zombie>();
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"a", "b", "c"}));

    // One member leaves by its own switch and two through their inactive parent. Coming back puts
    // a member at the end, so b, enabled first, now precedes a and c.
    zb.SetEnabled(false);
    holder.SetActive(false);
    EXPECT_TRUE(Names(engine).empty());
    zb.SetEnabled(true);
    holder.SetActive(true);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"b", "a", "c"}));

    engine.DestroyImmediate(a);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"b", "c"}));
    // The size is read after a frame as well, so that it counts live members and not the place a
    // left.
    engine.Frame(0.1f);
    EXPECT_EQ(engine.GetGroup<Zombie>().Size(), 2u);
}

TEST(GroupTest, AMemberLeavingOrJoiningDuringAWalkIsSafe) {
    Engine engine;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(&engine.CreateObject("z" + std::to_string(i)));
        objects.back()->AddComponent<Zombie>();
    }
    int visited = 0;
    // The callback changes the group it is walking. Entries must not shift under the walk, members
    // destroyed ahead of it must be skipped, and a newcomer must not be visited until the next
    // walk.
    engine.GetGroup<Zombie>().ForEach([&](Zombie& p_z) {
        ++visited;
        if (&p_z.GetSceneObject() == objects[0]) {
            for (int i = 1; i < 30; ++i)
                engine.DestroyImmediate(*objects[i]);  // enough holes to want compaction
            engine.CreateObject("late").AddComponent<Zombie>();
        }
    });
    EXPECT_EQ(visited, 11);  // the first, then the ten left; the late one waits
    // Of 40 members 29 were destroyed, which leaves 11, and the late one makes 12.
    EXPECT_EQ(Names(engine).size(), 12u);
}

TEST(GroupTest, InterfacesGroupTheirImplementations) {
    Engine engine;
    engine.CreateObject("t1").AddComponent<Tower>(1);
    engine.CreateObject("t2").AddComponent<Tower>(2);
    std::vector<int> ids;
    engine.GetGroup<ITarget>().ForEach([&](ITarget& p_t) { ids.push_back(p_t.Id()); });
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
}

TEST(DyingTest, WhatIsDestroyedThisFrameReadsAsDyingUntilTheFlush) {
    Engine engine;
    SceneObject& zombie = engine.CreateObject("zombie");
    Zombie& z = zombie.AddComponent<Zombie>();
    SceneObject& head = zombie.CreateChild("head");
    // Gives the raycast below something to hit, so that its empty result comes from the dying
    // state and not from an empty scene.
    head.AddComponent<BoxCollider>();
    Handle<Zombie> handle(&z);
    Handle<SceneObject> headHandle(&head);

    // Only queues the destruction. Until the frame flushes it the memory stays valid, but groups,
    // searches and raycasts already leave the object out.
    zombie.Destroy();
    EXPECT_TRUE(zombie.IsDying());
    EXPECT_TRUE(z.IsDying());
    EXPECT_TRUE(headHandle.IsDying());  // the subtree dies with it
    EXPECT_EQ(handle.Get(), &z);        // still reachable: its own callbacks may need it
    // Get still returns a dying object, while GetLive treats it as gone. Code that picks a target
    // wants the second.
    EXPECT_EQ(handle.GetLive(), nullptr);
    EXPECT_TRUE(Names(engine).empty());
    EXPECT_EQ(engine.FindObjectOfType<Zombie>(), nullptr);
    EXPECT_TRUE(Physics::RaycastAll(engine, Ray{{0, 0, -5}, {0, 0, 1}}).empty());

    engine.Frame(0.1f);
    EXPECT_FALSE(handle);
    // Dying covers only the time between Destroy and the flush. A handle whose object is gone is
    // empty, not dying.
    EXPECT_FALSE(handle.IsDying());
}

TEST(HandleCastTest, CastsToInterfacesAndFailsSafely) {
    Engine engine;
    Tower& tower = engine.CreateObject("tower").AddComponent<Tower>(7);
    Handle<Component> component(&tower);
    // Tower has two bases, so its ITarget part may lie at another address than its Component part.
    // The cast has to adjust the pointer, and casting back must give the same tower.
    Handle<ITarget> target = HandleCast<ITarget>(component);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Id(), 7);
    // From an interface that is not an Object back to the component, and to a wrong kind.
    EXPECT_EQ(HandleCast<Tower>(target).Get(), &tower);
    EXPECT_FALSE(HandleCast<Zombie>(target));
    // The tower reference dangles from here on. Cast handles follow the life of the same object,
    // and casting a dead one gives an empty handle.
    engine.DestroyImmediate(tower.GetSceneObject());
    EXPECT_FALSE(target);
    EXPECT_FALSE(HandleCast<Tower>(target));
}

}  // namespace
}  // namespace platform
