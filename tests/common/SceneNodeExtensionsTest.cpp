/*
 * Tests helpers that walk a scene's hierarchy: paths from the top or from an ancestor, child
 * lookups, united bounds, and the placing of one rect over another. The fixture builds a fresh
 * tree of four objects for each test, which then hides, moves or extends it to show which objects
 * count. Expected values are worked out by hand, except for the rects, whose screen centres are
 * compared with each other.
 */
#include "common/SceneNodeExtensions.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace game {
namespace {

using platform::SceneObject;

// Compares within a tolerance, since combining transforms rounds, and by component, so a failure
// names the axis.
void ExpectNear(const glm::vec3& p_actual, const glm::vec3& p_expected) {
    EXPECT_NEAR(p_actual.x, p_expected.x, 1e-4f);
    EXPECT_NEAR(p_actual.y, p_expected.y, 1e-4f);
    EXPECT_NEAR(p_actual.z, p_expected.z, 1e-4f);
}

// Root / Panel / Button, Root / Other
class SceneNodeExtensionsTest : public testing::Test {
protected:
    platform::LogCapture log;
    platform::Engine engine;
    // Members are initialised in this order, so a parent exists before its children. Panel is made
    // before Other, which gives them the child indices 0 and 1.
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& panel = root.CreateChild("Panel");
    SceneObject& button = panel.CreateChild("Button");
    SceneObject& other = root.CreateChild("Other");
};

TEST_F(SceneNodeExtensionsTest, PathsNameEveryObjectFromTheTop) {
    EXPECT_EQ(SceneNodeExtensions::GetPath(root), "/Root");
    EXPECT_EQ(SceneNodeExtensions::GetPath(button), "/Root/Panel/Button");
    // The ancestor itself is left out, but the leading slash stays.
    EXPECT_EQ(SceneNodeExtensions::GetRelativePath(button, root), "/Panel/Button");
    EXPECT_EQ(SceneNodeExtensions::GetRelativePath(button, panel), "/Button");
    // An object relative to itself also gives an empty path, but without an error, so the log is
    // what tells this from a failed lookup.
    EXPECT_EQ(SceneNodeExtensions::GetRelativePath(root, root), "");
    EXPECT_FALSE(log.Contains(platform::LogLevel::Error, ""));
}

TEST_F(SceneNodeExtensionsTest, ARelativePathToAnObjectNotAboveIsEmptyWithAnError) {
    EXPECT_EQ(SceneNodeExtensions::GetRelativePath(button, other), "");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "GetRelativePath: Other is not above /Root/Panel/Button"));
    log.Clear();
    // Direction counts: Button lies below Root, so swapping the two arguments is an error as well.
    EXPECT_EQ(SceneNodeExtensions::GetRelativePath(root, button), "");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "GetRelativePath: Button is not above"));
}

TEST_F(SceneNodeExtensionsTest, ChildrenAreFoundByNameActivityAndDepth) {
    EXPECT_EQ(SceneNodeExtensions::GetChildByName(root, "Other"), &other);
    // Names are compared with regard to case.
    EXPECT_EQ(SceneNodeExtensions::GetChildByName(root, "other"), nullptr);
    EXPECT_EQ(SceneNodeExtensions::GetChildByName(root, "Button"), nullptr);  // not direct

    EXPECT_EQ(SceneNodeExtensions::GetFirstActiveChildIndex(root), 0);
    panel.SetActive(false);
    // The index counts inactive children too: with Panel hidden, Other is still at 1. The result
    // is -1 both when no child is active and when there are no children.
    EXPECT_EQ(SceneNodeExtensions::GetFirstActiveChildIndex(root), 1);
    other.SetActive(false);
    EXPECT_EQ(SceneNodeExtensions::GetFirstActiveChildIndex(root), -1);
    EXPECT_EQ(SceneNodeExtensions::GetFirstActiveChildIndex(button), -1);

    // Starting with an entry in the list shows that the call appends instead of clearing, and that
    // it does not add the root itself. The order is depth first: Button comes before its parent's
    // sibling Other.
    std::vector<SceneObject*> all{&root};
    SceneNodeExtensions::GetAllChildren(root, all);
    EXPECT_EQ(all, (std::vector<SceneObject*>{&root, &panel, &button, &other}));

    std::vector<std::string> paths;
    SceneNodeExtensions::GetAllChildrenPaths(root, paths, "");
    // Unlike GetPath, these paths carry neither the root's name nor a leading slash.
    EXPECT_EQ(paths, (std::vector<std::string>{"Panel", "Panel/Button", "Other"}));
}

