/*
 * Records what the purchase code asks of a store in plain vectors, while the test plays the store
 * by driving the listener. Initialize has to run before Ready, Fail or Deliver, since they go
 * through the listener it hands over. Confirmations arrive by two routes, the answer to a delivery
 * and a later explicit call, and both end in the same list.
 */
#pragma once
// A store double: it answers start-up when told, delivers purchases as a store does, and
// remembers which of them were confirmed (answered Complete, or confirmed later).
#include <algorithm>
#include <string>
#include <vector>

#include "services/payments/IStoreService.h"

namespace game::testing {

class FakeStore : public IStoreService {
public:
    void Initialize(std::vector<ProductDefinition> p_products,
                    platform::Handle<IStoreListener> p_listener) override {
        registered = std::move(p_products);
        listener = std::move(p_listener);
    }
    const std::vector<StoreProduct>& Products() const override { return products; }
    void InitiatePurchase(const std::string& p_productId) override {
        initiated.push_back(p_productId);
    }
    void ConfirmPendingPurchase(const std::string& p_transactionId) override {
        confirmed.push_back(p_transactionId);
    }

    void Ready() { listener->OnInitialized(); }
    void Fail(const std::string& p_reason) { listener->OnInitializeFailed(p_reason); }
    // Delivers a paid purchase; Complete counts as its confirmation.
    PurchaseProcessingResult Deliver(const StorePurchase& p_purchase) {
        // If the listener also confirms this transaction itself, a Complete answer adds a second
        // entry, so Confirmations gives 2 and exposes the double confirmation.
        const PurchaseProcessingResult result = listener->ProcessPurchase(p_purchase);
        if (result == PurchaseProcessingResult::Complete)
            confirmed.push_back(p_purchase.transactionId);
        return result;
    }
    int Confirmations(const std::string& p_transactionId) const {
        return static_cast<int>(std::count(confirmed.begin(), confirmed.end(), p_transactionId));
    }

    std::vector<ProductDefinition> registered;
    // With coins3 listed twice, a lookup that took the last entry would give "second XXX" instead
    // of "$6.99 USD".
    std::vector<StoreProduct> products = {{"coins1", {"$0.99", "USD"}},
                                          {"coins2", {"$2.99", "USD"}},
                                          {"coins3", {"$6.99", "USD"}},
                                          {"coins3", {"second", "XXX"}}};
    std::vector<std::string> initiated;
    std::vector<std::string> confirmed;
    platform::Handle<IStoreListener> listener;
};

}  // namespace game::testing
