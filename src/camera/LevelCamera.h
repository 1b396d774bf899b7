#pragma once
// The level scene's camera control, made for a phone. One finger (or the mouse) dragged on the
// world pans over the ground plane with the grabbed point kept under it; two fingers pinch to
// zoom about their midpoint and pan with it; the wheel zooms about the pointer. The camera keeps
// the turn the level loader framed it with. Its distance to the ground along its view stays
// between MinZoom and MaxZoom times the framed one, and the play area either lies inside the
// level or holds all of it, so the level never leaves the screen. Nothing moves while no level
// runs or it is paused; each level starts from the loader's framing.
#include <optional>

#include <glm/glm.hpp>

#include "level/LevelFwd.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class Camera;
}

namespace game {

class LevelCamera : public platform::Component {
public:
    // The part of the viewport the interface leaves to the world, (left, bottom, right, top)
    // from 0 to 1, for a window of that size; null means the whole viewport.
    using PlayAreaFunction = glm::vec4 (*)(glm::vec2 p_window);

    float MinZoom = 0.2f;         // closest, as a share of the framed distance
    float MaxZoom = 1.2f;         // farthest
    float WheelZoomStep = 0.15f;  // the share of the distance one wheel notch takes off
    PlayAreaFunction PlayArea = nullptr;

    void Update() override;

    // The ground point at the viewport's centre, and the camera's distance to it.
    std::optional<glm::vec3> Focus() const;
    float Distance() const;
    // The distance the level was framed at, and the plane the level lies on.
    float FramedDistance() const { return _framedDistance; }
    float GroundHeight() const { return _groundHeight; }

private:
    void Reseed(const Level& p_level);
    std::optional<glm::vec3> GroundPoint(glm::vec2 p_screen) const;
    // Moves the camera on the ground plane by p_offset (y ignored).
    void Pan(const glm::vec3& p_offset);
    // Sets the distance (clamped) keeping the ground point under p_anchor where it was.
    void ZoomAbout(float p_distance, glm::vec2 p_anchor);
    void Pinch();
    void Drag();
    void Wheel();
    // Brings the focus back into the range that keeps the level on screen.
    void Clamp();
    void EndGestures();

    platform::Handle<Level> _level;
    platform::Handle<platform::Camera> _camera;
    float _framedDistance = 1.0f;
    float _groundHeight = 0.0f;
    glm::vec3 _framedFocus{0.0f};
    glm::vec2 _levelMin{0.0f}, _levelMax{0.0f};  // the level's ground, x and z

    bool _grabbed = false;
    glm::vec3 _grab{0.0f};
    bool _pinching = false;
    float _pinchSpan = 0.0f;
    glm::vec3 _pinchGrab{0.0f};
};

}  // namespace game
