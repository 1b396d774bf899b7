#pragma once
// One card as the chest popup, the inventory and the upgrade screen show it: its picture, name,
// rarity, copies owned, upgrade level and the values of the tower or blocker it belongs to. It
// follows the owned count of the card it was given, and shakes when a tap is refused.
#include <string>

#include <glm/glm.hpp>

#include "app/InjectableBehaviour.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/PlayerRecords.h"

namespace platform {
class Button;
class Label;
class SceneObject;
class TextWithShadow;
class UiImage;
}  // namespace platform

namespace game {

class AppController;

class CardElement : public InjectableBehaviour<AppController> {
public:
    // (card id, the card followed); raised by a tap on the element.
    using CardClickedDelegate = platform::Event<CardElement, int, Card>;

    platform::Handle<platform::TextWithShadow> Amount;
    platform::Handle<platform::TextWithShadow> Rarity;
    platform::Handle<platform::TextWithShadow> Name;
    platform::Handle<platform::Label> LevelTxt;
    platform::Handle<platform::UiImage> Image;
    // Shown while an upgrade is available.
    platform::Handle<platform::SceneObject> UpgradeImage;
    int Id = 0;
    platform::Handle<platform::SceneObject> TowerParams;
    platform::Handle<platform::SceneObject> BlockerParams;
    platform::Handle<platform::Label> RadiusText;
    platform::Handle<platform::Label> DmgText;
    platform::Handle<platform::Label> FireRateText;
    platform::Handle<platform::Label> Hp;
    platform::Handle<platform::Label> Bt;
    CardClickedDelegate OnCardClicked;
    bool CanUpgrade = false;
    // What a tap on the card presses (laid out by CardElementView).
    platform::Handle<platform::Button> Button;

    void Start() override;

    // Remembers the current anchored position as the resting one for shaking.
    void Init();
    // Remembers p_card; from now on the Amount label follows the card's count in the cards model.
    // However often it is called, the element listens to the model once.
    void Set(const Card& p_card);
    // Raises OnCardClicked with Id and the remembered card.
    void OnClicked();
    // Shows picture p_id from "Images/" through the shared cache.
    void SetAsset(const std::string& p_id);
    // Back to rest, then a fading horizontal shake.
    void Shake();

    const Card& GetCard() const { return _card; }
    bool IsFollowing() const { return _onCardChanged.Connected(); }

private:
    // Subscribes to the cards model once it can be reached.
    void Follow();
    void OnCardChanged(int p_id, int p_amount);

    Card _card;
    bool _hasCard = false;
    glm::vec2 _anchoredPos{0.0f};
    bool _initialised = false;
    platform::ScopedConnection _onCardChanged;
};

}  // namespace game
