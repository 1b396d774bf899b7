/*
 * Keeps a target position, rotation and zoom, changes them from input and writes them to the rig
 * and its child camera. OnEnable seeds the targets from the scene, and Update then overwrites the
 * rig each frame, so a pose set from outside lasts only if the rig is enabled again. Orbit and
 * movement come before the clipping ray, which is cast from the new targets. Zoom is a negative
 * offset along the rig's z, while the distance limits are positive.
 */
#include "camera/StrategyCamera.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/input/InputAxes.h"
#include "platform/render/Camera.h"

namespace game {
namespace {

bool IsBlank(const std::string& p_text) {
    return std::all_of(p_text.begin(), p_text.end(),
                       [](unsigned char p_c) { return std::isspace(p_c) != 0; });
}

}  // namespace

glm::vec3 StrategyCamera::EulerAngles(const glm::quat& p_rotation) {
    const glm::vec3 forward = p_rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Rounding can push the component slightly beyond 1, where asin gives no number. A forward of
    // (0, -0.5, 0.866) gives a pitch of 30 and a yaw of 0.
    const float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    const float yaw = std::atan2(forward.x, forward.z);
    const glm::quat noRoll =
        glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
    // Undoing yaw and pitch leaves only the turn about z, which can be read from where the up
    // vector ends.
    const glm::vec3 up = glm::inverse(noRoll) * p_rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const float roll = std::atan2(-up.x, up.y);
    return glm::degrees(glm::vec3(pitch, yaw, roll));
}

glm::quat StrategyCamera::FromEulerAngles(const glm::vec3& p_degrees) {
    const glm::vec3 r = glm::radians(p_degrees);
    // The rightmost factor applies first: roll, then pitch, then yaw. EulerAngles takes the
    // rotation apart in the same order, so Orbit can go through both.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void StrategyCamera::Awake() {
    FindCamera();
}

// Searches below the rig's children, not the rig itself, and leaves the handle as it was when none
// has a camera.
void StrategyCamera::FindCamera() {
    for (const auto& child : GetSceneObject().Children()) {
        if (auto* camera = child->GetComponentInChildren<platform::Camera>(true)) {
            _cam = platform::Handle<platform::Camera>(camera);
            return;
        }
    }
}

void StrategyCamera::OnEnable() {
    if (!_cam)
        FindCamera();
    if (!_cam)
        platform::Log::Warning("StrategyCamera on " + GetSceneObject().GetName() +
                               ": no camera among the rig's children; nothing zooms");
    const platform::Transform& rig = GetTransform();
    _targetPosition = rig.GetPosition();
    _targetRotation = rig.GetRotation();
    // The camera's offset along the rig, not its height in the world.
    if (const platform::Camera* cam = _cam.Get())
        _targetZoom = cam->GetTransform().localPosition.z;
    _currentZoom = _targetZoom;
    for (const std::string* axis : {&HorizontalOrbitingAxis, &VerticalOrbitingAxis,
                                    &MovementForwardAxis, &MovementSidewaysAxis, &InputAxisZoom}) {
        if (!IsBlank(*axis) && !platform::InputAxes::Get(GetEngine().GetInput(), *axis))
            platform::Log::Warning("StrategyCamera: \"" + *axis +
                                   "\" is no input axis and reads as 0");
    }
}

float StrategyCamera::Axis(const std::string& p_name) const {
    return platform::InputAxes::Get(GetEngine().GetInput(), p_name).value_or(0.0f);
}

bool StrategyCamera::Held(MouseButton p_button) const {
    return GetEngine().GetInput().GetMouseButton(static_cast<int>(p_button));
}

void StrategyCamera::Update() {
    Orbit();
    // A followed target replaces Move entirely, so the position limits do not apply to it.
    if (const platform::SceneObject* target = Target.Get())
        _targetPosition = target->GetTransform().GetPosition();
    else
        Move();
    ZoomInput();
    Zoom(MinimumZoomDistance());
    GetTransform().SetPosition(_targetPosition);
    GetTransform().SetRotation(_targetRotation);
}

void StrategyCamera::Orbit() {
    if (!Held(OrbitingMouseButton))
        return;
    const float x = Axis(HorizontalOrbitingAxis);
    const float y = Axis(VerticalOrbitingAxis);
    glm::vec3 angles = EulerAngles(_targetRotation);
    // Moving the vertical axis up by 2 at speed 1 takes a pitch of 30 to 28 unless inverted. The
    // clamp also pulls in a starting pitch outside the limits at the first orbit.
    angles.x = std::clamp(angles.x + (InvertVertical ? y : -y) * VerticalRotateSpeed,
                          MinVerticalAngle, MaxVerticalAngle);
    angles.y += HorizontalRotateSpeed * (InvertHorizontal ? -x : x);
    _targetRotation = FromEulerAngles(angles);
}

void StrategyCamera::Move() {
    float forward = 0.0f, sideways = 0.0f;
    if (Held(DraggingMouseButton)) {
        // Without inversion, dragging moves the rig the same way as the movement axes.
        // MovementSpeed and the fast key scale it too.
        const float s = InvertDragging ? DraggingSpeed : -DraggingSpeed;
        forward = -s * Axis(VerticalOrbitingAxis);
        sideways = s * Axis(HorizontalOrbitingAxis);
    } else {
        forward = Axis(MovementForwardAxis);
        sideways = -Axis(MovementSidewaysAxis);
    }
    // On the ground plane whatever the pitch; "right" points to the rig's left, which the
    // negated sideways input makes up for.
    glm::vec3 flat = GetTransform().Forward();
    flat.y = 0.0f;
    // Looking straight down leaves no flat direction, so the last usable one is kept.
    if (glm::length(flat) > 1e-6f)
        _movementForward = glm::normalize(flat);
    _movementRight = glm::cross(_movementForward, glm::vec3(0.0f, 1.0f, 0.0f));
    float speed = MovementSpeed;
    if (GetEngine().GetInput().GetKey(FastSpeedKey))
        speed *= FastMovementMultiplier;
    const float dt = GetEngine().GetTime().unscaledDeltaTime;
    _targetPosition += (_movementForward * forward + _movementRight * sideways) * dt * speed;
    if (ConstrainPosition) {
        for (int i = 0; i < 3; ++i) {
            // The limits act on the target itself, so input against an edge does not build up. The
            // maximum is applied last and wins if the two cross; with both at their default 0 the
            // rig is held at the origin.
            _targetPosition[i] = std::max(_targetPosition[i], MinPosition[i]);
            _targetPosition[i] = std::min(_targetPosition[i], MaxPosition[i]);
        }
    }
}

void StrategyCamera::ZoomInput() {
    const float a = Axis(IsBlank(InputAxisZoom) ? std::string(platform::InputAxes::MouseScrollWheel)
                                                : InputAxisZoom);
    // Positive input moves the offset towards zero, closer to the pivot: 2 at sensitivity 1 takes
    // -5 to -3. The limits swap places because the offset is negative.
    _targetZoom = std::clamp(_targetZoom + (InvertZooming ? -a : a) * ZoomSensitivity,
                             -MaxZoomDistance, -MinZoomDistance);
}

float StrategyCamera::MinimumZoomDistance() const {
    if (!PreventClipping)
        return MinZoomDistance;
    // From the far end of the zoom range toward the pivot: the camera stays beyond the first
    // geometry met.
    const glm::vec3 d = _targetRotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const platform::Ray ray{_targetPosition - MaxZoomDistance * d, d};
    const auto hit = platform::Physics::Raycast(GetEngine(), ray, MaxZoomDistance - MinZoomDistance,
                                                ClippingMask);
    // With MaxZoomDistance 10, a hit 4 along the ray lies 6 from the pivot; a ClippingDistance of
    // 0.5 makes 6.5 the closest allowed.
    return hit ? MaxZoomDistance - hit->distance + ClippingDistance : MinZoomDistance;
}

void StrategyCamera::Zoom(float p_minimumDistance) {
    platform::Camera* cam = _cam.Get();
    if (!cam)
        return;
    glm::vec3 local = cam->GetTransform().localPosition;
    float z = _targetZoom;
    if (ZoomInterpolationSpeed > 0.0f) {
        // Capping the share at 1 stops a long frame from overshooting. At 0.02 s and speed 5 it is
        // 0.1, so going from -5 to -9 reaches -5.4.
        const float t = std::clamp(GetEngine().GetTime().unscaledDeltaTime * ZoomInterpolationSpeed,
                                   0.0f, 1.0f);
        z = local.z + (_targetZoom - local.z) * t;
    }
    // Clipping acts after the smoothing and so takes effect at once. The target zoom is untouched,
    // and the camera eases back to it when the way is clear.
    z = std::clamp(z, -MaxZoomDistance, -p_minimumDistance);
    _currentZoom = z;
    local.z = z;
    cam->GetTransform().localPosition = local;
}

}  // namespace game
