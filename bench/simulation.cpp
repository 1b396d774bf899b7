// The game's simulation on the largest level: Level11 (24x13) with a tower on every slot,
// zombies spread over the map and the waves running, stepped at the fixed 1/60 s on one core.
//
// First a check: a 30 s run with 200 zombies and the real hit points (towers fall, zombies
// die, walks are planned again) against the same run on the literal A* of the level's paths,
// compared frame by frame: every zombie's state, target, hit points, cell and position, every
// tower's hit points and missiles in flight, the shots fired and hits taken so far. A run with
// a deliberately wrong tie rule must come out not identical, or the program exits 1.
//
// Then the measurement: at least 1,000 live zombies all along (their hit points raised so
// that the towers' fire, which goes on, does not thin them; the characters' too, so the level
// is not lost), timed in blocks of one simulated second, once with the game's shared paths and
// once, as the baseline, with every search on the literal A*.
// Last, the balance bot: one play of each level at tier 0 (started as --level starts it,
// headless, the bot at the controls), timed on this one core, against the replay of each play's
// recorded input as the baseline.
// Last line: "realtime=<simulated seconds / wall seconds> peak_mb=<peak resident MB>
// identical=<yes|no> bot_plays_per_min=<bot plays a minute on one core>".
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "bot/BotPlay.h"
#include "content/BuildingPrefabs.h"
#include "content/CharacterPrefabs.h"
#include "content/Content.h"
#include "content/EnemyPrefabs.h"
#include "content/LevelTemplate.h"
#include "definitions/DefinitionsExtension.h"
#include "grid/CellGrid.h"
#include "level/Level.h"
#include "level/LevelPaths.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "play/ScriptedPlay.h"
#include "progression/ModelsExtension.h"
#include "units/Blocker.h"
#include "units/CharacterEnemy.h"
#include "units/PlayableCharacter.h"
#include "units/Tower.h"

#include "RecordingReporter.h"

namespace {

using game::Cell;
using game::CharacterEnemy;
using Mode = game::LevelPaths::SearchMode;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
constexpr int kCheckZombies = 200;
constexpr int kCheckSeconds = 30;
constexpr int kTimedZombies = 1000;
// Enough for the whole run, and small enough that a hit still shows in a float.
constexpr float kTough = 1e6f;

class TempDir {
public:
    TempDir() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("zd-simulation-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// One zombie or tower as a frame leaves it; compared bit for bit.
struct UnitRow {
    int alive = 0;
    int state = 0;
    int targetKind = -1;  // 0 character, 1 tower, 2 blocker
    int targetIndex = -1;
    float hp = 0;
    int cell = -1;
    float x = 0, z = 0;
    int missiles = 0;
    bool operator==(const UnitRow& p_o) const { return std::memcmp(this, &p_o, sizeof *this) == 0; }
};

struct FrameRecord {
    std::vector<UnitRow> zombies;
    std::vector<UnitRow> towers;
    long shots = 0;
    double hits = 0;  // hit points the zombies lost so far
    int died = 0;     // zombies killed so far
    bool operator==(const FrameRecord& p_o) const {
        return zombies == p_o.zombies && towers == p_o.towers && shots == p_o.shots &&
               died == p_o.died && std::memcmp(&hits, &p_o.hits, sizeof hits) == 0;
    }
};

class World {
public:
    // p_tough: zombies and towers get hit points no fire takes away in a run; characters
    // always do, or the level would be lost in its first seconds.
    World(int p_zombies, Mode p_mode, bool p_tough) {
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, _data.Path(), 11, true});
        auto root = engine->NewObject("App");
        root->AddComponent<game::AppController>();
        auto* definitions =
            &root->CreateChild("Definitions").AddComponent<game::DefinitionsExtension>();
        root->CreateChild("LocalStore").AddComponent<game::LocalStoreExtension>();
        auto* models = &root->CreateChild("Models").AddComponent<game::ModelsExtension>();
        engine->GetScenes().ActiveScene().AddRoot(std::move(root));
        definitions->LoadTables(engine->GetResources());
        models->Initialize([] {}, [](const std::string&) {});
        platform::Resources& resources = engine->GetResources();
        content::RegisterBuildingPrefabs(resources);
        content::RegisterCharacterPrefabs(resources);
        content::RegisterEnemyPrefabs(resources);
        content::RegisterLevelParts(resources);
        content::RegisterLevelTemplates(resources);

        platform::SceneObject& holder = engine->CreateObject("LevelHolder");
        level = resources.Instantiate("Levels/Level11", &holder)->GetComponent<game::Level>();
        level->SetDefinitionId(11);
        level->GenerateCellGrid();
        level->Paths()->Mode = p_mode;

        int kind = 0;
        for (const auto& slot : level->TowerSlots) {
            game::Tower* tower = level->SpawnTower(*slot.Get(), 1 + (kind++ % 4));
            // A thousand zombies would take the towers down in seconds and end the fire.
            if (tower && p_tough) {
                tower->MaxHP(kTough);
                tower->HP(kTough);
            }
        }
        for (const auto& character : level->PlayableCharacters) {
            // Characters standing at the base would die in the first seconds and end the run.
            character.Get()->MaxHP(kTough);
            character.Get()->HP(kTough);
        }

        // Zombies over the walkable cells in a shuffled order, every row of the sheet, each a
        // little off its cell's centre.
        std::mt19937 random(4242);
        std::vector<const Cell*> open;
        for (const Cell* cell : level->CellGrid()->Cells()) {
            if (game::Character::IsTraversableTowards(*cell, nullptr))
                open.push_back(cell);
        }
        std::shuffle(open.begin(), open.end(), random);
        std::uniform_real_distribution<float> offset(-0.3f, 0.3f);
        for (int i = 0; i < p_zombies; ++i) {
            const Cell* cell = open[i % open.size()];
            platform::SceneObject* object =
                resources.Instantiate(CharacterEnemy::kHolderPrefab, &level->GetSceneObject());
            glm::vec3 at = cell->GetTransform().GetPosition();
            at.x += offset(random);
            at.z += offset(random);
            object->GetTransform().SetPosition(at);
            auto* zombie = object->GetComponent<CharacterEnemy>();
            zombie->DefinitionId = 1 + static_cast<int>(random() % 6);
            zombie->Initialize();
            if (p_tough) {
                zombie->MaxHP(kTough);
                zombie->HP(kTough);
            }
        }
        _tough = p_tough;
    }

