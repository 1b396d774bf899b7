/*
 * Builds the table that says which sheets and columns exist and how each cell is read. Small
 * helpers make the column entries, BuildCatalogue puts them together sheet by sheet, and
 * SheetCatalogue keeps the one result for all callers. The sheet check finds columns by name, so
 * their order here need not match a header; the order of the sheets, however, also sets the order
 * in which problems are listed.
 */
#include "definitions/SheetCatalogue.h"

namespace game {

namespace Columns {
// The number is appended as it is, with one space and no range check; callers keep to the slot and
// wave limits of the header.
std::string EnemyGroup(int p_slot) {
    return "EnemyGroup " + std::to_string(p_slot);
}
std::string Spawn(int p_slot) {
    return "Spawn " + std::to_string(p_slot);
}
std::string WaveNumber(int p_wave) {
    return "Wave Number " + std::to_string(p_wave);
}
std::string Time(int p_wave) {
    return "Time " + std::to_string(p_wave);
}
}  // namespace Columns

namespace {

ColumnSpec Col(std::string_view p_name, ValueType p_type, std::vector<std::string> p_words = {}) {
    ColumnSpec column;
    column.Name = std::string(p_name);
    column.Type = p_type;
    column.Keywords = std::move(p_words);
    return column;
}

// Without this mark the sheet check reports a number below zero as a problem.
ColumnSpec Signed(std::string_view p_name, ValueType p_type) {
    ColumnSpec column = Col(p_name, p_type);
    column.MayBeNegative = true;
    return column;
}

// An integer column naming rows of p_sheet.
ColumnSpec Ref(std::string_view p_name, std::string_view p_sheet, bool p_zeroIsNone) {
    // A reference is parsed as an integer first, then looked up among the row ids of the named
    // sheet. With p_zeroIsNone false, a 0 is looked up like any other id.
    ColumnSpec column = Col(p_name, ValueType::Integer);
    column.RefersTo = p_sheet;
    column.ZeroRefersToNone = p_zeroIsNone;
    return column;
}

std::vector<SheetSpec> BuildCatalogue() {
    using V = ValueType;
    namespace C = Columns;
    std::vector<SheetSpec> sheets;
    sheets.push_back(
        {"Tower",
         {Col(C::TowerCost, V::Integer), Col(C::TowerName, V::Text), Col(C::Image, V::Text),
          Col(C::Model, V::Text), Col(C::TowerBuildingTime, V::Decimal),
          Col(C::TowerHealth, V::LevelList), Col(C::TowerDamage, V::LevelList),
          Col(C::TowerFireRate, V::LevelList), Col(C::TowerRadius, V::LevelList),
          Col(C::HitFX, V::Text), Col(C::MissileImpactFX, V::Text)}});
    sheets.push_back({"CoinsPacks", {Col(C::Amount, V::Integer), Col(C::StoreId, V::Text)}});
    sheets.push_back({"Character",
                      {Col(C::CharacterHealth, V::Decimal), Col(C::CharacterSpeed, V::Integer),
                       Col(C::CharacterCarryingCapacity, V::Integer), Col(C::HitFX, V::Text)}});

    // The numbered columns come from loops, so a change of LEVEL_WAVES changes the expected header
    // as well. With 10 waves the sheet has 4 + 10 + 1 + 10 + 1 = 26 value columns.
    SheetSpec level{"Level",
                    {Col(C::Model, V::Text), Col(C::ResourceStart, V::Integer),
                     Col(C::LevelWinCondition, V::Integer), Col(C::Image, V::Text)}};
    for (int n = 1; n <= C::LEVEL_WAVES; ++n)
        level.Columns.push_back(Ref(C::WaveNumber(n), "EnemyWave", true));
    level.Columns.push_back(Ref(C::RepeatingWave, "EnemyWave", true));
    for (int n = 1; n <= C::LEVEL_WAVES; ++n)
        level.Columns.push_back(Col(C::Time(n), V::Decimal));
    level.Columns.push_back(Col(C::RepatingTime, V::Decimal));
    sheets.push_back(std::move(level));

    // Here 0 does not mean "none": a group has to name an enemy that exists.
    sheets.push_back(
        {"EnemyGroup", {Ref(C::EnemyId, "Enemy", false), Col(C::NumberOfEnemies, V::Integer)}});

    // With 5 slots this gives 10 columns, first the five groups and then the five spawn values. A
    // slot whose group is 0 is empty.
    SheetSpec wave{"EnemyWave", {}};
    for (int n = 1; n <= C::WAVE_SLOTS; ++n)
        wave.Columns.push_back(Ref(C::EnemyGroup(n), "EnemyGroup", true));
    for (int n = 1; n <= C::WAVE_SLOTS; ++n)
        wave.Columns.push_back(Col(C::Spawn(n), V::Integer));
    sheets.push_back(std::move(wave));

    sheets.push_back(
        {"Enemy",
         {Col(C::EnemySpeed, V::Integer), Col(C::EnemyHealth, V::Decimal),
          Col(C::EnemyDamage, V::Decimal), Col(C::Model, V::Text), Col(C::HitFX, V::Text),
          Col(C::PrimaryTarget, V::Keyword, {"player", "tower", "blocker"})}});
    // Cooldown is the one signed column: -1 passes there but is reported under Price. The words
    // given for a keyword column are not enforced by the sheet check, which accepts other words
    // too.
    sheets.push_back({"Chests",
                      {Col(C::Price, V::Integer), Col(C::PriceType, V::Keyword, {"Coins", "Ad"}),
                       Signed(C::Cooldown, V::Integer), Col(C::CommonCards, V::Integer),
                       Col(C::RareCards, V::Integer)}});
    sheets.push_back(
        {"Blockers",
         {Col(C::BlockerCost, V::Integer), Col(C::BlockerName, V::Text), Col(C::Image, V::Text),
          Col(C::Model, V::Text), Col(C::BlockerBuildingTime, V::LevelList),
          Col(C::BlockerHealth, V::LevelList), Col(C::HitFX, V::Text)}});
    sheets.push_back(
        {"Resource",
         {Col(C::Amount, V::Decimal), Col(C::Model, V::Text),
          Col(C::ResourceName, V::Keyword, {"Supplies", "Gas"}), Col(C::HitFX, V::Text)}});
    // Object ID is a plain integer here because its target sheet depends on the Type cell of the
    // same row, which one RefersTo cannot express; the sheet check handles it separately.
    sheets.push_back({"Cards",
                      {Col(C::Name, V::Text), Col(C::Image, V::Text),
                       Col(C::Rarity, V::Keyword, {"Common"}), Col(C::Type, V::Keyword, {"Tower"}),
                       Col(C::ObjectId, V::Integer), Col(C::Upgrade, V::IntegerList)}});
    return sheets;
}

}  // namespace

const std::vector<SheetSpec>& SheetCatalogue() {
    // Built on the first call and kept until the program ends, so callers may hold references and
    // pointers to its entries, as the sheet check does.
    static const std::vector<SheetSpec> catalogue = BuildCatalogue();
    return catalogue;
}

}  // namespace game
