#pragma once
// A decoded picture: RGBA8 pixels, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Sprite {
    std::string name;  // resource path it was loaded from, e.g. "Images/Tower1"
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
};

}  // namespace platform
