#include "content/CharacterPrefabs.h"

#include "content/ModelParts.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "units/Animator.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEngineer.h"
#include "units/CharacterOffset.h"

namespace content {
namespace {

using platform::Color;
using platform::Primitive;
using platform::SceneObject;

// A figure a little shorter than a tower, narrow enough that three share the base cell. Each
// wears its own colours and carries its own tool, so that a glance tells them apart, and looks
// like its portrait on the interface: Marta the engineer in an orange vest and orange hard hat
// with goggles, with a wrench; Tomas the builder in blue dungarees, bearded under a yellow hard
// hat, with a sledgehammer; Dario the carrier in green with a cap, a red scarf and a pack with a
// gas can.
struct Outfit {
    Color shirt;
    Color trousers;
    Color skin;
    Color boots{0.18f, 0.16f, 0.15f, 1};
    float shoulders = 0.32f;  // width of the torso
};

constexpr float kHip = 0.38f;
constexpr float kShoulder = 0.64f;
constexpr float kHead = 0.82f;
// Built about 0.85 tall, drawn a quarter larger so that they read from the level camera.
constexpr float kModelScale = 1.25f;

// The body every character shares; returns the work arm, which holds the tool.
SceneObject& Figure(SceneObject& p_model, game::Animator& p_animator, const Outfit& p_outfit) {
    SceneObject& legL = Limb(p_model, "LegL", {-0.08f, kHip, 0}, kHip, 0.11f, p_outfit.trousers);
    SceneObject& legR = Limb(p_model, "LegR", {0.08f, kHip, 0}, kHip, 0.11f, p_outfit.trousers);
    Part(legL, "Boot", Primitive::Box, {0, -kHip + 0.03f, 0.03f}, {0.12f, 0.06f, 0.18f},
         p_outfit.boots);
    Part(legR, "Boot", Primitive::Box, {0, -kHip + 0.03f, 0.03f}, {0.12f, 0.06f, 0.18f},
         p_outfit.boots);

    SceneObject& body = p_model.CreateChild("Body");
    Part(body, "Hips", Primitive::Box, {0, kHip + 0.03f, 0},
         {p_outfit.shoulders - 0.04f, 0.1f, 0.19f}, p_outfit.trousers);
    Part(body, "Torso", Primitive::Box, {0, 0.54f, 0}, {p_outfit.shoulders, 0.26f, 0.2f},
         p_outfit.shirt);
    Part(body, "Neck", Primitive::Cylinder, {0, 0.7f, 0}, {0.08f, 0.06f, 0.08f}, p_outfit.skin);
    Part(body, "Head", Primitive::Sphere, {0, kHead, 0}, {0.22f, 0.24f, 0.22f}, p_outfit.skin);
    const Color eyes{0.1f, 0.1f, 0.12f, 1};
    Part(body, "EyeL", Primitive::Sphere, {-0.045f, kHead + 0.02f, 0.1f}, {0.03f, 0.03f, 0.02f},
         eyes);
    Part(body, "EyeR", Primitive::Sphere, {0.045f, kHead + 0.02f, 0.1f}, {0.03f, 0.03f, 0.02f},
         eyes);

    const float armX = p_outfit.shoulders * 0.5f + 0.045f;
    SceneObject& armL = Limb(body, "ArmL", {-armX, kShoulder, 0}, 0.28f, 0.08f, p_outfit.shirt);
    SceneObject& armR = Limb(body, "ArmR", {armX, kShoulder, 0}, 0.28f, 0.08f, p_outfit.shirt);
    Part(armL, "Hand", Primitive::Sphere, {0, -0.3f, 0}, {0.08f, 0.08f, 0.08f}, p_outfit.skin);
    Part(armR, "Hand", Primitive::Sphere, {0, -0.3f, 0}, {0.08f, 0.08f, 0.08f}, p_outfit.skin);

    p_animator.Body = &body;
    p_animator.LegLeft = &legL;
    p_animator.LegRight = &legR;
    p_animator.ArmLeft = &armL;
    p_animator.WorkArm = &armR;
    return armR;
}

// A hard hat: a dome with a brim all round.
void HardHat(SceneObject& p_body, Color p_color) {
    Part(p_body, "HardHat", Primitive::Sphere, {0, kHead + 0.07f, 0}, {0.26f, 0.18f, 0.26f},
         p_color);
    Part(p_body, "Brim", Primitive::Cylinder, {0, kHead + 0.05f, 0.02f}, {0.3f, 0.02f, 0.3f},
         p_color);
}

// The root with its component, the turning offset object and the model with its animator.
template <class CharacterT>
SceneObject& Rig(SceneObject& p_root, game::Animator*& p_animator) {
    p_root.AddComponent<CharacterT>();
    SceneObject& offset = p_root.CreateChild("Offset");
    // Three characters start on the base cell: spread out, they do not hide one another.
    offset.AddComponent<game::CharacterOffset>().RandomOffset = true;
    SceneObject& model = offset.CreateChild("Model");
    model.GetTransform().localScale = glm::vec3(kModelScale);
    p_animator = &model.AddComponent<game::Animator>();
    // Steps and bob sized for a figure this tall.
    p_animator->StrideLength = 0.5f * kModelScale;
    p_animator->BobHeight = 0.035f;
    return model;
}

void BuildEngineer(SceneObject& p_root) {
    game::Animator* animator = nullptr;
    SceneObject& model = Rig<game::CharacterEngineer>(p_root, animator);
    const Color orange{0.95f, 0.48f, 0.08f, 1};
    const Outfit outfit{orange, {0.24f, 0.3f, 0.24f, 1}, {0.78f, 0.56f, 0.42f, 1}};
    SceneObject& arm = Figure(model, *animator, outfit);
    SceneObject& body = *model.Find("Body");
    HardHat(body, {0.98f, 0.56f, 0.1f, 1});
    // Goggles on the hat's band, and the ponytail behind.
    Part(body, "GoggleBand", Primitive::Box, {0, kHead + 0.09f, 0.115f}, {0.2f, 0.04f, 0.02f},
         {0.2f, 0.2f, 0.22f, 1});
    Part(body, "GoggleL", Primitive::Sphere, {-0.045f, kHead + 0.09f, 0.125f},
         {0.05f, 0.05f, 0.02f}, {0.55f, 0.8f, 0.9f, 1});
    Part(body, "GoggleR", Primitive::Sphere, {0.045f, kHead + 0.09f, 0.125f}, {0.05f, 0.05f, 0.02f},
         {0.55f, 0.8f, 0.9f, 1});
    Part(body, "Ponytail", Primitive::Sphere, {0, kHead - 0.04f, -0.13f}, {0.08f, 0.16f, 0.08f},
         {0.4f, 0.24f, 0.12f, 1});
    // Reflective stripes across the vest.
    Part(body, "Stripe", Primitive::Box, {0, 0.5f, 0.101f}, {outfit.shoulders, 0.04f, 0.01f},
         {0.92f, 0.92f, 0.85f, 1});
    Part(body, "Belt", Primitive::Box, {0, 0.43f, 0}, {outfit.shoulders + 0.01f, 0.04f, 0.21f},
         {0.35f, 0.22f, 0.1f, 1});
    const Color steel{0.62f, 0.65f, 0.7f, 1};
    Part(arm, "WrenchShaft", Primitive::Box, {0, -0.32f, 0.1f}, {0.03f, 0.03f, 0.22f}, steel);
    Part(arm, "WrenchHead", Primitive::Box, {0, -0.32f, 0.22f}, {0.07f, 0.03f, 0.05f}, steel);
}

void BuildBuilder(SceneObject& p_root) {
    game::Animator* animator = nullptr;
    SceneObject& model = Rig<game::CharacterBuilder>(p_root, animator);
    Outfit outfit{{0.18f, 0.4f, 0.85f, 1}, {0.12f, 0.2f, 0.45f, 1}, {0.5f, 0.34f, 0.24f, 1}};
    outfit.shoulders = 0.38f;  // the strongest of the three
    SceneObject& arm = Figure(model, *animator, outfit);
    SceneObject& body = *model.Find("Body");
    HardHat(body, {1.0f, 0.84f, 0.12f, 1});
    Part(body, "Beard", Primitive::Sphere, {0, kHead - 0.07f, 0.06f}, {0.2f, 0.13f, 0.14f},
         {0.1f, 0.08f, 0.07f, 1});
    // Braces of the dungarees.
    Part(body, "BraceL", Primitive::Box, {-0.09f, 0.56f, 0.101f}, {0.04f, 0.22f, 0.01f},
         outfit.trousers);
    Part(body, "BraceR", Primitive::Box, {0.09f, 0.56f, 0.101f}, {0.04f, 0.22f, 0.01f},
         outfit.trousers);
    // A sledgehammer held forward: the handle along the hand, the head at its end.
    Part(arm, "Handle", Primitive::Cylinder, {0, -0.3f, 0.14f}, {0.035f, 0.3f, 0.035f},
         {0.58f, 0.4f, 0.2f, 1})
        .GetTransform()
        .localRotation = Pitch(90.0f);
    Part(arm, "HammerHead", Primitive::Box, {0, -0.3f, 0.3f}, {0.16f, 0.09f, 0.09f},
         {0.25f, 0.26f, 0.3f, 1});
}

void BuildCarrier(SceneObject& p_root) {
    game::Animator* animator = nullptr;
    SceneObject& model = Rig<game::CharacterCarrier>(p_root, animator);
    const Outfit outfit{{0.22f, 0.58f, 0.28f, 1}, {0.5f, 0.38f, 0.24f, 1}, {0.82f, 0.6f, 0.45f, 1}};
    Figure(model, *animator, outfit);
    SceneObject& body = *model.Find("Body");
    const Color cap{0.16f, 0.38f, 0.18f, 1};
    Part(body, "Cap", Primitive::Sphere, {0, kHead + 0.06f, 0}, {0.235f, 0.15f, 0.235f}, cap);
    Part(body, "Peak", Primitive::Box, {0, kHead + 0.04f, 0.12f}, {0.17f, 0.02f, 0.1f}, cap);
    Part(body, "Scarf", Primitive::Cylinder, {0, 0.69f, 0}, {0.2f, 0.06f, 0.2f},
         {0.85f, 0.16f, 0.12f, 1});
    // The big pack that carries the loads, with a gas can strapped on top.
    const Color canvas{0.52f, 0.34f, 0.16f, 1};
    Part(body, "Pack", Primitive::Box, {0, 0.56f, -0.18f}, {0.3f, 0.34f, 0.18f}, canvas);
    Part(body, "Flap", Primitive::Box, {0, 0.7f, -0.18f}, {0.31f, 0.06f, 0.19f},
         {0.42f, 0.27f, 0.12f, 1});
    Part(body, "GasCan", Primitive::Box, {0, 0.8f, -0.2f}, {0.16f, 0.14f, 0.08f},
         {0.85f, 0.16f, 0.12f, 1});
    Part(body, "StrapL", Primitive::Box, {-0.1f, 0.58f, 0.101f}, {0.04f, 0.24f, 0.01f}, canvas);
    Part(body, "StrapR", Primitive::Box, {0.1f, 0.58f, 0.101f}, {0.04f, 0.24f, 0.01f}, canvas);
}

}  // namespace

void RegisterCharacterPrefabs(platform::Resources& p_resources) {
    p_resources.RegisterPrefab(kEngineerPrefab, BuildEngineer);
    p_resources.RegisterPrefab(kBuilderPrefab, BuildBuilder);
    p_resources.RegisterPrefab(kCarrierPrefab, BuildCarrier);
}

}  // namespace content
