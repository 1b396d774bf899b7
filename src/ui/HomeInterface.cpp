/*
 * Builds the home screen's object tree in code and wires it to the level controller. Build
 * registers the icon prefab, lays out backdrop, level row and buttons, and only then adds
 * HomeScreen and hands it the parts it drives: content, alpha group, scroll content and scroll
 * view. HomeScreen makes the level icons itself from the registered prefab. The currencies panel
 * is built last, as a sibling of the screen, and goes to the controller.
 */
#include "ui/HomeInterface.h"

#include <string>

#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "ui/CurrenciesPanel.h"
#include "ui/CurrencyElement.h"
#include "ui/HomeScreen.h"
#include "ui/InterfaceBuilder.h"
#include "ui/LevelIcon.h"
#include "ui/SettingsPopup.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::Handle;
using platform::SceneObject;

// An icon is a card 220 wide on a pitch of 250, the snapping step. The row is drawn at 0.9 so
// that both its ends fit a 16:9 screen at the two extremes of the snap (x = 0 and x = -750).
constexpr glm::vec2 kIconSize{220.0f, 300.0f};
// The gap is what the card leaves of one step: 250 - 220 = 30. Derived this way, one snap always
// moves the row by exactly one card.
constexpr float kIconGap = HomeScreen::kSnapStep - kIconSize.x;
constexpr float kRowMargin = 40.0f;
constexpr float kRowScale = 0.9f;
constexpr float kRowHeight = 340.0f;
// Both margins, all the cards and the gaps between them. With 11 levels that is 80 + 11 * 220 + 10
// * 30 = 2800.
constexpr float kContentWidth = 2.0f * kRowMargin +
                                static_cast<float>(HomeScreen::kLevelCount) * kIconSize.x +
                                static_cast<float>(HomeScreen::kLevelCount - 1) * kIconGap;
// The view shows levels 1 to 7 at the first snap and 8 to 11 at the last, which lies
// (count - 3 - 5) steps further on.
constexpr float kSnapRange =
    HomeScreen::kSnapStep *
    static_cast<float>(HomeScreen::kLevelCount - HomeScreen::kSnapFromEnd - HomeScreen::kSnapFirst);
// The content minus the distance it can snap: 2800 - 3 * 250 = 2050. At the last snap the
// content's right end thus meets the view's right edge. Drawn at 0.9, the view takes 1845.
constexpr float kViewWidth = kContentWidth - kSnapRange;
// The backdrop keeps its 16:9 and covers the widest (21:9) and the tallest (4:3) canvas.
constexpr glm::vec2 kBackdropSize{2560.0f, 1440.0f};

// A card: the level's picture, its title below, and over the picture the lock of a level still
// to be won.
void BuildLevelIcon(SceneObject& p_root) {
    auto& rect = p_root.AddComponent<platform::RectTransform>();
    rect.SetAnchor({0.5f, 0.5f});
    rect.sizeDelta = kIconSize;
    auto& icon = p_root.AddComponent<LevelIcon>();
    // Everything visible hangs under the button, so the whole card is its face. Picture and title
    // start empty; HomeScreen supplies the picture through SetImage when it opens.
    platform::Button& button = B::Button(p_root, "Button", kIconSize, B::kPanelDark);
    SceneObject& face = button.GetSceneObject();
    icon.Image = &B::Picture(face, "Image", "", {176.0f, 176.0f}, {0.5f, 1.0f}, {0.0f, -110.0f});
    icon.Title =
        &B::ShadowText(face, "Title", "", 40.0f, {200.0f, 56.0f}, {0.5f, 0.0f}, {0.0f, 54.0f});
    // Same size, anchor and offset as Image, so the dark sheet covers the picture exactly and
    // leaves the title readable. Change the two together.
    platform::RectTransform& lock =
        B::Rect(face, "Lock", {176.0f, 176.0f}, {0.5f, 1.0f}, {0.0f, -110.0f});
    lock.GetSceneObject().AddComponent<platform::UiImage>().color = {0.05f, 0.05f, 0.08f, 0.6f};
    B::Picture(lock.GetSceneObject(), "Icon", "Lock", {96.0f, 96.0f});
    icon.LockImage = &lock.GetSceneObject();
    icon.Button = Handle<platform::Button>(&button);
    // The click holds a handle, so a press after the icon is gone does nothing.
    Handle<LevelIcon> self(&icon);
    button.OnClick.Add(icon, [self] {
        if (LevelIcon* target = self.Get())
            target->OnClicked();
    });
}

