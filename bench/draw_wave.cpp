// A wave in a real window (Xvfb under ./test.sh): 1,000 walking zombies of 8 primitives each
// on a 40x25 grid of cells, each cell a ground sprite and a border sprite as the level draws
// them, drawn with one draw call per part against the instanced path. Each frame runs the
// engine (the zombies walk and swing their arms, so every world matrix changes), draws and
// presents the window. Before timing, one frame is drawn both ways and read back: the two
// pictures must be identical, and a picture with one part's colour 2/255 off must not be.
// Prints the draw calls per frame of both paths, then "ratio=<per-part frame time / instanced
// frame time> same=<yes|no> ..." with cpu_ratio, the same ratio of this thread's CPU time (on
// llvmpipe the rasteriser's own threads take much of the frame, and instancing saves the
// driver work done on the calling thread).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using platform::Color;
using platform::Primitive;
using platform::SceneObject;
using platform::gl::Batching;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr float kSpacing = 1.5f;

// Walks toward the camera and swings its arms, wrapping round at the front row.
class Walker : public platform::Component {
public:
    float phase = 0.0f;
    SceneObject* leftArm = nullptr;
    SceneObject* rightArm = nullptr;

    void Update() override {
        const float dt = GetEngine().GetTime().deltaTime;
        const float t = GetEngine().GetTime().time;
        glm::vec3& p = GetTransform().localPosition;
        p.z -= 0.6f * dt;
        if (p.z < -2.0f)
            p.z += kRows * kSpacing;
        const float swing = std::sin(t * 4.0f + phase) * 0.6f;
        leftArm->GetTransform().localRotation = glm::angleAxis(swing, glm::vec3(1, 0, 0));
        rightArm->GetTransform().localRotation = glm::angleAxis(-swing, glm::vec3(1, 0, 0));
    }
};

platform::MeshRenderer& AddPart(SceneObject& p_parent, Primitive p_primitive, glm::vec3 p_at,
                                glm::vec3 p_scale, Color p_color) {
    SceneObject& part = p_parent.CreateChild("Part");
    part.GetTransform().localPosition = p_at;
    part.GetTransform().localScale = p_scale;
    auto& mesh = part.AddComponent<platform::MeshRenderer>();
    mesh.primitive = p_primitive;
    mesh.color = p_color;
    return mesh;
}

// Torso, head, hair, two arms, two legs and a shadow: all five primitives.
void AddZombie(SceneObject& p_wave, glm::vec3 p_at, float p_shade, float p_phase) {
    SceneObject& zombie = p_wave.CreateChild("Zombie");
    zombie.GetTransform().localPosition = p_at;
    zombie.GetTransform().localRotation =
        glm::angleAxis(3.14159f + p_phase * 0.2f, glm::vec3(0, 1, 0));
    const Color skin{0.45f + p_shade, 0.62f, 0.40f, 1};
    AddPart(zombie, Primitive::Box, {0, 1.05f, 0}, {0.7f, 0.8f, 0.4f},
            {0.30f, 0.28f + p_shade, 0.45f, 1});
    AddPart(zombie, Primitive::Sphere, {0, 1.75f, 0}, glm::vec3(0.5f), skin);
    AddPart(zombie, Primitive::Cone, {0, 2.08f, 0}, {0.3f, 0.25f, 0.3f}, {0.25f, 0.15f, 0.1f, 1});
    Walker& walker = zombie.AddComponent<Walker>();
    walker.phase = p_phase;
    // The arms hang from the shoulders, so they swing about them.
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& shoulder = zombie.CreateChild("Shoulder");
        shoulder.GetTransform().localPosition = {side * 0.48f, 1.35f, 0};
        AddPart(shoulder, Primitive::Cylinder, {0, 0, 0.3f}, {0.16f, 0.6f, 0.16f}, skin)
            .GetTransform()
            .localRotation = glm::angleAxis(1.5708f, glm::vec3(1, 0, 0));
        (side < 0 ? walker.leftArm : walker.rightArm) = &shoulder;
        AddPart(zombie, Primitive::Box, {side * 0.18f, 0.33f, 0}, {0.22f, 0.64f, 0.25f},
                {0.2f, 0.2f, 0.3f, 1});
    }
    AddPart(zombie, Primitive::Quad, {0, 0.02f, 0}, {0.9f, 1, 0.7f}, {0.12f, 0.11f, 0.1f, 1});
}

