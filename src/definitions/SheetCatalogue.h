#pragma once
// Every sheet and column the game reads, with how each cell is parsed. Readers use the column
// constants below rather than spelling names again (several are misspelt on purpose and must
// stay so); SheetCheck holds every set of sheets against the catalogue.
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace Columns {
// Tower
inline constexpr std::string_view TowerCost = "Tower Cost";
inline constexpr std::string_view TowerName = "Tower Name";
inline constexpr std::string_view Image = "Image";
inline constexpr std::string_view Model = "Model";
inline constexpr std::string_view TowerBuildingTime = "Tower Building time";
inline constexpr std::string_view TowerHealth = "Tower Health";
inline constexpr std::string_view TowerDamage = "Tower Damage";
inline constexpr std::string_view TowerFireRate = "Tower Fire Rate";
inline constexpr std::string_view TowerRadius = "Tower Radius";
inline constexpr std::string_view HitFX = "HitFX";
inline constexpr std::string_view MissileImpactFX = "MissileImpactFX";
// Blockers
inline constexpr std::string_view BlockerCost = "Blocker Cost";
inline constexpr std::string_view BlockerName = "Blocler Name";
inline constexpr std::string_view BlockerBuildingTime = "Blocker Building Time";
inline constexpr std::string_view BlockerHealth = "Blocker Health";
// Character
inline constexpr std::string_view CharacterHealth = "Character Healt";
inline constexpr std::string_view CharacterSpeed = "Character Speed";
inline constexpr std::string_view CharacterCarryingCapacity = "Character Carrying Capacity";
// Enemy
inline constexpr std::string_view EnemySpeed = "Enemy Speed";
inline constexpr std::string_view EnemyHealth = "Enemy Health";
inline constexpr std::string_view EnemyDamage = "Enemy Damage";
inline constexpr std::string_view PrimaryTarget = "Primary Target";
// EnemyGroup
inline constexpr std::string_view EnemyId = "Enemy ID";
inline constexpr std::string_view NumberOfEnemies = "Number Of Enemies";
// Level
inline constexpr std::string_view ResourceStart = "Resource start";
inline constexpr std::string_view LevelWinCondition = "Level Win Condition";
inline constexpr std::string_view RepeatingWave = "Repeating Wave";
inline constexpr std::string_view RepatingTime = "Repating Time";
// Resource
inline constexpr std::string_view Amount = "Amount";
inline constexpr std::string_view ResourceName = "Resource Name";
// Chests
inline constexpr std::string_view Price = "Price";
inline constexpr std::string_view PriceType = "PriceType";
inline constexpr std::string_view Cooldown = "Cooldown";
inline constexpr std::string_view CommonCards = "Common Cards";
inline constexpr std::string_view RareCards = "Rare Cards";
// Cards
inline constexpr std::string_view Name = "Name";
inline constexpr std::string_view Rarity = "Rarity";
inline constexpr std::string_view Type = "Type";
inline constexpr std::string_view ObjectId = "Object ID";
inline constexpr std::string_view Upgrade = "Upgrade";
// CoinsPacks
inline constexpr std::string_view StoreId = "Store ID";

// The numbered columns: "EnemyGroup {0}" and "Spawn {0}" for slots 1 to 5 of a wave,
// "Wave Number {0}" and "Time {0}" for waves 1 to 10 of a level.
inline constexpr int WAVE_SLOTS = 5;
inline constexpr int LEVEL_WAVES = 10;
std::string EnemyGroup(int p_slot);
std::string Spawn(int p_slot);
std::string WaveNumber(int p_wave);
std::string Time(int p_wave);
}  // namespace Columns

// How the game parses a column's cells.
enum class ValueType {
    Integer,      // base-10 32-bit integer
    Decimal,      // 32-bit float with a point
    LevelList,    // five-level list of decimals
    IntegerList,  // comma-separated integers, one per upgrade
    Text,         // used unchanged (titles, sprite ids, resource names; may be anything)
    Keyword,      // one of a few words, anything else meaning a default
};

struct ColumnSpec {
    std::string Name;
    ValueType Type = ValueType::Text;
    // For keywords: the words the game tells apart (other words fall to its default).
    std::vector<std::string> Keywords;
    // For numbers: whether a negative value means something (a cooldown of 0 or less is none).
    bool MayBeNegative = false;
    // For integers naming a row of another sheet: that sheet ("EnemyWave"), else empty.
    std::string RefersTo;
    // Whether 0 names no row (an empty wave slot, the end of a level's waves).
    bool ZeroRefersToNone = false;
};

struct SheetSpec {
    std::string Name;  // field of DefinitionsExtension and file "Definitions/<Name>"
    std::vector<ColumnSpec> Columns;
};

// The eleven sheets, in the order the definitions extension loads them.
const std::vector<SheetSpec>& SheetCatalogue();

}  // namespace game
