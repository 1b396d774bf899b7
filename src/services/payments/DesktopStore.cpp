/*
 * Runs a purchase from the start of the store to its confirmation. Initialize posts Start to the
 * main thread queue; Start prices the products, tells the listener and delivers the ledger's
 * pending entries. InitiatePurchase opens a dialog whose two answers lead to Buy or Cancel. Buy
 * writes a ledger entry and hands it to Deliver, as Start does for old ones, and
 * ConfirmPendingPurchase marks it done. Posted work and dialog callbacks check a shared flag
 * before they touch the store.
 */
#include "services/payments/DesktopStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include "common/Locale.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "services/payments/DesktopCatalogue.h"
#include "ui/StoreDialog.h"

namespace game {
namespace {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The device's own locale where the platform tells it (Android), else the environment's.
std::string DeviceLocale() {
    std::optional<std::string> language = Locale::LanguageCode();
    std::optional<std::string> country = Locale::CountryCode();
    // "de" and "DE" join to "de_DE", the form the catalogue parses. A language alone is still
    // used, and having no country it leads to dollars; a country without a language is ignored.
    if (language && !language->empty())
        return *language + (country && !country->empty() ? "_" + *country : "");
    return DesktopCatalogue::LocaleFromEnvironment(&DesktopCatalogue::ProcessEnvironment);
}

}  // namespace

// The ledger path is read from _options, because p_options has been moved from by then. This
// relies on _options being declared before _ledger.
DesktopStore::DesktopStore(platform::Engine& p_engine, platform::SceneObject& p_host,
                           Options p_options)
    : _engine(p_engine),
      _host(&p_host),
      _options(std::move(p_options)),
      _ledger(_options.ledgerPath) {}

// The flag is cleared first, so a callback that runs during the dismissal does nothing. The dialog
// is reached through its handle because it may already be gone.
DesktopStore::~DesktopStore() {
    *_alive = false;
    if (StoreDialog* dialog = _dialog.Get())
        dialog->Dismiss();
}

StoreDialog* DesktopStore::Dialog() const {
    return _dialog.Get();
}

void DesktopStore::Initialize(std::vector<ProductDefinition> p_products,
                              platform::Handle<IStoreListener> p_listener) {
    // A second call while starting or ready is ignored. After a failed start both flags are false,
    // so the store can be initialized again.
    if (_starting || _ready)
        return;
    _definitions = std::move(p_products);
    _listener = std::move(p_listener);
    _starting = true;
    std::weak_ptr<bool> alive = _alive;
    // Posting keeps the listener from being called inside Initialize. The flag is tested before
    // this is used, since the store may be destroyed before the work runs.
    _engine.GetMainThreadQueue().Post([this, alive] {
        if (auto live = alive.lock(); live && *live)
            Start();
    });
}

void DesktopStore::Start() {
    _starting = false;
    IStoreListener* listener = _listener.Get();
    if (!listener)
        return;
    if (!_options.available) {
        listener->OnInitializeFailed("PurchasingUnavailable");
        return;
    }
    const std::string locale = _options.locale ? *_options.locale : DeviceLocale();
    // The price is looked up by the store's id, or by the game's own id if none is given for this
    // store, but the product is listed under the game's id. A product without a price is left out,
    // and buying it fails with "ProductUnavailable".
    for (const ProductDefinition& definition : _definitions) {
        auto storeId = definition.storeIds.find(STORE_NAME);
        const std::string& id =
            storeId == definition.storeIds.end() ? definition.id : storeId->second;
        if (std::optional<ProductMetadata> price = DesktopCatalogue::Price(id, locale))
            _products.push_back({definition.id, *price});
        else
            platform::Log::Warning("Desktop store: no price for product " + definition.id);
    }
    // Set before the listener is told, so a purchase it starts from OnInitialized is not refused
    // as unavailable.
    _ready = true;
    listener->OnInitialized();
    // What was bought and never confirmed comes again.
    std::vector<LedgerEntry> pending;
    // Pending entries are copied out first: delivering one can confirm it, which writes to the
    // ledger while it would still be iterated.
    for (const LedgerEntry& entry : _ledger.Entries()) {
        if (entry.state == LedgerEntry::State::Pending)
            pending.push_back(entry);
    }
    for (const LedgerEntry& entry : pending)
        Deliver(entry);
}

void DesktopStore::InitiatePurchase(const std::string& p_productId) {
    IStoreListener* listener = _listener.Get();
    if (!listener)
        return;
    if (!_ready) {
        listener->OnPurchaseFailed(p_productId, "PurchasingUnavailable");
        return;
    }
    const auto product =
        std::find_if(_products.begin(), _products.end(),
                     [&](const StoreProduct& p_p) { return p_p.id == p_productId; });
    if (product == _products.end()) {
        listener->OnPurchaseFailed(p_productId, "ProductUnavailable");
        return;
    }
    // One purchase at a time: _buying holds a product id from the opening of the dialog until Buy
    // or Cancel clears it.
    if (!_buying.empty()) {
        listener->OnPurchaseFailed(p_productId, "ExistingPurchasePending");
        return;
    }
    // A dialog that still exists is used again; a new one is built only when the handle finds
    // none.
    StoreDialog* dialog = _dialog.Get();
    if (!dialog) {
        platform::SceneObject* host = _host.Get();
        if (!host) {
            listener->OnPurchaseFailed(p_productId, "PurchasingUnavailable");
            return;
        }
        dialog = &StoreDialog::Build(*host);
        _dialog = dialog;
    }
    _buying = p_productId;
    std::weak_ptr<bool> alive = _alive;
    // The callbacks own a copy of the id, as p_productId is a reference that may not outlive this
    // call.
    const std::string id = p_productId;
    dialog->Show(
        dialog->PictureName(id), dialog->AmountLabel(id), product->metadata.localizedPriceString,
        [this, alive, id] {
            if (auto live = alive.lock(); live && *live)
                Buy(id);
        },
        [this, alive, id] {
            if (auto live = alive.lock(); live && *live)
                Cancel(id);
        });
}

void DesktopStore::Buy(const std::string& p_productId) {
    // Cleared before delivery, so the listener can start another purchase from within
    // ProcessPurchase.
    _buying.clear();
    LedgerEntry entry;
    entry.transactionId = NewTransactionId();
    entry.productId = p_productId;
    entry.time = NowSeconds();
    platform::Json receipt = {{"Store", "DesktopStore"},
                              {"TransactionID", entry.transactionId},
                              {"ProductId", p_productId},
                              {"Time", entry.time}};
    entry.receipt = receipt.dump();
    // Kept before it is delivered: a kill from here on delivers it again at the next start.
    _ledger.Put(entry);
    platform::Log::Info("Desktop store: bought " + p_productId + " (transaction " +
                        entry.transactionId + ")");
    Deliver(entry);
}

// Leaves no trace in the ledger; the listener hears of it as a failure with the reason
// "UserCancelled".
void DesktopStore::Cancel(const std::string& p_productId) {
    _buying.clear();
    if (IStoreListener* listener = _listener.Get())
        listener->OnPurchaseFailed(p_productId, "UserCancelled");
}

// Without a listener the entry stays pending and comes again at a later start. Complete confirms
// it at once, while Pending leaves that to a later ConfirmPendingPurchase. Both callers pass their
// own copy, so p_entry stays valid when the ledger is written meanwhile.
void DesktopStore::Deliver(const LedgerEntry& p_entry) {
    IStoreListener* listener = _listener.Get();
    if (!listener)
        return;
    const PurchaseProcessingResult result =
        listener->ProcessPurchase({p_entry.transactionId, p_entry.productId, p_entry.receipt});
    if (result == PurchaseProcessingResult::Complete)
        ConfirmPendingPurchase(p_entry.transactionId);
}

// Confirming twice is harmless: an entry already done is not written again, and an unknown id only
// logs a warning.
void DesktopStore::ConfirmPendingPurchase(const std::string& p_transactionId) {
    const LedgerEntry* entry = _ledger.Find(p_transactionId);
    if (!entry) {
        platform::Log::Warning("Desktop store: no transaction " +
                               platform::Log::Printable(p_transactionId) + " to confirm");
        return;
    }
    if (entry->state == LedgerEntry::State::Done)
        return;
    LedgerEntry done = *entry;
    done.state = LedgerEntry::State::Done;
    _ledger.Put(std::move(done));
}

std::string DesktopStore::NewTransactionId() const {
    // Not the game's seeded random source: a purchase must not change what a seed plays.
    std::random_device device;
    // The longest text is 8 characters of prefix, 20 of time, a dot and 16 hex digits, 45 in all,
    // so 64 leaves room for the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "DESKTOP.%lld.%08x%08x", static_cast<long long>(NowSeconds()),
                  device(), device());
    return text;
}

}  // namespace game
