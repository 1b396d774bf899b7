/*
 * Turns touches, mouse and wheel into camera moves that leave its rotation alone. Each frame finds
 * the running level, reseeds the ground plane, bounds and framing when the level changed, then
 * handles pinch, drag and wheel in that order. The gestures compare ground points before and after
 * a move and pan by the difference, and each change ends in Clamp, which shifts the view back over
 * the level. Drag and pinch share the grab state, so one can hand over to the other.
 */
#include "camera/LevelCamera.h"

#include <algorithm>
#include <cmath>

#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/Tiles.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvasService.h"
#include "units/WorldMouseEvents.h"

namespace game {

std::optional<glm::vec3> LevelCamera::GroundPoint(glm::vec2 p_screen) const {
    const platform::Camera* camera = _camera.Get();
    if (!camera)
        return std::nullopt;
    const platform::Ray ray = camera->ScreenPointToRay(p_screen);
    // Level and upward rays are refused together, which also keeps the division below away from
    // zero.
    if (ray.direction.y > -1e-6f)
        return std::nullopt;  // the ray never comes down to the ground
    return ray.GetPoint((_groundHeight - ray.origin.y) / ray.direction.y);
}

std::optional<glm::vec3> LevelCamera::Focus() const {
    const platform::Camera* camera = _camera.Get();
    if (!camera)
        return std::nullopt;
    const glm::vec3 forward = camera->GetTransform().Forward();
    if (forward.y > -1e-6f)
        return std::nullopt;
    const glm::vec3 position = camera->GetTransform().GetPosition();
    return position + forward * ((_groundHeight - position.y) / forward.y);
}

float LevelCamera::Distance() const {
    const std::optional<glm::vec3> focus = Focus();
    return focus ? glm::distance(*focus, GetTransform().GetPosition()) : 0.0f;
}

// Takes over a new level's bounds and the current camera pose as its framing. The camera and
// ground height must be set before Focus and Distance run, since both read them. The level's
// origin is its low corner: origin x -5 with 20 tiles of width 2 spans -5 to 35.
void LevelCamera::Reseed(const Level& p_level) {
    _level = platform::Handle<Level>(const_cast<Level*>(&p_level));
    _camera = platform::Handle<platform::Camera>(GetSceneObject().GetComponent<platform::Camera>());
    const TilePlayerBase* base = p_level.GetPlayerBase();
    const glm::vec3 origin = p_level.GetTransform().GetPosition();
    _groundHeight = base ? base->GetTransform().GetPosition().y : origin.y;
    _levelMin = {origin.x, origin.z};
    _levelMax = _levelMin + glm::vec2(static_cast<float>(p_level.Width) * p_level.TileSize.x,
                                      static_cast<float>(p_level.Height) * p_level.TileSize.z);
    const std::optional<glm::vec3> focus = Focus();
    _framedFocus = focus.value_or(glm::vec3(0.0f));
    // The floor keeps the zoom limits, which are multiples of this distance, above zero even when
    // the view has no focus.
    _framedDistance = std::max(Distance(), 1e-3f);
    EndGestures();
}

void LevelCamera::EndGestures() {
    _grabbed = false;
    _pinching = false;
}

void LevelCamera::Update() {
    const LevelLoader* loader = LevelLoader::Instance(GetEngine());
    const Level* level = loader ? loader->Level() : nullptr;
    if (!level || level->GetSceneObject().IsDying()) {
        // Forgetting the level makes the next live one reseed the bounds and framing.
        _level.Reset();
        return;
    }
    // The loader framed the camera on this level's base before this frame.
    if (level != _level.Get())
        Reseed(*level);
    if (level->IsPaused() || !_camera) {
        // A pointer held through a pause no longer drags afterwards; Drag needs a new press to
        // grab again.
        EndGestures();
        return;
    }
    // Pinch goes first because its result decides whether Drag may run. When a pinch ends, it also
    // prepares the grab that Drag uses in the same frame.
    Pinch();
    if (!_pinching)
        Drag();
    Wheel();
}

void LevelCamera::Pan(const glm::vec3& p_offset) {
    platform::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + glm::vec3(p_offset.x, 0.0f, p_offset.z));
}

// Slides the camera along its view to the new distance from the focus, then pans by how far the
// ground under the anchor moved. Clamp comes last, so near the level's edge the anchor may still
// shift.
void LevelCamera::ZoomAbout(float p_distance, glm::vec2 p_anchor) {
    const std::optional<glm::vec3> focus = Focus();
    const std::optional<glm::vec3> before = GroundPoint(p_anchor);
    if (!focus || !before)
        return;
    // With a framed distance of 20 and the default limits, the result stays within 4 to 24; a
    // request for 30 gives 24.
    const float distance =
        std::clamp(p_distance, _framedDistance * MinZoom, _framedDistance * MaxZoom);
    platform::Transform& transform = GetTransform();
    transform.SetPosition(*focus - transform.Forward() * distance);
    if (const std::optional<glm::vec3> after = GroundPoint(p_anchor))
        Pan(*before - *after);
    Clamp();
}

