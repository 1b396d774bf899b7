/*
 * Builds the inventory and upgrade screens in code and ties them to the level controller in both
 * directions: the close and confirm buttons call the controller's methods, and the controller
 * receives handles to the screens. The inventory gets an empty grid here; InventoryScreen fills it
 * later from the card template, which is why Build registers that template first. The upgrade
 * screen instead gets its two cards directly, since their number is fixed.
 */
#include "ui/InventoryInterface.h"

#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/CardElement.h"
#include "ui/CardElementView.h"
#include "ui/InterfaceBuilder.h"
#include "ui/InventoryScreen.h"
#include "ui/PopupFrame.h"
#include "ui/UpgradeScreen.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::Handle;
using platform::SceneObject;

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Four cards to a row; the two rows drawn a little smaller so that the title fits above them
// on the shortest (16:9) canvas.
constexpr int kColumns = 4;
constexpr glm::vec2 kSpacing{36.0f, 36.0f};
constexpr float kCardsScale = 0.88f;
// Four card widths with three gaps of 36 between them (108 in all), by two card heights with one
// gap.
constexpr glm::vec2 kCardsSize{kColumns * CardElementView::kSize.x + (kColumns - 1) * kSpacing.x,
                               2 * CardElementView::kSize.y + kSpacing.y};
constexpr glm::vec2 kBackdropSize{2560.0f, 1440.0f};

// The position counts from the parent's top right corner, so both parts must be negative to bring
// the button inside.
platform::Button& CloseButton(SceneObject& p_parent, glm::vec2 p_position) {
    platform::Button& button =
        B::Button(p_parent, "Close", {110.0f, 110.0f}, B::kPanelDark, kTopRight, p_position);
    B::Picture(button.GetSceneObject(), "Icon", "Close", {80.0f, 80.0f});
    return button;
}

void BuildInventory(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    platform::RectTransform& root = B::Fill(p_canvas, "InventoryScreen");
    SceneObject& object = root.GetSceneObject();
    auto& group = object.AddComponent<platform::CanvasGroup>();
    // The screen starts transparent and its content at scale zero; the group and the content are
    // handed to InventoryScreen below, which needs both to show itself.
    group.alpha = 0.0f;
    // The backdrop stays put while the content pops; it also keeps presses off the world.
    B::Picture(object, "Background", "Background", kBackdropSize).raycastTarget = true;
    platform::RectTransform& content = B::Fill(object, "Content");
    content.GetTransform().localScale = glm::vec3(0.0f);
    SceneObject& body = content.GetSceneObject();
    B::ShadowText(body, "Title", "Cards", 72.0f, {900, 100}, kTop, {0, -70});

    platform::RectTransform& cards = B::Rect(body, "Cards", kCardsSize, kCentre, {0, -50});
    // Scaling the container shrinks cards and gaps together, so the layout can go on working in
    // unscaled sizes: a gap of 36 is drawn as 31.68.
    cards.GetTransform().localScale = glm::vec3(kCardsScale, kCardsScale, 1.0f);
    auto& layout = cards.GetSceneObject().AddComponent<platform::GridLayoutGroup>();
    layout.cellSize = CardElementView::kSize;
    layout.spacing = kSpacing;
    // The fixed column count keeps four cards to a row; further cards start a new row.
    layout.constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = kColumns;
    layout.childAlignment = platform::TextAlignment::UpperCenter;

    // The button belongs to the content, not to the backdrop, so it scales together with the
    // cards.
    platform::Button& close = CloseButton(body, {-90, -80});

    // Adding the component comes before its fields are set. InventoryScreen copes with an early
    // Awake, because it makes no cards until it has a Container.
    auto& screen = object.AddComponent<InventoryScreen>();
    screen.ScreenContent = &body;
    screen.ScreenAlphaGroup = &group;
    screen.LevelSceneBehaviour = &p_controller;
    screen.Container = &cards.GetSceneObject();
    screen.CardsLayout = &layout;
    BindClick(close, p_controller, &LevelSceneBehaviour::OnInventoryClose);
    // The finished screen stays inactive until it is opened, so its backdrop does not catch
    // presses meant for the level.
    object.SetActive(false);
    p_controller.InventoryScreen = &screen;
}

void BuildUpgrade(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    const PopupFrame frame = PopupFrame::Build(p_canvas, "UpgradeScreen", {1040.0f, 900.0f});
    SceneObject& panel = *frame.panel;
    B::ShadowText(panel, "Title", "Upgrade", 72.0f, {700, 100}, kTop, {0, -80});
    CardElement& before = CardElementView::Build(panel, "BeforeUpgrade");
    CardElement& after = CardElementView::Build(panel, "AfterUpgrade");
    // The old card stands 250 units left of the centre and the new one 250 right, leaving the
    // middle for the arrow.
    before.GetComponent<platform::RectTransform>()->anchoredPosition = {-250.0f, 0.0f};
    after.GetComponent<platform::RectTransform>()->anchoredPosition = {250.0f, 0.0f};
    // The two cards only show; a tap on them does nothing.
    for (CardElement* element : {&before, &after}) {
        if (platform::Button* button = element->Button.Get())
            button->interactable = false;
    }
    B::ShadowText(panel, "Arrow", ">", 110.0f, {120, 140}, kCentre, {0, 0});
    platform::Button& confirm = B::Button(panel, "Confirm", {420, 120}, "Images/ButtonGreen",
                                          {0.5f, 0.0f}, {0, 100}, "Confirm", 52.0f);
    platform::Button& close = CloseButton(panel, {-75, -75});
    // The screen component comes from the frame, which also supplied the panel, so the popup's
    // parts and its behaviour stay tied together.
    auto& screen = frame.Attach<UpgradeScreen>();
    screen.BeforeUpgrade = &before;
    screen.AfterUpgrade = &after;
    BindClick(confirm, p_controller, &LevelSceneBehaviour::ConfirmUpgrade);
    BindClick(close, p_controller, &LevelSceneBehaviour::OnUpgradeClose);
    p_controller.UpgradeScreen = &screen;
}

}  // namespace

// The check lets this run for each level scene: resources belong to the engine and may already
// hold the template from an earlier one.
void InventoryInterface::RegisterPrefabs(platform::Resources& p_resources) {
    if (!p_resources.HasPrefab(InventoryScreen::kDefaultCardTemplate)) {
        p_resources.RegisterPrefab(InventoryScreen::kDefaultCardTemplate,
                                   [](SceneObject& p_root) { CardElementView::BuildOn(p_root); });
    }
}

// The upgrade screen is built second so that it lies above the inventory, from which it is opened.
void InventoryInterface::Build(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    RegisterPrefabs(p_canvas.GetEngine().GetResources());
    BuildInventory(p_canvas, p_controller);
    BuildUpgrade(p_canvas, p_controller);
}

}  // namespace game
