/*
 * Turns one view of the game into at most one input. Decide first answers an open menu or popup,
 * using the card id or cell remembered from the tap before it. With none open it plans afresh:
 * Walks searches outward from the base, tower slots are scored against the spawn routes, and
 * carrier, engineer and builder are tried in that order until one acts. Building therefore takes
 * two calls, a tap that sets _towerFor or _blockerFor and then the menu choice that uses it up.
 * Cells in _hidden are passed over in every target search.
 */
#include "bot/BalanceBot.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>

namespace game {
namespace {

// Means "no walk there". It is compared before any sum is made with it, because adding to INT_MAX
// would overflow.
constexpr int kFar = INT_MAX;
// A zombie this close (in cells, either way) makes a resource a bad errand.
constexpr int kDangerCells = 2;
// Blockers go at least this many steps from the base, out of the characters' way.
constexpr int kBlockFromBase = 2;
// Blockers standing at once, per spawn point: enough to hold a route, not to wall the map.
constexpr int kBlockersPerSpawn = 2;
// No blocker goes up this close to a zombie: the builder would walk into it.
constexpr int kBuilderKeepsOff = 3;
// Route cells this close to the base weigh most when a slot is chosen.
constexpr int kBaseCells = 3;

const glm::ivec2 kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The larger of the two axis gaps, so a radius covers a square: radius 2 reaches a block of 5 by 5
// cells. From (0,0) to (2,1) this gives 2, while walking takes 3 steps.
int Chebyshev(glm::ivec2 p_a, glm::ivec2 p_b) {
    return std::max(std::abs(p_a.x - p_b.x), std::abs(p_a.y - p_b.y));
}

// The map as the characters and zombies walk it, with distances from the base.
class Walks {
public:
    // Marks the blocked cells and searches once, so later distance queries are plain lookups. The
    // view is held by reference and must outlive this object. A slot blocks with or without a
    // tower, a resource only while it has stock. p_extraBlock tries out one more blocked cell
    // without changing the view.
    Walks(const BotView& p_view, std::optional<glm::ivec2> p_extraBlock = std::nullopt)
        : _view(p_view), _blocked(static_cast<size_t>(std::max(0, p_view.width * p_view.height))) {
        auto block = [&](glm::ivec2 p_cell) {
            // A cell off the map has no valid index, so it is dropped here.
            if (Inside(p_cell))
                _blocked[Index(p_cell)] = true;
        };
        for (glm::ivec2 cell : p_view.obstacles)
            block(cell);
        for (glm::ivec2 cell : p_view.towerSlots)
            block(cell);
        for (glm::ivec2 cell : p_view.blockers)
            block(cell);
        for (const BotView::Resource& resource : p_view.resources) {
            if (resource.stock > 0.0f)
                block(resource.cell);
        }
        if (p_extraBlock)
            block(*p_extraBlock);
        Search();
    }

