// A thousand zombies on a 32 x 20 level, 24 towers asking every frame for the first zombie in
// their range and 48 missiles asking whether they are inside a zombie's box: the level's cell
// buckets against the plain walk of the Enemies list. Zombies step a little every frame, half
// of them between the two halves of the questions. The last line reads
// "ratio=<walk / buckets> identical=<yes|no>"; a deliberately wrong answer (the nearest zombie in
// range instead of the first of the list) must come out not identical, so the comparison is
// known to see a difference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "content/LevelFile.h"
#include "content/LevelTemplate.h"
#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "units/CharacterEnemy.h"
#include "units/EnemyCellIndex.h"

#include "RecordingReporter.h"

namespace {

// The missiles are shared out as kMissiles / kTowers, 48 / 24 = 2 for each tower. The division
// drops a remainder, so keep kMissiles a multiple of kTowers.
constexpr int kWidth = 32, kHeight = 20, kZombies = 1000, kTowers = 24, kMissiles = 48;

// Two pairs of lists go by index: radii[i] belongs to towers[i], and start[i] to the zombie at
// Enemies[i]. Answers relies on the second pair to put the zombies back.
struct World {
    platform::Engine engine;
    game::Level* level = nullptr;
    std::vector<game::Coordinates> towers;
    std::vector<float> radii;
    std::vector<glm::vec3> start;  // the zombies' first places
    std::mt19937 random{1};
};

// Builds the level on the first call and hands out the same one afterwards. All passes must share
// it, because their answers are compared as zombie addresses.
World& TheWorld() {
    static World world;
    static bool built = false;
    if (built)
        return world;
    built = true;
    platform::Resources& resources = world.engine.GetResources();
    content::RegisterLevelParts(resources);
    // Row 0 is "B" and 31 dots, each later row 32 dots, so every row has kWidth characters. The
    // comma goes before each row but the first.
    std::string text = "{\"Width\": " + std::to_string(kWidth) +
                       ", \"Height\": " + std::to_string(kHeight) + ", \"Map\": [";
    for (int row = 0; row < kHeight; ++row)
        text += std::string(row ? ", \"" : "\"") + (row == 0 ? "B" : ".") +
                std::string(kWidth - 1, '.') + "\"";
    text += "]}";
    auto parsed =
        content::ParseLevelFile("Levels/Bench.json", text, [](std::string_view) { return true; });
    // std::get throws if the parser returned an error instead of data, so a refused level ends the
    // run here. The reference points into parsed, which has to outlive the template's building.
    const auto& data = std::get<content::LevelFileData>(parsed);
    platform::SceneObject& root = world.engine.CreateObject("Level");
    content::BuildLevelTemplate(root, data);
    world.level = root.GetComponent<game::Level>();
    world.level->GenerateCellGrid();

    std::uniform_real_distribution<float> x(0.0f, kWidth), z(0.0f, kHeight);
    for (int i = 0; i < kZombies; ++i) {
        platform::SceneObject& object = root.CreateChild("Zombie");
        object.GetTransform().localPosition = {x(world.random), 0.0f, z(world.random)};
        auto& zombie = object.AddComponent<game::CharacterEnemy>();
        platform::SceneObject& model = object.CreateChild("Model");
        // With its Model, six Parts and HitBox each zombie is 9 scene objects, 9000 in all.
        for (int p = 0; p < 6; ++p)
            model.CreateChild("Part");
        auto& box = object.CreateChild("HitBox").AddComponent<platform::BoxCollider>();
        box.center = {0.0f, 0.8f, 0.0f};
        box.size = {0.6f, 1.6f, 0.6f};
        world.level->Enemies.emplace_back(&zombie);
        world.start.push_back(object.GetTransform().localPosition);
    }
    // Integer distributions include both ends, hence the - 1: columns run 0 to 31 and rows 0 to
    // 19. Radii are whole numbers from 2 to 5.
    std::uniform_int_distribution<int> column(0, kWidth - 1), row(0, kHeight - 1), radius(2, 5);
    for (int i = 0; i < kTowers; ++i) {
        world.towers.emplace_back(column(world.random), row(world.random));
        world.radii.push_back(static_cast<float>(radius(world.random)));
    }
    // The only full engine frame of the program, run once everything exists. Frame later advances
    // the clock without running the engine.
    world.engine.RunFrames(1);
    return world;
}

// Walk and Buckets ask the same index and differ only in its UseBuckets flag. Nearest replaces the
// towers' question alone; its missiles still ask the index, with buckets off.
enum class Answer { Walk, Buckets, Nearest };

// The nearest zombie in range (Chebyshev distance), first of the list among equals: wrong.
game::CharacterEnemy* Nearest(const game::Level& p_level, game::Coordinates p_cell, float p_r) {
    game::CharacterEnemy* best = nullptr;
    // Larger than any distance on the level (at most 31), so the first zombie in range is always
    // taken.
    int bestDistance = 1 << 30;
    for (const auto& entry : p_level.Enemies) {
        game::CharacterEnemy* enemy = entry.GetLive();
        const auto cell = enemy ? game::EnemyCellIndex::CellOf(p_level, *enemy) : std::nullopt;
        if (!cell || !game::EnemyCellIndex::InRange(p_cell, *cell, p_r))
            continue;
        // For a tower at (10, 5) and a zombie in cell (12, 9) this is max(2, 4) = 4.
        const int d = std::max(std::abs(cell->x - p_cell.x), std::abs(cell->y - p_cell.y));
        // Strictly less keeps the earlier zombie on a tie: distances 4, 2, 2 pick the second
        // entry.
        if (d < bestDistance) {
            bestDistance = d;
            best = enemy;
        }
    }
    return best;
}

// Moves every p_step-th zombie from p_from on: (0, 2) the even entries, (1, 2) the odd ones.
// Entries are dereferenced unchecked, so all must be alive. The number of random draws depends
// only on the list's size, never on the answers, which keeps the passes in step.
void Step(World& p_world, std::size_t p_from, std::size_t p_step) {
    std::uniform_real_distribution<float> step(-0.05f, 0.05f);
    auto& list = p_world.level->Enemies;
    for (std::size_t i = p_from; i < list.size(); i += p_step) {
        glm::vec3& at = list[i]->GetTransform().localPosition;
        at += glm::vec3(step(p_world.random), 0.0f, step(p_world.random));
    }
}

// One frame of questions; the answers go to p_out when given.
void Frame(World& p_world, Answer p_answer, std::vector<const void*>* p_out) {
    p_world.engine.GetTime().BeginFrame(1.0f / 60.0f);
    game::Level& level = *p_world.level;
    game::EnemyCellIndex& index = game::EnemyCellIndex::Of(level);
    // Set on every frame, since passes with different answers take turns on the same level.
    index.UseBuckets = p_answer == Answer::Buckets;
    Step(p_world, 0, 2);
    // The first half asks for towers 0, 2, ... 22, the second for 1, 3, ... 23, after the odd
    // zombies have moved. Buckets filled for the first half must therefore follow moves made
    // within the frame.
    for (int half = 0; half < 2; ++half) {
        for (int t = half; t < kTowers; t += 2) {
            const game::Coordinates cell = p_world.towers[t];
            const float radius = p_world.radii[t];
            const game::CharacterEnemy* target = p_answer == Answer::Nearest
                                                     ? Nearest(level, cell, radius)
                                                     : index.FindFirstInRange(cell, radius);
            // Two missiles per tower, somewhere on the way to its target.
            for (int m = 0; m < kMissiles / kTowers; ++m) {
                const glm::vec3 from((cell.x + 0.5f), 0.3f, (cell.y + 0.5f));
                const glm::vec3 to = target ? target->GetTransform().GetPosition() : from;
                // Missile 0 is halfway to the target (0.5) and missile 1 at its position (1.0).
                // Without a target both stay at the tower, the centre of its cell.
                const glm::vec3 point = glm::mix(from, to, 0.5f + 0.5f * static_cast<float>(m));
                const game::CharacterEnemy* hit = index.FindFirstHit(point);
                // Each tower adds two hits and then its target, null meaning none: 24 * 3 = 72
                // answers a frame, 8640 in a pass of 120 frames. The order must be the same in
                // every pass for the vectors to compare.
                if (p_out)
                    p_out->push_back(hit);
            }
            if (p_out)
                p_out->push_back(target);
        }
        // Runs after both halves, so odd zombies move twice a frame and even ones once.
        Step(p_world, 1, 2);
    }
}

// Replays the same 120 frames for any kind of answer. Places and random seed are both restored
// first, because Step changes them; leaving out either would make passes differ for reasons other
// than the lookup.
std::vector<const void*> Answers(Answer p_answer) {
    World& world = TheWorld();
    auto& list = world.level->Enemies;
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->GetTransform().localPosition = world.start[i];
    world.random.seed(99);
    std::vector<const void*> out;
    for (int frame = 0; frame < 120; ++frame)
        Frame(world, p_answer, &out);
    return out;
}

// Fetches the world outside the timed loop and records no answers, so neither building nor vector
// growth is measured. Zombies carry on from wherever the previous run left them.
template <Answer A>
void BM_Frame(benchmark::State& p_state) {
    World& world = TheWorld();
    for (auto _ : p_state)
        Frame(world, A, nullptr);
}

// These names are the keys main uses to read the times back, so rename them in both places.
BENCHMARK(BM_Frame<Answer::Walk>)->Name("Walk")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<Answer::Buckets>)->Name("Buckets")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    const std::vector<const void*> walk = Answers(Answer::Walk);
    const std::vector<const void*> buckets = Answers(Answer::Buckets);
    const std::vector<const void*> nearest = Answers(Answer::Nearest);
    // Counts hits and targets that are not null, showing that the passes did not merely agree on
    // finding nothing.
    std::size_t found = 0;
    for (const void* answer : walk)
        found += answer != nullptr;
    const bool identical = walk == buckets;
    const bool seesDifference = walk != nearest;
    std::printf("answers: %zu (%zu found); buckets %s; nearest-in-range variant %s\n", walk.size(),
                found, identical ? "identical" : "NOT identical",
                seesDifference ? "told apart" : "NOT told apart");

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double scan = reporter.seconds["Walk"];
    const double index = reporter.seconds["Buckets"];
    // Times of 0.5 and 0.1 print ratio=5.0; a bucket time of zero prints 0.0 instead of dividing
    // by it.
    std::printf("ratio=%.1f identical=%s\n", index > 0.0 ? scan / index : 0.0,
                identical && seesDifference ? "yes" : "no");
    // The exit code depends on the answers alone, not on the speed: the two lookups must agree and
    // the wrong variant must differ.
    return identical && seesDifference ? 0 : 1;
}
