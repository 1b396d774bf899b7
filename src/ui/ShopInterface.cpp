/*
 * Builds the shop screen and the chest popup under a canvas and hands both to the level
 * controller. Each tile is put together from its picture, captions and buy button, then bound to a
 * component and stored in the shop's array at its index. Buy presses go to the ShopScreen with the
 * tile they came from, while the close buttons go to the controller. The shop is left inactive,
 * transparent and at zero scale, ready for its first opening.
 */
#include "ui/ShopInterface.h"

#include <string>

#include "level/LevelSceneBehaviour.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "ui/CardElement.h"
#include "ui/CardElementView.h"
#include "ui/ChestCard.h"
#include "ui/ChestPopup.h"
#include "ui/CoinsPack.h"
#include "ui/CurrencyElement.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PopupFrame.h"
#include "ui/ShopScreen.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::Handle;
using platform::SceneObject;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
// Covers the widest (21:9) and the tallest (4:3) canvas, as the home screen's.
constexpr glm::vec2 kBackdropSize{2560.0f, 1440.0f};
constexpr glm::vec2 kPackSize{460.0f, 600.0f};
// Centre to centre: tiles 460 wide leave gaps of 60.
constexpr float kPackPitch = 520.0f;
constexpr glm::vec2 kChestSize{400.0f, 620.0f};
// Tiles 400 wide leave gaps of 30.
constexpr float kChestPitch = 430.0f;
const platform::Color kGold{1.0f, 0.85f, 0.3f, 1.0f};

// A caption whose two labels a tile writes itself.
platform::TextWithShadow& Caption(SceneObject& p_parent, const std::string& p_name,
                                  float p_fontSize, glm::vec2 p_size, glm::vec2 p_anchor,
                                  glm::vec2 p_position) {
    // Starts both labels empty; the tile's component gets handles to them and supplies the words
    // later.
    return B::ShadowText(p_parent, p_name, "", p_fontSize, p_size, p_anchor, p_position);
}

// Builds one coin pack tile and its buy button. p_index counts from 0 and must be a valid index of
// CoinsPacks, while object and picture names count from 1, so index 0 gives "Pack1" and
// "CoinsPack1".
void BuildPack(SceneObject& p_panel, ShopScreen& p_shop, int p_index) {
    const int row = p_index + 1;
    // Centres a row of three: indices 0, 1 and 2 land at -520, 0 and 520. The outer tiles reach
    // 520 + 230 = 750 from the middle, inside the panel's half width of 900.
    const float x = (static_cast<float>(p_index) - 1.0f) * kPackPitch;
    platform::RectTransform& tile = B::Panel(p_panel, "Pack" + std::to_string(row), kPackSize,
                                             kCentre, {x, -40.0f}, B::kPanelDark);
    SceneObject& object = tile.GetSceneObject();
    B::Picture(object, "Image", "CoinsPack" + std::to_string(row), {260.0f, 260.0f}, kTop,
               {0.0f, -170.0f});
    platform::TextWithShadow& amount =
        Caption(object, "Amount", 52.0f, {420.0f, 70.0f}, kTop, {0.0f, -350.0f});
    platform::Button& buy =
        B::Button(object, "Buy", {360.0f, 110.0f}, "Images/ButtonGreen", kBottom, {0.0f, 90.0f});
    platform::TextWithShadow& price =
        Caption(buy.GetSceneObject(), "Price", 44.0f, {340.0f, 90.0f}, kCentre, {0.0f, 0.0f});
    auto& pack = object.AddComponent<CoinsPack>();
    pack.AmountText = amount.Text;
    pack.AmountShadowText = amount.Shadow;
    pack.PriceAmountText = price.Text;
    pack.PriceShadowText = price.Shadow;
    pack.BuyButton = &buy;
    p_shop.CoinsPacks[static_cast<size_t>(p_index)] = &pack;
    // Shop and tile are held by handle and both checked on the press, so a click after either has
    // gone does nothing.
    Handle<ShopScreen> shop(&p_shop);
    Handle<CoinsPack> self(&pack);
    buy.OnClick.Add(p_shop, [shop, self] {
        ShopScreen* s = shop.Get();
        CoinsPack* p = self.Get();
        if (s && p)
            s->OnBuyClicked(*p);
    });
}

