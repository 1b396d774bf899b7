#pragma once
// A developer's picker: lists every tower id or blocker id of the sheets as a button and
// reports the one pressed to a callback, then closes itself two frames later. In development
// builds a key opens the blocker list over a level.
#include <functional>
#include <memory>
#include <string>

#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

namespace game {

class AppController;
class Definition;

class DebugPanel : public InjectableBehaviour<AppController> {
public:
    using Callback = std::function<void(int)>;
    static constexpr const char* kButtonTemplate = "UI/DebugPanelButton";
    // F12, in development builds only.
    static constexpr int kKey = 0x40000045;
#ifdef NDEBUG
    static constexpr bool kKeyEnabled = false;
#else
    static constexpr bool kKeyEnabled = true;
#endif

    // The window that shows and hides.
    platform::Handle<platform::SceneObject> Panel;
    // The id buttons' container; its first child at first use is the button template.
    platform::Handle<platform::SceneObject> TowerPanel;
    // What a row is made from (the first child is an instance of it).
    std::string ButtonTemplate = kButtonTemplate;

    void Update() override;

    void ShowTowers(Callback p_callback);
    void ShowBlockers(Callback p_callback);
    // Hides the window and TowerPanel.
    void Close();
    bool IsShown() const;

    // The panel, closed, as the last child of p_canvas; registers the button template.
    static DebugPanel& Build(platform::SceneObject& p_canvas);

private:
    void Show(const Definition& p_sheet, Callback p_callback);
    void OnKey();

    // Taken out of TowerPanel on the first listing and kept, inactive, under the panel's own
    // object.
    platform::Handle<platform::SceneObject> _towerPanelButton;
    int _deactivate = 0;
    int _pressedFrame = -1;
};

}  // namespace game
