// The game's A* against the plain reference search on seeded 64x64 and 128x128 grids with 20%
// obstacles: every one of 1,000 random requests must give the same path, and both are timed
// with the movement graph built per request, as units do. The last line reads
// "ratio=<reference time / game time on 64x64> identical=<yes|no>".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/grid/ReferenceAStar.h"
#include "../tests/grid/TestGrid.h"
#include "grid/AStarPathfinding.h"
#include "grid/MovementGraph.h"
#include "platform/Log.h"

namespace {

constexpr int kPairs = 1000;
constexpr int kObstaclePercent = 20;

struct Scenario {
    std::unique_ptr<gridtest::TestGrid> grid;
    std::vector<std::pair<game::Cell*, game::Cell*>> pairs;  // origin, destination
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

void GamePath(game::AStarPathfinding& p_search, const Scenario& p_s, game::Cell* p_origin,
              game::Cell* p_destination, game::Path& p_path) {
    const game::MovementGraph graph(p_s.grid->Cells(), p_origin, gridtest::WalkableByUnit);
    p_search.FindPath(graph, p_origin, p_destination, p_path);
}

// Compares every request; returns the number of differing paths.
int CountDifferences(const Scenario& p_s, int& p_found) {
    game::AStarPathfinding search;
    game::Path path;
    int differences = 0;
    for (const auto& [origin, destination] : p_s.pairs) {
        const auto expected = ReferencePath(p_s, origin, destination);
        GamePath(search, p_s, origin, destination, path);
        bool same = expected.size() == path.size();
        for (std::size_t i = 0; same && i < path.size(); ++i)
            same = expected[i] == path[i].Get();
        if (!same)
            ++differences;
        if (!path.empty())
            ++p_found;
    }
    return differences;
}

void BM_Reference(benchmark::State& p_state, Scenario& (*p_scenario)()) {
    const Scenario& s = p_scenario();
    for (auto _ : p_state) {
        for (const auto& [origin, destination] : s.pairs)
            benchmark::DoNotOptimize(ReferencePath(s, origin, destination));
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

BENCHMARK_CAPTURE(BM_Reference, 64x64, Scenario64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Game, 64x64, Scenario64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reference, 128x128, Scenario128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Game, 128x128, Scenario128)->Unit(benchmark::kMillisecond);

// Keeps the console output and remembers each run's time per iteration (1,000 searches).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& p_runs) override {
        for (const Run& run : p_runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;  // ms -> s
        }
        ConsoleReporter::ReportRuns(p_runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    // Cells log nothing in normal use; keep the benchmark output to the figures.
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});

    bool identical = true;
    for (auto [name, scenario] : {std::pair{"64x64", &Scenario64}, {"128x128", &Scenario128}}) {
        int found = 0;
        const int differences = CountDifferences(scenario(), found);
        std::printf("%s: %d requests, %d with a path, %d differing\n", name, kPairs, found,
                    differences);
        identical = identical && differences == 0;
    }

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double ratio64 = 0.0;
    for (const char* size : {"64x64", "128x128"}) {
        const double reference = reporter.seconds["BM_Reference/" + std::string(size)];
        const double game = reporter.seconds["BM_Game/" + std::string(size)];
        if (reference <= 0.0 || game <= 0.0)
            continue;
        std::printf("%s: reference %.0f searches/s, game %.0f searches/s, ratio %.1f\n", size,
                    kPairs / reference, kPairs / game, reference / game);
        if (std::string(size) == "64x64")
            ratio64 = reference / game;
    }
    std::printf("ratio=%.2f identical=%s\n", ratio64, identical ? "yes" : "no");
    return identical ? 0 : 1;
}
