/*
 * Turns a run into one JSON object and writes it to disk. Observe is called every frame and keeps
 * in PlayRun what the scene may lose later: the characters met and the last state of each resource
 * slot. Build joins that memory with what it reads from the level, the scene, the models and the
 * definitions at the moment of the call. An absent source yields zeros, nulls or empty lists, so
 * the top-level keys stay the same for every reader, RandomView::FromReport among them.
 */
#include "play/PlayReport.h"

#include <algorithm>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "grid/CellGrid.h"
#include "grid/GameCell.h"
#include "level/EnemyGenerator.h"
#include "level/Level.h"
#include "level/LevelSceneBehaviour.h"
#include "level/Tiles.h"
#include "persistence/LocalStoreFiles.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "play/VisibleButtons.h"
#include "progression/ChestCooldown.h"
#include "progression/ModelsExtension.h"
#include "units/Blocker.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEnemy.h"
#include "units/CharacterEngineer.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace game {
namespace {

using platform::Json;

Json CellOf(int p_column, int p_row) {
    return Json::array({p_column, p_row});
}

// Goes through the level's own grid, so a moving character is reported in the cell it is in at the
// moment of the call.
Json CellAt(const Level& p_level, const glm::vec3& p_position) {
    const Coordinates at = p_level.GetGridPosition(p_position);
    return CellOf(at.x, at.y);
}

// JSON null stands for no cell, both for a null p_cell and for a GameCell whose Cell() is null.
// RandomView::FromReport skips such entries.
Json CellOf(const GameCell* p_cell) {
    const Cell* cell = p_cell ? p_cell->Cell() : nullptr;
    if (!cell)
        return nullptr;
    return CellOf(cell->coordinates.x, cell->coordinates.y);
}

// The parameter is a reference to an array of four, so each table must hold exactly four names, in
// the order of the enum's values: with the engineer's table, state 2 reads "BuildingTower". A
// value outside 0 to 3 gives "Unknown" instead of reading past the table.
template <class E>
const char* StateName(E p_state, const char* const (&p_names)[4]) {
    const int index = static_cast<int>(p_state);
    return index >= 0 && index < 4 ? p_names[index] : "Unknown";
}

// "engineer", "builder" or "carrier", and the state by its name.
std::pair<const char*, const char*> KindAndState(const PlayableCharacter& p_character) {
    // The casts are tried in turn and the first match decides; a character that matches none is
    // reported as unknown rather than left out. The name tables are static, so the returned
    // pointers stay valid after the call.
    if (const auto* engineer = dynamic_cast<const CharacterEngineer*>(&p_character)) {
        static constexpr const char* kNames[4] = {"Idle", "OnPathToTower", "BuildingTower",
                                                  "OnPathToBase"};
        return {"engineer", StateName(engineer->State, kNames)};
    }
    if (const auto* builder = dynamic_cast<const CharacterBuilder*>(&p_character)) {
        static constexpr const char* kNames[4] = {"Idle", "OnPathToBuildBlocker", "BuildingBlocker",
                                                  "OnPathToBase"};
        return {"builder", StateName(builder->State, kNames)};
    }
    if (const auto* carrier = dynamic_cast<const CharacterCarrier*>(&p_character)) {
        static constexpr const char* kNames[4] = {"Idle", "OnPathToTakeResources",
                                                  "TakingResources", "OnPathToBase"};
        return {"carrier", StateName(carrier->State, kNames)};
    }
    return {"unknown", "Unknown"};
}

// Ids as text keys, so that the report reads {"1": 300} whatever the ids are. The first entry
// of an id counts, as in the models (the currencies list holds id 1 twice).
template <class Entries, class Key, class Value>
Json ById(const Entries& p_entries, Key p_key, Value p_value) {
    // The two callables let one function serve both model rows, read through Id and Amount, and
    // plain lists of ids, where the entry is its own key and the value is looked up from it.
    Json byId = Json::object();
    for (const auto& entry : p_entries) {
        const std::string key = std::to_string(p_key(entry));
        if (!byId.contains(key))
            byId[key] = p_value(entry);
    }
    return byId;
}

// What the player owns between levels: balances, cards and the permanent upgrades of every
// tower and blocker of the sheets (0 when never bought).
void AddProgress(Json& p_report, const DefinitionsExtension* p_definitions,
                 const ModelsExtension* p_models) {
    // Without models the same keys are written with empty objects, so a reader need not test for
    // them.
    if (!p_models) {
        p_report["currencies"] = Json::object();
        p_report["cards"] = Json::object();
        p_report["upgrades"] = {{"towers", Json::object()}, {"blockers", Json::object()}};
        p_report["chests"] = Json::object();
        return;
    }
    auto id = [](const auto& p_entry) { return p_entry.Id; };
    auto amount = [](const auto& p_entry) { return p_entry.Amount; };
    p_report["currencies"] = ById(p_models->Currencies.Currencies, id, amount);
    p_report["cards"] = ById(p_models->Cards.Cards, id, amount);
    // The id list used when there are no definitions: nothing is looked up, and the objects built
    // from it are empty.
    static const std::vector<int> kNone;
    const std::vector<int>& towers = p_definitions ? p_definitions->Tower.GetKeys() : kNone;
    const std::vector<int>& blockers = p_definitions ? p_definitions->Blockers.GetKeys() : kNone;
    auto self = [](int p_id) { return p_id; };
    const LevelModel& level = p_models->Level;
    p_report["upgrades"] = {
        {"towers", ById(towers, self, [&](int p_id) { return level.GetTowerUpgrade(p_id); })},
        {"blockers",
         ById(blockers, self, [&](int p_id) { return level.GetBlockerUpgrade(p_id); })}};
    const std::vector<int>& chests = p_definitions ? p_definitions->Chests.GetKeys() : kNone;
    // Read once, so that all chests are measured against the same moment.
    const std::int64_t now = ChestCooldown::Now();
    p_report["chests"] = ById(chests, self, [&](int p_id) {
        // p_definitions needs no null check here: without definitions chests is empty and this
        // function is not called.
        const int cooldown = p_definitions->Chests.GetInt(p_id, Columns::Cooldown);
        return ChestCooldown::SecondsLeft(level.ChestTimestamps, p_id, cooldown, now);
    });
}

}  // namespace

