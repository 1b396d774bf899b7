// A press that travels on a button is a drag, never a click: less than 10 canvas units of the
// button's canvas, whatever the window's scale.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiFactory.h"

namespace platform {
namespace {

TEST(ButtonTapSlopTest, ClicksOnlyWhenThePressMovedLessThanTenCanvasUnits) {
    struct Case {
        int width, height;
        float moved;  // pixels
        bool click;
    };
    // 1920 x 1080 has a pixel to the canvas unit, 3840 x 2160 two, 960 x 540 a half.
    for (const Case c : {Case{1920, 1080, 0.0f, true}, Case{1920, 1080, 9.5f, true},
                         Case{1920, 1080, 10.0f, false}, Case{3840, 2160, 19.0f, true},
                         Case{3840, 2160, 21.0f, false}, Case{960, 540, 5.5f, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " moved " +
                     std::to_string(c.moved));
        Engine engine;
        engine.GetInput().screenWidth = c.width;
        engine.GetInput().screenHeight = c.height;
        engine.Service<UiCanvasService>();
        Canvas& canvas = UiFactory::CreateCanvas(engine, "Hud");
        Button& button = UiFactory::CreateButton(canvas.GetSceneObject(), "Play", {400, 200});
        int clicks = 0;
        auto onClick = button.OnClick.Connect([&] { ++clicks; });
        engine.RunFrames(1);
        const glm::vec2 at = button.GetComponent<RectTransform>()->GetScreenRect().Center();
        Input& input = engine.GetInput();
        input.PointerMove(at);
        input.PointerDown(0);
        engine.Frame(1.0f / 60.0f);
        input.PointerMove(at + glm::vec2(0.0f, c.moved));
        engine.Frame(1.0f / 60.0f);
        input.PointerUp(0);
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(clicks, c.click ? 1 : 0);
    }
}

}  // namespace
}  // namespace platform
