/*
 * Takes paid purchases from the store to the creditor and records which ones have been credited.
 * Initialize registers the products and starts the store, which answers through the listener
 * methods. ProcessPurchase checks the ledger, tries the creditor and otherwise puts the purchase
 * on the waiting list; SetCreditor goes through that list again and confirms to the store what
 * succeeds. The ledger and the waiting list are both keyed by transaction id, which is what stops
 * a repeated delivery from being credited or queued twice.
 */
#include "services/payments/PaymentsExtension.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "app/AppController.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/payments/DesktopStore.h"

namespace game {
namespace {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Names the purchase by product and transaction; the receipt is kept out of the log.
std::string Describe(const StorePurchase& p_purchase) {
    return platform::Log::Printable(p_purchase.productId) + " (transaction " +
           platform::Log::Printable(p_purchase.transactionId) + ")";
}

}  // namespace

PaymentsExtension::PaymentsExtension() = default;
PaymentsExtension::~PaymentsExtension() = default;

void PaymentsExtension::SetStore(std::unique_ptr<IStoreService> p_store) {
    _store = std::move(p_store);
}

bool PaymentsExtension::IsKnownProduct(const std::string& p_productId) {
    return std::find(std::begin(PRODUCT_IDS), std::end(PRODUCT_IDS), p_productId) !=
           std::end(PRODUCT_IDS);
}

// Completion says only that the store was asked to start. Whether it did arrives later through
// OnInitialized or OnInitializeFailed, so the failure callback is not used.
void PaymentsExtension::Initialize(std::function<void()> p_onComplete,
                                   std::function<void(const std::string&)>) {
    std::vector<ProductDefinition> products;
    // The store id is filed under the same name the desktop store searches for, and equals the
    // game's id.
    for (const char* id : PRODUCT_IDS)
        products.push_back({id, ProductType::Consumable, {{STORE_NAME, id}}});
    // Opened before the store starts, so it is in place when the first purchase is delivered.
    Ledger();
    if (!_store) {
        DesktopStore::Options options;
        options.available = StoreAvailable;
        // Without an app or a local store the path stays empty and the desktop store keeps its
        // purchases in memory only. This file is the store's own ledger, separate from the one of
        // credited purchases.
        if (auto* store = app() ? app()->GetExtension<LocalStoreExtension>() : nullptr)
            options.ledgerPath = store->GetPath(DesktopStore::LEDGER_FILE);
        _store = std::make_unique<DesktopStore>(GetEngine(), GetSceneObject(), std::move(options));
    }
    _store->Initialize(std::move(products), platform::Handle<IStoreListener>(*this, this));
    if (p_onComplete)
        p_onComplete();
}

// Opened at first use and then kept: the path is chosen once, and a local store that appears later
// does not change it.
PurchaseLedger& PaymentsExtension::Ledger() {
    if (!_ledger) {
        auto* store = app() ? app()->GetExtension<LocalStoreExtension>() : nullptr;
        _ledger = std::make_unique<PurchaseLedger>(store ? store->GetPath(LEDGER_FILE)
                                                         : std::filesystem::path());
    }
    return *_ledger;
}

bool PaymentsExtension::IsReady() const {
    return _state == State::Ready && _store;
}

// Gives none until the store is ready, and also for a product the store left out because it had no
// price.
std::optional<ProductMetadata> PaymentsExtension::GetMetaData(
    const std::string& p_productId) const {
    if (!IsReady())
        return std::nullopt;
    for (const StoreProduct& product : _store->Products()) {
        if (product.id != p_productId)
            continue;
        platform::Log::Info("Product " + product.id + ": " + product.metadata.localizedPriceString +
                            " " + product.metadata.isoCurrencyCode);
        return product.metadata;
    }
    return std::nullopt;
}

// A click before the store is ready goes to OnPurchaseFailed, which logs it; the reason tells a
// failed start from one still under way.
void PaymentsExtension::OnPurchaseClicked(const std::string& p_productId) {
    if (!IsReady()) {
        OnPurchaseFailed(p_productId,
                         _state == State::Failed ? "PurchasingUnavailable" : "StoreNotReady");
        return;
    }
    _store->InitiatePurchase(p_productId);
}

// The waiting purchases are delivered before this returns, so p_creditor may be called at once and
// must be ready for it. Only a weak reference to the owner's life is kept, which does not keep the
// owner alive.
void PaymentsExtension::SetCreditor(const platform::Object& p_owner, Creditor p_creditor) {
    _creditor = std::move(p_creditor);
    _creditorLife = p_owner.Life();
    DeliverWaiting();
}

// When the owner is gone the function is still stored, but it is no longer called, since TryCredit
// asks here first.
bool PaymentsExtension::HasCreditor() const {
    return _creditor && !_creditorLife.expired();
}

void PaymentsExtension::OnInitialized() {
    // Set before the event, so handlers that ask IsReady or GetMetaData see the store ready.
    _state = State::Ready;
    platform::Log::Warning("Purchasing initialized");
    OnStoreStateChanged.Raise();
}

void PaymentsExtension::OnInitializeFailed(const std::string& p_reason) {
    _state = State::Failed;
    platform::Log::Warning("Purchasing initialization failed: " + p_reason);
    OnStoreStateChanged.Raise();
}

void PaymentsExtension::OnPurchaseFailed(const std::string& p_productId,
                                         const std::string& p_reason) {
    platform::Log::Warning("Purchase of " + platform::Log::Printable(p_productId) +
                           " failed: " + p_reason);
}

// The order of the checks matters: an unknown product is turned away before the ledger or the
// creditor is asked, and the ledger is asked before the creditor. An unknown product does not join
// the waiting list either.
PurchaseProcessingResult PaymentsExtension::ProcessPurchase(const StorePurchase& p_purchase) {
    if (!IsKnownProduct(p_purchase.productId)) {
        // Not ours to consume: the store keeps it for whoever sells it.
        platform::Log::Warning("Purchase of unknown product " + Describe(p_purchase) +
                               " not credited");
        return PurchaseProcessingResult::Pending;
    }
    // This happens when the game stopped after the credit was recorded but before the store marked
    // the purchase done. At the next start the store delivers it again, the id is found here, and
    // Complete lets the store finish without more coins.
    if (Ledger().Find(p_purchase.transactionId)) {
        platform::Log::Info("Purchase " + Describe(p_purchase) +
                            " was credited before; confirmed without a second credit");
        std::erase_if(_waiting, [&](const StorePurchase& p_waiting) {
            return p_waiting.transactionId == p_purchase.transactionId;
        });
        return PurchaseProcessingResult::Complete;
    }
    if (TryCredit(p_purchase))
        return PurchaseProcessingResult::Complete;
    Wait(p_purchase);
    return PurchaseProcessingResult::Pending;
}

bool PaymentsExtension::TryCredit(const StorePurchase& p_purchase) {
    if (!HasCreditor())
        return false;
    Creditor creditor = _creditor;  // a copy: the creditor may replace itself
    bool credited = false;
    // A creditor that throws a standard exception counts as one that answered false: the purchase
    // is not recorded and stays unconfirmed.
    try {
        credited = creditor(p_purchase.productId);
    } catch (const std::exception& e) {
        platform::Log::Error("Crediting " + Describe(p_purchase) + " failed: " + e.what());
    }
    if (!credited) {
        platform::Log::Warning("Purchase " + Describe(p_purchase) + " not credited yet; it waits");
        return false;
    }
    // The credit on disk before the ledger says it was made: a kill in between credits twice
    // at worst, never loses the coins.
    if (auto* store = app() ? app()->GetExtension<LocalStoreExtension>() : nullptr)
        store->Flush();
    Ledger().Put({p_purchase.transactionId, p_purchase.productId, p_purchase.receipt, NowSeconds(),
                  LedgerEntry::State::Done});
    // Taken off the list before the event below, so handlers no longer see it in WaitingCount. The
    // store's confirmation comes after them, once this has returned true.
    std::erase_if(_waiting, [&](const StorePurchase& p_waiting) {
        return p_waiting.transactionId == p_purchase.transactionId;
    });
    platform::Log::Info("Purchase credited: " + Describe(p_purchase));
    OnProductPurchased.Raise(p_purchase.productId);
    return true;
}

// Keeps one entry per transaction, however often the store delivers it. A purchase the creditor
// refused waits here too; only the log line is limited to a missing creditor.
void PaymentsExtension::Wait(const StorePurchase& p_purchase) {
    const bool known =
        std::any_of(_waiting.begin(), _waiting.end(), [&](const StorePurchase& p_waiting) {
            return p_waiting.transactionId == p_purchase.transactionId;
        });
    if (known)
        return;
    _waiting.push_back(p_purchase);
    if (!HasCreditor())
        platform::Log::Info("Purchase " + Describe(p_purchase) + " waits for the shop");
}

void PaymentsExtension::DeliverWaiting() {
    // A creditor that calls SetCreditor while it credits leads back here, and the nested call
    // returns at once. The outer loop goes on with the new creditor: with A and B waiting, if A's
    // credit replaces it, B goes to the replacement.
    if (_delivering || !_store)
        return;
    _delivering = true;
    // Iterates over a copy, because TryCredit removes entries from _waiting.
    const std::vector<StorePurchase> waiting = _waiting;
    for (const StorePurchase& purchase : waiting) {
        // Asked before each purchase, as crediting the previous one may have ended the owner's
        // life.
        if (!HasCreditor())
            break;
        // A purchase already in the ledger skips the creditor and is just confirmed. One that is
        // refused stays on the list, and the loop moves on to the next.
        const bool done = Ledger().Find(purchase.transactionId) || TryCredit(purchase);
        if (!done)
            continue;
        std::erase_if(_waiting, [&](const StorePurchase& p_waiting) {
            return p_waiting.transactionId == purchase.transactionId;
        });
        // ProcessPurchase answered Pending for these, so the store has to be told explicitly.
        // Until then it would deliver them again at its next start.
        _store->ConfirmPendingPurchase(purchase.transactionId);
    }
    _delivering = false;
}

}  // namespace game
