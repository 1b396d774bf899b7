#pragma once
// The orbit-and-pan camera rig: orbits while one mouse button is held, pans with the keyboard
// axes or by dragging with another button, zooms with the wheel and can keep its camera (a
// child offset along the rig's local z by the zoom) out of geometry around the pivot. Only the
// zoom is smoothed. Unknown axis names read as 0, with a warning when the rig is enabled.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/input/KeyCodes.h"
#include "platform/physics/Physics.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace game {

class StrategyCamera : public platform::Component {
public:
    enum class MouseButton { LeftMouseButton = 0, RightMouseButton = 1, MiddleMouseButton = 2 };

    std::string HorizontalOrbitingAxis = "Mouse X";
    std::string VerticalOrbitingAxis = "Mouse Y";
    MouseButton OrbitingMouseButton = MouseButton::MiddleMouseButton;
    bool InvertVertical = false;
    bool InvertHorizontal = false;
    float HorizontalRotateSpeed = 0.0f;  // degrees of yaw per unit of axis
    float VerticalRotateSpeed = 1.0f;    // degrees of pitch per unit of axis
    float MinVerticalAngle = 10.0f;
    float MaxVerticalAngle = 80.0f;
    std::string MovementForwardAxis = "Vertical";
    std::string MovementSidewaysAxis = "Horizontal";
    int FastSpeedKey = platform::KeyCodes::LeftShift;
    MouseButton DraggingMouseButton = MouseButton::RightMouseButton;
    bool InvertDragging = false;
    float MovementSpeed = 2.0f;  // world units a second
    float FastMovementMultiplier = 3.0f;
    float DraggingSpeed = 1.0f;
    bool ConstrainPosition = false;
    glm::vec3 MinPosition{0.0f};
    glm::vec3 MaxPosition{0.0f};
    std::string InputAxisZoom = "Mouse ScrollWheel";  // blank: the wheel
    bool InvertZooming = false;
    float ZoomSensitivity = 1.0f;
    float ZoomInterpolationSpeed = 1.0f;  // 0 or less: no smoothing
    float MinZoomDistance = 1.0f;
    float MaxZoomDistance = 10.0f;
    bool PreventClipping = false;
    float ClippingDistance = 0.0f;
    int ClippingMask = 0;                            // layers tested for clipping; none at first
    platform::Handle<platform::SceneObject> Target;  // followed when set; movement is then off

    // Takes the first camera among the rig's children.
    void Awake() override;
    // Re-reads the target position and rotation from the rig and the zoom from the camera's
    // distance along the rig's z.
    void OnEnable() override;
    // Orbit, move, zoom input, clipping, zoom, then the rig's placement.
    void Update() override;

    float TargetZoom() const { return _targetZoom; }
    float CurrentZoom() const { return _currentZoom; }
    const glm::quat& TargetRotation() const { return _targetRotation; }
    const glm::vec3& TargetPosition() const { return _targetPosition; }
    // The closest zoom distance the clipping rule allows now.
    float MinimumZoomDistance() const;

    // Pitch, yaw and roll in degrees of a rotation made as yaw about y, then pitch about x, then
    // roll about z; pitch is positive looking down and lies in -90..90.
    static glm::vec3 EulerAngles(const glm::quat& p_rotation);
    static glm::quat FromEulerAngles(const glm::vec3& p_degrees);

private:
    void FindCamera();
    float Axis(const std::string& p_name) const;
    bool Held(MouseButton p_button) const;
    void Orbit();
    void Move();
    void ZoomInput();
    void Zoom(float p_minimumDistance);

    platform::Handle<platform::Camera> _cam;
    glm::vec3 _movementForward{0.0f, 0.0f, 1.0f};
    glm::vec3 _movementRight{-1.0f, 0.0f, 0.0f};
    glm::vec3 _targetPosition{0.0f};
    glm::quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _targetZoom = 0.0f;
    float _currentZoom = 0.0f;
};

}  // namespace game
