#pragma once
// The remote configuration read from one sheet of a spreadsheet document: the sheet, exported
// as comma-separated text, becomes a snapshot with one entry per line, the line's first cell
// as the key. A line of two cells gives a text, a longer one (or any line with forceLists) a
// list of texts.
//
// The address is the document address base, then the document id, then "/export?format=csv"
// and, when the sheet id is not empty, "&gid=" and the sheet id.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "definitions/AbstractRemoteConfig.h"
#include "definitions/CSVStaticParser.h"
#include "platform/Routine.h"

namespace game {

struct ServiceSettings;

class GoogleSheetRemoteConfig : public AbstractRemoteConfig {
public:
    static constexpr std::string_view SPLIT_RE = CSVStaticParser::SPLIT_RE;
    static constexpr std::string_view LINE_SPLIT_RE = CSVStaticParser::LINE_SPLIT_RE;
    static constexpr char TRIM_CHARS = CSVStaticParser::TRIM_CHARS;
    static constexpr std::size_t MAX_SHEET_BYTES = 256 * 1024;

    std::string documentId;
    std::string sheetId = "0";
    bool forceLists = false;
    // The address the document id is added to.
    std::string documentAddressBase;

    // Takes the document address, id and sheet id from the service settings.
    void Configure(const ServiceSettings& p_settings);

    void Fetch(std::function<void()> p_onComplete,
               std::function<void(const std::string&)> p_onFailed) override;

    std::string FetchUrl() const;
    // The sheet's text as a snapshot; null when a key repeats (the message says where) or no
    // line holds a value.
    std::optional<Snapshot> ParseSheet(std::string_view p_text, std::string& p_error) const;

protected:
    virtual void PreFetch() {}
    // Calls the completion of the fetch.
    virtual void OnFetchComplete();

    std::function<void()> _onComplete;
    std::function<void(const std::string&)> _onFailed;

private:
    platform::Routine FetchRoutine(std::string p_url);
    void Failed(const std::string& p_message);
};

}  // namespace game
