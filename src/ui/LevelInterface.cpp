/*
 * Builds the level scene's object tree in code: one detached root with the controller and audio
 * components, and below it a canvas with the screens, menus and popups. Each builder creates its
 * objects, stores handles to them in the components that use them, and binds the buttons to
 * controller or panel methods. The order of the calls in Build matters twice: later canvas
 * children lie over earlier ones, and the in-level screen must exist before the builders that add
 * to it. Only when the tree is complete does the scene take it over.
 */
#include "ui/LevelInterface.h"

#include <string>

#include "app/AudioSettings.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/BlockerMenu.h"
#include "ui/CharacterIcon.h"
#include "ui/CharacterPanel.h"
#include "ui/CharactersPanel.h"
#include "ui/CurrencyElement.h"
#include "ui/GameScreen.h"
#include "ui/HomeInterface.h"
#include "ui/HudExtras.h"
#include "ui/IngameMessages.h"
#include "ui/InterfaceBuilder.h"
#include "ui/InterfacePrefabs.h"
#include "ui/InventoryInterface.h"
#include "ui/LevelFlowInterface.h"
#include "ui/LevelResources.h"
#include "ui/ProgressBarPrefabs.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/ShopInterface.h"
#include "ui/TowerCard.h"
#include "ui/TowerMenu.h"
#include "units/WorldMouseEvents.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::Handle;
using platform::SceneObject;
using platform::TextAlignment;

// Anchors are fractions of the parent's size with y growing upward, so {0, 1} is the top-left
// corner and offsets from a top anchor are negative to go down.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
const platform::Color kCaption{0.8f, 0.85f, 0.9f, 1.0f};
const platform::Color kGold{1.0f, 0.85f, 0.3f, 1.0f};
// The character panels fill the bottom band, the counters the top one.
constexpr glm::vec2 kPanelSize{360.0f, 160.0f};
constexpr float kPanelGap = 24.0f;

// The id is one-based and becomes the panel's DefId, while taps report the zero-based position in
// the table below, so the two must not be mixed up.
struct CharacterLook {
    int id;
    const char* name;
    const char* job;
};
// BuildLevelScreen reads exactly three entries, and their order is the order of the panels from
// left to right. Adding a character also means changing the loop and the width there.
constexpr CharacterLook kCharacters[] = {
    {1, "Marta", "Marta builds defensive towers on the tower slots"},
    {2, "Tomas", "Tomas builds blockers on free ground"},
    {3, "Dario", "Dario carries supplies and gasoline to the base"},
};

// A speech bubble below its owner (or above it), hidden until asked for.
SceneObject& InfoBubble(SceneObject& p_parent, const std::string& p_text, float p_width,
                        bool p_above) {
    // The bubble hangs on the owner's top or bottom edge with a gap of 16. The pivot set below is
    // the bubble's facing edge, so it grows away from the owner: below it, a bubble 96 high
    // reaches from 16 to 112 under the edge.
    platform::RectTransform& bubble =
        B::Panel(p_parent, "Info", {p_width, 96.0f}, {0.5f, p_above ? 1.0f : 0.0f},
                 {0.0f, p_above ? 16.0f : -16.0f}, B::kPanel);
    bubble.pivot = {0.5f, p_above ? 0.0f : 1.0f};
    B::Text(bubble.GetSceneObject(), "Text", p_text, 28.0f, {p_width - 40.0f, 80.0f}, kCentre,
            {0, 0}, TextAlignment::MiddleCenter, {0.95f, 0.92f, 0.85f, 1});
    bubble.GetSceneObject().SetActive(false);
    return bubble.GetSceneObject();
}

