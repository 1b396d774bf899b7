#pragma once
// The panel of one playable character on the in-level screen: its portrait, a health bar, a
// marker shown while it works and an info box. The controller shakes it when the character
// refuses a command.
#include <glm/glm.hpp>

#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"
#include "units/UnitsFwd.h"

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

namespace game {

class AppController;

class CharacterPanel : public InjectableBehaviour<AppController> {
public:
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr float kShakeStrength = 30.0f;
    static constexpr int kShakeVibrato = 5;
    static constexpr float kShakeRandomness = 90.0f;

    int DefId = 0;  // 1 engineer, 2 builder, 3 carrier
    platform::Handle<platform::RectTransform> ProgressImage;
    platform::Handle<platform::SceneObject> BusyImage;
    platform::Handle<platform::SceneObject> Info;

    // Remembers its resting place and the bar's full width, hides the busy marker and gives
    // its portrait the panel's id.
    void Start() override;
    // While a level is loaded: the busy marker and the health bar follow the character.
    void Update() override;

    void Shake();
    void ToggleInfo();
    void HideInfo();

    float FullWidth() const { return _width; }

private:
    PlayableCharacter* FindCharacter();

    float _width = 0.0f;
    platform::Handle<PlayableCharacter> _playableCharacter;
    glm::vec2 _anchoredPos{0.0f};
    bool _started = false;
};

}  // namespace game