struct Wave {
    platform::Engine engine{platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, false}};
    platform::SdlBackend backend{[] {
        platform::SdlBackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.title = "draw_wave";
        return options;
    }()};
    platform::gl::GlRenderer* renderer = nullptr;
    platform::MeshRenderer* frontTorso = nullptr;

    bool Open() {
        if (!backend.Open(engine))
            return false;
        renderer = backend.Renderer();
        SceneObject& camera = engine.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.GetTransform().localPosition = {kColumns * kSpacing / 2, 22, -14};
        camera.GetTransform().LookAt({kColumns * kSpacing / 2, 0, kRows * kSpacing * 0.45f});
        camera.AddComponent<platform::Camera>().fieldOfView = 55.0f;
        SceneObject& light = engine.CreateObject("Light");
        light.GetTransform().LookAt({0.4f, -1.0f, 0.6f});
        light.AddComponent<platform::Light>();
        AddCells();
        SceneObject& wave = engine.CreateObject("Wave");
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const float shade = static_cast<float>((r * 7 + c * 3) % 10) * 0.02f;
                AddZombie(wave, {c * kSpacing + 0.5f, 0, r * kSpacing + 0.5f}, shade,
                          static_cast<float>((r * kColumns + c) % 13));
            }
        }
        // The torso of the zombie in the middle of the front row, which the camera sees.
        SceneObject* front = wave.Children()[kColumns / 2]->Children()[0].get();
        frontTorso = front->GetComponent<platform::MeshRenderer>();
        engine.RunFrames(1);
        return true;
    }

    // Ground sprites under border sprites drawn later, as the level's cells are.
    void AddCells() {
        auto border = std::make_shared<platform::Sprite>();
        border->name = "border";
        border->width = border->height = 16;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
                border->pixels.insert(border->pixels.end(),
                                      {255, 255, 255, static_cast<std::uint8_t>(edge ? 40 : 0)});
            }
        }
        SceneObject& grid = engine.CreateObject("CellGrid");
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                SceneObject& cell = grid.CreateChild("Cell");
                cell.GetTransform().localPosition = {(c + 0.5f) * kSpacing, 0,
                                                     (r + 0.5f) * kSpacing};
                auto& ground = cell.AddComponent<platform::SpriteRenderer>();
                ground.color = {0.36f, 0.42f + ((r + c) % 2) * 0.03f, 0.30f, 1.0f};
                ground.size = {kSpacing, kSpacing};
                SceneObject& edge = cell.CreateChild("Border");
                edge.GetTransform().localPosition = {0, 0.001f, 0};
                auto& sprite = edge.AddComponent<platform::SpriteRenderer>();
                sprite.size = {kSpacing, kSpacing};
                sprite.sprite = border;
                sprite.sortingOrder = 2;
            }
        }
    }

    // Draws the current state once with p_batching, without stepping the engine.
    platform::Image Picture(Batching p_batching) {
        renderer->SetBatching(p_batching);
        renderer->Draw(kWidth, kHeight);
        return backend.ReadPixels();
    }

    platform::RenderStats FrameStats(Batching p_batching) {
        renderer->SetBatching(p_batching);
        Step();
        return renderer->LastFrameStats();
    }

    // One windowed frame: update, draw, present.
    void Step() {
        engine.Frame(1.0f / 60.0f);
        SDL_GL_SwapWindow(backend.Window());
        glFinish();
    }
};

