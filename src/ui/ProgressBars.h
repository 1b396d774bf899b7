#pragma once
// The layer of health and build bars over the level, on the interface canvas: it follows the
// loaded level's events to give every target a health bar, every build in progress a build bar
// and every tower slot a free-slot marker, and removes them all with the level. Hidden while no
// level is loaded.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "grid/GameCell.h"
#include "level/LevelFwd.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Color.h"
#include "ui/ViewportProjection.h"
#include "units/UnitsFwd.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

namespace game {

class BuildProgressBar;
class FreeSlotIcon;
class TargetHpProgressBar;

class ProgressBars : public platform::Component {
public:
    static constexpr const char* kDefaultHpBarTemplate = "UI/TargetHpProgressBar";
    static constexpr const char* kDefaultBuildBarTemplate = "UI/BuildProgressBar";
    static constexpr const char* kDefaultFreeSlotIconTemplate = "UI/FreeSlotIcon";
    // Bars stand this many canvas units above the point they follow.
    static constexpr float kRise = 100.0f;

    platform::Color CharactersColor{0.36f, 0.86f, 0.30f, 1.0f};
    platform::Color EnemyColor{0.92f, 0.17f, 0.12f, 1.0f};
    platform::Color TowerColor{0.27f, 0.63f, 0.96f, 1.0f};
    platform::Color BlockerColor{0.74f, 0.76f, 0.80f, 1.0f};
    platform::Color GasColor{1.0f, 0.62f, 0.10f, 1.0f};
    platform::Color SupplyColor{0.86f, 0.64f, 0.36f, 1.0f};
    platform::Color BuildProgressColor{1.0f, 0.88f, 0.34f, 1.0f};
    // Resource paths of the three widgets' templates. The last two fields carry their widgets'
    // class names, so those classes are written game::BuildProgressBar and game::FreeSlotIcon
    // in here.
    std::string TargetHpProgressBarTemplate = kDefaultHpBarTemplate;
    std::string BuildProgressBar = kDefaultBuildBarTemplate;
    std::string FreeSlotIcon = kDefaultFreeSlotIconTemplate;

    // Listens for loaded levels and hides itself. Done on creation rather than at the first
    // frame: the level scene's controller loads its first level from its own Start, which runs
    // before this one's.
    void Awake() override;
    // Stops listening to the level and forgets its widgets (they go with this object).
    void OnDestroy() override;

    // Handlers of the level's events --------------------------------------------------------
    // Keeps the level, listens to it and shows the layer.
    void OnLevelLoaded(game::Level& p_level);
    // One free-slot marker per tower slot of the level, in slot order.
    void OnLevelGenerated();
    void OnTargetableSpawned(ITargetable& p_target);
    // Removes the first health bar of the target.
    void OnTargetableKilled(ITargetable& p_target);
    // A build bar for the build; a bar left on the same cell by an earlier build goes first.
    void OnBuildStarted(PlayableCharacter& p_character, GameCell& p_gameCell);
    // Removes the first build bar of the character.
    void OnBuildEnded(PlayableCharacter& p_character, GameCell& p_gameCell);
    // Stops listening, destroys every widget made for the level and hides the layer.
    void OnLevelUnloaded();

    game::Level* Level() const { return _level.Get(); }
    const std::vector<platform::Handle<TargetHpProgressBar>>& HpProgressBars() const {
        return _hpProgressBars;
    }
    const std::vector<platform::Handle<game::BuildProgressBar>>& BuildBars() const {
        return _buildBars;
    }
    const std::vector<platform::Handle<game::FreeSlotIcon>>& FreeSlotIcons() const {
        return _freeSlotIcons;
    }

    // Widget helpers --------------------------------------------------------------------------
    // Moves p_widget (anchored at its canvas's centre) over p_world as the main camera sees
    // it, p_rise canvas units higher. False, with the widget left where it was, without a
    // camera or a canvas.
    bool PlaceOver(platform::RectTransform& p_widget, const platform::Canvas* p_rootCanvas,
                   const glm::vec3& p_world, float p_rise);
    // The anchored position, from the centre of a canvas of p_canvasSize, of a point seen at
    // p_viewport, raised by p_rise.
    static glm::vec2 AnchoredPosition(const glm::vec3& p_viewport, glm::vec2 p_canvasSize,
                                      float p_rise);
    // Gives a fill its size; a fill anchored at one point only has its size delta written.
    static void SetFillSize(platform::RectTransform& p_fill, glm::vec2 p_size);

private:
    template <class T>
    T* Create(const std::string& p_template);
    void Subscribe(game::Level& p_level);
    void Unsubscribe(game::Level& p_level);
    // Stops listening to the stored level and destroys every widget made for it.
    void DropLevel();

    std::vector<platform::Handle<TargetHpProgressBar>> _hpProgressBars;
    std::vector<platform::Handle<game::BuildProgressBar>> _buildBars;
    std::vector<platform::Handle<game::FreeSlotIcon>> _freeSlotIcons;
    platform::Handle<game::Level> _level;
    ViewportProjection _projection;
};

}  // namespace game
