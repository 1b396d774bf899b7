#pragma once
// Downloads named sheets of the definitions workbook from the spreadsheet service as
// comma-separated text, one request per sheet, all started in the same frame, and reports each
// text and the end of the batch through its events. A sheet that fails is logged as an error
// and never retried; the batch then never completes.
//
// Addresses are the workbook's (the base address, then the document id), then
// "/gviz/tq?tqx=out:csv&sheet=" and the sheet name, percent-encoded. The document id is a read
// key: log lines show it as "***".
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/IDefinitionDownloader.h"
#include "platform/Object.h"
#include "platform/http/HttpRequest.h"

namespace platform {
class Engine;
class HttpService;
}  // namespace platform

namespace game {

struct ServiceSettings;

class GoogleDefinitionDownloader : public platform::Object, public IDefinitionDownloader {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A sheet still running after this long is aborted.
    static constexpr std::chrono::seconds MAX_WAIT{200};
    static constexpr std::size_t MAX_SHEET_BYTES = 1024 * 1024;
    static constexpr int MAX_REDIRECTS = 5;

    // p_clock measures the wait (tests drive it); p_documentId must be letters, digits, "_"
    // and "-", or every sheet fails without a request.
    GoogleDefinitionDownloader(platform::Engine& p_engine, std::string p_baseUrl,
                               std::string p_documentId,
                               Clock p_clock = &std::chrono::steady_clock::now);

    // The downloader of the configured workbook; null (with a warning for a malformed document
    // id) when the spreadsheet service is not configured.
    static std::unique_ptr<GoogleDefinitionDownloader> CreateConfigured(
        platform::Engine& p_engine, const ServiceSettings& p_settings);

    OnDefinitionDownloadedDelegate& OnDownloadedEvent() override { return _onDownloaded; }
    OnAllDefinitionsDownloadedDelegate& OnAllDownloadedEvent() override { return _onAllDownloaded; }
    OnDefinitionDownloadFailedDelegate& OnDefinitionDownloadFailedEvent() override {
        return _onDefinitionDownloadFailed;
    }

    platform::Routine Run(std::string p_sheetToDownload) override;
    // With an empty list: raises the all-downloaded event, then warns
    // "No definitions to download...".
    void DownloadAll(IRoutineStarter& p_routineStarter,
                     const std::vector<std::string>& p_definitionsToDownload) override;
    void Tick() override {}
    void Dispose() {}

    // Each started sheet and whether it has arrived.
    const std::map<std::string, bool>& DownloadFinished() const { return _downloadFinished; }
    // The failure text of each sheet whose last run failed.
    const std::map<std::string, std::string>& Failures() const { return _failures; }
    // Runs not yet arrived or failed.
    int Running() const { return _running; }

    // The address of a sheet, and the same with the document id masked, for log lines.
    std::string SheetUrl(const std::string& p_sheet) const;
    std::string SheetUrlForLog(const std::string& p_sheet) const;

private:
    void Fail(const std::string& p_sheet, std::string p_message);
    platform::HttpRequest MakeRequest(const std::string& p_sheet) const;

    OnDefinitionDownloadFailedDelegate _onDefinitionDownloadFailed;
    OnDefinitionDownloadedDelegate _onDownloaded;
    OnAllDefinitionsDownloadedDelegate _onAllDownloaded;
    std::map<std::string, bool> _downloadFinished;
    std::int32_t _maxRetryCount = 10;  // kept, though nothing is retried
    std::int32_t _retryCountLeft = _maxRetryCount;

    platform::HttpService& _http;
    std::string _baseUrl;
    std::string _documentId;
    Clock _clock;
    std::map<std::string, std::string> _failures;
    int _running = 0;
};

}  // namespace game
