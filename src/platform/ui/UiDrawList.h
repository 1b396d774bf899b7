#pragma once
// What the user interface asks the renderer to draw this frame, back to front.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiDrawCommand {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    glm::vec2 position{0.0f};              // bottom-left corner, window pixels, origin bottom-left
    glm::vec2 size{0.0f};                  // window pixels
    Color color{1, 1, 1, 1};               // alpha already multiplied by the canvas groups above
    std::shared_ptr<const Sprite> sprite;  // images: null draws a plain colour rectangle
    std::string text;                      // texts
    float fontSize = 0.0f;                 // texts: pixel height, already scaled to the window
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    // Draw only inside clipRect (window pixels), the intersection of the masks above.
    bool clipped = false;
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipSize{0.0f};
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    void Clear() { commands.clear(); }
};

// Implemented by the user interface; the renderer asks it for the frame's list.
class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    virtual void BuildDrawList(int p_windowWidth, int p_windowHeight, UiDrawList& p_out) = 0;
};

}  // namespace platform
