#pragma once
// What the preloader asks of a downloader of definition sheets: the frame only knows this
// interface, and content/ hands it the concrete downloader. The preloader holds one and
// subscribes to its events, but nothing in the boot starts a download: the game plays on the
// shipped tables.
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Routine.h"

namespace game {

class IRoutineStarter;

class IDefinitionDownloader;

// One sheet arrived: its name and its full text.
using OnDefinitionDownloadedDelegate =
    platform::Event<IDefinitionDownloader, const std::string&, const std::string&>;
// Every started sheet has arrived.
using OnAllDefinitionsDownloadedDelegate = platform::Event<IDefinitionDownloader>;
// Declared for failures.
using OnDefinitionDownloadFailedDelegate = platform::Event<IDefinitionDownloader>;

class IDefinitionDownloader {
public:
    virtual ~IDefinitionDownloader() = default;

    // Subscribe and unsubscribe through the events themselves.
    virtual OnDefinitionDownloadedDelegate& OnDownloadedEvent() = 0;
    virtual OnAllDefinitionsDownloadedDelegate& OnAllDownloadedEvent() = 0;
    virtual OnDefinitionDownloadFailedDelegate& OnDefinitionDownloadFailedEvent() = 0;

    // The routine that downloads one sheet.
    virtual platform::Routine Run(std::string p_definitionToDownload) = 0;
    // Starts one Run per sheet name, in order, on the given starter.
    virtual void DownloadAll(IRoutineStarter& p_routineStarter,
                             const std::vector<std::string>& p_definitionsToDownload) = 0;
    virtual void Tick() = 0;

protected:
    // Implementations raise the events they return through these.
    static void RaiseDownloaded(OnDefinitionDownloadedDelegate& p_event, const std::string& p_name,
                                const std::string& p_text) {
        p_event.Raise(p_name, p_text);
    }
    static void RaiseEvent(platform::Event<IDefinitionDownloader>& p_event) { p_event.Raise(); }
};

}  // namespace game
