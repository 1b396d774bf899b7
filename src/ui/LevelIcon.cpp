/*
 * Turns a level id and a lock flag into the look of one icon and passes taps on as an event. Each
 * child handle is tested before use, so an icon built without a lock, button, title or picture
 * still works with what it has.
 */
#include "ui/LevelIcon.h"

#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "ui/CachedPicture.h"

namespace game {
namespace {

const platform::Color kUnlockedTitle{1.0f, 1.0f, 1.0f, 1.0f};
const platform::Color kLockedTitle{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

void LevelIcon::Init(int p_id, bool p_isLocked) {
    Id = p_id;
    IsLocked = p_isLocked;
    if (platform::SceneObject* lock = LockImage.Get())
        lock->SetActive(p_isLocked);
    if (platform::Button* button = Button.Get())
        button->interactable = !p_isLocked;
    if (platform::TextWithShadow* title = Title.Get()) {
        title->SetText(kTitlePrefix + std::to_string(p_id));
        title->SetColor(kUnlockedTitle);
        if (p_isLocked)
            title->SetColor(kLockedTitle);
    }
}

void LevelIcon::SetImage(const std::string& p_image) {
    if (platform::UiImage* image = Image.Get())
        CachedPicture::Show(*image, p_image);
}

void LevelIcon::OnClicked() {
    // The flag is tested here too, so a call that does not come through the disabled button is
    // still ignored while the level is locked.
    if (IsLocked)
        return;
    OnLevelClicked.Raise(Id);
}

}  // namespace game
