#include "ui/CachedPicture.h"

#include <memory>

#include "app/Game.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/UiImage.h"

namespace game {

void CachedPicture::Show(platform::UiImage& p_image, const std::string& p_name) {
    if (Game::Cache) {
        if (auto it = Game::Cache->find(p_name); it != Game::Cache->end()) {
            p_image.SetEnabled(true);
            p_image.sprite = it->second;
            return;
        }
    }
    p_image.SetEnabled(false);
    platform::Handle<platform::UiImage> image(&p_image);
    p_image.GetEngine().Service<platform::SpriteLoader>().LoadAsync(
        kImagesFolder + p_name, p_image,
        [image, p_name](std::shared_ptr<const platform::Sprite> p_sprite) {
            if (!p_sprite) {
                platform::Log::Warning(p_name + " - load failed");
                return;
            }
            if (!Game::Cache)
                Game::Cache.emplace();
            // The cache is shared read-only by every user; nothing writes through it.
            (*Game::Cache)[p_name] = std::const_pointer_cast<platform::Sprite>(p_sprite);
            if (platform::UiImage* target = image.Get()) {
                target->SetEnabled(true);
                target->sprite = std::move(p_sprite);
            }
        });
}

}  // namespace game
