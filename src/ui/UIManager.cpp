/*
 * Puts up the optional loading screen, then reports completion within the same call. Initialize
 * only passes its callback on to InitializeLoadingScreen.
 */
#include "ui/UIManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "ui/AbstractLoadingScreen.h"

namespace game {

void UIManager::Initialize(std::function<void()> p_onComplete,
                           std::function<void(const std::string&)>) {
    InitializeLoadingScreen(std::move(p_onComplete));
}

void UIManager::InitializeLoadingScreen(std::function<void()> p_onComplete) {
    if (!loadingScreenTemplate.empty()) {
        platform::SceneObject* object =
            GetEngine().GetResources().Instantiate(loadingScreenTemplate, &GetSceneObject());
        auto* screen =
            object ? object->GetComponentInChildren<AbstractLoadingScreen>(true) : nullptr;
        if (screen) {
            // Stored before StartLoading, so that loading() already finds the screen while that
            // call runs.
            _loadingScreen = platform::Handle<AbstractLoadingScreen>(screen);
            screen->StartLoading();
        } else {
            // A template without a loading screen is only logged; start-up goes on and
            // p_onComplete is still called.
            platform::Log::Error("UIManager: \"" + loadingScreenTemplate +
                                 "\" is no loading screen");
        }
    }
    if (p_onComplete)
        p_onComplete();
}

void UIManager::ShowErrorPopup(int) {}

}  // namespace game
