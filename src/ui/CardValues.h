#pragma once
// What the inventory and the upgrade screen write on a card element: the values group of its
// kind, the values of its tower or blocker at an upgrade level, and the level caption.
#include <string>

namespace game {

class CardElement;
class DefinitionsExtension;

namespace CardValues {

// Shows the tower values group (else the blocker one) and hides the other.
void ShowGroup(CardElement& p_element, bool p_tower);
// Range, damage and fire rate of tower p_objectId, or health and build time of blocker
// p_objectId, at upgrade p_upgrade (kept within 0 to 4), in their shortest decimal form.
void Write(CardElement& p_element, const DefinitionsExtension& p_definitions, bool p_tower,
           int p_objectId, int p_upgrade);
// "1.lvl" for upgrade 0.
std::string LevelText(int p_upgrade);

}  // namespace CardValues
}  // namespace game
