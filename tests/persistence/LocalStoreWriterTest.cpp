// The store's writer thread: saves handed over and written in order, superseded while waiting,
// awaited by reads, written out on pause, focus loss and exit; failures reported on the main
// thread; backups kept and restored.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "persistence/LocalStoreExtension.h"
#include "persistence/LocalStoreTestSupport.h"
#include "platform/ApplicationState.h"
#include "platform/Log.h"
#include "support/Pump.h"

namespace game {
namespace {

using storetest::Fingerprint;
using storetest::Note;

// Holds the writer before each write until released, and notes the names it was given.
class WriteGate {
public:
    void Install(LocalStoreExtension& p_store) {
        p_store.SetBeforeWrite([this](const std::string& p_name) {
            std::unique_lock lock(_mutex);
            _seen.push_back(p_name);
            _changed.notify_all();
            _changed.wait(lock, [&] { return _open; });
        });
    }
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    // Returns once the writer is held at its p_count-th write.
    void AwaitWrites(std::size_t p_count) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _seen.size() >= p_count; });
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::string> _seen;
    bool _open = false;
};

class LocalStoreWriterTest : public testing::Test, public storetest::StoreFixture {
protected:
    // Every write waits a while first, so that anything read straight from the disk right after
    // a save sees the old content unless the store waited for its writer.
    void SlowWrites() {
        store->SetBeforeWrite(
            [](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(80)); });
    }
    std::string Backup(const std::string& p_name, int p_version) {
        return Read("Backups/" + p_name + "." + std::to_string(p_version));
    }
};

TEST_F(LocalStoreWriterTest, TheGameWritesInTheBackground) {
    EXPECT_EQ(store->GetWriteMode(), LocalStoreExtension::WriteMode::Background);
}

TEST_F(LocalStoreWriterTest, ASaveFollowedAtOnceByALoadReadsTheNewContent) {
    SlowWrites();
    Write("Notes", R"({"Id":1})");
    store->SaveJson("Notes", Note{2, "new", {}});
    EXPECT_EQ(store->LoadJsonStrict<Note>("Notes").Id, 2);
    store->SaveTxt("Fresh", "x");
    EXPECT_TRUE(store->Lookup("Fresh"));
    store->SaveTxt("Fresh", "y");
    store->Delete("Fresh");
    store->Flush();
    EXPECT_FALSE(std::filesystem::exists(data / "Fresh"));
}

TEST_F(LocalStoreWriterTest, ALaterSaveReplacesOneStillWaitingAndFilesKeepTheirTurn) {
    WriteGate gate;
    gate.Install(*store);
    store->SaveJson("A", Note{1, "a1", {}});
    gate.AwaitWrites(1);  // A1 is under way
    store->SaveJson("B", Note{1, "b1", {}});
    store->SaveJson("A", Note{2, "a2", {}});
    store->SaveJson("C", Note{1, "c1", {}});
    store->SaveJson("A", Note{3, "a3", {}});  // replaces A2, which has not started
    store->SaveJson("B", Note{2, "b2", {}});  // replaces B1
    gate.Open();
    store->Flush();
    EXPECT_EQ(gate.Seen(), (std::vector<std::string>{"A", "B", "A", "C"}));
    EXPECT_EQ(Read("A"), platform::Serialize(Note{3, "a3", {}}));
    EXPECT_EQ(Read("B"), platform::Serialize(Note{2, "b2", {}}));
    // Only what reached the disk is kept among the backups.
    EXPECT_EQ(Backup("A", 1), platform::Serialize(Note{3, "a3", {}}));
    EXPECT_EQ(Backup("A", 2), platform::Serialize(Note{1, "a1", {}}));
    EXPECT_FALSE(std::filesystem::exists(data / "Backups/A.3"));
}

TEST_F(LocalStoreWriterTest, SavingCostsTheMainThreadNoWrite) {
    WriteGate gate;
    gate.Install(*store);
    // With the writer held, these return at once; nothing is on disk yet.
    for (int i = 0; i < 50; ++i)
        store->SaveJson("Notes", Note{i, "n", {}});
    EXPECT_FALSE(std::filesystem::exists(data / "Notes"));
    gate.Open();
    store->Flush();
    EXPECT_EQ(Read("Notes"), platform::Serialize(Note{49, "n", {}}));
}

TEST_F(LocalStoreWriterTest, AFailedWriteIsReportedOnTheMainThreadInALaterFrame) {
    store->SaveTxt("Cards", "old");
    store->Flush();
    std::filesystem::create_directory(data / "Cards.tmp");
    platform::LogCapture log;
    std::vector<std::pair<std::string, std::string>> failures;
    std::thread::id raisedOn;
    auto connection =
        store->OnWriteFailed.Connect([&](const std::string& p_name, const std::string& p_message) {
            failures.emplace_back(p_name, p_message);
            raisedOn = std::this_thread::get_id();
        });
    EXPECT_NO_THROW(store->SaveTxt("Cards", "new"));
    EXPECT_TRUE(failures.empty()) << "reported through the main-thread queue, not from the save";
    ASSERT_TRUE(testing_support::PumpUntil(*engine, [&] { return !failures.empty(); }));
    const std::string message =
        "Write IOException: " + (data / "Cards.tmp").string() + ", Is a directory";
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], (std::pair<std::string, std::string>{"Cards", message}));
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, message));
    EXPECT_EQ(store->LoadText("Cards"), "old");
}

