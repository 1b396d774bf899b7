// The renderer's per-frame look-up of what to draw, on a level-sized scene (a 16x10 grid of
// cells with a highlight sprite each and 40 models of eight primitives): three scene-wide
// FindObjectsOfType calls, as the renderer made them before, against one Renderables::Gather
// into kept buffers. The last line reads "ratio=<find time / gather time> same=<yes|no>".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderables.h"
#include "platform/render/SpriteRenderer.h"

#include "RecordingReporter.h"

namespace {

// Builds the scene on the first call and hands back the same engine afterwards. The comparison in
// main and both benchmarks therefore see the same objects, which matters because results are
// compared by pointer. main calls it before any benchmark runs, so the building is never timed.
platform::Engine& Level() {
    static platform::Engine engine;
    static bool built = false;
    if (!built) {
        built = true;
        engine.CreateObject("Light").AddComponent<platform::Light>();
        platform::SceneObject& grid = engine.CreateObject("CellGrid");
        // Each cell adds two sprite renderers, 320 in all, and the 160 on the shields belong to
        // inactive objects, so the two look-ups must agree on those as well.
        for (int i = 0; i < 160; ++i) {
            platform::SceneObject& cell = grid.CreateChild("Cell");
            cell.CreateChild("Highlighter").AddComponent<platform::SpriteRenderer>();
            platform::SceneObject& shield = cell.CreateChild("Shield");
            shield.AddComponent<platform::SpriteRenderer>();
            shield.SetActive(false);
        }
        platform::SceneObject& units = engine.CreateObject("Units");
        for (int m = 0; m < 40; ++m) {
            platform::SceneObject& model = units.CreateChild("Model");
            for (int p = 0; p < 8; ++p)
                model.CreateChild("Part").AddComponent<platform::MeshRenderer>();
        }
        engine.RunFrames(1);
    }
    return engine;
}

// What the renderer did before: three walks, each building fresh vectors.
void FindThree(const platform::Engine& p_engine, platform::Renderables& p_out) {
    // Emptied first because the loops below append: a second call with the same p_out would
    // otherwise list everything twice.
    p_out.meshes.clear();
    p_out.sprites.clear();
    p_out.lights.clear();
    for (auto* mesh : p_engine.FindObjectsOfType<platform::MeshRenderer>())
        if (mesh->IsEnabled())
            p_out.meshes.push_back(mesh);
    for (auto* sprite : p_engine.FindObjectsOfType<platform::SpriteRenderer>())
        if (sprite->IsEnabled())
            p_out.sprites.push_back(sprite);
    for (auto* light : p_engine.FindObjectsOfType<platform::Light>())
        if (light->IsEnabled())
            p_out.lights.push_back(light);
}

// Times the bare searches, without the IsEnabled filter of FindThree. The vectors live inside the
// loop, so allocating and freeing them is part of each iteration's cost.
void BM_FindObjectsOfType(benchmark::State& p_state) {
    const platform::Engine& engine = Level();
    for (auto _ : p_state) {
        std::vector<platform::MeshRenderer*> meshes =
            engine.FindObjectsOfType<platform::MeshRenderer>();
        std::vector<platform::SpriteRenderer*> sprites =
            engine.FindObjectsOfType<platform::SpriteRenderer>();
        std::vector<platform::Light*> lights = engine.FindObjectsOfType<platform::Light>();
        benchmark::DoNotOptimize(meshes.data());
        benchmark::DoNotOptimize(sprites.data());
        benchmark::DoNotOptimize(lights.data());
    }
}

void BM_Gather(benchmark::State& p_state) {
    const platform::Engine& engine = Level();
    // Declared outside the loop so that the same buffers serve every iteration.
    platform::Renderables scene;
    for (auto _ : p_state) {
        scene.Gather(engine);
        benchmark::DoNotOptimize(scene.meshes.data());
    }
}

// The function names double as the keys main uses to read the times, so renaming one means
// changing its look-up there.
BENCHMARK(BM_FindObjectsOfType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gather)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the first call of Level, so log messages from the set-up stay out of the output
    // too.
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});

    platform::Renderables found, gathered;
    FindThree(Level(), found);
    gathered.Gather(Level());
    // Vector equality also compares order: the same renderers listed in another sequence count as
    // a difference.
    const bool same = found.meshes == gathered.meshes && found.sprites == gathered.sprites &&
                      found.lights == gathered.lights;
    std::printf("scene: %zu meshes, %zu sprites, %zu lights\n", gathered.meshes.size(),
                gathered.sprites.size(), gathered.lights.size());

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double find = reporter.seconds["BM_FindObjectsOfType"];
    const double gather = reporter.seconds["BM_Gather"];
    // A find time of 30 against a gather time of 10 prints 3.00; a gather time of zero prints 0.00
    // instead of dividing by it.
    std::printf("ratio=%.2f same=%s\n", gather > 0.0 ? find / gather : 0.0, same ? "yes" : "no");
    // The exit code depends on the agreement alone, so a poor ratio does not fail the run.
    return same ? 0 : 1;
}
