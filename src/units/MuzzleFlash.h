#pragma once
// On a tower's model: the flash at its muzzle and the kick of its gun when the tower fires.
// The tower calls Fire; the flash shows for a few frames and the gun slides back along the
// model's -z and returns.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

namespace game {

class MuzzleFlash : public platform::Component {
public:
    // Shown while the flash lasts; hidden otherwise. May be unset.
    platform::Handle<platform::SceneObject> Flash;
    // Pushed back by Kick at the shot and eased home over Recover. May be unset.
    platform::Handle<platform::SceneObject> Gun;
    float FlashTime = 0.07f;  // seconds, about four frames
    float Kick = 0.12f;       // world units along the gun's -z
    float Recover = 0.18f;    // seconds

    void Awake() override;
    void Update() override;
    // Starts the flash and the kick again from the beginning.
    void Fire();

    bool IsFlashing() const { return _flashLeft > 0.0f; }
    // How far back the gun is now, 0 at rest.
    float KickNow() const;

private:
    void Prepare();
    void Show(bool p_flash);

    float _flashLeft = 0.0f;
    float _recoverLeft = 0.0f;
    glm::vec3 _gunRest{0.0f};
    bool _hasRest = false;
};

}  // namespace game
