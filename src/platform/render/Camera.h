#pragma once
// A perspective camera looking along its object's forward (+z) axis, with +y up and +x to the
// right on screen. Screen points are window pixels with the origin at the bottom-left, as Input
// reports them; viewport points run from 0 to 1 across the window.
#include <glm/glm.hpp>

#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/render/Color.h"

namespace platform {

class Engine;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The enabled camera on the active object tagged "MainCamera", or null.
    static Camera* Main(Engine& p_engine);

    // The window size the camera projects onto (from Input).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to camera space, camera space looking down -z as OpenGL expects.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // x, y in the viewport (0..1), z the distance in front of the camera along its forward axis.
    glm::vec3 WorldToViewportPoint(const glm::vec3& p_world) const;
    // x, y in screen pixels, z the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& p_world) const;
    // The world point at viewport (x, y) lying p_viewport.z in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& p_viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& p_screen) const;
    // Screen pixels to viewport (0..1 across the window) and back; z passes through.
    glm::vec3 ScreenToViewportPoint(const glm::vec3& p_screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& p_viewport) const;
    // A ray from the near plane through the point, normalised direction.
    Ray ViewportPointToRay(const glm::vec2& p_viewport) const;
    Ray ScreenPointToRay(const glm::vec2& p_screen) const;

private:
    glm::vec2 ScreenToViewport(const glm::vec2& p_screen) const;
};

}  // namespace platform