    void Step() {
        engine->Frame(kStep);
        // Zombies released by the waves are as tough as the rest in a timed run.
        if (_tough) {
            for (const auto& handle : level->Enemies) {
                CharacterEnemy* zombie = handle.Get();
                if (zombie && zombie->MaxHP() < kTough) {
                    zombie->MaxHP(kTough);
                    zombie->HP(kTough);
                }
            }
        }
        CountShots();
    }

    int LiveZombies() const {
        int live = 0;
        for (const auto& handle : level->Enemies)
            live += handle.GetLive() && !handle.Get()->IsKilled() ? 1 : 0;
        return live;
    }

    FrameRecord Record() {
        FrameRecord record;
        std::map<const CharacterEnemy*, float> hpNow;
        std::set<const CharacterEnemy*> killedNow;
        // Zombies gone from the list since the last frame died (their end came).
        std::set<const CharacterEnemy*> present;
        for (const auto& handle : level->Enemies)
            present.insert(handle.Get());
        for (const auto& [zombie, hp] : _lastHp)
            _died += !present.count(zombie) && !_lastKilled.count(zombie) ? 1 : 0;
        for (const auto& handle : level->Enemies) {
            UnitRow row;
            const CharacterEnemy* zombie = handle.Get();
            if (zombie) {
                row.alive = zombie->IsKilled() ? 1 : 2;
                row.state = static_cast<int>(zombie->State);
                FindTarget(zombie->Target(), row);
                row.hp = zombie->HP();
                const game::GameCell* current = zombie->GetCurrentCell();
                row.cell = current && current->Cell() ? current->Cell()->Index() : -1;
                const glm::vec3 p = zombie->GetTransform().localPosition;
                row.x = p.x;
                row.z = p.z;
                const auto seen = _lastHp.find(zombie);
                if (seen != _lastHp.end() && seen->second > row.hp)
                    _hits += seen->second - row.hp;
                hpNow[zombie] = row.hp;
                _died += row.alive == 1 && !_lastKilled.count(zombie) ? 1 : 0;
                if (row.alive == 1)
                    killedNow.insert(zombie);
            }
            record.zombies.push_back(row);
        }
        for (const auto& handle : level->Towers) {
            UnitRow row;
            if (const game::Tower* tower = handle.Get()) {
                row.alive = tower->IsKilled() ? 1 : 2;
                row.hp = tower->HP();
                row.missiles = static_cast<int>(tower->Missiles().size());
            }
            record.towers.push_back(row);
        }
        _lastHp = std::move(hpNow);
        _lastKilled = std::move(killedNow);
        record.shots = _shots;
        record.hits = _hits;
        record.died = _died;
        return record;
    }

    long Shots() const { return _shots; }
    double Hits() const { return _hits; }

