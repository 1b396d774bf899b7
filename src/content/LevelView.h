#pragma once
// How the level scene's camera sees a level, and the bands along the window's edges that the
// in-level interface may cover. Levels are laid out so that every cell, seen from the camera
// framed on the player base, lies inside the rest (zombie-defense --check-assets checks it).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace content {

struct LevelView {
    static constexpr float kPitch = 60.0f;       // degrees below the horizon
    static constexpr float kFieldOfView = 4.2f;  // vertical, degrees
    static constexpr float kNearClip = 10.0f;
    static constexpr float kFarClip = 1000.0f;

    // Canvas units of the 1920x1080 reference, from the window's edges: the counters and the
    // pause button keep to the top band, the character panels to the bottom band.
    static constexpr float kHudTop = 150.0f;
    static constexpr float kHudBottom = 230.0f;
    static constexpr float kHudSide = 40.0f;

    // The camera's turn: +z tipped down by kPitch.
    static glm::quat Rotation() {
        return glm::angleAxis(glm::radians(kPitch), glm::vec3(1.0f, 0.0f, 0.0f));
    }

    // The part of the viewport (0 to 1, origin bottom left) the interface leaves to the world,
    // as (left, bottom, right, top), in a window of that size.
    static glm::vec4 PlayArea(glm::vec2 p_window) {
        // The canvas keeps the whole reference area visible (platform/ui/Canvas.h).
        const float scale = glm::min(p_window.x / 1920.0f, p_window.y / 1080.0f);
        const float side = kHudSide * scale / p_window.x;
        return {side, kHudBottom * scale / p_window.y, 1.0f - side,
                1.0f - kHudTop * scale / p_window.y};
    }
};

}  // namespace content
