/*
 * Checks how the UI manager starts up with a usable loading screen template, with none, and with
 * one that cannot be used. The fixture registers a probe prefab that counts its starts, and each
 * test sets the template path, if it has one, before initializing, since the path is read during
 * that call. In all three cases completion must be reported exactly once.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "ui/AbstractLoadingScreen.h"

namespace game {
namespace {

class ProbeLoadingScreen : public AbstractLoadingScreen {
public:
    void SetLoadingLabel(const std::string&) override {}
    void StartLoading() override { ++starts; }
    void UpdateLoading(float) override {}
    int starts = 0;
};

class UIManagerTest : public ::testing::Test {
protected:
    UIManagerTest() {
        engine.GetResources().RegisterPrefab("UI/Loading", [](platform::SceneObject& p_root) {
            p_root.AddComponent<ProbeLoadingScreen>();
        });
        manager = &engine.CreateObject("UIManager").AddComponent<UIManager>();
    }
    // Returns how often completion was reported by the time the call came back. The counter is a
    // local captured by reference, so the callback must not run later than that.
    int Initialize() {
        int completed = 0;
        manager->Initialize([&] { ++completed; },
                            [](const std::string& p_error) { FAIL() << p_error; });
        return completed;
    }
    platform::Engine engine;
    UIManager* manager = nullptr;
};

TEST_F(UIManagerTest, WithATemplateItStartsTheLoadingScreenUnderItselfThenCompletes) {
    manager->loadingScreenTemplate = "UI/Loading";
    EXPECT_EQ(Initialize(), 1) << "completes inside the call";
    auto* loading = dynamic_cast<ProbeLoadingScreen*>(manager->loading());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->starts, 1);
    EXPECT_EQ(loading->GetSceneObject().GetParent(), &manager->GetSceneObject());
}

TEST_F(UIManagerTest, WithoutATemplateItCompletesAndMakesNothing) {
    EXPECT_EQ(Initialize(), 1);
    EXPECT_EQ(manager->loading(), nullptr);
    EXPECT_EQ(manager->GetSceneObject().ChildCount(), 0);
}

TEST_F(UIManagerTest, ATemplateThatIsNoLoadingScreenIsNamedAndStillCompletes) {
    platform::LogCapture log;
    // The fixture registers no prefab under this path. The error goes to the log with the path in
    // it, while the error callback stays silent and start-up completes.
    manager->loadingScreenTemplate = "UI/Missing";
    EXPECT_EQ(Initialize(), 1);
    EXPECT_EQ(manager->loading(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "UI/Missing"));
}

}  // namespace
}  // namespace game
