#pragma once
// What enemies attack, towers hit and health bars show: characters, towers, blockers and
// resources. Every implementation is a component that joins the group of ITargetable from its
// constructor,
//
//   Tower() { JoinGroup<ITargetable>(this); }
//
// so that engine.GetGroup<ITargetable>() lists every live target without a scene search.
#include <string>

#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

namespace game {

class ITargetable {
public:
    virtual ~ITargetable() = default;

    // The target's object in the scene; its position gives the target's cell.
    virtual platform::SceneObject& SceneObject() const = 0;
    virtual float MaxHP() const = 0;
    virtual float HP() const = 0;
    // Applies the damage; true when this hit killed or destroyed the target.
    virtual bool DoDamage(float p_damage) = 0;
    // True once the target is dead or destroyed.
    virtual bool IsKilled() const = 0;
    // Name of the hit effect prefab under "Effects/"; empty means none.
    virtual std::string HitFX() const = 0;

    // A weak handle to a target: it reads null once the target's component is destroyed, and
    // GetLive() skips a target queued for destruction. Null for a target that is not an object.
    static platform::Handle<ITargetable> HandleOf(ITargetable* p_target) {
        auto* object = dynamic_cast<platform::Object*>(p_target);
        return object ? platform::Handle<ITargetable>(*object, p_target)
                      : platform::Handle<ITargetable>();
    }
};

}  // namespace game
