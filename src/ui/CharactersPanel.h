#pragma once
// The character panels of the in-level screen; a tap on one opens its info box and closes all
// the others, the resource panel's included.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

class CharacterPanel;
class LevelResources;

class CharactersPanel : public platform::Component {
public:
    std::vector<platform::Handle<CharacterPanel>> Panels;
    platform::Handle<game::LevelResources> LevelResources;

    // Bound to the button of panel p_index.
    void OnCharacterClicked(int p_index);
    // Hides the info box of every panel but p_index (-1 hides all).
    void HideInfo(int p_index);
};

}  // namespace game
