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
    if (_isOpened) {
        if (p_callback)
            p_callback();
    } else {
        const bool interrupted = StopTransition();
        const int transition = _transition;
        auto& tweens = GetEngine().Service<platform::TweenService>();
        if (platform::SceneObject* content = ScreenContent.Get()) {
            // A close cut short pops back from where it shrank to.
            if (!interrupted)
                content->GetTransform().localScale = glm::vec3(0.0f);
            platform::Handle<Screen> self(this);
            platform::Handle<platform::SceneObject> contentHandle(content);
            tweens.Scale(*content, glm::vec3(kPopScale), kPopSeconds)
                .SetEase(platform::Ease::InQuart)
                .OnComplete([self, contentHandle, transition,
                             callback = std::move(p_callback)]() mutable {
                    platform::SceneObject* body = contentHandle.Get();
                    if (!body || !self || !self->IsCurrent(transition))
                        return;
                    body->GetEngine()
                        .Service<platform::TweenService>()
                        .Scale(*body, glm::vec3(1.0f), kSettleSeconds)
                        .SetEase(platform::Ease::OutQuart)
                        .OnComplete([self, transition, callback = std::move(callback)]() mutable {
                            Screen* screen = self.Get();
                            if (screen && screen->IsCurrent(transition))
                                screen->CallLater(std::move(callback), kCallbackDelay);
                        });
                });
        } else {
            platform::Log::Error(GetSceneObject().GetName() + ": the screen has no ScreenContent");
            CallLater(std::move(p_callback), kPopSeconds + kSettleSeconds + kCallbackDelay);
        }
        if (platform::CanvasGroup* group = ScreenAlphaGroup.Get())
            tweens.Fade(*group, 1.0f, kFadeSeconds).SetEase(platform::Ease::OutExpo);
    }
    OnOpen();
    _isOpened = true;
}

void Screen::Close(Callback p_callback) {
    if (!_isOpened)
        return;
    _isOpened = false;
    SetInteractable(false);
    const bool interrupted = StopTransition();
    const int transition = _transition;
    auto& tweens = GetEngine().Service<platform::TweenService>();
    if (platform::SceneObject* content = ScreenContent.Get()) {
        // An open cut short shrinks from where it had popped to.
        if (!interrupted)
            content->GetTransform().localScale = glm::vec3(1.0f);
        platform::Handle<Screen> self(this);
        platform::Handle<platform::SceneObject> contentHandle(content);
        tweens.Scale(*content, glm::vec3(kPopScale), kSettleSeconds)
            .SetEase(platform::Ease::OutExpo)
            .OnComplete([self, contentHandle, transition,
                         callback = std::move(p_callback)]() mutable {
                platform::SceneObject* body = contentHandle.Get();
                if (!body || !self || !self->IsCurrent(transition))
                    return;
                body->GetEngine()
                    .Service<platform::TweenService>()
                    .Scale(*body, glm::vec3(0.0f), kPopSeconds)
                    .SetEase(platform::Ease::InExpo)
                    .OnComplete([self, transition, callback = std::move(callback)]() mutable {
                        Screen* screen = self.Get();
                        if (!screen || !screen->IsCurrent(transition))
                            return;
                        if (auto* controller = LevelSceneBehaviour::Instance(screen->GetEngine()))
                            controller->HideUIBlocker();
                        screen->GetSceneObject().SetActive(false);
                        screen->CallLater(std::move(callback), kCallbackDelay);
                    });
            });
    } else {
        platform::Log::Error(GetSceneObject().GetName() + ": the screen has no ScreenContent");
        if (auto* controller = LevelSceneBehaviour::Instance(GetEngine()))
            controller->HideUIBlocker();
        GetSceneObject().SetActive(false);
        CallLater(std::move(p_callback), kCallbackDelay);
    }
    if (platform::CanvasGroup* group = ScreenAlphaGroup.Get()) {
        if (!interrupted)
            group->alpha = 1.0f;
        tweens.Fade(*group, 0.0f, kFadeSeconds).SetEase(platform::Ease::InExpo);
    }
    OnClose();
}

bool Screen::StopTransition() {
    ++_transition;
    bool running = false;
    auto& tweens = GetEngine().Service<platform::TweenService>();
    if (platform::SceneObject* content = ScreenContent.Get())
        running = tweens.Kill(*content) > 0;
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
    GetEngine()
        .Service<platform::TweenService>()
        .Value([elapsed] { return elapsed; }, [](float) {}, 1.0f, p_seconds)
        .OnComplete(std::move(guarded));
}

}  // namespace game
