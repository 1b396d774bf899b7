/*
 * Shows the player's cards and decides which of them can be upgraded. The static functions combine
 * a row of the Cards sheet with the player's models: card amounts go by card id, upgrade levels by
 * the row's ObjectId. CreateElements makes the card elements once, as soon as its needs are met,
 * and OnOpen refreshes their values at each opening. A tap arrives in OnCardClicked, which shakes
 * the card or passes it to the level controller to open the upgrade screen.
 */
#include "ui/InventoryScreen.h"

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "progression/ModelsExtension.h"
#include "ui/CardElement.h"
#include "ui/CardValues.h"

namespace game {

// Any type other than kTowerType is treated as a blocker by the callers.
bool InventoryScreen::IsTowerCard(const Definition& p_cards, int p_id) {
    return p_cards.GetValue(p_id, Columns::Type) == kTowerType;
}

int InventoryScreen::CurrentUpgrade(const Definition& p_cards, const LevelModel& p_level,
                                    int p_id) {
    // Towers and blockers have separate upgrade levels, so the same ObjectId can occur in both;
    // the card's type picks the right one.
    const int objectId = p_cards.GetInt(p_id, Columns::ObjectId);
    return IsTowerCard(p_cards, p_id) ? p_level.GetTowerUpgrade(objectId)
                                      : p_level.GetBlockerUpgrade(objectId);
}

int InventoryScreen::GetUpgradePrice(const Definition& p_cards, const LevelModel& p_level,
                                     int p_id) {
    // A price that does not read is logged by the sheet and never met.
    return p_cards.GetIntegerListValue(p_id, Columns::Upgrade,
                                       CurrentUpgrade(p_cards, p_level, p_id), -1);
}

bool InventoryScreen::CanUpgrade(const Definition& p_cards, const ModelsExtension& p_models,
                                 int p_id) {
    // A card at the highest upgrade is refused before its price is looked up, as there is no next
    // level to pay for.
    if (CurrentUpgrade(p_cards, p_models.Level, p_id) + 1 > LevelModel::MAX_UPGRADE)
        return false;
    const int price = GetUpgradePrice(p_cards, p_models.Level, p_id);
    // The first test is needed because any amount would meet a price of -1. With a price of 10, 10
    // cards are enough and 9 are not.
    return price >= 0 && p_models.Cards.GetAmount(p_id) >= price;
}

std::string InventoryScreen::AmountText(const Definition& p_cards, const ModelsExtension& p_models,
                                        int p_id) {
    const int price = GetUpgradePrice(p_cards, p_models.Level, p_id);
    // Three cards at a price of 10 read "3/10"; without a readable price they read "3/-".
    return std::to_string(p_models.Cards.GetAmount(p_id)) + "/" +
           (price >= 0 ? std::to_string(price) : std::string("-"));
}

void InventoryScreen::Awake() {
    CreateElements();
}

// Tries the cards again in case Awake came too early, then schedules the layout freeze. Without
// the DelayedCall extension the grid simply stays on.
void InventoryScreen::Start() {
    CreateElements();
    AppController* controller = app();
    if (auto* delayed = controller ? controller->GetExtension<DelayedCall>() : nullptr) {
        // The delayed call may come after the screen is gone, so it holds a handle and not a plain
        // pointer.
        platform::Handle<InventoryScreen> self(this);
        _freeze = delayed->To(
            [self] {
                if (InventoryScreen* screen = self.Get())
                    screen->FreezeLayout();
            },
            kLayoutFreezeDelay);
    }
}

// Settles the grid one last time before switching it off, so that it no longer moves the cards.
// The order matters: Init then runs on cards that already stand in their final places.
void InventoryScreen::FreezeLayout() {
    if (platform::GridLayoutGroup* layout = CardsLayout.Get()) {
        layout->ApplyLayout();
        layout->SetEnabled(false);
    }
    for (auto& [id, element] : _elements) {
        if (CardElement* card = element.Get())
            card->Init();
    }
}

// Gives null for an id without an element and for an element that has since been destroyed, so
// callers must check.
CardElement* InventoryScreen::Element(int p_id) {
    CreateElements();
    auto it = _elements.find(p_id);
    return it == _elements.end() ? nullptr : it->second.Get();
}

// Does nothing until the container and both extensions are there, and nothing once it has run;
// this is why Awake, Start, Element and OnOpen can all call it freely.
void InventoryScreen::CreateElements() {
    platform::SceneObject* container = Container.Get();
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (_created || !container || !definitions || !models)
        return;
    // Set before the loop, so a template that fails is logged once and not tried again at every
    // later call.
    _created = true;
    const Definition& cards = definitions->Cards;
    platform::Resources& resources = GetEngine().GetResources();
    // Card ids start at 1 and are also the row ids in the Cards sheet.
    for (int id = 1; id <= kCardCount; ++id) {
        platform::SceneObject* object = resources.Instantiate(CardElementTemplate, container);
        CardElement* element = object ? object->GetComponent<CardElement>() : nullptr;
        if (!element) {
            platform::Log::Error("InventoryScreen: the template \"" + CardElementTemplate +
                                 "\" makes no card element");
            if (object)
                object->Destroy();
            return;
        }
        // Named by card, so that a path can tell the cards apart ("Card3/Button").
        object->SetName("Card" + std::to_string(id));
        _elements[id] = platform::Handle<CardElement>(element);
        // The element reports taps with its id, so one handler serves all the cards.
        element->OnCardClicked.Add(this, &InventoryScreen::OnCardClicked);
        element->Id = id;
        if (auto* name = element->Name.Get())
            name->SetText(cards.GetValue(id, Columns::Name));
        if (auto* rarity = element->Rarity.Get())
            rarity->GetSceneObject().SetActive(false);
        CardValues::ShowGroup(*element, IsTowerCard(cards, id));
        if (auto* amount = element->Amount.Get())
            amount->SetText(AmountText(cards, *models, id));
        element->SetAsset(cards.GetValue(id, Columns::Image));
        const Card* card = models->Cards.Get(id);
        // A card the player's model has no entry for is still shown, with an amount of 0.
        element->Set(card ? *card : Card{id, 0});
    }
}

// Amounts and upgrades may have changed since the last opening, so price text, marker, colour and
// level are worked out afresh here and not only when the elements are made.
void InventoryScreen::OnOpen() {
    Screen::OnOpen();
    CreateElements();
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!definitions || !models)
        return;
    const Definition& cards = definitions->Cards;
    for (int id = 1; id <= kCardCount; ++id) {
        CardElement* element = Element(id);
        if (!element)
            continue;
        const bool upgradable = CanUpgrade(cards, *models, id);
        // OnCardClicked reads this flag, so a tap is answered according to what the card shows.
        element->CanUpgrade = upgradable;
        if (platform::SceneObject* marker = element->UpgradeImage.Get())
            marker->SetActive(upgradable);
        if (auto* amount = element->Amount.Get()) {
            amount->SetColor(upgradable ? platform::Colors::Green : platform::Colors::White);
            amount->SetText(AmountText(cards, *models, id));
        }
        const int upgrade = CurrentUpgrade(cards, models->Level, id);
        CardValues::Write(*element, *definitions, IsTowerCard(cards, id),
                          cards.GetInt(id, Columns::ObjectId), upgrade);
        if (platform::Label* level = element->LevelTxt.Get())
            level->text = CardValues::LevelText(upgrade);
    }
}

// A card that cannot be upgraded only shakes; otherwise the tap goes on to the level controller,
// which opens the upgrade screen.
void InventoryScreen::OnCardClicked(int p_id, Card p_card) {
    CardElement* element = Element(p_id);
    if (!element)
        return;
    if (!element->CanUpgrade) {
        element->Shake();
        return;
    }
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // The flag dates from the last opening, so the upgrade limit is checked again against the
    // current model.
    if (!definitions || !models ||
        CurrentUpgrade(definitions->Cards, models->Level, p_id) + 1 > LevelModel::MAX_UPGRADE)
        return;
    // Inside this class the member LevelSceneBehaviour hides the class of the same name, hence the
    // game:: prefix.
    if (game::LevelSceneBehaviour* scene = LevelSceneBehaviour.Get())
        scene->OnUpgradeOpen(p_id, p_card);
}

}  // namespace game
