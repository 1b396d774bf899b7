/*
 * Runs a procedural animator on a small model and checks the pose it gives the parts. Tests set
 * named parameters such as speed, weapon type and death, advance the engine by fixed frames, then
 * read the animator's weights and phase and the rotations and positions of the parts. Walking
 * moves the body and leg, work moves the arm, and death turns the root object itself. Nothing
 * changes between setting a parameter and running frames, so the order of those two steps matters
 * in each motion test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "units/Animator.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A model as the character prefabs build it: a root with the animator, a body and limbs.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        auto& model = engine.CreateObject("Model");
        animator = &model.AddComponent<Animator>();
        body = &model.CreateChild("Body");
        // This height of 1 is the rest height that the bob is measured from in the walking test.
        body->GetTransform().localPosition = {0.0f, 1.0f, 0.0f};
        leg = &model.CreateChild("LegL");
        arm = &model.CreateChild("ArmR");
        animator->Body = body;
        animator->LegLeft = leg;
        animator->WorkArm = arm;
    }
    // The angle in degrees by which a part is turned away from its rest pose.
    static float Turned(const platform::SceneObject& p_part) {
        // The rest rotation of these parts is the identity, so the quaternion's own angle is the
        // distance from rest. It carries no sign: a turn to either side reads as positive.
        return glm::degrees(glm::angle(p_part.GetTransform().localRotation));
    }
    platform::Engine engine;
    Animator* animator = nullptr;
    platform::SceneObject* body = nullptr;
    platform::SceneObject* leg = nullptr;
    platform::SceneObject* arm = nullptr;
};

TEST_F(AnimatorTest, ParametersAreStoredByNameAndReadBackAsSet) {
    EXPECT_FALSE(animator->HasParameter(Animator::kSpeed));
    EXPECT_EQ(animator->GetFloat(Animator::kSpeed), 0.0f);
    animator->SetFloat(Animator::kSpeed, 3.5f);
    animator->SetInteger(Animator::kWeaponType, 12);
    // A value of zero still makes the parameter exist, unlike the speed above, which read as zero
    // while absent.
    animator->SetInteger(Animator::kMeleeType, 0);
    animator->SetBool(Animator::kDeath, true);
    EXPECT_EQ(animator->GetFloat("Speed_f"), 3.5f);
    EXPECT_EQ(animator->GetInteger("WeaponType_int"), 12);
    EXPECT_TRUE(animator->HasParameter("MeleeType_int"));
    EXPECT_TRUE(animator->GetBool("Death_b"));
}

TEST_F(AnimatorTest, WalkBobKeepsStepWithTheSpeed) {
    animator->SetFloat(Animator::kSpeed, 1.0f);
    engine.RunFrames(6, kFrame);
    const float slowPhase = animator->StepPhase();
    EXPECT_GT(animator->WalkWeight(), 0.0f);

    // A second engine gives the faster model a phase that also starts from nothing, so after six
    // frames at twice the speed the two phases compare as 2 to 1.
    platform::Engine other;
    auto& fast = other.CreateObject("Model").AddComponent<Animator>();
    fast.SetFloat(Animator::kSpeed, 2.0f);
    other.RunFrames(6, kFrame);
    EXPECT_NEAR(fast.StepPhase(), 2.0f * slowPhase, 1e-4f);

    // The body rises off its rest height while walking and the leg swings.
    engine.RunFrames(20, kFrame);
    EXPECT_FLOAT_EQ(animator->WalkWeight(), 1.0f);
    EXPECT_GE(body->GetTransform().localPosition.y, 1.0f);
    EXPECT_LE(body->GetTransform().localPosition.y, 1.0f + animator->BobHeight + 1e-6f);

    // Standing still, it settles back on its rest pose.
    animator->SetFloat(Animator::kSpeed, 0.0f);
    engine.RunFrames(30, kFrame);
    EXPECT_FLOAT_EQ(body->GetTransform().localPosition.y, 1.0f);
    EXPECT_NEAR(Turned(*leg), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, WorkArmSwingsOnlyWhileStandingWithTheWorkWeapon) {
    animator->SetInteger(Animator::kWeaponType, 12);
    animator->SetFloat(Animator::kSpeed, 2.0f);  // walking: no work
    engine.RunFrames(30, kFrame);
    EXPECT_EQ(animator->WorkWeight(), 0.0f);

    animator->SetFloat(Animator::kSpeed, 0.0f);
    // The arm swings back and forth, so a single sample could catch it near rest. The largest
    // angle over 60 frames shows the real reach.
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrames(1, kFrame);
        widest = std::max(widest, Turned(*arm));
    }
    EXPECT_FLOAT_EQ(animator->WorkWeight(), 1.0f);
    EXPECT_GT(widest, 60.0f);

    animator->SetInteger(Animator::kWeaponType, 0);
    engine.RunFrames(30, kFrame);
    EXPECT_EQ(animator->WorkWeight(), 0.0f);
    EXPECT_NEAR(Turned(*arm), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, DeathFallsOverWithinTheFallDurationAndStaysDown) {
    animator->SetBool(Animator::kDeath, true);
    engine.RunFrames(1, kFrame);
    EXPECT_GT(animator->FallProgress(), 0.0f);
    EXPECT_LT(Turned(animator->GetSceneObject()), 45.0f);
    // The cast rounds down, so one frame is added: a duration of 0.5 gives about 30 frames plus
    // one, on top of the frame already run.
    engine.RunFrames(static_cast<int>(animator->FallDuration / kFrame) + 1, kFrame);
    EXPECT_FLOAT_EQ(animator->FallProgress(), 1.0f);
    EXPECT_NEAR(Turned(animator->GetSceneObject()), 90.0f, 1e-2f);
    // Lying on its back: the model's up axis now points backwards.
    const glm::vec3 up =
        animator->GetSceneObject().GetTransform().localRotation * glm::vec3(0, 1, 0);
    // The 90 degrees above would also hold for a fall onto the face; the sign of z settles the
    // direction.
    EXPECT_NEAR(up.z, -1.0f, 1e-4f);
    engine.RunFrames(60, kFrame);
    EXPECT_NEAR(Turned(animator->GetSceneObject()), 90.0f, 1e-2f);
}

TEST_F(AnimatorTest, PlaybackRateZeroFreezesTheMotion) {
    animator->SetFloat(Animator::kSpeed, 1.5f);
    engine.RunFrames(10, kFrame);
    // This member is the playback rate and is separate from the speed parameter, which stays at
    // 1.5 and would otherwise keep the walk going.
    animator->speed = 0.0f;
    const float phase = animator->StepPhase();
    const glm::vec3 pose = body->GetTransform().localPosition;
    engine.RunFrames(10, kFrame);
    EXPECT_EQ(animator->StepPhase(), phase);
    EXPECT_EQ(body->GetTransform().localPosition, pose);
}

TEST_F(AnimatorTest, ItsOwnObjectIsLeftAloneUntilItFalls) {
    // A model root that something else turns keeps that turn while alive.
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    animator->GetSceneObject().GetTransform().localRotation = turned;
    animator->SetFloat(Animator::kSpeed, 1.0f);
    engine.RunFrames(10, kFrame);
    // Compared exactly, because even a tiny write to the root each frame would fight with whatever
    // else turns it.
    EXPECT_EQ(animator->GetSceneObject().GetTransform().localRotation, turned);
}

}  // namespace
}  // namespace game
