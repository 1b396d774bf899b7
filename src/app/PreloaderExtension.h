#pragma once
// Loads "LevelScene" on top of the preloader scene once the application is initialised, and
// holds the definitions downloader (which nothing in the boot starts).
#include <memory>
#include <string>
#include <vector>

#include "app/AppExtension.h"
#include "definitions/IDefinitionDownloader.h"

namespace game {

class PreloaderExtension : public AppExtension {
public:
    // The sheet names offered for download, in order.
    static const std::vector<std::string> DefinitionsToDownload;

    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    IDefinitionDownloader* DefinitionsDownloader() const { return _definitionsDownloader.get(); }

protected:
    // The downloader the preloader holds; none until the spreadsheet downloader exists.
    virtual std::unique_ptr<IDefinitionDownloader> CreateDownloader() { return nullptr; }

private:
    void OnAppInitialized();

    std::unique_ptr<IDefinitionDownloader> _definitionsDownloader;
};

}  // namespace game
