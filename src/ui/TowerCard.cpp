/*
 * Puts the picture named by an id on the card's image, if bound.
 */
#include "ui/TowerCard.h"

#include "platform/ui/UiImage.h"
#include "ui/CachedPicture.h"

namespace game {

void TowerCard::SetAsset(const std::string& p_id) {
    if (platform::UiImage* image = Image.Get())
        CachedPicture::Show(*image, p_id);
}

}  // namespace game
