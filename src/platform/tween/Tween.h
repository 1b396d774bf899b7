#pragma once
// A handle to one running tween of the TweenService. Setters chain and may be called until the
// tween's first frame; on an empty or finished handle every call does nothing.
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace platform {

class Object;
class SceneObject;

namespace detail {

struct TweenState {
    // What it animates: the written object (a component or a scene object) and the scene
    // object it belongs to; kept weakly, so a destroyed target silently ends the tween.
    const Object* target = nullptr;
    const SceneObject* object = nullptr;
    std::weak_ptr<void> targetLife;
    bool hasTarget = false;

    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool started = false;
    bool finished = false;

    std::function<void()> start;       // captures the start values
    std::function<void(float)> apply;  // writes the value at an eased progress
    std::function<void()> onComplete;

    bool TargetGone() const { return hasTarget && targetLife.expired(); }
    void Begin();
    // Ends it; with p_complete it jumps to the end value and runs the completion callback.
    void Finish(bool p_complete);
};

}  // namespace detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenState> p_state) : _state(std::move(p_state)) {}

    Tween& SetEase(Ease p_ease);
    // Waits this many seconds before starting (and before reading its start value).
    Tween& SetDelay(float p_seconds);
    // Runs on real time, so a paused game (time scale 0) does not stop it.
    Tween& SetUnscaled(bool p_unscaled = true);
    // Called once, after the end value was written; not called when killed without completing.
    Tween& OnComplete(std::function<void()> p_callback);

    // Stops it; with p_complete it jumps to its end value and runs its completion callback.
    void Kill(bool p_complete = false);
    // Not yet completed or killed.
    bool IsActive() const;
    float Duration() const;

private:
    std::weak_ptr<detail::TweenState> _state;
};

}  // namespace platform
