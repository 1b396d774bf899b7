/*
 * Builds small interface trees in a live engine, has the canvas service turn them into a flat list
 * of draw commands, and checks the order, colour, place and size of those commands. A command's
 * index is its turn in drawing, so index 0 lies at the very back. No frame is run: the tests
 * change the scene and call Draw() again to see the effect. The engine, one canvas and that
 * canvas's root object are shared by the helper and the test bodies.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace platform {
namespace {

class UiDrawListTest : public ::testing::Test {
protected:
    // The size is the window's, in pixels. At the default 1920 x 1080 one canvas unit is one
    // pixel, so expected values can be read straight from the layout; other sizes scale it.
    UiDrawList Draw(int p_width = 1920, int p_height = 1080) {
        UiDrawList list;
        engine.Service<UiCanvasService>().BuildDrawList(p_width, p_height, list);
        return list;
    }
    Engine engine;
    // Members are initialised in the order they are declared, so the engine has to stand before
    // the canvas and the canvas before its root object.
    Canvas& canvas = UiFactory::CreateCanvas(engine);
    SceneObject& root = canvas.GetSceneObject();
};

TEST_F(UiDrawListTest, DrawsBackToFrontInHierarchyOrder) {
    UiImage& panel = UiFactory::CreateImage(root, "Panel", {400, 400}, Colors::Red);
    // The title is a child of the panel, so it comes after the panel itself but before the panel's
    // next sibling, Front.
    UiFactory::CreateLabel(panel.GetSceneObject(), "Title", "Level 3", 40, {400, 50});
    UiFactory::CreateImage(root, "Front", {100, 100}, Colors::Green);
    Canvas& overlay = UiFactory::CreateCanvas(engine, "Overlay");
    overlay.sortingOrder = 1;
    UiFactory::CreateImage(overlay.GetSceneObject(), "Top", {10, 10}, Colors::Black);
    // Created last yet drawn first: a canvas's sorting order outranks its place in the hierarchy.
    // The expected sequence is white (-1), then red, text and green from the first canvas, then
    // black (1).
    Canvas& under = UiFactory::CreateCanvas(engine, "Under");
    under.sortingOrder = -1;
    UiFactory::CreateImage(under.GetSceneObject(), "Bottom", {10, 10}, Colors::White);

    const UiDrawList list = Draw();
    // A fatal check, because the lines below index into the list and must not run past its end.
    ASSERT_EQ(list.commands.size(), 5u);
    EXPECT_EQ(list.commands[0].color, Colors::White);
    EXPECT_EQ(list.commands[1].color, Colors::Red);
    EXPECT_EQ(list.commands[2].kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(list.commands[2].text, "Level 3");
    EXPECT_EQ(list.commands[3].color, Colors::Green);
    EXPECT_EQ(list.commands[4].color, Colors::Black);
}

TEST_F(UiDrawListTest, CanvasesOfEqualOrderDrawInHierarchyOrder) {
    UiFactory::CreateImage(root, "First", {10, 10}, Colors::Red);
    Canvas& second = UiFactory::CreateCanvas(engine, "Second");
    UiFactory::CreateImage(second.GetSceneObject(), "Second", {10, 10}, Colors::Green);
    UiDrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[1].color, Colors::Green);

    // Moves the first canvas behind the second among their siblings. The sorting orders are still
    // equal, so this alone makes red the last command.
    root.SetSiblingIndex(1);
    list = Draw();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[1].color, Colors::Red);

    // A canvas on an inactive object, or a disabled one, draws nothing until it is back.
    second.GetSceneObject().SetActive(false);
    EXPECT_EQ(Draw().commands.size(), 1u);
    second.GetSceneObject().SetActive(true);
    // The second canvas is active again by now, so the single command left is its own green image.
    canvas.SetEnabled(false);
    EXPECT_EQ(Draw().commands.size(), 1u);
    canvas.SetEnabled(true);
    EXPECT_EQ(Draw().commands.size(), 2u);
}

TEST_F(UiDrawListTest, CanvasGroupAlphaMultipliesDownTheTree) {
    auto& outer = UiFactory::CreateRect(root, "Outer").GetSceneObject();
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& inner = UiFactory::CreateRect(outer, "Inner").GetSceneObject();
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    // Deep lies under both groups: 0.8 x 0.5 x 0.5 = 0.2. Shallow lies under the outer one only: 1
    // x 0.5 = 0.5.
    UiFactory::CreateImage(inner, "Deep", {10, 10}, {1, 1, 1, 0.8f});
    UiFactory::CreateImage(outer, "Shallow", {10, 10}, {1, 1, 1, 1});

    UiDrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FLOAT_EQ(list.commands[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(list.commands[1].color.a, 0.5f);

    // A fully transparent group draws nothing below it; a disabled one counts for nothing.
    innerGroup.alpha = 0.0f;
    EXPECT_EQ(Draw().commands.size(), 1u);
    // The inner alpha is still 0, but only the outer group counts now: 0.8 x 0.5 = 0.4.
    innerGroup.SetEnabled(false);
    list = Draw();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FLOAT_EQ(list.commands[0].color.a, 0.4f);
}

TEST_F(UiDrawListTest, HiddenThingsAreNotDrawn) {
    UiImage& image = UiFactory::CreateImage(root, "UiImage", {10, 10});
    Label& label = UiFactory::CreateLabel(root, "Label", "", 20, {10, 10});
    EXPECT_EQ(Draw().commands.size(), 1u);  // an empty label draws nothing
    label.text = "x";
    EXPECT_EQ(Draw().commands.size(), 2u);
    image.SetEnabled(false);
    EXPECT_EQ(Draw().commands.size(), 1u);
    label.GetSceneObject().SetActive(false);
    EXPECT_EQ(Draw().commands.size(), 0u);
    image.SetEnabled(true);
    // The image is enabled and active here, so the zero scale alone must keep it out of the list;
    // the label is still inactive.
    image.GetTransform().localScale = glm::vec3(0.0f);
    EXPECT_EQ(Draw().commands.size(), 0u);
}

TEST_F(UiDrawListTest, PlacesAndSizesInWindowPixels) {
    Label& label = UiFactory::CreateLabel(root, "Label", "Hi", 30, {300, 60});
    label.GetRectTransform()->SetAnchor({0, 0});
    label.GetRectTransform()->anchoredPosition = {150, 90};
    label.bold = true;
    label.alignment = TextAlignment::UpperLeft;

    const UiDrawList full = Draw(1920, 1080);
    ASSERT_EQ(full.commands.size(), 1u);
    EXPECT_EQ(full.commands[0].position, glm::vec2(150, 90));
    EXPECT_EQ(full.commands[0].size, glm::vec2(300, 60));
    EXPECT_FLOAT_EQ(full.commands[0].fontSize, 30.0f);
    EXPECT_TRUE(full.commands[0].bold);
    EXPECT_EQ(full.commands[0].alignment, TextAlignment::UpperLeft);

    // Half the window in both directions gives a scale of 0.5, which applies to position, size and
    // font alike: 150 becomes 75, 300 becomes 150 and 30 becomes 15.
    const UiDrawList half = Draw(960, 540);
    EXPECT_EQ(half.commands[0].position, glm::vec2(75, 45));
    EXPECT_EQ(half.commands[0].size, glm::vec2(150, 30));
    EXPECT_FLOAT_EQ(half.commands[0].fontSize, 15.0f);
}

TEST_F(UiDrawListTest, TextWithShadowDrawsTheShadowBehind) {
    TextWithShadow& title = UiFactory::CreateTextWithShadow(root, "Title", "", 40, {400, 60});
    // The title is created empty, and an empty label draws nothing, so two commands appear only if
    // the new text reaches both the shadow and the front label.
    title.SetText("Level 3");
    title.SetColor(Colors::Green);
    const UiDrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].text, "Level 3");
    EXPECT_NE(list.commands[0].color, Colors::Green);  // the shadow keeps its colour
    EXPECT_EQ(list.commands[1].text, "Level 3");
    EXPECT_EQ(list.commands[1].color, Colors::Green);
    EXPECT_EQ(title.GetText(), "Level 3");
}

}  // namespace
}  // namespace platform
