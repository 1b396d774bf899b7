/*
 * Follows in-level messages from their creation under the pointer, through their rise and fade, to
 * their removal. The fixture supplies what a message needs: a tagged camera, the registered
 * interface prefabs, and a stretched host under a canvas. SetText makes one message from the
 * host's template; it then leaves by itself when its time is over, or early through RemoveAll.
 * Frame counts stand for time, with 180 frames covering the three seconds a message is given.
 */
#include "ui/IngameMessages.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiFactory.h"
#include "ui/IngameMessage.h"
#include "ui/InterfacePrefabs.h"

namespace game {
namespace {

class IngameMessagesTest : public ::testing::Test {
protected:
    IngameMessagesTest() {
        engine.GetInput().screenWidth = 1280;
        engine.GetInput().screenHeight = 720;
        auto& camera = engine.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<platform::Camera>();
        // Has to come before the first SetText, as the host makes its messages from a template
        // named by path.
        RegisterInterfacePrefabs(engine.GetResources());
        auto& canvas = platform::UiFactory::CreateCanvas(engine, "Canvas");
        auto& object = canvas.GetSceneObject().CreateChild("IngameMessages");
        object.AddComponent<platform::RectTransform>().Stretch();
        host = &object.AddComponent<IngameMessages>();
        // The host starts hidden, so a test can see that SetText switches it on.
        object.SetActive(false);
        engine.RunFrames(1);
    }
    // Looks for the message components under the host, independently of the host's own
    // MessageCount.
    std::vector<IngameMessage*> Messages() const {
        return host->GetSceneObject().GetComponentsInChildren<IngameMessage>();
    }

    platform::Engine engine;
    IngameMessages* host = nullptr;
};

TEST_F(IngameMessagesTest, AMessageRisesTwoHundredUnitsFadingOutThenGoes) {
    engine.GetInput().PointerMove({640.0f, 360.0f});  // the middle of the window
    host->SetText("Path is blocked !", 3.0f);
    EXPECT_TRUE(host->GetSceneObject().IsActiveSelf()) << "a message shows its host";
    ASSERT_EQ(Messages().size(), 1u);
    IngameMessage& message = *Messages()[0];
    auto* rect = message.GetComponent<platform::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.0f));
    const platform::TextWithShadow& text = *message.Text;
    EXPECT_EQ(text.Text->text, "Path is blocked !");
    EXPECT_EQ(text.Shadow->text, "Path is blocked !");

    // Half the time on a quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75, so a quarter of the
    // opacity is left. The shadow starts at 0.6 and is down to 0.15.
    engine.RunFrames(90);  // half way, on the default ease-out curve: three quarters done
    EXPECT_NEAR(text.Text->color.a, 0.25f, 0.01f);
    EXPECT_NEAR(text.Shadow->color.a, 0.25f * 0.6f, 0.01f) << "the shadow fades from its own";
    EXPECT_GT(rect->anchoredPosition.y, 50.0f);
    // That makes 179 of 180 frames: the message is almost at its full height and still there to be
    // measured. Two more frames take it past the end.
    engine.RunFrames(89);
    EXPECT_NEAR(rect->anchoredPosition.y, 200.0f, 1.0f);
    engine.RunFrames(2);
    EXPECT_TRUE(Messages().empty()) << "gone once its rise is over";
}

TEST_F(IngameMessagesTest, AMessageAppearsUnderThePointer) {
    // A quarter across and three quarters up the 1920 x 1080 canvas.
    engine.GetInput().PointerMove({320.0f, 540.0f});
    host->SetText("Builder is busy !", 3.0f);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0]->GetComponent<platform::RectTransform>()->anchoredPosition,
              glm::vec2(-480.0f, 270.0f));
}

TEST_F(IngameMessagesTest, RemoveAllTakesEveryMessageAtOnceAndStopsTheirAnimations) {
    // Captures from the start, so anything logged by a leftover animation after the removal fails
    // the test.
    platform::LogCapture log;
    host->SetText("Engineer is busy !", 3.0f);
    host->SetText("Carrier is busy !", 3.0f);
    engine.RunFrames(10);
    ASSERT_EQ(host->MessageCount(), 2);
    auto& tweens = engine.Service<platform::TweenService>();
    // Makes sure that something is running, otherwise the zero below would say nothing.
    EXPECT_GT(tweens.ActiveCount(), 0);
    host->RemoveAll();
    EXPECT_EQ(host->MessageCount(), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "the rises and fades were stopped with them";
    // Longer than the 180 frames the messages had left at most, so an end-of-animation step that
    // survived would have come due.
    engine.RunFrames(200);
    // The text after << is evaluated when the check fails, which means there is an entry for
    // front() to return.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_F(IngameMessagesTest, AHostWhoseTemplateMakesNoMessageSaysSo) {
    platform::LogCapture log;
    // No prefab goes by this path. The failed creation must leave no message behind and name the
    // path in the log.
    host->IngameMessageTemplate = "UI/Nothing";
    host->SetText("Path is blocked !", 3.0f);
    EXPECT_EQ(host->MessageCount(), 0);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "UI/Nothing"));
}

}  // namespace
}  // namespace game
