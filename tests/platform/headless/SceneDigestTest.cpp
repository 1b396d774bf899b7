#include "platform/headless/SceneDigest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

namespace platform {
namespace {

// A small scene: a model with a mesh, and a label on a canvas.
struct SmallScene {
    Engine engine;
    SceneObject& model = engine.CreateObject("Model");
    MeshRenderer& mesh = model.CreateChild("Body").AddComponent<MeshRenderer>();
    Canvas& canvas = UiFactory::CreateCanvas(engine);
    Label& label = UiFactory::CreateLabel(canvas.GetSceneObject(), "Score", "12", 40, {200, 50});
    SmallScene() {
        model.GetTransform().localPosition = {1.0f, 0.0f, 2.0f};
        engine.Frame(1.0f / 60.0f);
    }
};

TEST(SceneDigestTest, TheSameStateGivesTheSameDigest) {
    SmallScene a, b;
    EXPECT_EQ(SceneDigest(a.engine), SceneDigest(b.engine));
}

TEST(SceneDigestTest, EveryKindOfChangeShows) {
    const std::pair<const char*, std::function<void(SmallScene&)>> changes[] = {
        {"a position by the least float step",
         [](SmallScene& s) {
             float& x = s.model.GetTransform().localPosition.x;
             x = std::nextafter(x, 2.0f);
         }},
        {"a rotation", [](SmallScene& s) { s.model.GetTransform().localRotation.y = 0.1f; }},
        {"an inactive object", [](SmallScene& s) { s.model.SetActive(false); }},
        {"a disabled component", [](SmallScene& s) { s.mesh.SetEnabled(false); }},
        {"a colour", [](SmallScene& s) { s.mesh.color.g = 0.5f; }},
        {"a text", [](SmallScene& s) { s.label.text = "13"; }},
        {"a new object", [](SmallScene& s) { s.engine.CreateObject("Extra"); }},
        {"a new child", [](SmallScene& s) { s.model.CreateChild("Arm"); }},
        {"one more frame", [](SmallScene& s) { s.engine.Frame(1.0f / 60.0f); }},
    };
    for (const auto& [what, change] : changes) {
        SmallScene before, after;
        change(after);
        EXPECT_NE(SceneDigest(before.engine), SceneDigest(after.engine)) << what;
    }
}

}  // namespace
}  // namespace platform
