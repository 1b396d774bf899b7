/*
 * Lays out the purchase confirmation and turns its two buttons into one callback. Build creates
 * the widgets once and binds both buttons; Show stores the two callbacks, fills in the picture,
 * amount and price, and opens the dialog. Both button handlers meet in Answer, which empties the
 * callbacks, closes the dialog and then calls the chosen one. The stored callbacks double as the
 * showing state, so Dismiss and OnDestroy empty them too. AmountLabel and PictureName look a
 * product up through PackRow and return strings in the form Show takes.
 */
#include "ui/StoreDialog.h"

#include <utility>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/CachedPicture.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PopupFrame.h"

namespace game {

StoreDialog& StoreDialog::Build(platform::SceneObject& p_parent) {
    namespace B = InterfaceBuilder;
    platform::Canvas& canvas = platform::UiFactory::CreateCanvas(p_parent, "StoreCanvas");
    canvas.sortingOrder = kSortingOrder;
    const PopupFrame frame =
        PopupFrame::Build(canvas.GetSceneObject(), "StoreDialog", {1000.0f, 780.0f});
    platform::SceneObject& panel = *frame.panel;
    B::ShadowText(panel, "Title", "Buy coins", 72.0f, {880, 100}, {0.5f, 1.0f}, {0, -90});
    platform::UiImage& picture =
        B::Picture(panel, "Pack", "", {240, 240}, {0.5f, 1.0f}, {-220, -315});
    platform::Label& amount = B::Text(panel, "Amount", "", 60.0f, {420, 90}, {0.5f, 1.0f},
                                      {170, -270}, platform::TextAlignment::MiddleLeft);
    platform::Label& price =
        B::Text(panel, "Price", "", 52.0f, {420, 80}, {0.5f, 1.0f}, {170, -360},
                platform::TextAlignment::MiddleLeft, {1.0f, 0.85f, 0.3f, 1});
    B::Text(panel, "Note", NOTE, 36.0f, {880, 60}, {0.5f, 0.0f}, {0, 250},
            platform::TextAlignment::MiddleCenter, {0.95f, 0.92f, 0.85f, 1});
    platform::Button& buy = B::Button(panel, "Buy", {340, 130}, "Images/ButtonGreen", {0.5f, 0.0f},
                                      {-200, 120}, "Buy", 52.0f);
    platform::Button& cancel = B::Button(panel, "Cancel", {340, 130}, "Images/ButtonRed",
                                         {0.5f, 0.0f}, {200, 120}, "Cancel", 52.0f);
    auto& dialog = frame.Attach<StoreDialog>();
    dialog.PackImage = &picture;
    dialog.AmountText = &amount;
    dialog.PriceText = &price;
    dialog.BuyButton = &buy;
    dialog.CancelButton = &cancel;
    BindClick(buy, dialog, &StoreDialog::OnBuyClicked);
    BindClick(cancel, dialog, &StoreDialog::OnCancelClicked);
    return dialog;
}

void StoreDialog::Show(const std::string& p_picture, const std::string& p_amount,
                       const std::string& p_price, std::function<void()> p_onBuy,
                       std::function<void()> p_onCancel) {
    // At least one callback must be set: with both empty, IsShowing is false and Answer ignores
    // the buttons.
    _onBuy = std::move(p_onBuy);
    _onCancel = std::move(p_onCancel);
    if (platform::UiImage* image = PackImage.Get()) {
        // The last product's picture goes first, so that an empty name shows no picture rather
        // than the old one.
        image->sprite.reset();
        image->SetEnabled(false);
        if (!p_picture.empty())
            CachedPicture::Show(*image, p_picture);
    }
    if (platform::Label* label = AmountText.Get())
        label->text = p_amount;
    if (platform::Label* label = PriceText.Get())
        label->text = p_price;
    Open();
}

void StoreDialog::Dismiss() {
    // Emptied before Close, so that a press during the closing finds nothing to answer.
    _onBuy = {};
    _onCancel = {};
    if (IsOpened())
        Close();
}

void StoreDialog::OnDestroy() {
    _onBuy = {};
    _onCancel = {};
}

// Goes through the rows and returns the key of the first one with this store id. 0 stands for no
// row, and the callers rely on it; an empty id or missing definitions give 0 as well.
int StoreDialog::PackRow(const std::string& p_productId) const {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || p_productId.empty())
        return 0;
    for (int row : definitions->CoinsPacks.GetKeys()) {
        if (definitions->CoinsPacks.GetValue(row, Columns::StoreId) == p_productId)
            return row;
    }
    return 0;
}

std::string StoreDialog::AmountLabel(const std::string& p_productId) const {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    const int row = PackRow(p_productId);
    if (!definitions || row == 0)
        return {};
    return std::to_string(definitions->CoinsPacks.GetInt(row, Columns::Amount)) + " coins";
}

std::string StoreDialog::PictureName(const std::string& p_productId) const {
    const int row = PackRow(p_productId);
    // Row 3 gives "CoinsPack3".
    return row == 0 ? std::string() : "CoinsPack" + std::to_string(row);
}

void StoreDialog::OnBuyClicked() {
    Answer(true);
}

void StoreDialog::OnCancelClicked() {
    Answer(false);
}

void StoreDialog::Answer(bool p_buy) {
    // A closing dialog takes no second press: one answer per Show.
    if (!IsShowing() || !IsInteractable())
        return;
    // Moved into a local, so that the callback may call Show and store new callbacks while it is
    // still running.
    auto callback = std::move(p_buy ? _onBuy : _onCancel);
    // A moved-from function has no guaranteed state, and the callback not chosen is still set;
    // without this IsShowing could stay true.
    _onBuy = {};
    _onCancel = {};
    // Closed before the callback runs, so that a dialog reopened by the callback stays open.
    Close();
    if (callback)
        callback();
}

}  // namespace game
