#include "units/EnemyCellIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "units/CharacterEnemy.h"

namespace game {
namespace {

// How far a zombie may have walked since the buckets were made, in cells.
constexpr int kMoveMargin = 1;
// Matching a longer run of new zombies against the indexed ones costs more than a plain walk.
constexpr std::size_t kMaxTail = 32;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool SameList(const std::vector<platform::Handle<CharacterEnemy>>& p_a,
              const std::vector<platform::Handle<CharacterEnemy>>& p_b) {
    if (p_a.size() != p_b.size())
        return false;
    for (std::size_t i = 0; i < p_a.size(); ++i) {
        if (!(p_a[i] == p_b[i]))
            return false;
    }
    return true;
}

// The live enemy of a list entry that towers may aim at or hit.
CharacterEnemy* Aimable(const platform::Handle<CharacterEnemy>& p_entry) {
    CharacterEnemy* enemy = p_entry.GetLive();
    return enemy && !enemy->IsKilled() ? enemy : nullptr;
}

// Whether p_enemy stands on a cell within p_radius of p_cell.
bool StandsInRange(const Level& p_level, const CharacterEnemy& p_enemy, Coordinates p_cell,
                   float p_radius) {
    const std::optional<Coordinates> cell = EnemyCellIndex::CellOf(p_level, p_enemy);
    return cell && EnemyCellIndex::InRange(p_cell, *cell, p_radius);
}

// The first aimable enemy of the level's list, from p_from on, within p_radius of p_cell.
CharacterEnemy* FirstInRangeFrom(const Level& p_level, std::size_t p_from, Coordinates p_cell,
                                 float p_radius) {
    const auto& list = p_level.Enemies;
    for (std::size_t j = p_from; j < list.size(); ++j) {
        CharacterEnemy* enemy = Aimable(list[j]);
        if (enemy && StandsInRange(p_level, *enemy, p_cell, p_radius))
            return enemy;
    }
    return nullptr;
}

// The first aimable enemy of the level's list, from p_from on, whose box holds p_point.
CharacterEnemy* FirstHitFrom(const Level& p_level, std::size_t p_from, const glm::vec3& p_point) {
    const auto& list = p_level.Enemies;
    for (std::size_t j = p_from; j < list.size(); ++j) {
        CharacterEnemy* enemy = Aimable(list[j]);
        const platform::BoxCollider* collider =
            enemy ? EnemyCellIndex::ColliderOf(*enemy) : nullptr;
        if (collider && collider->GetBounds().Contains(p_point))
            return enemy;
    }
    return nullptr;
}

// A bucket's column or row from a cell's, floored: -1 and p_max take everything beyond the
// grid on either side (and NaN the first).
int ClampBucket(float p_cell, int p_max) {
    if (!(p_cell >= -1.0f))
        return -1;
    return p_cell > static_cast<float>(p_max) ? p_max : static_cast<int>(p_cell);
}

}  // namespace

EnemyCellIndex& EnemyCellIndex::Of(Level& p_level) {
    if (auto* index = p_level.GetComponent<EnemyCellIndex>())
        return *index;
    return p_level.GetSceneObject().AddComponent<EnemyCellIndex>();
}

// The plain walks ------------------------------------------------------------------------------

std::optional<Coordinates> EnemyCellIndex::CellOf(const Level& p_level,
                                                  const CharacterEnemy& p_enemy) {
    if (!p_level.CellGrid())
        return std::nullopt;
    const glm::vec3 at = p_enemy.GetTransform().GetPosition();
    // The level's rule (divide and truncate), compared before the cast so that no far-away
    // position overflows it.
    const float column = at.x / p_level.TileSize.x;
    const float row = at.z / p_level.TileSize.z;
    if (!(at.x >= 0.0f) || !(at.z >= 0.0f) || !(column < static_cast<float>(p_level.Width)) ||
        !(row < static_cast<float>(p_level.Height)))
        return std::nullopt;
    return Coordinates(static_cast<int>(column), static_cast<int>(row));
}

bool EnemyCellIndex::InRange(Coordinates p_from, Coordinates p_to, float p_radius) {
    const int dx = std::abs(p_to.x - p_from.x);
    const int dy = std::abs(p_to.y - p_from.y);
    return p_radius >= static_cast<float>(dx) && p_radius >= static_cast<float>(dy);
}

platform::BoxCollider* EnemyCellIndex::ColliderOf(const CharacterEnemy& p_enemy) {
    return p_enemy.GetSceneObject().GetComponentInChildren<platform::BoxCollider>();
}

CharacterEnemy* EnemyCellIndex::ScanFirstInRange(const Level& p_level, Coordinates p_cell,
                                                 float p_radius) {
    return FirstInRangeFrom(p_level, 0, p_cell, p_radius);
}

CharacterEnemy* EnemyCellIndex::ScanFirstHit(const Level& p_level, const glm::vec3& p_point) {
    return FirstHitFrom(p_level, 0, p_point);
}

// The buckets ----------------------------------------------------------------------------------

Level* EnemyCellIndex::GetLevel() {
    if (!_level)
        _level = GetComponent<Level>();
    return _level.Get();
}

int EnemyCellIndex::BucketX(float p_x) const {
    return ClampBucket(std::floor(p_x / _tile.x), _width);
}

int EnemyCellIndex::BucketY(float p_z) const {
    return ClampBucket(std::floor(p_z / _tile.y), _height);
}

void EnemyCellIndex::Refresh() {
    Level* level = GetLevel();
    if (!level)
        return;
    const int frame = GetEngine().GetTime().frameCount;
    if (frame != _builtFrame) {
        _builtFrame = frame;
        Rebuild(*level);
        return;
    }
    Match(level->Enemies);
}

void EnemyCellIndex::Rebuild(Level& p_level) {
    _width = std::max(p_level.Width, 0);
    _height = std::max(p_level.Height, 0);
    _tile = {p_level.TileSize.x, p_level.TileSize.z};
    _reach = -1;
    const auto& list = p_level.Enemies;
    _matched = list;
    _tailFrom = list.size();
    _scanOnly = !(_tile.x > 0.0f) || !(_tile.y > 0.0f) || !p_level.CellGrid();
    std::swap(_slots, _previous);
    _slots.clear();
    if (_scanOnly)
        return;

    // Last frame's slots are in the same order, less the zombies that left: their colliders
    // are kept rather than looked up again.
    constexpr std::size_t kLookAhead = 8;
    std::size_t cursor = 0;
    const int columns = _width + 2;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Slot slot;
        slot.enemy = list[i];
        slot.position = static_cast<int>(i);
        const std::size_t end = std::min(_previous.size(), cursor + kLookAhead);
        for (std::size_t k = cursor; k < end; ++k) {
            if (_previous[k].enemy == list[i]) {
                slot.collider = _previous[k].collider;
                cursor = k + 1;
                break;
            }
        }
        if (const CharacterEnemy* enemy = list[i].GetLive()) {
            const glm::vec3 at = enemy->GetTransform().GetPosition();
            slot.at = {at.x, at.z};
            slot.bucket = (BucketX(at.x) + 1) + (BucketY(at.z) + 1) * columns;
        }
        _slots.push_back(std::move(slot));
    }
    _previous.clear();

