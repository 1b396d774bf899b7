/*
 * Turns an axis name into a number from the given Input, keeping no state of its own. Names are
 * compared exactly, including case.
 */
#include "platform/input/InputAxes.h"

#include "platform/Input.h"
#include "platform/input/KeyCodes.h"

namespace platform {
namespace {

// Either key of a pair counts once, so Right and D together still give 1, while opposite
// directions cancel to 0.
float KeyAxis(const Input& p_input, int p_plus, int p_plusAlt, int p_minus, int p_minusAlt) {
    const bool plus = p_input.GetKey(p_plus) || p_input.GetKey(p_plusAlt);
    const bool minus = p_input.GetKey(p_minus) || p_input.GetKey(p_minusAlt);
    return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

}  // namespace

std::optional<float> InputAxes::Get(const Input& p_input, std::string_view p_name) {
    // A move of 25 pixels gives 2.5.
    if (p_name == MouseX)
        return p_input.MouseDelta().x / kMousePixelsPerUnit;
    if (p_name == MouseY)
        return p_input.MouseDelta().y / kMousePixelsPerUnit;
    if (p_name == MouseScrollWheel)
        return p_input.mouseScrollDelta;
    if (p_name == Horizontal)
        return KeyAxis(p_input, KeyCodes::Right, KeyCodes::D, KeyCodes::Left, KeyCodes::A);
    if (p_name == Vertical)
        return KeyAxis(p_input, KeyCodes::Up, KeyCodes::W, KeyCodes::Down, KeyCodes::S);
    // Distinct from 0, which a known axis returns at rest.
    return std::nullopt;
}

}  // namespace platform
