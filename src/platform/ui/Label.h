#pragma once
// A line of text placed in the element's rectangle. Labels do not catch presses unless asked,
// so a caption never hides the button or the world behind it.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

}  // namespace platform
