/*
 * Downloads sheets as text, one routine per sheet, and raises events as they arrive. DownloadAll
 * starts a Run for each name; Run sends the request, looks for the reply once per frame and ends
 * in Fail or in the downloaded event. The runs share _downloadFinished, _failures and _running,
 * and a run that finds every started sheet arrived raises the all-downloaded event.
 */
#include "definitions/GoogleDefinitionDownloader.h"

#include "app/RoutineStarter.h"
#include "app/SettingsService.h"
#include "common/FormatExtensions.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/http/HttpService.h"
#include "platform/http/Url.h"

namespace game {
namespace {

// What the service answers, quotes included, for a sheet that is not shared for reading.
constexpr const char* kIncorrectPassword = "\"Incorrect Password.\"";

// The completion of one sheet's request, shared between the request and the routine.
struct Pending {
    bool done = false;
    platform::HttpResponse response;
};

}  // namespace

// Keeps a reference to the engine's HttpService, which must outlive this object.
GoogleDefinitionDownloader::GoogleDefinitionDownloader(platform::Engine& p_engine,
                                                       std::string p_baseUrl,
                                                       std::string p_documentId, Clock p_clock)
    : _http(p_engine.Service<platform::HttpService>()),
      _baseUrl(std::move(p_baseUrl)),
      _documentId(std::move(p_documentId)),
      _clock(std::move(p_clock)) {}

std::unique_ptr<GoogleDefinitionDownloader> GoogleDefinitionDownloader::CreateConfigured(
    platform::Engine& p_engine, const ServiceSettings& p_settings) {
    if (!p_settings.SheetsConfigured())
        return nullptr;
    // Refused here with one warning, rather than by an error from each Run later.
    if (!platform::Url::IsToken(p_settings.SheetsDocumentId)) {
        platform::Log::Warning(
            "Sheets document id may hold only letters, digits, '_' and '-'; no sheet downloads");
        return nullptr;
    }
    return std::make_unique<GoogleDefinitionDownloader>(p_engine, p_settings.SheetsBaseUrl,
                                                        p_settings.SheetsDocumentId);
}

std::string GoogleDefinitionDownloader::SheetUrl(const std::string& p_sheet) const {
    std::string url = _baseUrl;
    // A slash is added only when the base lacks one. The document id is joined as it stands,
    // unlike the sheet name, which is why Run insists on a plain token.
    if (!url.empty() && url.back() != '/')
        url.push_back('/');
    return url + _documentId + "/gviz/tq?tqx=out:csv&sheet=" + platform::Url::Encode(p_sheet);
}

std::string GoogleDefinitionDownloader::SheetUrlForLog(const std::string& p_sheet) const {
    return platform::Url::Mask(platform::Url::Redacted(SheetUrl(p_sheet)), _documentId);
}

platform::HttpRequest GoogleDefinitionDownloader::MakeRequest(const std::string& p_sheet) const {
    platform::HttpRequest request;
    request.url = SheetUrl(p_sheet);
    // The same bound as in Run's own loop, which measures it with _clock instead.
    request.limits.totalTimeout = MAX_WAIT;
    request.limits.maxBodyBytes = MAX_SHEET_BYTES;
    request.limits.maxRedirects = MAX_REDIRECTS;
    return request;
}

void GoogleDefinitionDownloader::DownloadAll(
    IRoutineStarter& p_routineStarter, const std::vector<std::string>& p_definitionsToDownload) {
    if (p_definitionsToDownload.empty()) {
        // No member is used after the event.
        RaiseEvent(_onAllDownloaded);
        platform::Log::Warning("No definitions to download...");
        return;
    }
    for (const std::string& sheet : p_definitionsToDownload)
        p_routineStarter.StartRoutine(Run(sheet));
}

platform::Routine GoogleDefinitionDownloader::Run(std::string p_sheetToDownload) {
    // The routine runs on another component and may outlive this downloader: after every wait
    // it touches nothing of it unless it still lives.
    const std::weak_ptr<void> life = Life();
    // The name is held by value in the routine, because the caller's string may be gone by the
    // time a later frame needs it.
    const std::string sheet = std::move(p_sheetToDownload);
    // A repeated run starts afresh: the sheet counts as missing again and its old failure text is
    // dropped.
    _downloadFinished[sheet] = false;
    _failures.erase(sheet);
    ++_running;
    const std::string shown = SheetUrlForLog(sheet);
    const auto started = _clock();
    auto elapsed = [&] {
        // A tick is 100 nanoseconds, so 1.5 s is 1,500,000,000 ns or 15,000,000 ticks. The lambda
        // reads _clock, so it may be called only while the downloader lives.
        const auto ticks =
            std::chrono::duration_cast<std::chrono::nanoseconds>(_clock() - started).count() / 100;
        return FormatExtensions::FormatSpan(TimeSpan{ticks}, "");
    };

    if (!platform::Url::IsToken(_documentId)) {
        Fail(sheet, "[GoogleOnlineLoader] Error Connection error after: " + elapsed() +
                        ", seconds: the document id may hold only letters, digits, '_' and '-'" +
                        ", path: " + shown);
        co_return;
    }
    // Owned jointly by the routine and the callback, so the reply has a valid place whichever of
    // them goes first.
    auto pending = std::make_shared<Pending>();
    const platform::HttpRequestId request =
        _http.Send(MakeRequest(sheet), *this, [pending](const platform::HttpResponse& p_response) {
            pending->done = true;
            pending->response = p_response;
        });

    while (!pending->done) {
        // Tested only while no reply is there, so one that arrived during the last wait is still
        // accepted even if the time has run out.
        if (_clock() - started >= MAX_WAIT) {
            _http.Cancel(request);
            Fail(sheet,
                 "[GoogleOnlineLoader] Max wait time reached, connection aborted, path: " + shown);
            co_return;
        }
        co_await platform::NextFrame{};
        if (life.expired())
            co_return;
    }

    const platform::HttpResponse& response = pending->response;
    if (!response.Succeeded()) {
        // The error text is masked as well as the address, in case it repeats the document id.
        Fail(sheet, "[GoogleOnlineLoader] Error Connection error after: " + elapsed() +
                        ", seconds: " + platform::Url::Mask(response.error, _documentId) +
                        ", path: " + shown);
        co_return;
    }
    if (response.body == kIncorrectPassword) {
        Fail(sheet, "[GoogleOnlineLoader] Error Connection error: Incorrect Password.");
        co_return;
    }
    _downloadFinished[sheet] = true;
    // The flag and the count are settled before the event, so a handler already sees this sheet as
    // arrived and no longer running.
    --_running;
    RaiseDownloaded(_onDownloaded, sheet, response.body);
    if (life.expired())
        co_return;  // a handler let the downloader go
    // Covers every sheet started on this downloader, not just the latest batch, because entries
    // are never removed. With A arrived and B failed, the event is held back until a later run of
    // B succeeds.
    for (const auto& [name, arrived] : _downloadFinished) {
        if (!arrived)
            co_return;
    }
    RaiseEvent(_onAllDownloaded);
}

void GoogleDefinitionDownloader::Fail(const std::string& p_sheet, std::string p_message) {
    // Undoes the increment made at the start of Run, so it must be called once per failed run. The
    // sheet's entry in _downloadFinished stays false.
    --_running;
    platform::Log::Error(p_message);
    _failures[p_sheet] = std::move(p_message);
}

}  // namespace game
