#pragma once
// The main camera's world-to-viewport projection, shared by every widget that follows a world
// point: the camera is looked up once (not per widget and per frame), and its matrix is made
// again only when the camera or the window changed, so a thousand bars cost a thousand
// matrix-vector products a frame.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/Handle.h"

namespace platform {
class Camera;
class Engine;
}  // namespace platform

namespace game {

class ViewportProjection {
public:
    // Where p_world is seen through the main camera, as Camera::WorldToViewportPoint gives it
    // (x and y 0..1 across the window). False without a main camera.
    bool WorldToViewport(platform::Engine& p_engine, const glm::vec3& p_world,
                         glm::vec3& p_viewport);
    // Forgets the camera, so the next call looks it up again.
    void Reset() { _camera.Reset(); }

private:
    // What the matrix is made of; compared bit for bit.
    struct Inputs {
        glm::vec3 position{0.0f};
        glm::vec4 rotation{0.0f};
        float fieldOfView = 0.0f;
        float nearPlane = 0.0f;
        float farPlane = 0.0f;
        int width = 0;
        int height = 0;
    };

    platform::Camera* FindCamera(platform::Engine& p_engine);

    platform::Handle<platform::Camera> _camera;
    // The frame of the last search that found no camera: at most one search a frame.
    std::int32_t _missedFrame = -1;
    Inputs _inputs;
    bool _valid = false;
    glm::mat4 _viewProjection{1.0f};
    glm::vec3 _cameraPosition{0.0f};
    glm::vec3 _cameraForward{0.0f, 0.0f, 1.0f};
};

}  // namespace game
