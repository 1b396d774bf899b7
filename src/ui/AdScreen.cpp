/*
 * Builds the ad's widgets in code and runs its countdown. Play stores the length and both
 * callbacks, draws the first state and opens the screen; Update then takes real time off
 * _secondsLeft until it reaches zero. The end of the countdown and the Close button meet in
 * Finish, which closes the screen and runs the matching callback, while Stop and OnDestroy drop
 * both callbacks unheard. _playing guards these paths: once it is false, neither a frame nor a
 * press can end the ad again.
 */
#include "ui/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "level/LevelSceneBehaviour.h"
#include "platform/ApplicationState.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PopupFrame.h"

namespace game {
namespace {

// Over every screen, popup and the input blocker of the game.
constexpr int kSortingOrder = 1000;
// Anchors run from 0 to 1, left to right and bottom to top, so a negative y offset from these
// corners moves a widget down into the screen.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};

}  // namespace

AdScreen& AdScreen::Build(platform::SceneObject& p_parent) {
    namespace B = InterfaceBuilder;
    platform::Canvas& canvas = platform::UiFactory::CreateCanvas(p_parent, "AdCanvas");
    canvas.sortingOrder = kSortingOrder;
    platform::SceneObject& canvasObject = canvas.GetSceneObject();

    platform::RectTransform& root = B::Fill(canvasObject, "AdScreen");
    platform::SceneObject& screenObject = root.GetSceneObject();
    auto& group = screenObject.AddComponent<platform::CanvasGroup>();
    // Transparent here, and the content scaled to nothing below: the screen is laid out in its
    // closed look.
    group.alpha = 0.0f;
    // Opaque and a raycast target: nothing below is seen or pressed while the ad runs.
    screenObject.AddComponent<platform::UiImage>().color = {0.06f, 0.07f, 0.10f, 1.0f};

    platform::RectTransform& contentRect = B::Rect(screenObject, "Content", {0, 0});
    contentRect.Stretch();
    contentRect.GetTransform().localScale = glm::vec3(0.0f);
    platform::SceneObject& content = contentRect.GetSceneObject();

    B::Text(content, "Sponsored", "Advertisement", 36.0f, {500, 60}, kTopLeft, {300, -70},
            platform::TextAlignment::MiddleLeft, {0.7f, 0.7f, 0.75f, 1});
    platform::RectTransform& panel =
        B::Panel(content, "Panel", {1500, 860}, {0.5f, 0.5f}, {0, 0}, B::kPanel);
    platform::SceneObject& body = panel.GetSceneObject();
    B::Picture(body, "Picture", PICTURE, {720, 360}, {0.5f, 1.0f}, {0, -230});
    B::ShadowText(body, "Title", "Hold the line!", 72.0f, {1300, 100}, {0.5f, 0.5f}, {0, -40});
    B::Text(body, "Message", "New towers and blockers wait for you in the shop.", 40.0f, {1300, 70},
            {0.5f, 0.5f}, {0, -130}, platform::TextAlignment::MiddleCenter,
            {0.95f, 0.92f, 0.85f, 1});

    // The bar is 24 wider than the full fill and the fill starts 12 from its left edge, so 1200 of
    // fill in 1224 of bar leaves 12 free on both sides.
    platform::RectTransform& bar =
        B::Panel(body, "ProgressBar", {kBarWidth + 24, 64}, {0.5f, 0.0f}, {0, 190}, B::kPanelDark);
    platform::RectTransform& fill = B::Rect(bar.GetSceneObject(), "Fill", {0, 40}, {0.0f, 0.5f});
    // With the pivot on its left edge, a change of width moves only the right end of the fill.
    fill.pivot = {0.0f, 0.5f};
    fill.anchoredPosition = {12.0f, 0.0f};
    fill.GetSceneObject().AddComponent<platform::UiImage>().color = {0.35f, 0.78f, 0.32f, 1};
    platform::Label& left = B::Text(body, "SecondsLeft", SecondsLeftLabel(0.0f), 40.0f, {600, 60},
                                    {0.5f, 0.0f}, {0, 100});

    platform::Button& close =
        B::Button(content, "Close", {110.0f, 110.0f}, B::kPanelDark, kTopRight, {-75.0f, -75.0f});
    B::Picture(close.GetSceneObject(), "Icon", "Close", {80.0f, 80.0f});

    auto& screen = screenObject.AddComponent<AdScreen>();
    screen.ScreenContent = &content;
    screen.ScreenAlphaGroup = &group;
    screen.CloseButton = &close;
    screen.ProgressFill = &fill;
    screen.SecondsLeftText = &left;
    BindClick(close, screen, &AdScreen::OnCloseClicked);
    screenObject.SetActive(false);
    return screen;
}

// The small subtraction absorbs float error just above a whole number: 3.00005 gives "3 s left",
// not 4, while 2.3 still rounds up to 3. Negative time gives 0.
std::string AdScreen::SecondsLeftLabel(float p_secondsLeft) {
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, p_secondsLeft) - 1e-4f));
    return std::to_string(whole) + " s left";
}