void PlayReport::Observe(const Level& p_level, PlayRun& p_run) {
    for (const auto& handle : p_level.PlayableCharacters) {
        // A character is added once, when first met, and is not removed here, so a killed one
        // stays known even if the level drops it from its own list. The search by handle prevents
        // a second entry on the next frame.
        if (handle && std::find(p_run.characters.begin(), p_run.characters.end(), handle) ==
                          p_run.characters.end()) {
            p_run.characters.push_back(handle);
        }
    }
    // The list only grows, and entry i belongs to slot i. Going from 2 slots to 3 adds one blank
    // entry and leaves the first two as they were.
    if (p_run.resources.size() < p_level.ResourceSlots.size())
        p_run.resources.resize(p_level.ResourceSlots.size());
    for (size_t i = 0; i < p_level.ResourceSlots.size(); ++i) {
        PlayRun::ResourceSeen& seen = p_run.resources[i];
        const Resource* resource = p_level.ResourceSlots[i].GetLive();
        if (!resource) {
            // Only the stock is cleared. The cell, id and type keep their last seen values, so the
            // report can still tell what stood there.
            seen.stock = 0.0f;  // taken away once it ran out
            continue;
        }
        const Coordinates at = p_level.GetGridPosition(resource->GetTransform().GetPosition());
        seen.column = at.x;
        seen.row = at.y;
        seen.id = resource->DefinitionId;
        seen.type = resource->Type;
        seen.stock = resource->HP();
    }
}

