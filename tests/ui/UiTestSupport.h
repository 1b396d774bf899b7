#pragma once
// A headless engine with the application frame the interface relies on (the controller and its
// delayed calls), and a pointer driven through the engine's input as a player's would be.
#include <memory>

#include <glm/glm.hpp>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "content/GameClasses.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace game::testing {

class UiHarness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiHarness() {
        content::RegisterGameClasses(engine.Service<platform::ClassRegistry>());
        auto root = engine.NewObject("App");
        root->AddComponent<AppController>();
        delayed = &root->CreateChild("DelayedCall").AddComponent<DelayedCall>();
        engine.GetScenes().ActiveScene().AddRoot(std::move(root));
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        Frames(3);
    }

    void Frames(int p_count) { engine.RunFrames(p_count, kFrame); }
    // Frames until p_done holds, at most p_limit; the number of frames run.
    template <class F>
    int FramesUntil(F&& p_done, int p_limit = 600) {
        int frames = 0;
        while (!p_done() && frames < p_limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    void Press(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerDown(0);
        Frames(1);
    }
    void Release(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerUp(0);
        Frames(1);
    }
    // A press and, a frame later, its release.
    void Tap(glm::vec2 p_at) {
        Press(p_at);
        Release(p_at);
    }
    // The window point at the centre of an element.
    static glm::vec2 CentreOf(const platform::SceneObject& p_object) {
        return p_object.GetComponent<platform::RectTransform>()->GetScreenRect().Center();
    }

    platform::Engine engine;
    DelayedCall* delayed = nullptr;
};

}  // namespace game::testing
