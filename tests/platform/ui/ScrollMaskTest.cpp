// A scroll view's mask and wheel: what lies outside a RectMask is neither drawn nor hit, what
// crosses its edge is drawn cut at it, and the wheel scrolls the view under the pointer.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace platform {
namespace {

class ScrollMaskTest : public ::testing::Test {
protected:
    ScrollMaskTest() {
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        // A 1000 x 300 view at (100, 100) over a 2000-wide row of four 200-wide buttons, at
        // x = 50, 550, 950 (across the view's right edge at 1000) and 1500 of the row.
        view = Place(UiFactory::CreateImage(root, "View", {1000, 300}, Colors::White), {100, 100})
                   .GetRectTransform();
        view->GetSceneObject().AddComponent<RectMask>();
        scroll = &view->GetSceneObject().AddComponent<ScrollRect>();
        content =
            &Place(UiFactory::CreateRect(view->GetSceneObject(), "Content", {2000, 300}), {0, 0});
        scroll->content = Handle<RectTransform>(content);
        for (float x : {50.0f, 550.0f, 950.0f, 1500.0f}) {
            const std::string name = "Icon" + std::to_string(static_cast<int>(x));
            Button& button =
                UiFactory::CreateButton(content->GetSceneObject(), name, {200, 100}, Colors::Red);
            Place(*button.GetComponent<RectTransform>(), {x, 100});
            UiFactory::CreateLabel(button.GetSceneObject(), "Caption", name, 30, {200, 100});
            connections.push_back(button.OnClick.Connect([this, name] { clicked += name + " "; }));
        }
    }
    template <class R>
    R& Place(R& p_element, glm::vec2 p_min) {
        RectTransform& rect = *p_element.template GetComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.anchoredPosition = p_min;
        return p_element;
    }
    UiDrawList Draw() {
        UiDrawList list;
        engine.Service<UiCanvasService>().BuildDrawList(1920, 1080, list);
        return list;
    }
    const UiDrawCommand* Find(const UiDrawList& p_list, const std::string& p_text) {
        for (const UiDrawCommand& command : p_list.commands) {
            if (command.text == p_text)
                return &command;
        }
        return nullptr;
    }
    void Tap(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerDown(0);
        engine.Frame(1.0f / 60.0f);
        engine.GetInput().PointerUp(0);
        engine.Frame(1.0f / 60.0f);
    }
    void Wheel(glm::vec2 p_at, float p_notches) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().Scroll(p_notches);
        engine.Frame(1.0f / 60.0f);
    }

    Engine engine;
    Canvas& canvas = UiFactory::CreateCanvas(engine);
    SceneObject& root = canvas.GetSceneObject();
    RectTransform* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<ScopedConnection> connections;
    std::string clicked;
};

TEST_F(ScrollMaskTest, WhatLiesOutsideTheMaskIsNotDrawnAndWhatCrossesItIsCut) {
    const UiDrawList list = Draw();
    const UiDrawCommand* inside = Find(list, "Icon550");
    const UiDrawCommand* across = Find(list, "Icon950");
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(Find(list, "Icon1500"), nullptr) << "wholly outside the view";
    for (const UiDrawCommand* command : {inside, across}) {
        EXPECT_TRUE(command->clipped);
        EXPECT_EQ(command->clipMin, glm::vec2(100, 100));
        EXPECT_EQ(command->clipSize, glm::vec2(1000, 300));
    }
    EXPECT_FALSE(list.commands.front().clipped) << "the view's own picture is not cut";

    // Scrolled to its end, the last icon comes in and the first goes out.
    scroll->SetContentPosition({-1000, 0});
    const UiDrawList scrolled = Draw();
    EXPECT_NE(Find(scrolled, "Icon1500"), nullptr);
    EXPECT_EQ(Find(scrolled, "Icon50"), nullptr);
}

TEST_F(ScrollMaskTest, MasksInsideMasksCutToBoth) {
    RectTransform& inner =
        Place(UiFactory::CreateRect(content->GetSceneObject(), "Inner", {400, 400}), {800, -50});
    inner.GetSceneObject().AddComponent<RectMask>();
    UiFactory::CreateLabel(inner.GetSceneObject(), "Deep", "Deep", 30, {400, 400});
    const UiDrawList list = Draw();
    const UiDrawCommand* deep = Find(list, "Deep");
    ASSERT_NE(deep, nullptr);
    // Inner covers (900, 50) to (1300, 450) on the screen; the view (100, 100) to (1100, 400).
    EXPECT_EQ(deep->clipMin, glm::vec2(900, 100));
    EXPECT_EQ(deep->clipSize, glm::vec2(200, 300));
}

TEST_F(ScrollMaskTest, OnlyThePartOfAButtonInsideTheMaskTakesTaps) {
    Tap({100 + 650, 250});   // Icon550
    Tap({100 + 960, 250});   // Icon950, inside the view
    Tap({100 + 1100, 250});  // Icon950, beyond the view's edge
    Tap({100 + 1600, 250});  // Icon1500, wholly outside
    EXPECT_EQ(clicked, "Icon550 Icon950 ");
}

TEST_F(ScrollMaskTest, TheWheelScrollsTheViewUnderThePointer) {
    struct Case {
        glm::vec2 at;
        float notches;
        float x;
    };
    const Case cases[] = {
        {{600, 250}, -1.0f, -250.0f},   // toward the user: on to the right
        {{600, 250}, -2.0f, -750.0f},   // two notches in one frame
        {{600, 250}, -4.0f, -1000.0f},  // kept within the view
        {{600, 250}, 1.0f, -750.0f},    // away: back
        {{1500, 250}, 1.0f, -750.0f},   // not over the view
        {{400, 250}, 1.0f, -500.0f},    // over a button in the view
    };
    for (const Case& c : cases) {
        Wheel(c.at, c.notches);
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, c.x) << c.at.x << " " << c.notches;
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    }
    scroll->SetEnabled(false);
    Wheel({600, 250}, -1.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -500.0f) << "a disabled view stays put";
}

}  // namespace
}  // namespace platform
