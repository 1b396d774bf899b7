/*
 * Exercises a pool that hands out scene objects by template path and takes them back for reuse.
 * The fixture registers two prefabs and counts the builds of one, so a test can tell a reused
 * instance from a new one. Instances move between a parent in the scene and an inactive pool
 * parent, and the component on them counts the callbacks it gets on the way. The pool is used
 * through static calls and inspected through the engine's service.
 */
#include "common/ObjectPool.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

using platform::LogLevel;
using platform::SceneObject;

// Records the pool's callbacks, so tests can check that an instance was told and not merely moved.
class Spark : public platform::Component, public IPoolable {
public:
    void OnRetrieveFromPool() override { ++retrieved; }
    void OnReturnToPool() override { ++returned; }
    int retrieved = 0;
    int returned = 0;
};

// Has no IPoolable, which the pool does not require, and serves as the wrong type in the mismatch
// tests.
class Marker : public platform::Component {};

class ObjectPoolTest : public testing::Test {
protected:
    ObjectPoolTest() {
        // The builder runs at each instantiation, not at registration, so the counter equals the
        // number of sparks ever made.
        engine.GetResources().RegisterPrefab("Effects/Spark", [this](SceneObject& p_root) {
            ++builds;
            p_root.AddComponent<Spark>();
            p_root.CreateChild("Glow");
        });
        engine.GetResources().RegisterPrefab(
            "Effects/Mark", [](SceneObject& p_root) { p_root.AddComponent<Marker>(); });
        // With a parent scale other than one, an instance that kept its world scale when moved
        // here would not end up with a local scale of 1.
        level.GetTransform().localScale = glm::vec3(2.0f);
    }

    Spark* Retrieve() {
        return ObjectPool::RetrieveInstanceFromPool<Spark>(level, "Effects/Spark");
    }
    void Return(Spark* p_spark) { ObjectPool::ReturnInstanceToPool(p_spark, "Effects/Spark"); }
    ObjectPool& Pool() { return engine.Service<ObjectPool>(); }

    // The order matters: the log is built first and destroyed last, so it covers the engine's
    // whole life, and the level is a reference to an object the engine creates.
    platform::LogCapture log;
    platform::Engine engine;
    SceneObject& level = engine.CreateObject("Level");
    int builds = 0;
};

TEST_F(ObjectPoolTest, AnEmptyPoolInstantiatesUnderTheParentWithScaleOne) {
    Spark* spark = Retrieve();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetSceneObject().GetParent(), &level);
    EXPECT_EQ(spark->GetSceneObject().GetTransform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(spark->retrieved, 0);  // a new instance is not told
    ASSERT_NE(Pool().PoolParent(), nullptr);
    EXPECT_EQ(Pool().PoolParent()->GetName(), "PoolParent");
    EXPECT_FALSE(Pool().PoolParent()->IsActiveSelf());
}

