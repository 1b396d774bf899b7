/*
 * Keeps a sheet as raw text until a getter is first called, then splits it once into a column
 * index, row texts by id and the ids in order of appearance. The getters return references to the
 * members, so a later Set empties what a caller still holds.
 */
#include "definitions/CSVParser.h"

#include <algorithm>

#include "definitions/DefinitionValues.h"
#include "platform/Log.h"

namespace game {

void CSVParser::Set(std::string p_data, char16_t p_separator, bool p_autoIncrementId) {
    _raw = std::move(p_data);
    _separator = p_separator;
    _autoIncrementId = p_autoIncrementId;
    _parsed = false;
    _data.clear();
    _columns.clear();
    _keys.clear();
}

const std::map<int, std::string>& CSVParser::GetCSVData() {
    Parse();
    return _data;
}

const std::map<std::string, int>& CSVParser::GetCSVColumns() {
    Parse();
    return _columns;
}

const std::vector<int>& CSVParser::GetKeys() {
    Parse();
    return _keys;
}

void CSVParser::Parse() {
    if (_parsed)
        return;
    // Set before the work, so a text without a header line is not tried again by each getter.
    _parsed = true;
    // The texts are UTF-8, so only a single-byte separator can split them.
    char separator = static_cast<char>(_separator);
    if (_separator >= 0x80) {
        platform::Log::Warning("CSVParser: only single-byte separators are supported; using ','");
        separator = ',';
    }
    const std::size_t headerEnd = _raw.find('\n');
    if (headerEnd == std::string::npos) {
        _raw.clear();
        return;
    }

    std::vector<std::string> header;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = _raw.find(separator, start);
        // The search runs over the whole text, so a separator found beyond the header's line feed
        // belongs to a row and ends the header.
        if (at == std::string::npos || at >= headerEnd) {
            header.push_back(_raw.substr(start, headerEnd - start));
            break;
        }
        header.push_back(_raw.substr(start, at - start));
        start = at + 1;
    }
    int number = 0;
    // Column numbers match the stored row text, from which the id cell is removed: "id,@name,hp"
    // gives name 0 and hp 1. With automatic ids the first cell is kept and numbered 0.
    for (std::size_t i = _autoIncrementId ? 0 : 1; i < header.size(); ++i) {
        std::string name = header[i];
        name.erase(std::remove(name.begin(), name.end(), '@'), name.end());
        _columns[name] = number++;
    }

    int nextId = 1;
    std::size_t lineStart = headerEnd + 1;
    while (true) {
        const std::size_t lineEnd = _raw.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            break;
        const std::string line = _raw.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        int id = 0;
        std::string row;
        if (_autoIncrementId) {
            id = nextId++;
            row = line;
        } else {
            const std::size_t at = line.find(separator);
            const std::optional<int> parsed =
                at == std::string::npos ? std::nullopt : ParseInt(line.substr(0, at));
            if (!parsed) {
                // A line without an integer id before a separator cannot be keyed.
                platform::Log::Warning("CSVParser: line without an id skipped: " + line);
                continue;
            }
            id = *parsed;
            // The line "7,Rock,3" is stored as id 7 with the text "Rock,3".
            row = line.substr(at + 1);
        }
        // A repeated id keeps its first place in _keys while the later row replaces the text, so
        // _keys holds no duplicates.
        if (!_data.count(id))
            _keys.push_back(id);
        _data[id] = std::move(row);
    }
    _raw.clear();
    _raw.shrink_to_fit();
}

}  // namespace game
