/*
 * Checks what a grid of cells offers the rest of the game: links between neighbours, lookup by
 * index, distances, highlight colours, the shield marker and clicks. Tests build a small TestGrid
 * of their own, so no state passes from one to the next. Some begin with an empty 0 by 0 grid and
 * create cells by hand, to control their index or template. Where a result depends on a cell's
 * start or removal, one engine frame is run before looking.
 */
#include "grid/CellGrid.h"

#include <gtest/gtest.h>

#include "grid/AStarPathfinding.h"
#include "grid/CustomSquare.h"
#include "grid/GameCell.h"
#include "grid/TestGrid.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using gridtest::TestGrid;

// Turns a missing cell into -1, which cannot be mistaken for the first cell, whose index is 0.
int IndexOf(const Cell* p_cell) {
    return p_cell ? p_cell->Index() : -1;
}

// Neighbour indexes in Direction order NE, E, SE, N, SW, W, NW, S; -1 for an empty slot.
using Slots = std::array<int, 8>;

// The array starts uninitialized and is filled by direction value, so kDirectionCount has to match
// its eight slots. Comparing whole arrays checks the empty slots along with the linked ones.
Slots NeighbourIndexes(const Cell& p_cell) {
    Slots out;
    for (int d = 0; d < kDirectionCount; ++d)
        out[d] = IndexOf(p_cell.GetNeighbor(static_cast<Direction>(d)));
    return out;
}

// Indexes run along a row and then upwards, so east adds 1 and north adds 3. For cell 4 that gives
// N = 7, NE = 8 and SE = 2. At the edges the sum alone would mislead: cell 2 plus 1 is 3, which
// lies at the start of the next row, so its E slot must be empty.
TEST(CellGridTest, LinksEveryCellOfAThreeByThreeGrid) {
    TestGrid grid(3, 3);
    //                     NE  E  SE   N  SW   W  NW   S
    const Slots expected[9] = {
        {4, 1, -1, 3, -1, -1, -1, -1},  // 0: corner, only E, N and NE
        {5, 2, -1, 4, -1, 0, 3, -1},    // 1
        {-1, -1, -1, 5, -1, 1, 4, -1},  // 2: last column, no E, NE, SE
        {7, 4, 1, 6, -1, -1, -1, 0},    // 3
        {8, 5, 2, 7, 0, 3, 6, 1},       // 4: centre, all eight
        {-1, -1, -1, 8, 1, 4, 7, 2},    // 5
        {-1, 7, 4, -1, -1, -1, -1, 3},  // 6
        {-1, 8, 5, -1, 3, 6, -1, 4},    // 7
        {-1, -1, -1, -1, 4, 7, -1, 5},  // 8
    };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(NeighbourIndexes(*grid.AtIndex(i)), expected[i]) << "cell " << i;
}

