#pragma once
// Reading back the pictures that the game and the windowed tests write.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace testing_support {

// Whether an OpenGL window opens here; without a display the picture tests skip.
inline bool CanOpenGlWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_Window* window =
        SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    SDL_DestroyWindow(window);
    return true;
}

// The picture at p_png as RGBA8, rows from the top; null when it cannot be read. The caller
// frees it with SDL_FreeSurface.
inline SDL_Surface* LoadRgba(const std::filesystem::path& p_png) {
    SDL_Surface* loaded = IMG_Load(p_png.string().c_str());
    if (!loaded)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// The RGBA bytes at column p_x of p_row, the top row being 0.
inline const std::uint8_t* PixelAt(const SDL_Surface* p_image, int p_x, int p_row) {
    return static_cast<const std::uint8_t*>(p_image->pixels) + p_row * p_image->pitch + p_x * 4;
}

// Whether two RGBA pixels differ by less than p_tolerance in each of red, green and blue.
inline bool Near(const std::uint8_t* p_a, const std::uint8_t* p_b, int p_tolerance) {
    return std::abs(p_a[0] - p_b[0]) < p_tolerance && std::abs(p_a[1] - p_b[1]) < p_tolerance &&
           std::abs(p_a[2] - p_b[2]) < p_tolerance;
}

struct Rgb {
    int r, g, b;
};
using Match = std::function<bool(Rgb)>;

// Counts the pixels that p_match accepts in the region, rows from the top, clipped to the picture.
inline int CountPixels(const SDL_Surface* p_image, int p_left, int p_top, int p_right, int p_bottom,
                       const Match& p_match) {
    int count = 0;
    for (int y = std::max(0, p_top); y < std::min(p_image->h, p_bottom); ++y) {
        for (int x = std::max(0, p_left); x < std::min(p_image->w, p_right); ++x) {
            const std::uint8_t* p = PixelAt(p_image, x, y);
            if (p_match({p[0], p[1], p[2]}))
                ++count;
        }
    }
    return count;
}

// The same for the picture at p_png; -1 without a picture.
inline int CountPixels(const std::filesystem::path& p_png, int p_left, int p_top, int p_right,
                       int p_bottom, const Match& p_match) {
    SDL_Surface* image = LoadRgba(p_png);
    if (!image)
        return -1;
    const int count = CountPixels(image, p_left, p_top, p_right, p_bottom, p_match);
    SDL_FreeSurface(image);
    return count;
}

}  // namespace testing_support