    std::unique_ptr<platform::Engine> engine;
    game::Level* level = nullptr;

private:
    void FindTarget(const game::ITargetable* p_target, UnitRow& p_row) const {
        if (!p_target)
            return;
        auto find = [&](const auto& p_list, int p_kind) {
            for (std::size_t i = 0; i < p_list.size(); ++i) {
                if (static_cast<const game::ITargetable*>(p_list[i].Get()) == p_target) {
                    p_row.targetKind = p_kind;
                    p_row.targetIndex = static_cast<int>(i);
                }
            }
        };
        find(level->PlayableCharacters, 0);
        find(level->Towers, 1);
        find(level->Blockers, 2);
    }

    // A shot is a missile that was not in flight a frame ago.
    void CountShots() {
        std::vector<const platform::SceneObject*> now;
        for (const auto& handle : level->Towers) {
            if (const game::Tower* tower = handle.Get()) {
                for (const auto& missile : tower->Missiles()) {
                    if (const platform::SceneObject* object = missile.Get())
                        now.push_back(object);
                }
            }
        }
        std::sort(now.begin(), now.end());
        for (const platform::SceneObject* object : now)
            _shots += std::binary_search(_flying.begin(), _flying.end(), object) ? 0 : 1;
        _flying = std::move(now);
    }

    TempDir _data;
    bool _tough = false;
    long _shots = 0;
    double _hits = 0;
    std::vector<const platform::SceneObject*> _flying;
    std::map<const CharacterEnemy*, float> _lastHp;
    std::set<const CharacterEnemy*> _lastKilled;
    int _died = 0;
};

// The check run: every frame's record.
std::vector<FrameRecord> CheckRun(Mode p_mode) {
    World world(kCheckZombies, p_mode, false);
    std::vector<FrameRecord> frames;
    for (int frame = 0; frame < kCheckSeconds * kFramesPerSecond; ++frame) {
        world.Step();
        frames.push_back(world.Record());
    }
    return frames;
}

// The first frame that differs, or -1.
int FirstDifference(const std::vector<FrameRecord>& p_a, const std::vector<FrameRecord>& p_b) {
    for (std::size_t i = 0; i < std::min(p_a.size(), p_b.size()); ++i) {
        if (!(p_a[i] == p_b[i]))
            return static_cast<int>(i);
    }
    return p_a.size() == p_b.size() ? -1 : static_cast<int>(std::min(p_a.size(), p_b.size()));
}

struct TimedStats {
    int minLive = 1 << 30;
    long shots = 0;
    double hits = 0;
};
TimedStats g_stats;

void BM_Second(benchmark::State& p_state, Mode p_mode) {
    World world(kTimedZombies, p_mode, true);
    // Past the start, when every zombie plans its first walk at once.
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        world.Step();
    const long shotsBefore = world.Shots();
    const double hitsBefore = world.Hits();
    int minLive = 1 << 30;
    for (auto _ : p_state) {
        for (int frame = 0; frame < kFramesPerSecond; ++frame)
            world.Step();
        // Once a simulated second, outside the timing: a record per frame would stir the
        // caches more than the frame itself. Hits are counted between these looks.
        p_state.PauseTiming();
        minLive = std::min(minLive, world.LiveZombies());
        world.Record();
        p_state.ResumeTiming();
    }
    if (p_mode == Mode::Fast) {
        g_stats.minLive = minLive;
        g_stats.shots = world.Shots() - shotsBefore;
        g_stats.hits = world.Hits() - hitsBefore;
    }
}

constexpr int kBotLevels = 11;
// A bot play that has not won by then is cut off, as the sweep does it.
constexpr float kBotSeconds = 600.0f;

// One headless play of p_level as main runs it: the bot plays it (recording to p_record), or
// p_input is replayed. Whether it was won.
bool PlayLevel(int p_level, const std::filesystem::path& p_record,
               const std::filesystem::path& p_input) {
    TempDir data;
    platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, data.Path(), 1, true});
    platform::HeadlessBackend backend;
    if (!backend.Open(engine))
        return false;
    engine.GetInput().screenWidth = 1280;
    engine.GetInput().screenHeight = 720;
    content::RegisterContent(engine);
    game::PlayOptions options;
    options.level = p_level;
    options.seconds = kBotSeconds;
    options.record = p_record;
    options.input = p_input;
    options.report = data.Path() / "report.json";
    options.bot = p_input.empty();
    game::ScriptedPlay play(engine, options);
    if (!play.Prepare())
        return false;
    std::optional<game::BotPlay> bot;
    if (options.bot)
        bot.emplace(engine, play, 1u);
    engine.GetScenes().LoadScene(content::kBootScene);
    for (bool stop = false; !stop;) {
        backend.PumpEvents(engine);
        const float seconds = backend.FrameSeconds();
        const int steps = engine.StepsPerFrame();
        for (int step = 0; step < steps && !stop; ++step) {
            if (bot)
                bot->BeforeFrame();
            play.BeforeFrame(seconds / static_cast<float>(steps));
            engine.Step(seconds / static_cast<float>(steps));
            stop = play.AfterFrame();
        }
        engine.Draw();
        backend.Present(engine);
    }
    play.Finish(0);
    std::ifstream report(options.report);
    const std::string text((std::istreambuf_iterator<char>(report)), {});
    return text.find("\"outcome\": \"won\"") != std::string::npos;
}

