// A kill at any moment of a save leaves every file whole, with one of the contents it was given:
// a child process saves through the real store and its writer thread and is killed at random
// moments, again and again; after each kill every file and every backup must parse and be one
// of the versions the child wrote.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "persistence/LocalStoreExtension.h"
#include "persistence/LocalStoreTestSupport.h"
#include "platform/Engine.h"
#include "platform/Json.h"

namespace game {
namespace {

using storetest::Note;

constexpr int kFiles = 3;
constexpr int kVersionsPerRun = 5;
constexpr int kKillsWanted = 120;

std::string FileName(int p_file) {
    return "Player" + std::to_string(p_file);
}

// Version v of a file: its number in Id, and a body whose length changes with the version, so
// that a torn write cannot pass for another version.
Note Version(int p_file, int p_version) {
    Note note;
    note.Id = p_version;
    note.Text = FileName(p_file) + "-" + std::to_string(p_version);
    note.Marks.assign(200 + (p_version * 7919 + p_file * 104729) % 600, p_version);
    return note;
}

// In the child: saves versions p_first.. of every file through the store, a little apart,
// then writes them out and ends. Says "ready" on p_ready once the store exists.
[[noreturn]] void RunChild(const std::filesystem::path& p_data, int p_first, int p_ready) {
    {
        platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, p_data, 1, true});
        auto& store = engine.CreateObject("Store").AddComponent<LocalStoreExtension>();
        const char ready = 'r';
        if (::write(p_ready, &ready, 1) != 1)
            ::_exit(3);
        for (int version = p_first; version < p_first + kVersionsPerRun; ++version) {
            for (int file = 0; file < kFiles; ++file)
                store.SaveJson(FileName(file), Version(file, version));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        store.Flush();
    }
    ::_exit(0);
}

struct ChildRun {
    bool killed = false;
    bool ok = false;
    double seconds = 0;  // from ready to the end of the child
};

ChildRun RunOnce(const std::filesystem::path& p_data, int p_first, double p_killAfter) {
    ChildRun run;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        RunChild(p_data, p_first, pipe[1]);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        return run;
    }
    pollfd wait{pipe[0], POLLIN, 0};
    char ready = 0;
    const bool started = ::poll(&wait, 1, 20000) == 1 && ::read(pipe[0], &ready, 1) == 1;
    ::close(pipe[0]);
    const auto start = std::chrono::steady_clock::now();
    if (started && p_killAfter >= 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(p_killAfter));
        ::kill(child, SIGKILL);
    } else if (!started) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.ok = started && (run.killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    return run;
}

// The version p_path holds, or -1 (with a failure) when it is not whole or not one of
// p_old .. p_last of its file.
int CheckWhole(const std::filesystem::path& p_path, int p_file, int p_old, int p_last) {
    const std::string text = testing_support::ReadFile(p_path);
    Note note;
    try {
        note = platform::DeserializeStrict<Note>(text);
    } catch (const std::exception& e) {
        ADD_FAILURE() << p_path << " does not parse: " << e.what();
        return -1;
    }
    if (note.Id < p_old || note.Id > p_last ||
        text != platform::Serialize(Version(p_file, note.Id))) {
        ADD_FAILURE() << p_path << " holds neither an old nor a new version (Id " << note.Id << ")";
        return -1;
    }
    return note.Id;
}

TEST(LocalStoreKillTest, EveryFileIsWholeAfterAKillAtAnyMoment) {
    testing_support::TempFolder folder;
    const std::filesystem::path data = folder.Path();
    // Version 0 of every file, as an earlier run left them.
    {
        platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, data, 1, true});
        auto& store = engine.CreateObject("Store").AddComponent<LocalStoreExtension>();
        for (int file = 0; file < kFiles; ++file)
            store.SaveJson(FileName(file), Version(file, 0));
    }

    // A run left alone shows how long the child takes, and that the last versions get written.
    int first = 1;
    const ChildRun calibration = RunOnce(data, first, -1);
    ASSERT_TRUE(calibration.ok && !calibration.killed);
    first += kVersionsPerRun;
    for (int file = 0; file < kFiles; ++file)
        EXPECT_EQ(CheckWhole(data / FileName(file), file, first - 1, first - 1), first - 1);

    std::vector<int> held(kFiles, first - 1);
    std::mt19937 random(20261223);
    std::uniform_real_distribution<double> moment(0.0, calibration.seconds);
    int kills = 0;
    for (int attempt = 0; kills < kKillsWanted && attempt < 4 * kKillsWanted; ++attempt) {
        const ChildRun run = RunOnce(data, first, moment(random));
        ASSERT_TRUE(run.ok) << "the child did not start or failed on its own";
        kills += run.killed ? 1 : 0;
        const int last = first + kVersionsPerRun - 1;
        for (int file = 0; file < kFiles; ++file) {
            held[file] = CheckWhole(data / FileName(file), file, held[file], last);
            for (int backup = 1; backup <= LocalStoreExtension::BACKUP_COUNT; ++backup) {
                const auto path =
                    data / "Backups" / (FileName(file) + "." + std::to_string(backup));
                if (std::filesystem::exists(path))
                    CheckWhole(path, file, 0, last);
            }
        }
        if (HasFailure())
            return;
        first = last + 1;
    }
    EXPECT_GE(kills, kKillsWanted);
    std::fprintf(stderr, "calibration %.3f s, kills %d\n", calibration.seconds, kills);

    // What the kills left half-written is swept up at the next start.
    platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, data, 1, true});
    auto& store = engine.CreateObject("Store").AddComponent<LocalStoreExtension>();
    store.Initialize([] {}, [](const std::string&) {});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

}  // namespace
}  // namespace game