// Makes one counter as a button with an icon and an amount. The button comes back through p_button
// because the caller still has to hang the info bubble on it and bind the tap. The "0" is a
// placeholder until LevelResources::Draw hands the element its currency.
CurrencyElement& Counter(SceneObject& p_parent, const char* p_name, const char* p_icon,
                         glm::vec2 p_position, platform::Button*& p_button) {
    platform::Button& button =
        B::Button(p_parent, p_name, {290.0f, 100.0f}, B::kPanel, {0.0f, 0.5f}, p_position);
    // With the pivot on the left edge, p_position.x is where the counter begins: gas at 20 covers
    // 20 to 310 and supply at 330 covers 330 to 620, inside the 660 wide panel.
    button.GetComponent<platform::RectTransform>()->pivot = {0.0f, 0.5f};
    SceneObject& object = button.GetSceneObject();
    B::Picture(object, "Icon", p_icon, {80.0f, 80.0f}, {0.0f, 0.5f}, {54.0f, 0.0f});
    platform::Label& amount =
        B::Text(object, "Amount", "0", 44.0f, {190.0f, 80.0f}, {0.0f, 0.5f}, {190.0f, 0.0f});
    amount.bold = true;
    auto& element = object.AddComponent<CurrencyElement>();
    element.AmountText = Handle<platform::Label>(&amount);
    p_button = &button;
    return element;
}

// Makes one character's panel: portrait, name, health bar, clock and info bubble. The
// CharacterPanel is added last, when the parts it needs handles to exist, and p_button returns the
// button so that the caller can bind the tap with the panel's index.
CharacterPanel& BuildCharacterPanel(SceneObject& p_parent, const CharacterLook& p_look,
                                    glm::vec2 p_position, platform::Button*& p_button) {
    platform::Button& button =
        B::Button(p_parent, std::string("Character") + std::to_string(p_look.id),
                  {kPanelSize.x, kPanelSize.y}, B::kPanelDark, {0.0f, 0.0f}, p_position);
    // The bottom-left pivot lets the caller place panels by their left edge.
    button.GetComponent<platform::RectTransform>()->pivot = {0.0f, 0.0f};
    SceneObject& object = button.GetSceneObject();

    platform::RectTransform& portrait =
        B::Rect(object, "Portrait", {120.0f, 120.0f}, {0.0f, 0.5f}, {82.0f, 0.0f});
    // Every panel gets all three portraits, stacked on the same spot, and CharacterIcon holds a
    // handle to each of them.
    auto& icon = portrait.GetSceneObject().AddComponent<CharacterIcon>();
    icon.Engineer = &B::Picture(portrait.GetSceneObject(), "Engineer", "Character1", {120, 120})
                         .GetSceneObject();
    icon.Builder = &B::Picture(portrait.GetSceneObject(), "Builder", "Character2", {120, 120})
                        .GetSceneObject();
    icon.Carrier = &B::Picture(portrait.GetSceneObject(), "Carrier", "Character3", {120, 120})
                        .GetSceneObject();

    B::ShadowText(object, "Name", p_look.name, 40.0f, {200.0f, 56.0f}, {0.0f, 1.0f},
                  {250.0f, -50.0f});
    // The health bar: a dark track and the fill shrinking toward its left end.
    platform::UiImage& track =
        platform::UiFactory::CreateImage(object, "HealthTrack", {200, 28}, {0.1f, 0.08f, 0.08f, 1});
    // The left-edge pivot puts the track at 150 to 350, clear of the portrait, which ends at 142,
    // and inside the 360 wide panel.
    auto* trackRect = track.GetComponent<platform::RectTransform>();
    trackRect->SetAnchor({0.0f, 0.0f});
    trackRect->pivot = {0.0f, 0.5f};
    trackRect->anchoredPosition = {150.0f, 44.0f};
    platform::UiImage& fill = platform::UiFactory::CreateImage(track.GetSceneObject(), "Health",
                                                               {196, 22}, {0.35f, 0.85f, 0.3f, 1});
    auto* fillRect = fill.GetComponent<platform::RectTransform>();
    fillRect->SetAnchor({0.0f, 0.5f});
    fillRect->anchoredPosition = {2.0f, 0.0f};

    platform::UiImage& busy =
        B::Picture(object, "Busy", "Clock", {52.0f, 52.0f}, kTopRight, {-34.0f, -34.0f});

    auto& panel = object.AddComponent<CharacterPanel>();
    panel.DefId = p_look.id;
    panel.ProgressImage = Handle<platform::RectTransform>(fillRect);
    panel.BusyImage = &busy.GetSceneObject();
    // This bubble opens upward because the panels stand only 24 above the canvas's bottom edge; a
    // bubble 96 high would not fit below them.
    panel.Info = &InfoBubble(object, p_look.job, 620.0f, true);
    p_button = &button;
    return panel;
}

