/*
 * Puts a message at the pointer and starts a rise and two fades that share one duration; the end
 * of the rise destroys the object, and OnDestroy stops the tweens on its parts.
 */
#include "ui/IngameMessage.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"

namespace game {

void IngameMessage::SetText(const std::string& p_text, float p_duration) {
    platform::TextWithShadow* text = Text.Get();
    if (text)
        text->SetText(p_text);
    auto* rect = GetComponent<platform::RectTransform>();
    if (!rect)
        return;
    platform::Engine& engine = GetEngine();
    // Without a main camera the message starts in the middle of the canvas.
    glm::vec2 viewport(0.5f);
    if (platform::Camera* camera = platform::Camera::Main(engine)) {
        const glm::vec2 pointer = engine.GetInput().mousePosition;
        viewport = glm::vec2(camera->ScreenToViewportPoint(glm::vec3(pointer, 0.0f)));
    }
    glm::vec2 canvas(1920.0f, 1080.0f);
    if (platform::Canvas* root = rect->GetRootCanvas())
        canvas = root->GetSize();
    // The anchored position counts from the canvas centre, so half the size comes off: on 1920 x
    // 1080, viewport (0.75, 0.5) gives (1440, 540) - (960, 540) = (480, 0).
    rect->anchoredPosition = viewport * canvas - canvas * 0.5f;

    auto& tweens = engine.Service<platform::TweenService>();
    // The callback keeps a handle, so it does nothing if the object went before the rise ended.
    platform::Handle<platform::SceneObject> self(&GetSceneObject());
    tweens.AnchorMoveY(*rect, rect->anchoredPosition.y + kRise, p_duration).OnComplete([self] {
        if (platform::SceneObject* object = self.Get())
            object->Destroy();
    });
    if (text) {
        if (platform::Label* label = text->Text.Get())
            tweens.Fade(*label, 0.0f, p_duration);
        if (platform::Label* shadow = text->Shadow.Get())
            tweens.Fade(*shadow, 0.0f, p_duration);
    }
}

// A message can go in mid-flight, as in IngameMessages::RemoveAll, while tweens still target its
// rectangle and labels.
void IngameMessage::OnDestroy() {
    auto& tweens = GetEngine().Service<platform::TweenService>();
    if (auto* rect = GetComponent<platform::RectTransform>())
        tweens.Kill(*rect);
    if (platform::TextWithShadow* text = Text.Get()) {
        if (platform::Label* label = text->Text.Get())
            tweens.Kill(*label);
        if (platform::Label* shadow = text->Shadow.Get())
            tweens.Kill(*shadow);
    }
}

}  // namespace game
