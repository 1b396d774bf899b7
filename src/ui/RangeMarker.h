#pragma once
// A tower's range drawn on the ground: the square of cells it can hit, shown while that tower
// is asked about in the removal popup and while a card of the tower menu is held or pointed at,
// around the slot the menu builds on.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

namespace game {

class GameCell;
class Level;
class LevelSceneBehaviour;

class RangeMarker : public platform::Component {
public:
    // Lifted over the ground and its cell tints.
    static constexpr float kHeight = 0.03f;

    platform::Handle<LevelSceneBehaviour> Controller;

    void Update() override;

    // Whether the square shows, its centre cell and range in cells (meaningful while shown).
    bool IsShown() const;
    const GameCell* Cell() const { return _cell.Get(); }
    float Radius() const { return _radius; }

private:
    // The tower card pressed or under the pointer in the open tower menu: its id, or 0.
    int ChosenCard(const LevelSceneBehaviour& p_controller) const;
    GameCell* CellUnderPointer(const Level& p_level) const;
    void Show(Level& p_level, GameCell& p_cell, float p_radius);
    void Hide();

    platform::Handle<platform::SceneObject> _square;
    platform::Handle<GameCell> _cell;
    // The tower menu's slot, taken where the pointer was when the menu opened.
    platform::Handle<GameCell> _menuCell;
    bool _menuWasOpen = false;
    float _radius = 0.0f;
};

}  // namespace game
