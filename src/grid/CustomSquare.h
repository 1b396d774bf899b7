#pragma once
// The cell component of the cell template: ground type, highlight colours on the "Highlighter"
// child and the "Shield" marker, and the pointer-release notification.
#include <string>

#include "grid/Square.h"
#include "platform/input/WorldPointerHandler.h"
#include "platform/render/Color.h"

namespace game {

class CustomSquare : public Square, public platform::WorldPointerHandler {
public:
    static constexpr const char* kReachableMark = "reachable";
    static constexpr const char* kHighlighterName = "Highlighter";
    static constexpr const char* kShieldName = "Shield";

    // Restores the mark set before the cell came to life, then the shield marker.
    void Start() override;

    bool IsShield() const { return _isShield; }
    // Stores the flag and shows or hides the marker.
    void IsShield(bool p_value);

    void MarkAsReachable() override;
    void MarkAsPath() override;
    void MarkAsHighlighted() override;
    void UnMark() override;
    // The highlight sprite takes the colour; its child sprites take it fully opaque.
    void SetColor(const platform::Color& p_color);
    void RefreshShield();
    glm::vec3 GetCellDimensions() const override;

    // Raises CellClicked with this cell.
    void OnMouseUpAsButton() override;

    game::GroundType GroundType = game::GroundType::Land;
    std::string mark;

private:
    bool _isShield = false;
};

}  // namespace game
