#pragma once
// Base of every full-screen page and popup: it owns the open and close transitions, a scale
// "pop" of the content and a fade of the canvas group, and calls the completion callback a
// fixed time after the animation ends. Derived screens fill their content in OnOpen/OnClose.
#include <functional>
#include <memory>

#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"
#include "platform/tween/Ease.h"

namespace platform {
class CanvasGroup;
class SceneObject;
}  // namespace platform

namespace game {

class AppController;
class IDelayedTask;

class Screen : public InjectableBehaviour<AppController> {
public:
    using Callback = std::function<void()>;

    Screen();

    // Open: 0.24 s up to 1.1 (quartic in), 0.08 s back to 1 (quartic out), then this wait.
    static constexpr float kPopSeconds = 0.24f;
    static constexpr float kSettleSeconds = 0.08f;
    static constexpr float kPopScale = 1.1f;
    static constexpr float kFadeSeconds = 0.5f;
    // Between the end of the animation and the callback, as the delayed calls count time.
    static constexpr float kCallbackDelay = 0.5f;

    // The visible body whose scale is animated, and the group whose alpha is faded.
    platform::Handle<platform::SceneObject> ScreenContent;
    platform::Handle<platform::CanvasGroup> ScreenAlphaGroup;

    // Shows the screen; p_callback (may be empty) runs once the transition has settled, or at
    // once when the screen is open already. OnOpen runs on every call. A close still under way
    // is stopped, its callback dropped, and the pop starts from where the close had got to.
    void Open(Callback p_callback = {});
    // Hides the screen; p_callback (may be empty) runs 0.5 s after the screen was deactivated.
    // A closed screen ignores the call and never calls p_callback. An open still under way is
    // stopped the same way.
    void Close(Callback p_callback = {});

    bool IsOpened() const { return _isOpened; }
    // Open and not closing: its buttons take presses. A closing screen ignores them, so a
    // second tap on a popup that is going away cannot run its handler again.
    bool IsInteractable() const;

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}

private:
    struct ScaleStep {
        float scale;
        float seconds;
        platform::Ease ease;
    };
    // Scales the content through the two steps, then calls p_done, unless another transition
    // began or the screen or its content went meanwhile.
    void ScaleInTwoSteps(platform::SceneObject& p_content, ScaleStep p_first, ScaleStep p_second,
                         std::function<void(Screen&)> p_done);
    // The end of a close: the input blocker's hide asked for, the screen deactivated, the
    // callback due after the usual wait.
    void FinishClose(Callback p_callback);
    // Runs p_callback p_seconds from now through the delayed calls (tween time without them).
    void CallLater(Callback p_callback, float p_seconds);
    void SetInteractable(bool p_interactable);
    // Kills the running transition's tweens and its pending callback; true when there was one.
    bool StopTransition();
    // Whether the transition that scheduled a step is still the current one.
    bool IsCurrent(int p_transition) const { return _transition == p_transition; }

    bool _isOpened = false;
    // Counts transitions, so the steps of a stopped one find they are stale.
    int _transition = 0;
    std::shared_ptr<IDelayedTask> _pendingCallback;
};

}  // namespace game
