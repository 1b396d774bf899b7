#pragma once
// The look of a card element, laid out in code: a panel 300 by 460 with the card's name, picture,
// rarity and level, the copies owned at the bottom, a marker of an available upgrade, and the
// tower values (range, damage, fire rate) or the blocker values (health, build time). The whole
// face is the button "Button" that raises the element's OnCardClicked.
#include <string>

#include <glm/glm.hpp>

namespace platform {
class SceneObject;
}

namespace game {

class CardElement;

struct CardElementView {
    static constexpr glm::vec2 kSize{300.0f, 460.0f};

    // Builds the element as a new child named p_name of p_parent, centred on the parent.
    static CardElement& Build(platform::SceneObject& p_parent, const std::string& p_name);
    // Builds the element on p_object itself (a template's root).
    static CardElement& BuildOn(platform::SceneObject& p_object);
};

}  // namespace game
