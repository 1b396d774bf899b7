/*
 * Checks the JSON text form of records whose members are listed by a static Fields() table, going
 * from value to text and back. Inner and Outer supply the tables, and Outer nests Inner both
 * directly and in a vector, so one value takes the writer and reader through scalars, records,
 * lists and maps. Reading is lenient about single members, which fall back to their defaults, but
 * strict about the text as a whole, which must be one JSON object.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Inner {
    int Id = 0;
    std::string Label = "none";

    static constexpr auto Fields() {
        return std::make_tuple(Field("Id", &Inner::Id), Field("Label", &Inner::Label));
    }
};

struct Outer {
    bool Enabled = false;
    float Scale = 1.5f;
    std::int64_t Stamp = 0;
    Inner Single;
    std::vector<Inner> List;
    std::map<int, std::string> Names;
    int NotSaved = 42;  // not in the table

    static constexpr auto Fields() {
        return std::make_tuple(Field("Enabled", &Outer::Enabled), Field("Scale", &Outer::Scale),
                               Field("Stamp", &Outer::Stamp), Field("Single", &Outer::Single),
                               Field("List", &Outer::List), Field("Names", &Outer::Names));
    }
};

TEST(JsonTest, WritesCompactMembersInDeclaredOrder) {
    Outer value;
    value.Enabled = true;
    value.Stamp = 1700000000123;
    value.Single = {7, "seven"};
    value.List = {{1, "a"}, {2, "b"}};
    value.Names = {{3, "c"}};
    EXPECT_EQ(
        Serialize(value),
        R"({"Enabled":true,"Scale":1.5,"Stamp":1700000000123,"Single":{"Id":7,"Label":"seven"},)"
        R"("List":[{"Id":1,"Label":"a"},{"Id":2,"Label":"b"}],"Names":{"3":"c"}})");
}

TEST(JsonTest, RoundTripGivesEqualFields) {
    Outer value;
    value.Scale = -0.25f;
    value.List = {{5, "x"}};
    value.Names = {{-1, "minus"}, {10, "ten"}};
    const Outer back = Deserialize<Outer>(Serialize(value));
    // Outer has no equality operator, so the two texts are compared; NotSaved is in neither text
    // and plays no part.
    EXPECT_EQ(Serialize(back), Serialize(value));
}

TEST(JsonTest, MissingOrMismatchedMembersKeepTheirDefaults) {
    // An integer is accepted for the float Scale, but a string is not taken as a bool, nor 1.5 as
    // an integer.
    const Outer value = Deserialize<Outer>(
        R"({"Enabled":"yes","Scale":2,"Stamp":1.5,"List":[{"Id":3},{"Id":"x"},7],)"
        R"("Single":{"Id":4294967296},"Names":{"q":"bad","2":"two"},"Unknown":1})");
    EXPECT_FALSE(value.Enabled);
    EXPECT_FLOAT_EQ(value.Scale, 2.0f);
    EXPECT_EQ(value.Stamp, 0);
    EXPECT_EQ(value.Single.Id, 0) << "out of range for 32 bits";
    // Unreadable elements still take their place in the list: {"Id":"x"} and the bare 7 each
    // become a default Inner, so three entries in give three out.
    ASSERT_EQ(value.List.size(), 3u);
    EXPECT_EQ(value.List[0].Id, 3);
    EXPECT_EQ(value.List[0].Label, "none");
    EXPECT_EQ(value.List[1].Id, 0);
    EXPECT_EQ(value.List[2].Id, 0);
    // Map keys are JSON strings read back as int: "2" becomes 2, while "q" has no int value and
    // its entry is dropped.
    EXPECT_EQ(value.Names, (std::map<int, std::string>{{2, "two"}}));
    EXPECT_EQ(value.NotSaved, 42);
}

TEST(JsonTest, TextThatIsNotARecordIsAnError) {
    EXPECT_THROW(Deserialize<Outer>("{oops"), JsonError);
    // Well-formed JSON, but an array where a record is needed.
    EXPECT_THROW(Deserialize<Outer>("[1,2]"), JsonError);
    EXPECT_THROW(Deserialize<Outer>("{} trailing"), JsonError);
}

TEST(JsonTest, InvalidUtf8CannotBeSerialized) {
    Inner value{1, std::string("\xff\xfe")};
    EXPECT_THROW(Serialize(value), nlohmann::json::exception);
}

}  // namespace
}  // namespace platform
