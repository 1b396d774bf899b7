#pragma once
// The store of the desktop: prices from a local catalogue in the locale's currency, and a
// confirmation dialog in place of the platform's payment sheet (no money changes hands). It
// starts a frame after it is asked to, as a real store answers later. Bought transactions are
// kept in the ledger file "Purchases": written as pending before they are delivered, marked done
// when the game confirms them, and delivered again at every start while still pending.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "services/payments/IStoreService.h"
#include "services/payments/PurchaseLedger.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class StoreDialog;

class DesktopStore : public IStoreService {
public:
    static constexpr const char* LEDGER_FILE = "Purchases";
    static constexpr const char* STORE_NAME = "GooglePlay";  // the store whose ids it answers to

    struct Options {
        bool available = true;              // false: fails to start ("PurchasingUnavailable")
        std::filesystem::path ledgerPath;   // empty: purchases are kept in memory only
        std::optional<std::string> locale;  // none: from the environment
    };

    // The dialog is built under p_host when first needed.
    DesktopStore(platform::Engine& p_engine, platform::SceneObject& p_host, Options p_options);
    ~DesktopStore() override;

    void Initialize(std::vector<ProductDefinition> p_products,
                    platform::Handle<IStoreListener> p_listener) override;
    const std::vector<StoreProduct>& Products() const override { return _products; }
    void InitiatePurchase(const std::string& p_productId) override;
    void ConfirmPendingPurchase(const std::string& p_transactionId) override;

    bool IsReady() const { return _ready; }
    const PurchaseLedger& Ledger() const { return _ledger; }
    StoreDialog* Dialog() const;

private:
    void Start();
    void Buy(const std::string& p_productId);
    void Cancel(const std::string& p_productId);
    void Deliver(const LedgerEntry& p_entry);
    std::string NewTransactionId() const;

    platform::Engine& _engine;
    platform::Handle<platform::SceneObject> _host;
    Options _options;
    std::vector<ProductDefinition> _definitions;
    std::vector<StoreProduct> _products;
    platform::Handle<IStoreListener> _listener;
    PurchaseLedger _ledger;
    platform::Handle<StoreDialog> _dialog;
    std::string _buying;  // the product whose dialog is open
    bool _starting = false;
    bool _ready = false;
    // Read by the work this store posts for later: it finds the store gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
