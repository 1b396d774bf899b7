/*
 * Replaces the object's local position at Start with a random x and z at height 0, if RandomOffset
 * is set.
 */
#include "units/CharacterOffset.h"

#include "platform/Engine.h"

namespace game {

void CharacterOffset::Start() {
    if (!RandomOffset)
        return;
    platform::Random& random = GetEngine().GetRandom();
    const float a = random.Range(-kMaxOffset, kMaxOffset);
    const float b = random.Range(-kMaxOffset, kMaxOffset);
    GetTransform().localPosition = {a, 0.0f, b};
}

}  // namespace game
