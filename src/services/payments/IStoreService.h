#pragma once
// The in-app purchasing service as the payments extension uses it. The game runs on the desktop
// store; tests put a double in its place. Every call and callback happens on the main thread.
#include <map>
#include <string>
#include <vector>

#include "platform/Handle.h"

namespace game {

// What the store tells about a product's price, in the device's currency.
struct ProductMetadata {
    std::string localizedPriceString;  // "$0.99", "0,99 €"
    std::string isoCurrencyCode;       // "USD", "EUR"
};

enum class ProductType { Consumable };

// A product the game registers: its id and, per store name, the id the store knows it by.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeIds;
};

// A product as the store lists it once it is ready.
struct StoreProduct {
    std::string id;
    ProductMetadata metadata;
};

// A paid transaction the store delivers (again, until it is confirmed).
struct StorePurchase {
    std::string transactionId;
    std::string productId;
    std::string receipt;
};

enum class PurchaseProcessingResult {
    Complete,  // credited (or known): the store consumes it and never delivers it again
    Pending,   // not credited yet: the store keeps it until ConfirmPendingPurchase
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& p_reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& p_purchase) = 0;
    virtual void OnPurchaseFailed(const std::string& p_productId, const std::string& p_reason) = 0;
};

class IStoreService {
public:
    virtual ~IStoreService() = default;

    // Starts the store; it answers the listener later with OnInitialized or OnInitializeFailed,
    // then delivers the purchases it still holds unconfirmed.
    virtual void Initialize(std::vector<ProductDefinition> p_products,
                            platform::Handle<IStoreListener> p_listener) = 0;
    // The registered products the store knows, in registration order (empty before it is ready).
    virtual const std::vector<StoreProduct>& Products() const = 0;
    // The listener hears ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& p_productId) = 0;
    // Consumes a purchase that ProcessPurchase answered Pending.
    virtual void ConfirmPendingPurchase(const std::string& p_transactionId) = 0;
};

}  // namespace game
