/*
 * Creates and removes the widgets over the current level, driven by the level's events.
 * OnLevelLoaded stores the level and subscribes; spawn, build and generation events then make
 * widgets through Create, and the kill and build-end events take them away. DropLevel undoes all
 * of this, both for unloading and for a change of level. Level and widgets are held by handles
 * that can outlive their objects, so the code tests them before use. PlaceOver and SetFillSize are
 * helpers for positioning and sizing the widgets.
 */
#include "ui/ProgressBars.h"

#include <algorithm>

#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/BuildProgressBar.h"
#include "ui/FreeSlotIcon.h"
#include "ui/TargetHpProgressBar.h"
#include "units/ITargetable.h"
#include "units/PlayableCharacter.h"

namespace game {
namespace {

// Destroys every widget of the list and empties it.
template <class T>
void DestroyAll(std::vector<platform::Handle<T>>& p_widgets) {
    for (auto& widget : p_widgets) {
        if (T* live = widget.Get())
            live->GetSceneObject().Destroy();
    }
    p_widgets.clear();
}

// Takes the first widget that p_match accepts out of the list and destroys it.
template <class T, class F>
void DestroyFirst(std::vector<platform::Handle<T>>& p_widgets, F&& p_match) {
    for (auto it = p_widgets.begin(); it != p_widgets.end(); ++it) {
        // The pointer is taken before the erase, which invalidates the iterator and the handle it
        // refers to. Dead entries are passed over and stay in the list until it is cleared.
        T* widget = it->Get();
        if (widget && p_match(*widget)) {
            p_widgets.erase(it);
            widget->GetSceneObject().Destroy();
            return;
        }
    }
}

}  // namespace

void ProgressBars::Awake() {
    Level::OnLevelLoaded(GetEngine()).Add(this, &ProgressBars::OnLevelLoaded);
    GetSceneObject().SetActive(false);
}

void ProgressBars::OnDestroy() {
    Level::OnLevelLoaded(GetEngine()).Remove(this, &ProgressBars::OnLevelLoaded);
    if (game::Level* level = _level.Get())
        Unsubscribe(*level);
    _level.Reset();
    _hpProgressBars.clear();
    _buildBars.clear();
    _freeSlotIcons.clear();
}

// Each handler added here needs its counterpart in Unsubscribe; one left out would still be
// registered after the layer has dropped the level.
void ProgressBars::Subscribe(game::Level& p_level) {
    p_level.OnLevelUnloaded.Add(this, &ProgressBars::OnLevelUnloaded);
    p_level.OnTargetableSpawned.Add(this, &ProgressBars::OnTargetableSpawned);
    p_level.OnTargetableKilled.Add(this, &ProgressBars::OnTargetableKilled);
    p_level.OnBuildStarted.Add(this, &ProgressBars::OnBuildStarted);
    p_level.OnBuildEnded.Add(this, &ProgressBars::OnBuildEnded);
    p_level.OnLevelGenerated.Add(this, &ProgressBars::OnLevelGenerated);
}

void ProgressBars::Unsubscribe(game::Level& p_level) {
    p_level.OnLevelUnloaded.Remove(this, &ProgressBars::OnLevelUnloaded);
    p_level.OnTargetableSpawned.Remove(this, &ProgressBars::OnTargetableSpawned);
    p_level.OnTargetableKilled.Remove(this, &ProgressBars::OnTargetableKilled);
    p_level.OnBuildStarted.Remove(this, &ProgressBars::OnBuildStarted);
    p_level.OnBuildEnded.Remove(this, &ProgressBars::OnBuildEnded);
    p_level.OnLevelGenerated.Remove(this, &ProgressBars::OnLevelGenerated);
}

void ProgressBars::OnLevelLoaded(game::Level& p_level) {
    // Loading the same level again must not subscribe a second time, which would make two widgets
    // per event.
    if (_level.Is(&p_level))
        return;
    // A level that went without being unloaded takes its widgets along.
    DropLevel();
    _level = platform::Handle<game::Level>(&p_level);
    Subscribe(p_level);
    GetSceneObject().SetActive(true);
}

template <class T>
T* ProgressBars::Create(const std::string& p_template) {
    // The widget becomes a child of the layer. The result is null when the path gives no object or
    // the object lacks a T; such an object is destroyed at once, so no stray picture stays on the
    // layer. Callers must test the result.
    platform::SceneObject* object =
        GetEngine().GetResources().Instantiate(p_template, &GetSceneObject());
    T* widget = object ? object->GetComponent<T>() : nullptr;
    if (!widget) {
        platform::Log::Error("ProgressBars: the template \"" + p_template + "\" makes no " +
                             (object ? "widget of its kind" : "object"));
        if (object)
            GetEngine().DestroyImmediate(*object);
    }
    return widget;
}

void ProgressBars::OnLevelGenerated() {
    game::Level* level = _level.Get();
    if (!level)
        return;
    for (const auto& cell : level->TowerSlots) {
        auto* icon = Create<game::FreeSlotIcon>(FreeSlotIcon);
        // The remaining slots use the same template, so stopping here logs one error and not one
        // per slot.
        if (!icon)
            return;
        _freeSlotIcons.emplace_back(icon);
        icon->GameCell = cell;
        icon->Prepare();
    }
}

void ProgressBars::OnTargetableSpawned(ITargetable& p_target) {
    platform::Handle<ITargetable> target = ITargetable::HandleOf(&p_target);
    if (!target) {
        platform::Log::Warning("ProgressBars: a target that is no scene component gets no bar");
        return;
    }
    auto* bar = Create<TargetHpProgressBar>(TargetHpProgressBarTemplate);
    if (!bar)
        return;
    _hpProgressBars.emplace_back(bar);
    // Set before Prepare, which takes no arguments.
    bar->Target = target;
    bar->Prepare();
}

void ProgressBars::OnTargetableKilled(ITargetable& p_target) {
    const platform::Handle<ITargetable> target = ITargetable::HandleOf(&p_target);
    DestroyFirst(_hpProgressBars,
                 [&](const TargetHpProgressBar& p_bar) { return p_bar.Target == target; });
}

void ProgressBars::OnBuildStarted(PlayableCharacter& p_character, GameCell& p_gameCell) {
    // The engineer's bars are never ended; one left on this cell would show this build too.
    DestroyFirst(_buildBars, [&](const game::BuildProgressBar& p_bar) {
        return p_bar.TargetCell.Is(&p_gameCell);
    });
    auto* bar = Create<game::BuildProgressBar>(BuildProgressBar);
    if (!bar)
        return;
    _buildBars.emplace_back(bar);
    bar->TargetCharacter = platform::Handle<Character>(&p_character);
    bar->TargetCell = platform::Handle<GameCell>(&p_gameCell);
    bar->Prepare();
}

void ProgressBars::OnBuildEnded(PlayableCharacter& p_character, GameCell&) {
    DestroyFirst(_buildBars, [&](const game::BuildProgressBar& p_bar) {
        // Matched by character, so the cell argument goes unused.
        return p_bar.TargetCharacter.Is(&p_character);
    });
}

void ProgressBars::DropLevel() {
    // The level may be gone already; then there is nothing to unsubscribe from, but its widgets
    // still have to go.
    if (game::Level* level = _level.Get())
        Unsubscribe(*level);
    _level.Reset();
    DestroyAll(_hpProgressBars);
    DestroyAll(_buildBars);
    DestroyAll(_freeSlotIcons);
}

void ProgressBars::OnLevelUnloaded() {
    DropLevel();
    GetSceneObject().SetActive(false);
}

glm::vec2 ProgressBars::AnchoredPosition(const glm::vec3& p_viewport, glm::vec2 p_canvasSize,
                                         float p_rise) {
    const float w = p_canvasSize.x;
    const float h = p_canvasSize.y;
    // Viewport coordinates run from 0 to 1 across the canvas. On a canvas of 1000 by 600, a point
    // at (0.75, 0.5) with a rise of 100 gives (750 - 500, 300 - 300 + 100) = (250, 100).
    return {p_viewport.x * w - w / 2.0f, p_viewport.y * h - h / 2.0f + p_rise};
}

bool ProgressBars::PlaceOver(platform::RectTransform& p_widget,
                             const platform::Canvas* p_rootCanvas, const glm::vec3& p_world,
                             float p_rise) {
    glm::vec3 viewport;
    // The viewport point has no value until the projection succeeds, so failure must return before
    // it is read.
    if (!p_rootCanvas || !_projection.WorldToViewport(GetEngine(), p_world, viewport))
        return false;
    p_widget.anchoredPosition = AnchoredPosition(viewport, p_rootCanvas->GetSize(), p_rise);
    return true;
}

void ProgressBars::SetFillSize(platform::RectTransform& p_fill, glm::vec2 p_size) {
    // With both anchors at one point the size delta is the size itself; with spread anchors it is
    // a difference from the anchored area, so SetSize is used instead.
    if (p_fill.anchorMin == p_fill.anchorMax)
        p_fill.sizeDelta = p_size;
    else
        p_fill.SetSize(p_size);
}

}  // namespace game
