/*
 * Stores named parameters and turns four of them into motion of a model's parts. Setters only
 * record values; LateUpdate reads them, advances the blend weights, the fall and the phases, then
 * writes the poses. Each pose is computed from the rest pose taken by CaptureRest, never from the
 * previous frame, so errors do not build up. The rest pose must therefore be captured before the
 * first pose is written.
 */
#include "units/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {
namespace {

constexpr float kBlendRate = 8.0f;  // per second: a motion fades in or out in about 1/8 s
constexpr float kLegSwing = glm::radians(32.0f);
constexpr float kArmSwing = glm::radians(24.0f);
constexpr float kHammerLift = glm::radians(110.0f);
constexpr float kSweep = glm::radians(70.0f);
constexpr float kFallAngle = glm::radians(90.0f);

// Moves towards the target without overshooting: 0.95 with a step of 0.13 towards 1 gives 1, not
// 1.08.
float Approach(float p_value, float p_target, float p_step) {
    return p_value < p_target ? std::min(p_target, p_value + p_step)
                              : std::max(p_target, p_value - p_step);
}

glm::quat AboutX(float p_radians) {
    return glm::angleAxis(p_radians, glm::vec3(1, 0, 0));
}

}  // namespace

// Finds the parameter or appends it. A name set again with another type keeps its one entry and
// changes its kind. The reference holds only until the next append, so the setters use it at once.
Animator::Parameter& Animator::Slot(std::string_view p_name, Kind p_kind) {
    for (Parameter& p : _parameters) {
        if (p.name == p_name) {
            p.kind = p_kind;
            return p;
        }
    }
    _parameters.push_back({std::string(p_name), p_kind});
    return _parameters.back();
}

const Animator::Parameter* Animator::Find(std::string_view p_name) const {
    for (const Parameter& p : _parameters) {
        if (p.name == p_name)
            return &p;
    }
    return nullptr;
}

