/*
 * Checks how window size, anchors, pivots and scales turn into rectangles. A test sets the window
 * size in Input, edits the public fields of a canvas or rectangle, and reads the result at once.
 * No frame is run in between, so the rectangles have to be worked out from current values when
 * asked for. Expected numbers are canvas units with the origin at the bottom left, except where
 * screen rectangles in window pixels are compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace platform {
namespace {

// Compares with a tolerance because scales such as 2/3 are not exact in float.
void ExpectRect(const Rect& p_rect, glm::vec2 p_min, glm::vec2 p_size) {
    EXPECT_NEAR(p_rect.min.x, p_min.x, 1e-3f);
    EXPECT_NEAR(p_rect.min.y, p_min.y, 1e-3f);
    EXPECT_NEAR(p_rect.size.x, p_size.x, 1e-3f);
    EXPECT_NEAR(p_rect.size.y, p_size.y, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
protected:
    // Has to come before the first query of a test, since canvas scale and size follow from these
    // two numbers.
    void SetWindow(int p_width, int p_height) {
        engine.GetInput().screenWidth = p_width;
        engine.GetInput().screenHeight = p_height;
    }
    Engine engine;
    Canvas& canvas = UiFactory::CreateCanvas(engine);
};

TEST_F(RectTransformTest, CanvasScaleKeepsTheReferenceAreaVisible) {
    struct Case {
        int width, height;
        float scale;
        glm::vec2 size;
    };
    // The scale is the smaller of width / 1920 and height / 1080. For 1000 x 1000 these are 0.521
    // and 0.926, so the width decides and the canvas becomes 1000 / 0.521 = 1920 units high.
    const Case cases[] = {
        {1920, 1080, 1.0f, {1920, 1080}},               // the reference itself
        {1280, 720, 2.0f / 3.0f, {1920, 1080}},         // same aspect, smaller
        {2400, 1080, 1.0f, {2400, 1080}},               // wider: matches the height
        {1000, 1000, 1000.0f / 1920.0f, {1920, 1920}},  // narrower: matches the width
    };
    for (const Case& c : cases) {
        SetWindow(c.width, c.height);
        EXPECT_NEAR(canvas.GetScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.GetSize().x, c.size.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.GetSize().y, c.size.y, 0.01f) << c.width << "x" << c.height;
        // The canvas's own rectangle has to follow the window too, since its children are anchored
        // to it.
        ExpectRect(canvas.GetComponent<RectTransform>()->GetLocalRect(), {0, 0}, c.size);
    }
}

TEST_F(RectTransformTest, AFixedMatchFollowsTheWidthOrTheHeight) {
    SetWindow(2400, 1080);
    // In this mode the fixed weight decides, not the shape of the window.
    canvas.scaleMode = Canvas::ScaleMode::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas.GetScaleFactor(), 2400.0f / 1920.0f, 1e-5f);
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas.GetScaleFactor(), 1.0f, 1e-5f);
    // The two ratios are blended geometrically: sqrt(1.25 x 1) = 1.118, where a plain average
    // would give 1.125.
    canvas.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas.GetScaleFactor(), std::sqrt(2400.0f / 1920.0f), 1e-5f);
}

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
    SetWindow(1920, 1080);
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, size;
    };
    // Second row worked: the centre (960, 540) plus (100, -40) puts the pivot at (1060, 500), and
    // half the size back from there is (960, 450). In the stretched row the size delta adds to the
    // anchored span: 1920 - 40 = 1880, leaving 20 on either side.
    const Case cases[] = {
        // Centred point anchor: the pivot sits at the canvas centre plus the position.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490}, {200, 100}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -40}, {200, 100}, {960, 450}, {200, 100}},
        // Top-left anchor with a top-left pivot, moved right and down.
        {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {300, 50}, {10, 1010}, {300, 50}},
        // Bottom-right anchor, pivot at the bottom-right corner.
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}, {1820, 0}, {100, 100}},
        // Stretched across the width with margins from a negative size delta.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 80}, {20, 30}, {1880, 80}},
        // Stretched over the whole parent.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1920, 1080}},
    };
    // One rectangle serves all cases, so each has to set all five fields or it would inherit
    // values from the case before.
    RectTransform& rect = UiFactory::CreateRect(canvas.GetSceneObject(), "Box");
    for (const Case& c : cases) {
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.sizeDelta;
        ExpectRect(rect.GetCanvasRect(), c.min, c.size);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentAndItsScale) {
    SetWindow(1280, 720);
    RectTransform& panel = UiFactory::CreateRect(canvas.GetSceneObject(), "Panel", {400, 200});
    RectTransform& child = UiFactory::CreateRect(panel.GetSceneObject(), "Child", {100, 50});
    // SetAnchor moves the pivot along with both anchors. The panel's top-right corner is at (1160,
    // 640), so the child starts at (1160 - 100, 640 - 50) = (1060, 590).
    child.SetAnchor({1, 1});  // top-right corner of the panel
    ExpectRect(child.GetCanvasRect(), {1060, 590}, {100, 50});
    // Window pixels are canvas units times 2/3 at 1280x720.
    ExpectRect(child.GetScreenRect(), {1060 * 2.0f / 3.0f, 590 * 2.0f / 3.0f},
               {100 * 2.0f / 3.0f, 50 * 2.0f / 3.0f});

    // Scaling the panel by 0.5 about its centre (960, 540) shrinks the child towards it.
    panel.GetTransform().localScale = glm::vec3(0.5f);
    ExpectRect(panel.GetCanvasRect(), {860, 490}, {200, 100});
    // The child's corner was (100, 50) away from the panel's centre; half of that is (50, 25),
    // which gives (1010, 565).
    ExpectRect(child.GetCanvasRect(), {1010, 565}, {50, 25});
    // The child's own size is unchanged; only its drawing is scaled.
    EXPECT_EQ(child.GetSize(), glm::vec2(100, 50));

    // A scale of zero, where a pop animation begins, has to give an exactly empty rectangle.
    panel.GetTransform().localScale = glm::vec3(0.0f);
    EXPECT_EQ(child.GetCanvasRect().size, glm::vec2(0.0f));
}

TEST_F(RectTransformTest, SetSizeKeepsTheAnchors) {
    SetWindow(1920, 1080);
    RectTransform& rect = UiFactory::CreateRect(canvas.GetSceneObject(), "Bar");
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0.5f, 0};
    rect.sizeDelta = {0, 20};
    EXPECT_EQ(rect.GetSize(), glm::vec2(960, 20));
    // The anchors still span 960 units, so reaching a width of 480 takes a size delta of -480.
    rect.SetWidth(480);
    EXPECT_EQ(rect.GetSize(), glm::vec2(480, 20));
    EXPECT_EQ(rect.anchorMax, glm::vec2(0.5f, 0));
}

TEST_F(RectTransformTest, ObjectsWithoutRectanglesArePassedThrough) {
    SetWindow(1920, 1080);
    // This object has no RectTransform, so the rectangle inside it is anchored to the next one up,
    // the canvas.
    SceneObject& group = canvas.GetSceneObject().CreateChild("Plain");
    RectTransform& rect = UiFactory::CreateRect(group, "Inner", {10, 10});
    rect.SetAnchor({0, 0});
    ExpectRect(rect.GetCanvasRect(), {0, 0}, {10, 10});
    EXPECT_EQ(rect.GetRootCanvas(), &canvas);
}

}  // namespace
}  // namespace platform
