/*
 * Puts the rectangle back at rest and kills its running tweens before shaking it, so that repeated
 * calls do not pile up.
 */
#include "ui/TileShake.h"

#include "platform/SceneObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"

namespace game::TileShake {

void Shake(platform::RectTransform& p_rect, glm::vec2 p_rest) {
    p_rect.anchoredPosition = p_rest;
    auto& tweens = p_rect.GetEngine().Service<platform::TweenService>();
    tweens.Kill(p_rect);
    tweens.ShakeAnchorPos(p_rect, kSeconds, kStrength, kVibrato, kRandomness, false, true);
}

}  // namespace game::TileShake
