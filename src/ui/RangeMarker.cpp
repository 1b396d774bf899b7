/*
 * Shows a tower's range as a tinted square over the level's ground, decided anew at each Update.
 * An open removal popup is looked at first, then the card chosen in the tower menu, and the square
 * is hidden when neither gives a range. The menu's slot is found by CellUnderPointer when the menu
 * is first seen open, and _menuCell keeps it while the pointer moves on to the cards. Show creates
 * the square on first need and reuses it until the level changes.
 */
#include "ui/RangeMarker.h"

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "grid/GameCell.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Bounds.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvasService.h"
#include "progression/ModelsExtension.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/TowerCard.h"
#include "ui/TowerMenu.h"
#include "units/Tower.h"
#include "units/TowerData.h"
#include "units/UpgradeTables.h"

namespace game {
namespace {

const platform::Color kTint{0.45f, 0.8f, 1.0f, 0.35f};

bool IsWithin(const platform::SceneObject* p_object, const platform::SceneObject& p_ancestor) {
    // The object itself counts as within, and a null object gives false, so ChosenCard needs no
    // check of its own.
    for (; p_object; p_object = p_object->GetParent()) {
        if (p_object == &p_ancestor)
            return true;
    }
    return false;
}

}  // namespace

void RangeMarker::Update() {
    LevelSceneBehaviour* controller = Controller.Get();
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    Level* level = loader ? loader->Level() : nullptr;
    if (!controller || !level) {
        Hide();
        return;
    }
    // The removal popup asks about a tower: its own range around it.
    if (auto* popup = controller->RemoveBlockerTowerConfirmPopup.Get();
        popup && popup->IsOpened() && popup->TowerData) {
        const game::TowerData& data = *popup->TowerData;
        for (const auto& handle : level->Towers) {
            Tower* tower = handle.GetLive();
            // Compared by address, so two towers with equal data are still told apart. If none
            // matches or its cell is missing, control falls through to the tower menu.
            if (tower && tower->TowerData.get() == &data) {
                if (GameCell* cell = level->GetGameCell(data.X, data.Y)) {
                    Show(*level, *cell, tower->Radius());
                    return;
                }
            }
        }
    }
    // The tower menu: the range of the card held or pointed at, around the slot.
    const TowerMenu* menu = controller->TowerMenu.Get();
    const bool menuOpen = menu && menu->IsOpened();
    // Taken on opening alone, since later the pointer is over the cards. A null cell is kept as
    // well: the menu then shows no range until it closes and opens again.
    if (menuOpen && !_menuWasOpen)
        _menuCell = CellUnderPointer(*level);
    _menuWasOpen = menuOpen;
    if (menuOpen && _menuCell) {
        AppController* app = AppController::instance();
        auto* definitions = app ? app->GetExtension<DefinitionsExtension>() : nullptr;
        auto* models = app ? app->GetExtension<ModelsExtension>() : nullptr;
        if (const int id = ChosenCard(*controller); id > 0 && definitions && models) {
            const float radius = AtUpgrade(TowerUpgradeTables::GetDefRadius(definitions->Tower, id),
                                           models->Level.GetTowerUpgrade(id));
            Show(*level, *_menuCell.Get(), radius);
            return;
        }
    }
    Hide();
}

int RangeMarker::ChosenCard(const LevelSceneBehaviour& p_controller) const {
    const TowerMenu* menu = p_controller.TowerMenu.Get();
    if (!menu || !menu->IsInteractable())
        return 0;
    platform::Engine& engine = GetEngine();
    const auto& canvases = engine.Service<platform::UiCanvasService>();
    // A held press on a card chooses it on a phone; the pointer over it does on a desktop.
    const platform::SceneObject* target = canvases.IsPressHeld()
                                              ? canvases.GetPressObject()
                                              : canvases.Raycast(engine.GetInput().mousePosition);
    // Card ids start at 1, which leaves 0 free to mean no card. The object hit may be a child of
    // the card, hence the walk up its parents.
    for (int id = 1; id <= TowerMenu::kTowerCount; ++id) {
        const TowerCard* card = menu->CardOf(id);
        if (card && IsWithin(target, card->GetSceneObject()))
            return id;
    }
    return 0;
}

GameCell* RangeMarker::CellUnderPointer(const Level& p_level) const {
    const platform::Camera* camera = platform::Camera::Main(GetEngine());
    if (!camera)
        return nullptr;
    const platform::Ray ray = camera->ScreenPointToRay(GetEngine().GetInput().mousePosition);
    const float ground = p_level.GetTransform().GetPosition().y;
    if (std::abs(ray.direction.y) < 1e-6f)
        return nullptr;
    // Distance along the ray to the ground's height: from y = 10 with a direction of -0.5 and the
    // ground at 0, (0 - 10) / -0.5 = 20. A negative result means the ground lies behind the
    // camera. The test above keeps a nearly level ray from dividing by almost zero.
    const float along = (ground - ray.origin.y) / ray.direction.y;
    if (along < 0.0f)
        return nullptr;
    return p_level.GetGameCell(ray.origin + ray.direction * along);
}

void RangeMarker::Show(Level& p_level, GameCell& p_cell, float p_radius) {
    platform::SceneObject* square = _square.Get();
    // The square is a child of its level's object, so one left under another level is replaced.
    if (!square || square->GetParent() != &p_level.GetSceneObject()) {
        if (square)
            square->Destroy();
        square = &p_level.GetSceneObject().CreateChild("RangeMarker");
        auto& sprite = square->AddComponent<platform::SpriteRenderer>();
        sprite.sprite = GetEngine().Service<platform::SpriteLoader>().Load("Images/CellHighlight");
        sprite.color = kTint;
        sprite.sortingOrder = 3;
        _square = square;
    }
    // The radius counts whole tiles on each side of the centre one: 2.7 gives 2 * 2 + 1 = 5 tiles
    // across, and 0 or less gives the single tile.
    const float side = 2.0f * std::floor(std::max(0.0f, p_radius)) + 1.0f;
    glm::vec3 at = p_cell.GetTransform().GetPosition();
    at.y += kHeight;
    square->GetTransform().SetPosition(at);
    if (auto* sprite = square->GetComponent<platform::SpriteRenderer>())
        sprite->size = {side * p_level.TileSize.x, side * p_level.TileSize.z};
    square->SetActive(true);
    _cell = &p_cell;
    _radius = p_radius;
}

void RangeMarker::Hide() {
    // The square is switched off, not destroyed, and waits for the next Show.
    if (platform::SceneObject* square = _square.Get())
        square->SetActive(false);
    _cell.Reset();
}

bool RangeMarker::IsShown() const {
    const platform::SceneObject* square = _square.Get();
    return square && square->IsActiveSelf() && _cell;
}

}  // namespace game