TEST_F(LocalStoreWriterTest, FlushReportsAFailureBeforeItReturns) {
    std::filesystem::create_directory(data / "Cards.tmp");
    platform::LogCapture log;
    store->SaveTxt("Cards", "new");
    store->Flush();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Write IOException: "));
    engine->RunFrames(2);
    EXPECT_EQ(log.Count("Write IOException: "), 1) << "reported once";
}

struct FlushCase {
    const char* name;
    void (*trigger)(std::unique_ptr<platform::Engine>&);
};

class LocalStoreFlushTest : public LocalStoreWriterTest,
                            public testing::WithParamInterface<FlushCase> {};

// A phone may kill a paused application at any moment: what was saved is on disk by then.
TEST_P(LocalStoreFlushTest, PendingWritesAreOnDiskAfterwards) {
    Write("Notes", "old");
    SlowWrites();
    store->SaveTxt("Notes", "new");
    store->SaveJson("Level", Note{7, "l", {}});
    GetParam().trigger(engine);
    EXPECT_EQ(Read("Notes"), "new");
    EXPECT_EQ(Read("Level"), platform::Serialize(Note{7, "l", {}}));
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, LocalStoreFlushTest,
    testing::Values(
        FlushCase{"pause",
                  [](std::unique_ptr<platform::Engine>& p_engine) {
                      p_engine->Service<platform::ApplicationState>().SetPaused(true);
                  }},
        FlushCase{"focus_lost",
                  [](std::unique_ptr<platform::Engine>& p_engine) {
                      p_engine->Service<platform::ApplicationState>().SetFocused(false);
                  }},
        FlushCase{"exit", [](std::unique_ptr<platform::Engine>& p_engine) { p_engine.reset(); }}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(LocalStoreWriterTest, EachJsonFileKeepsItsLastThreeGoodVersions) {
    // Each save written before the next (a save still waiting would be replaced).
    for (int version = 1; version <= 4; ++version) {
        store->SaveJson("Level", Note{version, "v", {}});
        store->Flush();
    }
    for (int backup = 1; backup <= 3; ++backup)
        EXPECT_EQ(Backup("Level", backup), platform::Serialize(Note{5 - backup, "v", {}}));
    EXPECT_FALSE(std::filesystem::exists(data / "Backups/Level.4"));

    // A failed write keeps the backups as they were.
    std::filesystem::create_directory(data / "Level.tmp");
    platform::LogCapture log;
    store->SaveJson("Level", Note{5, "v", {}});
    store->Flush();
    EXPECT_EQ(Backup("Level", 1), platform::Serialize(Note{4, "v", {}}));

    // Plain text and bytes are not player files.
    store->SaveTxt("Text", "x");
    store->Flush();
    EXPECT_FALSE(std::filesystem::exists(data / "Backups/Text.1"));
}

TEST_F(LocalStoreWriterTest, RestorePutsBackTheNewestBackupThatParses) {
    store->SaveJson("Level", Note{1, "oldest", {}});
    store->Flush();
    store->SaveJson("Level", Note{2, "good", {}});
    store->Flush();
    // The file and its newest backup are damaged.
    Write("Level", R"({"Id":"broken")");
    Write("Backups/Level.1", R"({"Id":"2"})");
    EXPECT_THROW(store->LoadJsonStrict<Note>("Level"), LocalStoreError);
    platform::LogCapture log;
    ASSERT_TRUE(store->RestoreBackup<Note>("Level"));
    EXPECT_EQ(store->LoadJsonStrict<Note>("Level").Text, "oldest");
    EXPECT_EQ(Read("Backups/Level.damaged"), R"({"Id":"broken")") << "kept aside, not lost";
    EXPECT_EQ(Backup("Level", 1), R"({"Id":"2"})") << "a restore does not rotate";
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "restored " + (data / "Level").string()));
}

TEST_F(LocalStoreWriterTest, RestoreWithoutAGoodBackupLeavesTheFile) {
    std::filesystem::create_directory(data / "Level");
    const std::string before = Fingerprint(data / "Level");
    platform::LogCapture log;
    EXPECT_FALSE(store->RestoreBackup<Note>("Level"));
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error, "no backup of " + (data / "Level").string()));
    EXPECT_EQ(Fingerprint(data / "Level"), before);
}

// A file that failed to load is never taken for a backup: backups come from what was written.
TEST_F(LocalStoreWriterTest, AFileThatFailedToLoadIsNeverBackedUp) {
    store->SaveJson("Level", Note{1, "good", {}});
    store->Flush();
    Write("Level", "{damaged");
    EXPECT_THROW(store->LoadJsonStrict<Note>("Level"), LocalStoreError);
    store->SaveJson("Other", Note{1, "o", {}});
    store->Flush();
    EXPECT_EQ(Backup("Level", 1), platform::Serialize(Note{1, "good", {}}));
    EXPECT_FALSE(std::filesystem::exists(data / "Backups/Level.2"));
    ASSERT_TRUE(store->RestoreBackup<Note>("Level"));
    EXPECT_FALSE(std::filesystem::exists(data / "Backups/Level.2"));
    EXPECT_EQ(store->LoadJsonStrict<Note>("Level").Text, "good");
}

}  // namespace
}  // namespace game
