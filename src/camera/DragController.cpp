/*
 * Moves an object from the keyboard axes, then shifts the camera taken in Awake along its own view
 * from the wheel. The zoom limits are measured from the object's position after that frame's move,
 * and without a camera the movement still works.
 */
#include "camera/DragController.h"

#include "platform/Engine.h"
#include "platform/input/InputAxes.h"
#include "platform/render/Camera.h"

namespace game {

void DragController::Awake() {
    _cam = platform::Handle<platform::Camera>(platform::Camera::Main(GetEngine()));
}

void DragController::FocusOnPosition(const glm::vec3& p_position) {
    GetTransform().SetPosition(p_position);
}

void DragController::Update() {
    using platform::InputAxes;
    const platform::Input& input = GetEngine().GetInput();
    const float dt = GetEngine().GetTime().deltaTime;
    platform::Transform& transform = GetTransform();
    const float h = InputAxes::Get(input, InputAxes::Horizontal).value_or(0.0f);
    const float v = InputAxes::Get(input, InputAxes::Vertical).value_or(0.0f);
    transform.SetPosition(transform.GetPosition() +
                          (v * transform.Forward() + h * transform.Right()) * moveSpeed * dt);

    platform::Camera* cam = _cam.Get();
    if (!cam)
        return;
    const float a = InputAxes::Get(input, InputAxes::MouseScrollWheel).value_or(0.0f);
    platform::Transform& camera = cam->GetTransform();
    const float d = glm::distance(transform.GetPosition(), camera.GetPosition());
    // Only the direction that would go further past a limit is refused. With minZoomDist 5, a step
    // may go from 5.2 to 4.2; zooming in then stops while zooming out still works.
    if ((a > 0.0f && d < minZoomDist) || (a < 0.0f && d > maxZoomDist))
        return;
    camera.SetPosition(camera.GetPosition() + zoomSpeed * a * camera.Forward());
}

}  // namespace game
