#pragma once
// The interface's picture loading: pictures from "Images/" kept for the whole run by the
// engine's PictureCache. A cached one shows at once; otherwise the image is switched off until
// the load comes back, and stays off with the warning "<name> - load failed" when there is no
// such picture. Two images that ask for the same picture before it is cached both load it.
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace platform {
class UiImage;
}

namespace game {

// Picture name to sprite, one per engine (so that two engines in one process, a test's
// headless and windowed runs, never see each other's pictures).
class PictureCache : public platform::EngineService {
public:
    explicit PictureCache(platform::Engine&) {}
    std::map<std::string, std::shared_ptr<const platform::Sprite>> sprites;
};

struct CachedPicture {
    static constexpr const char* kImagesFolder = "Images/";
    static void Show(platform::UiImage& p_image, const std::string& p_name);
};

}  // namespace game