void AdScreen::Play(float p_seconds, std::function<void()> p_onWatched,
                    std::function<void()> p_onClosedEarly) {
    // A negative length becomes zero; such an ad still opens, and the first Update that counts
    // ends it as watched.
    _seconds = std::max(0.0f, p_seconds);
    _secondsLeft = _seconds;
    _onWatched = std::move(p_onWatched);
    _onClosedEarly = std::move(p_onClosedEarly);
    _playing = true;
    Refresh();
    Open();
    PlayJingle();
}

void AdScreen::Stop() {
    _playing = false;
    // Dropped before Close, so nothing that closing sets off can still reach the owner.
    _onWatched = {};
    _onClosedEarly = {};
    if (IsOpened())
        Close();
}

void AdScreen::Update() {
    if (!_playing)
        return;
    platform::Engine& engine = GetEngine();
    const auto* state = engine.FindService<platform::ApplicationState>();
    // Leaving before the subtraction is what holds the countdown. Without an ApplicationState
    // service it always runs.
    if (state && (!state->IsFocused() || state->IsPaused()))
        return;
    // Real time: a level played at 4x or paused does not change how long an ad runs.
    _secondsLeft -= engine.GetTime().unscaledDeltaTime;
    // Drawn before the end is tested, so the last state shows a full bar and 0 seconds.
    Refresh();
    if (_secondsLeft <= 0.0f)
        Finish(true);
}

void AdScreen::OnDestroy() {
    _playing = false;
    _onWatched = {};
    _onClosedEarly = {};
}

void AdScreen::OnCloseClicked() {
    if (_playing && IsInteractable())
        Finish(false);
}

void AdScreen::Refresh() {
    // The share already run: 2 of 5 seconds left gives 0.6, a fill 720 wide. A zero length counts
    // as done, which avoids dividing by zero.
    const float done = _seconds > 0.0f ? 1.0f - std::max(0.0f, _secondsLeft) / _seconds : 1.0f;
    if (platform::RectTransform* fill = ProgressFill.Get())
        fill->SetWidth(kBarWidth * std::clamp(done, 0.0f, 1.0f));
    if (platform::Label* label = SecondsLeftText.Get())
        label->text = SecondsLeftLabel(_secondsLeft);
}

void AdScreen::Finish(bool p_watched) {
    _playing = false;
    // The chosen callback moves to a local and both members are emptied before it runs. It may
    // therefore call Play again: clearing them afterwards would wipe the new ad's callbacks. It
    // runs last, when the screen's own state is settled.
    auto callback = std::move(p_watched ? _onWatched : _onClosedEarly);
    _onWatched = {};
    _onClosedEarly = {};
    Close();
    if (callback)
        callback();
}

// The sound goes through the level scene, so without one the ad runs silently.
void AdScreen::PlayJingle() {
    if (auto* scene = LevelSceneBehaviour::Instance(GetEngine()))
        scene->PlayOneShotSound(SOUND);
}

}  // namespace game