void LevelCamera::Drag() {
    const glm::vec2 pointer = GetEngine().GetInput().mousePosition;
    if (WorldMouseEvents::IsPointerDown) {
        const std::optional<glm::vec3> grab = GroundPoint(pointer);
        _grabbed = grab.has_value();
        _grab = grab.value_or(glm::vec3(0.0f));
    } else if (!WorldMouseEvents::IsPointer) {
        _grabbed = false;
    } else if (_grabbed) {
        if (const std::optional<glm::vec3> now = GroundPoint(pointer)) {
            // The grab stays fixed while Clamp holds the camera at an edge, so panning resumes
            // only once the pointer returns to where the grabbed point is on screen.
            Pan(_grab - *now);
            Clamp();
        }
    }
}

void LevelCamera::Pinch() {
    const auto& touches = GetEngine().GetInput().Touches();
    // Only a gesture whose first finger pressed on the world, never one begun on the interface.
    if (touches.size() < 2 || !WorldMouseEvents::IsPointer) {
        if (_pinching) {
            // The finger left down pans on from where it is now.
            _pinching = false;
            // Grabbing afresh avoids a jump from the fingers' midpoint to the remaining pointer.
            const std::optional<glm::vec3> grab = GroundPoint(GetEngine().GetInput().mousePosition);
            _grabbed = grab.has_value() && WorldMouseEvents::IsPointer;
            _grab = grab.value_or(glm::vec3(0.0f));
        }
        return;
    }
    const glm::vec2 a = touches[0].position, b = touches[1].position;
    const glm::vec2 middle = (a + b) * 0.5f;
    const float span = glm::distance(a, b);
    if (!_pinching) {
        const std::optional<glm::vec3> grab = GroundPoint(middle);
        // A span under one unit would make the zoom ratio wild or divide by zero, so the pinch
        // waits for the fingers to part.
        if (!grab || span < 1.0f)
            return;
        _pinching = true;
        _pinchSpan = span;
        _pinchGrab = *grab;
        return;
    }
    if (span >= 1.0f) {
        // Fingers going from 100 to 200 apart halve the distance. The ratio is taken from frame to
        // frame, so reversing the pinch at a zoom limit responds at once.
        ZoomAbout(Distance() * _pinchSpan / span, middle);
        _pinchSpan = span;
    }
    // The ground point first held between the fingers follows their midpoint.
    if (const std::optional<glm::vec3> now = GroundPoint(middle)) {
        Pan(_pinchGrab - *now);
        Clamp();
    }
}

void LevelCamera::Wheel() {
    const platform::Input& input = GetEngine().GetInput();
    if (input.mouseScrollDelta == 0.0f)
        return;
    // A wheel turned over the interface (a menu, a scroll view) is not for the camera.
    if (const auto* ui = GetEngine().FindService<platform::UiCanvasService>()) {
        const platform::SceneObject* under = ui->Raycast(input.mousePosition);
        if (under && under->GetComponents<platform::IWorldInputArea>().empty())
            return;
    }
    // One notch gives 0.85 of the distance, two give 0.7225 and one back gives about 1.18, so
    // equal turns in and out cancel unless a limit intervenes. WheelZoomStep must stay below 1.
    const float share = std::pow(1.0f - WheelZoomStep, input.mouseScrollDelta);
    ZoomAbout(Distance() * share, input.mousePosition);
}

// Finds the ground under the middle of each edge of the play area and corrects the focus once per
// axis. One pass is enough because panning moves all four points equally. It relies on the view's
// right running along +x and its top towards +z.
void LevelCamera::Clamp() {
    const platform::Camera* camera = _camera.Get();
    const std::optional<glm::vec3> focus = Focus();
    if (!camera || !focus)
        return;
    glm::vec4 area{0.0f, 0.0f, 1.0f, 1.0f};
    if (PlayArea)
        area = PlayArea(
            {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())});
    const glm::vec2 middle{(area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f};
    auto seen = [&](glm::vec2 p_viewport) {
        return GroundPoint(glm::vec2(camera->ViewportToScreenPoint(glm::vec3(p_viewport, 0.0f))));
    };
    const auto left = seen({area.x, middle.y}), right = seen({area.z, middle.y});
    const auto bottom = seen({middle.x, area.y}), top = seen({middle.x, area.w});
    if (!left || !right || !bottom || !top)
        return;
    // Per axis: the focus range in which the play area shows only level, or, when the level is
    // the smaller, holds all of it; the framing is always allowed.
    auto range = [](float p_focus, float p_low, float p_high, float p_below, float p_above,
                    float p_framed) {
        // For a level from 0 to 40 and a view from 10 to 22 with focus 16, the bounds are 6 and
        // 34. For a level from 0 to 10 and a view from -3 to 13 with focus 5, they come out as 8
        // and 2, hence the sorting below.
        const float inside = p_low + (p_focus - p_below);
        const float outside = p_high - (p_above - p_focus);
        const float lo = std::min({inside, outside, p_framed});
        const float hi = std::max({inside, outside, p_framed});
        return std::clamp(p_focus, lo, hi) - p_focus;
    };
    const float dx = range(focus->x, _levelMin.x, _levelMax.x, left->x, right->x, _framedFocus.x);
    const float dz = range(focus->z, _levelMin.y, _levelMax.y, bottom->z, top->z, _framedFocus.z);
    Pan({dx, 0.0f, dz});
}

}  // namespace game