// Builds the screen shown during a level and stores it in the controller's LevelScreen.
// LevelFlowInterface::Build looks for it there, so this has to run first.
GameScreen& BuildLevelScreen(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    platform::RectTransform& screenRect = B::Fill(p_canvas, "LevelScreen");
    SceneObject& screenObject = screenRect.GetSceneObject();
    auto& screen = screenObject.AddComponent<GameScreen>();

    // Gas and supplies in the top-left corner.
    platform::RectTransform& resourcesRect = B::Panel(
        screenObject, "LevelResources", {660.0f, 124.0f}, kTopLeft, {24.0f, -18.0f}, B::kPanelDark);
    resourcesRect.pivot = kTopLeft;
    SceneObject& resourcesObject = resourcesRect.GetSceneObject();
    auto& resources = resourcesObject.AddComponent<LevelResources>();
    platform::Button* gasButton = nullptr;
    platform::Button* supplyButton = nullptr;
    resources.Gas = &Counter(resourcesObject, "Gas", "Gas", {20.0f, 0.0f}, gasButton);
    resources.Supply = &Counter(resourcesObject, "Supply", "Supply", {330.0f, 0.0f}, supplyButton);
    // The counters sit at the top of the canvas, so their bubbles open downward. Being children of
    // the buttons, the bubbles move and hide with them.
    resources.Info1 = &InfoBubble(gasButton->GetSceneObject(),
                                  "Gasoline: bring the goal home to win the level", 620.0f, false);
    resources.Info2 = &InfoBubble(supplyButton->GetSceneObject(),
                                  "Supplies pay for towers and blockers", 560.0f, false);
    // The tap handlers keep a handle instead of a reference and resolve it at each tap, so a tap
    // after the panel is gone does nothing.
    Handle<LevelResources> resourcesHandle(&resources);
    gasButton->OnClick.Add(resources, [resourcesHandle] {
        if (LevelResources* r = resourcesHandle.Get())
            r->OnInfoClicked(0);
    });
    supplyButton->OnClick.Add(resources, [resourcesHandle] {
        if (LevelResources* r = resourcesHandle.Get())
            r->OnInfoClicked(1);
    });

    // The three characters along the bottom edge.
    const float width = 3.0f * kPanelSize.x + 2.0f * kPanelGap;
    // Three panels of 360 and two gaps of 24 make 1128; with the bottom-centre pivot the row
    // reaches 564 to each side of the middle.
    platform::RectTransform& charactersRect = B::Rect(
        screenObject, "CharactersPanel", {width, kPanelSize.y}, {0.5f, 0.0f}, {0.0f, 24.0f});
    charactersRect.pivot = {0.5f, 0.0f};
    auto& characters = charactersRect.GetSceneObject().AddComponent<CharactersPanel>();
    // The two panels know each other, because opening an info bubble in one has to close those in
    // the other, as LevelResources::OnInfoClicked does.
    characters.LevelResources = &resources;
    resources.CharactersPanel = &characters;
    // Panels start at x 0, 384 and 768, so the last one ends at 1128, the full width of the row.
    // Panels is filled in the same order as the indices given to the taps.
    for (int i = 0; i < 3; ++i) {
        platform::Button* button = nullptr;
        CharacterPanel& panel =
            BuildCharacterPanel(charactersRect.GetSceneObject(), kCharacters[i],
                                {static_cast<float>(i) * (kPanelSize.x + kPanelGap), 0.0f}, button);
        characters.Panels.emplace_back(&panel);
        Handle<CharactersPanel> charactersHandle(&characters);
        // The index is captured by value, since i is gone by the time a tap arrives.
        button->OnClick.Add(characters, [charactersHandle, i] {
            if (CharactersPanel* c = charactersHandle.Get())
                c->OnCharacterClicked(i);
        });
    }

    screen.LevelResources = &resources;
    p_controller.LevelScreen = &screen;
    // Left inactive, so the screen stays out of sight until something opens it.
    screenObject.SetActive(false);
    return screen;
}

