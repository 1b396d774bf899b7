/*
 * Fills the gas and supply counters from the currency amounts in the app's models and switches
 * their explanation bubbles. A tap on a counter leaves at most its own bubble open, since the
 * other one and the characters' info are closed first.
 */
#include "ui/LevelResources.h"

#include "app/AppController.h"
#include "platform/SceneObject.h"
#include "progression/ModelsExtension.h"
#include "ui/CharactersPanel.h"
#include "ui/CurrencyElement.h"

namespace game {
namespace {

void Show(platform::SceneObject* p_object, bool p_visible) {
    if (p_object)
        p_object->SetActive(p_visible);
}

}  // namespace

void LevelResources::Draw() {
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // Without a controller or its models the counters keep what they last showed.
    if (!models)
        return;
    auto bind = [&](CurrencyElement* p_element, int p_id) {
        if (!p_element)
            return;
        Currency currency{p_id, models->Currencies.GetAmount(p_id)};
        p_element->Set(currency);
    };
    bind(Gas.Get(), Currency::GAS);
    bind(Supply.Get(), Currency::SUPPLY);
}

void LevelResources::OnInfoClicked(int p_index) {
    if (game::CharactersPanel* characters = CharactersPanel.Get())
        characters->HideInfo(-1);
    // Any index other than 0 means the supply bubble.
    platform::SceneObject* chosen = p_index == 0 ? Info1.Get() : Info2.Get();
    Show(p_index == 0 ? Info2.Get() : Info1.Get(), false);
    // The toggle reads the bubble's own state, so a second tap on the same counter closes it.
    if (chosen)
        chosen->SetActive(!chosen->IsActiveSelf());
}

void LevelResources::HideInfo(int p_index) {
    if (p_index != 0)
        Show(Info1.Get(), false);
    if (p_index != 1)
        Show(Info2.Get(), false);
}

}  // namespace game
