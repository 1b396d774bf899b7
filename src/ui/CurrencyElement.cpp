/*
 * Keeps one label in step with one balance. Set chooses the currency and writes its amount; after
 * that the balances' change event drives OnCurrencyChanged, which filters by id, stores the
 * amount, rewrites the label and restarts the pop. For gas, the goal is read again from the loaded
 * level's definition before each such write.
 */
#include "ui/CurrencyElement.h"

#include <string>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Label.h"
#include "progression/ModelsExtension.h"

namespace game {

void CurrencyElement::Start() {
    Subscribe();
}

// Set calls this as well as Start, so the order of the two does not matter. The flag keeps the
// handler single, and it stays false while the models are missing, so a later call tries again.
void CurrencyElement::Subscribe() {
    if (_subscribed)
        return;
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!models)
        return;
    models->Currencies.OnCurrencyChanged.Add(this, &CurrencyElement::OnCurrencyChanged);
    _subscribed = true;
}

void CurrencyElement::OnDestroy() {
    GetEngine().Service<platform::TweenService>().Kill(GetSceneObject());
}

void CurrencyElement::Set(const Currency& p_currency) {
    Subscribe();
    _currency = p_currency;
    if (_currency.Id == Currency::GAS)
        _gasMax = ReadGasMax();
    Write(_currency.Amount);
}

void CurrencyElement::OnCurrencyChanged(int p_id, int p_amount) {
    if (p_id != _currency.Id)
        return;
    if (p_id == Currency::GAS && !HasLevel())
        return;
    _currency.Amount = p_amount;
    if (p_id == Currency::GAS)
        _gasMax = ReadGasMax();
    Write(p_amount);

    auto& tweens = GetEngine().Service<platform::TweenService>();
    // A change during a running pop leaves the object at some scale in between, so the old tween
    // is killed and the scale put back to 1 before the new one starts.
    platform::SceneObject& object = GetSceneObject();
    tweens.Kill(object);
    object.GetTransform().localScale = glm::vec3(1.0f);
    // The tween holds a handle, not a pointer, because its object may be gone when it completes.
    platform::Handle<platform::SceneObject> self(&object);
    tweens.Scale(object, glm::vec3(kPopScale), kPopUpSeconds).OnComplete([self] {
        if (platform::SceneObject* o = self.Get())
            o->GetEngine().Service<platform::TweenService>().Scale(*o, glm::vec3(1.0f),
                                                                   kPopDownSeconds);
    });
}

void CurrencyElement::Write(int p_amount) {
    platform::Label* label = AmountText.Get();
    if (!label)
        return;
    // Without a level there is no goal to show yet (a load still waiting for start-up).
    label->text = _currency.Id == Currency::GAS && HasLevel()
                      ? std::to_string(p_amount) + " / " + std::to_string(_gasMax)
                      : std::to_string(p_amount);
}

bool CurrencyElement::HasLevel() const {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    return loader && loader->Level();
}

int CurrencyElement::ReadGasMax() const {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    const game::Level* level = loader ? loader->Level() : nullptr;
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!level || !definitions)
        return 0;
    return definitions->Level.GetInt(level->GetDefinitionId(), Columns::LevelWinCondition);
}

}  // namespace game
