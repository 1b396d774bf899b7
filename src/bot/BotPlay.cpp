/*
 * Turns a loaded level into a stream of queued input events. The level-loaded event resets the run
 * state and caches the map's obstacles. From then on BeforeFrame observes the level, and when a
 * look is due it builds a report, fills a BotView from it and hands that to the strategy, whose
 * event goes to the scripted play. Times here count from the moment the level loaded.
 */
#include "bot/BotPlay.h"

#include <fstream>
#include <sstream>

#include "app/AppController.h"
#include "content/LevelFile.h"
#include "content/LevelTemplate.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "play/ScriptedPlay.h"
#include "progression/ModelsExtension.h"

namespace game {
namespace {

// The obstacles of the level's map, as the player sees them drawn.
std::vector<glm::ivec2> MapObstacles(platform::Engine& p_engine, const std::string& p_model) {
    // A file that cannot be read or parsed gives an empty list, so the view then shows no
    // obstacles.
    std::vector<glm::ivec2> cells;
    const std::filesystem::path file =
        p_engine.GetResources().AssetsRoot() / content::kLevelFilesFolder / (p_model + ".json");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return cells;
    const content::LevelFileResult result = content::ParseLevelFile(
        file.filename().string(), text.str(), [](std::string_view) { return true; });
    if (const auto* data = std::get_if<content::LevelFileData>(&result)) {
        for (const auto& obstacle : data->obstacles)
            cells.push_back({obstacle.column, obstacle.row});
    }
    return cells;
}

// The build menus' cards at the player's upgrades, cheapest first.
void AddOffers(BotView& p_view) {
    AppController* controller = AppController::instance();
    const auto* definitions =
        controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    const auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!definitions || !models)
        return;
    for (int id : definitions->Tower.GetKeys()) {
        const int upgrade = models->Level.GetTowerUpgrade(id);
        // The upgrade picks the radius: upgrade 2 reads radii[2], and 7 is held to 4.
        const auto radii = definitions->Tower.GetLevelValues(id, Columns::TowerRadius);
        p_view.towerOffers.push_back({id, definitions->Tower.GetInt(id, Columns::TowerCost),
                                      static_cast<int>(radii[std::clamp(upgrade, 0, 4)])});
    }
    for (int id : definitions->Blockers.GetKeys())
        p_view.blockerOffers.push_back(
            {id, definitions->Blockers.GetInt(id, Columns::BlockerCost), 0});
    auto cheaper = [](const BotView::Offer& p_a, const BotView::Offer& p_b) {
        return p_a.cost < p_b.cost;
    };
    // Stable, so cards of equal cost keep the order of their keys.
    std::stable_sort(p_view.towerOffers.begin(), p_view.towerOffers.end(), cheaper);
    std::stable_sort(p_view.blockerOffers.begin(), p_view.blockerOffers.end(), cheaper);
}

}  // namespace

BotPlay::BotPlay(platform::Engine& p_engine, ScriptedPlay& p_play, std::uint32_t p_seed)
    : _engine(p_engine), _play(p_play), _pace(p_seed) {
    _onLevelLoaded =
        Level::OnLevelLoaded(_engine).Connect([this](Level& p_level) { OnLevelLoaded(p_level); });
}

void BotPlay::OnLevelLoaded(Level& p_level) {
    _level = platform::Handle<Level>(&p_level);
    _loadedAt = _engine.GetTime().time;
    // Zero makes the first look due at once, as soon as the input has settled.
    _nextLook = 0.0f;
    _run = PlayRun();
    _run.levelId = p_level.GetDefinitionId();
    _run.hasLevel = true;
    AppController* controller = AppController::instance();
    const auto* definitions =
        controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    // Cleared first, so the level before leaves no obstacles behind when there are no definitions.
    _obstacles.clear();
    if (definitions)
        _obstacles =
            MapObstacles(_engine, definitions->Level.GetValue(_run.levelId, Columns::Model));
}

void BotPlay::BeforeFrame() {
    Level* level = _level.GetLive();
    if (!level)
        return;
    // Comes ahead of the pace check, so the run also takes in what happens between looks.
    PlayReport::Observe(*level, _run);
    const float seconds = _engine.GetTime().time - _loadedAt;
    // The margin keeps float rounding from delaying a look by a frame: at 0.29995 a look due at
    // 0.3 goes ahead. While input is unsettled _nextLook stays as it is, so the look comes on the
    // first settled frame.
    if (seconds + 1e-4f < _nextLook || !_play.InputSettled())
        return;
    // Counted from now, not from when the look was due: one due at 1.0 but taken at 1.5 is
    // followed by one due between 1.7 and 1.85.
    _nextLook = seconds + _pace.Range(kQuickestLook, kSlowestLook);
    _run.seconds = seconds;
    BotView view = BotView::FromReport(PlayReport::Build(_engine, level, _run));
    view.obstacles = _obstacles;
    AddOffers(view);
    if (std::optional<InputEvent> event = _bot.Decide(view, seconds))
        _play.Queue(std::move(*event));
}

}  // namespace game
