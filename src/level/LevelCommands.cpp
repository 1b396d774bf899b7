/*
 * Turns a short, still press on the map into an order for one of the three playable characters or
 * into a removal popup. HandlePointer decides whether a release counts as a tap, TapAt finds what
 * lies under it, and the GoAndBuild functions check the character before opening a menu. The
 * menu's answer comes back later through TowerChosen or BlockerChosen, which look everything up
 * again, take the supplies and send the character. Taking a resource costs nothing and needs no
 * menu, so the carrier leaves at once. Between calls the only state is the press time and
 * position, which the caller owns and passes by reference.
 */
#include "level/LevelCommands.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "grid/CellGrid.h"
#include "grid/GameCell.h"
#include "level/Level.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "progression/ModelsExtension.h"
#include "units/Blocker.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEngineer.h"
#include "units/Resource.h"
#include "units/Tower.h"
#include "units/WorldMouseEvents.h"

namespace game {
namespace {

// Being in the level's list is not enough: a character can still be found there with IsKilled
// already set, and such a one counts as absent. Callers therefore test for null only.
template <class T>
T* Living(const Level& p_level) {
    T* character = p_level.GetPlayableCharacter<T>();
    return character && !character->IsKilled() ? character : nullptr;
}

// Shakes the character's portrait and floats the refusal under the pointer.
void Refuse(const Level& p_level, const PlayableCharacter& p_character, const char* p_message) {
    // Without a level scene there is nowhere to show the refusal, so it passes silently; the order
    // is still refused by the caller.
    LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(p_level.GetEngine());
    if (!scene)
        return;
    scene->ShakeCharacterPortrait(p_character.DefinitionId);
    scene->ShowIngameMessage(p_message, LevelCommands::kMessageSeconds);
}

// Whether p_character can get next to p_target: it stands there already, or a path leads there.
bool CanReach(const Level& p_level, PlayableCharacter& p_character, GameCell& p_target) {
    // Tested before the path search, so a character already in place needs neither a grid nor a
    // path.
    if (p_character.IsOnOrNextTo(&p_target))
        return true;
    const CellGrid* grid = p_level.CellGrid();
    Cell* destination = p_target.Cell();
    if (!grid || !destination)
        return false;
    // The path is used only as a yes or no and then dropped. An empty one means the target cannot
    // be reached.
    return !p_character.FindPath(grid->Cells(), destination).empty();
}

// Whether p_character can be sent to p_target now: idle, and able to get there. Otherwise the
// player is told why (p_busy, or the blocked path) and nothing is sent.
bool CanSend(const Level& p_level, PlayableCharacter& p_character, GameCell* p_target,
             const char* p_busy) {
    // Busy is tested first, so a working character answers with p_busy even when the way is
    // blocked too, and no path is searched for it.
    if (!p_character.IsIdle()) {
        Refuse(p_level, p_character, p_busy);
        return false;
    }
    // A null target is reported as a blocked path. It can come from GoAndTakeResource, when the
    // resource's cell is no longer live.
    if (!p_target || !CanReach(p_level, p_character, *p_target)) {
        Refuse(p_level, p_character, LevelCommands::kPathBlocked);
        return false;
    }
    return true;
}

// The cost of row p_id in column p_column, or none (logged) when the cell is no cost.
std::optional<int> ReadCost(const Definition& p_sheet, int p_id, std::string_view p_column,
                            const char* p_what) {
    const std::string text = p_sheet.GetValue(p_id, p_column);
    const std::optional<int> cost = ParseInt(text);
    // Zero is a valid cost and makes the building free. A negative one must be refused because
    // payment adds the negated cost: -5 would give the player 5 supplies.
    if (cost && *cost >= 0)
        return cost;
    platform::Log::Error("Sheet " + p_sheet.GetName() + ", row " + std::to_string(p_id) +
                         ", column \"" + std::string(p_column) + "\": \"" + text +
                         "\" is not a cost; the " + p_what + " is not built");
    return std::nullopt;
}

// Window pixels per canvas unit of the level's interface, or of the reference screen without it.
float CanvasScale(platform::Engine& p_engine) {
    if (const LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(p_engine)) {
        if (const auto* canvas = scene->GetSceneObject().GetComponentInChildren<platform::Canvas>())
            return canvas->GetScaleFactor();
    }
    const platform::Input& input = p_engine.GetInput();
    return platform::Canvas::ScaleFactorFor(
        {static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)},
        {1920.0f, 1080.0f});
}

// Callers fill exactly one of the two records and pass null for the other. The shared record
// itself is handed on, not a copy, since the level finds what to remove by the identity of its
// data.
void ShowRemoval(const Level& p_level, std::shared_ptr<BlockerData> p_blocker,
                 std::shared_ptr<TowerData> p_tower) {
    if (LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(p_level.GetEngine()))
        scene->ShowRemoveBlockerTowerConfirmPopup(std::move(p_blocker), std::move(p_tower));
}

}  // namespace

