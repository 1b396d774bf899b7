/*
 * Runs a zombie from its row in the enemy sheet to its death. Initialize checks the row before
 * reading it and destroys the object if it is unusable; otherwise the zombie joins the level's
 * enemy list and follows path invalidation. Update then moves between three states: Idle searches
 * for a target, OnPathToTarget walks to it and AttackingTarget hits it. Idle and AttackingTarget
 * count down the same _delta, so a delay set in one carries over into the other. Targets are
 * gathered by kind, measured by path length and picked by ChooseLongest, with the level's
 * LevelPaths doing the path work when present.
 */
#include "units/CharacterEnemy.h"

#include <algorithm>
#include <stdexcept>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "grid/CellGrid.h"
#include "level/Level.h"
#include "level/LevelPaths.h"
#include "level/LevelSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "units/Blocker.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEngineer.h"
#include "units/Tower.h"

namespace game {
namespace {

// A cell of the sheet as text, without the sheet's own logging; null when the row or the
// column is missing or the row ends before it.
std::optional<std::string> CellText(const Definition& p_sheet, int p_id,
                                    std::string_view p_column) {
    const auto& columns = p_sheet.GetCSVColumns();
    const auto column = columns.find(p_column);
    const auto& rows = p_sheet.GetCSVData();
    const auto row = rows.find(p_id);
    if (column == columns.end() || column->second == 0 || row == rows.end())
        return std::nullopt;
    // Column numbers count from 1, so number 3 reads element 2 of the row; 0 was turned away
    // above.
    const auto index = static_cast<std::size_t>(column->second - 1);
    if (index >= row->second.size())
        return std::nullopt;
    return row->second[index];
}

std::string Quoted(std::string_view p_text) {
    return "\"" + std::string(p_text) + "\"";
}

}  // namespace

// The row ---------------------------------------------------------------------------------

std::optional<std::string> CharacterEnemy::FindDefinitionProblem(const Definition& p_sheet,
                                                                 int p_id) {
    const std::string row = "Sheet " + p_sheet.GetName() + ", row " + std::to_string(p_id);
    if (!p_sheet.HasRow(p_id))
        return row + ": no such row";
    struct Number {
        std::string_view column;
        bool integer;
    };
    // Speed has to be an integer because ReadStats takes it as tenths; health and damage may have
    // decimals. The first column that fails is the one reported.
    for (const Number& number :
         {Number{Columns::EnemySpeed, true}, Number{Columns::EnemyHealth, false},
          Number{Columns::EnemyDamage, false}}) {
        const std::optional<std::string> text = CellText(p_sheet, p_id, number.column);
        const std::string where = row + ", column " + Quoted(number.column);
        if (!text)
            return where + ": no value";
        const bool parses =
            number.integer ? ParseInt(*text).has_value() : ParseFloat(*text).has_value();
        if (!parses)
            return where + ": " + Quoted(*text) + " is not " +
                   (number.integer ? "an integer" : "a decimal number");
    }
    return std::nullopt;
}

// The match is exact and case-sensitive; other text, including an empty cell, means Any. The
// single kinds Engineer, Builder and Carrier are not produced here.
CharacterEnemy::TargetTypeEnum CharacterEnemy::ToTargetType(std::string_view p_primaryTarget) {
    if (p_primaryTarget == "player")
        return TargetTypeEnum::Character;
    if (p_primaryTarget == "tower")
        return TargetTypeEnum::Tower;
    if (p_primaryTarget == "blocker")
        return TargetTypeEnum::Blocker;
    return TargetTypeEnum::Any;
}

DefinitionsExtension* CharacterEnemy::Definitions() const {
    AppController* controller = app();
    return controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
}

void CharacterEnemy::Initialize() {
    // Comes first because it fills _level, which is used further down.
    Character::Initialize();
    const DefinitionsExtension* definitions = Definitions();
    const std::optional<std::string> problem =
        definitions ? FindDefinitionProblem(definitions->Enemy, DefinitionId)
                    : std::optional<std::string>("no definitions to read enemy " +
                                                 std::to_string(DefinitionId) + " from");
    if (problem) {
        // A zombie without its stats would walk at no speed with default hit points: better
        // not there at all.
        platform::Log::Error(GetName() + ": " + *problem + "; the zombie leaves the level");
        // Makes CanStep refuse, should Update still be called before the object is gone. The
        // return below also keeps the zombie out of the level's enemy list.
        _broken = true;
        GetSceneObject().Destroy();
        return;
    }
    if (Level* level = _level.Get()) {
        level->Enemies.emplace_back(this);
        level->OnInvalidatePath.Add(this, &CharacterEnemy::OnInvalidatePath);
    }
    // The definitions cannot be null here: a null pointer would have filled the problem above and
    // returned.
    ReadStats(definitions->Enemy);
    ShowModel(definitions->Enemy.GetValue(DefinitionId, Columns::Model));
}

void CharacterEnemy::ReadStats(const Definition& p_sheet) {
    // Checked by FindDefinitionProblem, so the readers never fall back.
    const int tenths = p_sheet.GetInt(DefinitionId, Columns::EnemySpeed);
    // The sheet stores tenths: 25 becomes a speed of 2.5.
    MovementSpeed = static_cast<float>(tenths) / 10.0f;
    const float health = p_sheet.GetFloat(DefinitionId, Columns::EnemyHealth);
    HP(health);
    MaxHP(health);
    DMG = p_sheet.GetFloat(DefinitionId, Columns::EnemyDamage);
}

void CharacterEnemy::ShowModel(const std::string& p_model) {
    platform::SceneObject* holder = AssetHolder.Get();
    if (!holder) {
        platform::Log::Warning(GetName() + ": no AssetHolder; the model goes on the zombie itself");
        holder = &GetSceneObject();
    }
    const std::string path = kModelsFolder + p_model;
    platform::SceneObject* instance = GetEngine().GetResources().Instantiate(path, holder);
    // A missing model is not fatal, unlike a bad row: the zombie stays in play without one, and
    // its hit box keeps its own scale.
    if (!instance) {
        platform::Log::Warning(GetName() + ": no model " + Quoted(path) + " for enemy " +
                               std::to_string(DefinitionId));
        return;
    }
    // Models are built to one size and scaled per kind; the hit box grows with them.
    if (auto* collider = GetSceneObject().GetComponentInChildren<platform::BoxCollider>(true))
        collider->GetTransform().localScale = instance->GetTransform().localScale;
}

std::string CharacterEnemy::HitFX() const {
    const DefinitionsExtension* definitions = Definitions();
    // Read from the sheet on each hit, in place of the inherited _hitFX field.
    return definitions ? definitions->Enemy.GetValue(DefinitionId, Columns::HitFX) : std::string();
}

const char* CharacterEnemy::DamagedSound() const {
    return LevelSounds::SOUND_ZOMBIE_DAMAGED;
}

const char* CharacterEnemy::KilledSound() const {
    return LevelSounds::SOUND_ZOMBIE_KILLED;
}

// Life and death ---------------------------------------------------------------------------

void CharacterEnemy::OnInvalidatePath() {
    // Zero lets the next step that has any frame time search again, instead of waiting out a delay
    // left from before. The walk is dropped because its path may no longer hold.
    _delta = 0.0f;
    StopMoving();
    State = StateEnum::Idle;
}

void CharacterEnemy::Kill() {
    // The base starts the death sequence, and the zombie then leaves the enemy list within the
    // same call. The object itself lasts until KillAnimationFinished.
    Character::Kill();
    // Towers stop aiming at it now, not when its body is gone.
    if (Level* level = _level.Get())
        std::erase_if(level->Enemies, [this](const platform::Handle<CharacterEnemy>& p_enemy) {
            return p_enemy.Raw() == this;
        });
}

void CharacterEnemy::KillAnimationFinished() {
    GetSceneObject().Destroy();
}

// Targets ----------------------------------------------------------------------------------

bool CharacterEnemy::IsTargetValid() const {
    const ITargetable* target = _target.GetLive();
    // Both tests are needed: a killed target can still exist while its death plays.
    return target && !target->IsKilled();
}

bool CharacterEnemy::IsNextToTarget() const {
    const ITargetable* target = _target.GetLive();
    // Says nothing about whether the target is still alive, so callers test IsTargetValid as well.
    return target && IsOnOrNextTo(target->SceneObject());
}

std::vector<ITargetable*> CharacterEnemy::Candidates(TargetTypeEnum p_targetType) const {
    std::vector<ITargetable*> result;
    const Level* level = _level.Get();
    if (!level)
        return result;
    // Skips null, killed and already listed targets, so each candidate is measured once. Insertion
    // order is kept, and it decides ties in the fallback of ChooseLongest.
    const auto add = [&result](ITargetable* p_target) {
        if (p_target && !p_target->IsKilled() &&
            std::find(result.begin(), result.end(), p_target) == result.end())
            result.push_back(p_target);
    };
    const auto addCharacters = [&](auto p_isOfKind) {
        // GetLive gives null for a handle whose object is gone, so stale entries are passed over.
        for (const auto& handle : level->PlayableCharacters) {
            PlayableCharacter* character = handle.GetLive();
            if (character && p_isOfKind(*character))
                add(character);
        }
    };
    const auto addTowers = [&] {
        for (const auto& handle : level->Towers)
            add(handle.GetLive());
    };
    const auto addBlockers = [&] {
        for (const auto& handle : level->Blockers)
            add(handle.GetLive());
    };
    const auto all = [](const PlayableCharacter&) { return true; };
    switch (p_targetType) {
        case TargetTypeEnum::Engineer:
            addCharacters([](const PlayableCharacter& p_c) {
                return dynamic_cast<const CharacterEngineer*>(&p_c) != nullptr;
            });
            break;
        case TargetTypeEnum::Builder:
            addCharacters([](const PlayableCharacter& p_c) {
                return dynamic_cast<const CharacterBuilder*>(&p_c) != nullptr;
            });
            break;
        case TargetTypeEnum::Carrier:
            addCharacters([](const PlayableCharacter& p_c) {
                return dynamic_cast<const CharacterCarrier*>(&p_c) != nullptr;
            });
            break;
        case TargetTypeEnum::Character:
            addCharacters(all);
            break;
        case TargetTypeEnum::Tower:
            addTowers();
            break;
        case TargetTypeEnum::Blocker:
            addBlockers();
            break;
        case TargetTypeEnum::Any:
            addCharacters(all);
            addTowers();
            addBlockers();
            break;
    }
    return result;
}

int CharacterEnemy::PathLengthToCandidate(game::Cell& p_destination) {
    Level* level = _level.Get();
    const game::CellGrid* grid = level ? level->CellGrid() : nullptr;
    // A length of 0 reads as "no path" to the caller.
    if (!grid)
        return 0;
    LevelPaths* paths = level->Paths();
    const GameCell* current = GetCurrentCell();
    // Without LevelPaths or an own cell the length comes from a full FindPath, which also
    // overwrites the path target. The PathLength way below leaves the path target alone.
    if (!paths || !current || !current->Cell())
        return static_cast<int>(FindPath(grid->Cells(), &p_destination).size());
    // The own cell as the character's search would take it.
    Cell = current->Cell();
    return paths->PathLength(*current->Cell(), p_destination);
}

Path CharacterEnemy::SearchPath(const std::vector<game::Cell*>& p_cells,
                                game::Cell* p_destination) {
    Level* level = _level.Get();
    const game::CellGrid* grid = level ? level->CellGrid() : nullptr;
    LevelPaths* paths = level ? level->Paths() : nullptr;
    // FindPath has just stored the cell under the zombie here, and the search starts from it.
    game::Cell* origin = Cell.Get();
    // LevelPaths is asked only about the level's own cell list, which is recognised by address: an
    // equal copy of the list goes to the ordinary search instead.
    if (!paths || !grid || &p_cells != &grid->Cells() || !origin || !p_destination)
        return Character::SearchPath(p_cells, p_destination);
    return paths->FindPath(*origin, *p_destination);
}

std::vector<CharacterEnemy::EnemyTargetData> CharacterEnemy::FindTargetsWithType(
    TargetTypeEnum p_targetType) {
    std::vector<EnemyTargetData> result;
    if (GameCell* current = GetCurrentCell())
        Cell = current->Cell();
    for (ITargetable* candidate : Candidates(p_targetType)) {
        GameCell* destination = GameCellAt(candidate->SceneObject().GetTransform().GetPosition());
        // A candidate that stands off the grid cannot be walked to and is left out.
        if (!destination || !destination->Cell())
            continue;
        const int length = PathLengthToCandidate(*destination->Cell());
        // A path that is not empty starts at the destination itself, so it is complete.
        const bool accepted = IsOnOrNextTo(candidate->SceneObject()) || length > 0;
        // A neighbour is accepted even with length 0, as no walk is needed. A distant candidate
        // with length 7 is accepted, one with length 0 is dropped.
        if (accepted)
            result.push_back({ITargetable::HandleOf(candidate), length});
    }
    return result;
}

int CharacterEnemy::ChooseLongest(std::span<const int> p_lengths) const {
    const Level* level = _level.Get();
    // The level's own choice has priority; the loop below serves only when there is no LevelPaths.
    if (const LevelPaths* paths = level ? level->Paths() : nullptr)
        return paths->ChooseLongest(p_lengths);
    // Gives an index, or -1 for an empty list. The comparison is strict, so the first of equals
    // wins: lengths 4, 9, 9 give index 1.
    int chosen = -1;
    for (std::size_t i = 0; i < p_lengths.size(); ++i) {
        if (chosen < 0 || p_lengths[i] > p_lengths[static_cast<std::size_t>(chosen)])
            chosen = static_cast<int>(i);
    }
    return chosen;
}

bool CharacterEnemy::FindTarget() {
    // Cleared first, so a failed search leaves no old target behind.
    _target.Reset();
    const DefinitionsExtension* definitions = Definitions();
    const TargetTypeEnum preferred = ToTargetType(
        definitions ? definitions->Enemy.GetValue(DefinitionId, Columns::PrimaryTarget) : "");
    std::vector<EnemyTargetData> accepted = FindTargetsWithType(preferred);
    // A second search of every kind would find the same as the first when that was Any.
    if (accepted.empty() && preferred != TargetTypeEnum::Any)
        accepted = FindTargetsWithType(TargetTypeEnum::Any);
    // Kept in the same order as accepted, so the chosen index fits both lists.
    std::vector<int> lengths;
    lengths.reserve(accepted.size());
    for (const EnemyTargetData& data : accepted)
        lengths.push_back(data.PathLength);
    const int chosen = ChooseLongest(lengths);
    if (chosen < 0)
        return false;
    _target = accepted[static_cast<std::size_t>(chosen)].Target;
    return true;
}

// Walking and hitting -----------------------------------------------------------------------

void CharacterEnemy::WalkToTarget(const ITargetable& p_target) {
    // Asks for the cell before the target on the path, from which the target can be hit.
    MoveTo(p_target.SceneObject(), true);
}

void CharacterEnemy::GoToTargetAndAttack() {
    if (!IsTargetValid()) {
        State = StateEnum::Idle;
        return;
    }
    State = StateEnum::OnPathToTarget;
    WalkToTarget(*_target.Get());
    PlayAnimation(AnimationsEnum::Walk);
}

void CharacterEnemy::AttackTarget() {
    // Only switches the state; the hit itself waits for Update to find _delta below zero.
    State = IsTargetValid() ? StateEnum::AttackingTarget : StateEnum::Idle;
}

void CharacterEnemy::DoDamageToTarget() {
    if (!IsTargetValid()) {
        State = StateEnum::Idle;
        return;
    }
    ITargetable& target = *_target.Get();
    PlaySound(LevelSounds::SOUND_ZOMBIE_ATTACK);
    RotateToSceneObject(target.SceneObject());
    PlayAnimation(AnimationsEnum::Attack);
    // True means this hit killed the target, so it is dropped and a new search follows. That
    // search waits for the hit interval Update has just put into _delta.
    if (target.DoDamage(DMG)) {
        _target.Reset();
        State = StateEnum::Idle;
    }
}

bool CharacterEnemy::CanStep() const {
    // A level being unloaded this frame takes its zombies with it.
    return !_broken && !IsKilled() && !IsDying() && _level && !_level.IsDying() && !IsLevelPaused();
}

void CharacterEnemy::Update() {
    if (!CanStep())
        return;
    const float dt = GetEngine().GetTime().deltaTime;
    if (State == StateEnum::OnPathToTarget && isMoving) {
        // Runs only while walking, and spares the zombie a neighbour test on every step.
        _checkTargetDelay -= dt;
        if (_checkTargetDelay <= 0.0f) {
            _checkTargetDelay = kCheckTargetInterval;
            // It hits as it arrives; the walk runs on to the end of its path.
            if (IsTargetValid() && IsNextToTarget()) {
                State = StateEnum::AttackingTarget;
                return;
            }
        }
    }
    switch (State) {
        case StateEnum::AttackingTarget:
            _delta -= dt;
            // Exactly zero still waits: a _delta of 0.02 with steps of 0.02 passes on the second
            // step, not the first.
            if (!(_delta < 0.0f))
                return;
            if (IsTargetValid() && IsNextToTarget()) {
                // Set before the hit, because a kill switches to Idle, which counts down this same
                // value.
                _delta = kHitInterval;
                DoDamageToTarget();
            } else {
                // The target got away or died. _delta stays negative during the chase, so the
                // first hit after arriving comes without a further wait.
                GoToTargetAndAttack();
            }
            return;
        case StateEnum::OnPathToTarget:
            if (isMoving)
                return;
            // The walk has ended, but the target may have moved or the path may have failed, so
            // its position is tested again before attacking.
            if (IsTargetValid() && IsNextToTarget())
                AttackTarget();
            else
                GoToTargetAndAttack();
            return;
        case StateEnum::Idle:
            _delta -= dt;
            if (!(_delta < 0.0f))
                return;
            PlayAnimation(AnimationsEnum::Idle);
            if (!FindTarget()) {
                // A pause between failed searches, since each one measures paths to many
                // candidates.
                _delta = kSearchRetry;
                return;
            }
            GoToTargetAndAttack();
            return;
    }
    // Every case above returns, so only a State value without a case gets here.
    throw std::out_of_range(
        "Specified argument was out of the range of valid values. (Parameter 'State', actual "
        "value " +
        std::to_string(static_cast<int>(State)) + ")");
}

}  // namespace game