TEST(CellGridTest, OneByOneGridHasNoNeighbours) {
    TestGrid grid(1, 1);
    EXPECT_EQ(NeighbourIndexes(*grid.AtIndex(0)), Slots({-1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST(CellGridTest, CellsAreNamedPlacedAndGivenMirroredOffsets) {
    TestGrid grid(5, 9, [](int p_column, int p_row) { return p_column == 0 && p_row == 8; });
    CustomSquare* land = grid.At(2, 2);
    // The name carries the ground type and the index, row * width + column: 2 * 5 + 2 = 12 here,
    // and 8 * 5 + 0 = 40 for the obstacle.
    EXPECT_EQ(land->GetSceneObject().GetName(), "Cell_Land_12");
    EXPECT_EQ(grid.At(0, 8)->GetSceneObject().GetName(), "Cell_Obstacle_40");
    EXPECT_EQ(grid.At(0, 8)->GroundType, GroundType::Obstacle);
    EXPECT_EQ(land->GetCoordinates(), Coordinates(2, 2));
    // The position is the middle of the cell, half a unit past its column and row, on the x and z
    // axes.
    EXPECT_EQ(land->GetTransform().localPosition, glm::vec3(2.5f, 0.0f, 2.5f));
    // The row is counted from the other end: 9 - 1 - 2 = 6.
    EXPECT_EQ(land->OffsetCoord(), glm::vec2(2.0f, 6.0f));
    EXPECT_EQ(land->MovementCost, 1);
    EXPECT_EQ(land->GetSceneObject().GetParent(), &grid.Grid().GetSceneObject());
    EXPECT_EQ(grid.Cells().size(), 45u);
}

TEST(CellGridTest, GetCellWithIndexFindsWhatAScanFindsOrNothing) {
    TestGrid grid(4, 3);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(IndexOf(grid.Grid().GetCellWithIndex(i)), i);
    // The indexes just outside 0 to 11 give null, so callers can look up a doubtful index and test
    // the result.
    EXPECT_EQ(grid.Grid().GetCellWithIndex(-1), nullptr);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(12), nullptr);
    // Out-of-range coordinates map into a neighbouring row, unchecked.
    EXPECT_EQ(grid.Grid().CoordinatesToIndex(4, 0), 4);
}

TEST(CellGridTest, GetCellWithIndexHandlesCellsCreatedOutOfOrder) {
    TestGrid grid(0, 0);
    // The counts are set before cells are created, as the empty grid was built without them.
    grid.Grid().SetCellCount(3, 1);
    // The third argument is the index, and it is taken as given, not derived from the column and
    // row. That lets this test create a gap at 1 and a duplicate at 2.
    Cell* a = grid.Grid().CreateCell(0, 0, 2, GroundType::Land);
    Cell* b = grid.Grid().CreateCell(1, 0, 0, GroundType::Land);
    Cell* c = grid.Grid().CreateCell(2, 0, 2, GroundType::Land);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(2), a);  // the first of two with index 2
    EXPECT_EQ(grid.Grid().GetCellWithIndex(0), b);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(1), nullptr);
    // The duplicate is still created, although a lookup of index 2 does not reach it.
    EXPECT_NE(c, nullptr);
}

TEST(CellGridTest, GetCellWithIndexFollowsALaterInit) {
    TestGrid grid(3, 1);
    Cell* cells[] = {grid.AtIndex(0), grid.AtIndex(1), grid.AtIndex(2)};
    // The indexes are now 0, 1, 0. A lookup table made when the grid was built would still answer
    // for 2 and would miss the later change to 7.
    cells[2]->Init(0);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(0), cells[0]);  // still the first with index 0
    EXPECT_EQ(grid.Grid().GetCellWithIndex(2), nullptr);
    cells[0]->Init(7);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(0), cells[2]);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(7), cells[0]);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(1), cells[1]);
}

TEST(CellGridTest, ACellDestroyedAloneLeavesTheGridAndItsSearches) {
    TestGrid grid(3, 3);
    Cell* centre = grid.AtIndex(4);
    Cell* east = grid.AtIndex(5);
    // The cell's object is destroyed without telling the grid; the checks come after a frame has
    // run.
    centre->GetSceneObject().Destroy();
    grid.Engine().RunFrames(1);
    ASSERT_EQ(grid.Cells().size(), 8u);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(4), nullptr);
    EXPECT_EQ(grid.Grid().GetCellWithIndex(5), east);
    // The two numbers part here. The index stays 5 for the cell's life, while its position in the
    // list closes the gap and drops to 4. Anything ordered by position, such as a passability
    // array, is out of date after a removal.
    EXPECT_EQ(east->GridPosition(), 4);
    EXPECT_EQ(east->GetNeighbor(Direction::W), nullptr);
    // The way from west to east now goes around the hole.
    AStarPathfinding search;
    const MovementGraph graph(grid.Cells(), grid.At(0, 1), gridtest::WalkableByUnit);
    // One step up or down, two across and one back make 4; through the centre it would have been
    // 2.
    EXPECT_EQ(search.FindPath(graph, grid.At(0, 1), east).size(), 4u);
}