int g_botWins = 0;
int g_replayWins = 0;
TempDir g_recordings;

std::filesystem::path Recording(int p_level) {
    return g_recordings.Path() / ("level" + std::to_string(p_level) + ".txt");
}

void BM_BotPlays(benchmark::State& p_state) {
    for (auto _ : p_state) {
        g_botWins = 0;
        for (int level = 1; level <= kBotLevels; ++level)
            g_botWins += PlayLevel(level, Recording(level), {}) ? 1 : 0;
    }
}

void BM_Replays(benchmark::State& p_state) {
    for (auto _ : p_state) {
        g_replayWins = 0;
        for (int level = 1; level <= kBotLevels; ++level)
            g_replayWins += PlayLevel(level, {}, Recording(level)) ? 1 : 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});

    const std::vector<FrameRecord> game = CheckRun(Mode::Fast);
    const std::vector<FrameRecord> literal = CheckRun(Mode::Literal);
    const std::vector<FrameRecord> wrong = CheckRun(Mode::WrongLaterTie);
    const int gameDiffers = FirstDifference(game, literal);
    const int wrongDiffers = FirstDifference(wrong, literal);
    const FrameRecord& last = literal.back();
    const int died = last.died;
    std::printf(
        "check: %d s with %d zombies at the start, %zu by the end (%d dead), %ld shots, %.0f hit "
        "points lost; first frame differing from the literal run: game %d, later tie %d\n",
        kCheckSeconds, kCheckZombies, last.zombies.size(), died, last.shots, last.hits, gameDiffers,
        wrongDiffers);
    const bool identical = gameDiffers < 0;
    const bool wrongSeen = wrongDiffers >= 0;
    const bool meaningful = last.shots > 0 && last.hits > 0 && died > 0;
    if (!meaningful)
        std::printf(
            "the check run fired no shot, hit nothing or killed nobody: it shows nothing\n");

    benchmark::RegisterBenchmark("Game/1000", [](benchmark::State& p_state) {
        BM_Second(p_state, Mode::Fast);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Literal/1000", [](benchmark::State& p_state) {
        BM_Second(p_state, Mode::Literal);
    })->Unit(benchmark::kMillisecond);
    // Each level once: a sweep plays each play once too.
    benchmark::RegisterBenchmark("Bot/11levels", BM_BotPlays)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Replay/11levels", BM_Replays)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The reporter keeps milliseconds per simulated second.
    const double game1000 = reporter.seconds["Game/1000"];
    const double literal1000 = reporter.seconds["Literal/1000"];
    const double realtime = game1000 > 0.0 ? 1000.0 / game1000 : 0.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long peakMb = usage.ru_maxrss / 1024;
    std::printf(
        "timed: at least %d live zombies all along, %ld shots and %.0f hit points lost in the "
        "game's timed run; literal/game %.2f\n",
        g_stats.minLive, g_stats.shots, g_stats.hits,
        game1000 > 0.0 ? literal1000 / game1000 : 0.0);
    const bool held = g_stats.minLive >= kTimedZombies && g_stats.shots > 0;
    if (!held)
        std::printf("the timed run did not hold %d zombies under fire\n", kTimedZombies);
    if (!wrongSeen)
        std::printf("the wrong variant came out identical: the comparison cannot be trusted\n");
    const double bot = reporter.seconds["Bot/11levels/iterations:1"];
    const double replay = reporter.seconds["Replay/11levels/iterations:1"];
    const double botPlaysPerMinute = bot > 0.0 ? 60.0 * kBotLevels / bot : 0.0;
    std::printf("bot: %d of %d levels won at tier 0, %d by their replays; bot/replay %.2f\n",
                g_botWins, kBotLevels, g_replayWins, replay > 0.0 ? bot / replay : 0.0);
    std::printf("realtime=%.1f peak_mb=%ld identical=%s bot_plays_per_min=%.0f\n", realtime, peakMb,
                identical && wrongSeen && meaningful ? "yes" : "no", botPlaysPerMinute);
    return identical && wrongSeen && meaningful && held ? 0 : 1;
}
