#pragma once
// A zombie: stats from its row of the Enemy sheet, a target chosen by the row's preferred kind
// among the things it can reach, a walk next to it and a hit once a second until the target
// goes or moves away. A layout change makes it choose again.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/InjectableBehaviour.h"
#include "grid/IPathfinding.h"
#include "platform/Handle.h"
#include "units/Character.h"

namespace game {

class AppController;
class Definition;
class DefinitionsExtension;

class CharacterEnemy : public Character, public Injectable<AppController> {
public:
    enum class StateEnum : int { Idle = 0, OnPathToTarget = 1, AttackingTarget = 2 };
    enum class TargetTypeEnum : int {
        Engineer = 0,
        Builder = 1,
        Carrier = 2,
        Character = 3,
        Tower = 4,
        Blocker = 5,
        Any = 6
    };
    // A reachable candidate and the length of the path to it. The walk asks for its own path
    // afresh, so a search keeps only the number of cells the path has.
    struct EnemyTargetData {
        platform::Handle<ITargetable> Target;
        int PathLength = 0;
    };

    static constexpr const char* kModelsFolder = "Characters/";
    static constexpr const char* kHolderPrefab = "Characters/CharacterEnemyHolder";
    // Seconds between hits, between failed target searches, and between arrival tests on the
    // way.
    static constexpr float kHitInterval = 1.0f;
    static constexpr float kSearchRetry = 1.0f;
    static constexpr float kCheckTargetInterval = 0.3f;

    platform::Handle<platform::SceneObject> AssetHolder;  // holds the model
    float DMG = 10.0f;                                    // damage of one hit
    int DefinitionId = 0;                                 // row in the Enemy sheet
    StateEnum State = StateEnum::Idle;

    // What keeps row p_id of the Enemy sheet from making a zombie (a speed, health or damage
    // that does not parse, no such row); null when the row is sound. Logs nothing.
    static std::optional<std::string> FindDefinitionProblem(const Definition& p_sheet, int p_id);
    // "player", "tower" and "blocker", exactly so; anything else is Any.
    static TargetTypeEnum ToTargetType(std::string_view p_primaryTarget);

    // The character set-up, then: joins the level's Enemies, follows its OnInvalidatePath,
    // reads the stats and puts the model under AssetHolder. A row with a problem is logged
    // and the zombie leaves the game instead.
    void Initialize() override;
    // The layout changed: drop the plan and choose again in the next step.
    void OnInvalidatePath();

    // A target is set and not killed.
    bool IsTargetValid() const;
    // Walks next to a valid target (OnPathToTarget); Idle without one.
    void GoToTargetAndAttack();
    // AttackingTarget with a valid target; Idle without one.
    void AttackTarget();
    // One hit: the sound, a turn to the target, the attack animation, the damage. A hit that
    // ends the target drops it and goes Idle.
    void DoDamageToTarget();
    // Chooses the target among the reachable candidates of the row's preferred kind, or of any
    // kind when none of those is reachable: the longest path wins. False when none is.
    bool FindTarget();
    // The reachable candidates of a kind, in candidate order, each with its path.
    std::vector<EnemyTargetData> FindTargetsWithType(TargetTypeEnum p_targetType);

    // The character's death, and out of the level's Enemies at once.
    void Kill() override;
    // Removes the zombie's object.
    void KillAnimationFinished() override;
    // The Enemy sheet's "HitFX" of the row, read at every hit.
    std::string HitFX() const override;

    // One step of the state machine; nothing while the level is paused or the zombie dead.
    // A state outside the enumeration throws std::out_of_range naming "State".
    void Update() override;

    ITargetable* Target() const { return _target.Get(); }
    // The two countdowns, for reports and comparisons: to the next idle re-target or hit, and
    // to the next arrival test on the way.
    float Delta() const { return _delta; }
    float CheckTargetDelay() const { return _checkTargetDelay; }

protected:
    const char* DamagedSound() const override;
    const char* KilledSound() const override;
    // Every path request (the walk's) over the level's grid comes from its shared answers.
    Path SearchPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_destination) override;

private:
    // The candidates of a kind in candidate order, live and not killed, each once.
    std::vector<ITargetable*> Candidates(TargetTypeEnum p_targetType) const;
    // The number of cells of the path from the zombie's cell to a candidate standing on
    // p_destination, the destination passable for this search (0: none). Every target search
    // asks here; the level's shared answers give it without a search of its own.
    int PathLengthToCandidate(game::Cell& p_destination);
    // Of the accepted candidates' path lengths, in candidate order, the one to go for: the
    // longest, the earlier on equal lengths; -1 for none.
    int ChooseLongest(std::span<const int> p_lengths) const;
    // The walk's path request: next to the target's current cell.
    void WalkToTarget(const ITargetable& p_target);

    bool CanStep() const;
    bool IsNextToTarget() const;
    DefinitionsExtension* Definitions() const;
    // Speed, hit points and damage of a row FindDefinitionProblem passed.
    void ReadStats(const Definition& p_sheet);
    // The model "Characters/" + p_model under AssetHolder; a missing one is logged.
    void ShowModel(const std::string& p_model);

    float _delta = 0.0f;             // seconds to the next idle re-target or the next hit
    float _checkTargetDelay = 0.0f;  // seconds to the next arrival test while walking
    platform::Handle<ITargetable> _target;
    bool _broken = false;  // its row could not make a zombie
};

}  // namespace game
