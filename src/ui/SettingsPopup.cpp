/*
 * Builds the volume popup in code and keeps its two rows in step with the audio settings. A press
 * goes through a row's handler to ChangeMusic or ChangeSound, which writes the stepped volume to
 * AudioSettings and then redraws both rows from what the settings report. The popup's own object
 * is inactive while closed, so a host component on the canvas makes it findable, and the buttons
 * made by OpenButton look it up through Of.
 */
#include "ui/SettingsPopup.h"

#include <cmath>
#include <string>

#include "app/AudioSettings.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/InterfaceBuilder.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::Handle;
using platform::SceneObject;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kTrackSize{380.0f, 44.0f};

// Whole tenths, so ten presses always come back to where they started.
float Stepped(float p_volume, int p_steps) {
    // Rounds after adding the steps, so a volume off the grid lands on it: 0.73 and one step up
    // give 8.3, rounded to 8, hence 0.8. Nothing is clamped here; DrawRow keeps presses in range
    // by switching off the button at either end.
    return std::round(p_volume * 10.0f + static_cast<float>(p_steps)) / 10.0f;
}

std::string Percent(float p_volume) {
    // Rounded rather than truncated, so a float just below a whole percent does not show one too
    // low.
    return std::to_string(static_cast<int>(std::lround(p_volume * 100.0f))) + "%";
}

void DrawRow(const SettingsPopup::Row& p_row, float p_volume) {
    // The full bar is 380 - 8 = 372 wide, so a volume of 0.5 makes it 186.
    if (platform::RectTransform* fill = p_row.Fill.Get())
        fill->sizeDelta.x = (kTrackSize.x - 8.0f) * p_volume;
    if (platform::Label* value = p_row.Value.Get())
        value->text = Percent(p_volume);
    // A button with nowhere to go is faded as well as switched off.
    auto enable = [](platform::Button* p_button, bool p_on) {
        if (!p_button)
            return;
        p_button->interactable = p_on;
        // The fade needs the canvas group BuildRow adds to each button; without one the button is
        // only switched off.
        if (auto* group = p_button->GetComponent<platform::CanvasGroup>())
            group->alpha = p_on ? 1.0f : 0.4f;
    };
    // Comparing with exactly 0 and 1 works because Stepped divides whole numbers by ten, and 0 /
    // 10 and 10 / 10 are exact in a float.
    enable(p_row.Down.Get(), p_volume > 0.0f);
    enable(p_row.Up.Get(), p_volume < 1.0f);
}

// Creates one row at height p_y and returns handles to the parts DrawRow changes. Both buttons
// share p_change, a member function of the popup, called with -1 or 1, so the same code serves
// music and sound.
SettingsPopup::Row BuildRow(SceneObject& p_panel, SettingsPopup& p_popup, const char* p_name,
                            float p_y, void (SettingsPopup::*p_change)(int)) {
    SettingsPopup::Row row;
    B::ShadowText(p_panel, std::string(p_name) + "Caption", p_name, 52.0f, {260, 80}, kTop,
                  {-360.0f, p_y});
    platform::Button& down = B::Button(p_panel, std::string(p_name) + "Down", {100, 100},
                                       "Images/ButtonRed", kTop, {-175.0f, p_y}, "-", 84.0f);
    platform::Button& up = B::Button(p_panel, std::string(p_name) + "Up", {100, 100},
                                     "Images/ButtonGreen", kTop, {335.0f, p_y}, "+", 64.0f);
    platform::UiImage& track = platform::UiFactory::CreateImage(
        p_panel, std::string(p_name) + "Track", kTrackSize, {0.1f, 0.08f, 0.08f, 1});
    auto* trackRect = track.GetComponent<platform::RectTransform>();
    trackRect->SetAnchor(kTop);
    trackRect->anchoredPosition = {80.0f, p_y};
    platform::UiImage& fill = platform::UiFactory::CreateImage(
        track.GetSceneObject(), "Fill", {kTrackSize.x - 8.0f, kTrackSize.y - 8.0f},
        {0.95f, 0.75f, 0.25f, 1});
    auto* fillRect = fill.GetComponent<platform::RectTransform>();
    // Anchor and pivot both sit on the left edge, so a change of width moves only the right end.
    // Starting 4 in, a full bar of 372 ends at 376 and leaves the same margin of 4 on the right.
    fillRect->SetAnchor({0.0f, 0.5f});
    fillRect->pivot = {0.0f, 0.5f};
    fillRect->anchoredPosition = {4.0f, 0.0f};
    platform::Label& value = B::Text(p_panel, std::string(p_name) + "Value", "100%", 40.0f,
                                     {150, 60}, kTop, {480.0f, p_y});
    value.bold = true;
    down.GetSceneObject().AddComponent<platform::CanvasGroup>();
    up.GetSceneObject().AddComponent<platform::CanvasGroup>();
    row.Fill = fillRect;
    row.Value = &value;
    row.Down = &down;
    row.Up = &up;
    // The handlers hold a handle rather than the reference, and check it on each press along with
    // IsInteractable, so presses during the closing animation change nothing.
    Handle<SettingsPopup> popup(&p_popup);
    down.OnClick.Add(p_popup, [popup, p_change] {
        if (SettingsPopup* p = popup.Get(); p && p->IsInteractable())
            (p->*p_change)(-1);
    });
    up.OnClick.Add(p_popup, [popup, p_change] {
        if (SettingsPopup* p = popup.Get(); p && p->IsInteractable())
            (p->*p_change)(1);
    });
    return row;
}

}  // namespace

