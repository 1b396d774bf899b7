/*
 * Links a card's button to the level scene: SetData stores the blocker id, and a later tap passes
 * it on.
 */
#include "ui/BlockerCard.h"

#include "level/LevelSceneBehaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "ui/CachedPicture.h"

namespace game {

void BlockerCard::Awake() {
    if (platform::Button* button = Button.Get())
        button->OnClick.Add(*this, [this] { OnClicked(); });
}

void BlockerCard::SetData(int p_defId, const std::string& p_assetId) {
    _defId = p_defId;
    if (platform::UiImage* image = Image.Get())
        CachedPicture::Show(*image, p_assetId);
}

void BlockerCard::OnClicked() {
    // The scene is looked up at each tap; without one the tap does nothing.
    if (auto* controller = LevelSceneBehaviour::Instance(GetEngine()))
        controller->BlockerSelected(_defId);
}

}  // namespace game
