/*
 * Handles taps on the character panels so that opening one info box closes the rest, including
 * those of the resource panel.
 */
#include "ui/CharactersPanel.h"

#include "ui/CharacterPanel.h"
#include "ui/LevelResources.h"

namespace game {

void CharactersPanel::OnCharacterClicked(int p_index) {
    if (game::LevelResources* resources = LevelResources.Get())
        resources->HideInfo(-1);
    // The tapped panel is skipped, so ToggleInfo still finds its box as it was and a second tap
    // closes it.
    HideInfo(p_index);
    if (p_index >= 0 && p_index < static_cast<int>(Panels.size())) {
        if (CharacterPanel* panel = Panels[static_cast<size_t>(p_index)].Get())
            panel->ToggleInfo();
    }
}

void CharactersPanel::HideInfo(int p_index) {
    for (size_t i = 0; i < Panels.size(); ++i) {
        if (static_cast<int>(i) == p_index)
            continue;
        if (CharacterPanel* panel = Panels[i].Get())
            panel->HideInfo();
    }
}

}  // namespace game
