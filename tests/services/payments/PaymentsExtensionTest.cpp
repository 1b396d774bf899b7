// The payments extension over a store double and a fresh data folder: registration, metadata,
// failures, and the credit rules (one creditor; confirmed only after a saved credit; waiting
// without a creditor; never credited twice, across a restart too).
#include "services/payments/PaymentsExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "services/payments/FakeStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using testing::FakeStore;

const StorePurchase kCoins3{"T-3", "coins3", "receipt-3"};

// One run of the game's payments over a data folder: the controller, the local store and the
// extension, with a shop object to own the creditor.
struct PaymentsRun {
    explicit PaymentsRun(const std::filesystem::path& p_data)
        : engine(platform::EngineOptions{ZD_SOURCE_ASSETS, p_data, 1, true}) {
        auto root = engine.NewObject("App");
        root->AddComponent<AppController>();
        store = &root->CreateChild("LocalStore").AddComponent<LocalStoreExtension>();
        store->SetWriteMode(LocalStoreExtension::WriteMode::Synchronous);
        payments = &root->CreateChild("Payments").AddComponent<PaymentsExtension>();
        shop = &root->CreateChild("Shop");
        // The raw pointers to the children are taken before this move, because root gives up the
        // tree here.
        engine.GetScenes().ActiveScene().AddRoot(std::move(root));
        auto fake = std::make_unique<FakeStore>();
        // Kept before ownership passes to the extension in the next line; the pointer is only for
        // driving the double and must not be deleted.
        fakeStore = fake.get();
        payments->SetStore(std::move(fake));
        // The callbacks hold this, so a PaymentsRun has to stay where it was built and must not be
        // copied or moved.
        payments->OnProductPurchased.Add(
            *shop, [this](const std::string& p_id) { purchased.push_back(p_id); });
        payments->OnStoreStateChanged.Add(*shop, [this] { ++stateChanges; });
        bool completed = false;
        // The callback writes to a local by reference, so it has to run before the constructor
        // returns. It must fire although the store has not answered yet: start-up does not wait
        // for Ready.
        payments->Initialize([&] { completed = true; }, [](const std::string&) { FAIL(); });
        // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(completed);
    }

    // The shop's creditor: counts, answers p_answer.
    void SetCreditor(bool p_answer = true) {
        // The id is recorded before the answer is given, so credits counts every request, refused
        // ones too, while purchased holds only what the extension announced.
        payments->SetCreditor(*shop, [this, p_answer](const std::string& p_id) {
            credits.push_back(p_id);
            return p_answer;
        });
    }

    // Declared first, so it is built before the constructor body needs it. The pointers below
    // refer to objects that are owned elsewhere.
    platform::Engine engine;
    LocalStoreExtension* store = nullptr;
    PaymentsExtension* payments = nullptr;
    platform::SceneObject* shop = nullptr;
    FakeStore* fakeStore = nullptr;
    std::vector<std::string> credits;
    std::vector<std::string> purchased;
    int stateChanges = 0;
};

// GoogleTest builds a new fixture for each test, so no ledger leaks from one test to the next. The
// log capture exists before a test creates its run, so messages written during construction are
// caught too.
class PaymentsExtensionTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    platform::LogCapture log;
};

TEST_F(PaymentsExtensionTest, RegistersTheThreeConsumablesForGooglePlayAndCompletesAtOnce) {
    PaymentsRun run(folder.Path());
    // Fatal on purpose of the loop below, which indexes three entries and would read past the end
    // of a shorter list.
    ASSERT_EQ(run.fakeStore->registered.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const ProductDefinition& product = run.fakeStore->registered[i];
        const std::string id = "coins" + std::to_string(i + 1);
        EXPECT_EQ(product.id, id);
        EXPECT_EQ(product.type, ProductType::Consumable);
        EXPECT_EQ(product.storeIds, (std::map<std::string, std::string>{{"GooglePlay", id}}));
    }
    // Initialization has already reported completion, yet readiness waits for the store's own
    // answer.
    EXPECT_FALSE(run.payments->IsReady());
    run.fakeStore->Ready();
    EXPECT_TRUE(run.payments->IsReady());
    EXPECT_EQ(run.stateChanges, 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Purchasing initialized"));
}

TEST_F(PaymentsExtensionTest, CompletedCoins3RaisesOnceAndIsConfirmed) {
    PaymentsRun run(folder.Path());
    run.fakeStore->Ready();
    run.SetCreditor();
    EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Complete);
    EXPECT_EQ(run.credits, std::vector<std::string>{"coins3"});
    EXPECT_EQ(run.purchased, std::vector<std::string>{"coins3"});
    // Complete is itself the confirmation, so exactly 1 also proves that the extension did not
    // call ConfirmPendingPurchase on top of it, which would give 2.
    EXPECT_EQ(run.fakeStore->Confirmations("T-3"), 1);
    // Kept with its receipt for a later check.
    const std::string ledger = testing_support::ReadFile(folder.Path() / "CreditedPurchases");
    // The match is on raw text, so it relies on the ledger being written without a space after the
    // colon.
    EXPECT_NE(ledger.find("\"TransactionId\":\"T-3\""), std::string::npos) << ledger;
    EXPECT_NE(ledger.find("\"Receipt\":\"receipt-3\""), std::string::npos) << ledger;
}

