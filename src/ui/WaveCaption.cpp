/*
 * Builds the wave line of the HUD and keeps it current. Update asks the loader for the running
 * level, composes the caption from the level's countdown, wave counter and enemies, and touches
 * the text and panel only when the caption differs from the last one. Because that last caption
 * starts out empty, Build has to leave the panel hidden.
 */
#include "ui/WaveCaption.h"

#include <cmath>

#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/WaveSchedule.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "ui/InterfaceBuilder.h"
#include "units/CharacterEnemy.h"

namespace game {
namespace {

constexpr const char* kDot = " \u00b7 ";
// A countdown this long is the schedule's "never".
constexpr float kNever = 99999.0f;
// The left edge lies 20 units past the resource panel's 684. With a width of 740 the panel ends at
// 1444, 14 units short of the buttons, which start at 1920 - 462 = 1458.
constexpr float kLeft = 704.0f;
constexpr glm::vec2 kSize{740.0f, 84.0f};

// Whether the timer's next expiry releases a wave: the wave the counter names is not 0.
bool NextWaveComes(const Level& p_level) {
    const float countDown = p_level.WaveCountDown();
    if (countDown < 0.0f || countDown >= kNever)
        return false;
    const int next = p_level.WaveCounter();
    if (next < 1)
        return true;
    const DefinitionsExtension* definitions = p_level.Definitions();
    if (!definitions)
        return false;
    // Waves up to kNumberedWaves have a column each; later ones share the repeating column.
    const std::string column = next <= WaveSchedule::kNumberedWaves
                                   ? Columns::WaveNumber(next)
                                   : std::string(Columns::RepeatingWave);
    // Compared as text: only a cell reading exactly "0" means no wave, so an empty one counts as a
    // wave.
    return definitions->Level.GetValue(p_level.GetDefinitionId(), column) != "0";
}

// Counts listed enemies that are not yet killed and adds the level's pending ones, so the number
// can be above 0 with nobody on the field.
int ZombiesLeft(const Level& p_level) {
    int alive = 0;
    for (const auto& enemy : p_level.Enemies) {
        if (const CharacterEnemy* e = enemy.GetLive(); e && !e->IsKilled())
            ++alive;
    }
    return alive + p_level.PendingEnemies();
}

}  // namespace

std::string WaveCaption::CaptionOf(const Level& p_level) {
    // The counter names the next wave; the ones before it have come.
    const int released = std::max(0, p_level.WaveCounter() - 1);
    const bool next = NextWaveComes(p_level);
    // Rounded up, so 11.2 seconds read "12 s" and "0 s" appears only when the countdown is exactly
    // 0.
    const std::string seconds =
        next ? std::to_string(static_cast<int>(std::ceil(p_level.WaveCountDown()))) + " s" : "";
    if (released == 0)
        return next ? "First wave in " + seconds : "";
    const int left = ZombiesLeft(p_level);
    std::string caption = "Wave " + std::to_string(released);
    if (next)
        caption += kDot + std::string("next in ") + seconds;
    caption += kDot + std::to_string(left) + (left == 1 ? " zombie left" : " zombies left");
    return caption;
}

void WaveCaption::Update() {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    const Level* level = loader ? loader->Level() : nullptr;
    const std::string caption = level ? CaptionOf(*level) : std::string();
    // Skips the text and panel work in frames where the wording is the same, which is most of a
    // second at a time while only the countdown runs.
    if (caption == _shown)
        return;
    _shown = caption;
    if (platform::TextWithShadow* text = Text.Get())
        text->SetText(caption);
    if (platform::SceneObject* panel = Panel.Get())
        panel->SetActive(!caption.empty());
}

WaveCaption& WaveCaption::Build(platform::SceneObject& p_parent) {
    namespace B = InterfaceBuilder;
    // Between the resource panel (the top-left 24 to 684) and the buttons of the top-right
    // corner, which start 462 units in from the right edge: it fits the 1920 units of the
    // narrowest canvas.
    platform::RectTransform& holder = B::Rect(p_parent, "WaveCaption", {10.0f, 10.0f}, {0.0f, 1.0f},
                                              {kLeft + kSize.x / 2, -78.0f});
    platform::RectTransform& panel = B::Panel(holder.GetSceneObject(), "Panel", kSize, {0.5f, 0.5f},
                                              {0.0f, 0.0f}, B::kPanelDark);
    platform::TextWithShadow& text =
        B::ShadowText(panel.GetSceneObject(), "Text", "", 30.0f, {kSize.x - 36.0f, 76.0f});
    // Matches the empty _shown: in a level without waves Update returns early and would never hide
    // a panel that was built visible.
    panel.GetSceneObject().SetActive(false);
    // Attached to the holder, not to the panel, so hiding the panel does not deactivate the object
    // that carries Update.
    auto& caption = holder.GetSceneObject().AddComponent<WaveCaption>();
    caption.Text = &text;
    caption.Panel = &panel.GetSceneObject();
    return caption;
}

}  // namespace game
