// A layout change with a crowd on the largest level: 500 and 1,000 zombies on Level11 (24x13)
// with 10 towers and 20 blockers, one SpawnBlocker, and the frame that follows, in which every
// zombie chooses its target again (a path length per candidate) and asks for its walk. The
// game's shared path answers against a second world built the same way that runs every search
// with the literal A*. Caches are emptied inside the timed region.
//
// identical=yes only when, zombie by zombie in list order, both worlds agree on the target
// (kind and list index), state, both countdowns, cell, walk destination, the path handed to the
// walk and the position bit for bit; two deliberately wrong variants (walking the breadth-first
// path, keeping the later of tied candidates) must come out not identical, or the program
// exits 1. The set-up is checked for the cases that matter and prints what it contains.
// Last line: "ratio=<literal / game at 1,000> identical=<yes|no> frame_ms_500=<game>
// frame_ms_1000=<game> threads=<n>".
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "content/BuildingPrefabs.h"
#include "content/CharacterPrefabs.h"
#include "content/EnemyPrefabs.h"
#include "content/LevelTemplate.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "grid/CellGrid.h"
#include "level/Level.h"
#include "level/LevelPaths.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/ModelsExtension.h"
#include "units/Blocker.h"
#include "units/CharacterEnemy.h"
#include "units/PlayableCharacter.h"
#include "units/Tower.h"

#include "RecordingReporter.h"

