/*
 * Builds user interface objects by layering the shorthands: a button starts as an image, images
 * and labels start as a rectangle, and a rectangle is a new child of the given parent. The
 * RectTransform is added first, and GetSceneObject leads from it back to the object that takes the
 * next component. The returned references point at components already attached to their objects,
 * so the caller can go on configuring them.
 */
#include "platform/ui/UiFactory.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"

namespace platform::UiFactory {

Canvas& CreateCanvas(Engine& p_engine, std::string p_name) {
    SceneObject& object = p_engine.CreateObject(std::move(p_name));
    // This canvas keeps the rectangle's defaults, whereas the overload below stretches its
    // rectangle over the parent.
    object.AddComponent<RectTransform>();
    return object.AddComponent<Canvas>();
}

Canvas& CreateCanvas(SceneObject& p_parent, std::string p_name) {
    SceneObject& object = p_parent.CreateChild(std::move(p_name));
    object.AddComponent<RectTransform>().Stretch();
    return object.AddComponent<Canvas>();
}

RectTransform& CreateRect(SceneObject& p_parent, std::string p_name, glm::vec2 p_size) {
    SceneObject& object = p_parent.CreateChild(std::move(p_name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = p_size;
    return rect;
}

UiImage& CreateImage(SceneObject& p_parent, std::string p_name, glm::vec2 p_size, Color p_color) {
    RectTransform& rect = CreateRect(p_parent, std::move(p_name), p_size);
    auto& image = rect.GetSceneObject().AddComponent<UiImage>();
    image.color = p_color;
    return image;
}

Label& CreateLabel(SceneObject& p_parent, std::string p_name, std::string p_text, float p_fontSize,
                   glm::vec2 p_size, Color p_color) {
    RectTransform& rect = CreateRect(p_parent, std::move(p_name), p_size);
    auto& label = rect.GetSceneObject().AddComponent<Label>();
    label.text = std::move(p_text);
    label.fontSize = p_fontSize;
    label.color = p_color;
    return label;
}

Button& CreateButton(SceneObject& p_parent, std::string p_name, glm::vec2 p_size, Color p_color) {
    UiImage& image = CreateImage(p_parent, std::move(p_name), p_size, p_color);
    return image.GetSceneObject().AddComponent<Button>();
}

TextWithShadow& CreateTextWithShadow(SceneObject& p_parent, std::string p_name, std::string p_text,
                                     float p_fontSize, glm::vec2 p_size, glm::vec2 p_shadowOffset) {
    RectTransform& rect = CreateRect(p_parent, std::move(p_name), p_size);
    SceneObject& object = rect.GetSceneObject();
    // p_text is copied, not moved, because both labels need it. The zero size is only a starting
    // value: Stretch then makes the label fill the element.
    Label& shadow =
        CreateLabel(object, "Shadow", p_text, p_fontSize, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
    shadow.GetComponent<RectTransform>()->Stretch();
    // Set after Stretch, so the offset has the last word on the shadow's position; the main label
    // gets none.
    shadow.GetComponent<RectTransform>()->anchoredPosition = p_shadowOffset;
    Label& text = CreateLabel(object, "Text", p_text, p_fontSize, {0.0f, 0.0f});
    text.GetComponent<RectTransform>()->Stretch();
    auto& pair = object.AddComponent<TextWithShadow>();
    // The pair sits on the parent object and reaches its two child labels through handles.
    pair.Text = Handle<Label>(&text);
    pair.Shadow = Handle<Label>(&shadow);
    return pair;
}

}  // namespace platform::UiFactory
