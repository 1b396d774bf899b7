/*
 * Assembles a dialog's object tree in its closed state and returns pointers to the parts that
 * callers fill and transitions animate. One canvas group on the root fades backdrop and panel
 * together, while scaling acts on the content alone.
 */
#include "ui/PopupFrame.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/InterfaceBuilder.h"

namespace game {

PopupFrame PopupFrame::Build(platform::SceneObject& p_canvas, const std::string& p_name,
                             glm::vec2 p_panelSize) {
    namespace B = InterfaceBuilder;
    PopupFrame frame;
    platform::RectTransform& root = B::Fill(p_canvas, p_name);
    frame.root = &root.GetSceneObject();
    frame.group = &frame.root->AddComponent<platform::CanvasGroup>();
    frame.group->alpha = 0.0f;
    // The dimming image sits on the root, outside the content, so the content's scale does not
    // shrink the backdrop.
    frame.root->AddComponent<platform::UiImage>().color = {0.0f, 0.0f, 0.0f, 0.55f};
    platform::RectTransform& content = B::Rect(*frame.root, "Content", {0, 0});
    content.Stretch();
    content.GetTransform().localScale = glm::vec3(0.0f);
    frame.content = &content.GetSceneObject();
    frame.panel = &B::Panel(*frame.content, "Panel", p_panelSize, {0.5f, 0.5f}, {0, 0}, B::kPanel)
                       .GetSceneObject();
    frame.root->SetActive(false);
    return frame;
}

}  // namespace game
