/*
 * Moves a tween from waiting through started to finished, and gives callers a handle that does not
 * keep it alive. Each Tween method locks the weak state first, so a handle outlasting its tween is
 * harmless.
 */
#include "platform/tween/Tween.h"

#include <exception>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace detail {

void TweenState::Begin() {
    if (started)
        return;
    started = true;
    if (start)
        start();
}

void TweenState::Finish(bool p_complete) {
    if (finished)
        return;
    // Set before any callback runs, so a callback that kills this same tween returns at once
    // instead of completing it twice.
    finished = true;
    if (!p_complete || TargetGone())
        return;
    // A tween completed during its delay has not read its start values yet, and apply needs them.
    Begin();
    if (apply)
        apply(1.0f);
    if (auto callback = std::move(onComplete)) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a tween completion: ") + e.what());
        }
    }
}

}  // namespace detail

Tween& Tween::SetEase(Ease p_ease) {
    if (auto s = _state.lock())
        s->ease = p_ease;
    return *this;
}

Tween& Tween::SetDelay(float p_seconds) {
    if (auto s = _state.lock())
        s->delay = p_seconds;
    return *this;
}

Tween& Tween::SetUnscaled(bool p_unscaled) {
    if (auto s = _state.lock())
        s->unscaled = p_unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> p_callback) {
    if (auto s = _state.lock())
        s->onComplete = std::move(p_callback);
    return *this;
}

void Tween::Kill(bool p_complete) {
    if (auto s = _state.lock())
        s->Finish(p_complete);
}

bool Tween::IsActive() const {
    auto s = _state.lock();
    return s && !s->finished && !s->TargetGone();
}

float Tween::Duration() const {
    auto s = _state.lock();
    return s ? s->duration : 0.0f;
}

}  // namespace platform
