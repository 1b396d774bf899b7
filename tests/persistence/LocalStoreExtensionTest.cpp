/*
 * Exercises LocalStoreExtension on a real folder: text, bytes, JSON and binary saves, their loads,
 * refused names, damaged files and start-up cleaning. When a file cannot be read, the tolerant
 * loads log and return defaults or nothing, while the strict load throws LocalStoreError;
 * malformed JSON makes both kinds throw. Saves may still be pending when the call returns, so
 * tests flush before looking at the folder, or switch to synchronous mode when the write error
 * must surface in the call itself.
 */
#include "persistence/LocalStoreExtension.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "persistence/LocalStoreTestSupport.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using storetest::Fingerprint;
using storetest::Note;

// Searching backwards from position 0 can match only at the very start, so this is a prefix test
// that does not scan the rest of the text.
bool StartsWith(const std::string& p_text, const std::string& p_prefix) {
    return p_text.rfind(p_prefix, 0) == 0;
}

class LocalStoreTest : public testing::Test, public storetest::StoreFixture {};

TEST_F(LocalStoreTest, InitializeCompletesAtOnce) {
    bool done = false;
    // No frame runs before the check, so the callback has to be called inside Initialize.
    store->Initialize([&] { done = true; }, [](const std::string&) { FAIL(); });
    EXPECT_TRUE(done);
}

TEST_F(LocalStoreTest, AbsentFileLoadsAsDefaultAndCreatesNothing) {
    const Note note = store->LoadJson<Note>("Notes");
    EXPECT_EQ(note.Text, "default");
    EXPECT_EQ(store->LoadText("Notes"), "");
    EXPECT_FALSE(store->LoadBytes("Notes"));
    // Absence is not an error even for the strict load: a new player simply has no file yet.
    EXPECT_EQ(store->LoadJsonStrict<Note>("Notes").Text, "default");
    store->Flush();
    // Neither the loads nor the flush may create the file or the Backups folder.
    EXPECT_TRUE(DataEntries().empty());
    // An absent file is an answer, not a failed read, so it is not tried again.
    EXPECT_EQ(waits, 0);
}

TEST_F(LocalStoreTest, EmptyFileLoadsAsDefault) {
    Write("Notes", "");
    EXPECT_EQ(store->LoadJson<Note>("Notes").Text, "default");
    // An empty file counts as no data for both loads, unlike malformed text, which throws.
    EXPECT_EQ(store->LoadJsonStrict<Note>("Notes").Text, "default");
}

TEST_F(LocalStoreTest, SaveThenLoadGivesEqualFieldsInCompactJson) {
    store->SaveJson("Notes", Note{3, "hi", {1, 2}});
    const Note back = store->LoadJson<Note>("Notes");
    EXPECT_EQ(back.Id, 3);
    EXPECT_EQ(back.Text, "hi");
    EXPECT_EQ(back.Marks, (std::vector<int>{1, 2}));
    EXPECT_EQ(Read("Notes"), R"({"Id":3,"Text":"hi","Marks":[1,2]})");
    // The temporary file exists while a write is under way, so the folder is listed only after the
    // flush. SaveJson leaves a Backups folder as well; a text save does not, as the test of
    // refused names expects.
    store->Flush();
    EXPECT_EQ(DataEntries(), (std::vector<std::string>{"Backups", "Notes"}))
        << "no temporary file left";
}

TEST_F(LocalStoreTest, StrictLoadSkipsAByteOrderMark) {
    // The three bytes before the brace are the UTF-8 byte order mark. LoadText drops them too, so
    // its result starts at the brace.
    Write("Notes", "\xEF\xBB\xBF{\"Id\":4}");
    EXPECT_EQ(store->LoadJsonStrict<Note>("Notes").Id, 4);
    EXPECT_EQ(store->LoadText("Notes"), "{\"Id\":4}");
}

struct ParseCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    const char* text;
    // Part of the message after the path: what did not fit, and where.
    const char* detail;
};

class LocalStoreParseTest : public LocalStoreTest, public testing::WithParamInterface<ParseCase> {};

