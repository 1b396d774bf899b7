// The game's A* on seeded 64x64 and 128x128 grids with 20% obstacles, 1,000 random requests
// each, against two others:
// - the reference: the literal algorithm over an ordered map of edges built in full for every
//   request, with ordered maps for costs and predecessors. Slow by nature; it is the oracle, and
//   every path of the game's search must be the same list of cells ("identical").
// - a textbook A*, what one would write instead: std::priority_queue, a closed set, the same
//   heuristic, passability read from the same cells, fresh arrays per request. Its paths are as
//   short but may take other ties; it is the speed baseline that matters.
// The game's movement graph costs nothing to build: it is read lazily from the cells while the
// search runs. The game's search is timed twice: asking the unit's rule cell by cell, as a unit
// does, and over a passability array made once for the layout, as the level's path service
// does (making the array is not timed). The last line reads "ratio=<reference / game>
// identical=<yes|no> textbook=<textbook / game> textbook_flat=<textbook / game over the array>",
// times on 64x64; the textbook's paths, compared with the reference the same way, must come out
// not identical (they break ties otherwise), or the program fails.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "../tests/grid/ReferenceAStar.h"
#include "../tests/grid/TestGrid.h"
#include "RecordingReporter.h"
#include "grid/AStarPathfinding.h"
#include "grid/MovementGraph.h"
#include "platform/Log.h"

namespace {

constexpr int kPairs = 1000;
constexpr int kObstaclePercent = 20;

struct Scenario {
    std::unique_ptr<gridtest::TestGrid> grid;
    std::vector<std::pair<game::Cell*, game::Cell*>> pairs;  // origin, destination
    std::vector<std::uint8_t> passable;  // the rule's answers, as a layout cache keeps them
};

Scenario MakeScenario(int p_size, std::uint32_t p_seed) {
    std::mt19937 random(p_seed);
    Scenario s;
    s.grid = std::make_unique<gridtest::TestGrid>(p_size, p_size, [&](int, int) {
        return static_cast<int>(random() % 100) < kObstaclePercent;
    });
    const auto& cells = s.grid->Cells();
    for (int i = 0; i < kPairs; ++i) {
        game::Cell* origin = cells[random() % cells.size()];
        game::Cell* destination = cells[random() % cells.size()];
        s.pairs.emplace_back(origin, destination);
    }
    for (game::Cell* cell : cells)
        s.passable.push_back(gridtest::WalkableByUnit(*cell) ? 1 : 0);
    return s;
}

Scenario& Scenario64() {
    static Scenario s = MakeScenario(64, 64064);
    return s;
}
Scenario& Scenario128() {
    static Scenario s = MakeScenario(128, 128128);
    return s;
}

std::vector<game::IGraphNode*> ReferencePath(const Scenario& p_s, game::Cell* p_origin,
                                             game::Cell* p_destination) {
    const auto edges = reference::BuildGraph(p_s.grid->Cells(), p_origin, gridtest::WalkableByUnit);
    return reference::FindPath(edges, p_origin, p_destination);
}

// The plain A*: a node is expanded once, with the best cost it has when first taken out.
std::vector<game::Cell*> TextbookPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_origin,
                                      game::Cell* p_destination) {
    std::vector<game::Cell*> path;
    if (p_origin == p_destination)
        return path;
    const std::size_t count = p_cells.size();
    std::vector<int> cost(count, INT_MAX);
    std::vector<int> from(count, -1);
    std::vector<bool> closed(count, false);
    using Entry = std::pair<int, int>;  // priority, position
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int origin = p_origin->GridPosition();
    const int destination = p_destination->GridPosition();
    cost[origin] = 0;
    open.emplace(0, origin);
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        if (closed[current])
            continue;
        if (current == destination)
            break;
        closed[current] = true;
        for (game::Direction d : game::kOrthogonalDirections) {
            game::Cell* next = p_cells[current]->GetNeighbor(d);
            if (!next || !gridtest::WalkableByUnit(*next))
                continue;
            const int at = next->GridPosition();
            const int newCost = cost[current] + next->MovementCost;
            if (closed[at] || newCost >= cost[at])
                continue;
            cost[at] = newCost;
            from[at] = current;
            open.emplace(newCost + game::AStarPathfinding::Heuristic(*p_destination, *next), at);
        }
    }
    if (from[destination] < 0)
        return path;
    for (int node = destination; node != origin; node = from[node])
        path.push_back(p_cells[node]);
    return path;
}

void GamePath(game::AStarPathfinding& p_search, const Scenario& p_s, game::Cell* p_origin,
              game::Cell* p_destination, game::Path& p_path) {
    const game::MovementGraph graph(p_s.grid->Cells(), p_origin, gridtest::WalkableByUnit);
    p_search.FindPath(graph, p_origin, p_destination, p_path);
}

// The same search over the layout's passability array instead of the rule.
void GameFlatPath(game::AStarPathfinding& p_search, const Scenario& p_s, game::Cell* p_origin,
                  game::Cell* p_destination, game::Path& p_path) {
    const game::MovementGraph graph(p_s.grid->Cells(), p_origin,
                                    std::span<const std::uint8_t>(p_s.passable));
    p_search.FindPath(graph, p_origin, p_destination, p_path);
}

template <class Paths>
bool Same(const std::vector<game::IGraphNode*>& p_expected, const Paths& p_path) {
    if (p_expected.size() != p_path.size())
        return false;
    for (std::size_t i = 0; i < p_path.size(); ++i) {
        if (p_expected[i] != static_cast<game::IGraphNode*>(&*p_path[i]))
            return false;
    }
    return true;
}

