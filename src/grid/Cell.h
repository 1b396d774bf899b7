#pragma once
// One square of the level grid, and at the same time a node of the path-search graph.
#include <array>
#include <glm/glm.hpp>

#include "grid/IGraphNode.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace game {

class CellGrid;

class Cell : public platform::Component, public IGraphNode {
public:
    // Search scratch ---------------------------------------------------------------------
    int SearchPhase() const override { return _searchPhase; }
    void SearchPhase(int p_value) override { _searchPhase = p_value; }
    int Distance() const override { return _distance; }
    void Distance(int p_value) override { _distance = p_value; }
    IGraphNode* PathFrom() const override;
    // Only cells can be remembered (they are held weakly); any other node reads back as null.
    void PathFrom(IGraphNode* p_node) override;
    int SearchHeuristic() const override { return _searchHeuristic; }
    void SearchHeuristic(int p_value) override { _searchHeuristic = p_value; }
    int SearchPriority() const override { return _distance + _searchHeuristic; }

    // Neighbours and place ---------------------------------------------------------------
    // Stores the index and clears all eight neighbour slots.
    void Init(int p_index);
    Cell* GetNeighbor(Direction p_direction) const override;
    // Links both ways: p_cell goes in this cell's slot, this cell in p_cell's opposite slot.
    void SetNeighbor(Direction p_direction, Cell* p_cell);
    Coordinates GetCoordinates() const override { return coordinates; }
    int Index() const { return _index; }
    glm::vec2 OffsetCoord() const { return _offsetCoord; }
    // Also updates the grid's flat copy that searches read.
    void OffsetCoord(glm::vec2 p_value);

    // Distances ------------------------------------------------------------------------------
    // Converts the node to a cell (a node that is not a cell counts as none).
    int GetDistance(const IGraphNode* p_other) const final;
    virtual int GetDistance(const Cell* p_other) const = 0;
    // Size of the cell's own sprite, slightly shrunk so neighbours do not touch.
    virtual glm::vec3 GetCellDimensions() const = 0;

    // Highlights -----------------------------------------------------------------------------
    virtual void MarkAsReachable() = 0;
    virtual void MarkAsPath() = 0;
    virtual void MarkAsHighlighted() = 0;
    virtual void UnMark() = 0;

    // Leaves its grid's Cells list when destroyed before the grid; overrides call this.
    void OnDestroy() override;

    // Position in its grid's Cells list, or -1 when no grid holds it.
    int GridPosition() const { return _gridPosition; }
    // The grid that created this cell, or null.
    CellGrid* Grid() const { return _grid.Get(); }

protected:
    // Subclasses that take pointer input raise the click through this.
    void RaiseClicked() { CellClicked.Raise(this); }

private:
    friend class CellGrid;

    // Rarely read data first, so that what a search reads of a cell (and the first fields of
    // the subclass, such as its ground) shares one or two cache lines at the end.
    std::array<platform::Handle<Cell>, kDirectionCount> _neighbors;
    platform::Handle<Cell> _pathFrom;
    platform::Handle<CellGrid> _grid;

public:
    // The cost of stepping onto a cell. Reads and assigns like an int; an assignment also
    // updates the grid's flat copy that searches read instead of the cell.
    class StepCost {
    public:
        explicit StepCost(Cell& p_owner) : _owner(&p_owner) {}
        StepCost(const StepCost&) = delete;
        StepCost& operator=(const StepCost& p_other) { return *this = static_cast<int>(p_other); }
        StepCost& operator=(int p_value);
        operator int() const { return _value; }

    private:
        Cell* _owner;
        int _value = 0;
    };

    // Raised with the cell itself when a pointer press ends over it.
    platform::Event<Cell, Cell*> CellClicked;
    Coordinates coordinates;
    bool IsTaken = false;          // reserved by a unit that moved onto it
    StepCost MovementCost{*this};  // cost of stepping onto this cell; the grid sets 1

private:
    glm::vec2 _offsetCoord{0.0f};
    int _index = 0;
    int _gridPosition = -1;
    int _searchPhase = 0;
    int _distance = 0;
    int _searchHeuristic = 0;
};

}  // namespace game
