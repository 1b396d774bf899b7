/*
 * Shows a named picture on an image, from the engine's cache or through an asynchronous load that
 * fills the cache when it succeeds.
 */
#include "ui/CachedPicture.h"

#include "platform/Log.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/UiImage.h"

namespace game {

void CachedPicture::Show(platform::UiImage& p_image, const std::string& p_name) {
    platform::Engine& engine = p_image.GetEngine();
    auto& cache = engine.Service<PictureCache>().sprites;
    if (auto it = cache.find(p_name); it != cache.end()) {
        p_image.SetEnabled(true);
        p_image.sprite = it->second;
        return;
    }
    p_image.SetEnabled(false);
    // The load may outlast the image, so the callback holds a handle and not the reference.
    platform::Handle<platform::UiImage> image(&p_image);
    engine.Service<platform::SpriteLoader>().LoadAsync(
        kImagesFolder + p_name, p_image,
        [image, p_name](std::shared_ptr<const platform::Sprite> p_sprite) {
            platform::UiImage* target = image.Get();
            if (!p_sprite) {
                platform::Log::Warning(p_name + " - load failed");
                return;
            }
            if (!target)
                return;
            // The cache is reached through the live image, so a load whose image is gone stores
            // nothing. It copies the pointer before the move below empties it.
            target->GetEngine().Service<PictureCache>().sprites[p_name] = p_sprite;
            target->SetEnabled(true);
            target->sprite = std::move(p_sprite);
        });
}

}  // namespace game
