#pragma once
// The level subsystem, declared for headers of other subsystems (units, ui) that only name it.
namespace game {

class Level;
class LevelLoader;
class LevelParameters;
class TilePlayerBase;
class TileSpawn;
class TileTowerSlot;
class TileResource;
class EnemyGenerator;
class RendererDisabler;
class GridCellEditorController;
class ILevelSoundPlayer;

}  // namespace game
