/*
 * Checks file hashing, path confinement and the generation of a header of string constants against
 * real files on disk. The fixture gives each test its own folder under the system's temporary
 * directory, emptied before the test and removed after it, so no test sees another's files. Log
 * captures count the messages that refused paths and duplicate names leave behind.
 */
#include "common/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/ConstCollectionGenerator.h"
#include "platform/Log.h"
#include "support/Files.h"

namespace game {
namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("zd-fileutils-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever a run that ended before TearDown left under the same name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path Write(const std::string& p_name, const std::string& p_bytes) {
        const auto path = folder / p_name;
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the path is returned. Binary mode keeps newline translation from changing
        // what gets hashed.
        std::ofstream(path, std::ios::binary) << p_bytes;
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(FileUtilsTest, Sha1OfKnownContents) {
    EXPECT_EQ(FileUtils::SHA1Checksum(Write("empty", "")),
              "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(FileUtils::SHA1Checksum(Write("abc", "abc")),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Larger than one read buffer.
    EXPECT_EQ(FileUtils::SHA1Checksum(Write("million", std::string(1'000'000, 'a'))),
              "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    std::istringstream stream("abc");
    EXPECT_EQ(FileUtils::SHA1Checksum(stream), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(FileUtilsTest, Sha1OfAMissingFileIsMissing) {
    EXPECT_EQ(FileUtils::SHA1Checksum(folder / "nothing"), std::nullopt);
    EXPECT_EQ(FileUtils::SHA1Checksum(folder), std::nullopt) << "a folder is not a file";
}

TEST_F(FileUtilsTest, PersistentPathsStayInsideTheDataFolder) {
    EXPECT_EQ(FileUtils::GetPersistentPath(folder, "Currencies"), folder / "Currencies");
    EXPECT_EQ(FileUtils::GetPersistentPath(folder, "sub/file"), folder / "sub/file");
    platform::LogCapture log;
    // An absolute right operand replaces the left one in a path join, so joining alone would give
    // /etc/passwd itself.
    EXPECT_EQ(FileUtils::GetPersistentPath(folder, "/etc/passwd"), std::filesystem::path());
    EXPECT_EQ(FileUtils::GetPersistentPath(folder, "../outside"), std::filesystem::path());
    EXPECT_EQ(log.Count("outside the data folder"), 2);
}

TEST(ConstCollectionGeneratorTest, ConstantNames) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An underscore goes before every capital but a leading one, so URLPath becomes U_R_L_PATH.
    // Digits start no new word: aB1c splits before B only.
    for (const Case& c :
         {Case{"FooBar", "FOO_BAR"}, Case{"URLPath", "U_R_L_PATH"}, Case{"tower", "TOWER"},
          Case{"Tower", "TOWER"}, Case{"", ""}, Case{"aB1c", "A_B1C"}}) {
        EXPECT_EQ(ConstCollectionGenerator::AddToCollection(c.text), c.expected) << c.text;
    }
}

TEST_F(FileUtilsTest, GeneratesAHeaderOfConstants) {
    platform::LogCapture log;
    // The repeated EnemyWave is logged, not treated as a failure, so the call still returns true.
    ASSERT_TRUE(ConstCollectionGenerator::CreateFile(folder, "Sheet",
                                                     {"EnemyWave", "Say \"hi\"", "EnemyWave"}));
    const std::string header = testing_support::ReadFile(folder / "SheetCollection.h");
    EXPECT_NE(header.find("struct SheetCollection {"), std::string::npos);
    EXPECT_NE(header.find("static constexpr const char* ENEMY_WAVE = \"EnemyWave\";"),
              std::string::npos);
    // A blank or a quote becomes one underscore each in the name, which gives SAY__HI_, while the
    // value keeps its quotes, escaped for C++.
    EXPECT_NE(header.find("SAY__HI_ = \"Say \\\"hi\\\"\";"), std::string::npos) << header;
    EXPECT_EQ(log.Count("Duplicate constant name ENEMY_WAVE"), 1);

    EXPECT_FALSE(ConstCollectionGenerator::CreateFile(folder, "../Escape", {"A"}));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "EscapeCollection.h"));
}

}  // namespace
}  // namespace game