void Animator::SetFloat(std::string_view p_name, float p_value) {
    Slot(p_name, Kind::Float).f = p_value;
}
void Animator::SetInteger(std::string_view p_name, int p_value) {
    Slot(p_name, Kind::Integer).i = p_value;
}
void Animator::SetBool(std::string_view p_name, bool p_value) {
    Slot(p_name, Kind::Bool).b = p_value;
}
// Reads the float field whatever the kind: a name set only through SetInteger gives 0 here.
float Animator::GetFloat(std::string_view p_name) const {
    const Parameter* p = Find(p_name);
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(std::string_view p_name) const {
    const Parameter* p = Find(p_name);
    return p ? p->i : 0;
}
bool Animator::GetBool(std::string_view p_name) const {
    const Parameter* p = Find(p_name);
    return p && p->b;
}
bool Animator::HasParameter(std::string_view p_name) const {
    return Find(p_name) != nullptr;
}

void Animator::Start() {
    CaptureRest();
}

// Takes the handles as well as the poses, so a part assigned after this call does not move until
// the rest is captured again.
void Animator::CaptureRest() {
    const auto capture = [](platform::SceneObject* p_part) {
        Rest rest;
        if (p_part) {
            rest.part = p_part;
            rest.position = p_part->GetTransform().localPosition;
            rest.rotation = p_part->GetTransform().localRotation;
        }
        return rest;
    };
    _self = capture(&GetSceneObject());
    _body = capture(Body.Get());
    _legLeft = capture(LegLeft.Get());
    _legRight = capture(LegRight.Get());
    _armLeft = capture(ArmLeft.Get());
    _workArm = capture(WorkArm.Get());
    _restCaptured = true;
}

// The offset is added in the parent's space, while the turn is applied on top of the rest
// rotation, about the part's own axes.
void Animator::Pose(const Rest& p_rest, glm::vec3 p_offset, const glm::quat& p_turn) {
    platform::SceneObject* part = p_rest.part.Get();
    if (!part)
        return;
    part->GetTransform().localPosition = p_rest.position + p_offset;
    part->GetTransform().localRotation = p_rest.rotation * p_turn;
}

void Animator::LateUpdate() {
    // Covers an update that comes before Start: posing from default rests would move nothing, as
    // their handles are empty.
    if (!_restCaptured)
        CaptureRest();
    // A negative speed counts as 0. Returning early leaves weights, phases and poses as they are,
    // so the motion resumes where it stopped.
    const float dt = GetEngine().GetTime().deltaTime * std::max(0.0f, speed);
    if (dt <= 0.0f)
        return;

    const float walkSpeed = std::max(0.0f, GetFloat(kSpeed));
    const bool dead = GetBool(kDeath);
    const bool working = !dead && walkSpeed <= 0.0f && GetInteger(kWeaponType) == kWorkWeapon;
    // At 60 frames a second a weight changes by 8 / 60, about 0.13, so a full fade takes eight
    // frames.
    _walkWeight = Approach(_walkWeight, !dead && walkSpeed > 0.0f ? 1.0f : 0.0f, kBlendRate * dt);
    _workWeight = Approach(_workWeight, working ? 1.0f : 0.0f, kBlendRate * dt);
    // The fall runs forward only; a model brought back to life stands up at once.
    _fall = dead ? std::min(1.0f, _fall + dt / std::max(FallDuration, 1e-3f)) : 0.0f;

    // Half a sine period per step: one bob per step, each leg forward once per two steps.
    if (walkSpeed > 0.0f && StrideLength > 0.0f)
        _stepPhase = std::fmod(_stepPhase + glm::pi<float>() * walkSpeed * dt / StrideLength,
                               glm::two_pi<float>());
    // The phase is kept when work stops, so the arm fades out from where it was instead of
    // jumping.
    if (working)
        _swingPhase =
            std::fmod(_swingPhase + glm::two_pi<float>() * SwingRate * dt, glm::two_pi<float>());

    // With a stride length of 0.45, walking 0.9 units a second advances the phase by a full turn
    // each second: the stride swings once each way while the bob peaks twice.
    const float stride = std::sin(_stepPhase) * _walkWeight;
    const float bob = std::abs(std::sin(_stepPhase)) * BobHeight * _walkWeight;
    Pose(_body, {0.0f, bob, 0.0f}, glm::quat(1, 0, 0, 0));
    Pose(_legLeft, {}, AboutX(kLegSwing * stride));
    Pose(_legRight, {}, AboutX(-kLegSwing * stride));
    Pose(_armLeft, {}, AboutX(-kArmSwing * stride));

    // Raised slowly, brought down fast: 0 at the strike, 1 at the top of the swing.
    const float lift = 0.5f - 0.5f * std::cos(_swingPhase);
    // The hammer turns the arm up to 110 degrees about x. The sweep first raises it by 80 degrees,
    // then turns it from -35 to 35 about z. At weight 0 both leave the arm at rest.
    const glm::quat work =
        GetInteger(kMeleeType) == 0
            ? AboutX(-kHammerLift * lift * _workWeight)
            : glm::angleAxis(kSweep * (lift - 0.5f) * _workWeight, glm::vec3(0, 0, 1)) *
                  AboutX(-glm::radians(80.0f) * _workWeight);
    // Walking and working exclude each other, but their fades overlap, so the two turns are
    // combined. The sign is opposite to the left arm's.
    Pose(_workArm, {}, AboutX(kArmSwing * stride) * work);

    // Tips over backwards, slowly at first: the head moves toward -z.
    // Its own object is left alone until it falls, so it may also carry other motion.
    if (_fall > 0.0f || _fallen) {
        // Squaring delays the fall: halfway through its time the model has tipped 0.25 * 90 = 22.5
        // degrees.
        const float eased = _fall * _fall;
        Pose(_self, {}, AboutX(-kFallAngle * eased));
        // Stays true for one more update after the fall returns to 0, so that update puts the root
        // back to its rest pose before it is left alone.
        _fallen = _fall > 0.0f;
    }
}

}  // namespace game
