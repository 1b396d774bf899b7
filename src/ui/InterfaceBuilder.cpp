/*
 * Builds interface elements in two steps: UiFactory creates the object, then Place sets its
 * anchor, pivot, size and position by one common rule. Panel and Button start from Rect and add a
 * nine-sliced picture, and Button uses ShadowText for its caption. The functions keep no state;
 * the references they return belong to objects under the given parent, and callers adjust those
 * further.
 */
#include "ui/InterfaceBuilder.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/CachedPicture.h"
#include "ui/NineSlice.h"

namespace game::InterfaceBuilder {
namespace {

// The element's centre sits p_position away from anchor point p_anchor of its parent.
void Place(platform::RectTransform& p_rect, glm::vec2 p_size, glm::vec2 p_anchor,
           glm::vec2 p_position) {
    // With both anchors on one point, sizeDelta is the element's whole size. Anchor (0.5, 1) with
    // position (0, -50) puts the centre 50 units below the middle of the parent's top edge.
    p_rect.anchorMin = p_rect.anchorMax = p_anchor;
    p_rect.pivot = {0.5f, 0.5f};
    p_rect.sizeDelta = p_size;
    p_rect.anchoredPosition = p_position;
}

}  // namespace

platform::RectTransform& Rect(platform::SceneObject& p_parent, std::string p_name, glm::vec2 p_size,
                              glm::vec2 p_anchor, glm::vec2 p_position) {
    platform::RectTransform& rect = platform::UiFactory::CreateRect(p_parent, std::move(p_name));
    Place(rect, p_size, p_anchor, p_position);
    return rect;
}

platform::RectTransform& Fill(platform::SceneObject& p_parent, std::string p_name) {
    platform::RectTransform& rect = platform::UiFactory::CreateRect(p_parent, std::move(p_name));
    rect.Stretch();
    return rect;
}

platform::Label& Text(platform::SceneObject& p_parent, std::string p_name, std::string p_text,
                      float p_fontSize, glm::vec2 p_size, glm::vec2 p_anchor, glm::vec2 p_position,
                      platform::TextAlignment p_alignment, platform::Color p_color) {
    platform::Label& label = platform::UiFactory::CreateLabel(
        p_parent, std::move(p_name), std::move(p_text), p_fontSize, p_size, p_color);
    // Placing comes after creation, so the caller's anchor and position replace whatever the
    // factory set.
    Place(*label.GetComponent<platform::RectTransform>(), p_size, p_anchor, p_position);
    label.alignment = p_alignment;
    // A caller that wants presses to pass through must clear this afterwards, as the floating
    // message does.
    label.raycastTarget = true;
    return label;
}

platform::TextWithShadow& ShadowText(platform::SceneObject& p_parent, std::string p_name,
                                     std::string p_text, float p_fontSize, glm::vec2 p_size,
                                     glm::vec2 p_anchor, glm::vec2 p_position, bool p_bold) {
    platform::TextWithShadow& text = platform::UiFactory::CreateTextWithShadow(
        p_parent, std::move(p_name), std::move(p_text), p_fontSize, p_size);
    Place(*text.GetComponent<platform::RectTransform>(), p_size, p_anchor, p_position);
    // The text and its shadow are two labels lying together; both get the same settings, or the
    // shadow would differ in weight or still behave differently under a press.
    for (platform::Label* label : {text.Text.Get(), text.Shadow.Get()}) {
        if (!label)
            continue;
        label->bold = p_bold;
        label->raycastTarget = true;
    }
    return text;
}

platform::UiImage& Picture(platform::SceneObject& p_parent, std::string p_name,
                           const std::string& p_picture, glm::vec2 p_size, glm::vec2 p_anchor,
                           glm::vec2 p_position) {
    platform::UiImage& image =
        platform::UiFactory::CreateImage(p_parent, std::move(p_name), p_size);
    Place(*image.GetComponent<platform::RectTransform>(), p_size, p_anchor, p_position);
    // An empty name leaves the image without a picture, for elements such as the blocker card's
    // Image whose picture is not known when they are built.
    if (!p_picture.empty())
        CachedPicture::Show(image, p_picture);
    return image;
}

platform::RectTransform& Panel(platform::SceneObject& p_parent, std::string p_name,
                               glm::vec2 p_size, glm::vec2 p_anchor, glm::vec2 p_position,
                               const std::string& p_path) {
    platform::RectTransform& rect = Rect(p_parent, std::move(p_name), p_size, p_anchor, p_position);
    NineSlice::Fill(rect.GetSceneObject(), p_path, kPanelBorder, 40.0f, {1, 1, 1, 1},
                    {0.3f, 0.28f, 0.24f, 1});
    return rect;
}

platform::Button& Button(platform::SceneObject& p_parent, std::string p_name, glm::vec2 p_size,
                         const std::string& p_path, glm::vec2 p_anchor, glm::vec2 p_position,
                         const std::string& p_caption, float p_fontSize) {
    platform::RectTransform& rect = Rect(p_parent, std::move(p_name), p_size, p_anchor, p_position);
    platform::SceneObject& object = rect.GetSceneObject();
    // The path decides the corner size: the two panel pictures take the panel border and 40, and
    // any other path counts as a button picture.
    const bool panel = p_path == kPanel || p_path == kPanelDark;
    // For button pictures the drawn size follows the height up to a limit: a height of 60 gives
    // 24, while 120 would give 48 and is held at 36. The limit takes over above a height of 90.
    NineSlice::Fill(object, p_path, panel ? kPanelBorder : kButtonBorder,
                    panel ? 40.0f : std::min(36.0f, p_size.y * 0.4f), {1, 1, 1, 1},
                    {0.3f, 0.5f, 0.3f, 1});
    auto& button = object.AddComponent<platform::Button>();
    if (!p_caption.empty()) {
        // The zero size is not kept: Stretch below makes the caption cover the whole button,
        // whatever the button's size.
        platform::TextWithShadow& caption =
            ShadowText(object, "Caption", p_caption, p_fontSize, glm::vec2(0.0f));
        caption.GetComponent<platform::RectTransform>()->Stretch();
    }
    return button;
}

}  // namespace game::InterfaceBuilder
