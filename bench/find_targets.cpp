// A thousand zombies each asking for every live target of a kind once, as every zombie does
// when it re-plans: the group of targets against a scene-wide search. The last line reads
// "ratio=<scene search / group> same=<yes|no>"; a deliberately wrong group walk (one that keeps
// dying targets) must come out not the same, so the comparison is known to see a difference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

#include "RecordingReporter.h"

namespace {

class ITargetable {
public:
    virtual ~ITargetable() = default;
};
class Target : public platform::Component, public ITargetable {
public:
    Target() { JoinGroup<ITargetable>(this); }
};
class Zombie : public platform::Component {};

// A large level: 1,000 zombies of eight parts, 3 characters, 40 towers, 60 blockers, and a
// grid of 24 x 16 cells; a tenth of the blockers were destroyed earlier this frame.
platform::Engine& Level() {
    static platform::Engine engine;
    static bool built = false;
    if (!built) {
        built = true;
        platform::SceneObject& grid = engine.CreateObject("CellGrid");
        for (int i = 0; i < 24 * 16; ++i)
            grid.CreateChild("Cell").CreateChild("Highlighter");
        platform::SceneObject& units = engine.CreateObject("Units");
        for (int i = 0; i < 103; ++i)
            units.CreateChild("Target").AddComponent<Target>();
        platform::SceneObject& enemies = engine.CreateObject("Enemies");
        for (int i = 0; i < 1000; ++i) {
            platform::SceneObject& z = enemies.CreateChild("Zombie");
            z.AddComponent<Zombie>();
            for (int p = 0; p < 8; ++p)
                z.CreateChild("Part");
        }
        engine.RunFrames(1);
        for (int i = 0; i < 6; ++i)
            units.GetChild(40 + 10 * i)->Destroy();
    }
    return engine;
}

void SceneSearch(platform::Engine& p_engine, std::vector<ITargetable*>& p_out) {
    p_out = p_engine.FindObjectsOfType<ITargetable>();
}

void GroupWalk(platform::Engine& p_engine, std::vector<ITargetable*>& p_out) {
    p_out.clear();
    p_engine.GetGroup<ITargetable>().ForEach([&](ITargetable& p_t) { p_out.push_back(&p_t); });
}

// Wrong on purpose: keeps the targets that die this frame.
void GroupWalkKeepingDying(platform::Engine& p_engine, std::vector<ITargetable*>& p_out) {
    p_out.clear();
    for (auto& child : p_engine.GetScenes().ActiveScene().Roots()[1]->Children())
        p_out.push_back(child->GetComponent<Target>());
}

template <void (*Find)(platform::Engine&, std::vector<ITargetable*>&)>
void BM_EveryZombieAsks(benchmark::State& p_state) {
    platform::Engine& engine = Level();
    std::vector<ITargetable*> found;
    for (auto _ : p_state) {
        for (int zombie = 0; zombie < 1000; ++zombie) {
            Find(engine, found);
            benchmark::DoNotOptimize(found.data());
        }
    }
}

BENCHMARK(BM_EveryZombieAsks<SceneSearch>)->Name("SceneSearch")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryZombieAsks<GroupWalk>)->Name("Group")->Unit(benchmark::kMillisecond);

bool Same(std::vector<ITargetable*> p_a, std::vector<ITargetable*> p_b) {
    std::sort(p_a.begin(), p_a.end());
    std::sort(p_b.begin(), p_b.end());
    return p_a == p_b;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    std::vector<ITargetable*> scene, group, wrong;
    SceneSearch(Level(), scene);
    GroupWalk(Level(), group);
    GroupWalkKeepingDying(Level(), wrong);
    const bool same = Same(scene, group);
    const bool seesDifference = !Same(scene, wrong);
    std::printf("targets: %zu live (scene search), %zu (group), %zu (wrong variant: %s)\n",
                scene.size(), group.size(), wrong.size(),
                seesDifference ? "told apart" : "NOT told apart");

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double search = reporter.seconds["SceneSearch"];
    const double walk = reporter.seconds["Group"];
    std::printf("ratio=%.1f same=%s\n", walk > 0.0 ? search / walk : 0.0,
                same && seesDifference ? "yes" : "no");
    return same && seesDifference ? 0 : 1;
}
