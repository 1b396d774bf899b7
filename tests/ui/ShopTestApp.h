/*
 * Boots a whole application in the constructor of ShopTestApp, in an order that matters: the
 * engine and its classes, the controller with its extensions, frames until it is ready, then the
 * replacement sheets and last the scene. The fake services keep what the shop asks of them in
 * public members, and a test answers by calling a kept callback, Start or Deliver. The raw
 * pointers of the app lead to objects living under the engine, so they are good only as long as it
 * is. Time passes only through Frames.
 */
#pragma once
// A headless application for the shop's tests: the controller with the shipped definitions (a
// test may replace the Chests and Cards sheets), the local store over a fresh data folder, the
// models, a scripted ads service and a recording notifications service, and a level scene
// holding only the shop and the chest popup.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "content/GameClasses.h"
#include "definitions/CSVStaticParser.h"
#include "definitions/DefinitionsExtension.h"
#include "level/LevelSceneBehaviour.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "progression/ModelsExtension.h"
#include "services/ads/AbstractAdsManager.h"
#include "services/notifications/AbstractNotificationsManager.h"
#include "services/payments/PaymentsExtension.h"
#include "support/TempFolder.h"
#include "ui/ChestPopup.h"
#include "ui/ShopInterface.h"
#include "ui/ShopScreen.h"

namespace shoptest {

// Keeps the callbacks of the last rewarded video, for the test to end it either way.
class ScriptedAds : public game::AbstractAdsManager {
public:
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)>) override {
        // Completes inside the call, so the controller's start never waits for this service.
        p_onComplete();
    }
    void ShowRewardedVideo(const std::string& p_placement, std::function<void()> p_onRewarded,
                           std::function<void(const std::string&)> p_onFailed) override {
        // Each request is listed, but the callbacks are those of the last one: a second video
        // overwrites the first one's.
        placements.push_back(p_placement);
        onRewarded = std::move(p_onRewarded);
        onFailed = std::move(p_onFailed);
    }
    bool PrepareInterstitial() override { return false; }
    void ShowInterstitial(const std::string&, std::function<void()>,
                          std::function<void(const std::string&)> p_onFailed) override {
        // Fails at once, so a caller is never left waiting for an answer.
        p_onFailed("not in these tests");
    }

    std::vector<std::string> placements;
    std::function<void()> onRewarded;
    std::function<void(const std::string&)> onFailed;
};

struct Scheduled {
    int seconds = 0;
    std::string title;
    std::string message;
    int id = 0;
};

// Appends each request and never replaces one with an equal id, so a test can see that something
// was scheduled twice.
class RecordingNotifications : public game::AbstractNotificationsManager {
public:
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)>) override {
        p_onComplete();
    }
    void ScheduleNotification(int p_triggerInSeconds, const std::string& p_title,
                              const std::string& p_message, int p_id) override {
        scheduled.push_back({p_triggerInSeconds, p_title, p_message, p_id});
    }
    void ScheduleNotificationRepeating(int, int, const std::string&, const std::string&,
                                       int) override {}
    std::vector<Scheduled> scheduled;
};

// A store that starts when told and delivers the purchases the test hands it.
class ScriptedStore : public game::IStoreService {
public:
    // Keeps the ids and the listener but reports nothing yet. Products() stays empty until Start,
    // which is the state in which the pack tiles are unavailable.
    void Initialize(std::vector<game::ProductDefinition> p_products,
                    platform::Handle<game::IStoreListener> p_listener) override {
        for (const game::ProductDefinition& product : p_products)
            _registered.push_back(product.id);
        _listener = p_listener;
    }
    const std::vector<game::StoreProduct>& Products() const override { return _products; }
    void InitiatePurchase(const std::string& p_productId) override {
        // Only notes the request; no purchase follows until the test calls Deliver.
        initiated.push_back(p_productId);
    }
    void ConfirmPendingPurchase(const std::string&) override {}

    // The store answers: every registered product at "$1.00" in USD.
    void Start() {
        // The products are filled in before the listener is told, since it may read them from
        // inside OnInitialized. Call Start once, as a second call would list each product twice.
        for (const std::string& id : _registered)
            _products.push_back({id, {"$1.00", "USD"}});
        if (game::IStoreListener* listener = _listener.Get())
            listener->OnInitialized();
    }
    // Hands the purchase straight to the listener and returns its verdict. Needs Initialize to
    // have run, and a repeated transaction id plays a purchase delivered again.
    game::PurchaseProcessingResult Deliver(const std::string& p_transaction,
                                           const std::string& p_product) {
        return _listener->ProcessPurchase({p_transaction, p_product, "receipt"});
    }

    std::vector<std::string> initiated;

private:
    std::vector<std::string> _registered;
    std::vector<game::StoreProduct> _products;
    platform::Handle<game::IStoreListener> _listener;
};

// What a test may change about the application. An empty cards sheet also means the shipped one,
// and withAds false leaves the ads pointer null.
struct Sheets {
    std::string chests;  // empty: the shipped sheet
    std::string cards;
    bool withAds = true;
};

