/*
 * Lays out the dialog of a won level inside a shared popup frame and connects it to the level's
 * controller, which receives the button's click and keeps a handle to the popup.
 */
#include "ui/WinPopup.h"

#include "level/LevelSceneBehaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PopupFrame.h"

namespace game {

WinPopup& WinPopup::Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    namespace B = InterfaceBuilder;
    const PopupFrame frame = PopupFrame::Build(p_canvas, "WinPopup", {1040.0f, 700.0f});
    platform::SceneObject& panel = *frame.panel;
    B::ShadowText(panel, "Title", "Level complete!", 84.0f, {900, 120}, {0.5f, 1.0f}, {0, -110});
    // Three stars, the middle one raised.
    B::Picture(panel, "Star1", "Star", {150, 150}, {0.5f, 0.5f}, {-200, 50});
    // Larger as well as higher: its top reaches 80 + 95 = 175, against 50 + 75 = 125 for the side
    // stars, and a gap of 30 units remains on either side.
    B::Picture(panel, "Star2", "Star", {190, 190}, {0.5f, 0.5f}, {0, 80});
    B::Picture(panel, "Star3", "Star", {150, 150}, {0.5f, 0.5f}, {200, 50});
    B::Text(panel, "Message", "The survivors made it out!", 40.0f, {900, 70}, {0.5f, 0.5f},
            {0, -110}, platform::TextAlignment::MiddleCenter, {0.95f, 0.92f, 0.85f, 1});
    platform::Button& close = B::Button(panel, "Close", {460, 130}, "Images/ButtonGreen",
                                        {0.5f, 0.0f}, {0, 120}, "Continue", 52.0f);
    auto& popup = frame.Attach<WinPopup>();
    popup.CloseButton = &close;
    // The click goes to the controller, not to the popup, so what follows a win is decided there.
    BindClick(close, p_controller, &LevelSceneBehaviour::OnCloseWin);
    p_controller.WinPopup = &popup;
    return popup;
}

}  // namespace game