CurrencyElement& Counter(SceneObject& p_parent, const char* p_name, const char* p_icon,
                         glm::vec2 p_position) {
    platform::RectTransform& rect =
        B::Panel(p_parent, p_name, {300.0f, 100.0f}, {0.0f, 0.5f}, p_position, B::kPanelDark);
    // With the pivot on the left edge, p_position is where the counter begins, not its middle.
    rect.pivot = {0.0f, 0.5f};
    SceneObject& object = rect.GetSceneObject();
    B::Picture(object, "Icon", p_icon, {80.0f, 80.0f}, {0.0f, 0.5f}, {56.0f, 0.0f});
    platform::Label& amount = B::Text(object, "Amount", "0", 44.0f, {190.0f, 80.0f}, {0.0f, 0.5f},
                                      {196.0f, 0.0f}, platform::TextAlignment::MiddleCenter);
    amount.bold = true;
    auto& element = object.AddComponent<CurrencyElement>();
    element.AmountText = Handle<platform::Label>(&amount);
    return element;
}

SceneObject& BuildCurrencies(SceneObject& p_canvas) {
    // The width is that of its two counters: the second starts at 340 and is 300 wide, which ends
    // at 640. The pivot in the top right corner keeps the panel 24 inside the canvas on both
    // sides.
    platform::RectTransform& rect =
        B::Rect(p_canvas, "CurrenciesPanel", {640.0f, 100.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f});
    rect.pivot = {1.0f, 1.0f};
    SceneObject& object = rect.GetSceneObject();
    auto& panel = object.AddComponent<CurrenciesPanel>();
    panel.Coins = &Counter(object, "Coins", "Star", {0.0f, 0.0f});
    // The coin picture belongs to Soft, not to Coins: CurrenciesPanel::Start binds Soft to the
    // balance that holds the coins. Swapping the pictures to match the field names would mislabel
    // both counters.
    panel.Soft = &Counter(object, "Soft", "Coin", {340.0f, 0.0f});
    return object;
}

}  // namespace

void HomeInterface::RegisterPrefabs(platform::Resources& p_resources) {
    // The check lets Build run again with the same resources without registering the template
    // twice.
    if (!p_resources.HasPrefab(HomeScreen::kDefaultIconTemplate))
        p_resources.RegisterPrefab(HomeScreen::kDefaultIconTemplate, BuildLevelIcon);
}