// A file that does not hold a Note fails with the full path, whichever load reads it, and stays
// as it is: the next save must not write the loss back.
TEST_P(LocalStoreParseTest, FailsWithTheFullPathAndLeavesTheFile) {
    const ParseCase& c = GetParam();
    Write("Notes", c.text);
    const std::string prefix = "Parse failed: " + (data / "Notes").string() + ", ";
    // The strict pass reads the same file after the tolerant one, so it also shows that the first
    // failure did not remove or replace it.
    for (bool strict : {false, true}) {
        try {
            if (strict)
                store->LoadJsonStrict<Note>("Notes");
            else
                store->LoadJson<Note>("Notes");
            // Records the failure without leaving the test, so the strict pass still runs.
            ADD_FAILURE() << c.text << " loaded";
        } catch (const LocalStoreError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(StartsWith(message, prefix)) << message;
            EXPECT_NE(message.find(c.detail), std::string::npos) << message;
        }
    }
    EXPECT_EQ(Read("Notes"), c.text);
}

// The rows go from broken JSON, through valid JSON that is not an object, to members of the wrong
// type. 4294967296 is 2 to the power 32, too large for 32 bits, and must be refused rather than
// wrapped to 0. In "Marks[1]" the index counts from zero and points at the text after the 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalStoreParseTest,
    testing::Values(
        ParseCase{"not_json", "{broken", "parse error"},
        ParseCase{"array", "[1,2,3]", "object type"}, ParseCase{"text", "\"text\"", "object type"},
        ParseCase{"trailing", "{} {}", "parse error"},
        ParseCase{"number_as_text", R"({"Id":"7"})", "Id: expected a 32-bit whole number"},
        ParseCase{"fraction", R"({"Id":1.5})", "Id: expected a 32-bit whole number"},
        ParseCase{"beyond_32_bits", R"({"Id":4294967296})", "Id: expected a 32-bit"},
        ParseCase{"null_text", R"({"Text":null})", "Text: expected a text, found null"},
        ParseCase{"object_for_list", R"({"Marks":{"a":1}})", "Marks: expected an array"},
        ParseCase{"text_in_list", R"({"Marks":[1,"x"]})", "Marks[1]: expected a 32-bit"}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(LocalStoreTest, WholeNumbersWrittenAsDecimalsAndUnknownMembersAreAccepted) {
    // The value decides, not the spelling: 5.0 is whole and loads as 5, while 1.5 is refused
    // above. Unknown members are skipped, so a file from a newer version still loads.
    Write("Notes", R"({"Id":5.0,"Later":"added by a newer version","Marks":[]})");
    EXPECT_EQ(store->LoadJsonStrict<Note>("Notes").Id, 5);
}

TEST_F(LocalStoreTest, UnserializableDataFailsNamingTheFile) {
    try {
        // The single byte FF is not valid UTF-8, so it cannot be written as JSON text.
        store->SaveJson("Notes", Note{1, "\xff", {}});
        FAIL();
    } catch (const LocalStoreError& e) {
        EXPECT_TRUE(StartsWith(e.what(), "Zlyhal serialize Notes: ")) << e.what();
    }
    // Serializing fails inside the call, before there is anything to write, so no file appears
    // even in the default mode.
    EXPECT_FALSE(store->Lookup("Notes"));
}

// Synchronous mode: the write fails in the call, naming the temporary file it could not make.
TEST_F(LocalStoreTest, FailedWriteNamesTheTemporaryFileAndKeepsTheOldFile) {
    store->SetWriteMode(LocalStoreExtension::WriteMode::Synchronous);
    store->SaveTxt("Cards", "old");
    // A directory where the temporary file should go makes opening it fail.
    std::filesystem::create_directory(data / "Cards.tmp");
    try {
        store->SaveTxt("Cards", "new");
        FAIL();
    } catch (const LocalStoreError& e) {
        EXPECT_TRUE(StartsWith(
            e.what(), "Write IOException: " + (data / "Cards.tmp").string() + ", Is a directory"))
            << e.what();
    }
    // The target is replaced only once its temporary file is complete, so a failure at that first
    // step leaves the old content.
    EXPECT_EQ(store->LoadText("Cards"), "old");
}

TEST_F(LocalStoreTest, ReplacingAFileThatIsADirectoryNamesTheFile) {
    store->SetWriteMode(LocalStoreExtension::WriteMode::Synchronous);
    // Here the temporary file can be written and the failure comes when it should replace the
    // directory. That is why the message names Cards and not Cards.tmp.
    std::filesystem::create_directory(data / "Cards");
    try {
        store->SaveTxt("Cards", "new");
        FAIL();
    } catch (const LocalStoreError& e) {
        EXPECT_TRUE(StartsWith(e.what(), "Write IOException: " + (data / "Cards").string() + ", "))
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(data / "Cards"));
    // The finished temporary file is cleaned up after the failed replacement.
    EXPECT_FALSE(std::filesystem::exists(data / "Cards.tmp"));
}

TEST_F(LocalStoreTest, ReplacesAnExistingFile) {
    // Longer than the new text, so writing over it in place would leave a tail of the old content.
    Write("Notes", "a much longer old content");
    store->SaveTxt("Notes", "short");
    EXPECT_EQ(store->LoadText("Notes"), "short");
    // The zero byte would cut the data short if it were handled as a C string.
    store->SaveBytes("Raw", {0, 1, 255});
    EXPECT_EQ(store->LoadBytes("Raw"), (std::vector<std::uint8_t>{0, 1, 255}));
}

TEST_F(LocalStoreTest, LookupAndDelete) {
    EXPECT_FALSE(store->Lookup("Notes"));
    store->Delete("Notes");  // absent: nothing happens
    EXPECT_FALSE(store->Lookup("Notes"));
    store->SaveTxt("Notes", "x");
    // True straight after the save, whether or not the write has reached the disk yet.
    EXPECT_TRUE(store->Lookup("Notes"));
    store->Delete("Notes");
    EXPECT_FALSE(store->Lookup("Notes"));
    // Lets a write that is still queued happen before the folder is checked; without it the test
    // could pass too early.
    store->Flush();
    EXPECT_FALSE(std::filesystem::exists(data / "Notes"))
        << "a pending write must not bring it back";
}

TEST_F(LocalStoreTest, BinaryRoundTrip) {
    // The value comes first and the name second, the reverse of SaveJson.
    store->SaveBinary(Note{9, "bin", {4}}, "Blob");
    const std::optional<Note> back = store->LoadBinary<Note>("Blob");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Id, 9);
    EXPECT_EQ(back->Marks, (std::vector<int>{4}));
    // An absent file gives an empty optional here, not a default Note.
    EXPECT_FALSE(store->LoadBinary<Note>("Missing"));
}

