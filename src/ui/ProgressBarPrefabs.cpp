/*
 * Builds the widget templates of the bar layer in code and registers them under the paths
 * ProgressBars uses by default. Each builder sizes the root it is given, puts the widget's
 * component on it and hangs the pictures below; the health and build bars share one body, whose
 * fill is handed to the component. The component must sit on the root itself, because
 * ProgressBars::Create looks for it there and discards an object without it.
 */
#include "ui/ProgressBarPrefabs.h"

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/BuildProgressBar.h"
#include "ui/CharacterIcon.h"
#include "ui/FreeSlotIcon.h"
#include "ui/InterfaceBuilder.h"
#include "ui/ProgressBarHolder.h"
#include "ui/ProgressBars.h"
#include "ui/TargetHpProgressBar.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::SceneObject;

// The fill's full size is the widget's own; the frame and the badge stand out of it.
constexpr glm::vec2 kBarSize{120.0f, 16.0f};
// Added on each side: the frame measures 128 by 24 around a bar of 120 by 16.
constexpr float kFrameMargin = 4.0f;
constexpr float kBadgeSize = 44.0f;
const platform::Color kFrameColor{0.07f, 0.06f, 0.05f, 0.88f};
const platform::Color kTrackColor{0.20f, 0.18f, 0.16f, 0.92f};

// The anchor is the centre because ProgressBars::PlaceOver writes positions measured from the
// canvas's centre; with another anchor the widgets would be displaced.
platform::RectTransform& WidgetRoot(SceneObject& p_root, glm::vec2 p_size) {
    auto& rect = p_root.AddComponent<platform::RectTransform>();
    rect.SetAnchor({0.5f, 0.5f});
    rect.sizeDelta = p_size;
    return rect;
}

// Nothing of a widget catches presses.
void PassPresses(SceneObject& p_root) {
    // Reaches just the graphics that exist at the time of the call, so the builders call it last.
    for (platform::Graphic* graphic : p_root.GetComponentsInChildren<platform::Graphic>(true))
        graphic->raycastTarget = false;
}

// The dark frame, the track and the fill growing from the left end, with a lighter band along
// its top; returns the fill.
platform::RectTransform& BarBody(SceneObject& p_parent) {
    platform::UiImage& frame =
        platform::UiFactory::CreateImage(p_parent, "Frame", {0, 0}, kFrameColor);
    auto* frameRect = frame.GetComponent<platform::RectTransform>();
    frameRect->Stretch();
    // On a stretched rectangle the size delta is added to the parent's size, so twice the margin,
    // 8, leaves 4 on each side.
    frameRect->sizeDelta = glm::vec2(2.0f * kFrameMargin);
    platform::UiImage& track =
        platform::UiFactory::CreateImage(p_parent, "Track", {0, 0}, kTrackColor);
    track.GetComponent<platform::RectTransform>()->Stretch();

    platform::UiImage& fill = platform::UiFactory::CreateImage(p_parent, "ProgressBar", kBarSize);
    auto* fillRect = fill.GetComponent<platform::RectTransform>();
    // Anchoring at a single point lets ProgressBars::SetFillSize write the size directly, and the
    // left pivot keeps the left end in place: a fill cut to a width of 60 covers the left half of
    // the track.
    fillRect->anchorMin = fillRect->anchorMax = {0.0f, 0.5f};
    fillRect->pivot = {0.0f, 0.5f};
    fillRect->anchoredPosition = {0.0f, 0.0f};
    platform::UiImage& shine =
        platform::UiFactory::CreateImage(fill.GetSceneObject(), "Shine", {0, 0}, {1, 1, 1, 0.28f});
    auto* shineRect = shine.GetComponent<platform::RectTransform>();
    // Anchored across the fill's whole width with no extra width, the band follows the fill as it
    // shrinks or grows; its height stays at 5.6, which is 0.35 of 16.
    shineRect->anchorMin = {0.0f, 1.0f};
    shineRect->anchorMax = {1.0f, 1.0f};
    shineRect->pivot = {0.5f, 1.0f};
    shineRect->sizeDelta = {0.0f, kBarSize.y * 0.35f};
    return *fillRect;
}

// A badge at the bar's left end, over its frame.
platform::RectTransform& Badge(SceneObject& p_parent, const char* p_name) {
    platform::RectTransform& badge =
        B::Rect(p_parent, p_name, glm::vec2(kBadgeSize), {0.0f, 0.5f}, {-kBadgeSize * 0.3f, 0.0f});
    return badge;
}

void BuildHpBar(SceneObject& p_root) {
    WidgetRoot(p_root, kBarSize);
    auto& bar = p_root.AddComponent<TargetHpProgressBar>();
    bar.ProgressBar = &BarBody(p_root);

    platform::RectTransform& portrait = Badge(p_root, "Portrait");
    SceneObject& icons = portrait.GetSceneObject();
    auto& icon = icons.AddComponent<CharacterIcon>();
    const glm::vec2 size(kBadgeSize);
    icon.Engineer = &B::Picture(icons, "Engineer", "Character1", size).GetSceneObject();
    icon.Builder = &B::Picture(icons, "Builder", "Character2", size).GetSceneObject();
    icon.Carrier = &B::Picture(icons, "Carrier", "Character3", size).GetSceneObject();
    icon.Refresh();
    PassPresses(p_root);
}

void BuildBuildBar(SceneObject& p_root) {
    WidgetRoot(p_root, kBarSize);
    auto& bar = p_root.AddComponent<BuildProgressBar>();
    // The body and the clock hang under the holder and not the root, so switching that one object
    // off hides them while the root stays active.
    platform::RectTransform& holder = B::Fill(p_root, "Holder");
    holder.GetSceneObject().AddComponent<ProgressBarHolder>();
    bar.ProgressBar = &BarBody(holder.GetSceneObject());
    platform::RectTransform& badge = Badge(holder.GetSceneObject(), "Clock");
    B::Picture(badge.GetSceneObject(), "Icon", "Clock", glm::vec2(kBadgeSize));
    PassPresses(p_root);
}

// A faint tower over the slot's pad, lighter than a built one's model.
void BuildFreeSlotIcon(SceneObject& p_root) {
    WidgetRoot(p_root, {52.0f, 52.0f});
    p_root.AddComponent<FreeSlotIcon>();
    B::Picture(p_root, "Icon", "Tower1", {52.0f, 52.0f}).color = {1.0f, 1.0f, 1.0f, 0.7f};
    PassPresses(p_root);
}

}  // namespace

void ProgressBarPrefabs::Register(platform::Resources& p_resources) {
    // A template already registered under this path is kept, so one supplied beforehand takes
    // precedence and a second call changes nothing.
    if (!p_resources.HasPrefab(ProgressBars::kDefaultHpBarTemplate))
        p_resources.RegisterPrefab(ProgressBars::kDefaultHpBarTemplate, BuildHpBar);
    if (!p_resources.HasPrefab(ProgressBars::kDefaultBuildBarTemplate))
        p_resources.RegisterPrefab(ProgressBars::kDefaultBuildBarTemplate, BuildBuildBar);
    if (!p_resources.HasPrefab(ProgressBars::kDefaultFreeSlotIconTemplate))
        p_resources.RegisterPrefab(ProgressBars::kDefaultFreeSlotIconTemplate, BuildFreeSlotIcon);
}

ProgressBars& ProgressBarPrefabs::BuildLayer(SceneObject& p_canvas) {
    platform::RectTransform& layer = B::Fill(p_canvas, "ProgressBars");
    return layer.GetSceneObject().AddComponent<ProgressBars>();
}

}  // namespace game
