#include "persistence/LocalStoreExtension.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

struct Note {
    int Id = 0;
    std::string Text = "default";
    std::vector<int> Marks;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Id", &Note::Id),
                               platform::Field("Text", &Note::Text),
                               platform::Field("Marks", &Note::Marks));
    }
};

class LocalStoreTest : public testing::Test {
protected:
    LocalStoreTest() {
        data = folder.Path() / "data";
        std::filesystem::create_directories(data);
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, data, 1, true});
        store = &engine->CreateObject("Store").AddComponent<LocalStoreExtension>();
        store->SetRetryWait([this] { ++waits; });
    }

    void Write(const std::string& p_name, const std::string& p_text) {
        testing_support::WriteFile(data / p_name, p_text);
    }
    std::string Read(const std::string& p_name) { return testing_support::ReadFile(data / p_name); }
    std::vector<std::string> DataEntries() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testing_support::TempFolder folder;
    std::filesystem::path data;
    std::unique_ptr<platform::Engine> engine;
    LocalStoreExtension* store = nullptr;
    int waits = 0;
};

TEST_F(LocalStoreTest, InitializeCompletesAtOnce) {
    bool done = false;
    store->Initialize([&] { done = true; }, [](const std::string&) { FAIL(); });
    EXPECT_TRUE(done);
}

TEST_F(LocalStoreTest, AbsentFileLoadsAsDefaultAndCreatesNothing) {
    const Note note = store->LoadJson<Note>("Notes");
    EXPECT_EQ(note.Text, "default");
    EXPECT_EQ(store->LoadText("Notes"), "");
    EXPECT_FALSE(store->LoadBytes("Notes"));
    EXPECT_TRUE(DataEntries().empty());
    EXPECT_EQ(waits, 0);
}

TEST_F(LocalStoreTest, EmptyFileLoadsAsDefault) {
    Write("Notes", "");
    EXPECT_EQ(store->LoadJson<Note>("Notes").Text, "default");
}

TEST_F(LocalStoreTest, SaveThenLoadGivesEqualFieldsInCompactJson) {
    store->SaveJson("Notes", Note{3, "hi", {1, 2}});
    EXPECT_EQ(Read("Notes"), R"({"Id":3,"Text":"hi","Marks":[1,2]})");
    const Note back = store->LoadJson<Note>("Notes");
    EXPECT_EQ(back.Id, 3);
    EXPECT_EQ(back.Text, "hi");
    EXPECT_EQ(back.Marks, (std::vector<int>{1, 2}));
    EXPECT_EQ(DataEntries(), (std::vector<std::string>{"Notes"})) << "no temporary file left";
}

