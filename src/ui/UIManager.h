#pragma once
// The interface's application extension: at start-up it puts up the loading screen, when the
// scene names a template for one.
#include <functional>
#include <string>

#include "app/AppExtension.h"
#include "platform/Handle.h"

namespace game {

class AbstractLoadingScreen;

class UIManager : public AppExtension {
public:
    // Resource path of a loading-screen template (an object with an AbstractLoadingScreen);
    // empty for none.
    std::string loadingScreenTemplate;

    // The loading screen, then p_onComplete; p_onFailed is never called.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;
    // Creates and starts the loading screen when there is a template, then calls
    // p_onComplete at once.
    void InitializeLoadingScreen(std::function<void()> p_onComplete);
    // Nothing is shown for errors yet.
    void ShowErrorPopup(int p_errorCode);

    AbstractLoadingScreen* loading() const { return _loadingScreen.Get(); }

private:
    platform::Handle<AbstractLoadingScreen> _loadingScreen;
};

}  // namespace game