TEST_F(PaymentsExtensionTest, MetadataOfTheFirstListedProductOnlyOnceReady) {
    PaymentsRun run(folder.Path());
    EXPECT_FALSE(run.payments->GetMetaData("coins1"));  // before ready: nothing, no crash
    run.fakeStore->Ready();
    const std::optional<ProductMetadata> coins3 = run.payments->GetMetaData("coins3");
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(coins3);
    EXPECT_EQ(coins3->localizedPriceString, "$6.99");
    EXPECT_EQ(coins3->isoCurrencyCode, "USD");
    EXPECT_TRUE(log.Contains("$6.99 USD"));
    EXPECT_FALSE(run.payments->GetMetaData("coins9"));
    EXPECT_FALSE(run.payments->GetMetaData(""));
}

TEST_F(PaymentsExtensionTest, AFailedPurchaseOnlyLogs) {
    PaymentsRun run(folder.Path());
    run.fakeStore->Ready();
    run.SetCreditor();
    run.payments->OnPurchaseClicked("coins2");
    EXPECT_EQ(run.fakeStore->initiated, std::vector<std::string>{"coins2"});
    // The double has no way to report a failed purchase, so the test calls the listener method on
    // the extension directly.
    run.payments->OnPurchaseFailed("coins2", "UserCancelled");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "UserCancelled"));
    EXPECT_TRUE(run.credits.empty());
    EXPECT_TRUE(run.purchased.empty());
    EXPECT_TRUE(run.fakeStore->confirmed.empty());
}

TEST_F(PaymentsExtensionTest, StoreThatFailsToStartIsNeverReadyAndRefusesPurchases) {
    PaymentsRun run(folder.Path());
    run.payments->OnPurchaseClicked("coins1");  // before ready
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "StoreNotReady"));
    run.fakeStore->Fail("PurchasingUnavailable");
    EXPECT_FALSE(run.payments->IsReady());
    EXPECT_TRUE(run.payments->HasFailed());
    // A failed start counts as a state change just as a successful one does.
    EXPECT_EQ(run.stateChanges, 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "PurchasingUnavailable"));
    // Cleared so that the message checked below can only come from the second click, the one after
    // the failure.
    log.Clear();
    run.payments->OnPurchaseClicked("coins1");
    // Covers both clicks: neither the one before the answer nor the one after the failure reached
    // the store.
    EXPECT_TRUE(run.fakeStore->initiated.empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Purchase of coins1 failed"));
    EXPECT_FALSE(run.payments->GetMetaData("coins1"));
}

TEST_F(PaymentsExtensionTest, WithoutACreditorThePurchaseWaitsAndIsConfirmedOnlyAfterTheCredit) {
    PaymentsRun run(folder.Path());
    run.fakeStore->Ready();
    EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Pending);
    EXPECT_EQ(run.payments->WaitingCount(), 1u);
    EXPECT_TRUE(run.purchased.empty());
    EXPECT_TRUE(run.fakeStore->confirmed.empty());

    // Setting a creditor hands it the waiting purchases within the call, so the results can be
    // checked at once. As the delivery was answered Pending, the single confirmation must come
    // through ConfirmPendingPurchase.
    run.SetCreditor();
    EXPECT_EQ(run.credits, std::vector<std::string>{"coins3"});
    EXPECT_EQ(run.purchased, std::vector<std::string>{"coins3"});
    EXPECT_EQ(run.fakeStore->Confirmations("T-3"), 1);
    EXPECT_EQ(run.payments->WaitingCount(), 0u);
}

TEST_F(PaymentsExtensionTest, ACreditorThatCouldNotSaveLeavesThePurchasePending) {
    PaymentsRun run(folder.Path());
    run.fakeStore->Ready();
    run.SetCreditor(false);
    // Here a creditor exists and was asked, but its false answer has the same outcome as having
    // none: no announcement, no confirmation, and the purchase stays waiting.
    EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Pending);
    EXPECT_TRUE(run.purchased.empty());
    EXPECT_TRUE(run.fakeStore->confirmed.empty());
    EXPECT_EQ(run.payments->WaitingCount(), 1u);
    // The next creditor that says yes gets it, once.
    run.credits.clear();
    // Replacing the creditor offers the waiting purchase again. The refused request was cleared
    // from credits above, so one entry means one new request.
    run.SetCreditor(true);
    EXPECT_EQ(run.credits, std::vector<std::string>{"coins3"});
    EXPECT_EQ(run.fakeStore->Confirmations("T-3"), 1);
}

