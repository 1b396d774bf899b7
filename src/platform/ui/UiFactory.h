#pragma once
// Shorthands for building screens in code: each creates a child object carrying a rectangle
// (centred in its parent unless changed afterwards) and the named component.
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace platform {

class Button;
class Canvas;
class Engine;
class UiImage;
class Label;
class RectTransform;
class SceneObject;
class TextWithShadow;

namespace UiFactory {

// A root canvas (with its rectangle) as a new root object of the active scene.
Canvas& CreateCanvas(Engine& p_engine, std::string p_name = "Canvas");
// A canvas (with its rectangle) under p_parent: a root canvas if nothing above it is one.
Canvas& CreateCanvas(SceneObject& p_parent, std::string p_name = "Canvas");
RectTransform& CreateRect(SceneObject& p_parent, std::string p_name,
                          glm::vec2 p_size = {100.0f, 100.0f});
UiImage& CreateImage(SceneObject& p_parent, std::string p_name, glm::vec2 p_size,
                     Color p_color = {1.0f, 1.0f, 1.0f, 1.0f});
Label& CreateLabel(SceneObject& p_parent, std::string p_name, std::string p_text, float p_fontSize,
                   glm::vec2 p_size, Color p_color = {1.0f, 1.0f, 1.0f, 1.0f});
// An image that is a button; its label, if any, goes below it.
Button& CreateButton(SceneObject& p_parent, std::string p_name, glm::vec2 p_size,
                     Color p_color = {1.0f, 1.0f, 1.0f, 1.0f});
// A text-with-shadow element: the shadow label first (drawn behind), offset by p_shadowOffset,
// then the main label, both filling the element.
TextWithShadow& CreateTextWithShadow(SceneObject& p_parent, std::string p_name, std::string p_text,
                                     float p_fontSize, glm::vec2 p_size,
                                     glm::vec2 p_shadowOffset = {3.0f, -3.0f});

}  // namespace UiFactory
}  // namespace platform
