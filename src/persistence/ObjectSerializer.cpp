/*
 * Turns Json values into bytes and back in three formats. The JSON library handles the binary and
 * JSON forms, while the node form is a text of tab-separated lines, written here by recursion and
 * read back with an explicit stack. Library exceptions leave the public calls as
 * SerializationError, so callers need not know the library's types. Whatever the format, a value
 * that has been read must also pass a nesting limit before it is returned.
 */
#include "persistence/ObjectSerializer.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace game {
namespace {

using platform::Json;

// Node form ---------------------------------------------------------------------------------

std::string Literal(const std::string& p_text) {
    // Dumping adds quotes and escapes control characters, so a tab or line break inside a text
    // never appears raw. The reader relies on this when it splits the text at line breaks and
    // tabs.
    return Json(p_text).dump();  // throws on bytes that are not UTF-8
}

template <class N>
std::string NumberText(N p_number) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // and it ignores the locale: 0.1 becomes "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, p_number);
    if (error != std::errc())
        throw SerializationError("a number could not be written");
    return std::string(buffer, end);
}

// Appends one value and everything inside it. An unnamed map holding a = -1 becomes three lines:
// StartOfNode with "", Integer with "a" and -1, then EndOfNode. The library's number type selects
// the entry, so signed, unsigned and floating-point values keep their kind when read back.
void WriteNode(std::string& p_out, const std::string& p_name, const Json& p_value) {
    const std::string name = Literal(p_name);
    const auto line = [&](std::string_view p_entry, const std::string& p_data) {
        p_out.append(p_entry).append("\t").append(name).append("\t").append(p_data).append("\n");
    };
    switch (p_value.type()) {
        case Json::value_t::object:
            p_out.append("StartOfNode\t").append(name).append("\n");
            for (auto it = p_value.begin(); it != p_value.end(); ++it)
                WriteNode(p_out, it.key(), it.value());
            p_out.append("EndOfNode\n");
            return;
        case Json::value_t::array:
            p_out.append("StartOfArray\t").append(name).append("\n");
            // List elements are written with an empty name, which the reader insists on.
            for (const Json& element : p_value)
                WriteNode(p_out, std::string(), element);
            p_out.append("EndOfArray\n");
            return;
        case Json::value_t::string:
            line("String", Literal(p_value.get<std::string>()));
            return;
        case Json::value_t::number_integer:
            line("Integer", NumberText(p_value.get<std::int64_t>()));
            return;
        case Json::value_t::number_unsigned:
            line("UnsignedInteger", NumberText(p_value.get<std::uint64_t>()));
            return;
        case Json::value_t::number_float:
            line("FloatingPoint", NumberText(p_value.get<double>()));
            return;
        case Json::value_t::boolean:
            line("Boolean", p_value.get<bool>() ? "true" : "false");
            return;
        case Json::value_t::null:
            p_out.append("Null\t").append(name).append("\n");
            return;
        default:
            throw SerializationError("the node form holds no binary values");
    }
}

std::vector<std::string_view> SplitTabs(std::string_view p_line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = p_line.find('\t', start);
        // For the last part tab is npos, and the oversized count is cut to the rest of the line.
        // Two tabs in a row give an empty part, and an empty line gives one empty part, so the
        // result always has a first element.
        parts.push_back(p_line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return parts;
        start = tab + 1;
    }
}

std::string ReadLiteral(std::string_view p_token, int p_line) {
    // With exceptions switched off, malformed text yields a discarded value, which is not a string
    // either. Both cases therefore reach the one error below that carries the line number.
    Json text = Json::parse(p_token.begin(), p_token.end(), nullptr, false);
    if (!text.is_string())
        throw SerializationError("node line " + std::to_string(p_line) + ": not a text literal");
    return text.get<std::string>();
}

