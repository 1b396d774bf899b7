// A thousand zombies each with a health bar: the per-frame step of the bars (camera projection
// shared and made again only when the camera moves, model and canvas looked up once) against
// bars that look everything up and project through the camera every frame. The last line reads
// "ratio=<lookups every frame / shared> same=<yes|no>"; a deliberately wrong placement (over the
// zombie's root instead of its model) must come out not the same, so the comparison is known to
// see a difference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/ProgressBarPrefabs.h"
#include "ui/ProgressBars.h"
#include "ui/TargetHpProgressBar.h"
#include "units/CharacterOffset.h"
#include "units/ITargetable.h"

#include "RecordingReporter.h"

namespace {

class Zombie : public platform::Component, public game::ITargetable {
public:
    platform::SceneObject& SceneObject() const override { return GetSceneObject(); }
    float MaxHP() const override { return 100.0f; }
    float HP() const override { return hp; }
    bool DoDamage(float) override { return false; }
    bool IsKilled() const override { return false; }
    std::string HitFX() const override { return {}; }
    float hp = 60.0f;
};

struct World {
    platform::Engine engine;
    platform::Camera* camera = nullptr;
    std::vector<game::TargetHpProgressBar*> bars;
};

// The level scene's order: the camera first, then a 24 x 16 grid, a thousand zombies of eight
// parts with their models offset in their cells, and the canvas with the bars' layer.
World& Level() {
    static World world;
    static bool built = false;
    if (built)
        return world;
    built = true;
    platform::Engine& engine = world.engine;
    engine.GetInput().screenWidth = 1280;
    engine.GetInput().screenHeight = 720;
    platform::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    world.camera = &cameraObject.AddComponent<platform::Camera>();
    cameraObject.GetTransform().localPosition = {12.0f, 26.0f, -6.0f};
    cameraObject.GetTransform().LookAt({12.0f, 0.0f, 8.0f});
    platform::SceneObject& grid = engine.CreateObject("CellGrid");
    for (int i = 0; i < 24 * 16; ++i)
        grid.CreateChild("Cell").CreateChild("Highlighter");
    platform::SceneObject& enemies = engine.CreateObject("Enemies");
    std::vector<Zombie*> zombies;
    for (int i = 0; i < 1000; ++i) {
        platform::SceneObject& z = enemies.CreateChild("Zombie");
        z.GetTransform().localPosition = {static_cast<float>(i % 24) + 0.5f, 0.0f,
                                          static_cast<float>((i / 24) % 16) + 0.5f};
        zombies.push_back(&z.AddComponent<Zombie>());
        platform::SceneObject& model = z.CreateChild("Model");
        model.AddComponent<game::CharacterOffset>();
        model.GetTransform().localPosition = {0.1f * static_cast<float>(i % 7) - 0.3f, 0.0f,
                                              0.1f * static_cast<float>(i % 5) - 0.2f};
        for (int p = 0; p < 8; ++p)
            model.CreateChild("Part");
    }
    game::ProgressBarPrefabs::Register(engine.GetResources());
    platform::Canvas& canvas = platform::UiFactory::CreateCanvas(engine);
    game::ProgressBars& layer = game::ProgressBarPrefabs::BuildLayer(canvas.GetSceneObject());
    layer.GetSceneObject().SetActive(true);
    for (Zombie* zombie : zombies) {
        platform::SceneObject* object = engine.GetResources().Instantiate(
            game::ProgressBars::kDefaultHpBarTemplate, &layer.GetSceneObject());
        auto* bar = object->GetComponent<game::TargetHpProgressBar>();
        bar->Target = game::ITargetable::HandleOf(zombie);
        bar->Prepare();
        world.bars.push_back(bar);
    }
    engine.RunFrames(1);
    return world;
}

// What the bars do every frame.
void SharedProjection(World& p_world) {
    for (game::TargetHpProgressBar* bar : p_world.bars)
        bar->Update();
}

// Everything looked up again every frame: the camera, the model, the canvas, the fill's size
// through its rectangle.
template <bool kOverModel>
void LookUpEveryFrame(World& p_world) {
    for (game::TargetHpProgressBar* bar : p_world.bars) {
        game::ITargetable* target = bar->Target.GetLive();
        if (!target || target->IsKilled())
            continue;
        platform::RectTransform* fill = bar->ProgressBar.Get();
        fill->SetSize({target->HP() / target->MaxHP() * bar->Width(), bar->Height()});
        auto* rect = bar->GetComponent<platform::RectTransform>();
        const platform::Canvas* canvas = rect->GetRootCanvas();
        platform::Camera* camera = platform::Camera::Main(p_world.engine);
        const auto* model =
            target->SceneObject().GetComponentInChildren<game::CharacterOffset>(true);
        const platform::SceneObject& over =
            kOverModel && model ? model->GetSceneObject() : target->SceneObject();
        const glm::vec3 viewport = camera->WorldToViewportPoint(over.GetTransform().GetPosition());
        rect->anchoredPosition = game::ProgressBars::AnchoredPosition(viewport, canvas->GetSize(),
                                                                      game::ProgressBars::kRise);
    }
}

std::vector<glm::vec2> Positions(World& p_world) {
    std::vector<glm::vec2> out;
    for (game::TargetHpProgressBar* bar : p_world.bars) {
        out.push_back(bar->GetComponent<platform::RectTransform>()->anchoredPosition);
        out.push_back(bar->ProgressBar->GetSize());
    }
    return out;
}

// The camera drifts a little every frame, as it does while the player pans.
template <void (*Step)(World&)>
void BM_AThousandBars(benchmark::State& p_state) {
    World& world = Level();
    float drift = 0.0f;
    for (auto _ : p_state) {
        drift = drift > 1.0f ? 0.0f : drift + 0.01f;
        world.camera->GetTransform().localPosition.x = 12.0f + drift;
        Step(world);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_AThousandBars<LookUpEveryFrame<true>>)
    ->Name("LookUpEveryFrame")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AThousandBars<SharedProjection>)->Name("Shared")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    World& world = Level();
    world.camera->GetTransform().localPosition.x = 12.5f;
    LookUpEveryFrame<true>(world);
    const std::vector<glm::vec2> looked = Positions(world);
    world.camera->GetTransform().localPosition.x = 11.0f;  // a move in between
    SharedProjection(world);
    world.camera->GetTransform().localPosition.x = 12.5f;
    SharedProjection(world);
    const std::vector<glm::vec2> shared = Positions(world);
    LookUpEveryFrame<false>(world);
    const std::vector<glm::vec2> wrong = Positions(world);
    const bool same = looked == shared;
    const bool seesDifference = looked != wrong;
    std::printf("bars: %zu; shared projection %s; wrong variant %s\n", world.bars.size(),
                same ? "identical" : "DIFFERENT", seesDifference ? "told apart" : "NOT told apart");

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double lookUp = reporter.seconds["LookUpEveryFrame"];
    const double shared_ = reporter.seconds["Shared"];
    std::printf("ratio=%.1f same=%s\n", shared_ > 0.0 ? lookUp / shared_ : 0.0,
                same && seesDifference ? "yes" : "no");
    return same && seesDifference ? 0 : 1;
}