namespace {

using game::Cell;
using game::CharacterEnemy;
using game::GameCell;
using Mode = game::LevelPaths::SearchMode;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kTowerId = 1;
constexpr int kBlockerId = 1;

struct At {
    int column, row;
};

// Level11, row 0 at the bottom of its map. The top strip (rows 11-12) is sealed at the two gaps
// of row 10, so its zombies reach no tower and no character: the tower and player kinds fall
// back to any kind there. The slot at (8, 2) is walled in by two blockers and a ruin.
const At kExtraSlots[] = {{2, 8}, {21, 4}};
const At kBlockers[] = {{7, 10}, {8, 10}, {9, 10}, {16, 10}, {17, 10}, {18, 10}, {7, 2},
                        {9, 2},  {8, 1},  {9, 3},  {10, 3},  {3, 6},   {4, 6},   {19, 6},
                        {11, 7}, {13, 7}, {3, 4},  {14, 8},  {6, 8},   {2, 1}};
const At kSpawnedBlocker = {12, 3};  // in the gap of the ruined wall

class TempDir {
public:
    TempDir() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("zd-retarget-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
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

// What one zombie is after the frame.
struct ZombieState {
    int targetKind = -1;  // 0 character, 1 tower, 2 blocker
    int targetIndex = -1;
    int state = 0;
    float delta = 0, checkDelay = 0;
    int cell = -1, destination = -1;
    std::vector<int> walk;  // the path handed to the walk, as cell indexes
    int walkOrigin = -1;
    float x = 0, y = 0, z = 0;

    bool operator==(const ZombieState& p_o) const {
        return targetKind == p_o.targetKind && targetIndex == p_o.targetIndex &&
               state == p_o.state && std::memcmp(&delta, &p_o.delta, sizeof delta) == 0 &&
               std::memcmp(&checkDelay, &p_o.checkDelay, sizeof checkDelay) == 0 &&
               cell == p_o.cell && destination == p_o.destination && walk == p_o.walk &&
               walkOrigin == p_o.walkOrigin && std::memcmp(&x, &p_o.x, sizeof x) == 0 &&
               std::memcmp(&y, &p_o.y, sizeof y) == 0 && std::memcmp(&z, &p_o.z, sizeof z) == 0;
    }
};

class World {
public:
    World(int p_zombies, Mode p_mode) : _data() {
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, _data.Path(), 11, true});
        auto root = engine->NewObject("App");
        root->AddComponent<game::AppController>();
        definitions = &root->CreateChild("Definitions").AddComponent<game::DefinitionsExtension>();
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
        level->GenerateCellGrid();
        level->Paths()->Mode = p_mode;
        level->Paths()->OnPathHandedOut = [this](const Cell& p_origin, const game::Path& p_path) {
            handedOut.push_back({p_origin.Index(), Indexes(p_path)});
        };

        for (At at : kExtraSlots)
            level->SpawnTowerSlot(CellAt(at).GetTransform().GetPosition());
        for (const auto& slot : level->TowerSlots)
            level->SpawnTower(*slot.Get(), kTowerId);
        for (At at : kExtraSlots)
            level->SpawnTower(CellAt(at), kTowerId);
        for (At at : kBlockers)
            level->SpawnBlocker(CellAt(at), kBlockerId);

        // Zombies on every cell in a shuffled order, impassable ones included, several rows of
        // the sheet, each a little off its cell's centre.
        std::mt19937 random(4242);
        const auto& cells = level->CellGrid()->Cells();
        std::vector<int> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), random);
        std::uniform_real_distribution<float> offset(-0.3f, 0.3f);
        for (int i = 0; i < p_zombies; ++i) {
            const Cell* cell = cells[order[i % order.size()]];
            platform::SceneObject* object =
                resources.Instantiate(CharacterEnemy::kHolderPrefab, &level->GetSceneObject());
            glm::vec3 at = cell->GetTransform().GetPosition();
            at.x += offset(random);
            at.z += offset(random);
            object->GetTransform().SetPosition(at);
            auto* zombie = object->GetComponent<CharacterEnemy>();
            zombie->DefinitionId = 1 + static_cast<int>(random() % 6);
            zombie->Initialize();
            // Tower fire would thin the crowd between timed frames.
            zombie->MaxHP(1e9f);
            zombie->HP(1e9f);
            start.push_back(at);
        }
        // Components start in a paused frame, so the set-up costs no target searches.
        level->Pause(true);
        engine->RunFrames(1, kStep);
        level->Pause(false);
    }

    GameCell& CellAt(At p_at) const { return *level->GetGameCell(p_at.column, p_at.row); }

    static std::vector<int> Indexes(const game::Path& p_path) {
        std::vector<int> out;
        for (const auto& cell : p_path)
            out.push_back(cell ? cell->Index() : -1);
        return out;
    }

    // The layout change and the frame after it.
    void ChangeAndStep() {
        level->Paths()->ClearCaches();
        handedOut.clear();
        _spawned = level->SpawnBlocker(CellAt(kSpawnedBlocker), kBlockerId);
        engine->Frame(kStep);
    }

    // Back to the set-up (outside the timed region): the blocker goes, every zombie to its
    // place; its plan is dropped by the layout change itself.
    void Restore() {
        if (game::Blocker* blocker = _spawned.Get())
            level->DestroyBlocker(*blocker);
        for (std::size_t i = 0; i < level->Enemies.size(); ++i) {
            if (CharacterEnemy* zombie = level->Enemies[i].Get())
                zombie->GetTransform().SetPosition(start[i]);
        }
    }

    std::vector<ZombieState> Snapshot() const {
        std::vector<ZombieState> out;
        std::size_t walk = 0;
        for (const auto& handle : level->Enemies) {
            const CharacterEnemy* zombie = handle.Get();
            ZombieState s;
            if (!zombie) {
                out.push_back(s);
                continue;
            }
            const game::ITargetable* target = zombie->Target();
            auto find = [&](const auto& p_list, int p_kind) {
                for (std::size_t i = 0; i < p_list.size(); ++i) {
                    if (target &&
                        static_cast<const game::ITargetable*>(p_list[i].Get()) == target) {
                        s.targetKind = p_kind;
                        s.targetIndex = static_cast<int>(i);
                    }
                }
            };
            find(level->PlayableCharacters, 0);
            find(level->Towers, 1);
            find(level->Blockers, 2);
            s.state = static_cast<int>(zombie->State);
            s.delta = zombie->Delta();
            s.checkDelay = zombie->CheckTargetDelay();
            const GameCell* current = zombie->GetCurrentCell();
            s.cell = current && current->Cell() ? current->Cell()->Index() : -1;
            s.destination = zombie->Cell ? zombie->Cell->Index() : -1;
            // Zombies update in list order and each walking one asked for one path.
            if (zombie->State == CharacterEnemy::StateEnum::OnPathToTarget &&
                walk < handedOut.size()) {
                s.walkOrigin = handedOut[walk].first;
                s.walk = handedOut[walk].second;
                ++walk;
            }
            const glm::vec3 p = zombie->GetTransform().localPosition;
            s.x = p.x;
            s.y = p.y;
            s.z = p.z;
            out.push_back(s);
        }
        return out;
    }

    std::unique_ptr<platform::Engine> engine;
    game::DefinitionsExtension* definitions = nullptr;
    game::Level* level = nullptr;
    std::vector<glm::vec3> start;
    std::vector<std::pair<int, std::vector<int>>> handedOut;  // origin, path