Json PlayReport::Build(platform::Engine& p_engine, const Level* p_level, const PlayRun& p_run) {
    // controller, definitions, models and scene may each be null, and the uses below allow for it.
    AppController* controller = AppController::instance();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    const LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(p_engine);

    Json report;
    report["level"] = p_run.levelId;
    // The outcome is refined step by step: "no level" without a loaded level, "running" with one,
    // and "won" or "lost" only when the scene says so. With a level but no scene it stays
    // "running".
    const char* outcome = "no level";
    if (p_run.hasLevel && p_level) {
        outcome = "running";
        if (scene && scene->GetOutcome() == LevelSceneBehaviour::Outcome::Won)
            outcome = "won";
        else if (scene && scene->GetOutcome() == LevelSceneBehaviour::Outcome::Lost)
            outcome = "lost";
    }
    report["outcome"] = outcome;
    report["seconds"] = p_run.seconds;
    report["frames"] = p_run.frames;
    report["gas"] = models ? models->Currencies.GetAmount(Currency::GAS) : 0;
    // HasRow guards the lookup: a level id without a row in the definitions gives a goal of 0.
    report["gasGoal"] = definitions && definitions->Level.HasRow(p_run.levelId)
                            ? definitions->Level.GetInt(p_run.levelId, Columns::LevelWinCondition)
                            : 0;
    report["supplies"] = models ? models->Currencies.GetAmount(Currency::SUPPLY) : 0;
    AddProgress(report, definitions, models);

    // From here on the code tests level, not p_level: it is null when the run has no level, even
    // if the caller passed a pointer.
    const Level* level = p_run.hasLevel ? p_level : nullptr;
    report["grid"] = {{"width", level ? level->Width : 0}, {"height", level ? level->Height : 0}};
    const TilePlayerBase* base = level ? level->GetPlayerBase() : nullptr;
    report["base"] = base ? CellAt(*level, base->GetTransform().GetPosition()) : Json(nullptr);

    Json characters = Json::array();
    // Since one branch is a temporary, the conditional yields a copy of the list, which the
    // range-based for keeps alive for the whole loop. Without a level the list is empty, so *level
    // in the body is not reached with a null pointer.
    for (const auto& handle :
         level ? p_run.characters : std::vector<platform::Handle<PlayableCharacter>>{}) {
        // Killed characters are wanted here, marked by their killed field, so only a handle that
        // no longer resolves is passed over.
        const PlayableCharacter* character = handle.Get();
        if (!character)
            continue;
        const auto [kind, state] = KindAndState(*character);
        characters.push_back({{"id", character->DefinitionId},
                              {"kind", kind},
                              {"state", state},
                              {"hp", character->HP()},
                              {"maxHp", character->MaxHP()},
                              {"cell", CellAt(*level, character->GetTransform().GetPosition())},
                              {"killed", character->IsKilled()}});
    }
    report["characters"] = std::move(characters);

    Json slots = Json::array();
    Json towers = Json::array();
    Json blockers = Json::array();
    Json spawns = Json::array();
    Json enemies = Json::array();  // the live ones, in spawn order
    int alive = 0;
    if (level) {
        for (const auto& slot : level->TowerSlots) {
            const GameCell* cell = slot.Get();
            if (!cell)
                continue;
            // A slot is listed whether or not it is built on, while towers gets an entry only
            // where a live tower stands: three slots with one tower give three towerSlots and one
            // entry in towers.
            slots.push_back(CellOf(cell));
            if (const Tower* tower = cell->Tower.GetLive()) {
                towers.push_back({{"cell", CellOf(cell)},
                                  {"id", tower->TowerData ? tower->TowerData->TowerId : 0},
                                  {"built", tower->IsBuilt},
                                  {"hp", tower->HP()},
                                  {"damage", tower->DMG},
                                  {"radius", tower->Radius()},
                                  {"fireRate", tower->FireRate()}});
            }
        }
        for (const auto& handle : level->Blockers) {
            const Blocker* blocker = handle.GetLive();
            if (!blocker)
                continue;
            blockers.push_back({{"cell", CellAt(*level, blocker->GetTransform().GetPosition())},
                                {"id", blocker->BlockerData ? blocker->BlockerData->BlockerId : 0},
                                {"hp", blocker->HP()},
                                {"maxHp", blocker->MaxHP()}});
        }
        for (const auto& handle : level->EnemyGenerators) {
            const EnemyGenerator* generator = handle.Get();
            if (!generator)
                continue;
            spawns.push_back({{"cell", CellAt(*level, generator->GetTransform().GetPosition())},
                              {"spawnId", generator->SpawnId()}});
        }
        for (const auto& handle : level->Enemies) {
            const CharacterEnemy* enemy = handle.GetLive();
            // Both conditions matter: an enemy may already be killed while its handle is still
            // live. alive goes up exactly where an entry is added, so it equals the length of the
            // list.
            if (!enemy || enemy->IsKilled())
                continue;
            ++alive;
            // The fourth name only fills the table to the length StateName takes, and reads the
            // same as its answer for a value out of range.
            static constexpr const char* kNames[4] = {"Idle", "OnPathToTarget", "AttackingTarget",
                                                      "Unknown"};
            enemies.push_back({{"id", enemy->DefinitionId},
                               {"state", StateName(enemy->State, kNames)},
                               {"hp", enemy->HP()},
                               {"cell", CellAt(*level, enemy->GetTransform().GetPosition())}});
        }
    }
    report["towerSlots"] = std::move(slots);
    report["towers"] = std::move(towers);
    report["blockers"] = std::move(blockers);

    Json resources = Json::array();
    if (level) {
        // Taken from what Observe remembered, not from the live slots, so an exhausted resource is
        // still listed, with stock 0.
        for (const PlayRun::ResourceSeen& seen : p_run.resources) {
            resources.push_back({{"cell", CellOf(seen.column, seen.row)},
                                 {"id", seen.id},
                                 {"type", seen.type},
                                 {"stock", seen.stock}});
        }
    }
    report["resources"] = std::move(resources);
    report["spawns"] = std::move(spawns);
    // Kills are derived, not counted. The maximum keeps them from going below zero: 5 spawned and
    // 3 alive give 2 killed, while a count of 2 with 3 alive is raised to 3 spawned and gives 0
    // killed.
    const int spawned = std::max(p_run.enemiesSpawned, alive);
    report["enemies"] = {{"alive", alive},
                         {"spawned", spawned},
                         {"killed", spawned - alive},
                         {"list", std::move(enemies)}};

    Json messages = Json::array();
    Json sounds = Json::object();
    // Messages and sounds depend on the scene alone, not on level.
    if (scene) {
        for (const std::string& message : scene->ShownMessages())
            messages.push_back(message);
        for (const auto& [name, count] : scene->PlayedSounds())
            sounds[name] = count;
    }
    report["messages"] = std::move(messages);
    report["sounds"] = std::move(sounds);
    Json warnings = Json::array();
    for (const InputWarning& warning : p_run.inputWarnings)
        warnings.push_back({{"line", warning.line}, {"text", warning.text}});
    report["inputWarnings"] = std::move(warnings);
    // Enough for a tool to find its way on without knowing the layout.
    report["screens"] = OpenScreenNames(p_engine);
    Json buttons = Json::array();
    // LevelTour and RandomInput search these paths for parts such as "PauseButton" and put a whole
    // path into a Press event, so renaming a button's object changes what they find.
    for (const VisibleButton& button : FindVisibleButtons(p_engine))
        buttons.push_back(button.path);
    report["buttons"] = std::move(buttons);
    return report;
}

std::optional<std::string> PlayReport::Write(const std::filesystem::path& p_path,
                                             const platform::Json& p_report) {
    // dump(2) indents by two spaces and the newline ends the last line. The result of
    // WriteAtomically is passed on unchanged, so an empty optional means the report was written.
    return local_store::WriteAtomically(p_path, p_report.dump(2) + "\n");
}

}  // namespace game
