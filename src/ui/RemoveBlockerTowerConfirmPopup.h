#pragma once
// Asks before a tower or a blocker is removed. It keeps the very record it asks about, so that
// the level removes that one and no other.
#include <memory>

#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace game {

struct BlockerData;
struct TowerData;

class RemoveBlockerTowerConfirmPopup : public Popup {
public:
    static constexpr const char* kRemoveBlockerText = "Remove blocker ?";
    static constexpr const char* kRemoveTowerText = "Remove tower ?";

    platform::Handle<platform::Label> ShadowText;
    platform::Handle<platform::Label> Text;
    std::shared_ptr<game::TowerData> TowerData;
    std::shared_ptr<game::BlockerData> BlockerData;
    // Bound by the layout to the controller's confirm and cancel handlers.
    platform::Handle<platform::Button> ConfirmButton;
    platform::Handle<platform::Button> CancelButton;

    // Keeps both; the text asks about the tower when one is given, else about the blocker.
    void SetData(std::shared_ptr<game::BlockerData> p_blockerData,
                 std::shared_ptr<game::TowerData> p_towerData);
};

}  // namespace game