private:
    TempDir _data;
    platform::Handle<game::Blocker> _spawned;
};

// What the set-up holds, read from a world before its frame with the shared answers, the rules
// of the target choice applied to every zombie.
struct SetupCheck {
    int fallBacks = 0, ties = 0, emptyAcceptances = 0, walledIn = 0, onImpassable = 0,
        severalShortest = 0, origins = 0;
    bool Complete() const {
        return fallBacks > 0 && ties > 0 && emptyAcceptances > 0 && walledIn > 0 &&
               onImpassable > 0 && severalShortest > 0 && origins >= 300;
    }
};

SetupCheck CheckSetup(World& p_world) {
    using T = CharacterEnemy::TargetTypeEnum;
    SetupCheck check;
    game::Level& level = *p_world.level;
    game::LevelPaths& paths = *level.Paths();
    std::set<int> origins;
    // Per candidate: zombies that reach it from further than next door, and zombies it is
    // out of reach for. Walled in: reached only from next door, and out of reach for some.
    std::map<const game::ITargetable*, std::pair<int, int>> reach;
    for (const auto& handle : level.Enemies) {
        CharacterEnemy* zombie = handle.Get();
        Cell* origin = zombie->GetCurrentCell()->Cell();
        origins.insert(origin->Index());
        check.onImpassable += !game::Character::IsTraversableTowards(*origin, nullptr);
        auto candidates = [&](T p_type) {
            std::vector<game::ITargetable*> out;
            if (p_type == T::Character || p_type == T::Any) {
                for (const auto& c : level.PlayableCharacters)
                    out.push_back(c.Get());
            }
            if (p_type == T::Tower || p_type == T::Any) {
                for (const auto& t : level.Towers)
                    out.push_back(t.Get());
            }
            if (p_type == T::Blocker || p_type == T::Any) {
                for (const auto& b : level.Blockers)
                    out.push_back(b.Get());
            }
            return out;
        };
        struct Accepted {
            Cell* cell;
            int length;
        };
        auto accept = [&](T p_type) {
            std::vector<Accepted> out;
            for (game::ITargetable* candidate : candidates(p_type)) {
                Cell* cell =
                    level.GetGameCell(candidate->SceneObject().GetTransform().GetPosition())
                        ->Cell();
                const int length = paths.PathLength(*origin, *cell);
                const bool nextDoor = game::Character::IsOnOrNextTo(origin, cell);
                if (nextDoor || length > 0) {
                    out.push_back({cell, length});
                    check.emptyAcceptances += length == 0;
                    reach[candidate].first += !nextDoor;
                } else {
                    reach[candidate].second += 1;
                }
            }
            return out;
        };
        const T preferred = CharacterEnemy::ToTargetType(p_world.definitions->Enemy.GetValue(
            zombie->DefinitionId, game::Columns::PrimaryTarget));
        std::vector<Accepted> accepted = accept(preferred);
        if (accepted.empty() && preferred != T::Any) {
            accepted = accept(T::Any);
            check.fallBacks += !accepted.empty();
        }
        if (accepted.empty())
            continue;
        int best = 0, atBest = 0;
        for (const Accepted& a : accepted)
            best = std::max(best, a.length);
        Cell* chosen = nullptr;
        for (const Accepted& a : accepted) {
            if (a.length == best) {
                chosen = chosen ? chosen : a.cell;
                ++atBest;
            }
        }
        check.ties += atBest > 1;
        // A* and the breadth-first tree both give shortest paths; where they differ there are
        // at least two.
        paths.Mode = Mode::WrongBreadthFirstWalk;
        const auto breadthFirst = World::Indexes(paths.FindPath(*origin, *chosen));
        paths.Mode = Mode::Fast;
        check.severalShortest += World::Indexes(paths.FindPath(*origin, *chosen)) != breadthFirst;
    }
    for (const auto& [candidate, counts] : reach)
        check.walledIn += counts.first == 0 && counts.second > 0;
    check.origins = static_cast<int>(origins.size());
    p_world.handedOut.clear();
    return check;
}

