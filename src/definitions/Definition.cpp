/*
 * Turns parsed sheet rows into a lookup table and reads its cells as text, integers, decimals,
 * level lists or speeds. Load fills a column map, a row map and a list of ids in sheet order, and
 * must run before a lookup can find anything. The typed readers take their text from GetValue and
 * leave the parsing to the DefinitionValues helpers; GetInt, GetFloat and GetIntegerListValue log
 * a text that does not parse and return the fallback.
 */
#include "definitions/Definition.h"

#include <algorithm>

#include "platform/Log.h"

namespace game {

void Definition::Load(const CSVData& p_data) {
    std::map<std::string, int, std::less<>> keys;
    std::map<int, std::vector<std::string>> data;
    std::vector<int> order;
    int counter = 0;
    for (const CSVRow& row : p_data) {
        if (counter++ == 0) {
            // Column numbers count the whole line: the id column is 0 and Values[0] is column 1,
            // which is why GetValue subtracts one. A header name that repeats keeps its last
            // column.
            keys[row.Key] = 0;
            int column = 1;
            for (const std::string& name : row.Values)
                keys[name] = column++;
            continue;
        }
        const std::optional<int> id = ParseInt(row.Key);
        if (!id) {
            throw DefinitionError("Sheet " + _name + ", line " + std::to_string(row.Line) +
                                  ": row id \"" + row.Key + "\" is not an integer");
        }
        // Must come before the assignment below, which inserts the id. Keys that differ as text
        // can be the same number, such as "7" and "+7": the later row's values win, while the id
        // keeps its first place in the order.
        if (!data.count(*id))
            order.push_back(*id);
        data[*id] = row.Values;
    }
    // The members change only once every row has parsed, so a throw above leaves them as they
    // were.
    _keys = std::move(keys);
    _data = std::move(data);
    _order = std::move(order);
}

std::string Definition::GetValue(int p_id, std::string_view p_param) const {
    auto column = _keys.find(p_param);
    auto where = [&] {
        return "Sheet " + _name + ", row " + std::to_string(p_id) + ", column \"" +
               std::string(p_param) + "\": ";
    };
    if (column == _keys.end()) {
        platform::Log::Error(where() + "the sheet has no such column");
        return {};
    }
    auto row = _data.find(p_id);
    // Silent here, but GetInt and the other logging readers still report the empty text as one
    // that does not parse.
    if (row == _data.end())
        return {};
    if (column->second == 0) {
        platform::Log::Error(where() + "the id column holds no value");
        return {};
    }
    const auto index = static_cast<std::size_t>(column->second - 1);
    if (index >= row->second.size()) {
        platform::Log::Error(where() + "the row ends before this column");
        return {};
    }
    return row->second[index];
}

void Definition::ReportBadValue(int p_id, std::string_view p_param, const std::string& p_text,
                                std::string_view p_kind) const {
    platform::Log::Error("Sheet " + _name + ", row " + std::to_string(p_id) + ", column \"" +
                         std::string(p_param) + "\": \"" + p_text + "\" is not " +
                         std::string(p_kind));
}

int Definition::GetInt(int p_id, std::string_view p_param, int p_fallback) const {
    const std::string text = GetValue(p_id, p_param);
    if (auto value = ParseInt(text))
        return *value;
    ReportBadValue(p_id, p_param, text, "an integer");
    return p_fallback;
}

float Definition::GetFloat(int p_id, std::string_view p_param, float p_fallback) const {
    const std::string text = GetValue(p_id, p_param);
    if (auto value = ParseFloat(text))
        return *value;
    ReportBadValue(p_id, p_param, text, "a decimal number");
    return p_fallback;
}

std::array<float, UPGRADE_LEVELS> Definition::GetLevelValues(int p_id,
                                                             std::string_view p_param) const {
    return ReadLevelValues(GetValue(p_id, p_param));
}

int Definition::GetIntegerListValue(int p_id, std::string_view p_param, int p_level,
                                    int p_fallback) const {
    const std::string text = GetValue(p_id, p_param);
    if (auto value = ReadIntegerListValue(text, p_level))
        return *value;
    ReportBadValue(p_id, p_param, text, "an integer list");
    return p_fallback;
}

float Definition::GetSpeed(int p_id, std::string_view p_param) const {
    // A missing or unreadable cell counts as 0 tenths, so the speed is 0.
    return TenthsToSpeed(GetInt(p_id, p_param));
}

}  // namespace game