TEST_F(ObjectPoolTest, AReturnedInstanceWaitsInactiveAndComesBackTold) {
    Spark* spark = Retrieve();
    // Set in world space. It must read the same after the return, although the instance then hangs
    // under another parent.
    spark->GetSceneObject().GetTransform().SetPosition({4, 5, 6});
    Return(spark);
    EXPECT_EQ(spark->returned, 1);
    EXPECT_EQ(spark->GetSceneObject().GetParent(), Pool().PoolParent());
    EXPECT_FALSE(spark->GetSceneObject().IsActiveInHierarchy());
    EXPECT_EQ(spark->GetSceneObject().GetTransform().GetPosition(), glm::vec3(4, 5, 6));

    // The path alone selects the instance, so one that came back from the level can serve a
    // different parent.
    SceneObject& other = engine.CreateObject("Other");
    Spark* again = ObjectPool::RetrieveInstanceFromPool<Spark>(other, "Effects/Spark");
    EXPECT_EQ(again, spark);
    EXPECT_EQ(spark->retrieved, 1);
    EXPECT_EQ(spark->GetSceneObject().GetParent(), &other);
    EXPECT_TRUE(spark->GetSceneObject().IsActiveInHierarchy());
    EXPECT_EQ(spark->GetSceneObject().GetTransform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(builds, 1);
}

TEST_F(ObjectPoolTest, SteadyUseBuildsNoNewObjects) {
    std::vector<Spark*> sparks;
    for (int round = 0; round < 50; ++round) {
        // The first round builds three sparks and the other 49 reuse them: 150 retrievals, 3
        // builds.
        sparks = {Retrieve(), Retrieve(), Retrieve()};
        ObjectPool::ReturnInstancesToPool(sparks, "Effects/Spark");
        engine.RunFrames(1);
    }
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(Pool().PooledCount("Effects/Spark"), 3);
}

// The pool does not look for duplicates: two returns make two entries, and two retrievals then
// give the same object. Callers who want distinct instances must return each one once.
TEST_F(ObjectPoolTest, AnInstanceReturnedTwiceIsHandedOutTwice) {
    Spark* spark = Retrieve();
    Return(spark);
    Return(spark);
    EXPECT_EQ(Pool().PooledCount("Effects/Spark"), 2);
    EXPECT_EQ(Retrieve(), spark);
    EXPECT_EQ(Retrieve(), spark);
    EXPECT_EQ(builds, 1);
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedWhilePooledIsSkipped) {
    Spark* kept = Retrieve();
    Spark* lost = Retrieve();
    // The last one returned is handed out first, so the destroyed spark is next in line and the
    // retrieval has to pass over it to reach this one.
    Return(kept);
    Return(lost);
    lost->GetSceneObject().Destroy();
    EXPECT_EQ(Retrieve(), kept);  // queued for destruction already counts as gone
    engine.RunFrames(1);
    EXPECT_EQ(Pool().PooledCount("Effects/Spark"), 0);
}

TEST_F(ObjectPoolTest, ADestroyedPoolParentIsMadeAgain) {
    Spark* spark = Retrieve();
    Return(spark);
    // The handle turns false once its object is gone. That it is still false after a new parent
    // appears shows the old parent was replaced, not revived.
    const platform::Handle<SceneObject> first(Pool().PoolParent());
    engine.DestroyImmediate(*Pool().PoolParent());  // as a scene change would, pooled ones too
    EXPECT_EQ(Pool().PoolParent(), nullptr);

    // The pooled spark died with its parent, so this needs a second build.
    Spark* fresh = Retrieve();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(builds, 2);
    ASSERT_NE(Pool().PoolParent(), nullptr);
    EXPECT_FALSE(first);
    Return(fresh);
    EXPECT_EQ(fresh->GetSceneObject().GetParent(), Pool().PoolParent());
}

TEST_F(ObjectPoolTest, AnInstanceOfAnotherTypeStaysInThePoolWithAnError) {
    Spark* spark = Retrieve();
    // Files the spark under the wrong path on purpose. Asking for a Marker there logs an error,
    // leaves the spark's entry in place and builds a new object.
    ObjectPool::ReturnInstanceToPool(spark, "Effects/Mark");
    Marker* marker = ObjectPool::RetrieveInstanceFromPool<Marker>(level, "Effects/Mark");
    ASSERT_NE(marker, nullptr);
    // The two classes are unrelated, so the pointers are compared through their common base.
    EXPECT_NE(static_cast<platform::Component*>(marker), spark);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "are no"));
    EXPECT_EQ(Pool().PooledCount("Effects/Mark"), 1);
}

TEST_F(ObjectPoolTest, ChildrenAreReturnedFromActiveObjectsInHierarchyOrder) {
    Spark* first = Retrieve();
    Spark* second = Retrieve();
    SceneObject& hidden = level.CreateChild("Hidden");
    // Retrieved while its parent is still active, then hidden along with it; the collecting call
    // must leave it where it is.
    Spark* inside = ObjectPool::RetrieveInstanceFromPool<Spark>(hidden, "Effects/Spark");
    hidden.SetActive(false);

    ObjectPool::ReturnChildrenInstancesToPool<Spark>(level, "Effects/Spark");
    EXPECT_EQ(first->returned, 1);
    EXPECT_EQ(second->returned, 1);
    EXPECT_EQ(inside->returned, 0);
    EXPECT_EQ(Retrieve(), second);  // the last one returned comes first
    EXPECT_EQ(Retrieve(), first);
}

TEST_F(ObjectPoolTest, AMissingTemplateOrComponentGivesNullWithAnError) {
    EXPECT_EQ(ObjectPool::RetrieveInstanceFromPool<Spark>(level, "Effects/None"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template at Effects/None"));
    // The template exists but carries no Spark, which is reported differently from a missing
    // template.
    EXPECT_EQ(ObjectPool::RetrieveInstanceFromPool<Spark>(level, "Effects/Mark"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the template Effects/Mark has no"));
    // Returning null adds no entry. The type is spelled out because it cannot be deduced from
    // nullptr.
    ObjectPool::ReturnInstanceToPool<Spark>(nullptr, "Effects/Spark");
    EXPECT_EQ(Pool().PooledCount("Effects/Spark"), 0);
}

}  // namespace
}  // namespace game
