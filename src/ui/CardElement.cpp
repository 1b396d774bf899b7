/*
 * Keeps a copy of one card and its amount label in step with the card model. Set and Start both
 * call Follow, so the subscription is made by whichever first finds the models.
 */
#include "ui/CardElement.h"

#include "app/AppController.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "progression/ModelsExtension.h"
#include "ui/CachedPicture.h"
#include "ui/TileShake.h"

namespace game {

void CardElement::Start() {
    // An element given its card before the models were reachable listens from now on.
    if (_hasCard)
        Follow();
}

void CardElement::Init() {
    // This is the resting position for Shake, so it must be recorded while the tile is still.
    if (auto* rect = GetComponent<platform::RectTransform>())
        _anchoredPos = rect->anchoredPosition;
    _initialised = true;
}

void CardElement::Set(const Card& p_card) {
    _card = p_card;
    _hasCard = true;
    Follow();
}

void CardElement::Follow() {
    // One connection serves every card given later, since OnCardChanged compares with the current
    // _card.Id.
    if (_onCardChanged.Connected())
        return;
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!models)
        return;
    _onCardChanged = models->Cards.OnCardChanged.Connect(
        [this](int p_id, int p_amount) { OnCardChanged(p_id, p_amount); });
}

void CardElement::OnCardChanged(int p_id, int p_amount) {
    if (!_hasCard || p_id != _card.Id)
        return;
    _card.Amount = p_amount;
    if (platform::TextWithShadow* amount = Amount.Get())
        amount->SetText(std::to_string(p_amount));
}

void CardElement::OnClicked() {
    if (!OnCardClicked.Empty())
        OnCardClicked.Raise(Id, _card);
}

void CardElement::SetAsset(const std::string& p_id) {
    if (platform::UiImage* image = Image.Get())
        CachedPicture::Show(*image, p_id);
}

void CardElement::Shake() {
    auto* rect = GetComponent<platform::RectTransform>();
    if (!rect)
        return;
    // The position is recorded only once, so a repeated shake starts from the resting place, not
    // from wherever the last one had moved the tile.
    if (!_initialised)
        Init();
    TileShake::Shake(*rect, _anchoredPos);
}

}  // namespace game
