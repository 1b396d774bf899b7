#pragma once
// Shorthands for laying out the game's interface in code, on top of platform::UiFactory: every
// element gets its rectangle placed by an anchor point of its parent, and every caption catches
// presses, so that a press on any visible part of the interface stays off the world behind it
// (a caption on a button passes its presses to that button).
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
class Button;
class Label;
class RectTransform;
class SceneObject;
class TextWithShadow;
class UiImage;
}  // namespace platform

namespace game::InterfaceBuilder {

inline constexpr const char* kPanel = "Images/Panel";
inline constexpr const char* kPanelDark = "Images/PanelDark";
inline constexpr int kPanelBorder = 32;   // pixels of the panel pictures' corners
inline constexpr int kButtonBorder = 30;  // pixels of the button pictures' corners

// An empty rectangle whose centre sits p_position away from anchor point p_anchor of the
// parent (the pivot stays at the centre unless changed afterwards).
platform::RectTransform& Rect(platform::SceneObject& p_parent, std::string p_name, glm::vec2 p_size,
                              glm::vec2 p_anchor = {0.5f, 0.5f}, glm::vec2 p_position = {0, 0});
// A rectangle filling its parent.
platform::RectTransform& Fill(platform::SceneObject& p_parent, std::string p_name);
platform::Label& Text(platform::SceneObject& p_parent, std::string p_name, std::string p_text,
                      float p_fontSize, glm::vec2 p_size, glm::vec2 p_anchor = {0.5f, 0.5f},
                      glm::vec2 p_position = {0, 0},
                      platform::TextAlignment p_alignment = platform::TextAlignment::MiddleCenter,
                      platform::Color p_color = {1, 1, 1, 1});
platform::TextWithShadow& ShadowText(platform::SceneObject& p_parent, std::string p_name,
                                     std::string p_text, float p_fontSize, glm::vec2 p_size,
                                     glm::vec2 p_anchor = {0.5f, 0.5f},
                                     glm::vec2 p_position = {0, 0}, bool p_bold = true);
// A picture from "Images/" (loaded through the interface's cache).
platform::UiImage& Picture(platform::SceneObject& p_parent, std::string p_name,
                           const std::string& p_picture, glm::vec2 p_size,
                           glm::vec2 p_anchor = {0.5f, 0.5f}, glm::vec2 p_position = {0, 0});
// A nine-sliced panel of p_path.
platform::RectTransform& Panel(platform::SceneObject& p_parent, std::string p_name,
                               glm::vec2 p_size, glm::vec2 p_anchor = {0.5f, 0.5f},
                               glm::vec2 p_position = {0, 0}, const std::string& p_path = kPanel);
// A button drawn as a nine-sliced picture (a panel or one of the Button pictures), with an
// optional caption.
platform::Button& Button(platform::SceneObject& p_parent, std::string p_name, glm::vec2 p_size,
                         const std::string& p_path, glm::vec2 p_anchor = {0.5f, 0.5f},
                         glm::vec2 p_position = {0, 0}, const std::string& p_caption = {},
                         float p_fontSize = 48.0f);

}  // namespace game::InterfaceBuilder
