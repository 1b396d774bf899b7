/*
 * Lays out a card element in code and hands back its CardElement. Build makes a new child object
 * and passes it to BuildOn, which does the work on whichever object it is given. BuildOn adds the
 * element and a button covering the whole panel, hangs the texts, pictures and value rows on the
 * button's object, and stores a handle to each part in the element's fields. Texts are left empty
 * here, so whoever owns the element fills them afterwards through those handles.
 */
#include "ui/CardElementView.h"

#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "ui/CardElement.h"
#include "ui/InterfaceBuilder.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::Handle;
using platform::SceneObject;
using platform::TextAlignment;

// Parts anchored to the top edge take negative y offsets, which lead down into the panel; those
// anchored to the bottom edge take positive ones.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
const platform::Color kCaption{0.8f, 0.85f, 0.9f, 1.0f};
const platform::Color kGold{1.0f, 0.85f, 0.3f, 1.0f};
// The pitch equals the height of a row's labels, so rows touch without overlapping. Three rows sit
// at -296, -328 and -360.
constexpr float kRowPitch = 32.0f;
constexpr float kFirstRowY = -296.0f;

// A group of caption-and-value rows under the picture; returns the value labels in order.
SceneObject& ParamsGroup(SceneObject& p_face, const char* p_name,
                         std::initializer_list<const char*> p_captions,
                         std::initializer_list<platform::Label**> p_values) {
    // Captions and values pair up by position, so p_values needs at least as many entries as
    // p_captions; the loop checks only the end of the captions. Each entry points to a pointer of
    // the caller, which receives the address of the new value label.
    platform::RectTransform& group = B::Fill(p_face, p_name);
    SceneObject& object = group.GetSceneObject();
    auto value = p_values.begin();
    float y = kFirstRowY;
    for (const char* caption : p_captions) {
        B::Text(object, std::string(caption) + "Caption", caption, 26.0f, {150, 32}, kTop, {-55, y},
                TextAlignment::MiddleLeft, kCaption);
        **value = &B::Text(object, std::string(caption) + "Value", "", 28.0f, {100, 32}, kTop,
                           {80, y}, TextAlignment::MiddleRight);
        ++value;
        y -= kRowPitch;
    }
    return object;
}

}  // namespace

CardElement& CardElementView::Build(SceneObject& p_parent, const std::string& p_name) {
    return BuildOn(B::Rect(p_parent, p_name, kSize).GetSceneObject());
}

CardElement& CardElementView::BuildOn(SceneObject& p_object) {
    SceneObject& object = p_object;
    // An object that already has a RectTransform keeps its anchor, and only a newly added one is
    // centred. The size is forced to kSize in both cases.
    if (!object.GetComponent<platform::RectTransform>()) {
        auto& rect = object.AddComponent<platform::RectTransform>();
        rect.SetAnchor({0.5f, 0.5f});
    }
    object.GetComponent<platform::RectTransform>()->sizeDelta = kSize;
    auto& element = object.AddComponent<CardElement>();

    platform::Button& button = B::Button(object, "Button", kSize, B::kPanelDark);
    element.Button = &button;
    Handle<CardElement> self(&element);
    // The handler holds a handle rather than a reference, and looks the element up at each tap, so
    // a tap that finds no element does nothing.
    button.OnClick.Add(element, [self] {
        if (CardElement* target = self.Get())
            target->OnClicked();
    });
    SceneObject& face = button.GetSceneObject();

    element.Name = &B::ShadowText(face, "Name", "", 30.0f, {284, 44}, kTop, {0, -34});
    element.Image = &B::Picture(face, "Image", "", {140, 140}, kTop, {0, -136});
    element.Rarity = &B::ShadowText(face, "Rarity", "", 28.0f, {200, 32}, kTop, {0, -224}, false);
    element.LevelTxt = &B::Text(face, "LevelTxt", "", 30.0f, {200, 34}, kTop, {0, -258},
                                TextAlignment::MiddleCenter, kGold);

    platform::UiImage& marker =
        B::Picture(face, "UpgradeImage", "Star", {52, 52}, {1.0f, 1.0f}, {-44, -100});
    marker.color = {0.4f, 1.0f, 0.4f, 1.0f};
    // Hidden from the start, because a new element has CanUpgrade false; the marker has to be
    // switched on through UpgradeImage.
    marker.GetSceneObject().SetActive(false);
    element.UpgradeImage = &marker.GetSceneObject();

    // ParamsGroup fills these in the order of its captions, so reordering one list without the
    // other would put values beside the wrong captions.
    platform::Label *radius = nullptr, *damage = nullptr, *fireRate = nullptr;
    SceneObject& tower = ParamsGroup(face, "TowerParams", {"Range", "Damage", "Fire rate"},
                                     {&radius, &damage, &fireRate});
    element.TowerParams = &tower;
    element.RadiusText = radius;
    element.DmgText = damage;
    element.FireRateText = fireRate;
    platform::Label *health = nullptr, *buildTime = nullptr;
    SceneObject& blocker =
        ParamsGroup(face, "BlockerParams", {"Health", "Build time"}, {&health, &buildTime});
    // Both groups occupy the same rows, so only one may be active. A new element starts with the
    // tower group showing, and CardValues::ShowGroup swaps them.
    blocker.SetActive(false);
    element.BlockerParams = &blocker;
    element.Hp = health;
    element.Bt = buildTime;

    element.Amount = &B::ShadowText(face, "Amount", "", 40.0f, {260, 50}, kBottom, {0, 40});
    return element;
}

}  // namespace game
