/*
 * Puts JSON values through the serializer's three byte formats and back, and checks that bytes
 * which are damaged, nested too deep or written in another format end in a SerializationError
 * rather than a wrong value. The cases that concern all formats loop over one shared table, so the
 * same demands are made of the binary, JSON and node forms. The node form, which is made of text
 * lines, also has a list of malformed inputs of its own.
 */
#include "persistence/ObjectSerializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

using platform::Json;

constexpr SerializationFormat kFormats[] = {SerializationFormat::Binary, SerializationFormat::JSON,
                                            SerializationFormat::Nodes};

// Copies exactly the characters of the text, with no terminating zero, so an empty text gives an
// empty vector.
std::vector<std::uint8_t> Bytes(const std::string& p_text) {
    return std::vector<std::uint8_t>(p_text.begin(), p_text.end());
}

TEST(ObjectSerializerTest, EveryFormatReadsBackWhatItWrote) {
    Json value = Json::object();
    // The node form puts tabs between fields and ends an entry with a newline, so a text holding
    // both comes back whole only if it is escaped.
    value["text"] = "tab\there, line\nbreak, \"quoted\", zażółć";
    value[""] = "an empty name";
    // No single 64-bit integer type holds both this value and the next, so signed and unsigned
    // numbers have to be told apart.
    value["min"] = std::numeric_limits<std::int64_t>::min();
    value["max"] = std::numeric_limits<std::uint64_t>::max();
    value["tenth"] = 0.1;
    value["flags"] = Json::array({true, false, nullptr});
    value["nested"] = Json::parse(R"({"list":[[1,2],[],{"k":"v"}],"empty":{}})");
    for (SerializationFormat format : kFormats) {
        const auto bytes = ObjectSerializer::Serialize(value, format);
        EXPECT_EQ(ObjectSerializer::Deserialize(bytes, format), value)
            << ObjectSerializer::FormatName(format);
    }
}

TEST(ObjectSerializerTest, BytesOfOneFormatDoNotReadInAnother) {
    const Json value = Json::parse(R"({"Progress":{"level":3}})");
    for (SerializationFormat written : kFormats) {
        const auto bytes = ObjectSerializer::Serialize(value, written);
        for (SerializationFormat read : kFormats) {
            // Three formats give nine pairs; the three matching ones are skipped and six must
            // throw.
            if (read != written) {
                EXPECT_THROW(ObjectSerializer::Deserialize(bytes, read), SerializationError)
                    << ObjectSerializer::FormatName(written) << " read as "
                    << ObjectSerializer::FormatName(read);
            }
        }
    }
}

TEST(ObjectSerializerTest, DamagedNodeFormIsRefused) {
    // An entry is one newline-ended line: its kind, its name as a quoted literal and, for a plain
    // value, the data, with tabs between. An array or node stays open until an end line of its own
    // kind, and elements of an array have empty names.
    const char* cases[] = {
        "",                                                          // no value
        "Integer\t\"\"\t1",                                          // last line not ended
        "StartOfNode\t\"\"\n",                                       // not closed
        "EndOfNode\n",                                               // closes nothing
        "StartOfArray\t\"\"\nEndOfNode\n",                           // closes the wrong kind
        "StartOfArray\t\"\"\nInteger\t\"x\"\t1\nEndOfArray\n",       // named list element
        "StartOfNode\t\"\"\nNull\t\"a\"\nNull\t\"a\"\nEndOfNode\n",  // a name twice
        "Integer\t\"\"\t1\nInteger\t\"\"\t2\n",                      // two values at the top
        "Integer\t\"\"\t1.5\n",                                      // not an integer
        "UnsignedInteger\t\"\"\t-1\n",
        "Boolean\t\"\"\tyes\n",
        "String\t\"\"\tunquoted\n",
        "String\tname\t\"x\"\n",  // name not a literal
        "Integer\t\"\"\n",        // no data
        "Null\t\"\"\tdata\n",
        "Widget\t\"\"\t1\n",  // unknown entry
    };
    for (const char* text : cases) {
        EXPECT_THROW(ObjectSerializer::Deserialize(Bytes(text), SerializationFormat::Nodes),
                     SerializationError)
            << text;
    }
}

TEST(ObjectSerializerTest, ValuesNestedTooDeepAreRefusedInEveryFormat) {
    const int depth = ObjectSerializer::MAX_DEPTH + 1;
    // An empty array already counts as one level and the loop wraps it MAX_DEPTH times, which
    // makes MAX_DEPTH + 1 levels in all.
    Json deep = Json::array();
    for (int i = 1; i < depth; ++i)
        deep = Json::array({deep});
    // Without the outermost array exactly MAX_DEPTH levels remain, so the two values lie on either
    // side of the limit.
    Json fits = deep[0];
    for (SerializationFormat format : kFormats) {
        const std::string name(ObjectSerializer::FormatName(format));
        EXPECT_NO_THROW(
            ObjectSerializer::Deserialize(ObjectSerializer::Serialize(fits, format), format))
            << name;
        // Writing and reading both happen inside the check, so it holds whichever of the two
        // refuses the value.
        EXPECT_THROW(
            ObjectSerializer::Deserialize(ObjectSerializer::Serialize(deep, format), format),
            SerializationError)
            << name;
    }
}

TEST(ObjectSerializerTest, TextsThatAreNotUtf8CannotBeWrittenAsText) {
    // The bytes ff and fe occur nowhere in valid UTF-8.
    const Json value = {{"bad", std::string("\xff\xfe")}};
    EXPECT_THROW(ObjectSerializer::Serialize(value, SerializationFormat::JSON), SerializationError);
    EXPECT_THROW(ObjectSerializer::Serialize(value, SerializationFormat::Nodes),
                 SerializationError);
    // The binary form returns the same bytes, so it can carry texts that the other two refuse.
    EXPECT_EQ(ObjectSerializer::Deserialize(
                  ObjectSerializer::Serialize(value, SerializationFormat::Binary),
                  SerializationFormat::Binary),
              value);
}

}  // namespace
}  // namespace game
