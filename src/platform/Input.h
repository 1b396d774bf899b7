#pragma once
// Pointer, wheel and key state for one frame. Backends feed it; "Down" and "Up" are one-frame
// pulses cleared when the next frame begins. A touch drives the pointer as button 0.
#include <glm/glm.hpp>
#include <set>

namespace platform {

class Input {
public:
    glm::vec2 mousePosition{0.0f};  // pixels, origin at the bottom-left of the window
    float mouseScrollDelta = 0.0f;
    int screenWidth = 1280;
    int screenHeight = 720;

    bool GetMouseButton(int p_button) const { return Bit(_held, p_button); }
    bool GetMouseButtonDown(int p_button) const { return Bit(_down, p_button); }
    bool GetMouseButtonUp(int p_button) const { return Bit(_up, p_button); }
    bool GetKey(int p_key) const { return _keysHeld.count(p_key) > 0; }
    bool GetKeyDown(int p_key) const { return _keysDown.count(p_key) > 0; }

    // Feeding, by a backend.
    void BeginFrame() {
        _down = _up = 0;
        mouseScrollDelta = 0.0f;
        _keysDown.clear();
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

private:
    static bool Bit(unsigned p_bits, int p_button) {
        return p_button >= 0 && p_button < 8 && (p_bits >> p_button) & 1u;
    }
    unsigned _held = 0, _down = 0, _up = 0;
    std::set<int> _keysHeld, _keysDown;
};

}  // namespace platform
