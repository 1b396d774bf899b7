/*
 * Records where an effect's children start, then places them each frame from that record and the
 * age, so errors do not build up.
 */
#include "content/EffectBurst.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace content {

void EffectBurst::Start() {
    _pieces.clear();
    for (const auto& child : GetSceneObject().Children())
        _pieces.push_back({child->GetTransform().localPosition, child->GetTransform().localScale});
}

void EffectBurst::Update() {
    _age += GetEngine().GetTime().deltaTime;
    // A zero or negative Duration counts as finished, which avoids the division and hides the
    // pieces at once.
    const float t = Duration > 0.0f ? std::clamp(_age / Duration, 0.0f, 1.0f) : 1.0f;
    // Fast out, slowing down.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    const auto& children = GetSceneObject().Children();
    for (std::size_t i = 0; i < children.size() && i < _pieces.size(); ++i) {
        platform::Transform& transform = children[i]->GetTransform();
        // Height is multiplied too: with Spread 2, a piece starting at y = 0.3 ends at 0.9 plus
        // Rise.
        transform.localPosition =
            _pieces[i].start * (1.0f + Spread * out) + glm::vec3(0.0f, Rise * out, 0.0f);
        transform.localScale = _pieces[i].scale * (1.0f - t);
    }
}

}  // namespace content
