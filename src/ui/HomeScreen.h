#pragma once
// The main menu: a horizontally scrolling row of level icons; the levels up to the player's
// highest unlocked one can be started. A tap on an unlocked icon raises OnLevelClicked.
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "ui/Screen.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace game {

class IDelayedTask;
class LevelIcon;

class HomeScreen : public Screen {
public:
    // (level id) the player chose.
    using LevelClickedDelegate = platform::Event<HomeScreen, int>;

    static constexpr int kLevelCount = 11;
    static constexpr const char* kDefaultIconTemplate = "UI/LevelIcon";
    // The row's x for snap index k is kSnapOrigin - kSnapStep * k.
    static constexpr float kSnapOrigin = 1250.0f;
    static constexpr float kSnapStep = 250.0f;
    static constexpr int kSnapFirst = 5;
    static constexpr int kSnapFromEnd = 3;
    // The scroll view comes back this long after a redraw.
    static constexpr float kScrollEnableDelay = 0.2f;

    platform::Handle<platform::RectTransform> ScrollContent;
    platform::Handle<platform::ScrollRect> LevelsScrollView;
    // Resource path of the icon template (an object with a LevelIcon).
    std::string LevelIconTemplate = kDefaultIconTemplate;
    LevelClickedDelegate OnLevelClicked;

    // Makes the icons under ScrollContent (at the latest on the first Draw).
    void Awake() override;

    // Lock states from the level model's CurrentLevel, the row snapped to it, and the scroll
    // view enabled again 0.2 s later.
    void Draw();
    // Scrolls so that level p_index is in view.
    void SnapTo(int p_index);

    // The icons, in level order.
    const std::vector<platform::Handle<LevelIcon>>& LevelIcons();

protected:
    // Draw, then every icon's picture from the Level sheet's "Image".
    void OnOpen() override;

private:
    void CreateIcons();
    void OnIconClicked(int p_id);

    std::vector<platform::Handle<LevelIcon>> _levelIcons;
    bool _created = false;
    // The pending enable of the scroll view, replaced by every redraw.
    std::shared_ptr<IDelayedTask> _enableScroll;
};

}  // namespace game
