#pragma once
// Lays the children out in equal cells, left to right and then top to bottom.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    // Flexible fits as many columns as the padded width holds (at least one).
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // The number of columns the layout uses for p_childCount children.
    int ColumnCount(int p_childCount) const;

protected:
    void Arrange(const std::vector<RectTransform*>& p_children, glm::vec2 p_inner) override;
};

}  // namespace platform
