#pragma once
// Loads "LevelScene" on top of the preloader scene once the application is initialised, and
// holds the definitions downloader (which nothing in the boot starts).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppExtension.h"
#include "app/IDefinitionDownloader.h"

namespace game {

class PreloaderExtension : public AppExtension {
public:
    // Makes the downloader the preloader holds; it may return none (service not configured).
    using DownloaderFactory =
        std::function<std::unique_ptr<IDefinitionDownloader>(PreloaderExtension&)>;

    // The sheet names offered for download, in order.
    static const std::vector<std::string> DefinitionsToDownload;

    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // Set by the scene that places the preloader, before it initialises.
    void SetDownloaderFactory(DownloaderFactory p_factory) {
        _downloaderFactory = std::move(p_factory);
    }

    IDefinitionDownloader* DefinitionsDownloader() const { return _definitionsDownloader.get(); }

protected:
    // The downloader the preloader holds: the factory's, or none without a factory.
    virtual std::unique_ptr<IDefinitionDownloader> CreateDownloader();

private:
    void OnAppInitialized();

    DownloaderFactory _downloaderFactory;
    std::unique_ptr<IDefinitionDownloader> _definitionsDownloader;
};

}  // namespace game
