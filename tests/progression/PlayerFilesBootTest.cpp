// The boot as main runs it, seen from the player files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/AppController.h"
#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/ModelsExtension.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

class PlayerFilesBootTest : public testing::Test {
protected:
    void Boot(int p_frames = 120) {
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, folder.Path(), 1, true});
        content::RegisterContent(*engine);
        engine->GetScenes().LoadScene(content::kBootScene);
        engine->RunFrames(p_frames);
    }
    std::string Read(const std::string& p_name) {
        return testing_support::ReadFile(folder.Path() / p_name);
    }

    testing_support::TempFolder folder;
    platform::LogCapture log;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(PlayerFilesBootTest, FreshDataFolderStaysEmpty) {
    Boot();
    EXPECT_FALSE(log.Contains("Initialization failed: "));
    ASSERT_NE(AppController::instance(), nullptr);
    const auto* models = AppController::instance()->GetExtension<ModelsExtension>();
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(models->Level.CurrentLevel, 1);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(PlayerFilesBootTest, CorruptPlayerFileStopsStartUpAndIsLeftAlone) {
    std::ofstream(folder.Path() / "Level") << "{\"CurrentLevel\":";
    EXPECT_NO_THROW(Boot());
    EXPECT_TRUE(log.Contains(
        platform::LogLevel::Warning,
        "Initialization failed: Parse failed: " + (folder.Path() / "Level").string() + ", "));
    EXPECT_EQ(Read("Level"), "{\"CurrentLevel\":");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Level"}));
}

}  // namespace
}  // namespace game
