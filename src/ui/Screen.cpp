/*
 * Drives a screen's open and close as a two-step scale of the content beside a separate alpha
 * fade, followed by a delayed callback. Both directions first go through StopTransition, which
 * raises the transition number and kills what is still running. Every later step carries the
 * number it was scheduled under and gives up once that number is out of date. The input blocker is
 * asked for at the start of an open and released only in FinishClose.
 */
#include "ui/Screen.h"

#include <utility>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

Screen::Screen() {
    JoinGroup<Screen>(this);
}

void Screen::Open(Callback p_callback) {
    if (auto* controller = LevelSceneBehaviour::Instance(GetEngine()))
        controller->ShowUIBlocker();
    GetSceneObject().SetActive(true);
    SetInteractable(true);
    // An open screen starts no new transition: the callback runs here and now, ahead of OnOpen.
    if (_isOpened) {
        if (p_callback)
            p_callback();
    } else {
        // Must come before anything is scheduled, because the new steps capture the number this
        // call raises.
        const bool interrupted = StopTransition();
        auto& tweens = GetEngine().Service<platform::TweenService>();
        if (platform::SceneObject* content = ScreenContent.Get()) {
            // A close cut short pops back from where it shrank to.
            if (!interrupted)
                content->GetTransform().localScale = glm::vec3(0.0f);
            ScaleInTwoSteps(*content, {kPopScale, kPopSeconds, platform::Ease::InQuart},
                            {1.0f, kSettleSeconds, platform::Ease::OutQuart},
                            [callback = std::move(p_callback)](Screen& p_screen) mutable {
                                p_screen.CallLater(std::move(callback), kCallbackDelay);
                            });
        } else {
            platform::Log::Error(GetSceneObject().GetName() + ": the screen has no ScreenContent");
            // With no content to animate, the callback still comes at the usual time: 0.24 + 0.08
            // + 0.5 = 0.82 s.
            CallLater(std::move(p_callback), kPopSeconds + kSettleSeconds + kCallbackDelay);
        }
        // Fades from whatever alpha the group has now, so a cut-short close brightens without a
        // jump. At 0.5 s it outlasts the 0.32 s scale but ends before the callback.
        if (platform::CanvasGroup* group = ScreenAlphaGroup.Get())
            tweens.Fade(*group, 1.0f, kFadeSeconds).SetEase(platform::Ease::OutExpo);
    }
    OnOpen();
    // Set after OnOpen, so during a first OnOpen IsOpened is still false and a Close made there
    // returns at once.
    _isOpened = true;
}

void Screen::Close(Callback p_callback) {
    if (!_isOpened)
        return;
    // Cleared before the animation, so IsInteractable is false for the whole close even on a
    // screen without a canvas group.
    _isOpened = false;
    SetInteractable(false);
    const bool interrupted = StopTransition();
    auto& tweens = GetEngine().Service<platform::TweenService>();
    if (platform::SceneObject* content = ScreenContent.Get()) {
        // An open cut short shrinks from where it had popped to.
        if (!interrupted)
            content->GetTransform().localScale = glm::vec3(1.0f);
        ScaleInTwoSteps(*content, {kPopScale, kSettleSeconds, platform::Ease::OutExpo},
                        {0.0f, kPopSeconds, platform::Ease::InExpo},
                        [callback = std::move(p_callback)](Screen& p_screen) mutable {
                            p_screen.FinishClose(std::move(callback));
                        });
    } else {
        platform::Log::Error(GetSceneObject().GetName() + ": the screen has no ScreenContent");
        FinishClose(std::move(p_callback));
    }
    if (platform::CanvasGroup* group = ScreenAlphaGroup.Get()) {
        if (!interrupted)
            group->alpha = 1.0f;
        tweens.Fade(*group, 0.0f, kFadeSeconds).SetEase(platform::Ease::InExpo);
    }
    // Runs as the close begins, while the content is still shrinking, not when the screen has
    // gone.
    OnClose();
}

