#pragma once
// One level of the home screen's row: its picture, its title and, while the level is locked,
// the lock. A tap on an unlocked icon reports the level id; a locked one ignores it.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace platform {
class Button;
class SceneObject;
class TextWithShadow;
class UiImage;
}  // namespace platform

namespace game {

class LevelIcon : public platform::Component {
public:
    // (level id) of an unlocked icon that was tapped.
    using LevelClickedDelegate = platform::Event<LevelIcon, int>;

    static constexpr const char* kTitlePrefix = "Level ";

    bool IsLocked = false;
    platform::Handle<platform::SceneObject> LockImage;
    platform::Handle<platform::UiImage> Image;
    platform::Handle<platform::TextWithShadow> Title;
    int Id = 0;
    LevelClickedDelegate OnLevelClicked;
    // Bound to OnClicked; not interactable while locked, so that only the levels that can be
    // started count as buttons to tap.
    platform::Handle<platform::Button> Button;

    // Shows level p_id, with the lock and a grey title when p_isLocked.
    void Init(int p_id, bool p_isLocked);
    // Shows "Images/" + p_image through the interface's picture cache.
    void SetImage(const std::string& p_image);
    // Bound to the icon's button.
    void OnClicked();
};

}  // namespace game
