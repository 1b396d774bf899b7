#pragma once
// A simpler sheet reader kept alongside CSVStaticParser: rows stay unsplit texts, parsed on
// first use. The game's tables do not use it.
#include <map>
#include <string>
#include <vector>

namespace game {

class CSVParser {
public:
    // Stores the text; nothing is parsed yet. With p_autoIncrementId the rows are numbered
    // 1, 2, 3, ...; without it the first cell of each row is its id.
    void Set(std::string p_data, char16_t p_separator, bool p_autoIncrementId);

    const std::map<int, std::string>& GetCSVData();
    const std::map<std::string, int>& GetCSVColumns();
    const std::vector<int>& GetKeys();

private:
    void Parse();

    std::string _raw;
    char16_t _separator = u',';
    bool _autoIncrementId = false;
    bool _parsed = false;
    std::map<int, std::string> _data;
    std::map<std::string, int> _columns;
    std::vector<int> _keys;
};

}  // namespace game