    const std::size_t buckets = static_cast<std::size_t>(columns) * (_height + 2);
    _bucketStart.assign(buckets + 1, 0);
    for (const Slot& slot : _slots) {
        if (slot.bucket >= 0)
            ++_bucketStart[static_cast<std::size_t>(slot.bucket) + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b)
        _bucketStart[b + 1] += _bucketStart[b];
    _fill.assign(_bucketStart.begin(), _bucketStart.end() - 1);
    _bucketSlots.resize(static_cast<std::size_t>(_bucketStart.back()));
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].bucket >= 0)
            _bucketSlots[static_cast<std::size_t>(_fill[_slots[i].bucket]++)] = static_cast<int>(i);
    }
}

void EnemyCellIndex::Match(const std::vector<platform::Handle<CharacterEnemy>>& p_list) {
    if (SameList(_matched, p_list))
        return;
    _matched = p_list;
    // Zombies leave the list anywhere and join it at its end: walk both in order.
    std::size_t i = 0;
    std::size_t j = 0;
    const std::size_t n = _slots.size();
    for (; j < p_list.size(); ++j) {
        std::size_t k = i;
        while (k < n && !(_slots[k].enemy == p_list[j]))
            ++k;
        if (k == n)
            break;
        for (; i < k; ++i)
            _slots[i].position = -1;
        _slots[i++].position = static_cast<int>(j);
    }
    for (; i < n; ++i)
        _slots[i].position = -1;
    _tailFrom = j;
    // What follows must be new; an indexed zombie there means the list was reordered.
    if (p_list.size() - j > kMaxTail) {
        _scanOnly = true;
        return;
    }
    for (std::size_t t = j; t < p_list.size() && !_scanOnly; ++t) {
        for (const Slot& slot : _slots) {
            if (slot.enemy == p_list[t]) {
                _scanOnly = true;
                break;
            }
        }
    }
}