// Works like BuildPack, with a cooldown caption and a coin icon added, and the card's Init called
// before the shop receives it.
void BuildChest(SceneObject& p_panel, ShopScreen& p_shop, int p_index) {
    const int id = p_index + 1;
    // Centres a row of four: indices 0 to 3 land at -645, -215, 215 and 645. The outer tiles reach
    // 645 + 200 = 845, still inside the half width of 900.
    const float x = (static_cast<float>(p_index) - 1.5f) * kChestPitch;
    platform::RectTransform& tile = B::Panel(p_panel, "Chest" + std::to_string(id), kChestSize,
                                             kCentre, {x, -40.0f}, B::kPanelDark);
    SceneObject& object = tile.GetSceneObject();
    platform::TextWithShadow& name =
        Caption(object, "Name", 34.0f, {384.0f, 60.0f}, kTop, {0.0f, -50.0f});
    B::Picture(object, "Image", "Chest" + std::to_string(id), {230.0f, 230.0f}, kTop,
               {0.0f, -210.0f});
    platform::TextWithShadow& amount =
        Caption(object, "Amount", 36.0f, {370.0f, 50.0f}, kTop, {0.0f, -360.0f});
    amount.SetColor(kGold);
    platform::TextWithShadow& cooldown =
        Caption(object, "Cooldown", 40.0f, {370.0f, 56.0f}, kTop, {0.0f, -420.0f});
    platform::Button& buy =
        B::Button(object, "Buy", {320.0f, 110.0f}, "Images/ButtonGreen", kBottom, {0.0f, 90.0f});
    // The coin and the price are children of the button, so they move and hide with it.
    SceneObject& face = buy.GetSceneObject();
    platform::UiImage& icon =
        B::Picture(face, "Coin", "Coin", {64.0f, 64.0f}, {0.0f, 0.5f}, {70.0f, 0.0f});
    platform::TextWithShadow& price =
        Caption(face, "Price", 44.0f, {300.0f, 90.0f}, kCentre, {0.0f, 0.0f});

    auto& chest = object.AddComponent<ChestCard>();
    chest.NameText = &name;
    chest.AmountText = amount.Text;
    chest.AmountShadowText = amount.Shadow;
    chest.PriceAmountText = price.Text;
    chest.PriceShadowText = price.Shadow;
    chest.CooldownTimeText = cooldown.Text;
    chest.CooldownTimeShadowText = cooldown.Shadow;
    chest.PriceIcon = &icon;
    chest.PriceRect = price.GetComponent<platform::RectTransform>();
    chest.BuyButton = &buy;
    // Called only after every handle above is bound, so that Init finds the card complete; keep
    // new bindings above it.
    chest.Init();
    p_shop.ChestCards[static_cast<size_t>(p_index)] = &chest;
    Handle<ShopScreen> shop(&p_shop);
    Handle<ChestCard> self(&chest);
    buy.OnClick.Add(p_shop, [shop, self] {
        ShopScreen* s = shop.Get();
        ChestCard* c = self.Get();
        if (s && c)
            s->OnBuyChest(*c);
    });
}