// A popup: a dimmed backdrop that catches every press, faded as one group, and the content
// that pops. p_size is the content's panel.
template <class T>
T& BuildPopup(SceneObject& p_canvas, const char* p_name, glm::vec2 p_size, SceneObject*& p_body) {
    // T must have the members ScreenContent and ScreenAlphaGroup. The backdrop is on the root and
    // the panel under Content, so scaling Content pops the panel alone, while the group's alpha
    // fades both.
    platform::RectTransform& root = B::Fill(p_canvas, p_name);
    SceneObject& object = root.GetSceneObject();
    auto& group = object.AddComponent<platform::CanvasGroup>();
    group.alpha = 0.0f;
    object.AddComponent<platform::UiImage>().color = {0.0f, 0.0f, 0.0f, 0.55f};
    platform::RectTransform& content = B::Rect(object, "Content", {0, 0});
    content.Stretch();
    // Scale 0 and the group's alpha 0 are the closed state from which opening starts. Switching
    // the object on is not enough to see the popup; both values have to be raised as well.
    content.GetTransform().localScale = glm::vec3(0.0f);
    platform::RectTransform& panel =
        B::Panel(content.GetSceneObject(), "Panel", p_size, kCentre, {0, 0}, B::kPanel);
    auto& popup = object.AddComponent<T>();
    popup.ScreenContent = &content.GetSceneObject();
    popup.ScreenAlphaGroup = &group;
    // The caller adds its own elements to the panel, not to the root, so that they scale and fade
    // with the popup.
    p_body = &panel.GetSceneObject();
    object.SetActive(false);
    return popup;
}

// Makes only the button's look in the panel's top-right corner; the caller binds the tap and
// stores the button in its menu.
platform::Button& CloseButton(SceneObject& p_panel) {
    platform::Button& button =
        B::Button(p_panel, "Close", {110.0f, 110.0f}, B::kPanelDark, kTopRight, {-75.0f, -75.0f});
    B::Picture(button.GetSceneObject(), "Icon", "Close", {80.0f, 80.0f});
    return button;
}

// Makes a card's face with empty texts and hands each part to the TowerCard, which fills them in
// later. No tap is bound here; BuildTowerMenu does that because it knows the tower id.
TowerCard& BuildTowerCard(SceneObject& p_parent, int p_index) {
    // Spreads four cards evenly around the centre: indices 0 to 3 give -577.5, -192.5, 192.5 and
    // 577.5. Cards are 360 wide, so 25 stays free between them. The 1.5 is half of the last index
    // and must change with the number of cards.
    const float x = (static_cast<float>(p_index) - 1.5f) * 385.0f;
    platform::Button& button = B::Button(p_parent, "TowerCard" + std::to_string(p_index + 1),
                                         {360.0f, 600.0f}, B::kPanelDark, kCentre, {x, -50.0f});
    SceneObject& face = button.GetSceneObject();
    auto& card = face.AddComponent<TowerCard>();
    card.Button = &button;
    card.Title = &B::ShadowText(face, "Title", "", 40.0f, {330, 60}, kTop, {0, -50});
    card.Image = &B::Picture(face, "Image", "", {200, 200}, kTop, {0, -190});
    card.LevelText = &B::Text(face, "LevelText", "", 32.0f, {300, 44}, kTop, {0, -318},
                              TextAlignment::MiddleCenter, kGold);
    const char* captions[] = {"Range", "Damage", "Fire rate"};
    platform::Label* values[3] = {};
    for (int row = 0; row < 3; ++row) {
        // The rows lie 46 apart, at -372, -418 and -464 from the top of the card.
        const float y = -372.0f - 46.0f * static_cast<float>(row);
        B::Text(face, std::string(captions[row]) + "Caption", captions[row], 30.0f, {180, 44}, kTop,
                {-60, y}, TextAlignment::MiddleLeft, kCaption);
        values[row] = &B::Text(face, std::string(captions[row]) + "Value", "", 32.0f, {120, 44},
                               kTop, {95, y}, TextAlignment::MiddleRight);
    }
    // The order follows the captions: range, damage, fire rate. Moving a caption means moving its
    // assignment here too.
    card.RadiusText = values[0];
    card.DmgText = values[1];
    card.FireRateText = values[2];
    B::Picture(face, "PriceIcon", "Supply", {64, 64}, {0.5f, 0.0f}, {-60, 60});
    card.Price = &B::ShadowText(face, "Price", "", 48.0f, {140, 64}, {0.5f, 0.0f}, {40, 60});
    return card;
}