class ShopTestApp {
public:
    explicit ShopTestApp(const Sheets& p_sheets = {}, bool p_withStore = false) {
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, data.Path(), 1, true});
        // Done before any object is made, so the game's classes are known to the engine from the
        // start.
        content::RegisterGameClasses(engine->Service<platform::ClassRegistry>());
        // The root is built apart from the scene and joins it only when complete, so the
        // controller starts with its extensions already in place.
        auto root = engine->NewObject("App");
        controller = &root->AddComponent<game::AppController>();
        definitions = &root->CreateChild("Definitions").AddComponent<game::DefinitionsExtension>();
        store = &root->CreateChild("LocalStore").AddComponent<game::LocalStoreExtension>();
        models = &root->CreateChild("Models").AddComponent<game::ModelsExtension>();
        root->CreateChild("DelayedCall").AddComponent<game::DelayedCall>();
        if (p_sheets.withAds)
            ads = &root->CreateChild("Ads").AddComponent<ScriptedAds>();
        notifications = &root->CreateChild("Notifications").AddComponent<RecordingNotifications>();
        if (p_withStore) {
            payments = &root->CreateChild("Payments").AddComponent<game::PaymentsExtension>();
            auto scripted = std::make_unique<ScriptedStore>();
            // The pointer is taken before the move, after which payments owns the store and this
            // is only a view of it.
            shopStore = scripted.get();
            payments->SetStore(std::move(scripted));
        }
        bool ready = false;
        // Connected before the root joins the scene, so the signal cannot be missed.
        auto onReady = controller->OnInitialized.Connect([&ready] { ready = true; });
        engine->GetScenes().ActiveScene().AddRoot(std::move(root));
        {
            platform::LogCapture quiet;  // the sheets' trailing empty lines warn
            // At most 60 frames, one second, and fewer once the controller is ready, so a start
            // that never ends cannot hang the tests.
            for (int i = 0; i < 60 && !ready; ++i)
                Frames(1);
        }
        // Replaced once the controller is ready and before the scene is built, so the shop starts
        // out on the test's chests.
        if (!p_sheets.chests.empty())
            definitions->Chests.Load(game::CSVStaticParser::ParseCSV(p_sheets.chests));
        if (!p_sheets.cards.empty())
            definitions->Cards.Load(game::CSVStaticParser::ParseCSV(p_sheets.cards));
        engine->GetInput().screenWidth = 1920;
        engine->GetInput().screenHeight = 1080;

        auto sceneRoot = engine->NewObject("LevelSceneBehaviour");
        scene = &sceneRoot->AddComponent<game::LevelSceneBehaviour>();
        platform::Canvas& canvas = platform::UiFactory::CreateCanvas(*sceneRoot, "Canvas");
        // Built while the root is still outside the scene, so the controller has its shop and
        // popup before its first frame.
        game::ShopInterface::Build(canvas.GetSceneObject(), *scene);
        engine->GetScenes().ActiveScene().AddRoot(std::move(sceneRoot));
        // Lets the new scene objects start before a test touches them.
        Frames(2);
    }

    // A fixed step, so the same number of frames is the same game time on any machine.
    void Frames(int p_count) { engine->RunFrames(p_count, 1.0f / 60.0f); }

    game::ShopScreen& Shop() const { return *scene->ShopScreen; }
    game::ChestPopup& Popup() const { return *scene->ChestPopup; }
    // Ids count from 1 and the cards from 0: chest 3 is ChestCards[2]. The id must be that of an
    // existing card.
    game::ChestCard& Chest(int p_id) const {
        return *Shop().ChestCards[static_cast<size_t>(p_id - 1)];
    }
    int Coins() const { return models->Currencies.GetAmount(game::Currency::HARD); }
    // Null if the chest has no stamp, otherwise the first one found. The pointer leads into the
    // model's vector, so do not hold it over a call that may add or clear stamps.
    const game::ChestTimestamp* Stamp(int p_id) const {
        for (const game::ChestTimestamp& stamp : models->Level.ChestTimestamps) {
            if (stamp.Id == p_id)
                return &stamp;
        }
        return nullptr;
    }
    // Counts duplicates, which Stamp alone would hide.
    int StampCount(int p_id) const {
        int count = 0;
        for (const game::ChestTimestamp& stamp : models->Level.ChestTimestamps)
            count += stamp.Id == p_id ? 1 : 0;
        return count;
    }

    // Declared before the engine, so the folder exists when the engine is built on it and outlives
    // it at the end.
    testing_support::TempFolder data;
    std::unique_ptr<platform::Engine> engine;
    game::AppController* controller = nullptr;
    game::DefinitionsExtension* definitions = nullptr;
    game::LocalStoreExtension* store = nullptr;
    game::ModelsExtension* models = nullptr;
    ScriptedAds* ads = nullptr;
    RecordingNotifications* notifications = nullptr;
    game::PaymentsExtension* payments = nullptr;
    // Null unless the app was built with a store, as is payments.
    ScriptedStore* shopStore = nullptr;
    game::LevelSceneBehaviour* scene = nullptr;
};

}  // namespace shoptest