template <class N>
N ReadNumber(std::string_view p_token, int p_line) {
    N value{};
    const auto [end, error] =
        std::from_chars(p_token.data(), p_token.data() + p_token.size(), value);
    // The whole token must be used up: "12x" stops at the x and is refused. Numbers out of range
    // are refused too, as are a leading plus and a minus on an unsigned entry.
    if (p_token.empty() || error != std::errc() || end != p_token.data() + p_token.size())
        throw SerializationError("node line " + std::to_string(p_line) + ": not a number");
    return value;
}

Json ReadNodes(std::string_view p_text) {
    struct Open {
        Json value;
        std::string name;
    };
    // The lists and maps not yet closed, outermost first. Each keeps its own name until its end
    // line, when it is moved into its parent.
    std::vector<Open> open;
    std::optional<Json> root;
    int lineNumber = 0;
    const auto fail = [&](const std::string& p_what) -> void {
        throw SerializationError("node line " + std::to_string(lineNumber) + ": " + p_what);
    };
    // Puts a finished value where it belongs: into the innermost open list or map, or at the top
    // when none is open. Only one value may stand at the top.
    const auto attach = [&](std::string p_name, Json p_value) {
        if (open.empty()) {
            if (root)
                fail("a second value at the top");
            root = std::move(p_value);
            return;
        }
        Json& parent = open.back().value;
        if (parent.is_array()) {
            if (!p_name.empty())
                fail("a named element in a list");
            parent.push_back(std::move(p_value));
        } else {
            // Checked first because the assignment below would silently replace the earlier value.
            if (parent.contains(p_name))
                fail("the name \"" + p_name + "\" twice in one node");
            parent[p_name] = std::move(p_value);
        }
    };

    std::size_t pos = 0;
    while (pos < p_text.size()) {
        // Requiring a line break after the last line too reveals text that was cut off in the
        // middle of a line.
        const std::size_t newline = p_text.find('\n', pos);
        if (newline == std::string_view::npos)
            fail("the last line is not ended");
        const std::string_view line = p_text.substr(pos, newline - pos);
        pos = newline + 1;
        ++lineNumber;
        const std::vector<std::string_view> parts = SplitTabs(line);
        const std::string_view entry = parts[0];
        if (entry == "EndOfNode" || entry == "EndOfArray") {
            // The end must match the kind of the innermost open value: EndOfArray while a map is
            // innermost is refused, as is any end with nothing open.
            if (parts.size() != 1 || open.empty() ||
                open.back().value.is_array() != (entry == "EndOfArray"))
                fail("an end that closes nothing open");
            // Taken off the stack before attaching, so that attach finds the parent at the back
            // and not the value itself.
            Open done = std::move(open.back());
            open.pop_back();
            attach(std::move(done.name), std::move(done.value));
            continue;
        }
        if (parts.size() < 2)
            fail("no name");
        std::string name = ReadLiteral(parts[1], lineNumber);
        if (entry == "StartOfNode" || entry == "StartOfArray") {
            if (parts.size() != 2)
                fail("data after a start");
            // attach would notice this only at the closing line; testing here reports the line
            // where the second value starts.
            if (root && open.empty())
                fail("a second value at the top");
            // Tested before pushing, so the stack never holds more than MAX_DEPTH entries. Plain
            // values inside the deepest permitted list or map are still accepted.
            if (open.size() >= static_cast<std::size_t>(ObjectSerializer::MAX_DEPTH))
                fail("nested too deep");
            open.push_back(
                {entry == "StartOfNode" ? Json::object() : Json::array(), std::move(name)});
            continue;
        }
        if (entry == "Null") {
            if (parts.size() != 2)
                fail("data after a null");
            attach(std::move(name), Json());
            continue;
        }
        if (parts.size() != 3)
            fail("a value without its data");
        const std::string_view data = parts[2];
        if (entry == "String") {
            attach(std::move(name), Json(ReadLiteral(data, lineNumber)));
        } else if (entry == "Integer") {
            attach(std::move(name), Json(ReadNumber<std::int64_t>(data, lineNumber)));
        } else if (entry == "UnsignedInteger") {
            attach(std::move(name), Json(ReadNumber<std::uint64_t>(data, lineNumber)));
        } else if (entry == "FloatingPoint") {
            attach(std::move(name), Json(ReadNumber<double>(data, lineNumber)));
        } else if (entry == "Boolean") {
            if (data != "true" && data != "false")
                fail("a boolean that is neither true nor false");
            attach(std::move(name), Json(data == "true"));
        } else {
            // At most 32 characters of the unknown entry are quoted, which keeps the message short
            // when the input is not node text at all.
            fail("unknown entry \"" + std::string(entry.substr(0, 32)) + "\"");
        }
    }
    if (!open.empty())
        fail("a node or list is not closed");
    // Reached with empty input, as no line has set root; there is no line to name in the message.
    if (!root)
        throw SerializationError("no value");
    return std::move(*root);
}

