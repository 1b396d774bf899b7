#pragma once
// Whether the application is in the foreground and holds the input focus, as the backend sees
// it. Work that must not be lost when the player leaves listens here: once a phone has sent the
// application to the background, its process may be killed at any moment without another word.
#include "platform/Engine.h"
#include "platform/Event.h"

namespace platform {

class ApplicationState : public EngineService {
public:
    explicit ApplicationState(Engine&) {}

    // true when the application goes to the background, false when it is back in front.
    Event<ApplicationState, bool> OnPause;
    // false when the window loses the input focus, true when it gets it back.
    Event<ApplicationState, bool> OnFocus;

    bool IsPaused() const { return _paused; }
    bool IsFocused() const { return _focused; }

    // Called by the backend; the events are raised on changes only.
    void SetPaused(bool p_paused) {
        if (p_paused == _paused)
            return;
        _paused = p_paused;
        OnPause.Raise(p_paused);
    }
    void SetFocused(bool p_focused) {
        if (p_focused == _focused)
            return;
        _focused = p_focused;
        OnFocus.Raise(p_focused);
    }

private:
    bool _paused = false;
    bool _focused = true;
};

}  // namespace platform
