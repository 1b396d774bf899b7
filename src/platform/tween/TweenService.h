#pragma once
// The engine's tweens: values animated over time with an easing curve, advanced once per frame
// in the tween phase (after routines, before LateUpdate) on scaled frame time unless marked
// unscaled; tweens of interface elements (objects with a RectTransform) start unscaled, so
// menus and counters do not speed up with the game. A tween reads its start value on its first
// frame and writes its exact end value on its last, then runs its completion callback. A tween
// created before the tween phase of a frame already advances in that frame; one created during the
// phase (in a completion callback) starts in the next.
//
// Targets: scale, move and anchored tweens belong to the scene object they move; fades to the
// faded component. Kill(target) stops those of a target; a scene object stands for every tween
// on it, and a RectTransform also for the moves and scales of its object. A tween whose target
// is destroyed ends silently.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/tween/Tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Object;
class RectTransform;
class SceneObject;

class TweenService : public EngineService {
public:
    explicit TweenService(Engine& p_engine);

    void OnTweens() override;

    // The object's local scale.
    Tween Scale(SceneObject& p_object, const glm::vec3& p_to, float p_duration);
    // The object's world position; snapping rounds every written coordinate.
    Tween Move(SceneObject& p_object, const glm::vec3& p_to, float p_duration,
               bool p_snapping = false);
    // The anchored position of a rectangle, both axes or one.
    Tween AnchorMove(RectTransform& p_rect, const glm::vec2& p_to, float p_duration,
                     bool p_snapping = false);
    Tween AnchorMoveX(RectTransform& p_rect, float p_to, float p_duration, bool p_snapping = false);
    Tween AnchorMoveY(RectTransform& p_rect, float p_to, float p_duration, bool p_snapping = false);
    // The alpha of an image's or a label's colour, or of a canvas group.
    Tween Fade(Graphic& p_graphic, float p_to, float p_duration);
    Tween Fade(CanvasGroup& p_group, float p_to, float p_duration);
    // Any float through a getter (read on the first frame) and a setter. With p_target the
    // tween belongs to that object: it is killed with it and ends when it is destroyed.
    Tween Value(std::function<float()> p_getter, std::function<void(float)> p_setter, float p_to,
                float p_duration, const Object* p_target = nullptr);

    // Shakes a rectangle's anchored position about where it is when the shake starts and puts
    // it back there at the end. The shake makes max(2, vibrato x duration) swings, each in
    // roughly the opposite direction of the one before, turned by up to p_randomness degrees;
    // a swing reaches p_strength on each axis (the full strength along the only axis when the
    // other is 0) and, with p_fadeOut, shrinks linearly to nothing by the end.
    Tween ShakeAnchorPos(RectTransform& p_rect, float p_duration, const glm::vec2& p_strength,
                         int p_vibrato = 10, float p_randomness = 90.0f, bool p_snapping = false,
                         bool p_fadeOut = true);

    // Stops the tweens of a target (see above); returns how many were running.
    int Kill(const Object& p_target, bool p_complete = false);
    // Whether any running tween belongs to the target.
    bool IsTweening(const Object& p_target) const;
    int ActiveCount() const;

private:
    using State = detail::TweenState;
    std::shared_ptr<State> Add(const Object* p_target, const SceneObject* p_object,
                               float p_duration);
    bool Matches(const State& p_state, const Object& p_target) const;

    Engine& _engine;
    // Shakes draw from their own stream so that effects do not shift the game's random draws.
    Random _random;
    std::vector<std::shared_ptr<State>> _tweens;
};

}  // namespace platform