// The deepest nesting of lists and maps, counted without recursion; stops past p_limit.
int Depth(const Json& p_value, int p_limit) {
    // Each entry pairs a value with the level it would have as a list or map. A plain number
    // counts 0, an empty list 1, and a list within a list 2.
    std::vector<std::pair<const Json*, int>> pending{{&p_value, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        // Copied out of the vector, because pop_back destroys the entry.
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        deepest = std::max(deepest, depth);
        if (deepest > p_limit)
            return deepest;
        for (const Json& child : *value)
            pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace

std::string_view ObjectSerializer::FormatName(SerializationFormat p_format) {
    switch (p_format) {
        case SerializationFormat::Binary:
            return "Binary";
        case SerializationFormat::JSON:
            return "JSON";
        case SerializationFormat::Nodes:
            return "Nodes";
    }
    // Reached only when the enum holds a number that is none of its named values.
    return "unknown";
}

std::vector<std::uint8_t> ObjectSerializer::Serialize(const Json& p_value,
                                                      SerializationFormat p_format) {
    try {
        switch (p_format) {
            case SerializationFormat::Binary:
                return Json::to_cbor(p_value);
            case SerializationFormat::JSON: {
                const std::string text = p_value.dump();
                return std::vector<std::uint8_t>(text.begin(), text.end());
            }
            case SerializationFormat::Nodes: {
                std::string text;
                WriteNode(text, std::string(), p_value);
                return std::vector<std::uint8_t>(text.begin(), text.end());
            }
        }
    } catch (const nlohmann::json::exception& e) {
        throw SerializationError(e.what());
    }
    throw SerializationError("unknown serialisation format");
}

Json ObjectSerializer::Deserialize(std::span<const std::uint8_t> p_bytes,
                                   SerializationFormat p_format) {
    Json value;
    try {
        switch (p_format) {
            case SerializationFormat::Binary:
                // The library's readers expect the input to end with the value, so leftover bytes
                // are an error here, as a second top value is in the node form.
                value = Json::from_cbor(p_bytes.begin(), p_bytes.end());
                break;
            case SerializationFormat::JSON:
                value = Json::parse(p_bytes.begin(), p_bytes.end());
                break;
            case SerializationFormat::Nodes:
                // Views the bytes as characters without copying them. The strings in the result
                // are copies, so p_bytes need not outlive the call.
                value = ReadNodes(std::string_view(reinterpret_cast<const char*>(p_bytes.data()),
                                                   p_bytes.size()));
                break;
        }
    } catch (const nlohmann::json::exception& e) {
        throw SerializationError(e.what());
    }
    // Depth stops as soon as it passes the limit, so the test costs little on input that is far
    // too deep. Node text was already limited while being read; for the other two formats this is
    // the check that applies.
    if (Depth(value, MAX_DEPTH) > MAX_DEPTH)
        throw SerializationError("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    return value;
}

}  // namespace game
