#pragma once
// The desktop store's confirmation of a purchase, over every other screen: the pack's picture,
// "900 coins", the price, a line that no money is charged, and Buy and Cancel. It answers once
// per Show, through one of its two callbacks.
#include <functional>
#include <string>

#include "platform/Handle.h"
#include "ui/Screen.h"

namespace platform {
class Button;
class Label;
class SceneObject;
class UiImage;
}  // namespace platform

namespace game {

class StoreDialog : public Screen {
public:
    static constexpr const char* NOTE = "Test store: no money is charged.";
    static constexpr int kSortingOrder = 1100;  // over the full-screen ad as well

    platform::Handle<platform::UiImage> PackImage;
    platform::Handle<platform::Label> AmountText;
    platform::Handle<platform::Label> PriceText;
    platform::Handle<platform::Button> BuyButton;
    platform::Handle<platform::Button> CancelButton;

    // Lays it out, closed, under a canvas of its own as a child of p_parent.
    static StoreDialog& Build(platform::SceneObject& p_parent);

    // Opens it for a product. p_picture is a name under "Images/" (may be empty).
    void Show(const std::string& p_picture, const std::string& p_amount, const std::string& p_price,
              std::function<void()> p_onBuy, std::function<void()> p_onCancel);
    // Closes it without an answer (its store is going).
    void Dismiss();
    bool IsShowing() const { return static_cast<bool>(_onBuy) || static_cast<bool>(_onCancel); }

    // "900 coins", from the CoinsPacks row whose "Store ID" is p_productId; empty when none.
    std::string AmountLabel(const std::string& p_productId) const;
    // "CoinsPack<row>" for that row; empty when none.
    std::string PictureName(const std::string& p_productId) const;

    void OnDestroy() override;

private:
    int PackRow(const std::string& p_productId) const;
    void OnBuyClicked();
    void OnCancelClicked();
    void Answer(bool p_buy);

    std::function<void()> _onBuy;
    std::function<void()> _onCancel;
};

}  // namespace game
