/*
 * Checks where layout groups put the children of a 1000 x 600 container, and when in a frame they
 * do it. The tests add a group to the container, create children, and let either a frame or a
 * direct ApplyLayout call place them. Positions are then read as canvas rectangles, with y upwards
 * from the bottom-left corner. Two helper components at the end count layout passes and add a
 * child in the middle of a frame, which pins the order of update, layout and drawing.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace platform {
namespace {

class LayoutGroupTest : public ::testing::Test {
protected:
    // The canvas is already built when this body runs, since member initialisers come first.
    LayoutGroupTest() {
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        // A 1000x600 container with its bottom-left corner at the canvas origin.
        container = &UiFactory::CreateRect(canvas.GetSceneObject(), "Container", {1000, 600});
        container->anchorMin = container->anchorMax = container->pivot = glm::vec2(0.0f);
    }
    RectTransform& Child(glm::vec2 p_size = {50, 50}) {
        return UiFactory::CreateRect(container->GetSceneObject(), "Child", p_size);
    }
    Engine engine;
    Canvas& canvas = UiFactory::CreateCanvas(engine);
    // A pointer because it is only set in the constructor body; the object belongs to the scene.
    RectTransform* container = nullptr;
};

TEST_F(LayoutGroupTest, GridFillsRowsFromTheTopLeft) {
    auto& grid = container->GetSceneObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {200, 100};
    grid.spacing = {20, 10};
    // The first number is the margin on the left and the third the one at the top, as the
    // positions below show.
    grid.padding = {30, 0, 40, 0};
    std::vector<RectTransform*> cells;
    // Created at 50 x 50; the grid overrides this with its cell size.
    for (int i = 0; i < 5; ++i)
        cells.push_back(&Child());
    Child().GetSceneObject().SetActive(false);  // inactive children take no cell

    engine.Frame(1.0f / 60.0f);
    // (1000 - 30 + 20) / 220 = 4.5: four columns.
    EXPECT_EQ(grid.ColumnCount(5), 4);
    // The first row's bottom edge is at 600 - 40 - 100 = 460 and the columns are 220 apart. The
    // fifth cell wraps to the left, one row of 110 lower, at 350.
    const glm::vec2 expected[] = {{30, 460}, {250, 460}, {470, 460}, {690, 460}, {30, 350}};
    for (int i = 0; i < 5; ++i) {
        const Rect rect = cells[i]->GetCanvasRect();
        EXPECT_EQ(rect.min, expected[i]) << i;
        EXPECT_EQ(rect.size, glm::vec2(200, 100)) << i;
    }
}

TEST_F(LayoutGroupTest, GridAlignsTheBlockAndHonoursAFixedColumnCount) {
    auto& grid = container->GetSceneObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.childAlignment = TextAlignment::MiddleCenter;
    RectTransform& a = Child();
    RectTransform& b = Child();
    RectTransform& c = Child();
    grid.ApplyLayout();
    // A 200x200 block centred in 1000x600.
    EXPECT_EQ(a.GetCanvasRect().min, glm::vec2(400, 300));
    // Two columns and two rows make the block, from (1000 - 200) / 2 = 400 and (600 - 200) / 2 =
    // 200. The lone third cell stays in the left column: the block is centred, not each row.
    EXPECT_EQ(b.GetCanvasRect().min, glm::vec2(500, 300));
    EXPECT_EQ(c.GetCanvasRect().min, glm::vec2(400, 200));
}

TEST_F(LayoutGroupTest, ADisabledLayoutLeavesChildrenWhereTheyAre) {
    auto& grid = container->GetSceneObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    RectTransform& a = Child();
    engine.Frame(1.0f / 60.0f);
    const glm::vec2 placed = a.anchoredPosition;
    grid.SetEnabled(false);
    // Changed only after disabling, so a layout that still ran would show up in the child's size.
    grid.cellSize = {300, 300};
    a.anchoredPosition += glm::vec2(5, 0);  // a shake moves it; no layout pulls it back
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(a.anchoredPosition, placed + glm::vec2(5, 0));
    EXPECT_EQ(a.GetSize(), glm::vec2(100, 100));
}

TEST_F(LayoutGroupTest, HorizontalRowKeepsEachChildsSize) {
    auto& row = container->GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    row.padding = {5, 0, 0, 0};
    row.childAlignment = TextAlignment::MiddleLeft;
    RectTransform& a = Child({100, 50});
    RectTransform& b = Child({200, 80});
    engine.Frame(1.0f / 60.0f);
    // Each child is centred by its own height: (600 - 50) / 2 = 275 and (600 - 80) / 2 = 260. The
    // second starts at 5 + 100 + 10 = 115.
    EXPECT_EQ(a.GetCanvasRect().min, glm::vec2(5, 275));
    EXPECT_EQ(b.GetCanvasRect().min, glm::vec2(115, 260));
    EXPECT_EQ(b.GetCanvasRect().size, glm::vec2(200, 80));
}

// Counts its layouts; places nothing.
class CountingLayout : public LayoutGroup {
public:
    int layouts = 0;

protected:
    void Arrange(const std::vector<RectTransform*>&, glm::vec2) override { ++layouts; }
};

// Adds a child to its object in its first Update, as a screen filling a list would.
class AddsChildOnUpdate : public Component {
public:
    // The pointer doubles as the guard, so later updates add no further child.
    void Update() override {
        if (added)
            return;
        added = &UiFactory::CreateImage(GetSceneObject(), "Late", {100, 100}, Colors::Red);
    }
    UiImage* added = nullptr;
};

TEST_F(LayoutGroupTest, LayoutsRunOncePerFrameInTheFrameAndNotWhileDrawing) {
    auto& counting = container->GetSceneObject().AddComponent<CountingLayout>();
    Child();
    engine.RunFrames(3);
    EXPECT_EQ(counting.layouts, 3) << "no renderer here: the frame itself lays out";
    UiDrawList list;
    // Called directly, without a frame, so a layout run by drawing would raise the count to 4.
    engine.Service<UiCanvasService>().BuildDrawList(1920, 1080, list);
    EXPECT_EQ(counting.layouts, 3) << "drawing lays nothing out";
}

TEST_F(LayoutGroupTest, AChildAddedDuringTheFrameIsPlacedBeforeItIsDrawn) {
    auto& grid = container->GetSceneObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.padding = {10, 0, 20, 0};
    auto& adder = container->GetSceneObject().AddComponent<AddsChildOnUpdate>();
    engine.Frame(1.0f / 60.0f);
    ASSERT_NE(adder.added, nullptr);
    // The child appeared during Update and is already placed at 600 - 20 - 100 = 480, so the
    // layout pass has to follow the updates of the same frame.
    EXPECT_EQ(adder.added->GetRectTransform()->GetCanvasRect().min, glm::vec2(10, 480));
    UiDrawList list;
    engine.Service<UiCanvasService>().BuildDrawList(1920, 1080, list);
    // The container has no graphic of its own, so the late image is the only thing drawn.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].position, glm::vec2(10, 480));
}

}  // namespace
}  // namespace platform
