#pragma once
#include <glm/glm.hpp>

namespace platform {

// Linear RGBA in [0, 1].
using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
}  // namespace Colors

}  // namespace platform
