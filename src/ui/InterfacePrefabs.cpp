/*
 * Registers builder functions under resource paths, so that instantiating such a path runs the
 * builder on a fresh root object. Each builder gives the root a rectangle, adds the visible parts,
 * and stores handles to the changing parts in the root's component. Texts start empty because the
 * component's user fills them in after the object is made.
 */
#include "ui/InterfacePrefabs.h"

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "ui/BlockerCard.h"
#include "ui/BlockerMenu.h"
#include "ui/IngameMessage.h"
#include "ui/IngameMessages.h"
#include "ui/InterfaceBuilder.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::TextAlignment;

void BuildMessage(platform::SceneObject& p_root) {
    auto& rect = p_root.AddComponent<platform::RectTransform>();
    // IngameMessage::SetText works out its position from the canvas centre and depends on this
    // centre anchor.
    rect.SetAnchor({0.5f, 0.5f});
    rect.sizeDelta = {900.0f, 90.0f};
    platform::TextWithShadow& text = B::ShadowText(p_root, "Text", "", 56.0f, {0, 0});
    text.GetComponent<platform::RectTransform>()->Stretch();
    // A message rises where the player tapped; it must not swallow the next tap there.
    for (platform::Label* label : {text.Text.Get(), text.Shadow.Get()})
        label->raycastTarget = false;
    text.Text->color = {1.0f, 0.92f, 0.55f, 1.0f};
    // SetText writes through this handle and fades the two labels behind it; without it a message
    // would rise with no text.
    p_root.AddComponent<IngameMessage>().Text = platform::Handle<platform::TextWithShadow>(&text);
}

// A card 360 x 600: name, picture, upgrade level, health and build time, price.
void BuildBlockerCard(platform::SceneObject& p_root) {
    auto& rect = p_root.AddComponent<platform::RectTransform>();
    rect.SetAnchor({0.5f, 0.5f});
    rect.sizeDelta = {360.0f, 600.0f};
    auto& card = p_root.AddComponent<BlockerCard>();
    // The button covers the whole card and is the parent of the other parts, so a tap anywhere on
    // the card is a tap on it.
    platform::Button& button =
        B::Button(p_root, "Button", {360.0f, 600.0f}, B::kPanelDark, {0.5f, 0.5f});
    platform::SceneObject& face = button.GetSceneObject();
    card.Button = platform::Handle<platform::Button>(&button);
    // Positions from here count down from the top edge: centre -50 with height 60 covers 20 to 80
    // units below it.
    card.Title = &B::ShadowText(face, "Title", "", 40.0f, {330, 60}, {0.5f, 1}, {0, -50});
    card.Image = &B::Picture(face, "Image", "", {200, 200}, {0.5f, 1}, {0, -190});
    card.LevelText = &B::Text(face, "LevelText", "", 32.0f, {300, 44}, {0.5f, 1}, {0, -318},
                              TextAlignment::MiddleCenter, {1.0f, 0.85f, 0.3f, 1});
    // Caption and value share a line without touching: the caption spans x -150 to 30 and the
    // value 35 to 155. Only the value is kept on the card, since the caption does not change.
    B::Text(face, "HpCaption", "Health", 30.0f, {180, 44}, {0.5f, 1}, {-60, -376},
            TextAlignment::MiddleLeft, {0.8f, 0.85f, 0.9f, 1});
    card.Hp = &B::Text(face, "Hp", "", 32.0f, {120, 44}, {0.5f, 1}, {95, -376},
                       TextAlignment::MiddleRight);
    B::Text(face, "BtCaption", "Build time", 30.0f, {180, 44}, {0.5f, 1}, {-60, -424},
            TextAlignment::MiddleLeft, {0.8f, 0.85f, 0.9f, 1});
    card.Bt = &B::Text(face, "Bt", "", 32.0f, {120, 44}, {0.5f, 1}, {95, -424},
                       TextAlignment::MiddleRight);
    // The price line is anchored to the bottom edge instead, with its centre 60 units above it.
    B::Picture(face, "PriceIcon", "Supply", {64, 64}, {0.5f, 0}, {-60, 60});
    card.Price = &B::ShadowText(face, "Price", "", 48.0f, {140, 64}, {0.5f, 0}, {40, 60});
}

}  // namespace

// A path that already has a template keeps it, so repeated calls change nothing and a template
// registered earlier takes precedence.
void RegisterInterfacePrefabs(platform::Resources& p_resources) {
    if (!p_resources.HasPrefab(IngameMessages::kDefaultTemplate))
        p_resources.RegisterPrefab(IngameMessages::kDefaultTemplate, BuildMessage);
    if (!p_resources.HasPrefab(BlockerMenu::kDefaultCardTemplate))
        p_resources.RegisterPrefab(BlockerMenu::kDefaultCardTemplate, BuildBlockerCard);
}

}  // namespace game
