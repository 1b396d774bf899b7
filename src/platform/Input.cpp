/*
 * Keeps the list of fingers on the screen and replays one of them as pointer moves and button 0
 * presses, from its landing until it lifts.
 */
#include "platform/Input.h"

#include <algorithm>

namespace platform {

// The result points into _touches, so adding or erasing a finger invalidates it.
Input::Touch* Input::FindTouch(std::int64_t p_finger) {
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Touch& p_touch) { return p_touch.fingerId == p_finger; });
    return it == _touches.end() ? nullptr : &*it;
}

void Input::TouchDown(std::int64_t p_finger, glm::vec2 p_position) {
    if (FindTouch(p_finger)) {
        TouchMove(p_finger, p_position);
        return;
    }
    _touches.push_back({p_finger, p_position, p_position});
    if (_pointerFinger)
        _pointerShared = true;
    // A finger landing while another one drives the pointer does not take it over, so a
    // second finger of a pinch never presses a button.
    if (_touches.size() == 1 && !_pointerFinger) {
        _pointerFinger = true;
        _pointerShared = false;
        _pointerFingerId = p_finger;
        PointerMove(p_position);
        PointerDown(0);
    }
}

void Input::TouchMove(std::int64_t p_finger, glm::vec2 p_position) {
    Touch* touch = FindTouch(p_finger);
    if (!touch)
        return;
    touch->position = p_position;
    if (_pointerFinger && p_finger == _pointerFingerId)
        PointerMove(p_position);
}

void Input::TouchUp(std::int64_t p_finger, glm::vec2 p_position) {
    Touch* touch = FindTouch(p_finger);
    if (!touch)
        return;
    // Erasing keeps landing order but leaves touch stale, so only p_finger is used below.
    _touches.erase(_touches.begin() + (touch - _touches.data()));
    if (_pointerFinger && p_finger == _pointerFingerId) {
        _pointerFinger = false;
        // Moving first makes the release happen where the finger lifted.
        PointerMove(p_position);
        PointerUp(0);
    }
}

}  // namespace platform
