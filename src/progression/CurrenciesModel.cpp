#include "progression/CurrenciesModel.h"

#include <cstdint>
#include <limits>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/LevelWinTargets.h"
#include "progression/SaveModel.h"

namespace game {
namespace {

constexpr int DEFAULT_IDS[] = {Currency::HARD, Currency::SOFT, Currency::GAS, Currency::HARD};

int SaturatingAdd(int p_a, int p_b) {
    const std::int64_t sum = static_cast<std::int64_t>(p_a) + p_b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

void CurrenciesModel::Init(platform::Handle<LocalStoreExtension> p_localStoreExtension) {
    _localStoreExtension = std::move(p_localStoreExtension);
    if (Currencies.size() == std::size(DEFAULT_IDS))
        return;
    Currencies.clear();
    for (int id : DEFAULT_IDS)
        Currencies.push_back({id, 0});
    SetDefaultValues();
}

void CurrenciesModel::SetDefaultValues() {
    for (int id : DEFAULT_IDS) {
        if (Currency* currency = Get(id))
            currency->Amount = 0;
    }
}

void CurrenciesModel::Save() {
    SaveModel(_localStoreExtension, *this);
}

void CurrenciesModel::Reset() {
    SetDefaultValues();
    Save();
    OnCurrencyChanged.Raise(Currency::HARD, GetAmount(Currency::HARD));
    OnCurrencyChanged.Raise(Currency::SOFT, GetAmount(Currency::SOFT));
}

Currency* CurrenciesModel::Get(int p_id) {
    for (Currency& currency : Currencies) {
        if (currency.Id == p_id)
            return &currency;
    }
    return nullptr;
}

const Currency* CurrenciesModel::Get(int p_id) const {
    return const_cast<CurrenciesModel*>(this)->Get(p_id);
}

int CurrenciesModel::GetAmount(int p_id) const {
    const Currency* currency = Get(p_id);
    return currency ? currency->Amount : 0;
}

void CurrenciesModel::SetAmount(int p_id, int p_amount) {
    Currency* currency = Get(p_id);
    if (!currency) {
        platform::Log::Warning("No currency " + std::to_string(p_id) + " to set");
        return;
    }
    currency->Amount = p_amount;
    OnCurrencyChanged.Raise(p_id, p_amount);
    Save();
}

void CurrenciesModel::AddAmount(int p_id, int p_amount) {
    Currency* currency = Get(p_id);
    if (!currency) {
        platform::Log::Warning("No currency " + std::to_string(p_id) + " to add to");
        return;
    }
    currency->Amount = SaturatingAdd(currency->Amount, p_amount);
    const int balance = currency->Amount;
    OnCurrencyChanged.Raise(p_id, balance);
    if (p_id == Currency::GAS)
        CheckGasWin(balance);
    Save();
}

void CurrenciesModel::CheckGasWin(int p_balance) {
    AppController* controller = app();
    if (!controller)
        return;
    platform::Engine& engine = controller->GetEngine();
    auto* source = engine.FindObjectOfType<ILevelWinSource>();
    IWinnableLevel* level = source ? source->GetLoadedLevel() : nullptr;
    if (!level)
        return;
    auto* definitions = controller->GetExtension<DefinitionsExtension>();
    if (!definitions)
        return;
    // A goal that does not parse can never be reached; the sheet reader logs it.
    const float goal =
        definitions->Level.GetFloat(level->GetDefinitionId(), Columns::LevelWinCondition,
                                    std::numeric_limits<float>::infinity());
    if (goal > static_cast<float>(p_balance) || level->IsPaused())
        return;
    level->Pause(true);
    if (auto* listener = engine.FindObjectOfType<ILevelWinListener>())
        listener->OnWin();
}

}  // namespace game