platform::BoxCollider* EnemyCellIndex::Collider(Slot& p_slot) {
    platform::BoxCollider* collider = p_slot.collider.Get();
    if (collider && collider->GetSceneObject().IsActiveInHierarchy())
        return collider;
    const CharacterEnemy* enemy = p_slot.enemy.Get();
    collider = enemy ? ColliderOf(*enemy) : nullptr;
    p_slot.collider = collider;
    return collider;
}

int EnemyCellIndex::Reach() {
    if (_reach >= 0)
        return _reach;
    // How far each box reaches from its zombie: the distance to its centre and the half
    // diagonal of its bounds, widened by the square root of two so that a box turning about
    // its centre stays covered. Colliders are checked here, once a frame.
    const float tile = std::min(_tile.x, _tile.y);
    const float most = static_cast<float>(_width + _height + 2) * tile;
    float farthest = 0.0f;
    for (Slot& slot : _slots) {
        slot.reach = -1.0f;
        const CharacterEnemy* enemy = slot.enemy.GetLive();
        const platform::BoxCollider* collider = enemy ? Collider(slot) : nullptr;
        if (!collider)
            continue;
        const platform::Bounds bounds = collider->GetBounds();
        const glm::vec3 at = enemy->GetTransform().GetPosition();
        const glm::vec2 offset(bounds.center.x - at.x, bounds.center.z - at.z);
        const glm::vec2 extents(bounds.extents.x, bounds.extents.z);
        const float reach = glm::length(offset) + 1.4142136f * glm::length(extents);
        slot.reach = reach < most ? reach : most;  // NaN and beyond the grid: everywhere
        farthest = std::max(farthest, slot.reach);
    }
    _reach = static_cast<int>(std::ceil(farthest / tile));
    return _reach;
}

// The questions --------------------------------------------------------------------------------

