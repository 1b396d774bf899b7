#pragma once
// Animation parameters set by name, and the procedural motion they drive on a model built from
// primitives:
//
//   "Speed_f"        above 0: a walk, the body bobbing once per step and the legs and arms
//                    swinging, in step with the speed
//   "WeaponType_int" 12 while standing: work, the work arm swinging down again and again
//   "MeleeType_int"  the kind of swing (0 hammers from above; anything else sweeps sideways)
//   "Death_b"        true: the model falls on its back and stays down
//
// The component sits on the model's root, which is what falls; the parts it moves are named by
// handles and keep their built pose as the rest pose. Unknown names are simply stored.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

namespace game {

class Animator : public platform::Component {
public:
    static constexpr const char* kSpeed = "Speed_f";
    static constexpr const char* kDeath = "Death_b";
    static constexpr const char* kWeaponType = "WeaponType_int";
    static constexpr const char* kMeleeType = "MeleeType_int";
    // "WeaponType_int" of building and attacking.
    static constexpr int kWorkWeapon = 12;

    void SetFloat(std::string_view p_name, float p_value);
    void SetInteger(std::string_view p_name, int p_value);
    void SetBool(std::string_view p_name, bool p_value);
    // 0, 0 and false for a parameter never set.
    float GetFloat(std::string_view p_name) const;
    int GetInteger(std::string_view p_name) const;
    bool GetBool(std::string_view p_name) const;
    bool HasParameter(std::string_view p_name) const;

    // Playback rate: 0 freezes the motion where it is (a paused level), 1 is normal.
    float speed = 1.0f;

    // The parts it moves; any may be missing. Each pivots where its object stands, so limbs
    // are built with their joint at the object and the mesh below it.
    platform::Handle<platform::SceneObject> Body;     // bobs while walking
    platform::Handle<platform::SceneObject> LegLeft;  // swing while walking
    platform::Handle<platform::SceneObject> LegRight;
    platform::Handle<platform::SceneObject> ArmLeft;  // swings while walking
    platform::Handle<platform::SceneObject> WorkArm;  // swings while walking and working

    // World units walked per step, and the height of the bob.
    float StrideLength = 0.45f;
    float BobHeight = 0.08f;
    // Work swings per second, and seconds from standing to lying.
    float SwingRate = 1.6f;
    float FallDuration = 0.6f;

    void Start() override;
    void LateUpdate() override;

    // How far the motions have gone, for tests and tools: the walk and work blend in [0, 1],
    // the fall in [0, 1] (1: lying), and the step phase in radians.
    float WalkWeight() const { return _walkWeight; }
    float WorkWeight() const { return _workWeight; }
    float FallProgress() const { return _fall; }
    float StepPhase() const { return _stepPhase; }

private:
    enum class Kind { Float, Integer, Bool };
    struct Parameter {
        std::string name;
        Kind kind = Kind::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Rest {
        platform::Handle<platform::SceneObject> part;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    Parameter& Slot(std::string_view p_name, Kind p_kind);
    const Parameter* Find(std::string_view p_name) const;
    void CaptureRest();
    static void Pose(const Rest& p_rest, glm::vec3 p_offset, const glm::quat& p_turn);

    std::vector<Parameter> _parameters;
    Rest _self, _body, _legLeft, _legRight, _armLeft, _workArm;
    bool _restCaptured = false;
    bool _fallen = false;
    float _walkWeight = 0.0f;
    float _workWeight = 0.0f;
    float _fall = 0.0f;
    float _stepPhase = 0.0f;
    float _swingPhase = 0.0f;
};

}  // namespace game
