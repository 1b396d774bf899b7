#pragma once
// Moves its object with the keyboard axes along its own forward and right, and zooms the main
// camera along its view with the wheel while the camera stays between minZoomDist and
// maxZoomDist of the object (one step may overshoot the limit before it stops).
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class Camera;
}

namespace game {

class DragController : public platform::Component {
public:
    // Set by the scene; no values of their own.
    float moveSpeed = 0.0f;
    float zoomSpeed = 0.0f;
    float minZoomDist = 0.0f;
    float maxZoomDist = 0.0f;

    // Takes the main camera.
    void Awake() override;
    // Move, then zoom.
    void Update() override;
    // Puts the object at p_position.
    void FocusOnPosition(const glm::vec3& p_position);

private:
    platform::Handle<platform::Camera> _cam;
};

}  // namespace game
