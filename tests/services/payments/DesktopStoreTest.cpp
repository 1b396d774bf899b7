// The desktop store: prices by locale with the dollar fallback, a start a frame late or a
// failed one, and the confirmation dialog driven by presses at its buttons' screen points:
// Buy credits once, Cancel fails "UserCancelled", one purchase at a time, and a purchase paid
// but not credited before a restart is delivered again and credited once.
#include "services/payments/DesktopStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "app/SettingsService.h"
#include "content/GameClasses.h"
#include "definitions/DefinitionsExtension.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "services/payments/DesktopCatalogue.h"
#include "services/payments/PaymentsExtension.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "ui/StoreDialog.h"

namespace game {
namespace {

TEST(DesktopCatalogueTest, PricesInTheLocalesCurrencyWithDollarsAsTheFallback) {
    struct Case {
        const char* locale;
        const char* product;
        const char* price;
        const char* code;
    };
    // The language and country choose the currency, and an encoding such as ".UTF-8" or a modifier
    // such as "@euro" does not disturb that. The euro sign's place and the decimal mark differ by
    // locale: "2,99 €" for de_DE, "€0.99" for en_IE. A locale without a price of its own, such as
    // es_MX, gets dollars, and so does text that is no locale at all.
    const Case cases[] = {
        {"en_US.UTF-8", "coins1", "$0.99", "USD"},
        {"de_DE.UTF-8", "coins2", "2,99 €", "EUR"},
        {"fr_FR@euro", "coins3", "6,99 €", "EUR"},
        {"en_IE", "coins1", "€0.99", "EUR"},
        {"en_GB.UTF-8", "coins3", "£5.99", "GBP"},
        {"ja_JP.UTF-8", "coins1", "¥160", "JPY"},
        {"cs_CZ.UTF-8", "coins3", "179 Kč", "CZK"},
        {"pl_PL", "coins2", "12,99 zł", "PLN"},
        {"C", "coins1", "$0.99", "USD"},
        {"POSIX", "coins2", "$2.99", "USD"},
        {"", "coins3", "$6.99", "USD"},
        {"es_MX.UTF-8", "coins1", "$0.99", "USD"},
        {"../../etc/passwd", "coins1", "$0.99", "USD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const std::optional<ProductMetadata> price = DesktopCatalogue::Price(c.product, c.locale);
        // An ASSERT, since the optional is dereferenced right below.
        ASSERT_TRUE(price);
        EXPECT_EQ(price->localizedPriceString, c.price);
        EXPECT_EQ(price->isoCurrencyCode, c.code);
    }
    // The dollar fallback covers unknown locales only. A product outside the catalogue has no
    // price in any currency.
    EXPECT_FALSE(DesktopCatalogue::Price("coins4", "en_US"));
}

TEST(DesktopCatalogueTest, TheMoneyLocaleIsLcAllThenLcMonetaryThenLang) {
    using Variables = std::map<std::string, std::string>;
    // The variables come from a map through the lookup function, so the process's own environment
    // is neither read nor changed.
    const auto localeOf = [](const Variables& p_variables) {
        return DesktopCatalogue::LocaleFromEnvironment(
            [&](const char* p_name) -> std::optional<std::string> {
                auto it = p_variables.find(p_name);
                return it == p_variables.end() ? std::nullopt : std::optional(it->second);
            });
    };
    // All three are set and each names a different locale, so the answer shows which one wins.
    EXPECT_EQ(localeOf({{"LC_ALL", "de_DE"}, {"LC_MONETARY", "en_GB"}, {"LANG", "ja_JP"}}),
              "de_DE");
    EXPECT_EQ(localeOf({{"LC_ALL", ""}, {"LC_MONETARY", "en_GB"}, {"LANG", "ja_JP"}}), "en_GB");
    EXPECT_EQ(localeOf({{"LANG", "ja_JP"}}), "ja_JP");
    EXPECT_EQ(localeOf({}), "");
}

TEST(DesktopStoreSettingTest, StoreAvailableComesFromTheSettingsFileAndTheEnvironment) {
    testing_support::TempFolder assets, data;
    platform::LogCapture log;
    // With the shipped assets, a fresh data folder and no environment lookup, the store is on.
    // This is the baseline for the changes that follow.
    EXPECT_TRUE(SettingsService::Load(ZD_SOURCE_ASSETS, data.Path(), nullptr).StoreAvailable);
    testing_support::WriteFile(assets.Path() / SettingsService::ASSET_FILE,
                               "{\"StoreAvailable\": false}");
    EXPECT_FALSE(SettingsService::Load(assets.Path(), data.Path(), nullptr).StoreAvailable);
    // Builds a lookup that knows this single variable and reports each other name as unset, so no
    // other setting can be changed by it. It keeps only the pointer, which is enough for the
    // string literals passed here.
    const auto environment = [](const char* p_value) {
        return [p_value](const char* p_name) -> std::optional<std::string> {
            if (std::string(p_name) == "ZD_STORE_AVAILABLE")
                return p_value;
            return std::nullopt;
        };
    };
    // The file still says false at this point, so the environment has to take precedence over it.
    EXPECT_TRUE(
        SettingsService::Load(assets.Path(), data.Path(), environment("true")).StoreAvailable);
    // Anything but true or false is refused and leaves the file's value.
    EXPECT_FALSE(
        SettingsService::Load(assets.Path(), data.Path(), environment("1")).StoreAvailable);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ZD_STORE_AVAILABLE"));
}

// The game's payments over the desktop store, with the sheets, the local store, delayed calls
// for the dialog's transitions and a 1920x1080 pointer.
struct StoreRun {
    // One frame at 60 per second, so the 30 and 60 frame waits in the tests stand for half a
    // second and a whole second of transitions.
    static constexpr float kFrame = 1.0f / 60.0f;

    // Builds the whole payments tree over a given data folder. Two runs made one after the other
    // with the same folder therefore behave like the game being closed and started again.
    StoreRun(const std::filesystem::path& p_data, bool p_available = true)
        : engine(platform::EngineOptions{ZD_SOURCE_ASSETS, p_data, 1, true}) {
        content::RegisterGameClasses(engine.Service<platform::ClassRegistry>());
        // Sets the size of the pointer's screen. Tap takes its points from the laid-out rectangles
        // and feeds them in as pointer positions on it.
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        auto root = engine.NewObject("App");
        root->AddComponent<AppController>();
        root->CreateChild("DelayedCall").AddComponent<DelayedCall>();
        auto& definitions = root->CreateChild("Definitions").AddComponent<DefinitionsExtension>();
        store = &root->CreateChild("LocalStore").AddComponent<LocalStoreExtension>();
        store->SetWriteMode(LocalStoreExtension::WriteMode::Synchronous);
        platform::SceneObject& host = root->CreateChild("Payments");
        payments = &host.AddComponent<PaymentsExtension>();
        shop = &root->CreateChild("Shop");
        engine.GetScenes().ActiveScene().AddRoot(std::move(root));
        {
            platform::LogCapture quiet;
            EXPECT_FALSE(definitions.LoadTables(engine.GetResources()));
        }
        DesktopStore::Options options;
        options.available = p_available;
        // The ledger lives in the local store's folder, which is how it outlasts a StoreRun.
        options.ledgerPath = store->GetPath(DesktopStore::LEDGER_FILE);
        // Fixed here so that the prices the tests expect do not depend on the locale of the
        // machine they run on.
        options.locale = "en_US.UTF-8";
        auto desktop = std::make_unique<DesktopStore>(engine, host, std::move(options));
        // Taken before the store is moved into the payments component, which owns it from then on.
        desktopStore = desktop.get();
        payments->SetStore(std::move(desktop));
        // The store has to be handed over first. Neither callback does anything: the tests ask
        // IsReady and HasFailed instead, and no creditor is set yet.
        payments->Initialize([] {}, [](const std::string&) {});
    }

    void Frames(int p_count) { engine.RunFrames(p_count, kFrame); }
    // Left out of the constructor on purpose of the tests: until it is called, a paid purchase has
    // nobody to credit it and stays pending. Returning true tells the payments that the credit was
    // accepted.
    void SetCreditor() {
        payments->SetCreditor(*shop, [this](const std::string& p_id) {
            credits.push_back(p_id);
            return true;
        });
    }
    // Presses the way a player would, through the input system at the middle of the object's
    // screen rectangle, so layout and hit testing are part of what is tested. Press and release
    // get a frame each; within one frame the interface would have no chance to see them
    // separately.
    void Tap(const platform::SceneObject& p_object) {
        const glm::vec2 at =
            p_object.GetComponent<platform::RectTransform>()->GetScreenRect().Center();
        engine.GetInput().PointerMove(at);
        engine.GetInput().PointerDown(0);
        Frames(1);
        engine.GetInput().PointerUp(0);
        Frames(1);
    }
    // Asks for a purchase and lets the dialog's open transition settle.
    StoreDialog& Open(const std::string& p_productId) {
        payments->OnPurchaseClicked(p_productId);
        // Thirty frames are half a second. The dialog must be open and accept input by then, or
        // the presses that follow would be lost on it.
        Frames(30);
        StoreDialog* dialog = desktopStore->Dialog();
        EXPECT_TRUE(dialog && dialog->IsOpened() && dialog->IsInteractable());
        return *dialog;
    }
    // Reads the file itself and not the store's memory, because the file is what a later run will
    // start from.
    std::string Ledger() const {
        return testing_support::ReadFile(store->GetPath(DesktopStore::LEDGER_FILE));
    }

    platform::Engine engine;
    // The pointers from here on refer to objects owned by the engine's scene or by the payments
    // component, so they are good only as long as this run.
    LocalStoreExtension* store = nullptr;
    PaymentsExtension* payments = nullptr;
    DesktopStore* desktopStore = nullptr;
    platform::SceneObject* shop = nullptr;
    std::vector<std::string> credits;
};

class DesktopStoreTest : public ::testing::Test {
protected:
    // Belongs to the fixture and not to StoreRun, so that the data survives when a test destroys
    // one run and builds the next.
    testing_support::TempFolder folder;
    platform::LogCapture log;
};

TEST_F(DesktopStoreTest, BecomesReadyAFrameLaterWithLocalPrices) {
    StoreRun run(folder.Path());
    // Initialize has already been called in the constructor, but the store answers only on a later
    // frame, so callers must not expect it to be ready straight away.
    EXPECT_FALSE(run.payments->IsReady());
    run.Frames(1);
    EXPECT_TRUE(run.payments->IsReady());
    const std::optional<ProductMetadata> coins2 = run.payments->GetMetaData("coins2");
    ASSERT_TRUE(coins2);
    EXPECT_EQ(coins2->localizedPriceString, "$2.99");
    EXPECT_EQ(coins2->isoCurrencyCode, "USD");
}

TEST_F(DesktopStoreTest, SwitchedOffItFailsToStart) {
    StoreRun run(folder.Path(), false);
    run.Frames(2);
    EXPECT_FALSE(run.payments->IsReady());
    EXPECT_TRUE(run.payments->HasFailed());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "PurchasingUnavailable"));
    // A click while the store has failed must not bring up a dialog.
    run.payments->OnPurchaseClicked("coins1");
    EXPECT_FALSE(run.desktopStore->Dialog());
}

TEST_F(DesktopStoreTest, BuyInTheDialogCreditsOnceAndKeepsTheTransaction) {
    StoreRun run(folder.Path());
    run.Frames(1);
    run.SetCreditor();
    StoreDialog& dialog = run.Open("coins2");
    EXPECT_EQ(dialog.GetSceneObject().GetName(), "StoreDialog");
    EXPECT_EQ(dialog.AmountText->text, "900 coins");
    EXPECT_EQ(dialog.PriceText->text, "$2.99");
    EXPECT_TRUE(dialog.PackImage->IsEnabled());
    run.Tap(dialog.BuyButton->GetSceneObject());
    run.Tap(dialog.BuyButton->GetSceneObject());  // a second press of a closing dialog
    // Comparing the whole list also proves that the second press did not credit the pack again.
    EXPECT_EQ(run.credits, std::vector<std::string>{"coins2"});
    const std::string ledger = run.Ledger();
    // The ledger is searched as plain text, so these checks depend on its JSON being written
    // without spaces after the colons.
    EXPECT_NE(ledger.find("\"ProductId\":\"coins2\""), std::string::npos) << ledger;
    EXPECT_NE(ledger.find("\"State\":\"Done\""), std::string::npos) << ledger;
    // The purchase is settled before the dialog has finished closing; a further second lets the
    // transition run out.
    run.Frames(60);
    EXPECT_FALSE(dialog.IsOpened());
}

TEST_F(DesktopStoreTest, CancelFailsAsUserCancelledAndOnlyOnePurchaseIsOpenAtATime) {
    StoreRun run(folder.Path());
    run.Frames(1);
    run.SetCreditor();
    StoreDialog& dialog = run.Open("coins1");
    // Asked for while the first dialog is still open. It must be refused with a warning and leave
    // that dialog as it is, without queuing the second product.
    run.payments->OnPurchaseClicked("coins3");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ExistingPurchasePending"));
    EXPECT_EQ(dialog.AmountText->text, "300 coins");  // still the first one
    run.Tap(dialog.CancelButton->GetSceneObject());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "UserCancelled"));
    EXPECT_TRUE(run.credits.empty());
    // The cancelled dialog needs time to close before another purchase can be opened.
    run.Frames(60);
    // Free again for the next purchase.
    StoreDialog& again = run.Open("coins3");
    EXPECT_EQ(again.AmountText->text, "2400 coins");
    run.Tap(again.BuyButton->GetSceneObject());
    // One entry only: the cancelled coins1 was not credited, and the coins3 request refused
    // earlier did not come back as a second credit.
    EXPECT_EQ(run.credits, std::vector<std::string>{"coins3"});
}

