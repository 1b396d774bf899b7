/*
 * Turns world points into viewport coordinates with a cached camera and a cached view-projection
 * matrix. Each call finds the camera, gathers the values its matrices depend on, and rebuilds the
 * matrix only if one of them differs from the last build.
 */
#include "ui/ViewportProjection.h"

#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"

namespace game {

platform::Camera* ViewportProjection::FindCamera(platform::Engine& p_engine) {
    if (platform::Camera* camera = _camera.Get(); camera && camera->IsActiveAndEnabled())
        return camera;
    // Camera::Main walks the scene: not again in a frame that already found nothing.
    const std::int32_t frame = p_engine.GetTime().frameCount;
    if (frame == _missedFrame)
        return nullptr;
    platform::Camera* found = platform::Camera::Main(p_engine);
    _camera = platform::Handle<platform::Camera>(found);
    // The cached matrix may belong to the previous camera, so it is dropped even if the new one
    // has identical inputs.
    _valid = false;
    if (!found)
        _missedFrame = frame;
    return found;
}

bool ViewportProjection::WorldToViewport(platform::Engine& p_engine, const glm::vec3& p_world,
                                         glm::vec3& p_viewport) {
    platform::Camera* camera = FindCamera(p_engine);
    if (!camera)
        return false;
    const platform::Transform& transform = camera->GetTransform();
    Inputs now;
    now.position = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    now.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
    now.fieldOfView = camera->fieldOfView;
    now.nearPlane = camera->nearClipPlane;
    now.farPlane = camera->farClipPlane;
    now.width = camera->PixelWidth();
    now.height = camera->PixelHeight();
    if (!_valid || std::memcmp(&now, &_inputs, sizeof(Inputs)) != 0) {
        _inputs = now;
        // The same product, in the same order, as Camera::WorldToViewportPoint.
        _viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        // Position and direction are cached along with the matrix, so depth and clip coordinates
        // describe the same camera state.
        _cameraPosition = now.position;
        _cameraForward = transform.Forward();
        _valid = true;
    }
    const glm::vec4 clip = _viewProjection * glm::vec4(p_world, 1.0f);
    const float depth = glm::dot(p_world - _cameraPosition, _cameraForward);
    // Dividing by a w this close to 0 would blow up, so the point is reported at the centre of the
    // window.
    if (std::abs(clip.w) < 1e-12f) {
        p_viewport = {0.5f, 0.5f, depth};
        return true;
    }
    // Maps -1..1 to 0..1: clip x 1 with w 4 gives 0.25, then 0.625. A point behind the camera also
    // returns true; its negative depth tells it apart.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    p_viewport = {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
    return true;
}

}  // namespace game
