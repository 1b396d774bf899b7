/*
 * Turns the text of one level file into LevelFileData, or into the first problem found with the
 * line it stands on. ParseLevelFile makes a Reader for a single call; the Reader scans the text
 * into a Locator, parses it with nlohmann::json and then checks the parsed values. The parsed tree
 * carries no positions, so messages about a value ask the Locator for its line. The sizes and the
 * legend are read before the map, because ReadMap measures rows against the sizes and looks
 * symbols up in the legend. The first failure ends the reading, so no partly filled level is
 * returned.
 */
#include "content/LevelFile.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

namespace content {
namespace {

using nlohmann::json;

// These and the digits 1 to 9 are built in: ReadMap tests them before the legend, and ReadLegend
// refuses to redefine them. A new built-in symbol has to be added in both places.
constexpr char kGround = '.';
constexpr char kBase = 'B';
constexpr char kTowerSlot = 'T';

// Where the strings of a well-formed JSON text are, so that a problem found in the parsed
// values can be given the line it stands on.
struct StringToken {
    // Compared with parsed keys as written, so a key spelled with an escape does not match: the
    // legend symbol " is one character once parsed, but stands here as \" with its backslash.
    // InnerKey then gives the line of "Legend" itself.
    std::string text;  // raw, escapes left as written
    int line = 0;
    int depth = 0;  // of the object or array it is in; 1 at the top
    bool isKey = false;
};

// Tracks only line breaks, brackets and strings. Jumping from an opening quote to its closing one
// keeps brackets inside a string, such as a map symbol '[', from changing the depth. In {"Map":
// ["..B"]} the key gets depth 1 and the row depth 2. The text is scanned before it is known to be
// valid JSON, so each index is checked against the size.
std::vector<StringToken> ScanStrings(std::string_view p_text) {
    std::vector<StringToken> tokens;
    int line = 1;
    int depth = 0;
    for (std::size_t i = 0; i < p_text.size(); ++i) {
        const char c = p_text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            StringToken token;
            token.line = line;
            token.depth = depth;
            std::size_t j = i + 1;
            for (; j < p_text.size() && p_text[j] != '"'; ++j) {
                // An escape is copied as a pair, so the quote in \" does not end the string.
                if (p_text[j] == '\\' && j + 1 < p_text.size())
                    token.text += p_text[j++];
                token.text += p_text[j];
            }
            // Only the colon after it tells a key from a value, and it may stand on a later line.
            // k just looks ahead; i resumes at the closing quote, so the line breaks passed here
            // are still counted by the main loop.
            std::size_t k = j + 1;
            while (k < p_text.size() && (p_text[k] == ' ' || p_text[k] == '\t' ||
                                         p_text[k] == '\r' || p_text[k] == '\n'))
                ++k;
            token.isKey = k < p_text.size() && p_text[k] == ':';
            tokens.push_back(std::move(token));
            i = j;
        }
    }
    return tokens;
}

// Finds lines by walking the tokens: those after a top-level key, up to the next one of depth 1,
// belong to its value. A nested lookup that finds nothing gives the line of the enclosing key, so
// that a message still points near the trouble; 0 means that the top-level key itself is absent.
class Locator {
public:
    explicit Locator(std::string_view p_text) : _tokens(ScanStrings(p_text)) {}

