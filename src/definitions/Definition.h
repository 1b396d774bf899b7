#pragma once
// One definition table: rows by integer id, columns by header name, every cell a text that the
// caller parses. A row the table lacks reads as the empty text; a cell the row lacks (unknown
// column, id column, or past the end of a short row) reads as the empty text and logs one error
// naming the sheet, the row and the column.
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/CSVStaticParser.h"
#include "definitions/DefinitionValues.h"

namespace game {

// A sheet whose rows cannot be read as a table: the message names the sheet and the line.
class DefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Definition {
public:
    // p_name names the sheet in messages ("Tower").
    explicit Definition(std::string p_name = {}) : _name(std::move(p_name)) {}

    const std::string& GetName() const { return _name; }

    // Fills the table from ParseCSV's rows: the first is the header. Throws DefinitionError when
    // a row id is not a 32-bit integer; the table is then left empty.
    void Load(const CSVData& p_data);

    std::string GetValue(int p_id, std::string_view p_param) const;
    // Row ids in sheet order.
    const std::vector<int>& GetKeys() const { return _order; }
    bool HasRow(int p_id) const { return _data.count(p_id) != 0; }

    const std::map<int, std::vector<std::string>>& GetCSVData() const { return _data; }
    const std::map<std::string, int, std::less<>>& GetCSVColumns() const { return _keys; }

    // Typed readers of the catalogue's value kinds. A cell that does not parse logs one error
    // naming sheet, row, column and text, and reads as the fallback. A row the table lacks
    // reads as the empty text, which does not parse either.
    int GetInt(int p_id, std::string_view p_param, int p_fallback = 0) const;
    float GetFloat(int p_id, std::string_view p_param, float p_fallback = 0.0f) const;
    // The five-level list of upgrade levels 0 to 4.
    std::array<float, UPGRADE_LEVELS> GetLevelValues(int p_id, std::string_view p_param) const;
    // The integer list's value for an upgrade level (the last piece past the end).
    int GetIntegerListValue(int p_id, std::string_view p_param, int p_level,
                            int p_fallback = 0) const;
    // A speed column (tenths of a unit per second) in world units per second.
    float GetSpeed(int p_id, std::string_view p_param) const;

private:
    void ReportBadValue(int p_id, std::string_view p_param, const std::string& p_text,
                        std::string_view p_kind) const;

    std::string _name;
    std::map<std::string, int, std::less<>> _keys;
    std::map<int, std::vector<std::string>> _data;
    std::vector<int> _order;
};

}  // namespace game
