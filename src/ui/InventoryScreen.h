#pragma once
// The inventory: the seven card kinds with the copies owned against the price of the next
// upgrade, the upgrade level and the values of the tower or blocker each card belongs to. A tap
// on a card that can be upgraded opens the upgrade screen; any other card shakes.
#include <map>
#include <memory>
#include <string>

#include "platform/Handle.h"
#include "progression/PlayerRecords.h"
#include "ui/Screen.h"

namespace platform {
class GridLayoutGroup;
class SceneObject;
}  // namespace platform

namespace game {

class CardElement;
class Definition;
class DefinitionsExtension;
class IDelayedTask;
class LevelModel;
class LevelSceneBehaviour;
class ModelsExtension;

class InventoryScreen : public Screen {
public:
    static constexpr int kCardCount = 7;
    static constexpr const char* kDefaultCardTemplate = "UI/CardElement";
    static constexpr const char* kTowerType = "Tower";
    // After the screen starts, the layout has placed the cards: they keep those places from then
    // on (a shake must not fight the layout).
    static constexpr float kLayoutFreezeDelay = 0.5f;

    platform::Handle<game::LevelSceneBehaviour> LevelSceneBehaviour;
    // Resource path of the card template (an object with a CardElement).
    std::string CardElementTemplate = kDefaultCardTemplate;
    platform::Handle<platform::SceneObject> Container;
    platform::Handle<platform::GridLayoutGroup> CardsLayout;

    // Whether card p_id upgrades a tower (else a blocker).
    static bool IsTowerCard(const Definition& p_cards, int p_id);
    // The upgrades already bought for the tower or blocker of card p_id.
    static int CurrentUpgrade(const Definition& p_cards, const LevelModel& p_level, int p_id);
    // Copies needed for the next upgrade of card p_id: the "Upgrade" piece of the current
    // upgrade, the last piece past the end of the list.
    static int GetUpgradePrice(const Definition& p_cards, const LevelModel& p_level, int p_id);
    // Below the top upgrade and with the copies for the price.
    static bool CanUpgrade(const Definition& p_cards, const ModelsExtension& p_models, int p_id);

    // Copies owned, "/", the price ("-" when the sheet's price does not read): "3/5".
    static std::string AmountText(const Definition& p_cards, const ModelsExtension& p_models,
                                  int p_id);

    // Makes the seven elements under Container (at the latest on the first open).
    void Awake() override;
    void Start() override;

    // Redraws every element: counts against prices (green when upgradable), levels and values.
    void OnOpen() override;
    void OnCardClicked(int p_id, Card p_card);

    // The element of card p_id (made at the latest now), or null.
    CardElement* Element(int p_id);

private:
    void CreateElements();
    void FreezeLayout();

    std::map<int, platform::Handle<CardElement>> _elements;
    bool _created = false;
    std::shared_ptr<IDelayedTask> _freeze;
};

}  // namespace game
