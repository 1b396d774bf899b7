/*
 * Creates one icon per level, shows which are locked, and moves the row to the player's level.
 * Icons are made on first need, from Awake, LevelIcons or Draw, whichever first finds the scroll
 * content. OnOpen draws the state and then sets the pictures from the level sheet. Icon clicks are
 * passed on through the screen's own OnLevelClicked.
 */
#include "ui/HomeScreen.h"

#include <algorithm>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progression/ModelsExtension.h"
#include "ui/LevelIcon.h"

namespace game {

void HomeScreen::Awake() {
    CreateIcons();
}

const std::vector<platform::Handle<LevelIcon>>& HomeScreen::LevelIcons() {
    CreateIcons();
    return _levelIcons;
}

void HomeScreen::CreateIcons() {
    if (_created)
        return;
    platform::RectTransform* content = ScrollContent.Get();
    if (!content)
        return;
    // Set only once the content exists, so an earlier call can be repeated, but before the loop,
    // so a broken template is reported once and not tried again at every draw.
    _created = true;
    platform::Resources& resources = GetEngine().GetResources();
    for (int i = 0; i < kLevelCount; ++i) {
        platform::SceneObject* object =
            resources.Instantiate(LevelIconTemplate, &content->GetSceneObject());
        LevelIcon* icon = object ? object->GetComponent<LevelIcon>() : nullptr;
        if (!icon) {
            platform::Log::Error("HomeScreen: the template \"" + LevelIconTemplate +
                                 "\" makes no level icon");
            if (object)
                object->Destroy();
            return;
        }
        // Named by level, so that a path can tell the icons apart ("Level3/Button").
        object->SetName("Level" + std::to_string(i + 1));
        icon->OnLevelClicked.Add(this, &HomeScreen::OnIconClicked);
        _levelIcons.emplace_back(icon);
    }
}

void HomeScreen::OnIconClicked(int p_id) {
    OnLevelClicked.Raise(p_id);
}

void HomeScreen::Draw() {
    CreateIcons();
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // A level is locked while CurrentLevel is below its id: at 3, levels 1 to 3 are open and 4 is
    // locked. Without the models the value is 0 and every level is locked.
    const int currentLevel = models ? models->Level.CurrentLevel : 0;
    for (size_t i = 0; i < _levelIcons.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        if (LevelIcon* icon = _levelIcons[i].Get())
            icon->Init(id, currentLevel < id);
    }
    SnapTo(currentLevel);

    platform::Handle<platform::ScrollRect> view = LevelsScrollView;
    auto enable = [view] {
        if (platform::ScrollRect* scroll = view.Get())
            scroll->SetEnabled(true);
    };
    // Drawing again cancels the call still waiting, so that only the latest one enables the
    // scroll.
    if (_enableScroll)
        _enableScroll->Kill(false);
    auto* delayed = controller ? controller->GetExtension<DelayedCall>() : nullptr;
    _enableScroll = delayed ? delayed->To(enable, kScrollEnableDelay) : nullptr;
    // With no delayed call to wait for, the scroll is enabled at once; otherwise it would stay
    // off.
    if (!_enableScroll)
        enable();
}

void HomeScreen::SnapTo(int p_index) {
    platform::RectTransform* content = ScrollContent.Get();
    if (!content)
        return;
    const int count = static_cast<int>(LevelIcons().size());
    if (count == 0)
        return;
    // Keeps the row from moving past either end. With 11 levels the range is 5 to 8: level 2 snaps
    // as 5, level 6 as 6 and level 11 as 8. The upper bound is applied last, so it wins if there
    // are too few icons for both.
    const int k = std::min(std::max(p_index, kSnapFirst), count - kSnapFromEnd);
    content->anchoredPosition = {kSnapOrigin - kSnapStep * static_cast<float>(k), 0.0f};
}

void HomeScreen::OnOpen() {
    Draw();
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions)
        return;
    for (size_t i = 0; i < _levelIcons.size(); ++i) {
        // Sheet ids start at 1, so the icon at index 0 takes the picture of level 1.
        if (LevelIcon* icon = _levelIcons[i].Get())
            icon->SetImage(definitions->Level.GetValue(static_cast<int>(i) + 1, Columns::Image));
    }
}

}  // namespace game
