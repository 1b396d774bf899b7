#pragma once
// The game's in-app purchases: the three coin packs, bought through the store and credited by
// one creditor (the shop). A paid purchase is confirmed to the store only once the creditor has
// credited and saved it; until then the store keeps delivering it (at every start-up too), and
// the purchases that arrive while there is no creditor wait for one. The ids of credited
// transactions are kept in the ledger file "CreditedPurchases", so a purchase delivered again
// is confirmed without a second credit.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppExtension.h"
#include "platform/Event.h"
#include "services/payments/IStoreService.h"
#include "services/payments/PurchaseLedger.h"

namespace game {

class PaymentsExtension : public AppExtension, public IStoreListener {
public:
    static constexpr const char* STORE_NAME = "GooglePlay";
    static constexpr const char* LEDGER_FILE = "CreditedPurchases";
    static constexpr const char* PRODUCT_IDS[] = {"coins1", "coins2", "coins3"};

    using ProductPurchasedDelegate = platform::Event<PaymentsExtension, const std::string&>;
    using StoreStateDelegate = platform::Event<PaymentsExtension>;
    ProductPurchasedDelegate OnProductPurchased;  // raised after a purchase has been credited
    StoreStateDelegate OnStoreStateChanged;       // the store became ready, or failed to start

    // From the settings at start-up: false makes the desktop store fail to start.
    bool StoreAvailable = true;

    PaymentsExtension();
    ~PaymentsExtension() override;

    // Before Initialize: the store to use (tests); otherwise the desktop store.
    void SetStore(std::unique_ptr<IStoreService> p_store);
    IStoreService* Store() const { return _store.get(); }

    // Registers the products, starts the store and completes at once; never fails.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    bool IsReady() const;
    bool HasFailed() const { return _state == State::Failed; }
    std::optional<ProductMetadata> GetMetaData(const std::string& p_productId) const;
    void OnPurchaseClicked(const std::string& p_productId);

    // The one creditor (the shop): returns true once it has credited AND saved the product's
    // coins. Setting it delivers the purchases waiting for a creditor. A later call replaces the
    // creditor; it is dropped when p_owner is destroyed.
    using Creditor = std::function<bool(const std::string& p_productId)>;
    void SetCreditor(const platform::Object& p_owner, Creditor p_creditor);

    // Store callbacks.
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& p_reason) override;
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& p_purchase) override;
    void OnPurchaseFailed(const std::string& p_productId, const std::string& p_reason) override;

    // Delivered purchases still waiting for a creditor (or for one that says yes).
    size_t WaitingCount() const { return _waiting.size(); }
    static bool IsKnownProduct(const std::string& p_productId);

private:
    enum class State { Starting, Ready, Failed };

    bool HasCreditor() const;
    // Credits one purchase if it can; true when the store may consume it.
    bool TryCredit(const StorePurchase& p_purchase);
    void Wait(const StorePurchase& p_purchase);
    void DeliverWaiting();
    PurchaseLedger& Ledger();

    std::unique_ptr<IStoreService> _store;
    State _state = State::Starting;
    Creditor _creditor;
    std::weak_ptr<void> _creditorLife;
    std::vector<StorePurchase> _waiting;
    std::unique_ptr<PurchaseLedger> _ledger;
    bool _delivering = false;
};

}  // namespace game