TEST_F(DesktopStoreTest, APurchasePaidBeforeARestartIsCreditedOnceAfterIt) {
    {
        StoreRun run(folder.Path());
        run.Frames(1);
        // SetCreditor has not been called in this run, so the purchase is paid but cannot be
        // credited, and the ledger keeps it as Pending. Leaving the block destroys the run, which
        // plays the part of the restart.
        run.Tap(run.Open("coins3").BuyButton->GetSceneObject());  // no shop yet
        EXPECT_NE(run.Ledger().find("\"State\":\"Pending\""), std::string::npos);
    }
    for (int restart = 0; restart < 2; ++restart) {
        StoreRun run(folder.Path());
        run.Frames(1);
        // No frame runs between this call and the check below, so the waiting purchase has to be
        // delivered from inside it.
        run.SetCreditor();
        // The first restart credits the purchase and the second must find nothing left to credit.
        // The creditor's list starts empty in each run, hence 1 and then 0.
        EXPECT_EQ(run.credits.size(), restart == 0 ? 1u : 0u);
        EXPECT_EQ(run.Ledger().find("\"State\":\"Pending\""), std::string::npos);
    }
}

TEST_F(DesktopStoreTest, ABrokenLedgerIsKeptAsideAndTheStoreStartsEmpty) {
    // Written before the run is built, so the store meets the unreadable ledger on its very first
    // start.
    testing_support::WriteFile(folder.Path() / "Purchases", "not json");
    StoreRun run(folder.Path());
    run.Frames(1);
    EXPECT_TRUE(run.payments->IsReady());
    // The old contents must survive word for word under the new name, so that a damaged record of
    // purchases is not simply lost, while the store itself still becomes ready.
    EXPECT_EQ(testing_support::ReadFile(folder.Path() / "Purchases.broken"), "not json");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Purchases.broken"));
}

}  // namespace
}  // namespace game