CharacterEngineer* LevelCommands::Engineer(const Level& p_level) {
    return Living<CharacterEngineer>(p_level);
}

CharacterBuilder* LevelCommands::Builder(const Level& p_level) {
    return Living<CharacterBuilder>(p_level);
}

CharacterCarrier* LevelCommands::Carrier(const Level& p_level) {
    return Living<CharacterCarrier>(p_level);
}

// The absolute difference makes the order of the two times irrelevant. The tolerance widens the
// limit, and a press lasting exactly the sum still counts.
bool LevelCommands::IsTap(float p_downTime, float p_upTime) {
    return std::abs(p_upTime - p_downTime) <= kTapSeconds + kTapTolerance;
}

// The slop is in canvas units and the scale turns it into window pixels, so at scale 2 the pointer
// may travel twice as many pixels. The limit itself is already too far.
bool LevelCommands::IsTapDistance(float p_pixels, float p_scale) {
    return p_pixels < kTapSlop * p_scale;
}

// Both references must keep their values from frame to frame, as the press and the release usually
// arrive in different calls. While paused neither is handled, so a press made then is not
// recorded.
void LevelCommands::HandlePointer(Level& p_level, float& p_mouseDownTime,
                                  glm::vec2& p_mouseDownPosition) {
    if (p_level.IsPaused())
        return;
    platform::Engine& engine = p_level.GetEngine();
    const float now = engine.GetTime().time;
    const glm::vec2 pointer = engine.GetInput().mousePosition;
    // Recorded before the release is tested: when both fall in one frame, the duration and
    // distance are zero and the press passes those two limits.
    if (WorldMouseEvents::IsPointerDown) {
        p_mouseDownTime = now;
        p_mouseDownPosition = pointer;
    }
    // A pinch is no tap either, even one that held its first finger still.
    if (WorldMouseEvents::IsPointerUp && IsTap(p_mouseDownTime, now) &&
        IsTapDistance(glm::distance(pointer, p_mouseDownPosition), CanvasScale(engine)) &&
        !engine.GetInput().PointerSharedTheScreen())
        TapAt(p_level, pointer);
}

void LevelCommands::TapAt(Level& p_level, glm::vec2 p_screenPoint) {
    platform::Engine& engine = p_level.GetEngine();
    const platform::Camera* camera = platform::Camera::Main(engine);
    if (!camera)
        return;
    Resource* resource = nullptr;
    Tower* tower = nullptr;
    Blocker* blocker = nullptr;
    GameCell* cell = nullptr;
    // Each kind keeps the first hit that supplies it, nearest first.
    for (const platform::RaycastHit& hit :
         platform::Physics::RaycastAll(engine, camera->ScreenPointToRay(p_screenPoint))) {
        // The hit holds a handle, so a collider that is no longer live is skipped.
        const platform::BoxCollider* collider = hit.collider.GetLive();
        if (!collider)
            continue;
        const platform::SceneObject& object = collider->GetSceneObject();
        // The four kinds are searched independently, so they may come from different hits. The
        // parents are searched because the collider may sit on a child of the object that carries
        // the component.
        if (!resource)
            resource = object.GetComponentInParent<Resource>();
        if (!tower)
            tower = object.GetComponentInParent<Tower>();
        if (!blocker)
            blocker = object.GetComponentInParent<Blocker>();
        if (!cell)
            cell = object.GetComponentInParent<GameCell>();
    }

    // Kind outranks distance here: with a tower in front and a blocker behind it on the same ray,
    // the blocker's popup opens. The bare cell is used only when nothing standing on it was hit.
    if (blocker) {
        ShowRemoval(p_level, blocker->BlockerData, nullptr);
    } else if (tower) {
        // A tower that is not built is an empty slot, so tapping it starts a construction on its
        // cell instead of a removal.
        if (tower->IsBuilt)
            ShowRemoval(p_level, nullptr, tower->TowerData);
        else if (GameCell* slot = tower->GameCell.GetLive())
            GoAndBuildTower(p_level, *slot);
    } else if (resource) {
        GoAndTakeResource(p_level, *resource);
    } else if (cell) {
        // The ray met only the ground, so the cell's type decides, and what stands on it is
        // reached through the cell's own handles. A tap on the tile thus acts like a tap on the
        // object.
        switch (cell->CellType) {
            case GameCell::CellTypeEnum::Walkable:
                GoAndBuildBlocker(p_level, *cell);
                break;
            case GameCell::CellTypeEnum::Tower: {
                const Tower* onCell = cell->Tower.GetLive();
                if (onCell && onCell->IsBuilt)
                    ShowRemoval(p_level, nullptr, onCell->TowerData);
                else
                    GoAndBuildTower(p_level, *cell);
                break;
            }
            case GameCell::CellTypeEnum::Resource:
                if (Resource* onCell = cell->Resource.GetLive())
                    GoAndTakeResource(p_level, *onCell);
                break;
            case GameCell::CellTypeEnum::Blocker:
                if (const Blocker* onCell = cell->Blocker.GetLive())
                    ShowRemoval(p_level, onCell->BlockerData, nullptr);
                break;
            // Nothing can be ordered here. Listing these types without a default lets compilers
            // warn when a new cell type is left out.
            case GameCell::CellTypeEnum::Water:
            case GameCell::CellTypeEnum::SpawnPoint:
                break;
        }
    }
}

