#include "ui/Screen.h"

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

void Screen::Open(Callback p_callback) {
    if (auto* controller = LevelSceneBehaviour::Instance(GetEngine()))
        controller->ShowUIBlocker();
    GetSceneObject().SetActive(true);
    SetInteractable(true);
    if (_isOpened) {
        if (p_callback)
            p_callback();
    } else {
        auto& tweens = GetEngine().Service<platform::TweenService>();
        if (platform::SceneObject* content = ScreenContent.Get()) {
            content->GetTransform().localScale = glm::vec3(0.0f);
            platform::Handle<Screen> self(this);
            platform::Handle<platform::SceneObject> contentHandle(content);
            tweens.Scale(*content, glm::vec3(kPopScale), kPopSeconds)
                .SetEase(platform::Ease::InQuart)
                .OnComplete([self, contentHandle, callback = std::move(p_callback)]() mutable {
                    platform::SceneObject* body = contentHandle.Get();
                    if (!body || !self)
                        return;
                    body->GetEngine()
                        .Service<platform::TweenService>()
                        .Scale(*body, glm::vec3(1.0f), kSettleSeconds)
                        .SetEase(platform::Ease::OutQuart)
                        .OnComplete([self, callback = std::move(callback)]() mutable {
                            if (Screen* screen = self.Get())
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
    auto& tweens = GetEngine().Service<platform::TweenService>();
    if (platform::SceneObject* content = ScreenContent.Get()) {
        content->GetTransform().localScale = glm::vec3(1.0f);
        platform::Handle<Screen> self(this);
        platform::Handle<platform::SceneObject> contentHandle(content);
        tweens.Scale(*content, glm::vec3(kPopScale), kSettleSeconds)
            .SetEase(platform::Ease::OutExpo)
            .OnComplete([self, contentHandle, callback = std::move(p_callback)]() mutable {
                platform::SceneObject* body = contentHandle.Get();
                if (!body || !self)
                    return;
                body->GetEngine()
                    .Service<platform::TweenService>()
                    .Scale(*body, glm::vec3(0.0f), kPopSeconds)
                    .SetEase(platform::Ease::InExpo)
                    .OnComplete([self, callback = std::move(callback)]() mutable {
                        Screen* screen = self.Get();
                        if (!screen)
                            return;
                        // Opened again meanwhile: it stays up, and so does the blocker.
                        if (!screen->_isOpened) {
                            if (auto* controller =
                                    LevelSceneBehaviour::Instance(screen->GetEngine()))
                                controller->HideUIBlocker();
                            screen->GetSceneObject().SetActive(false);
                        }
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
        group->alpha = 1.0f;
        tweens.Fade(*group, 0.0f, kFadeSeconds).SetEase(platform::Ease::InExpo);
    }
    OnClose();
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
    AppController* controller = app();
    if (DelayedCall* delayed = controller ? controller->GetExtension<DelayedCall>() : nullptr) {
        delayed->To(std::move(p_callback), p_seconds);
        return;
    }
    // No application frame (a screen tried on its own): wait as long on the tween clock.
    float elapsed = 0.0f;
    GetEngine()
        .Service<platform::TweenService>()
        .Value([elapsed] { return elapsed; }, [](float) {}, 1.0f, p_seconds)
        .OnComplete(std::move(p_callback));
}

}  // namespace game