TEST_F(LocalStoreTest, NamesThatLeaveTheDataFolderOrAreTheStoresOwnAreRefused) {
    platform::LogCapture log;
    // Some names step out of the folder or contain a separator of either kind; "Cards.tmp" and
    // "Backups" would collide with the store's own temporary files and backup folder.
    const std::vector<std::string> names = {"../Escaped", "sub/File",  "",       "..",
                                            "a\\b",       "Cards.tmp", "Backups"};
    for (const std::string& name : names) {
        // A refused save does not throw; it writes nothing and logs.
        store->SaveTxt(name, "x");
        EXPECT_EQ(store->LoadText(name), "");
        EXPECT_FALSE(store->Lookup(name));
    }
    // A NUL would cut the name short at the system call: "Notes" must not answer for it.
    store->SaveTxt("Notes", "x");
    // The explicit length of 7 keeps the NUL and the x: five letters, the NUL and one more.
    EXPECT_FALSE(store->Lookup(std::string("Notes\0x", 7)));
    store->Flush();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Escaped"));
    EXPECT_EQ(DataEntries(), (std::vector<std::string>{"Notes"}));
    // At least one refusal for each name. Three calls are made with each, and the test leaves open
    // how many of them log.
    EXPECT_GE(log.Count("refused the file name"), static_cast<int>(names.size()));
}

