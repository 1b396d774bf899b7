// The desktop's own ad, driven through the booted game's frames: watched to the end it rewards
// once, in real time whatever the level's speed, with the whole screen covered; closed early it
// gives nothing; it stands still while the window is out of focus; and with no ad to show it
// fails with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/SettingsService.h"
#include "platform/ApplicationState.h"
#include "platform/SceneObject.h"
#include "platform/ui/Label.h"
#include "play/VisibleButtons.h"
#include "services/ads/AbstractAdsManager.h"
#include "services/ads/DesktopAdService.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "ui/AdScreen.h"
#include "ui/BootedScene.h"

namespace game {
namespace {

constexpr int kFramesPerSecond = 60;

struct Outcome {
    int rewarded = 0;
    std::vector<std::string> failures;
};

class DesktopAdTest : public ::testing::Test {
protected:
    // Boots the game with these user settings (a private file, as the game asks).
    void Boot(const std::string& p_settings) {
        const auto file = folder.Path() / SettingsService::USER_FILE;
        testing_support::WriteFile(file, p_settings);
        ::chmod(file.c_str(), 0600);
        game = std::make_unique<uitest::BootedScene>(folder.Path());
        ads = SingletonComponent<AppController>::instance()->GetExtension<AbstractAdsManager>();
        ASSERT_NE(ads, nullptr);
    }
    void Show() {
        ads->ShowRewardedVideo(
            "rewarded_1", [this] { ++outcome.rewarded; },
            [this](const std::string& p_reason) { outcome.failures.push_back(p_reason); });
    }
    AdScreen* Screen() const {
        auto screens = game->engine->FindObjectsOfType<AdScreen>();
        return screens.empty() ? nullptr : screens.front();
    }
    bool AdShows() const {
        for (const std::string& name : OpenScreenNames(*game->engine)) {
            if (name == "AdScreen")
                return true;
        }
        return false;
    }
    void Seconds(float p_seconds) {
        game->Frames(static_cast<int>(p_seconds * kFramesPerSecond + 0.5f));
    }

    testing_support::TempFolder folder;
    std::unique_ptr<uitest::BootedScene> game;
    AbstractAdsManager* ads = nullptr;
    Outcome outcome;
};

TEST_F(DesktopAdTest, WatchedToTheEndItRewardsOnceInRealTimeOverEverything) {
    Boot(R"({"AdSeconds": 2})");
    // The level's fastest speed must not make the ad shorter.
    game->engine->GetTime().timeScale = 4.0f;
    Show();
    ASSERT_TRUE(AdShows());
    Seconds(1.0f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->SecondsLeftText->text, "1 s left");
    // Nothing below can be pressed: the ad's Close is the one button left.
    std::vector<std::string> buttons;
    for (const VisibleButton& button : FindVisibleButtons(*game->engine))
        buttons.push_back(button.path);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(ButtonPathMatches(buttons[0], "AdScreen/Close")) << buttons[0];
    Seconds(0.9f);
    EXPECT_EQ(outcome.rewarded, 0);
    Seconds(0.2f);
    EXPECT_EQ(outcome.rewarded, 1);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(game->log.Contains("Video reward succeeded: rewarded_1"));
    Seconds(1.0f);
    EXPECT_FALSE(AdShows());
    EXPECT_EQ(outcome.rewarded, 1);
    const auto& sounds = game->Scene().PlayedSounds();
    ASSERT_TRUE(sounds.contains(AdScreen::SOUND));
    EXPECT_EQ(sounds.find(AdScreen::SOUND)->second, 1);
}

TEST_F(DesktopAdTest, ClosedEarlyItGivesNothing) {
    Boot(R"({"AdSeconds": 3})");
    Show();
    AdScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    game->TapButton(*screen, *screen->CloseButton);
    Seconds(4.0f);
    EXPECT_FALSE(AdShows());
    EXPECT_EQ(outcome.rewarded, 0);
    EXPECT_TRUE(outcome.failures.empty());
    // A second ad afterwards runs as the first would have.
    Show();
    Seconds(3.2f);
    EXPECT_EQ(outcome.rewarded, 1);
}

TEST_F(DesktopAdTest, TheCountdownStandsStillWhileOutOfFocus) {
    Boot(R"({"AdSeconds": 2})");
    Show();
    Seconds(0.5f);
    auto& state = game->engine->Service<platform::ApplicationState>();
    state.SetFocused(false);
    const float left = Screen()->SecondsLeft();
    Seconds(5.0f);
    EXPECT_EQ(outcome.rewarded, 0);
    EXPECT_FLOAT_EQ(Screen()->SecondsLeft(), left);
    EXPECT_TRUE(AdShows());
    state.SetFocused(true);
    Seconds(1.4f);
    EXPECT_EQ(outcome.rewarded, 0);
    Seconds(0.2f);
    EXPECT_EQ(outcome.rewarded, 1);
}

TEST_F(DesktopAdTest, SwitchedOffThereIsNoAdAndTheShowFailsWithTheReason) {
    Boot(R"({"AdsAvailable": false})");
    Show();
    game->Frames(5);
    EXPECT_FALSE(AdShows());
    EXPECT_EQ(outcome.rewarded, 0);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0], "No ad available: ads are switched off (AdsAvailable is false)");
}

TEST(DesktopAdAssets, WithoutItsPictureAndJingleThereIsNoAd) {
    testing_support::TempFolder assets, data;
    platform::Engine engine(platform::EngineOptions{assets.Path(), data.Path(), 1, true});
    auto host = engine.NewObject("Ads");
    DesktopAdService service(engine, *host);
    std::vector<std::string> failures;
    auto failed = service.OnRewardedVideoAdShowFailed.Connect(
        [&](const std::string& p_reason) { failures.push_back(p_reason); });
    EXPECT_FALSE(service.IsRewardedVideoAvailable());
    service.ShowRewardedVideo("rewarded_1");
    EXPECT_EQ(failures,
              std::vector<std::string>{"No ad available: the ad's picture or jingle is missing"});
    EXPECT_EQ(service.Screen(), nullptr);
}

}  // namespace
}  // namespace game
