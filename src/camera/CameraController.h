#pragma once
// Drags its object so that the ground point grabbed on the world area stays under the pointer.
// The level lies on the x/z plane, so the grab and the pan are on the plane y = GroundHeight.
// Reads the world input flags (WorldMouseEvents).
#include <optional>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace game {

class CameraController : public platform::Component {
public:
    float panSpeed = 30.0f;            // kept, not used by the movement
    float panBorderThickness = 10.0f;  // kept, not used by the movement
    float dist = 0.0f;                 // kept, not used by the movement
    float GroundHeight = 0.0f;         // the plane the grabbed point lies on
    glm::vec3 MouseStart{0.0f};        // the grabbed ground point

    // A press grabs the ground point under the pointer; while held, the object moves on the
    // ground plane by what keeps that point under the pointer.
    void Update() override;
    // Pans in screen units instead: the pointer's movement since the last call, times the frame
    // time and 0.75, in the object's own space. Not called by Update.
    void UpdateDrag();

    // Where the main camera sees p_screen on the ground plane; none when the ray runs parallel
    // to it or away from it, or without a main camera.
    std::optional<glm::vec3> GroundPoint(glm::vec2 p_screen) const;

private:
    bool _grabbed = false;
    glm::vec3 _lastDragPosition{0.0f};
};

}  // namespace game
