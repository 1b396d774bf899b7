/*
 * Fills a grid with one button per key of a definition sheet and passes the pressed id to the
 * caller's callback. ShowTowers and ShowBlockers pick the sheet, and Show clears the old rows and
 * makes new ones from the prefab. A press arms a countdown that Update runs down to Close. Build
 * lays out the window and registers the prefab Show depends on, so it has to run before a listing
 * that uses the default template.
 */
#include "ui/DebugPanel.h"

#include <vector>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "level/LevelLoader.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "ui/InterfaceBuilder.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;

// The caption "0" is only a filler: Show overwrites it with the id. The root has the size of a
// grid cell, and the button stretches to follow it.
void BuildButton(platform::SceneObject& p_root) {
    auto& rect = p_root.AddComponent<platform::RectTransform>();
    rect.sizeDelta = {140.0f, 90.0f};
    platform::Button& button = B::Button(p_root, "Button", {140.0f, 90.0f}, "Images/ButtonBlue",
                                         {0.5f, 0.5f}, {0, 0}, "0", 44.0f);
    button.GetComponent<platform::RectTransform>()->Stretch();
}

}  // namespace

void DebugPanel::Update() {
    if (kKeyEnabled && GetEngine().GetInput().GetKeyDown(kKey))
        OnKey();
    // The press's own frame does not count: the panel stays up for the next one.
    if (_deactivate <= 0 || GetEngine().GetTime().frameCount == _pressedFrame)
        return;
    // A press in frame 100 sets the count to 2; frame 101 lowers it to 1, and frame 102 reaches 0
    // and closes the panel.
    if (--_deactivate == 0)
        Close();
}

void DebugPanel::OnKey() {
    if (IsShown()) {
        Close();
        return;
    }
    // The key opens the list only over a loaded level, but the branch above closes it at any time.
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    if (!loader || !loader->Level())
        return;
    platform::Engine& engine = GetEngine();
    // The controller is looked up when a button is pressed, not when the list opens, so the press
    // goes to the one that exists by then.
    ShowBlockers([&engine](int p_id) {
        platform::Log::Info("Debug panel: blocker " + std::to_string(p_id));
        // A build waiting for its blocker takes it; otherwise the choice is only logged.
        if (LevelSceneBehaviour* controller = LevelSceneBehaviour::Instance(engine);
            controller && controller->HasBlockerSelectedCallback())
            controller->BlockerSelected(p_id);
    });
}

void DebugPanel::ShowTowers(Callback p_callback) {
    AppController* controller = app();
    if (auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr)
        Show(definitions->Tower, std::move(p_callback));
}

void DebugPanel::ShowBlockers(Callback p_callback) {
    AppController* controller = app();
    if (auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr)
        Show(definitions->Blockers, std::move(p_callback));
}

// A new listing replaces the old one entirely, rows and callback alike.
void DebugPanel::Show(const Definition& p_sheet, Callback p_callback) {
    platform::SceneObject* panel = TowerPanel.Get();
    if (!panel) {
        platform::Log::Error("DebugPanel: no TowerPanel to list the ids in");
        return;
    }
    // The first child has to leave the container before the clearing below, which destroys
    // whatever is still in it. The handle is then set, so later listings skip this step and treat
    // their first child as an ordinary row.
    if (!_towerPanelButton && !panel->Children().empty()) {
        platform::SceneObject& first = *panel->Children().front();
        first.SetActive(false);
        first.SetParent(&GetSceneObject(), false);
        _towerPanelButton = &first;
    }
    // Handles are gathered first, since destroying a child while walking Children() would change
    // the list being walked.
    std::vector<platform::Handle<platform::SceneObject>> old;
    for (const auto& child : panel->Children())
        old.emplace_back(child.get());
    for (auto& child : old) {
        if (platform::SceneObject* object = child.Get())
            GetEngine().DestroyImmediate(*object);
    }
    // Shown first, so the rows come to life as they are made.
    if (platform::SceneObject* window = Panel.Get())
        window->SetActive(true);
    panel->SetActive(true);
    // All the rows share one callback object, which lives as long as some row's click handler
    // holds it.
    auto shared = std::make_shared<Callback>(std::move(p_callback));
    platform::Handle<DebugPanel> self(this);
    for (int id : p_sheet.GetKeys()) {
        platform::SceneObject* row = GetEngine().GetResources().Instantiate(ButtonTemplate, panel);
        platform::Button* button = row ? row->GetComponentInChildren<platform::Button>() : nullptr;
        // The template is the same for every id, so a failure would repeat on each; the loop stops
        // at the first, with one log entry and the unusable row removed.
        if (!button) {
            platform::Log::Error("DebugPanel: the template \"" + ButtonTemplate +
                                 "\" makes no button");
            if (row)
                GetEngine().DestroyImmediate(*row);
            break;
        }
        row->SetName(std::to_string(id));
        if (auto* caption = row->GetComponentInChildren<platform::TextWithShadow>())
            caption->SetText(std::to_string(id));
        button->OnClick.Add(*this, [self, shared, id] {
            DebugPanel* panel = self.Get();
            if (!panel)
                return;
            // Armed before the callback is called, so the panel closes even when the callback is
            // empty.
            panel->_deactivate = 2;
            panel->_pressedFrame = panel->GetEngine().GetTime().frameCount;
            if (*shared)
                (*shared)(id);
        });
    }
}

void DebugPanel::Close() {
    if (platform::SceneObject* window = Panel.Get())
        window->SetActive(false);
    if (platform::SceneObject* panel = TowerPanel.Get())
        panel->SetActive(false);
}

bool DebugPanel::IsShown() const {
    const platform::SceneObject* window = Panel.Get();
    return window && window->IsActiveSelf();
}

DebugPanel& DebugPanel::Build(platform::SceneObject& p_canvas) {
    platform::Resources& resources = p_canvas.GetEngine().GetResources();
    if (!resources.HasPrefab(kButtonTemplate))
        resources.RegisterPrefab(kButtonTemplate, BuildButton);
    // The component sits on the holder, which stays active while the window inside it is hidden;
    // Update can therefore still see the key.
    platform::RectTransform& holder = B::Fill(p_canvas, "DebugPanel");
    platform::RectTransform& window = B::Panel(holder.GetSceneObject(), "Panel", {520.0f, 760.0f},
                                               {1.0f, 0.5f}, {-300.0f, 0.0f}, B::kPanelDark);
    B::ShadowText(window.GetSceneObject(), "Title", "Debug", 48.0f, {400, 70}, {0.5f, 1.0f},
                  {0, -60});
    platform::RectTransform& list =
        B::Rect(window.GetSceneObject(), "TowerPanel", {460.0f, 620.0f}, {0.5f, 0.5f}, {0, -40});
    auto& grid = list.GetSceneObject().AddComponent<platform::GridLayoutGroup>();
    // Three cells across take 3 * 140 + 2 * 10 = 440 of the list's 460, and six down take 6 * 90 +
    // 5 * 10 = 590 of its 620.
    grid.cellSize = {140.0f, 90.0f};
    grid.spacing = {10.0f, 10.0f};
    // This instance is the first child that Show later takes out and keeps.
    resources.Instantiate(kButtonTemplate, &list.GetSceneObject());
    auto& panel = holder.GetSceneObject().AddComponent<DebugPanel>();
    panel.Panel = &window.GetSceneObject();
    panel.TowerPanel = &list.GetSceneObject();
    window.GetSceneObject().SetActive(false);
    return panel;
}

}  // namespace game
