#pragma once
// The object serialiser's three formats for JSON-shaped values (snapshots and maps of them):
//
//   Binary  CBOR
//   JSON    compact JSON text
//   Nodes   one node per line: "<entry>\t<name>[\t<data>]", names and texts as JSON string
//           literals, entries StartOfNode / EndOfNode, StartOfArray / EndOfArray, String,
//           Integer, UnsignedInteger, FloatingPoint, Boolean, Null
//
// Bytes written in one format cannot be read in another.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace game {

enum class SerializationFormat { Binary, JSON, Nodes };

// Bytes that are not a value in the format, or a value the format cannot hold.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ObjectSerializer {
public:
    // Values nested deeper than this are refused when read, so that nothing read can overflow
    // the stack when written again.
    static constexpr int MAX_DEPTH = 128;

    static std::vector<std::uint8_t> Serialize(const platform::Json& p_value,
                                               SerializationFormat p_format);
    static platform::Json Deserialize(std::span<const std::uint8_t> p_bytes,
                                      SerializationFormat p_format);
    static std::string_view FormatName(SerializationFormat p_format);
};

}  // namespace game
