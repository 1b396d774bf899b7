/*
 * Two countdowns, one for the flash object and one for the gun's recoil, are set together by Fire
 * and run down in Update. The gun is placed from its stored rest position each time, so shots
 * fired during a recoil restart it without pushing the gun further back.
 */
#include "units/MuzzleFlash.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {

void MuzzleFlash::Awake() {
    Prepare();
    Show(false);
}

void MuzzleFlash::Prepare() {
    // A prefab may set Gun after this component woke.
    if (_hasRest)
        return;
    // Read once, before the first kick moves the gun; a later reading could take a kicked position
    // for the rest.
    if (platform::SceneObject* gun = Gun.Get()) {
        _gunRest = gun->GetTransform().localPosition;
        _hasRest = true;
    }
}

void MuzzleFlash::Fire() {
    Prepare();
    _flashLeft = FlashTime;
    _recoverLeft = Recover;
    Show(true);
    if (platform::SceneObject* gun = Gun.Get())
        gun->GetTransform().localPosition = _gunRest - glm::vec3(0.0f, 0.0f, KickNow());
}

float MuzzleFlash::KickNow() const {
    if (!(Recover > 0.0f) || _recoverLeft <= 0.0f)
        return 0.0f;
    // Out at once, home on an ease-out.
    const float left = std::clamp(_recoverLeft / Recover, 0.0f, 1.0f);
    // Squaring makes the return quick at first and slow near the end: with Kick 0.12 and half of
    // Recover left, the offset is 0.12 x 0.25 = 0.03.
    return Kick * left * left;
}

void MuzzleFlash::Update() {
    if (_flashLeft <= 0.0f && _recoverLeft <= 0.0f)
        return;
    const float dt = GetEngine().GetTime().deltaTime;
    if (_flashLeft > 0.0f) {
        _flashLeft -= dt;
        if (_flashLeft <= 0.0f)
            Show(false);
    }
    if (_recoverLeft > 0.0f) {
        // The last step may go to zero or below; KickNow then gives 0 and the gun lands exactly on
        // its rest.
        _recoverLeft -= dt;
        if (platform::SceneObject* gun = Gun.Get())
            gun->GetTransform().localPosition = _gunRest - glm::vec3(0.0f, 0.0f, KickNow());
    }
}

void MuzzleFlash::Show(bool p_flash) {
    if (platform::SceneObject* flash = Flash.Get())
        flash->SetActive(p_flash);
}

}  // namespace game
