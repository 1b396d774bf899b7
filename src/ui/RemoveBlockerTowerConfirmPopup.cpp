/*
 * Keeps the records a removal question concerns and words the question to match, with the shadow
 * label copying the main one.
 */
#include "ui/RemoveBlockerTowerConfirmPopup.h"

#include "platform/ui/Label.h"
#include "units/BlockerData.h"
#include "units/TowerData.h"

namespace game {

void RemoveBlockerTowerConfirmPopup::SetData(std::shared_ptr<game::BlockerData> p_blockerData,
                                             std::shared_ptr<game::TowerData> p_towerData) {
    BlockerData = std::move(p_blockerData);
    TowerData = std::move(p_towerData);
    platform::Label* text = Text.Get();
    if (!text)
        return;
    // Tests the members, since the parameters were moved from above; with neither record the label
    // keeps its earlier text.
    if (TowerData)
        text->text = kRemoveTowerText;
    else if (BlockerData)
        text->text = kRemoveBlockerText;
    if (platform::Label* shadow = ShadowText.Get())
        shadow->text = text->text;
}

}  // namespace game
