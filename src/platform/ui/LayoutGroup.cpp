/*
 * Holds the steps layout groups share: ApplyLayout measures the padded area, gathers the children
 * and passes both to the subclass's Arrange, which positions them through AlignedCorner and Place.
 * Arrange measures y downwards from the top; Place converts that to upward y.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void LayoutGroup::ApplyLayout() {
    const std::optional<glm::vec2> inner = InnerSize();
    if (!inner)
        return;
    const std::vector<RectTransform*> children = LayoutChildren();
    // Arrange implementations rely on a non-empty list: the horizontal one computes size() - 1,
    // which would wrap around at zero.
    if (!children.empty())
        Arrange(children, *inner);
}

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

std::optional<glm::vec2> LayoutGroup::InnerSize() const {
    const auto* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect)
        return std::nullopt;
    return rect->GetSize() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

glm::vec2 LayoutGroup::AlignedCorner(glm::vec2 p_block, glm::vec2 p_inner) const {
    // Reads the alignment's value as a cell of a 3x3 grid, row by row: 5 is column 2, row 1,
    // giving factors (1, 0.5).
    const int index = static_cast<int>(childAlignment);
    const glm::vec2 factors{static_cast<float>(index % 3) * 0.5f,
                            static_cast<float>(index / 3) * 0.5f};
    return glm::vec2(padding.left, padding.top) + (p_inner - p_block) * factors;
}

void LayoutGroup::Place(RectTransform& p_child, glm::vec2 p_topLeft, glm::vec2 p_size) {
    p_child.anchorMin = p_child.anchorMax = glm::vec2(0.0f, 1.0f);
    p_child.sizeDelta = p_size;
    // The position is that of the pivot: a 100x40 child with a centred pivot and top-left (10, 20)
    // gets (60, -40).
    p_child.anchoredPosition = {p_topLeft.x + p_child.pivot.x * p_size.x,
                                -(p_topLeft.y + (1.0f - p_child.pivot.y) * p_size.y)};
}

}  // namespace platform