// A tab button with the marker shown while its tab is selected.
platform::Button& Tab(SceneObject& p_parent, const char* p_name, const char* p_caption, float p_x,
                      SceneObject*& p_selected) {
    // Inside the backing's top edge, whatever the screen's shape.
    platform::Button& tab = B::Button(p_parent, p_name, {360.0f, 100.0f}, B::kPanelDark, kCentre,
                                      {p_x, 320.0f}, p_caption, 48.0f);
    // The marker is a child object of its own, so it can be shown or hidden without touching the
    // tab button.
    platform::RectTransform& marker =
        B::Rect(tab.GetSceneObject(), "Selected", {300.0f, 10.0f}, kBottom, {0.0f, 14.0f});
    marker.GetSceneObject().AddComponent<platform::UiImage>().color = kGold;
    // Passed back through the reference, since the return value is already taken by the button;
    // the caller gives it to the shop.
    p_selected = &marker.GetSceneObject();
    return tab;
}

// Makes the coin balance plate in the top left corner and returns the component bound to its
// label. The label reads "0" until something writes the balance.
CurrencyElement& CoinsCounter(SceneObject& p_parent) {
    platform::RectTransform& rect = B::Panel(p_parent, "Coins", {300.0f, 100.0f}, {0.0f, 1.0f},
                                             {190.0f, -84.0f}, B::kPanelDark);
    SceneObject& object = rect.GetSceneObject();
    B::Picture(object, "Icon", "Coin", {80.0f, 80.0f}, {0.0f, 0.5f}, {56.0f, 0.0f});
    platform::Label& amount =
        B::Text(object, "Amount", "0", 44.0f, {190.0f, 80.0f}, {0.0f, 0.5f}, {196.0f, 0.0f});
    amount.bold = true;
    auto& element = object.AddComponent<CurrencyElement>();
    element.AmountText = Handle<platform::Label>(&amount);
    return element;
}

// Assembles the shop from the outside in: root and backdrop, then the content that pops, then
// tabs, the two tile panels and the close button. The ShopScreen component is added before the
// tiles, which need it for their click handlers and array slots.
void BuildShop(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    platform::RectTransform& root = B::Fill(p_canvas, "ShopScreen");
    SceneObject& object = root.GetSceneObject();
    auto& group = object.AddComponent<platform::CanvasGroup>();
    // Together with the zero scale below this is the state an opening starts from; Screen::Open
    // fades from the current alpha and does not reset it.
    group.alpha = 0.0f;
    // The backdrop stays put while the content pops; it also keeps presses off the world.
    B::Picture(object, "Background", "Background", kBackdropSize).raycastTarget = true;
    platform::RectTransform& content = B::Fill(object, "Content");
    content.GetTransform().localScale = glm::vec3(0.0f);
    SceneObject& body = content.GetSceneObject();
    B::Panel(body, "Backing", {1840.0f, 860.0f}, kCentre, {0.0f, -60.0f}, B::kPanel);
    B::ShadowText(body, "Title", "Shop", 84.0f, {600.0f, 110.0f}, kTop, {0.0f, -80.0f});

    auto& shop = object.AddComponent<ShopScreen>();
    // Only the body is scaled, but the group sits on the root, so the backdrop fades along with
    // everything else.
    shop.ScreenContent = &body;
    shop.ScreenAlphaGroup = &group;
    shop.CoinsCounter = &CoinsCounter(body);

    // Both are filled in by the Tab calls below, and are used without a null check after that.
    SceneObject* selectedCoins = nullptr;
    SceneObject* selectedChests = nullptr;
    platform::Button& packsTab = Tab(body, "PacksTab", "Coins", -200.0f, selectedCoins);
    platform::Button& chestsTab = Tab(body, "ChestsTab", "Chests", 200.0f, selectedChests);
    BindClick(packsTab, shop, &ShopScreen::ShowPacks);
    BindClick(chestsTab, shop, &ShopScreen::ShowChests);
    shop.SelectedCoins = selectedCoins;
    shop.SelectedChests = selectedChests;

    // Both panels have the same size and place, so they would overlap if active together;
    // switching tabs swaps one for the other.
    platform::RectTransform& packs =
        B::Rect(body, "PacksPanel", {1800.0f, 700.0f}, kCentre, {0.0f, -90.0f});
    platform::RectTransform& chests =
        B::Rect(body, "ChestsPanel", {1800.0f, 700.0f}, kCentre, {0.0f, -90.0f});
    shop.PacksPanel = &packs.GetSceneObject();
    shop.ChestsPanel = &chests.GetSceneObject();
    for (int i = 0; i < ShopScreen::kPackCount; ++i)
        BuildPack(packs.GetSceneObject(), shop, i);
    for (int i = 0; i < ShopScreen::kChestCount; ++i)
        BuildChest(chests.GetSceneObject(), shop, i);
    // The starting state is the coins tab: the chests panel and its marker are hidden together, so
    // the marked tab matches the visible tiles.
    chests.GetSceneObject().SetActive(false);
    selectedChests->SetActive(false);

    platform::Button& close =
        B::Button(body, "Close", {110.0f, 110.0f}, B::kPanelDark, {1.0f, 1.0f}, {-90.0f, -84.0f});
    B::Picture(close.GetSceneObject(), "Icon", "Close", {80.0f, 80.0f});
    // The exit goes to the controller rather than straight to the shop's Close, so leaving the
    // shop stays the controller's decision.
    BindClick(close, p_controller, &LevelSceneBehaviour::OnShopExit);

    // Hidden once everything is in place; Screen::Open activates the object again.
    object.SetActive(false);
    p_controller.ShopScreen = &shop;
}

