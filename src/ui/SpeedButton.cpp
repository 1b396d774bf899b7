/*
 * Steps the engine's time scale through a fixed list of speeds and shows the current one as the
 * button's caption. A press and a level load both end in Apply, which changes index, time scale
 * and caption together so that they cannot disagree.
 */
#include "ui/SpeedButton.h"

#include <cmath>

#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "ui/InterfaceBuilder.h"

namespace game {

void SpeedButton::Start() {
    if (platform::Button* button = Button.Get())
        button->OnClick.Add(*this, [this] { Next(); });
    _onLevelLoaded = Level::OnLevelLoaded(GetEngine()).Connect([this](Level&) { Apply(0); });
    Apply(0);
}

void SpeedButton::OnDestroy() {
    // The time scale belongs to the engine, so it would otherwise stay at 4x after the button is
    // gone.
    GetEngine().GetTime().timeScale = 1.0f;
}

void SpeedButton::Next() {
    // Wraps at the end: from index 2, (2 + 1) % 3 gives 0.
    Apply((_index + 1) % kSpeeds.size());
}

void SpeedButton::Apply(size_t p_index) {
    _index = p_index;
    GetEngine().GetTime().timeScale = kSpeeds[_index];
    if (platform::TextWithShadow* caption = Caption.Get())
        caption->SetText(CaptionOf(kSpeeds[_index]));
}

std::string SpeedButton::CaptionOf(float p_speed) {
    return std::to_string(static_cast<int>(std::lround(p_speed))) + "\u00d7";
}

SpeedButton& SpeedButton::Build(platform::SceneObject& p_parent, glm::vec2 p_offset) {
    namespace B = InterfaceBuilder;
    platform::Button& button =
        B::Button(p_parent, "SpeedButton", {150.0f, 120.0f}, B::kPanelDark, {1.0f, 1.0f}, p_offset);
    // The pivot matches the top-right anchor, so p_offset runs from corner to corner.
    button.GetComponent<platform::RectTransform>()->pivot = {1.0f, 1.0f};
    platform::TextWithShadow& caption =
        B::ShadowText(button.GetSceneObject(), "Caption", "", 56.0f, {130.0f, 90.0f});
    auto& speed = button.GetSceneObject().AddComponent<SpeedButton>();
    speed.Button = &button;
    speed.Caption = &caption;
    return speed;
}

}  // namespace game
