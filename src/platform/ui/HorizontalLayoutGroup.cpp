#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void HorizontalLayoutGroup::Arrange(const std::vector<RectTransform*>& p_children,
                                    glm::vec2 p_inner) {
    std::vector<glm::vec2> sizes;
    sizes.reserve(p_children.size());
    float total = spacing * static_cast<float>(p_children.size() - 1);
    for (const RectTransform* child : p_children) {
        sizes.push_back(child->GetSize());
        total += sizes.back().x;
    }
    // The row aligns as one block along x; each child aligns on its own along y.
    float x = AlignedCorner({total, 0.0f}, p_inner).x;
    for (size_t i = 0; i < p_children.size(); ++i) {
        const float y = AlignedCorner(sizes[i], p_inner).y;
        Place(*p_children[i], {x, y}, sizes[i]);
        x += sizes[i].x + spacing;
    }
}

}  // namespace platform
