#pragma once
// The shake of a chest or card tile that cannot be had now: half a second sideways, fading out,
// always from the tile's resting place so that a shake cut short leaves no offset behind.
#include <glm/glm.hpp>

namespace platform {
class RectTransform;
}

namespace game::TileShake {

constexpr float kSeconds = 0.5f;
constexpr glm::vec2 kStrength{20.0f, 0.0f};
constexpr int kVibrato = 10;
constexpr float kRandomness = 0.0f;

void Shake(platform::RectTransform& p_rect, glm::vec2 p_rest);

}  // namespace game::TileShake
