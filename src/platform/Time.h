#pragma once
// Frame time as components see it. Owned by the Engine; advanced once per frame.
#include <cstdint>

namespace platform {

struct Time {
    float deltaTime = 0.0f;          // scaled duration of the current frame
    float unscaledDeltaTime = 0.0f;  // real duration of the current frame
    float time = 0.0f;               // scaled game time since start
    float unscaledTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // the fixed step that delayed calls count in
    std::int32_t frameCount = 0;   // frames begun so far; the current frame's number

    void BeginFrame(float p_frameSeconds) {
        unscaledDeltaTime = p_frameSeconds;
        deltaTime = p_frameSeconds * timeScale;
        time += deltaTime;
        unscaledTime += p_frameSeconds;
        ++frameCount;
    }
};

}  // namespace platform
