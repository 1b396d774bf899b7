#pragma once
// A caption made of two labels showing the same string: the main text and a shadow behind it.
#include <string>

#include "platform/Handle.h"
#include "platform/render/Color.h"
#include "platform/ui/Label.h"

namespace platform {

class TextWithShadow : public Component {
public:
    Handle<Label> Text;
    Handle<Label> Shadow;

    // Writes both labels.
    void SetText(const std::string& p_text);
    // Colours the main text only; the shadow keeps its own colour.
    void SetColor(const Color& p_color);
    // The main text's string (the shadow's when there is no main text).
    std::string GetText() const;
};

}  // namespace platform
