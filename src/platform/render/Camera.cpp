/*
 * Maps points between world, viewport and screen space using matrices built afresh on each call
 * from the transform, the clip and view fields, and the window size in Input. The world-to-screen
 * functions go through the viewport ones, and the screen-to-world ones first divide by the window
 * size. Nothing is cached, so changes to the camera or window show in the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {

Camera* Camera::Main(Engine& p_engine) {
    SceneObject* tagged = p_engine.FindWithTag("MainCamera");
    if (!tagged || !tagged->IsActiveInHierarchy())
        return nullptr;
    // Disabled cameras are skipped, so the first enabled one on the tagged object wins.
    for (Camera* camera : tagged->GetComponents<Camera>()) {
        if (camera->IsEnabled())
            return camera;
    }
    return nullptr;
}

int Camera::PixelWidth() const {
    // At least 1, so a window of size zero cannot cause a division by zero in Aspect or
    // ScreenToViewport.
    return std::max(1, GetEngine().GetInput().screenWidth);
}

int Camera::PixelHeight() const {
    return std::max(1, GetEngine().GetInput().screenHeight);
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Built from position and rotation only, so the object's scale never distorts the view.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    // Our forward is +z; OpenGL's camera looks down -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // The clamps keep the projection invertible, which ViewportPointToRay relies on: near stays
    // above 0, far stays beyond near, and the angle stays inside 0 to 180 degrees.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& p_world) const {
    const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(p_world, 1.0f);
    // Measured along the forward axis rather than taken from clip depth, so it is in world units
    // and negative behind the camera.
    const float depth = glm::dot(p_world - GetTransform().GetPosition(), GetTransform().Forward());
    // clip.w is near 0 for points level with the camera, where the division below would blow up;
    // they report the viewport's centre.
    if (std::abs(clip.w) < 1e-12f)
        return {0.5f, 0.5f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p_world) const {
    const glm::vec3 v = WorldToViewportPoint(p_world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& p_viewport) const {
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Maps 0..1 to -1..1, so 0.75 becomes 0.5.
    const glm::vec2 ndc = p_viewport * 2.0f - 1.0f;
    // Unprojects the same point at the near and far ends of OpenGL's clip range; the ray runs from
    // one to the other.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves w different from 1, so both points need this divide before
    // they can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 direction = glm::vec3(farPoint) - glm::vec3(nearPoint);
    return {glm::vec3(nearPoint), glm::normalize(direction)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& p_screen) const {
    return ViewportPointToRay(ScreenToViewport(p_screen));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& p_viewport) const {
    const Ray ray = ViewportPointToRay(glm::vec2(p_viewport));
    const glm::vec3 eye = GetTransform().GetPosition();
    const glm::vec3 forward = GetTransform().Forward();
    // Walk from the eye along the ray until the point lies p_viewport.z in front of the camera.
    const float along = glm::dot(ray.direction, forward);
    if (std::abs(along) < 1e-9f)
        return eye;
    // Rays off the centre must go further to reach the same depth: 30 degrees off axis, along is
    // about 0.866, so a depth of 10 takes about 11.55.
    return eye + ray.direction * (p_viewport.z / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p_screen) const {
    const glm::vec2 v = ScreenToViewport(glm::vec2(p_screen));
    return ViewportToWorldPoint({v.x, v.y, p_screen.z});
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& p_screen) const {
    return {ScreenToViewport(glm::vec2(p_screen)), p_screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& p_viewport) const {
    return {p_viewport.x * PixelWidth(), p_viewport.y * PixelHeight(), p_viewport.z};
}

glm::vec2 Camera::ScreenToViewport(const glm::vec2& p_screen) const {
    return {p_screen.x / PixelWidth(), p_screen.y / PixelHeight()};
}

}  // namespace platform