TEST_F(SceneNodeExtensionsTest, BoundsUniteTheEnabledRenderersOnActiveObjects) {
    const platform::Bounds none = SceneNodeExtensions::GetBounds(root);
    EXPECT_EQ(none.center, glm::vec3(0.0f));
    EXPECT_EQ(none.extents, glm::vec3(0.0f));

    // The mesh reaches 0.5 from its centre by default, so a scale of 2 gives extents of 1 and a
    // box from (0, 1, 2) to (2, 3, 4).
    panel.GetTransform().localPosition = {1, 2, 3};
    panel.GetTransform().localScale = glm::vec3(2.0f);
    panel.AddComponent<platform::MeshRenderer>();
    const platform::Bounds one = SceneNodeExtensions::GetBounds(root);
    ExpectNear(one.center, {1, 2, 3});
    ExpectNear(one.extents, {1, 1, 1});

    // A flat sprite of 4 x 2 at (-5, 0, 0) widens it; disabled and inactive ones do not.
    other.GetTransform().localPosition = {-5, 0, 0};
    other.AddComponent<platform::SpriteRenderer>().size = {4, 2};
    button.AddComponent<platform::MeshRenderer>().SetEnabled(false);
    SceneObject& hidden = root.CreateChild("Hidden");
    // Far enough out that the maximum x would pass 2 if an inactive object were counted.
    hidden.GetTransform().localPosition = {100, 0, 0};
    hidden.AddComponent<platform::MeshRenderer>();
    hidden.SetActive(false);
    const platform::Bounds both = SceneNodeExtensions::GetBounds(root);
    // The sprite lies flat in the x-z plane: x from -7 to -3, y at 0, z from -1 to 1. United with
    // the mesh's box this gives the minimum (-7, 0, -1), while the maximum remains the mesh's own.
    ExpectNear(both.Min(), {-7, 0, -1});
    ExpectNear(both.Max(), {2, 3, 4});
}

TEST_F(SceneNodeExtensionsTest, FromToRectPutsOneCentreOverTheOther) {
    struct Case {
        int width, height;
        glm::vec2 toPivot;
        glm::vec3 toScale;
    };
    // The pivots lie off centre in three cases, so matching pivots instead of centres would fail.
    // In the last one the 80 by 60 rect is scaled by 0.5 and 2, which puts its centre 20 along x
    // and 60 along y from the pivot, where unscaled it would be 40 and 30.
    const Case cases[] = {
        {1920, 1080, {0.5f, 0.5f}, glm::vec3(1.0f)},
        {1280, 720, {1.0f, 0.0f}, glm::vec3(1.0f)},
        {1000, 1000, {0.2f, 0.9f}, glm::vec3(1.0f)},
        {2400, 1080, {0.0f, 1.0f}, glm::vec3(0.5f, 2.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        engine.GetInput().screenWidth = c.width;
        engine.GetInput().screenHeight = c.height;
        platform::Canvas& canvas = platform::UiFactory::CreateCanvas(engine);
        platform::RectTransform& from =
            platform::UiFactory::CreateRect(canvas.GetSceneObject(), "From", {120, 40});
        from.anchorMin = from.anchorMax = {0.2f, 0.7f};
        from.pivot = {0.0f, 1.0f};
        from.anchoredPosition = {30, -10};
        // The target sits under a parent with its own anchor and offset, so a position worked out
        // in the canvas's space would miss.
        platform::RectTransform& holder =
            platform::UiFactory::CreateRect(canvas.GetSceneObject(), "Holder", {600, 300});
        holder.anchorMin = holder.anchorMax = {0.8f, 0.2f};
        holder.anchoredPosition = {-50, 40};
        platform::RectTransform& to =
            platform::UiFactory::CreateRect(holder.GetSceneObject(), "To", {80, 60});
        to.pivot = c.toPivot;
        to.GetSceneObject().GetTransform().localScale = c.toScale;

        // The result is an anchored position for this target, so its pivot and scale must be set
        // before the call.
        to.anchoredPosition = SceneNodeExtensions::FromToRect(from, to);
        const glm::vec2 want = from.GetScreenRect().Center();
        const glm::vec2 got = to.GetScreenRect().Center();
        EXPECT_NEAR(got.x, want.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(got.y, want.y, 0.01f) << c.width << "x" << c.height;
        // The engine serves all cases, so each canvas is removed at once and does not linger when
        // the next screen size is set.
        engine.DestroyImmediate(canvas.GetSceneObject());
    }
}

}  // namespace
}  // namespace game
