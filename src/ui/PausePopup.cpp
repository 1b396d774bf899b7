/*
 * Lays out the pause dialog, closed, and wires it to the level scene's controller. The shared
 * frame comes first, the buttons go into its panel, and the popup component is then attached to
 * the frame's root and given handles to them. Clicks go straight to the controller, so the popup
 * holds no logic for them.
 */
#include "ui/PausePopup.h"

#include "level/LevelSceneBehaviour.h"
#include "platform/ui/Button.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PopupFrame.h"
#include "ui/SettingsPopup.h"

namespace game {

PausePopup& PausePopup::Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    namespace B = InterfaceBuilder;
    const PopupFrame frame = PopupFrame::Build(p_canvas, "PausePopup", {860.0f, 820.0f});
    platform::SceneObject& panel = *frame.panel;
    B::ShadowText(panel, "Title", "Paused", 84.0f, {600, 120}, {0.5f, 1.0f}, {0, -110});
    // The three buttons are 130 high and stand 160 apart (90, -70, -230), which leaves a gap of 30
    // between neighbours.
    platform::Button& resume = B::Button(panel, "Continue", {560, 130}, "Images/ButtonGreen",
                                         {0.5f, 0.5f}, {0, 90}, "Continue", 52.0f);
    platform::Button& restart = B::Button(panel, "Restart", {560, 130}, "Images/ButtonBlue",
                                          {0.5f, 0.5f}, {0, -70}, "Restart level", 52.0f);
    // Closing this dialog quits the level, so the button says so.
    platform::Button& leave = B::Button(panel, "Leave", {560, 130}, "Images/ButtonRed",
                                        {0.5f, 0.5f}, {0, -230}, "Leave level", 52.0f);
    SettingsPopup::OpenButton(panel, {1.0f, 1.0f}, {-90.0f, -90.0f});
    auto& popup = frame.Attach<PausePopup>();
    popup.ContinueButton = &resume;
    popup.RestartButton = &restart;
    popup.LeaveButton = &leave;
    popup.Panel = &panel;
    BindClick(resume, p_controller, &LevelSceneBehaviour::OnContinue);
    BindClick(restart, p_controller, &LevelSceneBehaviour::OnRestartLevel);
    BindClick(leave, p_controller, &LevelSceneBehaviour::OnClosePause);
    // The controller gets the popup once its handles are filled.
    p_controller.PausePopup = &popup;
    return popup;
}

}  // namespace game
