#pragma once
// Lays the children out in one row, left to right, each at its own size.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;

protected:
    void Arrange(const std::vector<RectTransform*>& p_children, glm::vec2 p_inner) override;
};

}  // namespace platform