HomeScreen& HomeInterface::Build(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    RegisterPrefabs(p_canvas.GetEngine().GetResources());
    platform::RectTransform& root = B::Fill(p_canvas, "HomeScreen");
    SceneObject& object = root.GetSceneObject();
    auto& group = object.AddComponent<platform::CanvasGroup>();
    // Alpha 0 here and scale 0 on the content below are the closed state; the screen shows only
    // once both have been raised.
    group.alpha = 0.0f;
    // The backdrop stays put while the content pops; it also keeps presses off the world.
    B::Picture(object, "Background", "Background", kBackdropSize).raycastTarget = true;

    platform::RectTransform& content = B::Fill(object, "Content");
    content.GetTransform().localScale = glm::vec3(0.0f);
    SceneObject& body = content.GetSceneObject();
    B::Picture(body, "Logo", "Logo", {480.0f, 240.0f}, {0.5f, 1.0f}, {0.0f, -170.0f});

    platform::RectTransform& row =
        B::Rect(body, "LevelsRow", {kViewWidth, kRowHeight}, {0.5f, 0.5f}, {0.0f, -120.0f});
    row.GetTransform().localScale = glm::vec3(kRowScale, kRowScale, 1.0f);
    B::Panel(row.GetSceneObject(), "Backing", {kViewWidth + 40.0f, kRowHeight + 40.0f},
             {0.5f, 0.5f}, {0.0f, 0.0f}, B::kPanel);
    platform::RectTransform& view = B::Fill(row.GetSceneObject(), "LevelsScrollView");
    SceneObject& viewObject = view.GetSceneObject();
    // Clear, but it catches the drags that start between the icons.
    viewObject.AddComponent<platform::UiImage>().color = {0.0f, 0.0f, 0.0f, 0.0f};
    // The content is wider than the view, 2800 against 2050, so the cards outside it have to be
    // clipped.
    viewObject.AddComponent<platform::RectMask>();
    auto& scroll = viewObject.AddComponent<platform::ScrollRect>();
    // Dragging stays off until HomeScreen::Draw turns it on after a delay.
    scroll.SetEnabled(false);

    platform::RectTransform& scrollContent =
        B::Rect(viewObject, "ScrollContent", {kContentWidth, kRowHeight}, {0.0f, 0.5f});
    // Anchor and pivot both lie on the left edge, so an x of 0 puts the row's start at the view's
    // start, and negative values bring later levels in. HomeScreen::SnapTo counts on this.
    scrollContent.pivot = {0.0f, 0.5f};
    auto& layout = scrollContent.GetSceneObject().AddComponent<platform::HorizontalLayoutGroup>();
    layout.spacing = kIconGap;
    // Only the left margin is set here; the right one is the room left over in kContentWidth, as
    // the cards are aligned to the left.
    layout.padding.left = kRowMargin;
    layout.childAlignment = platform::TextAlignment::MiddleLeft;
    scroll.content = Handle<platform::RectTransform>(&scrollContent);

    SettingsPopup::OpenButton(body, {0.0f, 1.0f}, {96.0f, -84.0f});
    platform::Button& shop = B::Button(body, "ShopButton", {300.0f, 110.0f}, "Images/ButtonBlue",
                                       {0.0f, 0.0f}, {200.0f, 100.0f}, "Shop", 52.0f);
    Handle<LevelSceneBehaviour> shopController(&p_controller);
    shop.OnClick.Add(p_controller, [shopController] {
        if (LevelSceneBehaviour* controller = shopController.Get())
            controller->OnShopOpen();
    });
    platform::Button& cards =
        B::Button(body, "InventoryButton", {300.0f, 110.0f}, "Images/ButtonBlue", {1.0f, 0.0f},
                  {-200.0f, 100.0f}, "Cards", 52.0f);
    Handle<LevelSceneBehaviour> cardsController(&p_controller);
    cards.OnClick.Add(p_controller, [cardsController] {
        if (LevelSceneBehaviour* controller = cardsController.Get())
            controller->OnInventoryOpen();
    });
    B::ShadowText(body, "Hint", "Choose a level", 48.0f, {900.0f, 70.0f}, {0.5f, 0.5f},
                  {0.0f, -370.0f});

    // The handles are filled in after the component is added, so HomeScreen must cope with an
    // Awake that finds no ScrollContent; its CreateIcons then waits for a later call.
    auto& home = object.AddComponent<HomeScreen>();
    home.ScreenContent = &body;
    home.ScreenAlphaGroup = &group;
    home.ScrollContent = Handle<platform::RectTransform>(&scrollContent);
    home.LevelsScrollView = Handle<platform::ScrollRect>(&scroll);
    object.SetActive(false);

    // Placed on the canvas and not in the screen, so the home screen's fade, scale and activation
    // leave it alone.
    p_controller.Currencies = &BuildCurrencies(p_canvas);
    return home;
}

}  // namespace game
