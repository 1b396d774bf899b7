/*
 * Lays out the lost level's dialog on a shared popup frame and links it with the level controller
 * both ways: the buttons call the controller's restart and close handlers, and the controller
 * receives a handle to the popup. Nothing here opens it.
 */
#include "ui/FailPopup.h"

#include "level/LevelSceneBehaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PopupFrame.h"

namespace game {

FailPopup& FailPopup::Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    namespace B = InterfaceBuilder;
    const PopupFrame frame = PopupFrame::Build(p_canvas, "FailPopup", {1040.0f, 660.0f});
    platform::SceneObject& panel = *frame.panel;
    B::ShadowText(panel, "Title", "Level failed", 84.0f, {900, 120}, {0.5f, 1.0f}, {0, -110});
    B::Picture(panel, "Heart", "Heart", {170, 170}, {0.5f, 0.5f}, {0, 60});
    B::Text(panel, "Message", "One of the survivors has fallen.", 40.0f, {900, 70}, {0.5f, 0.5f},
            {0, -90}, platform::TextAlignment::MiddleCenter, {0.95f, 0.92f, 0.85f, 1});
    // The two buttons stand at -230 and 230 from the middle. Their centres are 460 apart and each
    // is 420 wide, which leaves a gap of 40.
    platform::Button& restart = B::Button(panel, "Restart", {420, 130}, "Images/ButtonGreen",
                                          {0.5f, 0.0f}, {-230, 120}, "Try again", 52.0f);
    platform::Button& close = B::Button(panel, "Close", {420, 130}, "Images/ButtonRed",
                                        {0.5f, 0.0f}, {230, 120}, "Leave level", 52.0f);
    auto& popup = frame.Attach<FailPopup>();
    popup.RestartButton = &restart;
    popup.CloseButton = &close;
    BindClick(restart, p_controller, &LevelSceneBehaviour::OnRestartLevel);
    BindClick(close, p_controller, &LevelSceneBehaviour::OnCloseFail);
    // Through this the controller reaches the popup without searching the canvas.
    p_controller.FailPopup = &popup;
    return popup;
}

}  // namespace game
