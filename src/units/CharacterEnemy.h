#pragma once
// A zombie: stats from its row of the Enemy sheet, a target chosen by the row's preferred kind
// among the things it can reach, a walk next to it and a hit once a second until the target
// goes or moves away. A layout change makes it choose again.
#include <optional>
#include <string>
#include <vector>

#include "app/InjectableBehaviour.h"
#include "grid/IPathfinding.h"
#include "platform/Handle.h"
#include "units/Character.h"

namespace game {

class AppController;
class Definition;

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
    // A reachable candidate and the path to it (destination first, origin excluded).
    struct EnemyTargetData {
        platform::Handle<ITargetable> Target;
        game::Path Path;
    };

    static constexpr const char* kModelsFolder = "Characters/";

    platform::Handle<platform::SceneObject> AssetHolder;  // holds the model
    float DMG = 10.0f;                                    // damage of one hit
    int DefinitionId = 0;                                 // row in the Enemy sheet
    StateEnum State = StateEnum::Idle;

    // What keeps row p_id of the Enemy sheet from making a zombie (a speed, health or damage
    // that does not parse, no such row); null when the row is sound.
    static std::optional<std::string> FindDefinitionProblem(const Definition& p_sheet, int p_id);

    // The character set-up, then: joins the level's Enemies, follows its OnInvalidatePath,
    // reads the stats and puts the model under AssetHolder.
    void Initialize() override;

private:
    float _delta = 0.0f;             // seconds to the next idle re-target or the next hit
    float _checkTargetDelay = 0.0f;  // seconds to the next arrival test while walking
    platform::Handle<ITargetable> _target;
};

}  // namespace game
