/*
 * Checks which components Gather lists from a scene, in what order, and that repeated calls keep
 * the same vector storage. The fixture builds one scene mixing visible, disabled and inactive
 * entries, and both tests gather from it.
 */
#include "platform/render/Renderables.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {
namespace {

class RenderablesTest : public ::testing::Test {
protected:
    RenderablesTest() {
        SceneObject& tower = engine.CreateObject("Tower");
        base = &tower.AddComponent<MeshRenderer>();
        turret = &tower.CreateChild("Turret").AddComponent<MeshRenderer>();
        // Two ways of being left out are covered: here the component is disabled, while under
        // "Hidden" the components stay enabled and their object is inactive.
        tower.CreateChild("Off").AddComponent<MeshRenderer>().SetEnabled(false);
        SceneObject& hidden = tower.CreateChild("Hidden");
        hidden.AddComponent<MeshRenderer>();
        hidden.AddComponent<SpriteRenderer>();
        hidden.SetActive(false);

        SceneObject& cell = engine.CreateObject("Cell");
        highlight = &cell.AddComponent<SpriteRenderer>();
        engine.CreateObject("Unlit").AddComponent<Light>().SetEnabled(false);
        sun = &engine.CreateObject("Sun").AddComponent<Light>();
        engine.RunFrames(1);
    }
    Engine engine;
    // Borrowed pointers to the components that the tests expect to find; the left-out ones are not
    // kept.
    MeshRenderer* base = nullptr;
    MeshRenderer* turret = nullptr;
    SpriteRenderer* highlight = nullptr;
    Light* sun = nullptr;
};

TEST_F(RenderablesTest, ListsEnabledComponentsOnActiveObjectsInHierarchyOrder) {
    Renderables scene;
    scene.Gather(engine);
    EXPECT_EQ(scene.meshes, (std::vector<MeshRenderer*>{base, turret}));
    EXPECT_EQ(scene.sprites, (std::vector<SpriteRenderer*>{highlight}));
    EXPECT_EQ(scene.lights, (std::vector<Light*>{sun}));

    // Gathering again into the same object must drop the old entries, not append to them. One
    // entry goes by its object, the other by its component.
    turret->GetSceneObject().SetActive(false);
    highlight->SetEnabled(false);
    scene.Gather(engine);
    EXPECT_EQ(scene.meshes, (std::vector<MeshRenderer*>{base}));
    EXPECT_TRUE(scene.sprites.empty());
}

TEST_F(RenderablesTest, ASteadySceneReusesTheBuffersOfThePreviousFrame) {
    Renderables scene;
    scene.Gather(engine);
    // The first Gather may allocate. With the scene unchanged, equal data pointers afterwards show
    // that the vectors were refilled in place and not reallocated.
    const auto* meshes = scene.meshes.data();
    const auto* sprites = scene.sprites.data();
    const auto* lights = scene.lights.data();
    for (int frame = 0; frame < 3; ++frame) {
        scene.Gather(engine);
        EXPECT_EQ(scene.meshes.data(), meshes);
        EXPECT_EQ(scene.sprites.data(), sprites);
        EXPECT_EQ(scene.lights.data(), lights);
    }
}

}  // namespace
}  // namespace platform
