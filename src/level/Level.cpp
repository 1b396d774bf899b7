/*
 * Builds a playable map from a level template and keeps its cells, units and lists in step while
 * the game runs. GenerateCellGrid checks the template, makes the cells, turns markers into
 * characters, generators, tower slots and resources, and raises OnLevelGenerated last. After that,
 * generators call back into SpawnEnemy, and the build and destroy methods update a cell's links
 * before they raise OnInvalidatePath, so listeners find the cell settled. Positions become cells
 * through GetGameCell, which relies on _gameCells following the grid's index order.
 */
#include "level/Level.h"

#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "grid/CustomSquare.h"
#include "level/EnemyGenerator.h"
#include "level/LevelCommands.h"
#include "level/LevelParameters.h"
#include "level/LevelPaths.h"
#include "level/LevelSounds.h"
#include "level/LevelStatics.h"
#include "level/Tiles.h"
#include "level/WaveSchedule.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "progression/ModelsExtension.h"
#include "units/Blocker.h"
#include "units/CharacterEnemy.h"
#include "units/PlayableCharacter.h"
#include "units/Resource.h"
#include "units/Tower.h"
#include "units/UpgradeTables.h"

namespace game {
namespace {

// Climbs the parent chain from the object itself, so an object counts as below itself. A null
// ancestor gives false, which lets callers pass a holder that is not set.
bool IsBelow(const platform::SceneObject& p_object, const platform::SceneObject* p_ancestor) {
    if (!p_ancestor)
        return false;
    for (const platform::SceneObject* o = &p_object; o; o = o->GetParent()) {
        if (o == p_ancestor)
            return true;
    }
    return false;
}

// Text for log messages: the coordinates, or the scene object's name when the game cell has no
// grid cell.
std::string CellText(const GameCell& p_cell) {
    const Cell* cell = p_cell.Cell();
    return cell ? cell->GetCoordinates().ToString() : p_cell.GetSceneObject().GetName();
}

// Matches by raw pointer and removes every match, so a duplicate entry would go too.
template <class T>
void EraseHandle(std::vector<platform::Handle<T>>& p_list, const T* p_item) {
    std::erase_if(p_list, [&](const platform::Handle<T>& p_h) { return p_h.Raw() == p_item; });
}

template <class T>
bool Lists(const std::vector<platform::Handle<T>>& p_list, const T* p_item) {
    return std::any_of(p_list.begin(), p_list.end(),
                       [&](const platform::Handle<T>& p_h) { return p_h.Is(p_item); });
}

}  // namespace

// The event is looked up by engine, not by level, so a listener needs no level at hand to
// subscribe.
platform::Event<LevelLoader, Level&>& Level::OnLevelLoaded(platform::Engine& p_engine) {
    return LevelStatics::Of(p_engine).onLevelLoaded;
}

// The flag is stored before the event, so a handler that reads it sees the new value. The event is
// raised on every call, even when the value does not change.
void Level::Pause(bool p_value) {
    _paused = p_value;
    OnPause.Raise();
}

// A pause stops pointer commands and the wave schedule here. Enemy generators tick in their own
// Update, so groups already handed to them keep coming out.
void Level::Update() {
    if (_paused)
        return;
    LevelCommands::HandlePointer(*this, _mouseDownTime, _mouseDownPosition);
    WaveSchedule::Step(*this, _waveCounter, _waveCountDown, GetEngine().GetTime().deltaTime);
}

int Level::PendingEnemies() const {
    int total = 0;
    for (const auto& handle : EnemyGenerators) {
        if (const EnemyGenerator* generator = handle.Get())
            total += generator->PendingEnemies();
    }
    return total;
}

// Gives null on failure without trying again. The generator has lowered its count before the call,
// so a failed spawn still uses up one enemy of the group.
CharacterEnemy* Level::SpawnEnemy(EnemyGenerator& p_enemyGenerator, int p_enemyId) {
    // Checked before anything is made: a broken row would leave a half-made zombie.
    const DefinitionsExtension* definitions = Definitions();
    std::optional<std::string> problem =
        definitions ? CharacterEnemy::FindDefinitionProblem(definitions->Enemy, p_enemyId)
                    : std::optional<std::string>("no Enemy sheet");
    if (problem) {
        platform::Log::Error(Describe() + ": no enemy " + std::to_string(p_enemyId) +
                             " comes out at spawn " + std::to_string(p_enemyGenerator.SpawnId()) +
                             ": " + *problem);
        return nullptr;
    }
    platform::SceneObject* object =
        GetEngine().GetResources().Instantiate(kEnemyPrefab, &GetSceneObject());
    auto* enemy = object ? object->GetComponent<CharacterEnemy>() : nullptr;
    if (!enemy) {
        platform::Log::Error(Describe() + ": no enemy template \"" + std::string(kEnemyPrefab) +
                             "\"");
        // An object made from a template without the enemy component is removed at once, so it
        // does not stay in the level.
        if (object)
            GetEngine().DestroyImmediate(*object);
        return nullptr;
    }
    // Position and definition id are set before Initialize so that it can rely on them. The event
    // comes last, so listeners receive an initialised enemy that already stands at its spawn.
    object->GetTransform().SetPosition(p_enemyGenerator.GetTransform().GetPosition());
    enemy->DefinitionId = p_enemyId;
    enemy->Initialize();
    OnTargetableSpawned.Raise(*enemy);
    return enemy;
}

// Null when there is no app controller or it lacks the extension; callers must test the result.
DefinitionsExtension* Level::Definitions() const {
    AppController* controller = app();
    return controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
}

ModelsExtension* Level::Models() const {
    AppController* controller = app();
    return controller ? controller->GetExtension<ModelsExtension>() : nullptr;
}

std::string Level::Describe() const {
    return "Level \"" + GetSceneObject().GetName() + "\"";
}

// Collects the markers that belong to the level itself, leaving out those under the two holders
// and those already due for destruction. Without LevelParameters both holders are null and nothing
// is left out on their account.
template <class T>
std::vector<T*> Level::FindMarkers() const {
    const auto* parameters = GetComponent<LevelParameters>();
    const platform::SceneObject* gridHolder = parameters ? parameters->GridHolder.Get() : nullptr;
    const platform::SceneObject* blockerHolder =
        parameters ? parameters->BlockerHolder.Get() : nullptr;
    std::vector<T*> markers = GetSceneObject().GetComponentsInChildren<T>();
    std::erase_if(markers, [&](const T* p_marker) {
        const platform::SceneObject& object = p_marker->GetSceneObject();
        return object.IsDestroyRequested() || IsBelow(object, gridHolder) ||
               IsBelow(object, blockerHolder);
    });
    return markers;
}

// Generation ---------------------------------------------------------------------------------

std::optional<std::string> Level::FindTemplateProblem() const {
    if (Width <= 0 || Height <= 0) {
        return "Width and Height must be above 0, but they are " + std::to_string(Width) + " and " +
               std::to_string(Height);
    }
    // The comparisons are negated so that NaN fails them as well. Positions are divided by these
    // two sizes, so zero, negative or infinite values must be caught before the marker checks
    // below; y takes no part in the division.
    if (!(TileSize.x > 0.0f) || !(TileSize.z > 0.0f) || !std::isfinite(TileSize.x) ||
        !std::isfinite(TileSize.z)) {
        return "TileSize must be above 0 on x and z";
    }
    const auto* parameters = GetComponent<LevelParameters>();
    if (!parameters)
        return std::string("no LevelParameters on the template's root");
    if (!GetEngine().GetResources().HasPrefab(parameters->CellGrid))
        return "no CellGrid template \"" + parameters->CellGrid + "\"";
    const std::vector<TilePlayerBase*> bases = FindMarkers<TilePlayerBase>();
    if (bases.size() != 1)
        return "needs exactly one player base, but has " + std::to_string(bases.size());

    // Works on the fractions before truncation, so a point just left of the grid is caught. With a
    // tile size of 2 and a Width of 10, x = 19.9 gives 9.95 and is on the grid, x = 20 gives 10
    // and is off, and x = -0.5 gives -0.25 and is off. The outer negation makes NaN count as off.
    auto offGrid = [&](const platform::SceneObject& p_object) {
        const glm::vec3 p = p_object.GetTransform().GetPosition();
        const float column = p.x / TileSize.x;
        const float row = p.z / TileSize.z;
        return !(column >= 0.0f && row >= 0.0f && column < static_cast<float>(Width) &&
                 row < static_cast<float>(Height));
    };
    auto where = [&](const platform::SceneObject& p_object) {
        const glm::vec3 p = p_object.GetTransform().GetPosition();
        return "\"" + p_object.GetName() + "\" at (" + std::to_string(p.x) + ", " +
               std::to_string(p.z) + ") lies off the " + std::to_string(Width) + " x " +
               std::to_string(Height) + " grid";
    };
    // The four marker types share only their base class here, so they are gathered as components
    // and go through one check.
    std::vector<const platform::Component*> markers;
    for (auto* m : bases)
        markers.push_back(m);
    for (auto* m : FindMarkers<TileSpawn>())
        markers.push_back(m);
    for (auto* m : FindMarkers<TileTowerSlot>())
        markers.push_back(m);
    for (auto* m : FindMarkers<TileResource>())
        markers.push_back(m);
    for (const platform::Component* marker : markers) {
        if (offGrid(marker->GetSceneObject()))
            return "the marker " + where(marker->GetSceneObject());
    }
    if (const platform::SceneObject* holder = parameters->BlockerHolder.Get()) {
        // Obstacle tiles without children may lie anywhere, because GenerateCellGrid skips them
        // too. For the others this check keeps the index into its blocked array within bounds.
        for (const auto& tile : holder->Children()) {
            if (tile->ChildCount() > 0 && offGrid(*tile))
                return "the obstacle tile " + where(*tile);
        }
    }
    return std::nullopt;
}

// Runs once per level. The template is checked before anything is made, so a faulty one leaves the
// scene untouched. The numbered steps depend on their order: cells must exist before markers are
// placed on them, and the buildable list is taken after the markers have claimed their cells.
void Level::GenerateCellGrid() {
    if (auto problem = FindTemplateProblem()) {
        platform::Log::Error(Describe() + " cannot be generated: " + *problem);
        return;
    }
    // A set grid handle doubles as the sign that generation has already taken place.
    if (_cellGrid) {
        platform::Log::Error(Describe() + " is generated already");
        return;
    }
    auto& parameters = *GetComponent<LevelParameters>();
    platform::Resources& resources = GetEngine().GetResources();

    // 1. The grid. Cells are one unit wide in its space, so it is scaled to the tiles.
    platform::SceneObject* gridObject =
        resources.Instantiate(parameters.CellGrid, &GetSceneObject());
    game::CellGrid* grid = gridObject ? gridObject->GetComponent<game::CellGrid>() : nullptr;
    if (!grid) {
        platform::Log::Error(Describe() + ": the template \"" + parameters.CellGrid +
                             "\" has no CellGrid");
        return;
    }
    gridObject->GetTransform().localScale = TileSize;
    // Stored before the spawn steps, because GetGameCell finds no cell without it.
    _cellGrid = grid;
    // Made before anything stands on the map, so it hears every layout change first.
    LevelPaths* paths = GetComponent<LevelPaths>();
    if (!paths)
        paths = &GetSceneObject().AddComponent<LevelPaths>();
    paths->SetGrid(grid);
    _paths = paths;

    // 2. Tiles covered by obstacles: only obstacle tiles with a model below them count.
    _blockers.clear();
    // One flag per cell, row after row: with a Width of 10, column 3 of row 2 is entry 23. The
    // cast makes the product a std::size_t instead of an int.
    std::vector<bool> blocked(static_cast<std::size_t>(Width) * Height, false);
    if (platform::SceneObject* holder = parameters.BlockerHolder.Get()) {
        for (const auto& tile : holder->Children()) {
            if (tile->ChildCount() == 0)
                continue;
            const glm::vec3 p = tile->GetTransform().GetPosition();
            // Truncation is enough here, as FindTemplateProblem has already refused negative and
            // too large positions. With a tile size of 2, x = 7.5 gives 3.75 and so column 3.
            const int column = static_cast<int>(p.x / TileSize.x);
            const int row = static_cast<int>(p.z / TileSize.z);
            _blockers.emplace_back(column, row);
            blocked[static_cast<std::size_t>(row) * Width + column] = true;
        }
    }

    // 3. Markers under the holders are not the level's.
    if (platform::SceneObject* holder = parameters.GridHolder.Get())
        holder->SetActive(false);
    if (platform::SceneObject* holder = parameters.BlockerHolder.Get())
        holder->SetActive(false);

    // 4.-6. The cells, row by row, each row from column 0.
    grid->SetCellCount(Width, Height);
    // The order is binding: GetGameCell reads _gameCells by grid index, so the n-th game cell
    // appended must belong to index n.
    for (int row = 0; row < Height; ++row) {
        for (int column = 0; column < Width; ++column) {
            const bool isBlocked = blocked[static_cast<std::size_t>(row) * Width + column];
            Cell* cell = grid->CreateCell(column, row, row * Width + column,
                                          isBlocked ? GroundType::Obstacle : GroundType::Land);
            if (!cell) {
                platform::Log::Error(Describe() + ": the grid has no cell template");
                return;
            }
            auto& gameCell = cell->GetSceneObject().AddComponent<GameCell>();
            gameCell.CellType =
                isBlocked ? GameCell::CellTypeEnum::Water : GameCell::CellTypeEnum::Walkable;
            _gameCells.emplace_back(&gameCell);
        }
    }
    grid->SetListeners();

    // 7.-8. The player base and what stands on the map.
    const std::vector<TilePlayerBase*> bases = FindMarkers<TilePlayerBase>();
    // Must be set before SpawnCharacters, which takes the base's position as the starting point.
    _playerBase = bases.empty() ? nullptr : bases.front();
    // The generators, slots and resources each overwrite the CellType of their cell, so where
    // markers share a cell the later step decides its type.
    SpawnCharacters();
    SpawnEnemyGenerators();
    SpawnTowerSlots();
    SpawnResources();

    // 9.-11.
    _buildableBlockers.clear();
    // Only cells still Walkable after the spawn steps are listed, which leaves out obstacles,
    // spawn points, tower slots and resource cells.
    for (Cell* cell : grid->Cells()) {
        auto* gameCell = cell->GetComponent<GameCell>();
        if (gameCell && gameCell->CellType == GameCell::CellTypeEnum::Walkable)
            _buildableBlockers.emplace_back(gameCell);
    }
    RefreshBuildableBlockers();
    // Reached only when all the steps have run; the early returns above skip it, so listeners can
    // count on a grid with its cells in place.
    OnLevelGenerated.Raise();
}

// Marks each listed cell as a shield. Handles that no longer resolve and cells that are not a
// CustomSquare are passed over.
void Level::RefreshBuildableBlockers() {
    for (const auto& handle : _buildableBlockers) {
        GameCell* gameCell = handle.Get();
        if (!gameCell)
            continue;
        if (auto* square = dynamic_cast<CustomSquare*>(gameCell->Cell()))
            square->IsShield(true);
    }
}

// Null means the marker lies off the grid and has been logged; the spawn methods then skip that
// marker and go on with the next.
GameCell* Level::MarkerCell(const platform::Component& p_marker) const {
    GameCell* cell = GetGameCell(p_marker.GetTransform().GetPosition());
    if (!cell) {
        platform::Log::Error(Describe() + ": the marker \"" + p_marker.GetSceneObject().GetName() +
                             "\" lies off the grid; skipped");
    }
    return cell;
}

// Puts one character of each kind on the player base, all at the same position. Without a base
// none is made.
void Level::SpawnCharacters() {
    struct Kind {
        const char* prefab;
        int definitionId;
    };
    // The order of the rows is also the order in which characters enter PlayableCharacters.
    static constexpr Kind kKinds[] = {
        {kBuilderPrefab, 2}, {kCarrierPrefab, 3}, {kEngineerPrefab, 1}};
    TilePlayerBase* base = _playerBase.Get();
    if (!base)
        return;
    const glm::vec3 at = base->GetTransform().GetPosition();
    GameCell* cell = GetGameCell(at);
    for (const Kind& kind : kKinds) {
        platform::SceneObject* object =
            GetEngine().GetResources().Instantiate(kind.prefab, &GetSceneObject());
        auto* character = object ? object->GetComponent<PlayableCharacter>() : nullptr;
        if (!character) {
            platform::Log::Error(Describe() + ": no playable character template \"" +
                                 std::string(kind.prefab) + "\"");
            // The half-made object is removed and the loop goes on, so one bad template does not
            // cost the other kinds.
            if (object)
                GetEngine().DestroyImmediate(*object);
            continue;
        }
        object->GetTransform().SetPosition(at);
        // Cell and definition are in place before Initialize. The character is listed before the
        // event, so a handler can already find it through GetPlayableCharacter.
        character->Cell = cell ? cell->Cell() : nullptr;
        character->SetDefinition(kind.definitionId);
        character->Initialize();
        PlayableCharacters.emplace_back(character);
        OnTargetableSpawned.Raise(*character);
    }
}

// The generator is added to the marker's own scene object, and SpawnEnemy later uses that object's
// position as the starting point of its enemies.
void Level::SpawnEnemyGenerators() {
    for (TileSpawn* tile : FindMarkers<TileSpawn>()) {
        GameCell* cell = MarkerCell(*tile);
        if (!cell)
            continue;
        cell->CellType = GameCell::CellTypeEnum::SpawnPoint;
        auto& generator = tile->GetSceneObject().AddComponent<EnemyGenerator>();
        generator.SetSpawnId(tile->SpawnId);
        EnemyGenerators.emplace_back(&generator);
    }
}

void Level::SpawnTowerSlots() {
    for (TileTowerSlot* tile : FindMarkers<TileTowerSlot>()) {
        GameCell* cell = MarkerCell(*tile);
        if (!cell)
            continue;
        // TowerSlots records the cell, not the tower, and does so before the slot is made.
        // SpawnTowerSlot finds the same cell again from the same position.
        TowerSlots.emplace_back(cell);
        SpawnTowerSlot(tile->GetTransform().GetPosition());
    }
}

void Level::SpawnResources() {
    DefinitionsExtension* definitions = Definitions();
    if (!definitions)
        platform::Log::Error(Describe() + ": no Resource sheet; resources start empty");
    for (TileResource* tile : FindMarkers<TileResource>()) {
        GameCell* cell = MarkerCell(*tile);
        if (!cell)
            continue;
        // Without definitions the amount is 0, but the resource is still made and still takes up
        // its cell.
        const float amount =
            definitions ? definitions->Resource.GetFloat(tile->Id, Columns::Amount) : 0.0f;
        platform::SceneObject* object =
            GetEngine().GetResources().Instantiate(kResourcePrefab, &GetSceneObject());
        Resource* resource = object ? object->GetComponent<Resource>() : nullptr;
        // Each tile uses the same template, so a failure ends the whole loop instead of repeating
        // for the remaining tiles.
        if (!resource) {
            platform::Log::Error(Describe() + ": no resource template \"" +
                                 std::string(kResourcePrefab) + "\"");
            return;
        }
        resource->DefinitionId = tile->Id;
        object->GetTransform().SetPosition(tile->GetTransform().GetPosition());
        // Cell and resource point at each other; DestroyResource undoes the cell's side.
        resource->GameCell = cell;
        cell->CellType = GameCell::CellTypeEnum::Resource;
        resource->HP(amount);
        resource->MaxHP(amount);
        cell->Resource = resource;
        ResourceSlots.emplace_back(resource);
        OnTargetableSpawned.Raise(*resource);
    }
}

// Cells --------------------------------------------------------------------------------------

Coordinates Level::GetGridPosition(const glm::vec3& p_position) const {
    // Truncates toward zero without a range check. With a tile size of 2, x = 7.5 gives column 3,
    // but x = -0.5 gives column 0, which is why GetGameCell refuses negative positions first.
    return {static_cast<int>(p_position.x / TileSize.x),
            static_cast<int>(p_position.z / TileSize.z)};
}

GameCell* Level::GetGameCell(int p_x, int p_y) const {
    // Checked here: the grid's index would wrap a column past the width into the next row.
    const game::CellGrid* grid = _cellGrid.Get();
    if (!grid || p_x < 0 || p_y < 0 || p_x >= Width || p_y >= Height)
        return nullptr;
    const int index = grid->CoordinatesToIndex(p_x, p_y);
    // The game cell made with the cell, while it lives; otherwise asked of the cell.
    if (index < static_cast<int>(_gameCells.size())) {
        // The stored handle saves a component lookup. An index past the end of the list, or a
        // handle that no longer resolves, falls through to the grid.
        if (GameCell* known = _gameCells[index].Get())
            return known;
    }
    Cell* cell = grid->GetCellWithIndex(index);
    return cell ? cell->GetComponent<GameCell>() : nullptr;
}

GameCell* Level::GetGameCell(const glm::vec3& p_position) const {
    // Truncation toward zero would put a point just left of or below the grid on its edge.
    if (!(p_position.x >= 0.0f) || !(p_position.z >= 0.0f))
        return nullptr;
    const Coordinates c = GetGridPosition(p_position);
    return GetGameCell(c.x, c.y);
}

// Characters ---------------------------------------------------------------------------------

PlayableCharacter* Level::GetPlayableCharacter(int p_definitionId) const {
    // The first live character with the id wins; null when there is none.
    for (const auto& handle : PlayableCharacters) {
        PlayableCharacter* character = handle.GetLive();
        if (character && character->DefinitionId == p_definitionId)
            return character;
    }
    return nullptr;
}

void Level::BuildStarted(PlayableCharacter& p_character, GameCell& p_cell) {
    OnBuildStarted.Raise(p_character, p_cell);
}

void Level::BuildEnded(PlayableCharacter& p_character, GameCell& p_cell) {
    OnBuildEnded.Raise(p_character, p_cell);
}

// Towers, blockers, resources ----------------------------------------------------------------

Tower* Level::SpawnTowerSlot(const glm::vec3& p_position) {
    // Makes an empty slot, both during generation and when DestroyTower clears a built tower. The
    // slot is not put in Towers; SpawnTower does that once something is built on it.
    GameCell* cell = GetGameCell(p_position);
    if (!cell) {
        platform::Log::Error(Describe() + ": no cell for a tower slot at (" +
                             std::to_string(p_position.x) + ", " + std::to_string(p_position.z) +
                             ")");
        return nullptr;
    }
    platform::SceneObject* object =
        GetEngine().GetResources().Instantiate(kTowerSlotPrefab, &GetSceneObject());
    Tower* tower = object ? object->GetComponent<Tower>() : nullptr;
    if (!tower) {
        platform::Log::Error(Describe() + ": no tower slot template \"" +
                             std::string(kTowerSlotPrefab) + "\"");
        return nullptr;
    }
    object->GetTransform().SetPosition(p_position);
    tower->GameCell = cell;
    // An empty slot already counts as Tower, so its cell is not Walkable when generation collects
    // the buildable cells.
    cell->CellType = GameCell::CellTypeEnum::Tower;
    cell->Tower = tower;
    return tower;
}

// Makes no new object: it builds on the Tower that SpawnTowerSlot left on the cell, so a cell
// without a live slot gives null and an error.
Tower* Level::SpawnTower(GameCell& p_gameCell, std::shared_ptr<TowerData> p_towerData) {
    Tower* tower = p_gameCell.Tower.GetLive();
    if (!tower || !p_towerData) {
        platform::Log::Error(Describe() + ": no tower slot to build on at " + CellText(p_gameCell));
        return nullptr;
    }
    if (!tower->BuildTower(std::move(p_towerData)))
        return nullptr;
    // Reached only when BuildTower succeeded, so a refused build changes no list and raises no
    // event here. Listing comes first, so a handler that destroys the tower passes the check in
    // DestroyTower.
    Towers.emplace_back(tower);
    OnTargetableSpawned.Raise(*tower);
    OnInvalidatePath.Raise();
    return tower;
}

// Fills fresh data from the definition id and hands it to the overload above. Hp takes the first
// entry of the definition's table; without definitions it keeps its default, as do X and Y when
// there is no grid cell.
Tower* Level::SpawnTower(GameCell& p_gameCell, int p_defId) {
    auto data = std::make_shared<TowerData>();
    data->TowerId = p_defId;
    if (const Cell* cell = p_gameCell.Cell()) {
        data->X = cell->GetCoordinates().x;
        data->Y = cell->GetCoordinates().y;
    }
    if (DefinitionsExtension* definitions = Definitions())
        data->Hp = TowerUpgradeTables::GetDefHp(definitions->Tower, p_defId)[0];
    return SpawnTower(p_gameCell, std::move(data));
}

// Unlike a tower, a blocker needs no slot: a new object is made and placed on the given cell.
Blocker* Level::SpawnBlocker(GameCell& p_gameCell, std::shared_ptr<BlockerData> p_blockerData) {
    if (!p_blockerData)
        return nullptr;
    platform::SceneObject* object =
        GetEngine().GetResources().Instantiate(kBlockerPrefab, &GetSceneObject());
    Blocker* blocker = object ? object->GetComponent<Blocker>() : nullptr;
    if (!blocker) {
        platform::Log::Error(Describe() + ": no blocker template \"" + std::string(kBlockerPrefab) +
                             "\"");
        return nullptr;
    }
    blocker->GameCell = &p_gameCell;
    p_gameCell.Blocker = blocker;
    // The new type is set before OnInvalidatePath, so a listener that works out paths again
    // already sees the cell as taken.
    p_gameCell.CellType = GameCell::CellTypeEnum::Blocker;
    object->GetTransform().SetPosition(p_gameCell.GetTransform().GetPosition());
    blocker->Initialize(std::move(p_blockerData));
    OnInvalidatePath.Raise();
    OnTargetableSpawned.Raise(*blocker);
    return blocker;
}

Blocker* Level::SpawnBlocker(GameCell& p_gameCell, int p_defId) {
    auto data = std::make_shared<BlockerData>();
    data->BlockerId = p_defId;
    if (const Cell* cell = p_gameCell.Cell()) {
        data->X = cell->GetCoordinates().x;
        data->Y = cell->GetCoordinates().y;
    }
    if (DefinitionsExtension* definitions = Definitions())
        data->Hp = BlockerUpgradeTables::GetDefHp(definitions->Blockers, p_defId)[0];
    return SpawnBlocker(p_gameCell, std::move(data));
}

void Level::RemoveTower(const TowerData& p_towerData) {
    for (const auto& handle : Towers) {
        Tower* tower = handle.GetLive();
        // Compares addresses, not contents: only the very data object the tower holds will match,
        // and an equal copy finds nothing.
        if (tower && tower->TowerData.get() == &p_towerData) {
            PlayLevelSound(GetEngine(), LevelSounds::SOUND_TOWER_KILLED);
            DestroyTower(*tower);
            // DestroyTower erases from the list this loop walks, so the loop must end here.
            return;
        }
    }
}

void Level::RemoveBlocker(const BlockerData& p_blockerData) {
    for (const auto& handle : Blockers) {
        Blocker* blocker = handle.GetLive();
        // Matched by the address of the data object, as in RemoveTower. The return after
        // DestroyBlocker matters too, since that call erases from the list being walked.
        if (blocker && blocker->BlockerData.get() == &p_blockerData) {
            PlayLevelSound(GetEngine(), LevelSounds::SOUND_BLOCKER_KILLED);
            DestroyBlocker(*blocker);
            return;
        }
    }
}

void Level::DestroyTower(Tower& p_tower) {
    // Once only: a second call would put a second slot on the cell.
    if (!Lists(Towers, &p_tower))
        return;
    p_tower.MarkKilled();
    // Clears the link only while it still points at this tower. It must come before
    // SpawnTowerSlot, which links the replacement slot to the same cell.
    if (GameCell* cell = p_tower.GameCell.Get(); cell && cell->Tower.Is(&p_tower))
        cell->Tower.Reset();
    p_tower.IsBuilt = false;
    EraseHandle(Towers, &p_tower);
    // The tower has left Towers but its object is not yet marked for destruction, so listeners can
    // still read it.
    OnTargetableKilled.Raise(p_tower);
    // Takes its position from the old tower, so it comes before that object is destroyed. The cell
    // stays of type Tower and can be built on again.
    SpawnTowerSlot(p_tower.GetTransform().GetPosition());
    p_tower.GetSceneObject().Destroy();
    OnInvalidatePath.Raise();
}

// A blocker that is not in Blockers is ignored, so a repeated call has no effect. No slot is left
// behind; the cell goes back to Walkable.
void Level::DestroyBlocker(Blocker& p_blocker) {
    if (!Lists(Blockers, &p_blocker))
        return;
    EraseHandle(Blockers, &p_blocker);
    p_blocker.MarkKilled();
    if (GameCell* cell = p_blocker.GameCell.Get()) {
        if (cell->Blocker.Is(&p_blocker))
            cell->Blocker.Reset();
        cell->CellType = GameCell::CellTypeEnum::Walkable;
    }
    OnTargetableKilled.Raise(p_blocker);
    p_blocker.GetSceneObject().Destroy();
    // Raised last, when the cell is Walkable again, so new paths may cross it.
    OnInvalidatePath.Raise();
}

// The destroy request itself guards against a second call. It is made before the killed event, so
// a handler that calls back in here returns at once.
void Level::DestroyResource(Resource& p_resource) {
    if (p_resource.GetSceneObject().IsDestroyRequested())
        return;
    if (GameCell* cell = p_resource.GameCell.Get()) {
        cell->CellType = GameCell::CellTypeEnum::Walkable;
        if (cell->Resource.Is(&p_resource))
            cell->Resource.Reset();
    }
    p_resource.GetSceneObject().Destroy();
    OnTargetableKilled.Raise(p_resource);
    OnInvalidatePath.Raise();
}

}  // namespace game