// Builds the hidden tower menu with one card per tower and gives it to the controller, which
// receives both the choice of a card and the close tap.
void BuildTowerMenu(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    SceneObject* body = nullptr;
    auto& menu = BuildPopup<TowerMenu>(p_canvas, "TowerMenu", {1640.0f, 820.0f}, body);
    B::ShadowText(*body, "Title", "Build a tower", 60.0f, {900, 90}, kTop, {0, -60});
    Handle<LevelSceneBehaviour> controller(&p_controller);
    for (int i = 0; i < TowerMenu::kTowerCount; ++i) {
        TowerCard& card = BuildTowerCard(*body, i);
        menu.TowerCards[static_cast<size_t>(i)] = &card;
        // The layout binds each card to its tower id.
        const int id = i + 1;
        // The handler captures the one-based id, not the card's index: the first card reports
        // tower 1.
        card.Button->OnClick.Add(p_controller, [controller, id] {
            if (LevelSceneBehaviour* c = controller.Get())
                c->TowerSelected(id);
        });
    }
    platform::Button& close = CloseButton(*body);
    menu.CloseButton = &close;
    close.OnClick.Add(p_controller, [controller] {
        if (LevelSceneBehaviour* c = controller.Get())
            c->CloseTowerMenu();
    });
    p_controller.TowerMenu = &menu;
}

// Builds the blocker menu's frame only. Unlike the tower menu it makes no cards: the menu gets the
// empty row as CardsContent, and whatever is added there is arranged by the layout group.
void BuildBlockerMenu(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    SceneObject* body = nullptr;
    auto& menu = BuildPopup<BlockerMenu>(p_canvas, "BlockerMenu", {1640.0f, 820.0f}, body);
    B::ShadowText(*body, "Title", "Build a blocker", 60.0f, {900, 90}, kTop, {0, -60});
    platform::RectTransform& cards =
        B::Rect(*body, "Cards", {1560.0f, 600.0f}, kCentre, {0.0f, -50.0f});
    auto& layout = cards.GetSceneObject().AddComponent<platform::HorizontalLayoutGroup>();
    // The same gap of 25 that the tower cards have, here kept by the layout instead of computed
    // positions.
    layout.spacing = 25.0f;
    layout.childAlignment = TextAlignment::MiddleCenter;
    menu.CardsContent = &cards.GetSceneObject();
    Handle<LevelSceneBehaviour> controller(&p_controller);
    platform::Button& close = CloseButton(*body);
    menu.CloseButton = &close;
    close.OnClick.Add(p_controller, [controller] {
        if (LevelSceneBehaviour* c = controller.Get())
            c->CloseBlockerMenu();
    });
    p_controller.BlockerMenu = &menu;
}

// Builds the yes/no popup for a removal. The question starts empty, since the same popup serves
// towers and blockers, and both answers go to the controller.
void BuildRemovePopup(SceneObject& p_canvas, LevelSceneBehaviour& p_controller) {
    SceneObject* body = nullptr;
    auto& popup = BuildPopup<RemoveBlockerTowerConfirmPopup>(
        p_canvas, "RemoveBlockerTowerConfirmPopup", {860.0f, 440.0f}, body);
    platform::TextWithShadow& text =
        B::ShadowText(*body, "Question", "", 64.0f, {780, 110}, kTop, {0, -110});
    // The question consists of two labels, the text and its shadow, and the popup gets each one
    // separately.
    popup.Text = text.Text;
    popup.ShadowText = text.Shadow;
    Handle<LevelSceneBehaviour> controller(&p_controller);
    platform::Button& yes = B::Button(*body, "Confirm", {300.0f, 112.0f}, "Images/ButtonGreen",
                                      {0.5f, 0.0f}, {-170.0f, 110.0f}, "Yes", 52.0f);
    platform::Button& no = B::Button(*body, "Cancel", {300.0f, 112.0f}, "Images/ButtonRed",
                                     {0.5f, 0.0f}, {170.0f, 110.0f}, "No", 52.0f);
    popup.ConfirmButton = &yes;
    popup.CancelButton = &no;
    yes.OnClick.Add(p_controller, [controller] {
        if (LevelSceneBehaviour* c = controller.Get())
            c->ConfirmRemoveBlockerTowerConfirmPopup();
    });
    no.OnClick.Add(p_controller, [controller] {
        if (LevelSceneBehaviour* c = controller.Get())
            c->CancelRemoveBlockerTowerConfirmPopup();
    });
    p_controller.RemoveBlockerTowerConfirmPopup = &popup;
}

}  // namespace