CharacterEnemy* EnemyCellIndex::FindFirstInRange(Coordinates p_cell, float p_radius) {
    Level* level = GetLevel();
    if (!level)
        return nullptr;
    if (!UseBuckets)
        return ScanFirstInRange(*level, p_cell, p_radius);
    if (!(p_radius >= 0.0f))  // no cell is nearer than its own (and NaN reaches none)
        return nullptr;
    Refresh();
    if (_scanOnly)
        return ScanFirstInRange(*level, p_cell, p_radius);

    const auto& list = level->Enemies;
    const int most = _width + _height + 2;
    const int reach =
        (p_radius < static_cast<float>(most) ? static_cast<int>(p_radius) : most) + kMoveMargin;
    const auto clampTo = [](long p_c, int p_max) {
        return static_cast<int>(std::clamp<long>(p_c, -1, p_max));
    };
    const int x0 = clampTo(static_cast<long>(p_cell.x) - reach, _width);
    const int x1 = clampTo(static_cast<long>(p_cell.x) + reach, _width);
    const int y0 = clampTo(static_cast<long>(p_cell.y) - reach, _height);
    const int y1 = clampTo(static_cast<long>(p_cell.y) + reach, _height);
    const int columns = _width + 2;

    // The candidates in list order: the first that passes the live test is the answer.
    _candidates.clear();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int bucket = (x + 1) + (y + 1) * columns;
            for (int k = _bucketStart[bucket]; k < _bucketStart[bucket + 1]; ++k) {
                const int position = _slots[static_cast<std::size_t>(_bucketSlots[k])].position;
                if (position >= 0)
                    _candidates.push_back(position);
            }
        }
    }
    // Most candidates are in range: taking the earliest one at a time beats sorting them all.
    while (!_candidates.empty()) {
        const auto first = std::min_element(_candidates.begin(), _candidates.end());
        CharacterEnemy* enemy = Aimable(list[static_cast<std::size_t>(*first)]);
        if (enemy && StandsInRange(*level, *enemy, p_cell, p_radius))
            return enemy;
        *first = _candidates.back();
        _candidates.pop_back();
    }
    return FirstInRangeFrom(*level, _tailFrom, p_cell, p_radius);
}

CharacterEnemy* EnemyCellIndex::FindFirstHit(const glm::vec3& p_point) {
    Level* level = GetLevel();
    if (!level)
        return nullptr;
    if (!UseBuckets)
        return ScanFirstHit(*level, p_point);
    Refresh();
    if (_scanOnly)
        return ScanFirstHit(*level, p_point);

    const auto& list = level->Enemies;
    // A box holds the point only when its zombie's cell is within its reach of the point's, one
    // more for the rounding down of both, and the margin for the walk since indexing.
    const float reach = static_cast<float>(Reach() + 1 + kMoveMargin);
    const float column = std::floor(p_point.x / _tile.x);
    const float row = std::floor(p_point.z / _tile.y);
    const int x0 = ClampBucket(column - reach, _width);
    const int x1 = ClampBucket(column + reach, _width);
    const int y0 = ClampBucket(row - reach, _height);
    const int y1 = ClampBucket(row + reach, _height);
    const int columns = _width + 2;

    // Where each zombie was when indexed tells, within its reach and the walk since, which
    // boxes could hold the point; those are tested live, in list order.
    const glm::vec2 margin = _tile * static_cast<float>(kMoveMargin);
    _candidates.clear();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int bucket = (x + 1) + (y + 1) * columns;
            for (int k = _bucketStart[bucket]; k < _bucketStart[bucket + 1]; ++k) {
                const int index = _bucketSlots[k];
                const Slot& slot = _slots[static_cast<std::size_t>(index)];
                if (slot.position < 0 ||
                    !(std::abs(p_point.x - slot.at.x) <= slot.reach + margin.x) ||
                    !(std::abs(p_point.z - slot.at.y) <= slot.reach + margin.y))
                    continue;
                _candidates.push_back(index);
            }
        }
    }
    // Slots are in list order, and so are the positions they stand at now.
    std::sort(_candidates.begin(), _candidates.end());
    for (int index : _candidates) {
        Slot& slot = _slots[static_cast<std::size_t>(index)];
        if (!Aimable(list[static_cast<std::size_t>(slot.position)]))
            continue;
        const platform::BoxCollider* collider = slot.collider.Get();
        if (collider && collider->GetBounds().Contains(p_point))
            return list[static_cast<std::size_t>(slot.position)].GetLive();
    }
    return FirstHitFrom(*level, _tailFrom, p_point);
}

}  // namespace game
