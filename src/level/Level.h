#pragma once
// The hub of a running level, on the root of its template: it turns the template's tiles into
// the cell grid, owns the lists of everything on the map, converts world positions to cells,
// spawns and removes towers, blockers and resources, and raises the level's events.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/InjectableBehaviour.h"
#include "grid/CellGrid.h"
#include "grid/Coordinates.h"
#include "grid/GameCell.h"
#include "level/GenerateData.h"
#include "level/LevelFwd.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/LevelWinTargets.h"
#include "units/UnitsFwd.h"

namespace platform {
class Engine;
}

namespace game {

class AppController;
class DefinitionsExtension;
class ModelsExtension;
struct TowerData;
struct BlockerData;
class LevelPaths;

class Level : public InjectableBehaviour<AppController>, public IWinnableLevel {
public:
    static constexpr const char* kTowerSlotPrefab = "Towers/TowerSlot";
    static constexpr const char* kBlockerPrefab = "Blockers/Blocker";
    static constexpr const char* kResourcePrefab = "Resources/Resource";
    static constexpr const char* kBuilderPrefab = "Characters/CharacterBuilder";
    static constexpr const char* kCarrierPrefab = "Characters/CharacterCarrier";
    static constexpr const char* kEngineerPrefab = "Characters/CharacterEngineer";
    static constexpr const char* kEnemyPrefab = "Characters/CharacterEnemyHolder";

    using GenerateData = game::GenerateData;

    // Events, in the order a level raises them over its life --------------------------------
    // Raised by LevelLoader::Load right after a template is instantiated, before its grid
    // exists; one event per engine. Heard by the progress bars.
    static platform::Event<LevelLoader, Level&>& OnLevelLoaded(platform::Engine& p_engine);
    // Raised by LevelLoader::UnloadLevel before the level is destroyed; heard by the bars.
    platform::Event<LevelLoader> OnLevelUnloaded;
    // Raised when a tower or blocker is added or a tower, blocker or resource is removed;
    // every enemy re-plans.
    platform::Event<Level> OnInvalidatePath;
    // Raised for each playable character, resource, built tower, blocker and enemy spawned.
    platform::Event<Level, ITargetable&> OnTargetableSpawned;
    // Raised when the level destroys a tower, blocker or resource.
    platform::Event<Level, ITargetable&> OnTargetableKilled;
    // Raised through BuildStarted / BuildEnded by the engineer and the builder; heard by the
    // progress bars.
    platform::Event<Level, PlayableCharacter&, GameCell&> OnBuildStarted;
    platform::Event<Level, PlayableCharacter&, GameCell&> OnBuildEnded;
    // Raised at the end of GenerateCellGrid; heard by the progress bars.
    platform::Event<Level> OnLevelGenerated;
    // Raised each time the paused flag is set; heard by every character.
    platform::Event<Level> OnPause;

    // Set on the template ------------------------------------------------------------------
    glm::vec3 TileSize{1.0f, 1.0f, 1.0f};  // world size of one tile
    int Width = 0;                         // columns
    int Height = 0;                        // rows

    // What is on the map ---------------------------------------------------------------------
    std::vector<platform::Handle<Tower>> Towers;  // built towers
    // The three characters, builder, carrier, engineer; each leaves the list when it dies.
    std::vector<platform::Handle<PlayableCharacter>> PlayableCharacters;
    std::vector<platform::Handle<Blocker>> Blockers;
    std::vector<platform::Handle<CharacterEnemy>> Enemies;  // each enemy adds and removes itself
    std::vector<platform::Handle<EnemyGenerator>> EnemyGenerators;  // one per spawn tile
    std::vector<platform::Handle<Resource>> ResourceSlots;  // every resource spawned at generation
    std::vector<platform::Handle<GameCell>> TowerSlots;     // cells of the tower slots, tile order

    // The level's grid, made by GenerateCellGrid; null before.
    game::CellGrid* CellGrid() const { return _cellGrid.Get(); }
    // The walkers' shared path answers over that grid, made with it; null before.
    LevelPaths* Paths() const { return _paths.Get(); }

    // The level's row in the Level sheet; 1 until LevelLoader::Load sets it.
    int GetDefinitionId() const override { return _definitionId; }
    void SetDefinitionId(int p_id) { _definitionId = p_id; }

    bool IsPaused() const override { return _paused; }
    // Sets the paused flag, then raises OnPause.
    void Pause(bool p_value) override;
    // The per-frame step: the player's taps (LevelCommands), then the wave timer
    // (WaveSchedule); nothing while paused.
    void Update() override;

    // Waves --------------------------------------------------------------------------------------
    // Expiries of the wave timer so far; the next wave released is this number (from 1).
    int WaveCounter() const { return _waveCounter; }
    // Seconds until the timer next runs out.
    float WaveCountDown() const { return _waveCountDown; }
    // Enemies handed to the generators and not released yet.
    int PendingEnemies() const;
    // A zombie of Enemy row p_enemyId at the generator, announced with OnTargetableSpawned.
    // Null, with an error, when the row cannot make one or the template is missing.
    CharacterEnemy* SpawnEnemy(EnemyGenerator& p_enemyGenerator, int p_enemyId);