// Returns the controller once the scene owns the tree. Parts are wired through handles and
// references to objects that already exist, so most steps below depend on earlier ones.
LevelSceneBehaviour& LevelInterface::Build(platform::Scene& p_scene) {
    // The templates are registered before anything is built, so they can be found by path from the
    // first use on.
    RegisterInterfacePrefabs(p_scene.GetEngine().GetResources());
    ProgressBarPrefabs::Register(p_scene.GetEngine().GetResources());
    // Built detached, so the controller's and the screens' fields are all set before any of
    // them comes to life.
    std::unique_ptr<SceneObject> root = p_scene.GetEngine().NewObject("LevelSceneBehaviour");
    auto& controller = root->AddComponent<LevelSceneBehaviour>();
    controller.MusicPlayer = &root->AddComponent<platform::AudioSource>();
    controller.SoundPlayer = &root->AddComponent<platform::AudioSource>();
    auto& audioSettings = root->AddComponent<AudioSettings>();
    // The settings get the same two sources that the controller plays through, so what they change
    // applies to the level's music and sounds.
    audioSettings.MusicSource = controller.MusicPlayer;
    audioSettings.SoundSource = controller.SoundPlayer;

    platform::Canvas& canvas = platform::UiFactory::CreateCanvas(*root, "Canvas");
    SceneObject& canvasObject = canvas.GetSceneObject();
    // Bottom-most: presses that land on no interface element reach the world.
    WorldMouseEvents::CreateArea(canvasObject);
    // The bars over the world, under the in-level screen's panels.
    ProgressBarPrefabs::BuildLayer(canvasObject);
    BuildLevelScreen(canvasObject, controller);

    // A fully transparent image across the canvas. It comes after the in-level screen and before
    // the home, shop and menu builders, so it lies over the level's panels and under what they add
    // on top.
    platform::RectTransform& blocker = B::Fill(canvasObject, "UIBlocker");
    blocker.GetSceneObject().AddComponent<platform::UiImage>().color = {0, 0, 0, 0};
    controller.UIBlocker = &blocker.GetSceneObject();
    HomeInterface::Build(canvasObject, controller);
    ShopInterface::Build(canvasObject, controller);

    BuildTowerMenu(canvasObject, controller);
    BuildBlockerMenu(canvasObject, controller);
    BuildRemovePopup(canvasObject, controller);
    HudExtras::Build(canvasObject, controller);
    // Needs the controller's LevelScreen from BuildLevelScreen above; if it were moved before that
    // call, the pause and tutorial buttons would be missing.
    LevelFlowInterface::Build(canvasObject, controller);
    InventoryInterface::Build(canvasObject, controller);

    // Built after the other screens and menus so that it lies over them. It gets the audio
    // settings directly and not the controller.
    SettingsPopup::Build(canvasObject, audioSettings);

    // Messages float over everything and catch nothing.
    platform::RectTransform& messages = B::Fill(canvasObject, "IngameMessages");
    messages.GetSceneObject().AddComponent<IngameMessages>();

    // The move gives the scene ownership, leaving root empty, so the controller is fetched again
    // from the object the scene returns.
    return *p_scene.AddRoot(std::move(root)).GetComponent<LevelSceneBehaviour>();
}

}  // namespace game