SettingsPopupHost::SettingsPopupHost() {
    JoinGroup<SettingsPopupHost>(this);
}

// Takes the first host whose popup is still alive. ForEach visits the rest as well, but the test
// on found keeps them from replacing it; with no live popup the result is null.
SettingsPopup* SettingsPopup::Of(platform::Engine& p_engine) {
    SettingsPopup* found = nullptr;
    p_engine.GetGroup<SettingsPopupHost>().ForEach([&](SettingsPopupHost& p_host) {
        if (!found)
            found = p_host.Popup.Get();
    });
    return found;
}

void SettingsPopup::ChangeMusic(int p_steps) {
    if (AudioSettings* settings = Settings.Get())
        settings->SetMusicVolume(Stepped(settings->MusicVolume(), p_steps));
    // Reads the volume back from the settings instead of reusing the computed one, so the row
    // shows what was really kept.
    Draw();
}

void SettingsPopup::ChangeSound(int p_steps) {
    if (AudioSettings* settings = Settings.Get())
        settings->SetSoundVolume(Stepped(settings->SoundVolume(), p_steps));
    Draw();
}

void SettingsPopup::Draw() {
    const AudioSettings* settings = Settings.Get();
    // Without settings both rows read 100%, which also switches off their up buttons.
    DrawRow(Music, settings ? settings->MusicVolume() : 1.0f);
    DrawRow(Sound, settings ? settings->SoundVolume() : 1.0f);
}

void SettingsPopup::OnOpen() {
    // Over the screen that opened it, whichever that is.
    GetSceneObject().SetAsLastSibling();
    // The volumes may have changed since the rows were last drawn, so they are read again on each
    // opening.
    Draw();
}

SettingsPopup& SettingsPopup::Build(SceneObject& p_canvas, AudioSettings& p_settings) {
    platform::RectTransform& root = B::Fill(p_canvas, "SettingsPopup");
    SceneObject& object = root.GetSceneObject();
    auto& group = object.AddComponent<platform::CanvasGroup>();
    // Open fades from the current alpha and never resets it, so the first fade-in depends on this
    // zero.
    group.alpha = 0.0f;
    // The dimming image sits on the root, outside the scaled content, so it fades with the group
    // but does not pop.
    object.AddComponent<platform::UiImage>().color = {0.0f, 0.0f, 0.0f, 0.55f};
    platform::RectTransform& content = B::Rect(object, "Content", {0, 0});
    content.Stretch();
    content.GetTransform().localScale = glm::vec3(0.0f);
    platform::RectTransform& panel =
        B::Panel(content.GetSceneObject(), "Panel", {1240.0f, 640.0f}, kCentre, {0, 0}, B::kPanel);
    SceneObject& body = panel.GetSceneObject();

    // The popup component goes on the root, the object that Open and Close activate and
    // deactivate. Its content, group and settings are bound before the rows are built and Draw is
    // called.
    auto& popup = object.AddComponent<SettingsPopup>();
    popup.ScreenContent = &content.GetSceneObject();
    popup.ScreenAlphaGroup = &group;
    popup.Settings = &p_settings;
    B::ShadowText(body, "Title", "Settings", 64.0f, {700, 100}, kTop, {0, -80});
    popup.Music = BuildRow(body, popup, "Music", -250.0f, &SettingsPopup::ChangeMusic);
    popup.Sound = BuildRow(body, popup, "Sound", -410.0f, &SettingsPopup::ChangeSound);

    platform::Button& close =
        B::Button(body, "Close", {110.0f, 110.0f}, B::kPanelDark, kTopRight, {-75.0f, -75.0f});
    B::Picture(close.GetSceneObject(), "Icon", "Close", {80.0f, 80.0f});
    popup.CloseButton = &close;
    Handle<SettingsPopup> handle(&popup);
    close.OnClick.Add(popup, [handle] {
        if (SettingsPopup* p = handle.Get(); p && p->IsInteractable())
            p->Close();
    });
    popup.Draw();
    object.SetActive(false);
    p_canvas.AddComponent<SettingsPopupHost>().Popup = &popup;
    return popup;
}

platform::Button& SettingsPopup::OpenButton(SceneObject& p_parent, glm::vec2 p_anchor,
                                            glm::vec2 p_position) {
    platform::Button& button =
        B::Button(p_parent, "Settings", {120.0f, 120.0f}, B::kPanelDark, p_anchor, p_position);
    B::Picture(button.GetSceneObject(), "Icon", "Settings", {88.0f, 88.0f});
    Handle<platform::Button> self(&button);
    button.OnClick.Add(button, [self] {
        // The popup is looked up on each press, not when the button is made, so buttons may be
        // built before the popup; if there is none, the press does nothing.
        if (platform::Button* b = self.Get()) {
            if (SettingsPopup* popup = Of(b->GetEngine()))
                popup->Open();
        }
    });
    return button;
}

}  // namespace game