TEST_F(PaymentsExtensionTest, TheSameTransactionDeliveredTwiceCreditsOnce) {
    PaymentsRun run(folder.Path());
    run.fakeStore->Ready();
    run.SetCreditor();
    EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Complete);
    // The repeat is answered Complete without asking the creditor again; a Pending answer would
    // leave the store holding a purchase that was already credited.
    EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Complete);
    EXPECT_EQ(run.credits.size(), 1u);
    EXPECT_EQ(run.purchased.size(), 1u);
    // A second pending delivery of one transaction waits as one.
    run.payments->SetCreditor(*run.shop, {});
    // The empty function set above leaves no creditor, so both deliveries of T-4 wait. They share
    // a transaction id and therefore count as 1, not 2.
    const StorePurchase other{"T-4", "coins1", "r"};
    run.fakeStore->Deliver(other);
    run.fakeStore->Deliver(other);
    EXPECT_EQ(run.payments->WaitingCount(), 1u);
}

TEST_F(PaymentsExtensionTest, ARestartBetweenPaymentAndCreditCreditsExactlyOnce) {
    {
        // Paid, then killed before the shop existed.
        PaymentsRun run(folder.Path());
        // Each block is one run of the game: leaving it destroys the run, and only the data folder
        // carries over. The store double is new each time, so its confirmations start from zero.
        run.fakeStore->Ready();
        EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Pending);
    }
    {
        // The store delivers it again at start-up, before the shop; the shop then credits it.
        PaymentsRun run(folder.Path());
        run.fakeStore->Ready();
        EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Pending);
        run.SetCreditor();
        // One credit, although the same transaction was delivered in both runs.
        EXPECT_EQ(run.credits.size(), 1u);
        EXPECT_EQ(run.fakeStore->Confirmations("T-3"), 1);
    }
    {
        // Credited and saved, but the confirmation never reached the store: delivered again, it
        // is confirmed without a second credit, with or without a shop.
        PaymentsRun run(folder.Path());
        run.fakeStore->Ready();
        // Complete comes before any creditor is set, so the answer can rest only on what the
        // earlier run left in the data folder.
        EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Complete);
        run.SetCreditor();
        EXPECT_TRUE(run.credits.empty());
        EXPECT_TRUE(run.purchased.empty());
    }
}

// Pending keeps the payment unconfirmed at the store, but the purchase does not join the waiting
// list either, so a later creditor is not offered it. The creditor is set first; without one, the
// empty credits would prove nothing.
TEST_F(PaymentsExtensionTest, AnUnknownProductIsNeitherCreditedNorConsumed) {
    PaymentsRun run(folder.Path());
    run.fakeStore->Ready();
    run.SetCreditor();
    EXPECT_EQ(run.fakeStore->Deliver({"T-9", "coins9", "r"}), PurchaseProcessingResult::Pending);
    EXPECT_TRUE(run.credits.empty());
    EXPECT_TRUE(run.purchased.empty());
    EXPECT_TRUE(run.fakeStore->confirmed.empty());
    EXPECT_EQ(run.payments->WaitingCount(), 0u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "unknown product coins9"));
}

TEST_F(PaymentsExtensionTest, WhenTheCreditorsOwnerIsDestroyedPurchasesWaitAgain) {
    PaymentsRun run(folder.Path());
    run.fakeStore->Ready();
    run.SetCreditor();
    run.engine.DestroyImmediate(*run.shop);
    // The old pointer dangles after the destruction, and the SetCreditor helper dereferences shop,
    // so it needs a new object before it is called again.
    run.shop = &run.engine.CreateObject("NewShop");
    // Pending with empty credits shows that the callback went away with its owner and was not
    // called.
    EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Pending);
    EXPECT_TRUE(run.credits.empty());
    EXPECT_EQ(run.payments->WaitingCount(), 1u);
    run.SetCreditor();
    EXPECT_EQ(run.credits, std::vector<std::string>{"coins3"});
}

TEST_F(PaymentsExtensionTest, ABrokenLedgerIsKeptAsideAndTheGameStarts) {
    // Has to be written before the run is built, since the ledger is read during its construction.
    // The text stops in the middle of a key, as a cut-off write would.
    testing_support::WriteFile(folder.Path() / "CreditedPurchases", "{\"Transactions\":[{\"Tr");
    PaymentsRun run(folder.Path());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "CreditedPurchases.broken"));
    // The moved file must equal the damaged text exactly, so nothing was repaired or trimmed on
    // the way.
    EXPECT_EQ(testing_support::ReadFile(folder.Path() / "CreditedPurchases.broken"),
              "{\"Transactions\":[{\"Tr");
    run.fakeStore->Ready();
    run.SetCreditor();
    // Complete shows that the ledger which replaced the broken one accepts new credits.
    EXPECT_EQ(run.fakeStore->Deliver(kCoins3), PurchaseProcessingResult::Complete);
    EXPECT_EQ(run.credits.size(), 1u);
}

}  // namespace
}  // namespace game