// The sum of both differences is halved and rounded down: (1, 4) to (4, 0) is (3 + 4) / 2 = 3.
// Adjacent cells are therefore at distance 0, so 0 does not mean the same cell.
TEST(CellGridTest, SquareDistanceIsHalfTheManhattanDistance) {
    TestGrid grid(6, 6);
    const struct {
        Coordinates a, b;
        int expected;
    } cases[] = {
        {{2, 2}, {3, 2}, 0}, {{2, 2}, {2, 1}, 0}, {{2, 2}, {3, 3}, 1},
        {{0, 0}, {4, 0}, 2}, {{0, 0}, {5, 5}, 5}, {{1, 4}, {4, 0}, 3},
    };
    for (const auto& c : cases) {
        const Cell* a = grid.At(c.a.x, c.a.y);
        const Cell* b = grid.At(c.b.x, c.b.y);
        EXPECT_EQ(a->GetDistance(b), c.expected) << c.a.ToString() << c.b.ToString();
        // The cast selects the overload for graph nodes, which must agree with the one for cells.
        EXPECT_EQ(a->GetDistance(static_cast<const IGraphNode*>(b)), c.expected);
    }
}

// The chain is followed without null checks, so the cell's template needs a highlighter child with
// a sprite renderer.
platform::Color HighlightColor(const Cell& p_cell) {
    return p_cell.GetSceneObject()
        .Find(CustomSquare::kHighlighterName)
        ->GetComponent<platform::SpriteRenderer>()
        ->color;
}

// The border is the highlighter's first child; reordering the template's children would make this
// read another sprite.
platform::Color BorderColor(const Cell& p_cell) {
    return p_cell.GetSceneObject()
        .Find(CustomSquare::kHighlighterName)
        ->GetChild(0)
        ->GetComponent<platform::SpriteRenderer>()
        ->color;
}

TEST(CellGridTest, StartShowsTheFaintHighlightOnLandOnly) {
    TestGrid grid(2, 1, [](int p_column, int) { return p_column == 1; });
    // The faint highlight is set when the cell starts, which happens in the first frame.
    grid.Engine().RunFrames(1);
    EXPECT_EQ(HighlightColor(*grid.At(0, 0)), platform::Color(1, 1, 1, 0.1f));
    EXPECT_EQ(BorderColor(*grid.At(0, 0)), platform::Color(1, 1, 1, 1));
    EXPECT_EQ(grid.At(0, 0)->mark, "reachable");
    EXPECT_EQ(HighlightColor(*grid.At(1, 0)), platform::Color(1, 1, 1, 0));
    EXPECT_EQ(grid.At(1, 0)->mark, "");
}

TEST(CellGridTest, MarksColourTheHighlighterAndKeepItsChildrenOpaque) {
    TestGrid grid(1, 1);
    CustomSquare& cell = *grid.At(0, 0);
    // The cases run in order on one cell because the text carries over. MarkAsHighlighted leaves
    // it alone: it stays "reachable" after the path mark and empty after UnMark.
    const struct {
        void (CustomSquare::*mark)();
        platform::Color color;
        const char* markText;
    } cases[] = {
        {&CustomSquare::MarkAsPath, {0, 1, 0, 1}, "reachable"},
        {&CustomSquare::MarkAsHighlighted, {0.5f, 0.5f, 0.5f, 0.25f}, "reachable"},
        {&CustomSquare::UnMark, {1, 1, 1, 0}, ""},
        {&CustomSquare::MarkAsHighlighted, {0.5f, 0.5f, 0.5f, 0.25f}, ""},
        {&CustomSquare::MarkAsReachable, {1, 1, 1, 0.1f}, "reachable"},
    };
    for (const auto& c : cases) {
        (cell.*c.mark)();
        EXPECT_EQ(HighlightColor(cell), c.color);
        // The border takes the red, green and blue of the mark but keeps alpha 1, so it stays
        // visible when UnMark makes the highlighter itself transparent.
        EXPECT_EQ(BorderColor(cell), platform::Color(c.color.r, c.color.g, c.color.b, 1.0f));
        EXPECT_EQ(cell.mark, c.markText);
    }
}