    bool Inside(glm::ivec2 p_cell) const {
        return p_cell.x >= 0 && p_cell.y >= 0 && p_cell.x < _view.width && p_cell.y < _view.height;
    }
    bool Open(glm::ivec2 p_cell) const { return Inside(p_cell) && !_blocked[Index(p_cell)]; }
    // Cells off the map read as kFar, which lets callers probe all four neighbours without a
    // bounds check.
    int Distance(glm::ivec2 p_cell) const {
        return Inside(p_cell) ? _distance[Index(p_cell)] : kFar;
    }
    // Steps to stand next to p_cell (a slot or resource is worked from a neighbour).
    int DistanceNextTo(glm::ivec2 p_cell) const {
        // A blocked cell's own distance is normally kFar, so its neighbours decide: with two at 5
        // and 7 and two blocked, the result is 5.
        int best = Distance(p_cell);
        for (glm::ivec2 step : kSteps)
            best = std::min(best, Distance(p_cell + step));
        return best;
    }
    // The cells of the shortest walk from p_from to the base, p_from first.
    std::vector<glm::ivec2> Route(glm::ivec2 p_from) const {
        std::vector<glm::ivec2> route;
        glm::ivec2 at = p_from;
        int distance = Distance(at);
        // No walk to the base gives an empty route, so such a spawn adds nothing to the plans.
        if (distance == kFar)
            return route;
        route.push_back(at);
        while (distance > 0) {
            for (glm::ivec2 step : kSteps) {
                // Search reached each cell at distance d from a neighbour at d - 1, so a match
                // exists at every step. Without the break, one pass could move twice. Ties go to
                // the first entry in kSteps, so the same map gives the same route. A spawn at
                // distance 3 yields four cells, the base included.
                if (Distance(at + step) == distance - 1) {
                    at += step;
                    break;
                }
            }
            --distance;
            route.push_back(at);
        }
        return route;
    }

private:
    size_t Index(glm::ivec2 p_cell) const {
        // Row by row: with a width of 10, cell (3,2) is index 23. Valid only for cells that pass
        // Inside.
        return static_cast<size_t>(p_cell.y * _view.width + p_cell.x);
    }
    void Search() {
        _distance.assign(_blocked.size(), kFar);
        // Without a base on the map every distance stays kFar, so nothing counts as reachable.
        if (!Inside(_view.base))
            return;
        // Breadth first with steps of equal cost, so the first visit to a cell is its shortest
        // distance and no cell is queued twice. The base is queued without asking Open, so it is
        // the start even when its own cell is marked blocked.
        std::deque<glm::ivec2> queue{_view.base};
        _distance[Index(_view.base)] = 0;
        while (!queue.empty()) {
            const glm::ivec2 at = queue.front();
            queue.pop_front();
            for (glm::ivec2 step : kSteps) {
                const glm::ivec2 next = at + step;
                if (Open(next) && _distance[Index(next)] == kFar) {
                    _distance[Index(next)] = _distance[Index(at)] + 1;
                    queue.push_back(next);
                }
            }
        }
    }