struct Comparison {
    int found = 0;           // requests with a path
    int differing = 0;       // game paths that are not the reference's list of cells
    int textbookOther = 0;   // textbook paths that are not it either (other ties)
    int textbookLength = 0;  // textbook paths of another length (must be none)
};

Comparison Compare(const Scenario& p_s) {
    game::AStarPathfinding search;
    game::Path path;
    Comparison c;
    for (const auto& [origin, destination] : p_s.pairs) {
        const auto expected = ReferencePath(p_s, origin, destination);
        GamePath(search, p_s, origin, destination, path);
        const auto textbook = TextbookPath(p_s.grid->Cells(), origin, destination);
        c.found += path.empty() ? 0 : 1;
        bool same = Same(expected, path);
        GameFlatPath(search, p_s, origin, destination, path);
        same = same && Same(expected, path);
        c.differing += same ? 0 : 1;
        c.textbookOther += Same(expected, textbook) ? 0 : 1;
        c.textbookLength += textbook.size() == expected.size() ? 0 : 1;
    }
    return c;
}

void BM_Reference(benchmark::State& p_state, Scenario& (*p_scenario)()) {
    const Scenario& s = p_scenario();
    for (auto _ : p_state) {
        for (const auto& [origin, destination] : s.pairs)
            benchmark::DoNotOptimize(ReferencePath(s, origin, destination));
    }
    p_state.SetItemsProcessed(p_state.iterations() * kPairs);
}

void BM_Textbook(benchmark::State& p_state, Scenario& (*p_scenario)()) {
    const Scenario& s = p_scenario();
    for (auto _ : p_state) {
        for (const auto& [origin, destination] : s.pairs)
            benchmark::DoNotOptimize(TextbookPath(s.grid->Cells(), origin, destination));
    }
    p_state.SetItemsProcessed(p_state.iterations() * kPairs);
}

void BM_Game(benchmark::State& p_state, Scenario& (*p_scenario)()) {
    const Scenario& s = p_scenario();
    game::AStarPathfinding search;
    game::Path path;
    for (auto _ : p_state) {
        for (const auto& [origin, destination] : s.pairs) {
            GamePath(search, s, origin, destination, path);
            benchmark::DoNotOptimize(path.data());
        }
    }
    p_state.SetItemsProcessed(p_state.iterations() * kPairs);
}

void BM_GameFlat(benchmark::State& p_state, Scenario& (*p_scenario)()) {
    const Scenario& s = p_scenario();
    game::AStarPathfinding search;
    game::Path path;
    for (auto _ : p_state) {
        for (const auto& [origin, destination] : s.pairs) {
            GameFlatPath(search, s, origin, destination, path);
            benchmark::DoNotOptimize(path.data());
        }
    }
    p_state.SetItemsProcessed(p_state.iterations() * kPairs);
}

BENCHMARK_CAPTURE(BM_Reference, 64x64, Scenario64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Textbook, 64x64, Scenario64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Game, 64x64, Scenario64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFlat, 64x64, Scenario64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reference, 128x128, Scenario128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Textbook, 128x128, Scenario128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Game, 128x128, Scenario128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFlat, 128x128, Scenario128)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Cells log nothing in normal use; keep the benchmark output to the figures.
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});

    bool identical = true;
    bool checkSeesTies = true;
    bool textbookAsShort = true;
    for (auto [name, scenario] : {std::pair{"64x64", &Scenario64}, {"128x128", &Scenario128}}) {
        const Comparison c = Compare(scenario());
        std::printf(
            "%s: %d requests, %d with a path, %d differing; textbook: %d differing, %d of "
            "another length\n",
            name, kPairs, c.found, c.differing, c.textbookOther, c.textbookLength);
        identical = identical && c.differing == 0;
        checkSeesTies = checkSeesTies && c.textbookOther > 0;
        textbookAsShort = textbookAsShort && c.textbookLength == 0;
    }
    // The textbook search breaks ties its own way: the check must call it not identical, or it
    // could not see a wrong tie order in the game's search either.
    std::printf("wrong variant (textbook tie order): identical=%s\n", checkSeesTies ? "no" : "yes");
    if (!textbookAsShort)
        std::printf("the textbook search finds paths of other lengths: not a fair baseline\n");

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The reporter keeps milliseconds per 1,000 searches.
    double ratio64 = 0.0;
    double textbook64 = 0.0;
    double textbookFlat64 = 0.0;
    for (const char* size : {"64x64", "128x128"}) {
        auto time = [&](const char* p_name) {
            return reporter.seconds[std::string(p_name) + "/" + size];
        };
        const double reference = time("BM_Reference");
        const double textbook = time("BM_Textbook");
        const double game = time("BM_Game");
        const double flat = time("BM_GameFlat");
        if (reference <= 0.0 || textbook <= 0.0 || game <= 0.0 || flat <= 0.0)
            continue;
        std::printf(
            "%s: searches/s reference %.0f, textbook %.0f, game %.0f, game over an array %.0f; "
            "reference/game %.1f, textbook/game %.2f, textbook/game over an array %.2f\n",
            size, kPairs * 1e3 / reference, kPairs * 1e3 / textbook, kPairs * 1e3 / game,
            kPairs * 1e3 / flat, reference / game, textbook / game, textbook / flat);
        if (std::string(size) == "64x64") {
            ratio64 = reference / game;
            textbook64 = textbook / game;
            textbookFlat64 = textbook / flat;
        }
    }
    std::printf("ratio=%.2f identical=%s textbook=%.2f textbook_flat=%.2f\n", ratio64,
                identical ? "yes" : "no", textbook64, textbookFlat64);
    return identical && checkSeesTies && textbookAsShort ? 0 : 1;
}
