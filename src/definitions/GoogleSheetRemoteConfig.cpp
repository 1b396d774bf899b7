/*
 * Downloads one sheet as comma-separated text and turns it into a snapshot. Fetch keeps the two
 * callbacks, checks the ids and starts a routine; the routine sends the request, waits frame by
 * frame, parses the body, stores the snapshot and then reports completion. A failed check, request
 * or parse ends in Failed instead, with nothing stored. The ids and the base address must be set
 * before Fetch, which builds the address from them.
 */
#include "definitions/GoogleSheetRemoteConfig.h"

#include <memory>

#include "app/SettingsService.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/http/HttpService.h"
#include "platform/http/Url.h"

namespace game {

void GoogleSheetRemoteConfig::Configure(const ServiceSettings& p_settings) {
    documentAddressBase = p_settings.SheetsBaseUrl;
    documentId = p_settings.SheetsDocumentId;
    sheetId = p_settings.SheetsSheetId;
}

std::string GoogleSheetRemoteConfig::FetchUrl() const {
    std::string url = documentAddressBase;
    // The slash is added only when missing: base "base/d" or "base/d/" with document id "abc" and
    // sheet id "0" both give "base/d/abc/export?format=csv&gid=0".
    if (!url.empty() && url.back() != '/')
        url.push_back('/');
    url += documentId + "/export?format=csv";
    if (!sheetId.empty())
        url += "&gid=" + sheetId;
    return url;
}

void GoogleSheetRemoteConfig::Fetch(std::function<void()> p_onComplete,
                                    std::function<void(const std::string&)> p_onFailed) {
    // Stored before the checks below, because a rejected id is reported through the new failure
    // callback before Fetch even returns.
    _onComplete = std::move(p_onComplete);
    _onFailed = std::move(p_onFailed);
    PreFetch();
    if (documentId.empty()) {
        Failed("GoogleSheetRemoteConfig not initialized document id cannot be empty.");
        return;
    }
    // Both go into the address: outside text may not change its shape.
    if (!platform::Url::IsToken(documentId)) {
        Failed("GoogleSheetRemoteConfig document id may hold only letters, digits, '_' and '-'.");
        return;
    }
    if (!sheetId.empty() && !platform::Url::IsDigits(sheetId)) {
        Failed("GoogleSheetRemoteConfig sheet id may hold only digits.");
        return;
    }
    StartRoutine(FetchRoutine(FetchUrl()));
}

platform::Routine GoogleSheetRemoteConfig::FetchRoutine(std::string p_url) {
    platform::HttpRequest request;
    request.url = std::move(p_url);
    request.limits.maxBodyBytes = MAX_SHEET_BYTES;
    request.limits.maxRedirects = 5;  // the export answers through a redirect
    // The callback holds its own share of this slot, so the slot lives as long as either the
    // callback or the routine needs it. It stays empty until an answer arrives, which is what the
    // wait loop tests.
    auto response = std::make_shared<std::optional<platform::HttpResponse>>();
    GetEngine().Service<platform::HttpService>().Send(
        std::move(request), *this,
        [response](const platform::HttpResponse& p_response) { *response = p_response; });
    // The routine stops with this component, so it may use it freely after each wait.
    while (!response->has_value())
        co_await platform::NextFrame{};

    const platform::HttpResponse& result = **response;
    if (!result.Succeeded()) {
        Failed(platform::Url::Mask(result.error, documentId));
        co_return;
    }
    std::string error;
    std::optional<Snapshot> parsed = ParseSheet(result.body, error);
    if (!parsed) {
        Failed(error);
        co_return;
    }
    // Stored before the completion is called, so that a callback reading the configuration finds
    // the new snapshot.
    StoreSnapshot(std::move(*parsed));
    OnFetchComplete();
}

std::optional<AbstractRemoteConfig::Snapshot> GoogleSheetRemoteConfig::ParseSheet(
    std::string_view p_text, std::string& p_error) const {
    CSVData rows;
    try {
        rows = CSVStaticParser::ParseCSV(p_text);
    } catch (const CSVError& e) {
        p_error = std::string("GoogleSheetRemoteConfig could not read the sheet: ") + e.what();
        return std::nullopt;
    }
    if (rows.empty()) {
        p_error = "GoogleSheetRemoteConfig found no values in the sheet.";
        return std::nullopt;
    }
    Snapshot snapshot = Snapshot::object();
    for (const CSVRow& row : rows) {
        // The line "a,1" gives the text "1" under "a", or the list ["1"] with forceLists; "a,1,2"
        // gives ["1","2"]. Values stay text, whatever they look like.
        if (row.Values.size() == 1 && !forceLists) {
            snapshot[row.Key] = row.Values.front();
        } else {
            Snapshot list = Snapshot::array();
            for (const std::string& value : row.Values)
                list.push_back(value);
            snapshot[row.Key] = std::move(list);
        }
    }
    return snapshot;
}

void GoogleSheetRemoteConfig::OnFetchComplete() {
    if (_onComplete)
        _onComplete();
}

void GoogleSheetRemoteConfig::Failed(const std::string& p_message) {
    if (_onFailed)
        _onFailed(p_message);
}

}  // namespace game
