/*
 * Mirrors the state of one playable character on its panel. Start records the layout values that
 * later calls depend on, then Update looks the character up through the loaded level and refreshes
 * the busy marker and health bar every frame. The shake and the info box work without a character.
 */
#include "ui/CharacterPanel.h"

#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"
#include "ui/CharacterIcon.h"
#include "units/PlayableCharacter.h"

namespace game {

void CharacterPanel::Start() {
    if (auto* rect = GetComponent<platform::RectTransform>())
        _anchoredPos = rect->anchoredPosition;
    if (platform::SceneObject* busy = BusyImage.Get())
        busy->SetActive(false);
    // Update overwrites the bar's width, so the full width has to be read here, before the first
    // resize.
    if (platform::RectTransform* bar = ProgressImage.Get())
        _width = bar->GetSize().x;
    if (auto* icon = GetSceneObject().GetComponentInChildren<CharacterIcon>(true))
        icon->SetId(DefId);
    _started = true;
}

// Keeps the character in a handle and asks the level again whenever that handle is empty. A failed
// search stores an empty handle, so the next frame simply tries again.
PlayableCharacter* CharacterPanel::FindCharacter() {
    if (PlayableCharacter* known = _playableCharacter.Get())
        return known;
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    game::Level* level = loader ? loader->Level() : nullptr;
    if (!level)
        return nullptr;
    PlayableCharacter* found = level->GetPlayableCharacter(DefId);
    _playableCharacter = platform::Handle<PlayableCharacter>(found);
    return found;
}

void CharacterPanel::Update() {
    // FindCharacter returns a known character without looking at the level, so the check for a
    // loaded level has to come first.
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    if (!loader || !loader->Level())
        return;
    PlayableCharacter* character = FindCharacter();
    if (!character)
        return;
    if (platform::SceneObject* busy = BusyImage.Get())
        busy->SetActive(!character->IsIdle());
    if (platform::RectTransform* bar = ProgressImage.Get()) {
        // A full width of 200 with 30 of 120 health gives 50. A maximum of zero would mean a
        // division by zero, so the bar is then empty.
        const float maxHp = character->MaxHP();
        bar->SetWidth(maxHp == 0.0f ? 0.0f : _width * character->HP() / maxHp);
    }
}

void CharacterPanel::Shake() {
    auto* rect = GetComponent<platform::RectTransform>();
    if (!rect)
        return;
    if (!_started)
        _anchoredPos = rect->anchoredPosition;
    // Going back to rest and ending the running tween keeps quick repeated shakes from starting at
    // a displaced position and moving the panel away.
    rect->anchoredPosition = _anchoredPos;
    auto& tweens = GetEngine().Service<platform::TweenService>();
    tweens.Kill(*rect);
    tweens.ShakeAnchorPos(*rect, kShakeSeconds, glm::vec2(kShakeStrength), kShakeVibrato,
                          kShakeRandomness, false, true);
}

void CharacterPanel::ToggleInfo() {
    if (platform::SceneObject* info = Info.Get())
        info->SetActive(!info->IsActiveSelf());
}

void CharacterPanel::HideInfo() {
    if (platform::SceneObject* info = Info.Get())
        info->SetActive(false);
}

}  // namespace game