void Screen::FinishClose(Callback p_callback) {
    if (auto* controller = LevelSceneBehaviour::Instance(GetEngine()))
        controller->HideUIBlocker();
    GetSceneObject().SetActive(false);
    // A reopen during this wait finds the pending callback and counts as an interruption; the pop
    // still starts from 0, where the close left the scale.
    CallLater(std::move(p_callback), kCallbackDelay);
}

void Screen::ScaleInTwoSteps(platform::SceneObject& p_content, ScaleStep p_first,
                             ScaleStep p_second, std::function<void(Screen&)> p_done) {
    platform::Handle<Screen> self(this);
    platform::Handle<platform::SceneObject> content(&p_content);
    // The number is copied now and compared in both completions, so a step left over from an older
    // transition cannot start the second tween or call p_done.
    const int transition = _transition;
    GetEngine()
        .Service<platform::TweenService>()
        .Scale(p_content, glm::vec3(p_first.scale), p_first.seconds)
        .SetEase(p_first.ease)
        .OnComplete([self, content, transition, p_second, done = std::move(p_done)]() mutable {
            platform::SceneObject* body = content.Get();
            if (!body || !self || !self->IsCurrent(transition))
                return;
            body->GetEngine()
                .Service<platform::TweenService>()
                .Scale(*body, glm::vec3(p_second.scale), p_second.seconds)
                .SetEase(p_second.ease)
                .OnComplete([self, transition, done = std::move(done)]() mutable {
                    Screen* screen = self.Get();
                    if (screen && screen->IsCurrent(transition))
                        done(*screen);
                });
        });
}

bool Screen::StopTransition() {
    // Raised first, so even a step that no kill reaches finds itself stale.
    ++_transition;
    bool running = false;
    auto& tweens = GetEngine().Service<platform::TweenService>();
    if (platform::SceneObject* content = ScreenContent.Get())
        running = tweens.Kill(*content) > 0;
    // Kill stands left of the ||, otherwise a content tween already found would short-circuit it
    // and leave the fade running.
    if (platform::CanvasGroup* group = ScreenAlphaGroup.Get())
        running = tweens.Kill(*group) > 0 || running;
    if (std::shared_ptr<IDelayedTask> pending = std::exchange(_pendingCallback, nullptr)) {
        pending->Kill(false);
        running = true;
    }
    return running;
}

bool Screen::IsInteractable() const {
    const platform::CanvasGroup* group = ScreenAlphaGroup.Get();
    return _isOpened && GetSceneObject().IsActiveInHierarchy() && (!group || group->interactable);
}

void Screen::SetInteractable(bool p_interactable) {
    if (platform::CanvasGroup* group = ScreenAlphaGroup.Get())
        group->interactable = p_interactable;
}

void Screen::CallLater(Callback p_callback, float p_seconds) {
    if (!p_callback)
        return;
    // Dropped when a newer transition starts before it runs.
    platform::Handle<Screen> self(this);
    const int transition = _transition;
    Callback guarded = [self, transition, callback = std::move(p_callback)] {
        Screen* screen = self.Get();
        if (!screen || !screen->IsCurrent(transition))
            return;
        // Forgotten before the call, so a callback that opens or closes this screen does not find
        // itself pending and pass for an interruption.
        screen->_pendingCallback.reset();
        callback();
    };
    AppController* controller = app();
    if (DelayedCall* delayed = controller ? controller->GetExtension<DelayedCall>() : nullptr) {
        _pendingCallback = delayed->To(std::move(guarded), p_seconds);
        return;
    }
    // No application frame (a screen tried on its own): wait as long on the tween clock.
    float elapsed = 0.0f;
    // The tweened value is thrown away; only its duration counts. Nothing goes into
    // _pendingCallback here, so StopTransition cannot kill this wait, and the transition check in
    // the guard is what drops it.
    GetEngine()
        .Service<platform::TweenService>()
        .Value([elapsed] { return elapsed; }, [](float) {}, 1.0f, p_seconds)
        .OnComplete(std::move(guarded));
}

}  // namespace game