void LevelCommands::GoAndBuildTower(Level& p_level, GameCell& p_cell) {
    CharacterEngineer* engineer = Engineer(p_level);
    if (!engineer || !CanSend(p_level, *engineer, &p_cell, kEngineerBusy))
        return;
    LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(p_level.GetEngine());
    if (!scene)
        return;
    // The menu answers later, when the level or the cell may be gone. Handles let the callback
    // notice that, where captured references would dangle.
    platform::Handle<Level> level(&p_level);
    platform::Handle<GameCell> cell(&p_cell);
    scene->OpenTowerMenu([level, cell](int p_id) { TowerChosen(level, cell, p_id); });
}

void LevelCommands::GoAndBuildBlocker(Level& p_level, GameCell& p_cell) {
    CharacterBuilder* builder = Builder(p_level);
    if (!builder || !CanSend(p_level, *builder, &p_cell, kBuilderBusy))
        return;
    LevelSceneBehaviour* scene = LevelSceneBehaviour::Instance(p_level.GetEngine());
    if (!scene)
        return;
    platform::Handle<Level> level(&p_level);
    platform::Handle<GameCell> cell(&p_cell);
    scene->OpenBlockerMenu([level, cell](int p_id) { BlockerChosen(level, cell, p_id); });
}

void LevelCommands::GoAndTakeResource(Level& p_level, Resource& p_resource) {
    CharacterCarrier* carrier = Carrier(p_level);
    // The resource's cell, not the resource, is the target of the check, since reachability is
    // worked out on the grid.
    if (!carrier || !CanSend(p_level, *carrier, p_resource.GameCell.GetLive(), kCarrierBusy))
        return;
    carrier->GoAndTakeResources(p_resource);
}

// A cell without a tower passes the first test; the engineer then has the final word on it.
bool LevelCommands::CanEngineerBuildTower(const Level& p_level, const GameCell& p_cell) {
    const Tower* tower = p_cell.Tower.GetLive();
    if (tower && tower->IsBuilt)
        return false;
    const CharacterEngineer* engineer = Engineer(p_level);
    return engineer && engineer->CanBuildTower(p_cell);
}

bool LevelCommands::CanBuilderBuildBlocker(const Level& p_level) {
    const CharacterBuilder* builder = Builder(p_level);
    return builder && builder->CanBuildBlocker();
}

void LevelCommands::TowerChosen(const platform::Handle<Level>& p_level,
                                const platform::Handle<GameCell>& p_cell, int p_id) {
    // Identifiers start at 1 here; zero or less builds nothing and costs nothing.
    if (p_id <= 0)
        return;
    Level* level = p_level.GetLive();
    GameCell* cell = p_cell.GetLive();
    if (!level || !cell)
        return;
    DefinitionsExtension* definitions = level->Definitions();
    ModelsExtension* models = level->Models();
    if (!definitions || !models)
        return;
    const std::optional<int> cost = ReadCost(definitions->Tower, p_id, Columns::TowerCost, "tower");
    // Having exactly the price is enough: 50 supplies pay for a cost of 50 and leave 0. The amount
    // is read now, not when the menu opened, because it may have changed meanwhile.
    if (!cost || models->Currencies.GetAmount(Currency::SUPPLY) < *cost)
        return;
    // Checked before paying: supplies go only with an engineer who really leaves.
    CharacterEngineer* engineer = Engineer(*level);
    if (!engineer || !CanEngineerBuildTower(*level, *cell))
        return;
    models->Currencies.AddAmount(Currency::SUPPLY, -*cost);
    engineer->GoAndBuildTower(*cell, p_id);
}

void LevelCommands::BlockerChosen(const platform::Handle<Level>& p_level,
                                  const platform::Handle<GameCell>& p_cell, int p_id) {
    if (p_id <= 0)
        return;
    Level* level = p_level.GetLive();
    GameCell* cell = p_cell.GetLive();
    if (!level || !cell)
        return;
    DefinitionsExtension* definitions = level->Definitions();
    ModelsExtension* models = level->Models();
    if (!definitions || !models)
        return;
    const std::optional<int> cost =
        ReadCost(definitions->Blockers, p_id, Columns::BlockerCost, "blocker");
    if (!cost || models->Currencies.GetAmount(Currency::SUPPLY) < *cost)
        return;
    CharacterBuilder* builder = Builder(*level);
    // The builder is looked up and asked again, as it may have died or taken other work while the
    // menu was open. This has to come before the payment, which is not given back here.
    if (!builder || !CanBuilderBuildBlocker(*level))
        return;
    models->Currencies.AddAmount(Currency::SUPPLY, -*cost);
    builder->GoAndBuildBlocker(*cell, p_id);
}

}  // namespace game