    // Generation -------------------------------------------------------------------------------
    // What keeps this template from being generated: a size or tile size that is not positive,
    // not exactly one player base, a marker off the grid. Null when it can be generated.
    std::optional<std::string> FindTemplateProblem() const;
    // Builds the grid from the template and spawns its content, then raises OnLevelGenerated.
    // A template with a problem (FindTemplateProblem) is refused with an error.
    void GenerateCellGrid();
    // Sets IsShield on the cell of every cell that was walkable right after generation.
    void RefreshBuildableBlockers();

    // Cells ------------------------------------------------------------------------------------
    // (x / TileSize.x, z / TileSize.z), each truncated toward zero.
    Coordinates GetGridPosition(const glm::vec3& p_position) const;
    // The game cell at (column, row); null outside the grid or before generation.
    GameCell* GetGameCell(int p_x, int p_y) const;
    // The game cell under a world position; null when the position lies off the grid.
    GameCell* GetGameCell(const glm::vec3& p_position) const;
    TilePlayerBase* GetPlayerBase() const { return _playerBase.Get(); }

    // Characters -------------------------------------------------------------------------------
    // The first live playable character with that definition id, or null.
    PlayableCharacter* GetPlayableCharacter(int p_definitionId) const;
    // The first live playable character of class T (CharacterEngineer, CharacterBuilder,
    // CharacterCarrier), or null.
    template <class T>
    T* GetPlayableCharacter() const {
        for (const auto& handle : PlayableCharacters) {
            if (auto* character = dynamic_cast<T*>(handle.GetLive()))
                return character;
        }
        return nullptr;
    }
    // Raise OnBuildStarted / OnBuildEnded for a construction of p_character on p_cell.
    void BuildStarted(PlayableCharacter& p_character, GameCell& p_cell);
    void BuildEnded(PlayableCharacter& p_character, GameCell& p_cell);

    // Towers, blockers, resources --------------------------------------------------------------
    // An empty tower slot ("Towers/TowerSlot") under the level at p_position, on its cell,
    // which becomes a Tower cell. Null (and an error) when the position has no cell.
    Tower* SpawnTowerSlot(const glm::vec3& p_position);
    // Builds the slot standing on the cell with the data, lists the tower, raises
    // OnTargetableSpawned then OnInvalidatePath. Null when the cell holds no slot.
    Tower* SpawnTower(GameCell& p_gameCell, std::shared_ptr<TowerData> p_towerData);
    // The same with fresh data for tower p_defId at its first health value.
    Tower* SpawnTower(GameCell& p_gameCell, int p_defId);
    // A blocker ("Blockers/Blocker") on the cell, initialised with the data; raises
    // OnInvalidatePath then OnTargetableSpawned.
    Blocker* SpawnBlocker(GameCell& p_gameCell, std::shared_ptr<BlockerData> p_blockerData);
    Blocker* SpawnBlocker(GameCell& p_gameCell, int p_defId);
    // Removal by the player: the tower or blocker whose data is this very record, with its
    // sound; nothing when no listed one has it.
    void RemoveTower(const TowerData& p_towerData);
    void RemoveBlocker(const BlockerData& p_blockerData);
    // Takes a tower away and puts an empty slot back on its cell.
    void DestroyTower(Tower& p_tower);
    // Takes a blocker away and frees its cell.
    void DestroyBlocker(Blocker& p_blocker);
    // Takes an exhausted resource away and frees its cell; it stays in ResourceSlots.
    void DestroyResource(Resource& p_resource);

    DefinitionsExtension* Definitions() const;
    ModelsExtension* Models() const;

private:
    void SpawnCharacters();
    void SpawnEnemyGenerators();
    void SpawnTowerSlots();
    void SpawnResources();
    // The active T below the level, outside GridHolder and BlockerHolder, in scene order.
    template <class T>
    std::vector<T*> FindMarkers() const;
    // The cell under a marker, or null with an error naming the marker.
    GameCell* MarkerCell(const platform::Component& p_marker) const;
    std::string Describe() const;  // names the level in messages

    std::vector<std::pair<int, int>> _blockers;  // (column, row) under obstacle tiles
    platform::Handle<game::CellGrid> _cellGrid;
    platform::Handle<LevelPaths> _paths;
    // Each cell's game cell by grid index, as generation made them: a look-up of a cell's
    // components is costly and the game asks for cells under things all the time.
    std::vector<platform::Handle<GameCell>> _gameCells;
    bool _paused = false;
    int _definitionId = 1;
    platform::Handle<TilePlayerBase> _playerBase;
    std::vector<platform::Handle<GameCell>> _buildableBlockers;  // walkable right after generation
    // Waves counted so far and seconds to the next; game time of the last pointer press.
    int _waveCounter = 0;
    float _waveCountDown = 0.0f;
    float _mouseDownTime = 0.0f;
    glm::vec2 _mouseDownPosition{0.0f};
};

}  // namespace game