TEST_F(LocalStoreTest, TextThatIsNotJsonFailsWithTheFullPath) {
    for (const char* text : {"{broken", "[1,2,3]", "\"text\""}) {
        Write("Notes", text);
        try {
            store->LoadJson<Note>("Notes");
            FAIL() << text;
        } catch (const LocalStoreError& e) {
            const std::string expected = "Parse failed: " + (data / "Notes").string() + ", ";
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
        EXPECT_EQ(Read("Notes"), text) << "the file is left as it is";
    }
}

TEST_F(LocalStoreTest, UnserializableDataFailsNamingTheFile) {
    try {
        store->SaveJson("Notes", Note{1, "\xff", {}});
        FAIL();
    } catch (const LocalStoreError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Zlyhal serialize Notes: ", 0), 0u) << e.what();
    }
    EXPECT_FALSE(store->Lookup("Notes"));
}

TEST_F(LocalStoreTest, FailedWriteKeepsTheOldFileWhole) {
    store->SaveTxt("Cards", "old");
    // The temporary sibling cannot be created, so the write fails before touching "Cards".
    std::filesystem::create_directory(data / "Cards.tmp");
    try {
        store->SaveTxt("Cards", "new");
        FAIL();
    } catch (const LocalStoreError& e) {
        const std::string expected = "Write IOException: " + (data / "Cards").string() + ", ";
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    EXPECT_EQ(store->LoadText("Cards"), "old");
}

TEST_F(LocalStoreTest, ReplacesAnExistingFile) {
    Write("Notes", "a much longer old content");
    store->SaveTxt("Notes", "short");
    EXPECT_EQ(Read("Notes"), "short");
    store->SaveBytes("Raw", {0, 1, 255});
    EXPECT_EQ(store->LoadBytes("Raw"), (std::vector<std::uint8_t>{0, 1, 255}));
}

TEST_F(LocalStoreTest, LookupAndDelete) {
    EXPECT_FALSE(store->Lookup("Notes"));
    store->Delete("Notes");  // absent: nothing happens
    EXPECT_FALSE(store->Lookup("Notes"));
    store->SaveTxt("Notes", "x");
    EXPECT_TRUE(store->Lookup("Notes"));
    store->Delete("Notes");
    EXPECT_FALSE(store->Lookup("Notes"));
}

TEST_F(LocalStoreTest, BinaryRoundTrip) {
    store->SaveBinary(Note{9, "bin", {4}}, "Blob");
    const std::optional<Note> back = store->LoadBinary<Note>("Blob");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Id, 9);
    EXPECT_EQ(back->Marks, (std::vector<int>{4}));
    EXPECT_FALSE(store->LoadBinary<Note>("Missing"));
}

TEST_F(LocalStoreTest, NamesThatLeaveTheDataFolderAreRefused) {
    platform::LogCapture log;
    for (const std::string name : {"../Escaped", "sub/File", "", "..", "a\\b"}) {
        store->SaveTxt(name, "x");
        EXPECT_EQ(store->LoadText(name), "");
        EXPECT_FALSE(store->Lookup(name));
    }
    // A NUL would cut the name short at the system call: "Notes" must not answer for it.
    store->SaveTxt("Notes", "x");
    EXPECT_FALSE(store->Lookup(std::string("Notes\0x", 7)));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Escaped"));
    EXPECT_EQ(DataEntries(), (std::vector<std::string>{"Notes"}));
    EXPECT_GE(log.Count("refused the file name"), 5);
}

TEST_F(LocalStoreTest, FailingReadIsTriedThreeTimesThenReadsAsDefault) {
    // Reading /proc/self/mem from offset 0 fails with an input/output error.
    std::error_code ec;
    std::filesystem::create_symlink("/proc/self/mem", data / "Currencies", ec);
    std::FILE* probe = std::fopen((data / "Currencies").c_str(), "rb");
    if (ec || !probe)
        GTEST_SKIP() << "no unreadable file available here";
    std::fclose(probe);
    platform::LogCapture log;
    EXPECT_EQ(store->LoadText("Currencies"), "");
    EXPECT_EQ(waits, LocalStoreExtension::READ_ATTEMPTS);
    EXPECT_FALSE(store->LoadBytes("Currencies"));
    EXPECT_EQ(store->LoadJson<Note>("Currencies").Text, "default");
    EXPECT_EQ(waits, 3 * LocalStoreExtension::READ_ATTEMPTS);
    try {
        store->LoadJsonStrict<Note>("Currencies");
        FAIL() << "an unreadable player file must not read as the defaults";
    } catch (const LocalStoreError& e) {
        EXPECT_EQ(std::string(e.what()), "Read failed: " + (data / "Currencies").string());
    }
}

TEST_F(LocalStoreTest, StrictLoadReadsLikeLoadJsonOtherwise) {
    EXPECT_EQ(store->LoadJsonStrict<Note>("Notes").Text, "default");
    Write("Notes", "\xEF\xBB\xBF{\"Id\":4}");
    EXPECT_EQ(store->LoadJsonStrict<Note>("Notes").Id, 4);
    Write("Notes", "nope");
    EXPECT_THROW(store->LoadJsonStrict<Note>("Notes"), LocalStoreError);
}

TEST(LocalStoreRelativeFolderTest, MessagesCarryTheFullPathOfARelativeDataFolder) {
    testing_support::TempFolder folder;
    const auto relative = std::filesystem::relative(folder.Path(), std::filesystem::current_path());
    ASSERT_TRUE(relative.is_relative());
    platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, relative, 1, true});
    auto& store = engine.CreateObject("Store").AddComponent<LocalStoreExtension>();
    std::ofstream(folder.Path() / "Level") << "{broken";
    try {
        store.LoadJson<Note>("Level");
        FAIL();
    } catch (const LocalStoreError& e) {
        const std::string expected =
            "Parse failed: " + (std::filesystem::absolute(relative) / "Level").string() + ", ";
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    store.SaveTxt("Cards", "x");
    EXPECT_EQ(store.LoadText("Cards"), "x");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Cards"));
}

TEST(LocalStoreUnwritableTest, WriteIntoAFolderThatCannotBeWrittenFailsWithTheFullPath) {
    testing_support::TempFolder folder;
    std::ofstream(folder.Path() / "file") << "x";
    const auto data = folder.Path() / "file" / "data";
    platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, data, 1, true});
    auto& store = engine.CreateObject("Store").AddComponent<LocalStoreExtension>();
    try {
        store.SaveTxt("Level", "{}");
        FAIL();
    } catch (const LocalStoreError& e) {
        const std::string expected = "Write IOException: " + (data / "Level").string() + ", ";
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace game