TEST_F(LocalStoreTest, FailingReadIsTriedThreeTimesThenReadsAsDefault) {
    // Reading /proc/self/mem from offset 0 fails with an input/output error.
    std::error_code ec;
    std::filesystem::create_symlink("/proc/self/mem", data / "Currencies", ec);
    // Checks that the link can be opened at all, since the case depends on the read failing and
    // not the open.
    std::FILE* probe = std::fopen((data / "Currencies").c_str(), "rb");
    if (ec || !probe)
        GTEST_SKIP() << "no unreadable file available here";
    std::fclose(probe);
    platform::LogCapture log;
    EXPECT_EQ(store->LoadText("Currencies"), "");
    // One wait for each attempt, the last one included.
    EXPECT_EQ(waits, LocalStoreExtension::READ_ATTEMPTS);
    EXPECT_FALSE(store->LoadBytes("Currencies"));
    EXPECT_EQ(store->LoadJson<Note>("Currencies").Text, "default");
    // LoadText, LoadBytes and LoadJson have each used up their own attempts; no failure is
    // remembered between calls.
    EXPECT_EQ(waits, 3 * LocalStoreExtension::READ_ATTEMPTS);
    try {
        // Defaults returned here could later be saved over a file that was only unreadable for a
        // moment, so the strict load throws.
        store->LoadJsonStrict<Note>("Currencies");
        FAIL() << "an unreadable player file must not read as the defaults";
    } catch (const LocalStoreError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Read failed: " + (data / "Currencies").string() + ", Input/output error");
    }
}

// Things that are not player files, each with what makes it one and the reason it is refused.
struct DamageCase {
    // Chooses the branch in Make and also names the test, so the two must be kept in step.
    const char* name;
    const char* reason;
};

class LocalStoreDamageTest : public LocalStoreTest, public testing::WithParamInterface<DamageCase> {
protected:
    // False when this machine cannot make the case.
    bool Make(const std::filesystem::path& p_path) {
        const std::string kind = GetParam().name;
        std::error_code ec;
        // Opening a FIFO for reading normally blocks until a writer comes, so the store has to
        // find out the type before it waits on one.
        if (kind == "fifo")
            return ::mkfifo(p_path.c_str(), 0644) == 0;
        // Reading /dev/zero has no end. The link is followed, so the expected reason speaks of a
        // character device and not of a link.
        if (kind == "device_link") {
            std::filesystem::create_symlink("/dev/zero", p_path, ec);
            return !ec;
        }
        if (kind == "directory")
            return std::filesystem::create_directory(p_path, ec);
        if (kind == "oversized") {
            // Whitespace around a valid record: only its size is wrong.
            std::string text = "{\"Id\":1}";
            // One byte above the cap. JSON allows trailing spaces, so the content would parse if
            // the size were accepted.
            text.resize(LocalStoreExtension::MAX_FILE_BYTES + 1, ' ');
            testing_support::WriteFile(p_path, text);
            return true;
        }
        // An unknown name makes the test skip itself rather than fail.
        return false;
    }
};

