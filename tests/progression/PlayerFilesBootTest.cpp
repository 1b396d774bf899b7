// The boot as main runs it, seen from the player files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "app/AppController.h"
#include "content/Content.h"
#include "persistence/LocalStoreExtension.h"
#include "persistence/LocalStoreTestSupport.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/ModelsExtension.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// Tests put damaged or stale files into a temporary folder, boot an engine whose data folder is
// that same folder, then judge the start-up by the captured log and by what is left on disk.
// Anything placed in the folder must be there before Boot, because the frames it runs carry
// start-up through.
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
    // The player files and backups in the data folder (other services keep files there too).
    std::vector<std::string> PlayerFiles() const {
        // Names come back in the order of this list, so tests can compare the result with a plain
        // vector and need no sorting.
        std::vector<std::string> found;
        for (const char* name : {"Characters", "Currencies", "Cards", "Level", "Backups"}) {
            std::error_code ec;
            // symlink_status looks at the link itself, so a link counts as present even when its
            // target is missing or is a device. The error code form reports trouble without
            // throwing.
            if (std::filesystem::exists(std::filesystem::symlink_status(folder.Path() / name, ec)))
                found.push_back(name);
        }
        return found;
    }

    testing_support::TempFolder folder;
    platform::LogCapture log;
    // Declared last and so destroyed first: the folder and the log capture are still there while
    // the engine shuts down.
    std::unique_ptr<platform::Engine> engine;
};

// Nothing is saved while the extensions initialise (a level that loads afterwards resets the
// supplies, and that change is saved).
TEST_F(PlayerFilesBootTest, FreshStartWritesNoPlayerFileWhileInitialising) {
    // Boot's steps are spelled out here because the handler has to be connected after the scene
    // load has made the controller and before the frames that finish initialising.
    engine = std::make_unique<platform::Engine>(
        platform::EngineOptions{ZD_SOURCE_ASSETS, folder.Path(), 1, true});
    content::RegisterContent(*engine);
    engine->GetScenes().LoadScene(content::kBootScene);
    AppController* controller = AppController::instance();
    ASSERT_NE(controller, nullptr);
    // Stays empty if the callback never runs, which keeps that case apart from a callback that ran
    // and found no files.
    std::optional<std::vector<std::string>> atInitialized;
    auto connection = controller->OnInitialized.Connect([&] {
        // Flushing first brings a save that is only pending out to disk, so the listing taken
        // right after it would show that too.
        controller->GetExtension<LocalStoreExtension>()->Flush();
        atInitialized = PlayerFiles();
    });
    engine->RunFrames(120);
    EXPECT_FALSE(log.Contains("Initialization failed: "));
    const auto* models = controller->GetExtension<ModelsExtension>();
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(models->Level.CurrentLevel, 1);
    ASSERT_TRUE(atInitialized);
    EXPECT_EQ(*atInitialized, std::vector<std::string>{});
}

TEST_F(PlayerFilesBootTest, CorruptPlayerFileStopsStartUpAndIsLeftAlone) {
    // The JSON breaks off after the colon. The temporary stream closes at the end of this
    // statement, so the text is on disk before the boot reads it.
    std::ofstream(folder.Path() / "Level") << "{\"CurrentLevel\":";
    EXPECT_NO_THROW(Boot());
    EXPECT_TRUE(log.Contains(
        platform::LogLevel::Warning,
        "Initialization failed: Parse failed: " + (folder.Path() / "Level").string() + ", "));
    EXPECT_EQ(Read("Level"), "{\"CurrentLevel\":");
    // Entries covers the whole folder, not just the five names PlayerFiles knows, so a stray file
    // of another kind fails the test too.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Level"}));
}

TEST_F(PlayerFilesBootTest, StaleTemporaryFilesAreSweptAtStartUp) {
    std::ofstream(folder.Path() / "Currencies.tmp") << "{\"Curr";
    Boot();
    EXPECT_FALSE(log.Contains("Initialization failed: "));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "removed " + (folder.Path() / "Currencies.tmp").string()));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Currencies.tmp"));
}

struct BadFileCase {
    // Selects the branch in Make and also becomes the test's name suffix, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    // The start-up failure after "Initialization failed: ", with {path} for the file's path.
    const char* failure;
};

class PlayerFilesBadFileTest : public PlayerFilesBootTest,
                               public testing::WithParamInterface<BadFileCase> {
protected:
    // Puts the damaged file in place as "Level"; false when this machine cannot make it.
    bool Make(const std::filesystem::path& p_path) {
        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string kind = GetParam().name;
        std::error_code ec;
        // Opening a FIFO for reading normally blocks until a writer appears, and none does here,
        // so a plain blocking open would hang the boot.
        if (kind == "fifo")
            return ::mkfifo(p_path.c_str(), 0644) == 0;
        if (kind == "device_link") {
            std::filesystem::create_symlink("/dev/zero", p_path, ec);
            return !ec;
        }
        if (kind == "directory")
            return std::filesystem::create_directory(p_path, ec);
        if (kind == "oversized") {
            // The JSON is valid and is padded with spaces to one byte over the limit, so its size
            // is the only thing wrong with it.
            std::string text = "{\"CurrentLevel\":3}";
            text.resize(LocalStoreExtension::MAX_FILE_BYTES + 1, ' ');
            testing_support::WriteFile(p_path, text);
            return true;
        }
        if (kind == "level_as_text") {
            testing_support::WriteFile(p_path, R"({"CurrentLevel":"7"})");
            return true;
        }
        // A kind with no branch above counts as one that cannot be made, and the test is skipped.
        return false;
    }
};

// Start-up stops with the file named, and the file is left exactly as it was: no save, no
// backup, nothing else written beside it.
TEST_P(PlayerFilesBadFileTest, StopsStartUpAndIsLeftUntouched) {
    const std::filesystem::path path = folder.Path() / "Level";
    if (!Make(path))
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
    const std::string before = storetest::Fingerprint(path);
    EXPECT_NO_THROW(Boot());
    std::string failure = GetParam().failure;
    // Each failure text must contain {path}, which is 6 characters long. Without it find returns
    // npos and replace throws std::out_of_range.
    failure.replace(failure.find("{path}"), 6, path.string());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Initialization failed: " + failure))
        << failure;
    engine.reset();  // the store writes out anything pending as it goes
    EXPECT_EQ(storetest::Fingerprint(path), before);
    EXPECT_EQ(PlayerFiles(), (std::vector<std::string>{"Level"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerFilesBadFileTest,
    testing::Values(
        BadFileCase{"fifo", "Read failed: {path}, not a regular file (a FIFO)"},
        BadFileCase{"device_link", "Read failed: {path}, not a regular file (a character device)"},
        BadFileCase{"directory", "Read failed: {path}, not a regular file (a directory)"},
        BadFileCase{"oversized",
                    "Read failed: {path}, larger than the 4 MiB a player file may hold"},
        BadFileCase{"level_as_text",
                    "Parse failed: {path}, CurrentLevel: expected a 32-bit whole number, found "
                    "string \"7\""}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
}  // namespace game
