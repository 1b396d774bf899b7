/*
 * Pans an object by turning the pointer into a point on a horizontal plane and shifting the object
 * by the gap to the point held since the press. The press frame only records; later held frames
 * move.
 */
#include "camera/CameraController.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "units/WorldMouseEvents.h"

namespace game {

std::optional<glm::vec3> CameraController::GroundPoint(glm::vec2 p_screen) const {
    const platform::Camera* camera = platform::Camera::Main(GetEngine());
    if (!camera)
        return std::nullopt;
    const platform::Ray ray = camera->ScreenPointToRay(p_screen);
    if (std::abs(ray.direction.y) < 1e-6f)
        return std::nullopt;
    // From y 10 with direction y -0.5 and the plane at 0, t is 20. A negative t would put the
    // point behind the ray's start.
    const float t = (GroundHeight - ray.origin.y) / ray.direction.y;
    if (t < 0.0f)
        return std::nullopt;
    return ray.GetPoint(t);
}

void CameraController::Update() {
    const glm::vec2 pointer = GetEngine().GetInput().mousePosition;
    if (WorldMouseEvents::IsPointerDown) {
        const std::optional<glm::vec3> start = GroundPoint(pointer);
        // A press that misses the plane disables dragging until the next press, so an old
        // MouseStart is not used.
        _grabbed = start.has_value();
        if (start)
            MouseStart = *start;
    } else if (WorldMouseEvents::IsPointer && _grabbed) {
        if (const std::optional<glm::vec3> p = GroundPoint(pointer)) {
            platform::Transform& transform = GetTransform();
            transform.SetPosition(transform.GetPosition() +
                                  glm::vec3(MouseStart.x - p->x, 0.0f, MouseStart.z - p->z));
        }
    }
}

void CameraController::UpdateDrag() {
    const glm::vec3 pointer(GetEngine().GetInput().mousePosition, 0.0f);
    if (WorldMouseEvents::IsPointerDown) {
        _lastDragPosition = pointer;
    } else if (WorldMouseEvents::IsPointer) {
        platform::Transform& transform = GetTransform();
        // Old minus new moves the object against the pointer: 40 units right at 0.02 s gives 0.6
        // along its local left.
        const glm::vec3 step =
            (_lastDragPosition - pointer) * GetEngine().GetTime().deltaTime * 0.75f;
        transform.SetPosition(transform.GetPosition() + transform.GetRotation() * step);
        _lastDragPosition = pointer;
    }
}

}  // namespace game