TEST_P(LocalStoreDamageTest, IsRefusedWithoutWaitingAndLeftUntouched) {
    const std::filesystem::path path = data / "Level";
    if (!Make(path))
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
    // Taken before any load and compared at the end, to show that none of them changed the entry.
    const std::string before = Fingerprint(path);
    platform::LogCapture log;
    try {
        store->LoadJsonStrict<Note>("Level");
        FAIL() << "a player file that is not a regular file of a sane size must stop start-up";
    } catch (const LocalStoreError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Read failed: " + path.string() + ", " + GetParam().reason);
    }
    // The tolerant loads read nothing, and say why.
    EXPECT_EQ(store->LoadText("Level"), "");
    EXPECT_FALSE(store->LoadBytes("Level"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "not reading " + path.string()));
    // Trying again cannot change what kind of file this is, unlike an input/output error.
    EXPECT_EQ(waits, 0) << "a refusal is not retried";
    store->Flush();
    EXPECT_EQ(Fingerprint(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalStoreDamageTest,
    testing::Values(DamageCase{"fifo", "not a regular file (a FIFO)"},
                    DamageCase{"device_link", "not a regular file (a character device)"},
                    DamageCase{"directory", "not a regular file (a directory)"},
                    DamageCase{"oversized", "larger than the 4 MiB a player file may hold"}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(LocalStoreTest, AFileOfExactlyTheCapLoads) {
    std::string text = "{\"Id\":2}";
    // Exactly the cap is allowed; the oversized case with one byte more is refused.
    text.resize(LocalStoreExtension::MAX_FILE_BYTES, ' ');
    Write("Level", text);
    EXPECT_EQ(store->LoadJsonStrict<Note>("Level").Id, 2);
}

TEST_F(LocalStoreTest, StartUpRemovesStaleTemporaryFilesOnly) {
    // Stands for a write that was cut off: the unfinished text is in the temporary file and the
    // real file is whole.
    Write("Cards.tmp", "{\"Cards\":[");
    Write("Cards", "kept");
    std::filesystem::create_directories(data / "Backups");
    Write("Backups/Level.1.tmp", "half");
    Write("Backups/Level.1", "kept too");
    // This directory and the link below carry the temporary suffix but are not regular files, so
    // the sweep must leave them alone.
    std::filesystem::create_directory(data / "Level.tmp");
    std::filesystem::create_symlink(data / "Cards", data / "Link.tmp");
    platform::LogCapture log;
    bool done = false;
    store->Initialize([&] { done = true; }, [](const std::string&) { FAIL(); });
    EXPECT_TRUE(done);
    EXPECT_EQ(DataEntries(),
              (std::vector<std::string>{"Backups", "Cards", "Level.tmp", "Link.tmp"}));
    // The sweep goes into Backups as well and spares the finished backup there.
    EXPECT_FALSE(std::filesystem::exists(data / "Backups/Level.1.tmp"));
    EXPECT_EQ(Read("Cards"), "kept");
    EXPECT_EQ(Read("Backups/Level.1"), "kept too");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, (data / "Cards.tmp").string()));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, (data / "Backups/Level.1.tmp").string()));

    // The directory in the way is named by the save it blocks.
    store->SetWriteMode(LocalStoreExtension::WriteMode::Synchronous);
    try {
        // Level needs Level.tmp, where the directory left by the sweep still stands.
        store->SaveTxt("Level", "{}");
        FAIL();
    } catch (const LocalStoreError& e) {
        EXPECT_TRUE(StartsWith(e.what(), "Write IOException: " + (data / "Level.tmp").string()))
            << e.what();
    }
}

TEST(LocalStoreRelativeFolderTest, MessagesCarryTheFullPathOfARelativeDataFolder) {
    testing_support::TempFolder folder;
    // The engine gets this relative form while the test writes through the folder's own path; both
    // lead to the same place.
    const auto relative = std::filesystem::relative(folder.Path(), std::filesystem::current_path());
    ASSERT_TRUE(relative.is_relative());
    platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, relative, 1, true});
    auto& store = engine.CreateObject("Store").AddComponent<LocalStoreExtension>();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(folder.Path() / "Level") << "{broken";
    try {
        store.LoadJson<Note>("Level");
        FAIL();
    } catch (const LocalStoreError& e) {
        const std::string expected =
            "Parse failed: " + (std::filesystem::absolute(relative) / "Level").string() + ", ";
        EXPECT_TRUE(StartsWith(e.what(), expected)) << e.what();
    }
    store.SaveTxt("Cards", "x");
    EXPECT_EQ(store.LoadText("Cards"), "x");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Cards"));
}

TEST(LocalStoreUnwritableTest, WriteIntoAFolderThatCannotBeWrittenFailsWithTheFullPath) {
    testing_support::TempFolder folder;
    // A regular file as the parent makes the folder impossible to create for any user, which
    // permission bits would not do for root.
    std::ofstream(folder.Path() / "file") << "x";
    const auto data = folder.Path() / "file" / "data";
    platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, data, 1, true});
    auto& store = engine.CreateObject("Store").AddComponent<LocalStoreExtension>();
    // The error has to be thrown by SaveTxt itself for the catch below to see it.
    store.SetWriteMode(LocalStoreExtension::WriteMode::Synchronous);
    try {
        store.SaveTxt("Level", "{}");
        FAIL();
    } catch (const LocalStoreError& e) {
        const std::string expected = "Write IOException: " + (data / "Level.tmp").string() + ", ";
        EXPECT_TRUE(StartsWith(e.what(), expected)) << e.what();
    }
}

}  // namespace
}  // namespace game
