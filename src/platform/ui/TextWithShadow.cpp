/*
 * Looks up both label handles on each call, so either may be unset: writes skip a missing label,
 * and reading with neither gives an empty string.
 */
#include "platform/ui/TextWithShadow.h"

namespace platform {

void TextWithShadow::SetText(const std::string& p_text) {
    if (Label* text = Text.Get())
        text->text = p_text;
    if (Label* shadow = Shadow.Get())
        shadow->text = p_text;
}

void TextWithShadow::SetColor(const Color& p_color) {
    if (Label* text = Text.Get())
        text->color = p_color;
}

std::string TextWithShadow::GetText() const {
    if (const Label* text = Text.Get())
        return text->text;
    if (const Label* shadow = Shadow.Get())
        return shadow->text;
    return {};
}

}  // namespace platform
