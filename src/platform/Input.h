#pragma once
// Pointer, wheel, finger and key state for one frame. Backends feed it; "Down" and "Up" are
// one-frame pulses cleared when the next frame begins. The first finger on the screen also
// drives the pointer as button 0 until it lifts; every finger is kept in Touches, so gestures
// of two fingers (a pinch) can be read.
#include <glm/glm.hpp>

#include <cstdint>
#include <set>
#include <vector>

namespace platform {

class Input {
public:
    // A finger on the screen.
    struct Touch {
        std::int64_t fingerId = 0;
        glm::vec2 position{0.0f};       // pixels, origin bottom-left
        glm::vec2 pressPosition{0.0f};  // where it landed
    };

    glm::vec2 mousePosition{0.0f};  // pixels, origin at the bottom-left of the window
    float mouseScrollDelta = 0.0f;
    int screenWidth = 1280;
    int screenHeight = 720;

    bool GetMouseButton(int p_button) const { return Bit(_held, p_button); }
    bool GetMouseButtonDown(int p_button) const { return Bit(_down, p_button); }
    bool GetMouseButtonUp(int p_button) const { return Bit(_up, p_button); }
    bool GetKey(int p_key) const { return _keysHeld.count(p_key) > 0; }
    bool GetKeyDown(int p_key) const { return _keysDown.count(p_key) > 0; }
    // How far the pointer moved since the frame began, in pixels.
    glm::vec2 MouseDelta() const { return mousePosition - _frameStartPosition; }
    // The fingers on the screen, in the order they landed.
    const std::vector<Touch>& Touches() const { return _touches; }
    // Whether another finger touched the screen while the finger driving the pointer was
    // down, until the next press of the pointer by a finger: such a press was a gesture.
    bool PointerSharedTheScreen() const { return _pointerShared; }

    // Feeding, by a backend.
    void BeginFrame() {
        _down = _up = 0;
        mouseScrollDelta = 0.0f;
        _keysDown.clear();
        _frameStartPosition = mousePosition;
    }
    void PointerMove(glm::vec2 p_position) { mousePosition = p_position; }
    void PointerDown(int p_button) {
        _down |= 1u << p_button;
        _held |= 1u << p_button;
    }
    void PointerUp(int p_button) {
        _up |= 1u << p_button;
        _held &= ~(1u << p_button);
    }
    void Scroll(float p_delta) { mouseScrollDelta += p_delta; }
    void KeyDown(int p_key) {
        if (_keysHeld.insert(p_key).second)
            _keysDown.insert(p_key);
    }
    void KeyUp(int p_key) { _keysHeld.erase(p_key); }
    // A finger already down is moved instead; one never seen down is ignored by the others.
    void TouchDown(std::int64_t p_finger, glm::vec2 p_position);
    void TouchMove(std::int64_t p_finger, glm::vec2 p_position);
    void TouchUp(std::int64_t p_finger, glm::vec2 p_position);

private:
    static bool Bit(unsigned p_bits, int p_button) {
        return p_button >= 0 && p_button < 8 && (p_bits >> p_button) & 1u;
    }
    Touch* FindTouch(std::int64_t p_finger);

    unsigned _held = 0, _down = 0, _up = 0;
    std::set<int> _keysHeld, _keysDown;
    glm::vec2 _frameStartPosition{0.0f};
    std::vector<Touch> _touches;
    bool _pointerFinger = false;  // whether a finger drives the pointer now
    bool _pointerShared = false;
    std::int64_t _pointerFingerId = 0;
};

}  // namespace platform
