#pragma once
// The backend for tests, tools and --headless: no window, no sound, every frame exactly
// 1/60 s, and input from a script of timed pointer events.
#include <vector>

#include <glm/glm.hpp>

#include "platform/Backend.h"

namespace platform {

struct ScriptedPointerEvent {
    // Touch kinds put a finger down, move it or lift it; the first finger down drives the
    // pointer as on a phone.
    enum class Kind { Move, Down, Up, Scroll, TouchDown, TouchMove, TouchUp };
    float atSeconds = 0.0f;  // game time at the start of the frame that sees it
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};  // pixels, origin bottom-left; the mouse kinds move the pointer
    int button = 0;
    float scroll = 0.0f;
    int finger = 0;  // touch kinds
};

class HeadlessBackend : public Backend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    HeadlessBackend() = default;
    // Events are applied in time order; equal times keep their order in the script.
    explicit HeadlessBackend(std::vector<ScriptedPointerEvent> p_script);

    bool Open(Engine& p_engine) override;
    bool PumpEvents(Engine& p_engine) override;
    float FrameSeconds() override { return kFrameSeconds; }
    void Present(Engine&) override {}

    // Events not yet applied.
    int PendingEvents() const { return static_cast<int>(_script.size() - _next); }

private:
    std::vector<ScriptedPointerEvent> _script;
    size_t _next = 0;
    int _framesPumped = 0;
};

}  // namespace platform