// Builds the popup that shows the cards drawn from a chest: a title, a row of card elements and
// one button to collect them. The controller gets the popup only when all its fields are filled.
void BuildChestPopup(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    const PopupFrame frame = PopupFrame::Build(p_canvas, "ChestPopup", {1440.0f, 820.0f});
    SceneObject& panel = *frame.panel;
    B::ShadowText(panel, "Title", "Your cards", 72.0f, {900.0f, 100.0f}, kTop, {0.0f, -70.0f});
    auto& popup = frame.Attach<ChestPopup>();
    // The popup has four separate fields instead of an array; these pointers let the loop fill
    // them by index. kShownCards must not exceed the four entries here.
    platform::Handle<CardElement>* fields[] = {&popup.CardElement1, &popup.CardElement2,
                                               &popup.CardElement3, &popup.CardElement4};
    for (int i = 0; i < ChestPopup::kShownCards; ++i) {
        CardElement& element = CardElementView::Build(panel, "Card" + std::to_string(i + 1));
        // A drawn card shows what it is and how many are owned; upgrades are the inventory's.
        for (auto* part :
             {element.TowerParams.Get(), element.BlockerParams.Get(), element.UpgradeImage.Get()}) {
            if (part)
                part->SetActive(false);
        }
        // For indices 0 to 3 the offsets are -1.5, -0.5, 0.5 and 1.5 pitches, which centres four
        // cards on the panel.
        if (auto* rect = element.GetComponent<platform::RectTransform>())
            rect->anchoredPosition = {(static_cast<float>(i) - 1.5f) * ChestPopup::kCardPitch,
                                      10.0f};
        // Comes after the unused parts are hidden and the card is placed, and before the popup
        // gets its handle.
        element.Init();
        *fields[i] = &element;
    }
    platform::Button& close = B::Button(panel, "Close", {360.0f, 110.0f}, "Images/ButtonGreen",
                                        kBottom, {0.0f, 90.0f}, "Collect", 48.0f);
    // Collecting goes through the controller's OnCloseChest, not directly to the popup.
    BindClick(close, p_controller, &LevelSceneBehaviour::OnCloseChest);
    p_controller.ChestPopup = &popup;
}

}  // namespace

// Both builders write their result into p_controller, so a second call would build another pair
// and point the controller at the newer one.
void ShopInterface::Build(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    BuildShop(p_canvas, p_controller);
    BuildChestPopup(p_canvas, p_controller);
}

}  // namespace game
