#include "platform/ui/LayoutGroup.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : GetSceneObject().Children()) {
        if (!child->IsActiveSelf())
            continue;
        if (auto* rect = child->GetComponent<RectTransform>())
            out.push_back(rect);
    }
    return out;
}

glm::vec2 LayoutGroup::AlignmentFactors() const {
    const int index = static_cast<int>(childAlignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void LayoutGroup::Place(RectTransform& p_child, glm::vec2 p_topLeft, glm::vec2 p_size) {
    p_child.anchorMin = p_child.anchorMax = glm::vec2(0.0f, 1.0f);
    p_child.sizeDelta = p_size;
    p_child.anchoredPosition = {p_topLeft.x + p_child.pivot.x * p_size.x,
                                -(p_topLeft.y + (1.0f - p_child.pivot.y) * p_size.y)};
}

}  // namespace platform
