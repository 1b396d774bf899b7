#pragma once
// The level's zombies sorted into cell buckets, so that a tower's range test and its missiles'
// hit tests look only at the zombies near them instead of walking the whole Enemies list.
//
// The buckets are made at most once a frame, on the first question asked in it. Zombies walk
// within their own update, so a bucket holds the zombie's cell at that moment and the questions
// look one cell further out; every candidate is then tested on its live position and collider,
// and the answer is the one the plain walk of the list gives at that instant: the first zombie
// in list order. Zombies spawned since the buckets were made, and zombies that left the list,
// are taken into account by matching the list against the one the buckets were made from.
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "grid/Coordinates.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class BoxCollider;
}

namespace game {

class CharacterEnemy;
class Level;

class EnemyCellIndex : public platform::Component {
public:
    // The index on the level's object, added there on first use.
    static EnemyCellIndex& Of(Level& p_level);

    // Off: every question walks the whole list (the reference the buckets must agree with).
    bool UseBuckets = true;

    // The first live enemy of the list, not killed, whose current cell lies within p_radius
    // cells of p_cell on both axes (a square of side 2 x radius + 1). Null when none does.
    CharacterEnemy* FindFirstInRange(Coordinates p_cell, float p_radius);
    // The first live enemy of the list, not killed, whose first collider's world bounds hold
    // p_point. Null when none does.
    CharacterEnemy* FindFirstHit(const glm::vec3& p_point);

    // The plain walks of the list, for the same questions.
    static CharacterEnemy* ScanFirstInRange(const Level& p_level, Coordinates p_cell,
                                            float p_radius);
    static CharacterEnemy* ScanFirstHit(const Level& p_level, const glm::vec3& p_point);

    // The cell under an enemy as the characters reckon it; none off the grid.
    static std::optional<Coordinates> CellOf(const Level& p_level, const CharacterEnemy& p_enemy);
    static bool InRange(Coordinates p_from, Coordinates p_to, float p_radius);
    // The first active collider on the enemy's object or below it.
    static platform::BoxCollider* ColliderOf(const CharacterEnemy& p_enemy);

private:
    struct Slot {
        platform::Handle<CharacterEnemy> enemy;
        platform::Handle<platform::BoxCollider> collider;  // kept from frame to frame
        glm::vec2 at{0.0f};                                // x and z when indexed
        int bucket = -1;                                   // -1: not alive when indexed
        int position = -1;    // where it stands in the list now; -1 once it left
        float reach = -1.0f;  // how far its box reaches from it (world units); -1: no box
    };

    Level* GetLevel();
    // New buckets once a frame, then the list matched against them.
    void Refresh();
    void Rebuild(Level& p_level);
    void Match(const std::vector<platform::Handle<CharacterEnemy>>& p_list);
    // Buckets over the grid and a ring around it for everything off it, clamped per axis.
    int BucketX(float p_x) const;
    int BucketY(float p_z) const;
    // How many cells a collider reaches from its zombie, over all zombies (for hits), with
    // each slot's own reach; worked out on the first hit question of a frame.
    int Reach();
    platform::BoxCollider* Collider(Slot& p_slot);

    platform::Handle<Level> _level;
    int _builtFrame = -1;
    int _width = 0, _height = 0;  // grid size when built
    glm::vec2 _tile{1.0f};
    std::vector<Slot> _slots;  // the list as indexed, in its order
    std::vector<Slot> _previous;
    std::vector<int> _bucketStart;  // per bucket, where its slots begin in _bucketSlots
    std::vector<int> _bucketSlots;  // slot numbers, in list order within each bucket
    std::vector<int> _fill;
    std::vector<int> _candidates;                            // reused by every question
    std::vector<platform::Handle<CharacterEnemy>> _matched;  // the list as last matched
    std::size_t _tailFrom = 0;  // list entries from here on were added after indexing
    bool _scanOnly = false;     // the list no longer follows the indexed order
    int _reach = -1;            // -1: not worked out this frame
};

}  // namespace game
