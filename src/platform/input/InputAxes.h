#pragma once
// Named input axes read from one frame of Input, as the camera rigs ask for them:
//   "Mouse X", "Mouse Y"    the pointer's movement this frame, kMousePixelsPerUnit pixels a unit
//   "Mouse ScrollWheel"     the wheel this frame, in notches (positive away from the user)
//   "Horizontal"            right / D is +1, left / A is -1
//   "Vertical"              up / W is +1, down / S is -1
#include <optional>
#include <string_view>

namespace platform {

class Input;

struct InputAxes {
    static constexpr std::string_view MouseX = "Mouse X";
    static constexpr std::string_view MouseY = "Mouse Y";
    static constexpr std::string_view MouseScrollWheel = "Mouse ScrollWheel";
    static constexpr std::string_view Horizontal = "Horizontal";
    static constexpr std::string_view Vertical = "Vertical";
    static constexpr float kMousePixelsPerUnit = 10.0f;

    // The axis's value this frame; none for a name that is no axis.
    static std::optional<float> Get(const Input& p_input, std::string_view p_name);
};

}  // namespace platform