    const BotView& _view;
    std::vector<bool> _blocked;
    std::vector<int> _distance;
};

InputEvent Event(InputEvent::Kind p_kind, float p_seconds) {
    InputEvent event;
    event.kind = p_kind;
    event.time = p_seconds;
    return event;
}

InputEvent TapOn(glm::ivec2 p_cell, float p_seconds) {
    InputEvent event = Event(InputEvent::Kind::Tap, p_seconds);
    event.cell = p_cell;
    return event;
}

InputEvent Choose(InputEvent::Kind p_kind, int p_id, float p_seconds) {
    InputEvent event = Event(p_kind, p_seconds);
    event.id = p_id;
    return event;
}

// Accepts null, so the result of BotView::Find can be passed straight in.
bool Idle(const BotView::Character* p_character) {
    return p_character && !p_character->killed && p_character->state == "Idle";
}

bool HasTower(const BotView& p_view, glm::ivec2 p_slot) {
    for (const BotView::Tower& tower : p_view.towers) {
        // An entry with id 0 counts as an empty slot.
        if (tower.cell == p_slot && tower.id != 0)
            return true;
    }
    return false;
}

// Route cells in reach, those by the base (where the characters wait) counting thrice.
int Coverage(glm::ivec2 p_at, int p_radius, const std::vector<glm::ivec2>& p_cells,
             glm::ivec2 p_base) {
    // p_cells may repeat a cell that several routes share, and it then counts once per route. A
    // cell near the base on two routes adds 6.
    int covered = 0;
    for (glm::ivec2 cell : p_cells) {
        if (Chebyshev(p_at, cell) <= p_radius)
            covered += Chebyshev(cell, p_base) <= kBaseCells ? 3 : 1;
    }
    return covered;
}

struct SlotChoice {
    glm::ivec2 slot{0};
    int towerId = 0;
};

}  // namespace

std::optional<InputEvent> BalanceBot::Decide(const BotView& p_view, float p_seconds) {
    using Kind = InputEvent::Kind;
    if (!p_view.running)
        return std::nullopt;

    // A menu that is open gets its card, or is closed.
    if (p_view.ScreenOpen("TowerMenu")) {
        // Reading the id also clears it, so a choice that leaves the menu open is not sent again
        // on the next call.
        const int id = std::exchange(_towerFor, 0);
        for (const BotView::Offer& offer : p_view.towerOffers) {
            if (offer.id == id && offer.cost <= p_view.supplies)
                return Choose(Kind::ChooseTower, id, p_seconds);
        }
        return Event(Kind::CloseMenu, p_seconds);
    }
    if (p_view.ScreenOpen("BlockerMenu")) {
        const int id = std::exchange(_blockerFor, 0);
        for (const BotView::Offer& offer : p_view.blockerOffers) {
            if (offer.id == id && offer.cost <= p_view.supplies)
                return Choose(Kind::ChooseBlocker, id, p_seconds);
        }
        return Event(Kind::CloseMenu, p_seconds);
    }
    if (p_view.ScreenOpen("RemoveBlockerTowerConfirmPopup")) {
        // The cell must be stored before _lastTap is reset. Both pending cards are dropped too, as
        // the tap did not open the menu they were meant for.
        if (_lastTap && !Hidden(*_lastTap))
            _hidden.push_back(*_lastTap);
        _lastTap.reset();
        _towerFor = 0;
        _blockerFor = 0;
        return Event(Kind::Cancel, p_seconds);
    }
    // A card counts only if its menu is open on the very next call. Clearing it here keeps a menu
    // that opens later from getting a stale choice.
    _towerFor = 0;
    _blockerFor = 0;

    const Walks walks(p_view);
    std::vector<glm::ivec2> routes;
    for (glm::ivec2 spawn : p_view.spawns) {
        for (glm::ivec2 cell : walks.Route(spawn))
            routes.push_back(cell);
    }

    // Towers: the cheapest offer that covers a route from an empty, reachable slot.
    std::optional<SlotChoice> build;
    bool towersWanted = false;
    int cheapestTower = kFar;
    if (!routes.empty()) {
        // Offers are taken in list order, and the search ends at the first one with a useful slot
        // that the supplies cover.
        for (const BotView::Offer& offer : p_view.towerOffers) {
            int best = 0;
            int bestDistance = kFar;
            std::optional<glm::ivec2> bestSlot;
            for (glm::ivec2 slot : p_view.towerSlots) {
                const int distance = walks.DistanceNextTo(slot);
                if (HasTower(p_view, slot) || distance == kFar || Hidden(slot))
                    continue;
                const int covered = Coverage(slot, offer.radius, routes, p_view.base);
                // More coverage wins, and a tie goes to the shorter walk. Of slots covering 5 at
                // distance 8, 5 at distance 4 and 6 at distance 9, the last is taken. A slot that
                // covers no route cell never qualifies.
                if (covered > best || (covered == best && covered > 0 && distance < bestDistance)) {
                    best = covered;
                    bestDistance = distance;
                    bestSlot = slot;
                }
            }
            if (!bestSlot)
                continue;
            cheapestTower = std::min(cheapestTower, offer.cost);
            towersWanted = true;
            if (offer.cost <= p_view.supplies) {
                build = SlotChoice{*bestSlot, offer.id};
                break;
            }
        }
    }
    // Some offer has a useful slot but none can be paid for; this sends the carrier for supplies
    // before gas.
    const bool short_of_supplies = towersWanted && !build;

    // The carrier first: gas wins the level.
    const BotView::Character* carrier = p_view.Find("carrier");
    if (Idle(carrier)) {
        auto nearest = [&](bool p_gas) -> std::optional<glm::ivec2> {
            // Two minimums are kept in one pass: a resource clear of zombies at distance 9 beats
            // an endangered one at 3, which is used only when no clear one is left.
            std::optional<glm::ivec2> safe, any;
            int safeDistance = kFar, anyDistance = kFar;
            for (const BotView::Resource& resource : p_view.resources) {
                if (resource.gas != p_gas || resource.stock <= 0.0f || Hidden(resource.cell))
                    continue;
                const int distance = walks.DistanceNextTo(resource.cell);
                if (distance == kFar)
                    continue;
                bool danger = false;
                for (glm::ivec2 zombie : p_view.zombies)
                    danger = danger || Chebyshev(zombie, resource.cell) <= kDangerCells;
                if (distance < anyDistance) {
                    anyDistance = distance;
                    any = resource.cell;
                }
                if (!danger && distance < safeDistance) {
                    safeDistance = distance;
                    safe = resource.cell;
                }
            }
            return safe ? safe : any;
        };
        std::optional<glm::ivec2> target;
        // Supplies come first only while short of them, then gas, then supplies again so that an
        // idle carrier still works when no gas can be reached.
        if (short_of_supplies)
            target = nearest(false);
        if (!target)
            target = nearest(true);
        if (!target)
            target = nearest(false);
        if (target)
            return Tap(*target, p_seconds);
    }

    const BotView::Character* engineer = p_view.Find("engineer");
    if (Idle(engineer) && build) {
        // Stored before the tap is sent, for the menu branch of the next call.
        _towerFor = build->towerId;
        return Tap(build->slot, p_seconds);
    }

    const BotView::Character* builder = p_view.Find("builder");
    // Two spawn points allow four standing blockers.
    const size_t blockerCap = kBlockersPerSpawn * p_view.spawns.size();
    if (Idle(builder) && !p_view.zombies.empty() && !p_view.blockerOffers.empty() &&
        p_view.blockers.size() < blockerCap) {
        // The price of a wanted tower is held back: with a tower at 50, a blocker at 20 needs
        // supplies of 70.
        const int reserve = towersWanted ? cheapestTower : 0;
        const BotView::Offer* offer = nullptr;
        for (const BotView::Offer& candidate : p_view.blockerOffers) {
            // There is no break, so the last affordable offer in the list is the one used.
            if (candidate.cost + reserve <= p_view.supplies)
                offer = &candidate;
        }
        if (offer) {
            std::vector<glm::ivec2> towerCells;
            std::vector<int> towerRadii;
            for (const BotView::Tower& tower : p_view.towers) {
                if (!tower.built)
                    continue;
                // The radius comes from the offer with the same id, and a tower without such an
                // offer is left out. The two vectors are filled together and share an index.
                for (const BotView::Offer& kind : p_view.towerOffers) {
                    if (kind.id == tower.id) {
                        towerCells.push_back(tower.cell);
                        towerRadii.push_back(kind.radius);
                    }
                }
            }
            for (glm::ivec2 spawn : p_view.spawns) {
                const std::vector<glm::ivec2> route = walks.Route(spawn);
                std::optional<glm::ivec2> best;
                int bestCover = -1;
                for (glm::ivec2 cell : route) {
                    const int distance = walks.Distance(cell);
                    // Cells close to the base, the spawn itself and cells that earlier brought up
                    // the removal popup are no candidates.
                    if (distance < kBlockFromBase || cell == spawn || Hidden(cell))
                        continue;
                    bool occupied = false;
                    for (const BotView::Character& character : p_view.characters)
                        occupied = occupied || character.cell == cell;
                    // The builder does not walk into the zombies to build.
                    for (glm::ivec2 zombie : p_view.zombies)
                        occupied = occupied || Chebyshev(zombie, cell) <= kBuilderKeepsOff;
                    if (occupied)
                        continue;
                    int cover = 0;
                    for (size_t i = 0; i < towerCells.size(); ++i)
                        cover += Chebyshev(towerCells[i], cell) <= towerRadii[i] ? 1 : 0;
                    // Nearer the base wins among equals: the route is walked from the spawn.
                    if (cover >= bestCover) {
                        bestCover = cover;
                        best = cell;
                    }
                }
                // A route that no built tower covers gets no blocker, since nothing would fire on
                // the zombies held there.
                if (!best || bestCover <= 0)
                    continue;
                // Never cut off what the characters must reach.
                const Walks after(p_view, *best);
                // Compares reach before and after. A resource or slot that is already out of reach
                // does not count against the blocker.
                bool cuts = false;
                for (const BotView::Resource& resource : p_view.resources) {
                    cuts = cuts ||
                           (resource.stock > 0.0f && walks.DistanceNextTo(resource.cell) != kFar &&
                            after.DistanceNextTo(resource.cell) == kFar);
                }
                for (glm::ivec2 slot : p_view.towerSlots) {
                    cuts = cuts || (walks.DistanceNextTo(slot) != kFar &&
                                    after.DistanceNextTo(slot) == kFar);
                }
                // No second-best cell is tried on this route; the next spawn point gets its
                // chance.
                if (cuts)
                    continue;
                _blockerFor = offer->id;
                return Tap(*best, p_seconds);
            }
        }
    }
    return std::nullopt;
}

InputEvent BalanceBot::Tap(glm::ivec2 p_cell, float p_seconds) {
    // Kept so that Decide can mark this cell as hidden if the removal popup answers the tap.
    _lastTap = p_cell;
    return TapOn(p_cell, p_seconds);
}

bool BalanceBot::Hidden(glm::ivec2 p_cell) const {
    return std::find(_hidden.begin(), _hidden.end(), p_cell) != _hidden.end();
}

}  // namespace game
