// The preloader of the booted game holds the spreadsheet downloader exactly when the workbook
// is configured, and the boot starts no download.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppController.h"
#include "app/PreloaderExtension.h"
#include "app/SettingsService.h"
#include "content/Content.h"
#include "definitions/GoogleDefinitionDownloader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/http/HttpService.h"
#include "support/TempFolder.h"

namespace content {
namespace {

// Boots with p_settings and returns the preloader's downloader once the game is initialised.
const game::IDefinitionDownloader* BootWith(platform::Engine& p_engine,
                                            const game::ServiceSettings& p_settings) {
    // The settings go in before the content is registered and the scene loaded, so they are in
    // place when the boot starts.
    p_engine.InstallService<game::SettingsService>(
        std::make_unique<game::SettingsService>(p_engine, p_settings));
    RegisterContent(p_engine);
    p_engine.GetScenes().LoadScene(kBootScene);
    game::AppController* controller = game::AppController::instance();
    if (!controller)
        return nullptr;
    bool initialized = false;
    // Connected after the scene load has made the controller and before the first frame runs, so
    // initialisation during the frames below is noticed.
    auto onInitialized = controller->OnInitialized.Connect([&] { initialized = true; });
    // At most 60 frames, one second of game time: a boot that never finishes fails the check below
    // instead of hanging.
    for (int i = 0; i < 60 && !initialized; ++i)
        p_engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(initialized);
    // The caller gets a plain pointer that it does not own; it must not be used after the engine
    // is gone.
    return controller->GetExtension<game::PreloaderExtension>()->DefinitionsDownloader();
}

TEST(PreloaderDownloaderTest, AConfiguredWorkbookGivesThePreloaderItsDownloader) {
    platform::LogCapture log;
    testing_support::TempFolder data;
    // Each pass builds its own engine, and the downloader is examined before that engine is
    // destroyed at the end of the pass.
    for (const bool configured : {false, true}) {
        platform::EngineOptions options;
        options.assetsRoot = ZD_SOURCE_ASSETS;
        options.dataFolder = data.Path();
        platform::Engine engine(options);
        game::ServiceSettings settings;
        if (configured) {
            settings.SheetsBaseUrl = "https://sheets.example.com/d/";
            settings.SheetsDocumentId = "doc_1";
        }
        const auto* downloader = BootWith(engine, settings);
        if (!configured) {
            EXPECT_EQ(downloader, nullptr);
            continue;
        }
        // The cast gives null both for a missing downloader and for one of another type, so the
        // assertion covers the two.
        const auto* google = dynamic_cast<const game::GoogleDefinitionDownloader*>(downloader);
        ASSERT_NE(google, nullptr);
        EXPECT_TRUE(google->DownloadFinished().empty()) << "nothing in the boot downloads";
        // Together with the empty finished list, this rules out a request still under way as well
        // as one that has completed.
        EXPECT_EQ(engine.Service<platform::HttpService>().InFlight(), 0);
    }
}

}  // namespace
}  // namespace content
