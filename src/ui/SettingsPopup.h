#pragma once
// The settings popup: music and sound volume, each turned down or up a tenth at a time, heard
// and kept at once. It opens from a settings button on any screen (OpenButton) and comes out on
// top of whatever screen opened it.
#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class Label;
class RectTransform;
class SceneObject;
}  // namespace platform

namespace game {

class AudioSettings;

class SettingsPopup : public Popup {
public:
    static constexpr float kStep = 0.1f;

    // One volume's row: its bar, its figure and its two buttons.
    struct Row {
        platform::Handle<platform::RectTransform> Fill;
        platform::Handle<platform::Label> Value;
        platform::Handle<platform::Button> Down;
        platform::Handle<platform::Button> Up;
    };
    Row Music;
    Row Sound;
    platform::Handle<platform::Button> CloseButton;
    platform::Handle<AudioSettings> Settings;

    // The engine's settings popup (through the first live host), or null.
    static SettingsPopup* Of(platform::Engine& p_engine);

    // Volume changes by p_steps tenths (rounded to whole tenths), shown at once.
    void ChangeMusic(int p_steps);
    void ChangeSound(int p_steps);
    // Bars and figures from the settings.
    void Draw();

    // Builds the popup as the last child of p_canvas, bound to p_settings.
    static SettingsPopup& Build(platform::SceneObject& p_canvas, AudioSettings& p_settings);
    // A round settings button on p_parent that opens the engine's settings popup.
    static platform::Button& OpenButton(platform::SceneObject& p_parent, glm::vec2 p_anchor,
                                        glm::vec2 p_position);

protected:
    void OnOpen() override;
};

// Sits on the canvas, which stays active while the popup is hidden, so that any settings
// button finds the popup.
class SettingsPopupHost : public platform::Component {
public:
    platform::Handle<SettingsPopup> Popup;
    SettingsPopupHost();
};

}  // namespace game
