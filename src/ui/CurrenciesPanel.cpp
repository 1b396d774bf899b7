/*
 * Gives each of the two counters its currency id and opening amount once, on start; later changes
 * reach the counters through their own subscriptions.
 */
#include "ui/CurrenciesPanel.h"

#include "app/AppController.h"
#include "progression/ModelsExtension.h"
#include "ui/CurrencyElement.h"

namespace game {

void CurrenciesPanel::Start() {
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    auto bind = [models](CurrencyElement* p_element, int p_id) {
        if (!p_element)
            return;
        // Without the models the counter shows 0.
        p_element->Set(Currency{p_id, models ? models->Currencies.GetAmount(p_id) : 0});
    };
    bind(Coins.Get(), Currency::SOFT);
    bind(Soft.Get(), Currency::HARD);
}

}  // namespace game
