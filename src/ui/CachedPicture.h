#pragma once
// The interface's picture loading: pictures from "Images/" kept in Game::Cache for the whole
// run. A cached one shows at once; otherwise the image is switched off until the load comes
// back, and stays off with the warning "<name> - load failed" when there is no such picture.
#include <string>

namespace platform {
class UiImage;
}

namespace game {

struct CachedPicture {
    static constexpr const char* kImagesFolder = "Images/";
    static void Show(platform::UiImage& p_image, const std::string& p_name);
};

}  // namespace game