int Differences(const std::vector<ZombieState>& p_a, const std::vector<ZombieState>& p_b) {
    if (p_a.size() != p_b.size())
        return static_cast<int>(std::max(p_a.size(), p_b.size()));
    int count = 0;
    for (std::size_t i = 0; i < p_a.size(); ++i)
        count += !(p_a[i] == p_b[i]);
    return count;
}

void BM_Frame(benchmark::State& p_state, int p_zombies, Mode p_mode) {
    World world(p_zombies, p_mode);
    for (auto _ : p_state) {
        world.ChangeAndStep();
        p_state.PauseTiming();
        world.Restore();
        p_state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});

    bool identical = true;
    bool wrongSeen = true;
    for (int zombies : {500, 1000}) {
        World game(zombies, Mode::Fast);
        World literal(zombies, Mode::Literal);
        World wrongWalk(zombies, Mode::WrongBreadthFirstWalk);
        World wrongTie(zombies, Mode::WrongLaterTie);
        // The lengths are breadth-first distances only because every step costs 1.
        bool unitSteps = game.level->Paths()->LengthsByBreadthFirst();
        for (const Cell* cell : game.level->CellGrid()->Cells())
            unitSteps = unitSteps && cell->MovementCost == 1;
        if (!unitSteps) {
            std::printf("a step of level 11 does not cost 1: the lengths are not breadth-first\n");
            return 1;
        }
        const SetupCheck check = CheckSetup(game);
        std::printf(
            "%d zombies: %d distinct cells, %d on impassable cells, %d fall-backs to any, %d "
            "ties, %d acceptances with an empty path, %d candidates walled in from some "
            "zombie, %d walks with several shortest routes%s\n",
            zombies, check.origins, check.onImpassable, check.fallBacks, check.ties,
            check.emptyAcceptances, check.walledIn, check.severalShortest,
            check.Complete() ? "" : "  SET-UP INCOMPLETE");
        for (World* world : {&game, &literal, &wrongWalk, &wrongTie})
            world->ChangeAndStep();
        const auto expected = literal.Snapshot();
        const int differing = Differences(game.Snapshot(), expected);
        const int walkDiffering = Differences(wrongWalk.Snapshot(), expected);
        const int tieDiffering = Differences(wrongTie.Snapshot(), expected);
        std::printf(
            "%d zombies: %d walking; zombies differing from the literal world: game %d, "
            "breadth-first walk %d, later tie %d\n",
            zombies, static_cast<int>(literal.handedOut.size()), differing, walkDiffering,
            tieDiffering);
        identical = identical && differing == 0 && check.Complete();
        wrongSeen = wrongSeen && walkDiffering > 0 && tieDiffering > 0;
    }

    for (int zombies : {500, 1000}) {
        for (auto entry : {std::pair{"Game", Mode::Fast}, {"Literal", Mode::Literal}}) {
            // Named, not bound: clang 14 cannot capture a structured binding.
            const char* name = entry.first;
            const Mode mode = entry.second;
            benchmark::RegisterBenchmark(
                (std::string(name) + "/" + std::to_string(zombies)).c_str(),
                [zombies, mode](benchmark::State& p_state) { BM_Frame(p_state, zombies, mode); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double game500 = reporter.seconds["Game/500"];
    const double game1000 = reporter.seconds["Game/1000"];
    const double literal1000 = reporter.seconds["Literal/1000"];
    std::printf("ratio=%.1f identical=%s frame_ms_500=%.2f frame_ms_1000=%.2f threads=1\n",
                game1000 > 0.0 ? literal1000 / game1000 : 0.0,
                identical && wrongSeen ? "yes" : "no", game500, game1000);
    if (!wrongSeen)
        std::printf("a wrong variant came out identical: the comparison cannot be trusted\n");
    return identical && wrongSeen ? 0 : 1;
}
