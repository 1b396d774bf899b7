#pragma once
// The desktop's full-screen ad: it covers everything and takes every press for a few seconds
// of real time (the level's speed does not shorten it), with a progress bar, the seconds left
// and a jingle. The countdown stands still while the window has lost the focus or the
// application is paused. Watched to the end it reports so; its Close button ends it early.
#include <functional>
#include <string>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "ui/Screen.h"

namespace platform {
class Button;
class Label;
class RectTransform;
class SceneObject;
}  // namespace platform

namespace game {

class AdScreen : public Screen {
public:
    static constexpr const char* SOUND = "ad";      // Sounds/ad
    static constexpr const char* PICTURE = "Logo";  // Images/Logo
    static constexpr float kBarWidth = 1200.0f;

    platform::Handle<platform::Button> CloseButton;
    platform::Handle<platform::RectTransform> ProgressFill;
    platform::Handle<platform::Label> SecondsLeftText;

    // Lays it out, closed, under a canvas of its own drawn over every other one, as a child of
    // p_parent.
    static AdScreen& Build(platform::SceneObject& p_parent);

    // Opens it for p_seconds; exactly one of the two callbacks runs when it ends (none when
    // Stop is called first).
    void Play(float p_seconds, std::function<void()> p_onWatched,
              std::function<void()> p_onClosedEarly);
    // Ends it without a word to anyone (its owner is going).
    void Stop();
    bool IsPlaying() const { return _playing; }
    float SecondsLeft() const { return _secondsLeft; }
    // "N s left", N the whole seconds still to run, rounded up.
    static std::string SecondsLeftLabel(float p_secondsLeft);

    void Update() override;
    void OnDestroy() override;

private:
    void OnCloseClicked();
    void Refresh();
    void Finish(bool p_watched);
    void PlayJingle();

    bool _playing = false;
    float _seconds = 0.0f;
    float _secondsLeft = 0.0f;
    std::function<void()> _onWatched;
    std::function<void()> _onClosedEarly;
};

}  // namespace game
