#pragma once
// One chest tile of the shop: its price and cooldown labels, the countdown while the chest waits
// out its cooldown, and the shake of a refused chest. The cooldown is decided once per frame
// from the chest stamps of the level model.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"

namespace platform {
class Button;
class Label;
class RectTransform;
class TextWithShadow;
class UiImage;
}  // namespace platform

namespace game {

class AppController;
class ModelsExtension;

class ChestCard : public InjectableBehaviour<AppController> {
public:
    static constexpr float kPriceWidth = 300.0f;
    static constexpr float kPriceBesideIcon = 30.0f;

    platform::Handle<platform::Label> AmountShadowText;
    platform::Handle<platform::Label> AmountText;
    platform::Handle<platform::Label> PriceShadowText;
    platform::Handle<platform::Label> PriceAmountText;
    platform::Handle<platform::Label> CooldownTimeText;
    platform::Handle<platform::Label> CooldownTimeShadowText;
    int Id = 0;
    int Price = 0;
    std::string PriceType;
    bool IsCooldown = false;
    std::int64_t UnlockTimestamp = 0;

    // Laid out by the shop's builder: the chest's name, its coin icon (shown for "Coins"
    // prices only) and its buy button.
    platform::Handle<platform::TextWithShadow> NameText;
    platform::Handle<platform::UiImage> PriceIcon;
    // The price caption: beside the coin icon, or across the button without it.
    platform::Handle<platform::RectTransform> PriceRect;
    platform::Handle<platform::Button> BuyButton;

    // Remembers the resting position and clears the countdown; called once the tile is laid out.
    void Init();
    // Stores the chest, reads its cooldown and writes its name, card count and price labels.
    void Set(int p_id, int p_price, const std::string& p_priceType);
    void Update() override;
    // The cooldown rule at p_now: IsCooldown and UnlockTimestamp from the chest's stamp, then
    // the countdown labels.
    void UpdateCooldown(std::int64_t p_now);
    // Writes the countdown labels for p_now (empty when not cooling down).
    void RefreshCooldown(std::int64_t p_now);
    void RefreshCooldown() { RefreshCooldown(GetTimestamp()); }
    void Shake();

    int Cooldown() const { return _cooldown; }

    // Now, in whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t GetTimestamp();
    // "h:m:s" with the total hours, or "m:s" under an hour; no leading zeros.
    static std::string FormatCountdown(std::int64_t p_seconds);

private:
    void WriteCooldown(const std::string& p_text);

    // Looked up once: the rule runs every frame.
    ModelsExtension* Models();

    platform::Handle<ModelsExtension> _models;
    int _cooldown = 0;
    glm::vec2 _anchoredPos{0.0f};
    bool _initialised = false;
};

}  // namespace game