    // The line of a key of the top-level object; 0 when it is not there.
    int Key(std::string_view p_key) const {
        const int at = KeyIndex(p_key);
        return at < 0 ? 0 : _tokens[at].line;
    }
    // The line of the p_index-th string inside the value of a top-level key.
    int Element(std::string_view p_key, int p_index) const {
        // Found in one walk per key, so that asking for every row of a long map stays linear.
        auto lines = _elementLines.find(p_key);
        if (lines == _elementLines.end()) {
            std::vector<int> found;
            const int at = KeyIndex(p_key);
            // For an absent key at is -1, and the test at >= 0 stops the loop before a token is
            // read. The empty list is then stored like any other.
            for (std::size_t i = at + 1; at >= 0 && i < _tokens.size(); ++i) {
                if (_tokens[i].depth <= 1)
                    break;
                if (_tokens[i].depth == 2 && !_tokens[i].isKey)
                    found.push_back(_tokens[i].line);
            }
            lines = _elementLines.emplace(std::string(p_key), std::move(found)).first;
        }
        if (p_index >= 0 && p_index < static_cast<int>(lines->second.size()))
            return lines->second[p_index];
        return Key(p_key);
    }
    // The line of a key of the object that is the value of a top-level key.
    int InnerKey(std::string_view p_key, std::string_view p_inner) const {
        int at = KeyIndex(p_key);
        if (at < 0)
            return 0;
        for (std::size_t i = at + 1; i < _tokens.size(); ++i) {
            if (_tokens[i].depth <= 1)
                break;
            if (_tokens[i].depth == 2 && _tokens[i].isKey && _tokens[i].text == p_inner)
                return _tokens[i].line;
        }
        return Key(p_key);
    }

private:
    int KeyIndex(std::string_view p_key) const {
        for (std::size_t i = 0; i < _tokens.size(); ++i) {
            if (_tokens[i].depth == 1 && _tokens[i].isKey && _tokens[i].text == p_key)
                return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<StringToken> _tokens;
    // Filled by the const method Element, hence mutable. The tokens do not change after
    // construction, so a stored list stays right.
    mutable std::map<std::string, std::vector<int>, std::less<>> _elementLines;
};

int LineOfByte(std::string_view p_text, std::size_t p_byte) {
    int line = 1;
    for (std::size_t i = 0; i < p_text.size() && i + 1 < p_byte; ++i) {
        if (p_text[i] == '\n')
            ++line;
    }
    return line;
}

// Where the parser gives up on p_text, for the errors that do not say.
std::size_t FailedByte(std::string_view p_text) {
    // Every event answers true so that the parse runs on to the error, where parse_error notes the
    // position and ends it with false. No values are kept; text without an error would leave byte
    // at 0.
    struct Sax : json::json_sax_t {
        std::size_t byte = 0;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t p_byte, const std::string&,
                         const nlohmann::detail::exception&) override {
            byte = p_byte;
            return false;
        }
    } sax;
    json::sax_parse(p_text.begin(), p_text.end(), &sax);
    return sax.byte;
}

// The parser's message without its "[json.exception...] " tag.
std::string ShortReason(std::string p_what) {
    if (!p_what.empty() && p_what[0] == '[') {
        if (auto close = p_what.find("] "); close != std::string::npos)
            p_what = p_what.substr(close + 2);
    }
    return p_what;
}

// A whole number above 0 that fits an int.
std::optional<int> PositiveInt(const json& p_value) {
    // is_number_integer is true for unsigned numbers as well; one too large for long long turns
    // negative here and is then refused by the second test too. 3.0 and "3" are of neither kind
    // and give nullopt.
    if (p_value.is_number_integer()) {
        const auto v = p_value.get<long long>();
        if (v > 0 && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    if (p_value.is_number_unsigned()) {
        const auto v = p_value.get<unsigned long long>();
        if (v > 0 && v <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return static_cast<int>(v);
    }
    return std::nullopt;
}

std::string Quoted(std::string_view p_text) {
    return "\"" + std::string(p_text) + "\"";
}

// What a map symbol stands for.
struct Symbol {
    enum class Kind { Ground, Base, TowerSlot, Spawn, Resource, Obstacle } kind = Kind::Ground;
    int id = 0;
    std::string model;
};

// Made for one call of Read: it keeps a view of the text and a reference to the model check, so
// both must outlive it.
class Reader {
public:
    Reader(std::string_view p_file, std::string_view p_text, const ObstacleModelCheck& p_isModel)
        : _file(p_file), _text(p_text), _isModel(p_isModel), _at(p_text) {}

    LevelFileResult Read() {
        json root;
        try {
            root = json::parse(_text.begin(), _text.end());
        } catch (const json::parse_error& e) {
            std::string what = e.what();
            // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." keeps only
            // the part after the position, since the line is given our own way.
            if (auto colon = what.find(": "); colon != std::string::npos)
                what = what.substr(colon + 2);
            return Fail(LineOfByte(_text, e.byte), "not valid JSON: " + what);
        } catch (const json::exception& e) {
            // A number too large for a double ("1e999") is refused by the parser with an error
            // of another kind, which carries no position.
            return Fail(LineOfByte(_text, FailedByte(_text)),
                        std::string("not valid JSON: ") + ShortReason(e.what()));
        }
        if (!root.is_object())
            return Fail(1, "the file must hold one JSON object");
        // Unknown keys are refused so that a misspelling such as "Tilesize" gives an error instead
        // of quietly leaving the default size. "Comment" is let through and its value is not
        // looked at.
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            if (key != "Width" && key != "Height" && key != "TileSize" && key != "Legend" &&
                key != "Map" && key != "Comment")
                return Fail(_at.Key(key), "unknown key " + Quoted(key));
        }

        LevelFileData data;
        const std::string_view file = _file;
        const std::size_t slash = file.find_last_of('/');
        std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
        // "Levels/Level3.json" gives "Level3". The test is > 5, so a file called just ".json" does
        // not end up with an empty name.
        if (name.size() > 5 && name.substr(name.size() - 5) == ".json")
            name.remove_suffix(5);
        data.name = std::string(name);

        for (const char* key : {"Width", "Height"}) {
            // Asked first, because operator[] on a non-const object would add the missing key as
            // null.
            if (!root.contains(key))
                return Fail(1, "no " + Quoted(key));
            const auto value = PositiveInt(root[key]);
            if (!value)
                return Fail(_at.Key(key), Quoted(key) + " must be a whole number above 0");
            (std::string_view(key) == "Width" ? data.Width : data.Height) = *value;
        }
        if (root.contains("TileSize")) {
            const json& size = root["TileSize"];
            if (!size.is_array() || size.size() != 3)
                return Fail(_at.Key("TileSize"), "\"TileSize\" must be three numbers [x, y, z]");
            for (int i = 0; i < 3; ++i) {
                // An element that is not a number becomes 0.0 and is refused by the same test as a
                // zero or negative size.
                const double v = size[i].is_number() ? size[i].get<double>() : 0.0;
                if (!(v > 0.0) || !std::isfinite(v) || v > 1e6)
                    return Fail(_at.Key("TileSize"), "each number of \"TileSize\" must be above 0");
                data.TileSize[i] = static_cast<float>(v);
            }
        }

        std::map<char, Symbol> legend;
        // A map of built-in symbols needs no legend; with none, ReadMap reports each other symbol
        // as unknown.
        if (root.contains("Legend")) {
            if (auto error = ReadLegend(root["Legend"], legend))
                return *error;
        }
        if (!root.contains("Map"))
            return Fail(1, "no \"Map\"");
        if (auto error = ReadMap(root["Map"], legend, data))
            return *error;
        return data;
    }

private:
    LevelFileError Fail(int p_line, std::string p_message) const {
        return LevelFileError{_file, p_line, std::move(p_message)};
    }

    std::optional<LevelFileError> ReadLegend(const json& p_legend, std::map<char, Symbol>& p_out) {
        if (!p_legend.is_object())
            return Fail(_at.Key("Legend"), "\"Legend\" must be an object of symbols");
        for (auto it = p_legend.begin(); it != p_legend.end(); ++it) {
            const std::string& key = it.key();
            const int line = _at.InnerKey("Legend", key);
            // A space, 0x20, is below the range, and a letter such as é takes two bytes in UTF-8
            // and fails the size test. One byte per symbol is what lets ReadMap use a byte's index
            // in the row as its column.
            if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 0x21 ||
                static_cast<unsigned char>(key[0]) > 0x7e)
                return Fail(line, "the legend symbol " + Quoted(key) +
                                      " must be one printable ASCII character");
            const char symbol = key[0];
            // '0' is not built in and may be defined. Spawn ids above 9 need a legend entry, since
            // the digits stop there.
            if (symbol == kGround || symbol == kBase || symbol == kTowerSlot ||
                (symbol >= '1' && symbol <= '9'))
                return Fail(line, "the legend cannot redefine the built-in symbol " + Quoted(key));
            const json& value = it.value();
            // With exactly one member, begin() is the whole meaning; {"Obstacle": "Rock", "Spawn":
            // 3} is refused rather than half of it dropped.
            if (!value.is_object() || value.size() != 1)
                return Fail(line, "the legend entry " + Quoted(key) +
                                      " must be one of {\"Obstacle\": \"<model>\"}, "
                                      "{\"Resource\": <id>}, {\"Spawn\": <id>}");
            Symbol meaning;
            const std::string& what = value.begin().key();
            const json& arg = value.begin().value();
            if (what == "Obstacle") {
                if (!arg.is_string() || arg.get<std::string>().empty())
                    return Fail(line, "the obstacle of " + Quoted(key) + " needs a model name");
                meaning.kind = Symbol::Kind::Obstacle;
                meaning.model = arg.get<std::string>();
                // An empty function means no check, and any non-empty model name passes.
                if (_isModel && !_isModel(meaning.model))
                    return Fail(line, "no obstacle model " + Quoted("Obstacles/" + meaning.model));
            } else if (what == "Resource" || what == "Spawn") {
                const auto id = PositiveInt(arg);
                if (!id)
                    return Fail(line, "the " + what + " id of " + Quoted(key) +
                                          " must be a whole number above 0");
                meaning.kind = what == "Resource" ? Symbol::Kind::Resource : Symbol::Kind::Spawn;
                meaning.id = *id;
            } else {
                return Fail(line, "the legend entry " + Quoted(key) + " names " + Quoted(what) +
                                      "; use \"Obstacle\", \"Resource\" or \"Spawn\"");
            }
            p_out[symbol] = std::move(meaning);
        }
        return std::nullopt;
    }

    std::optional<LevelFileError> ReadMap(const json& p_map, const std::map<char, Symbol>& p_legend,
                                          LevelFileData& p_data) {
        const int mapLine = _at.Key("Map");
        if (!p_map.is_array())
            return Fail(mapLine, "\"Map\" must be a list of rows, each a string");
        // This count and the width test below keep p_map[i] and row[column] in range.
        if (static_cast<int>(p_map.size()) != p_data.Height) {
            return Fail(mapLine, "\"Map\" has " + std::to_string(p_map.size()) +
                                     " rows, but \"Height\" is " + std::to_string(p_data.Height));
        }
        int bases = 0;
        for (int i = 0; i < p_data.Height; ++i) {
            const int line = _at.Element("Map", i);
            if (!p_map[i].is_string())
                return Fail(line, "every row of \"Map\" must be a string");
            const std::string row = p_map[i].get<std::string>();
            if (static_cast<int>(row.size()) != p_data.Width) {
                return Fail(line, "this row has " + std::to_string(row.size()) +
                                      " cells, but \"Width\" is " + std::to_string(p_data.Width) +
                                      ": every marker must lie inside the grid");
            }
            // The first row of the file is the top of the screen: the last grid row.
            const int gridRow = p_data.Height - 1 - i;
            // With Height 8, the first text row, i = 0, becomes grid row 7 and the last, i = 7,
            // becomes row 0. Columns are not flipped.
            for (int column = 0; column < p_data.Width; ++column) {
                const char symbol = row[column];
                LevelFileData::Marker marker;
                marker.column = column;
                marker.row = gridRow;
                marker.line = line;
                if (symbol == kGround)
                    continue;
                if (symbol == kBase) {
                    if (++bases > 1)
                        return Fail(line, "a second player base \"B\"; a level has exactly one");
                    p_data.base = marker;
                } else if (symbol == kTowerSlot) {
                    p_data.towerSlots.push_back(marker);
                } else if (symbol >= '1' && symbol <= '9') {
                    // '3' - '0' is 3. The same id may stand on several cells, and each adds a
                    // spawn of its own.
                    marker.id = symbol - '0';
                    p_data.spawns.push_back(marker);
                } else if (auto it = p_legend.find(symbol); it != p_legend.end()) {
                    marker.id = it->second.id;
                    marker.model = it->second.model;
                    switch (it->second.kind) {
                        case Symbol::Kind::Spawn:
                            p_data.spawns.push_back(marker);
                            break;
                        case Symbol::Kind::Resource:
                            p_data.resources.push_back(marker);
                            break;
                        case Symbol::Kind::Obstacle:
                            p_data.obstacles.push_back(marker);
                            break;
                        // ReadLegend makes no other kind, so this is not reached.
                        default:
                            break;
                    }
                } else {
                    return Fail(line, "unknown map symbol " + Quoted(std::string(1, symbol)) +
                                          " in column " + std::to_string(column + 1) +
                                          "; define it in \"Legend\"");
                }
            }
        }
        if (bases == 0)
            return Fail(mapLine, "no player base \"B\" on the map; a level has exactly one");
        return std::nullopt;
    }

    std::string _file;
    std::string_view _text;
    const ObstacleModelCheck& _isModel;
    Locator _at;
};

}  // namespace

// A line of 0 is left out, as in "Levels/Level3.json: cannot be read".
std::string LevelFileError::Text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

LevelFileResult ParseLevelFile(std::string_view p_file, std::string_view p_text,
                               const ObstacleModelCheck& p_isObstacleModel) {
    return Reader(p_file, p_text, p_isObstacleModel).Read();
}

}  // namespace content
