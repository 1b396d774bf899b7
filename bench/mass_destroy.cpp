// Destroying a wave at once: N zombies under one holder, each with three components and a
// routine waiting on game time, all destroyed in one frame. The cost per object should not
// grow with N. The last line reads "ratio=<per-object cost at 4,000 / at 1,000> ...".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Routine.h"

#include "RecordingReporter.h"

namespace {

class Body : public platform::Component {
public:
    platform::Routine Wait() { co_await platform::Seconds{1000.0f}; }
    void Start() override { StartRoutine(Wait()); }
};
class Health : public platform::Component {
public:
    int hp = 100;
};
class Brain : public platform::Component {
public:
    void Update() override { ++thoughts; }
    int thoughts = 0;
};

// Builds the wave and lets every component start; returns the holder.
platform::SceneObject& Spawn(platform::Engine& p_engine, int p_count) {
    platform::SceneObject& holder = p_engine.CreateObject("Enemies");
    for (int i = 0; i < p_count; ++i) {
        platform::SceneObject& zombie = holder.CreateChild("Zombie");
        zombie.AddComponent<Body>();
        zombie.AddComponent<Health>();
        zombie.AddComponent<Brain>();
    }
    p_engine.RunFrames(1);
    return holder;
}

void BM_DestroyWave(benchmark::State& p_state) {
    const int count = static_cast<int>(p_state.range(0));
    platform::Engine engine;
    for (auto _ : p_state) {
        platform::SceneObject& holder = Spawn(engine, count);
        std::vector<platform::SceneObject*> zombies;
        for (auto& child : holder.Children())
            zombies.push_back(child.get());
        const auto start = std::chrono::steady_clock::now();
        for (platform::SceneObject* z : zombies)
            z->Destroy();
        engine.Frame(1.0f / 60.0f);  // the end-of-frame flush frees them
        const auto end = std::chrono::steady_clock::now();
        p_state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (holder.ChildCount() != 0 || engine.GetRoutines().Count() != 0)
            p_state.SkipWithError("the wave was not destroyed");
        engine.DestroyImmediate(holder);
    }
}

BENCHMARK(BM_DestroyWave)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double small = reporter.seconds["BM_DestroyWave/1000/manual_time"] / 1000.0;
    const double large = reporter.seconds["BM_DestroyWave/4000/manual_time"] / 4000.0;
    std::printf("per object: %.3f us at 1,000, %.3f us at 4,000\n", small * 1e3, large * 1e3);
    std::printf("ratio=%.2f linear=%s\n", small > 0.0 ? large / small : 0.0,
                small > 0.0 && large / small <= 1.5 ? "yes" : "no");
    return 0;
}
