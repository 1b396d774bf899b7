#pragma once
// The screen of a failed start-up: the reason, a quit button and, for damaged player files, the
// offer to keep them aside and start fresh.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace platform {
class Button;
class Label;
class Scene;
class SceneObject;
}  // namespace platform

namespace game {

class StartupFailureScreen : public platform::Component {
public:
    static constexpr const char* kTitle = "The game could not start";
    static constexpr const char* kQuit = "Quit";
    static constexpr const char* kStartFresh = "Keep a copy, start fresh";

    // Raised by the two buttons.
    platform::Event<StartupFailureScreen> OnQuit;
    platform::Event<StartupFailureScreen> OnStartFresh;

    platform::Handle<platform::Button> QuitButton;
    platform::Handle<platform::Button> StartFreshButton;
    platform::Handle<platform::Label> Note;

    // Shows p_note under the reason (what went wrong with a fresh start).
    void SetNote(const std::string& p_note);

    // A root of p_scene named "StartupFailure": the reason in lines that fit, the quit button,
    // and the fresh start when p_damaged names files.
    static StartupFailureScreen& Build(platform::Scene& p_scene, const std::string& p_reason,
                                       const std::vector<std::string>& p_damaged);
    // p_text cut into lines of at most p_width characters, at most p_lines of them.
    static std::vector<std::string> Wrap(const std::string& p_text, size_t p_width, size_t p_lines);
};

}  // namespace game
