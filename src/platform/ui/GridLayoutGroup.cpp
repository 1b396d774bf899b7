/*
 * Picks a column count from the constraint, then places the children row by row in cells of one
 * block, which is aligned as a whole in the padded rectangle.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace platform {

int GridLayoutGroup::ColumnCount(int p_childCount) const {
    const int count = std::max(1, p_childCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounds up: 7 children in 3 rows need 3 columns. Rows still fill first, so 4 children
            // get 2 columns and take only 2 of the 3 rows.
            return (count + rows - 1) / rows;
        }
        case Constraint::Flexible:
            break;
    }
    const float width = InnerSize().value_or(glm::vec2(0.0f)).x;
    // Each column but the last carries a gap, so one spacing is added to the width: 320 units with
    // cells of 100 and gaps of 10 fit 330 / 110 = 3.
    const float step = cellSize.x + spacing.x;
    if (step <= 0.0f)
        return count;
    // A small tolerance so that an exact fit is not lost to rounding.
    const int fit = static_cast<int>(std::floor((width + spacing.x + 0.001f) / step));
    return std::clamp(fit, 1, count);
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& p_children, glm::vec2 p_inner) {
    const int count = static_cast<int>(p_children.size());
    const int columns = ColumnCount(count);
    // Unfilled columns are left out of the block, so a short single row still aligns by its real
    // width.
    const int usedColumns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;

    const glm::vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                          rows * cellSize.y + (rows - 1) * spacing.y};
    const glm::vec2 corner = AlignedCorner(block, p_inner);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        const glm::vec2 topLeft =
            corner + glm::vec2(column * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y));
        Place(*p_children[static_cast<size_t>(i)], topLeft, cellSize);
    }
}

}  // namespace platform
