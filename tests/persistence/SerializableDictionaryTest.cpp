/*
 * Tests a map that is stored as a list of keys and a list of values. OnBeforeSerialize fills the
 * lists from the map and OnAfterDeserialize rebuilds the map from them; the tests call both by
 * hand, around the platform's own serializing.
 */
#include "persistence/SerializableDictionary.h"

#include <gtest/gtest.h>

#include "platform/Json.h"
#include "platform/Log.h"

namespace game {
namespace {

using Dictionary = SerializableDictionary<std::string, int>;

TEST(SerializableDictionaryTest, PairsTravelAsTwoParallelLists) {
    Dictionary dictionary;
    dictionary["b"] = 2;
    dictionary["a"] = 1;
    dictionary.OnBeforeSerialize();
    const std::string text = platform::Serialize(dictionary);
    // The key b went in first but a is written first: the lists follow key order.
    EXPECT_EQ(text, R"({"_keys":["a","b"],"_values":[1,2]})");

    Dictionary back = platform::Deserialize<Dictionary>(text);
    back.OnAfterDeserialize();
    EXPECT_EQ(back, dictionary);
}

TEST(SerializableDictionaryTest, SerialisingAgainReflectsTheMapNow) {
    Dictionary dictionary;
    dictionary["a"] = 1;
    dictionary.OnBeforeSerialize();
    dictionary.erase("a");
    dictionary["c"] = 3;
    // The lists still hold a from the first call, so they must be replaced, not added to.
    dictionary.OnBeforeSerialize();
    EXPECT_EQ(platform::Serialize(dictionary), R"({"_keys":["c"],"_values":[3]})");
}

TEST(SerializableDictionaryTest, UnpairedAndRepeatedEntriesAreDroppedWithAWarning) {
    platform::LogCapture log;
    Dictionary uneven =
        platform::Deserialize<Dictionary>(R"({"_keys":["a","b","c"],"_values":[1,2]})");
    uneven.OnAfterDeserialize();
    // Pairing ends with the shorter list, so c is dropped.
    EXPECT_EQ(uneven, (Dictionary{{"a", 1}, {"b", 2}}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "3 keys but 2 values"));

    Dictionary repeated =
        platform::Deserialize<Dictionary>(R"({"_keys":["a","a"],"_values":[1,2]})");
    repeated.OnAfterDeserialize();
    // The first of two equal keys wins: a stays 1.
    EXPECT_EQ(repeated, (Dictionary{{"a", 1}}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "1 repeated keys dropped"));
}

}  // namespace
}  // namespace game