TEST(CellGridTest, ShieldMarkerFollowsTheFlag) {
    TestGrid grid(1, 1);
    CustomSquare& cell = *grid.At(0, 0);
    grid.Engine().RunFrames(1);
    platform::SceneObject* shield = cell.GetSceneObject().Find(CustomSquare::kShieldName);
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->IsActiveSelf());
    cell.IsShield(true);
    EXPECT_TRUE(shield->IsActiveSelf());
    cell.IsShield(false);
    EXPECT_FALSE(shield->IsActiveSelf());
}

TEST(CellGridTest, ShieldFlagOnATemplateWithoutMarkerOnlyStoresTheFlag) {
    TestGrid grid(0, 0);
    // This template has a highlighter but no shield child.
    grid.Engine().GetResources().RegisterPrefab("Cells/Plain", [](platform::SceneObject& p_root) {
        p_root.AddComponent<platform::SpriteRenderer>();
        p_root.AddComponent<CustomSquare>();
        p_root.CreateChild(CustomSquare::kHighlighterName).AddComponent<platform::SpriteRenderer>();
    });
    grid.Grid().cellTemplate = "Cells/Plain";
    grid.Grid().SetCellCount(1, 1);
    auto* cell = static_cast<CustomSquare*>(grid.Grid().CreateCell(0, 0, 0, GroundType::Land));
    ASSERT_NE(cell, nullptr);
    cell->IsShield(true);
    EXPECT_TRUE(cell->IsShield());
    // The one child is the highlighter, so setting the flag did not create a marker.
    EXPECT_EQ(cell->GetSceneObject().ChildCount(), 1);
}

TEST(CellGridTest, MissingTemplateGivesNoCellAndALogLine) {
    TestGrid grid(0, 0);
    platform::LogCapture log;
    grid.Grid().cellTemplate = "Cells/Nothing";
    EXPECT_EQ(grid.Grid().CreateCell(0, 0, 0, GroundType::Land), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Cells/Nothing"));
    // A failed creation leaves no null entry in the list.
    EXPECT_TRUE(grid.Cells().empty());
}

TEST(CellGridTest, CellDimensionsAreTheSpriteShrunkSlightly) {
    TestGrid grid(1, 1);
    const glm::vec3 size = grid.At(0, 0)->GetCellDimensions();
    EXPECT_FLOAT_EQ(size.x, 0.98f);
    EXPECT_FLOAT_EQ(size.y, 0.0f);
    EXPECT_FLOAT_EQ(size.z, 0.98f);
}

TEST(CellGridTest, PointerReleaseOnACellReachesTheGridsListener) {
    TestGrid grid(3, 2);
    // Without this call the cells' clicks would not be passed on to CellClicked.
    grid.Grid().SetListeners();
    std::vector<Cell*> clicked;
    auto listener =
        grid.Grid().CellClicked.Connect([&](Cell* p_cell) { clicked.push_back(p_cell); });
    platform::LogCapture log;
    grid.At(2, 1)->OnMouseUpAsButton();
    EXPECT_EQ(clicked, std::vector<Cell*>{grid.At(2, 1)});
    // The third number printed is derived, -(2 + 1) = -3.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "OnCellClicked: (2, 1, -3)"));

    listener.Disconnect();  // no listener: only the log line
    grid.At(0, 0)->OnMouseUpAsButton();
    EXPECT_TRUE(log.Contains("OnCellClicked: (0, 0, 0)"));
}

TEST(CellGridTest, GameCellFindsItsCellAndStartsEmpty) {
    TestGrid grid(1, 1);
    auto& gameCell = grid.At(0, 0)->GetSceneObject().AddComponent<GameCell>();
    EXPECT_EQ(gameCell.Cell(), grid.At(0, 0));
    EXPECT_EQ(gameCell.CellType, GameCell::CellTypeEnum::Walkable);
    EXPECT_FALSE(gameCell.Tower);
    // Fixes the numeric value, so an enumerator inserted before this one is noticed.
    EXPECT_EQ(static_cast<int>(GameCell::CellTypeEnum::SpawnPoint), 5);
}

}  // namespace
}  // namespace game
