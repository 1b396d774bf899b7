#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void HorizontalLayoutGroup::ApplyLayout() {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    const auto children = LayoutChildren();
    if (children.empty())
        return;
    std::vector<glm::vec2> sizes;
    sizes.reserve(children.size());
    float total = spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* child : children) {
        sizes.push_back(child->GetSize());
        total += sizes.back().x;
    }
    const glm::vec2 inner =
        rect->GetSize() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::vec2 align = AlignmentFactors();
    float x = padding.left + (inner.x - total) * align.x;
    for (size_t i = 0; i < children.size(); ++i) {
        const float y = padding.top + (inner.y - sizes[i].y) * align.y;
        Place(*children[i], {x, y}, sizes[i]);
        x += sizes[i].x + spacing;
    }
}

}  // namespace platform
