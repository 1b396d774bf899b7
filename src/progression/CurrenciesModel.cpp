/*
 * Changes the player's balances, announces the changes and lets gas win the running level.
 * AddAmount raises the event, then checks gas against the level's goal, and saves last, so event
 * handlers and the win listener both run before the file is written. SetAmount makes no win check.
 */
#include "progression/CurrenciesModel.h"

#include <array>
#include <limits>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/LevelWinTargets.h"

namespace game {
namespace {

// Id 1 stands twice, which gives the list the four entries Init expects of a loaded file.
constexpr std::array<int, 4> DEFAULT_IDS = {Currency::HARD, Currency::SOFT, Currency::GAS,
                                            Currency::HARD};

}  // namespace

void CurrenciesModel::Init(platform::Handle<LocalStoreExtension> p_localStoreExtension,
                           bool p_fromFile) {
    InitEntries(std::move(p_localStoreExtension), DEFAULT_IDS, p_fromFile);
}

void CurrenciesModel::SetDefaultValues() {
    ZeroAmounts(DEFAULT_IDS);
}

void CurrenciesModel::Reset() {
    SetDefaultValues();
    Save();
    OnCurrencyChanged.Raise(Currency::HARD, GetAmount(Currency::HARD));
    OnCurrencyChanged.Raise(Currency::SOFT, GetAmount(Currency::SOFT));
}

void CurrenciesModel::SetAmount(int p_id, int p_amount) {
    if (std::optional<int> balance = ReplaceAmount(p_id, p_amount, "currency")) {
        OnCurrencyChanged.Raise(p_id, *balance);
        Save();
    }
}

void CurrenciesModel::AddAmount(int p_id, int p_amount) {
    // An empty result skips the event, the win check and the save.
    if (std::optional<int> balance = ChangeAmount(p_id, p_amount, "currency")) {
        OnCurrencyChanged.Raise(p_id, *balance);
        if (p_id == Currency::GAS)
            CheckGasWin(*balance);
        Save();
    }
}

// Each missing piece, from the controller to the loaded level and the definitions, ends the check
// quietly, and the gas stays credited.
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
    // Reaching the goal exactly is enough: with a goal of 100, a balance of 99 returns here and
    // 100 wins. The infinite fallback is above every balance.
    if (goal > static_cast<float>(p_balance) || level->IsPaused())
        return;
    // Pausing also keeps the win from firing twice, since further gas stops at the IsPaused test
    // while the level stays paused.
    level->Pause(true);
    if (auto* listener = engine.FindObjectOfType<ILevelWinListener>())
        listener->OnWin();
}

}  // namespace game
