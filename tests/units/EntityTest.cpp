/*
 * Walks units over a small grid and checks where they stand after exact numbers of frames. A path
 * lists its destination first and leaves out the start cell; Move takes it, makes the first step
 * itself unless the unit is paused, and leaves the rest to later engine frames. The logical cell
 * changes inside Move while the transform follows over time, so the tests check the two
 * separately. The last tests send clicks through a controller that remembers which cells were
 * available when its state began.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/PathTestHelpers.h"
#include "grid/TestGrid.h"
#include "units/Entity.h"
#include "units/UnitController.h"

namespace game {
namespace {

using gridtest::CoordinatesOf;
using gridtest::TestGrid;

// The fixed step behind Frames, which lets distances be worked out by hand: a speed of 6 covers
// 0.1 units a frame, 24 covers 0.4 and 30 covers 0.5.
constexpr float kFrame = 1.0f / 60.0f;

// An entity that remembers the nodes its walk turned toward.
class RecordingEntity : public Entity {
public:
    // Stores the node pointers themselves, so a test can check order and identity against grid.At,
    // and a node turned toward twice would show up twice.
    void MoveToNextNodeInPathStart(game::Cell* p_node) override { turns.push_back(p_node); }
    std::vector<game::Cell*> turns;
};

class EntityTest : public ::testing::Test {
protected:
    EntityTest() : grid(5, 5) {
        // Every walk below reads a real frame time, also the step taken inside Move.
        grid.Engine().RunFrames(1);
    }

    // Puts the unit down without Move, so IsTaken of its cell is not set here; a test that depends
    // on the flag sets it by hand.
    RecordingEntity& Spawn(int p_column, int p_row, float p_speed) {
        auto& object = grid.Engine().CreateObject("Unit");
        auto& unit = object.AddComponent<RecordingEntity>();
        unit.MovementSpeed = p_speed;
        PlaceOn(unit, p_column, p_row);
        return unit;
    }
    // Cell and transform are separate state and have to be set together: path search starts from
    // the cell, walking starts from the position.
    void PlaceOn(Entity& p_unit, int p_column, int p_row) {
        p_unit.Cell = grid.At(p_column, p_row);
        p_unit.GetTransform().SetPosition(grid.At(p_column, p_row)->GetTransform().GetPosition());
    }
    glm::vec3 Position(const Entity& p_unit) const { return p_unit.GetTransform().GetPosition(); }
    glm::vec3 CellPosition(int p_column, int p_row) const {
        return grid.At(p_column, p_row)->GetTransform().GetPosition();
    }
    void Frames(int p_count) { grid.Engine().RunFrames(p_count, kFrame); }

    TestGrid grid;
};

TEST_F(EntityTest, GraphOffersOrthogonalNeighboursInOrderEastNorthWestSouth) {
    auto& unit = Spawn(2, 2, 1.0f);
    const MovementGraph graph = unit.GetGraphEdges(grid.Cells());
    std::vector<Coordinates> neighbours;
    for (Cell* cell : IPathfinding::GetNeigbours(graph, grid.At(2, 2)))
        neighbours.push_back(cell->GetCoordinates());
    // Rows grow to the north, so (2, 3) is the northern neighbour of (2, 2).
    EXPECT_EQ(neighbours, (std::vector<Coordinates>{{3, 2}, {2, 3}, {1, 2}, {2, 1}}));

    // Corners only touch: two steps, never one.
    Path path = unit.FindPath(grid.Cells(), grid.At(3, 3));
    // The routes over (3, 2) and over (2, 3) are equally short; the one that starts east is
    // expected.
    EXPECT_EQ(CoordinatesOf(path), (std::vector<Coordinates>{{3, 3}, {3, 2}}));
}

TEST_F(EntityTest, OwnCellIsANodeEvenWhenItFailsTheRule) {
    grid.At(1, 1)->GroundType = GroundType::Obstacle;
    grid.At(0, 0)->IsTaken = true;
    auto& unit = Spawn(1, 1, 1.0f);
    // The unit stands on an obstacle, a cell it could not enter, and the search still has to be
    // able to leave from it.
    EXPECT_FALSE(unit.IsCellTraversable(*grid.At(1, 1)));
    EXPECT_EQ(CoordinatesOf(unit.FindPath(grid.Cells(), grid.At(2, 1))),
              (std::vector<Coordinates>{{2, 1}}));
    // Taken and obstacle cells are never entered.
    EXPECT_TRUE(unit.FindPath(grid.Cells(), grid.At(0, 0)).empty());
}

TEST_F(EntityTest, AvailableDestinationsKeepListOrderAndSkipTakenAndObstacles) {
    grid.At(1, 0)->IsTaken = true;
    grid.At(3, 0)->GroundType = GroundType::Obstacle;
    auto& unit = Spawn(0, 0, 1.0f);
    // The row runs from right to left, so a result sorted by column would fail the check below.
    const std::vector<Cell*> row = {grid.At(4, 0), grid.At(3, 0), grid.At(2, 0), grid.At(1, 0)};
    EXPECT_EQ(unit.GetAvailableDestinations(row),
              (std::vector<Cell*>{grid.At(4, 0), grid.At(2, 0)}));
}

TEST_F(EntityTest, FirstStepRunsInsideMoveAndTheWalkEndsOnTheNodeWithoutOvershoot) {
    // 6 units a second at 60 frames: a tenth of the one-unit step per frame.
    auto& unit = Spawn(0, 0, 6.0f);
    unit.Move(grid.At(1, 0), unit.FindPath(grid.Cells(), grid.At(1, 0)));
    EXPECT_TRUE(unit.isMoving);
    EXPECT_NEAR(Position(unit).x, CellPosition(0, 0).x + 0.1f, 1e-5f);
    ASSERT_EQ(unit.turns.size(), 1u);

    // One step was already made inside Move, so eight more give 0.9, not 0.8.
    Frames(8);
    EXPECT_NEAR(Position(unit).x, CellPosition(0, 0).x + 0.9f, 1e-4f);
    Frames(1);  // lands exactly on the node, never past it
    // Compared without a tolerance: the last step has to land on the node's own coordinate, not
    // just near it. Arrival is noticed only in the following frame, which is why isMoving still
    // holds here.
    EXPECT_EQ(Position(unit).x, CellPosition(1, 0).x);
    EXPECT_TRUE(unit.isMoving);
    Frames(1);  // sees it is there
    EXPECT_FALSE(unit.isMoving);
    EXPECT_EQ(Position(unit).x, CellPosition(1, 0).x);
    EXPECT_EQ(unit.Cell.Get(), grid.At(1, 0));
}

TEST_F(EntityTest, PathIsWalkedFromTheFirstStepToTheDestinationWithNoCarriedDistance) {
    // 0.4 units a frame: the third frame would reach 1.2 but stops on the first node.
    auto& unit = Spawn(0, 0, 24.0f);
    Path path = unit.FindPath(grid.Cells(), grid.At(2, 1));
    ASSERT_EQ(CoordinatesOf(path), (std::vector<Coordinates>{{2, 1}, {1, 1}, {1, 0}}));
    unit.Move(grid.At(2, 1), std::move(path));
    Frames(2);
    EXPECT_EQ(Position(unit).x, CellPosition(1, 0).x);  // 0.4, 0.8, then 1.0 exactly
    EXPECT_EQ(Position(unit).z, CellPosition(1, 0).z);
    // The 0.2 units cut off at the first node are lost, not added to this step. Unlike the end of
    // the walk, arriving at a node in between costs no idle frame: the same frame turns and moves
    // 0.4.
    Frames(1);  // reached: turns north and takes a full step
    EXPECT_NEAR(Position(unit).z, CellPosition(1, 0).z + 0.4f, 1e-5f);
    // Six of these frames are needed: 0.8 and 1.0 to reach (1, 1), then 0.4, 0.8 and 1.0 to reach
    // (2, 1), and one that notices the end.
    Frames(20);
    EXPECT_FALSE(unit.isMoving);
    EXPECT_EQ(Position(unit).x, CellPosition(2, 1).x);
    EXPECT_EQ(Position(unit).z, CellPosition(2, 1).z);
    // One turn for each node in walking order, the reverse of the stored path, and none for the
    // start cell.
    EXPECT_EQ(unit.turns, (std::vector<Cell*>{grid.At(1, 0), grid.At(1, 1), grid.At(2, 1)}));
}

TEST_F(EntityTest, UnitKeepsItsOwnHeightWhileWalking) {
    auto& unit = Spawn(0, 0, 30.0f);
    // Lifts the unit off the height of the cells; a walk that copied the whole node position would
    // pull it back down.
    unit.GetTransform().localPosition.y = 3.5f;
    unit.Move(grid.At(0, 2), unit.FindPath(grid.Cells(), grid.At(0, 2)));
    Frames(30);
    EXPECT_FALSE(unit.isMoving);
    EXPECT_EQ(Position(unit).y, 3.5f);
}

TEST_F(EntityTest, ZeroSpeedPutsTheUnitOnTheDestinationAtOnce) {
    auto& unit = Spawn(0, 0, 0.0f);
    // Speed zero means a jump, not standing still: the whole path is finished before Move returns,
    // and no routine is left to run in later frames.
    unit.Move(grid.At(3, 4), unit.FindPath(grid.Cells(), grid.At(3, 4)));
    EXPECT_FALSE(unit.isMoving);
    EXPECT_FALSE(unit.movementRoutine);
    EXPECT_EQ(Position(unit).x, CellPosition(3, 4).x);
    EXPECT_EQ(Position(unit).z, CellPosition(3, 4).z);
}

TEST_F(EntityTest, EmptyPathTakesTheCellButDoesNotMove) {
    auto& unit = Spawn(0, 0, 6.0f);
    const glm::vec3 before = Position(unit);
    // Cell and position disagree after this call, since an empty path still hands over the
    // destination. A caller that wants the unit to keep its cell must look at the path before
    // calling Move.
    unit.Move(grid.At(4, 4), {});
    EXPECT_FALSE(unit.isMoving);
    EXPECT_EQ(unit.Cell.Get(), grid.At(4, 4));
    Frames(5);
    EXPECT_EQ(Position(unit), before);
}

TEST_F(EntityTest, PlainEntitiesTakeTheirDestinationAndFreeTheCellTheyLeft) {
    auto& unit = Spawn(0, 0, 6.0f);
    grid.At(0, 0)->IsTaken = true;
    unit.Move(grid.At(2, 0), unit.FindPath(grid.Cells(), grid.At(2, 0)));
    // Both flags change inside Move, long before the unit has walked off the old cell or reached
    // the new one.
    EXPECT_FALSE(grid.At(0, 0)->IsTaken);
    EXPECT_TRUE(grid.At(2, 0)->IsTaken);
    // Called in the middle of the walk: the cell to free is the claimed destination, not the one
    // the unit is passing over.
    unit.OnDestroyed();
    EXPECT_FALSE(grid.At(2, 0)->IsTaken);
}

TEST_F(EntityTest, MoveWhileMovingStartsTheNewWalkFromWhereTheUnitStands) {
    auto& unit = Spawn(0, 0, 6.0f);
    unit.Move(grid.At(2, 0), unit.FindPath(grid.Cells(), grid.At(2, 0)));
    Frames(4);
    const float x = Position(unit).x;
    // The step inside Move and four frames, each 0.1, make 0.5, halfway between two cells.
    ASSERT_NEAR(x, CellPosition(0, 0).x + 0.5f, 1e-4f);

    // The new path is searched from the logical cell (2, 0); its first node is (2, 1).
    unit.Move(grid.At(2, 1), unit.FindPath(grid.Cells(), grid.At(2, 1)));
    Frames(1);
    // Heading from (0.5, 0) toward (2, 1): both coordinates grow, no snap to a cell.
    EXPECT_GT(Position(unit).x, x);
    EXPECT_GT(Position(unit).z, CellPosition(0, 0).z);
    // From (0.5, 0) to (2, 1) is about 1.8 units, which takes 0.3 s at speed 6, well within this
    // second.
    Frames(60);
    EXPECT_EQ(Position(unit).x, CellPosition(2, 1).x);
    EXPECT_EQ(Position(unit).z, CellPosition(2, 1).z);
    EXPECT_FALSE(unit.isMoving);
}

TEST_F(EntityTest, PauseAtTheStartWaitsOneFrameThenHoldsUntilCleared) {
    auto& unit = Spawn(0, 0, 6.0f);
    unit.Pause = true;
    const glm::vec3 start = Position(unit);
    unit.Move(grid.At(1, 0), unit.FindPath(grid.Cells(), grid.At(1, 0)));
    // With the flag set, Move returns before the walk has begun, so there is neither movement nor
    // a turn to record yet.
    EXPECT_FALSE(unit.isMoving);
    EXPECT_TRUE(unit.turns.empty());
    Frames(1);  // the walk begins although the flag stays set, and holds still
    EXPECT_TRUE(unit.isMoving);
    EXPECT_EQ(unit.turns.size(), 1u);
    Frames(5);
    EXPECT_EQ(Position(unit), start);
    unit.Pause = false;
    Frames(1);
    EXPECT_NEAR(Position(unit).x, start.x + 0.1f, 1e-5f);
}

TEST_F(EntityTest, MoveDuringThePausedFirstFrameReplacesTheWaitingWalk) {
    auto& unit = Spawn(0, 0, 6.0f);
    unit.Pause = true;
    unit.Move(grid.At(1, 0), unit.FindPath(grid.Cells(), grid.At(1, 0)));
    unit.Pause = false;
    // No frame has run since the first Move, so its walk is still waiting. If it were not dropped,
    // (1, 0) would appear among the turns.
    unit.Move(grid.At(0, 1), unit.FindPath(grid.Cells(), grid.At(0, 1)));
    Frames(30);
    // The new walk is searched from the logical cell (1, 0), over (1, 1); the old walk
    // never turned toward its node.
    EXPECT_EQ(unit.turns, (std::vector<Cell*>{grid.At(1, 1), grid.At(0, 1)}));
    EXPECT_EQ(Position(unit).x, CellPosition(0, 1).x);
    EXPECT_EQ(Position(unit).z, CellPosition(0, 1).z);
}

TEST_F(EntityTest, StopMovingLeavesTheUnitBetweenCells) {
    auto& unit = Spawn(0, 0, 6.0f);
    unit.Move(grid.At(2, 0), unit.FindPath(grid.Cells(), grid.At(2, 0)));
    Frames(3);
    // The unit rests at 0.4, between two cells, yet its logical cell stays the destination, and
    // the next path search would start from there.
    unit.StopMoving();
    const glm::vec3 stopped = Position(unit);
    Frames(10);
    EXPECT_FALSE(unit.isMoving);
    EXPECT_EQ(Position(unit), stopped);
    EXPECT_EQ(unit.Cell.Get(), grid.At(2, 0));
}

TEST_F(EntityTest, WalkEndsWhenTheGridGoesAwayUnderIt) {
    auto& unit = Spawn(0, 0, 6.0f);
    unit.Move(grid.At(3, 0), unit.FindPath(grid.Cells(), grid.At(3, 0)));
    // The cells vanish in the middle of a walk toward them, while the unit, not a child of the
    // grid, lives on. The routine has to notice that its node is gone and end by itself.
    grid.Engine().DestroyImmediate(grid.Grid().GetSceneObject());
    Frames(2);
    EXPECT_FALSE(unit.isMoving);
}

// The grid object scaled by the tile size and moved, the unit a sibling of it: the walk still
// ends on the world position of the cell it aims at.
struct GridPlacement {
    glm::vec3 scale;
    glm::vec3 offset;
};

class ScaledGridWalkTest : public ::testing::TestWithParam<GridPlacement> {};

TEST_P(ScaledGridWalkTest, WalkEndsOnTheTargetCell) {
    TestGrid grid(4, 4);
    auto& engine = grid.Engine();
    auto& level = engine.CreateObject("Level");
    grid.Grid().GetSceneObject().SetParent(&level, false);
    grid.Grid().GetTransform().localScale = GetParam().scale;
    grid.Grid().GetTransform().localPosition = GetParam().offset;
    // A sibling of the grid, so the grid's scale and offset do not apply to the unit; its walk has
    // to use world positions.
    auto& unitObject = level.CreateChild("Unit");
    auto& unit = unitObject.AddComponent<Entity>();
    unit.MovementSpeed = 5.0f;
    unit.Cell = grid.At(0, 0);
    unit.GetTransform().SetPosition(grid.At(0, 0)->GetTransform().GetPosition());
    engine.RunFrames(1);

    unit.Move(grid.At(3, 2), unit.FindPath(grid.Cells(), grid.At(3, 2)));
    engine.RunFrames(600);
    ASSERT_FALSE(unit.isMoving);
    const glm::vec3 target = grid.At(3, 2)->GetTransform().GetPosition();
    EXPECT_NEAR(unit.GetTransform().GetPosition().x, target.x, 1e-4f);
    EXPECT_NEAR(unit.GetTransform().GetPosition().z, target.z, 1e-4f);
}

// In the first placement local and world positions agree, so only the others can expose a mix-up.
// The last has the longest route: three steps of 3 and two of 1.5 make 12 units, 2.4 s at speed 5.
INSTANTIATE_TEST_SUITE_P(TileSizes, ScaledGridWalkTest,
                         ::testing::Values(GridPlacement{{1, 1, 1}, {0, 0, 0}},
                                           GridPlacement{{2, 1, 2}, {0, 0, 0}},
                                           GridPlacement{{0.5f, 1, 0.5f}, {0, 0, 0}},
                                           GridPlacement{{3, 1, 1.5f}, {-7.25f, 0.5f, 11}}));

class UnitControllerTest : public EntityTest {};

TEST_F(UnitControllerTest, MovesOnlyToFreeCellsThatWereAvailableAtStateEnter) {
    // With speed zero an accepted click shows in cell and position at once, without running
    // frames.
    auto& unit = Spawn(0, 0, 0.0f);
    UnitController controller(grid.Grid(), unit);
    grid.At(4, 0)->GroundType = GroundType::Obstacle;
    // The list of available cells is fixed here. A click must pass two checks, being in this list
    // and being free at that moment, and the next two clicks each fail one of them.
    controller.OnStateEnter();

    // Taken after the state began: ignored.
    grid.At(2, 2)->IsTaken = true;
    controller.OnCellClicked(grid.At(2, 2));
    EXPECT_EQ(unit.Cell.Get(), grid.At(0, 0));
    // Not available when the state began: ignored even now that it is free.
    grid.At(4, 0)->GroundType = GroundType::Land;
    controller.OnCellClicked(grid.At(4, 0));
    EXPECT_EQ(unit.Cell.Get(), grid.At(0, 0));

    controller.OnCellClicked(grid.At(3, 1));
    EXPECT_EQ(unit.Cell.Get(), grid.At(3, 1));
    EXPECT_EQ(Position(unit).x, CellPosition(3, 1).x);
}

TEST_F(UnitControllerTest, ClickStopsAWalkAndAnUnreachableCellLeavesTheUnitStopped) {
    auto& unit = Spawn(0, 0, 6.0f);
    UnitController controller(grid.Grid(), unit);
    controller.OnStateEnter();
    unit.Move(grid.At(4, 0), unit.FindPath(grid.Cells(), grid.At(4, 0)));
    // Wall the target in after the state began: no path, so the click only stops the unit.
    grid.At(3, 4)->GroundType = GroundType::Obstacle;
    // These are the only two neighbours of the corner (4, 4). The corner itself is listed and
    // free, so the click passes both checks and fails only in the path search.
    grid.At(4, 3)->GroundType = GroundType::Obstacle;
    controller.OnCellClicked(grid.At(4, 4));
    EXPECT_FALSE(unit.isMoving);
    // Still the destination of the stopped walk. Had the controller passed the empty path to Move,
    // the unit would have taken (4, 4) without going there.
    EXPECT_EQ(unit.Cell.Get(), grid.At(4, 0));
}

}  // namespace
}  // namespace game