int DifferentPixels(const platform::Image& p_a, const platform::Image& p_b) {
    if (p_a.width != p_b.width || p_a.height != p_b.height || p_a.pixels.empty())
        return -1;
    int count = 0;
    for (size_t i = 0; i < p_a.pixels.size(); i += 4) {
        count += p_a.pixels[i] != p_b.pixels[i] || p_a.pixels[i + 1] != p_b.pixels[i + 1] ||
                 p_a.pixels[i + 2] != p_b.pixels[i + 2];
    }
    return count;
}

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& p_runs) override {
        // One run, or the median of repetitions where they were asked for.
        for (const Run& run : p_runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians.count(name))) {
                seconds[name] = run.GetAdjustedRealTime();
                cpuSeconds[name] = run.GetAdjustedCPUTime();
            }
            if (median)
                medians.insert(name);
        }
        ConsoleReporter::ReportRuns(p_runs);
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;  // on this thread, where GL calls are made
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel p_level, std::string_view p_message) {
        if (p_level != platform::LogLevel::Info)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(p_message.size()), p_message.data());
    });
    Wave wave;
    if (!wave.Open()) {
        std::printf("no window can be opened here (no display)\nratio=0 same=no\n");
        return 1;
    }

    const platform::Image perPart = wave.Picture(Batching::PerPart);
    const platform::Image instanced = wave.Picture(Batching::Instanced);
    const int differences = DifferentPixels(perPart, instanced);
    // ZD_SCREENSHOT_DIR keeps the pictures for a person to look at.
    if (const char* keepIn = std::getenv("ZD_SCREENSHOT_DIR"); keepIn && *keepIn) {
        platform::SdlBackend::SavePng(perPart,
                                      std::filesystem::path(keepIn) / "draw_wave_per_part.png");
        platform::SdlBackend::SavePng(instanced,
                                      std::filesystem::path(keepIn) / "draw_wave_instanced.png");
    }
    wave.frontTorso->color.g += 2.0f / 255.0f;
    const int wrongDifferences = DifferentPixels(perPart, wave.Picture(Batching::Instanced));
    wave.frontTorso->color.g -= 2.0f / 255.0f;
    const bool same = differences == 0;
    const bool wrongSeen = wrongDifferences > 0;

    const platform::RenderStats before = wave.FrameStats(Batching::PerPart);
    const platform::RenderStats after = wave.FrameStats(Batching::Instanced);
    std::printf("scene: %d mesh parts and %d sprites in a %dx%d window\n", after.meshesDrawn,
                after.spritesDrawn, kWidth, kHeight);
    std::printf(
        "draw calls per frame: per-part %d, instanced %d (meshes %d -> %d, sprites %d -> %d)\n",
        before.DrawCalls(), after.DrawCalls(), before.meshDrawCalls, after.meshDrawCalls,
        before.spriteDrawCalls, after.spriteDrawCalls);
    std::printf("pixels differing: instanced %d, one colour off %d\n", differences,
                wrongDifferences);

    const auto frame = [&wave](benchmark::State& p_state, Batching p_batching) {
        wave.renderer->SetBatching(p_batching);
        for (auto _ : p_state)
            wave.Step();
    };
    benchmark::RegisterBenchmark("BM_FramePerPart", frame, Batching::PerPart)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_FrameInstanced", frame, Batching::Instanced)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double perPartTime = reporter.seconds["BM_FramePerPart"];
    const double instancedTime = reporter.seconds["BM_FrameInstanced"];
    const double perPartCpu = reporter.cpuSeconds["BM_FramePerPart"];
    const double instancedCpu = reporter.cpuSeconds["BM_FrameInstanced"];
    std::printf("ratio=%.2f same=%s one_colour_off_same=%s draw_calls=%d->%d cpu_ratio=%.2f\n",
                instancedTime > 0.0 ? perPartTime / instancedTime : 0.0, same ? "yes" : "no",
                wrongSeen ? "no" : "yes", before.DrawCalls(), after.DrawCalls(),
                instancedCpu > 0.0 ? perPartCpu / instancedCpu : 0.0);
    return same && wrongSeen ? 0 : 1;
}
