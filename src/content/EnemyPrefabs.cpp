#include "content/EnemyPrefabs.h"

#include <string>

#include "content/ModelParts.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "units/Animator.h"
#include "units/CharacterEnemy.h"
#include "units/CharacterOffset.h"
#include "units/Enemy.h"

namespace content {
namespace {

using platform::Color;
using platform::Primitive;
using platform::SceneObject;

// Every zombie is one rotting figure about 0.95 tall, scaled and reshaped per kind so that a
// glance from the level camera tells them apart: the walker shambling with its arms out, the
// runner thin and leaning into its run, the brute big, dark and slow, the wrecker with huge
// arms and fists in a torn safety vest, the hunter crouched under a hood with claws, the hulk
// a bloated giant.
struct Zombie {
    Color skin;
    Color shirt;
    Color trousers;
    Color eyes{0.95f, 0.85f, 0.3f, 1};
    Color boots{0.2f, 0.17f, 0.14f, 1};
    float scale = 1.25f;
    float shoulders = 0.32f;  // width of the torso
    float torsoHeight = 0.26f;
    float legThickness = 0.11f;
    float armLength = 0.3f;
    float armThickness = 0.08f;
    float hand = 0.08f;
    float head = 1.0f;          // size of the head against the body's
    float lean = 12.0f;         // degrees the body bends forward at the hips
    float armsForward = 80.0f;  // degrees the arms reach forward at rest (negative: back)
    float headTilt = 12.0f;     // degrees the head lolls to one side
    float stride = 0.45f;       // world units per step, before the scale
    float bob = 0.03f;
};

constexpr float kHip = 0.4f;
const Color kWound{0.45f, 0.06f, 0.06f, 1};
const Color kMouth{0.18f, 0.03f, 0.03f, 1};

struct Figure {
    SceneObject& body;
    SceneObject& head;
    SceneObject& armL;
    SceneObject& armR;
};

// The model's root carries the scale and the animator; the body pivots at the hips so that a
// lean bends the figure rather than sliding it.
Figure BuildFigure(SceneObject& p_model, const Zombie& p_z) {
    p_model.GetTransform().localScale = glm::vec3(p_z.scale);
    auto& animator = p_model.AddComponent<game::Animator>();
    animator.StrideLength = p_z.stride * p_z.scale;
    animator.BobHeight = p_z.bob;

    const float legX = 0.085f + (p_z.legThickness - 0.11f) * 0.5f;
    SceneObject& legL =
        Limb(p_model, "LegL", {-legX, kHip, 0}, kHip, p_z.legThickness, p_z.trousers);
    SceneObject& legR =
        Limb(p_model, "LegR", {legX, kHip, 0}, kHip, p_z.legThickness, p_z.trousers);
    for (SceneObject* leg : {&legL, &legR})
        Part(*leg, "Foot", Primitive::Box, {0, -kHip + 0.03f, 0.03f},
             {p_z.legThickness + 0.01f, 0.06f, 0.18f}, p_z.boots);
    // One bare, bitten shin.
    Part(legR, "Shin", Primitive::Box, {0, -kHip * 0.7f, 0.005f},
         {p_z.legThickness + 0.005f, kHip * 0.35f, p_z.legThickness * 1.1f}, p_z.skin);

    SceneObject& body = p_model.CreateChild("Body");
    body.GetTransform().localPosition = {0, kHip, 0};
    body.GetTransform().localRotation = Pitch(p_z.lean);
    const float sh = p_z.shoulders;
    const float top = 0.03f + p_z.torsoHeight;
    Part(body, "Hips", Primitive::Box, {0, 0.03f, 0}, {sh - 0.04f, 0.1f, 0.19f}, p_z.trousers);
    Part(body, "Torso", Primitive::Box, {0, 0.03f + p_z.torsoHeight * 0.5f, 0},
         {sh, p_z.torsoHeight, 0.2f}, p_z.shirt);
    // The shirt torn open over the ribs, a stain below, rags hanging from the hem.
    Part(body, "Rip", Primitive::Box, {sh * 0.18f, top - 0.1f, 0.101f}, {sh * 0.3f, 0.1f, 0.01f},
         p_z.skin);
    Part(body, "Stain", Primitive::Box, {-sh * 0.2f, top - 0.17f, 0.102f},
         {sh * 0.25f, 0.07f, 0.01f}, kWound);
    Part(body, "RagL", Primitive::Box, {-sh * 0.3f, 0.0f, 0.09f}, {0.06f, 0.09f, 0.02f}, p_z.shirt);
    Part(body, "RagR", Primitive::Box, {sh * 0.25f, -0.01f, 0.09f}, {0.05f, 0.12f, 0.02f},
         p_z.shirt);
    Part(body, "Neck", Primitive::Cylinder, {0, top + 0.03f, 0}, {0.08f, 0.07f, 0.08f}, p_z.skin);

    SceneObject& head = body.CreateChild("Head");
    head.GetTransform().localPosition = {0, top + 0.14f * p_z.head, 0.02f};
    head.GetTransform().localRotation =
        glm::angleAxis(glm::radians(p_z.headTilt), glm::vec3(0, 0, 1));
    head.GetTransform().localScale = glm::vec3(p_z.head);
    Part(head, "Skull", Primitive::Sphere, {0, 0, 0}, {0.22f, 0.24f, 0.22f}, p_z.skin);
    Part(head, "EyeL", Primitive::Sphere, {-0.05f, 0.025f, 0.1f}, {0.045f, 0.04f, 0.02f}, p_z.eyes);
    Part(head, "EyeR", Primitive::Sphere, {0.05f, 0.025f, 0.1f}, {0.035f, 0.035f, 0.02f}, p_z.eyes);
    Part(head, "Mouth", Primitive::Box, {0.01f, -0.06f, 0.1f}, {0.1f, 0.035f, 0.02f}, kMouth);
    Part(head, "Scar", Primitive::Box, {0.06f, 0.08f, 0.08f}, {0.05f, 0.02f, 0.03f}, kWound);

    const float armX = sh * 0.5f + p_z.armThickness * 0.5f + 0.005f;
    const float shoulderY = top - 0.04f;
    SceneObject& armL =
        Limb(body, "ArmL", {-armX, shoulderY, 0}, p_z.armLength, p_z.armThickness, p_z.skin);
    SceneObject& armR =
        Limb(body, "ArmR", {armX, shoulderY, 0}, p_z.armLength, p_z.armThickness, p_z.skin);
    // Reaching out, unevenly; the lean is taken off so that the reach stays level.
    armL.GetTransform().localRotation = Pitch(-(p_z.armsForward + p_z.lean) + 6.0f);
    armR.GetTransform().localRotation = Pitch(-(p_z.armsForward + p_z.lean) - 4.0f);
    for (SceneObject* arm : {&armL, &armR}) {
        Part(*arm, "Sleeve", Primitive::Box, {0, -0.05f, 0},
             {p_z.armThickness + 0.02f, 0.1f, p_z.armThickness * 1.15f + 0.02f}, p_z.shirt);
        Part(*arm, "Hand", Primitive::Sphere, {0, -p_z.armLength - 0.02f, 0}, glm::vec3(p_z.hand),
             p_z.skin);
    }

    animator.Body = &body;
    animator.LegLeft = &legL;
    animator.LegRight = &legR;
    animator.ArmLeft = &armL;
    animator.WorkArm = &armR;
    return {body, head, armL, armR};
}

void BuildWalker(SceneObject& p_root) {
    Zombie z{{0.48f, 0.6f, 0.4f, 1}, {0.36f, 0.46f, 0.6f, 1}, {0.42f, 0.33f, 0.22f, 1}};
    Figure f = BuildFigure(p_root, z);
    // What is left of its hair.
    Part(f.head, "Hair", Primitive::Sphere, {-0.03f, 0.08f, -0.03f}, {0.16f, 0.1f, 0.16f},
         {0.25f, 0.2f, 0.14f, 1});
}

void BuildRunner(SceneObject& p_root) {
    Zombie z{{0.74f, 0.76f, 0.56f, 1}, {0.78f, 0.14f, 0.12f, 1}, {0.2f, 0.22f, 0.32f, 1}};
    z.eyes = {1.0f, 0.25f, 0.15f, 1};
    z.shoulders = 0.23f;
    z.torsoHeight = 0.28f;
    z.legThickness = 0.08f;
    z.armThickness = 0.06f;
    z.armLength = 0.32f;
    z.hand = 0.065f;
    z.lean = 34.0f;
    z.armsForward = -30.0f;  // flung back as it runs
    z.headTilt = 0.0f;
    z.stride = 0.75f;
    z.bob = 0.06f;
    Figure f = BuildFigure(p_root, z);
    // The head thrust forward out of the lean, a shock of hair behind.
    f.head.GetTransform().localRotation = Pitch(-20.0f);
    Part(f.head, "Hair", Primitive::Cone, {0, 0.06f, -0.08f}, {0.14f, 0.16f, 0.14f},
         {0.12f, 0.1f, 0.08f, 1})
        .GetTransform()
        .localRotation = Pitch(-60.0f);
    // Running numbers on the tank top.
    Part(f.body, "Bib", Primitive::Box, {0, 0.2f, 0.102f}, {0.12f, 0.08f, 0.01f},
         {0.92f, 0.92f, 0.88f, 1});
}

void BuildBrute(SceneObject& p_root) {
    Zombie z{{0.3f, 0.37f, 0.26f, 1}, {0.13f, 0.13f, 0.15f, 1}, {0.22f, 0.2f, 0.2f, 1}};
    z.eyes = {1.0f, 0.2f, 0.1f, 1};
    z.boots = {0.08f, 0.08f, 0.08f, 1};
    z.scale = 1.6f;
    z.shoulders = 0.5f;
    z.torsoHeight = 0.3f;
    z.legThickness = 0.16f;
    z.armThickness = 0.15f;
    z.armLength = 0.34f;
    z.hand = 0.14f;
    z.head = 0.85f;
    z.lean = 18.0f;
    z.armsForward = 25.0f;
    z.headTilt = 0.0f;
    z.stride = 0.32f;
    z.bob = 0.02f;
    Figure f = BuildFigure(p_root, z);
    // A hunched back of muscle and iron shoulder plates.
    Part(f.body, "Hump", Primitive::Sphere, {0, 0.3f, -0.08f}, {0.42f, 0.2f, 0.2f}, z.skin);
    const Color iron{0.28f, 0.28f, 0.3f, 1};
    Part(f.armL, "Plate", Primitive::Sphere, {0, 0, 0}, {0.2f, 0.12f, 0.2f}, iron);
    Part(f.armR, "Plate", Primitive::Sphere, {0, 0, 0}, {0.2f, 0.12f, 0.2f}, iron);
    Part(f.head, "Brow", Primitive::Box, {0, 0.05f, 0.09f}, {0.2f, 0.04f, 0.05f}, z.skin);
}

void BuildWrecker(SceneObject& p_root) {
    Zombie z{{0.5f, 0.58f, 0.38f, 1}, {0.95f, 0.45f, 0.08f, 1}, {0.3f, 0.3f, 0.35f, 1}};
    z.scale = 1.35f;
    z.shoulders = 0.34f;
    z.armThickness = 0.15f;
    z.armLength = 0.44f;
    z.hand = 0.1f;
    z.lean = 22.0f;
    z.armsForward = 30.0f;
    z.headTilt = -8.0f;
    z.stride = 0.45f;
    z.bob = 0.035f;
    Figure f = BuildFigure(p_root, z);
    // The vest's reflective band and a dented hard hat.
    Part(f.body, "Band", Primitive::Box, {0, 0.15f, 0.103f}, {z.shoulders, 0.04f, 0.01f},
         {0.92f, 0.92f, 0.82f, 1});
    Part(f.head, "Hat", Primitive::Sphere, {0.02f, 0.08f, 0}, {0.25f, 0.15f, 0.25f},
         palette::kHazard)
        .GetTransform()
        .localRotation = glm::angleAxis(glm::radians(14.0f), glm::vec3(0, 0, 1));
    // Swollen forearms ending in fists like sledgehammers.
    const Color knuckles{0.36f, 0.42f, 0.28f, 1};
    for (SceneObject* arm : {&f.armL, &f.armR}) {
        Part(*arm, "Forearm", Primitive::Box, {0, -z.armLength * 0.72f, 0}, {0.18f, 0.22f, 0.18f},
             z.skin);
        Part(*arm, "Fist", Primitive::Box, {0, -z.armLength - 0.06f, 0}, {0.24f, 0.2f, 0.24f},
             knuckles);
    }
}

void BuildHunter(SceneObject& p_root) {
    const Color cloak{0.17f, 0.27f, 0.17f, 1};
    Zombie z{{0.56f, 0.57f, 0.52f, 1}, cloak, {0.2f, 0.2f, 0.18f, 1}};
    z.eyes = {0.6f, 1.0f, 0.3f, 1};
    z.scale = 1.2f;
    z.shoulders = 0.28f;
    z.lean = 38.0f;
    z.armsForward = 50.0f;
    z.headTilt = 0.0f;
    z.stride = 0.6f;
    z.bob = 0.05f;
    Figure f = BuildFigure(p_root, z);
    Part(f.head, "Hood", Primitive::Sphere, {0, 0.03f, -0.03f}, {0.27f, 0.29f, 0.26f}, cloak);
    Part(f.body, "Cape", Primitive::Box, {0, 0.1f, -0.12f}, {z.shoulders + 0.04f, 0.36f, 0.03f},
         cloak);
    // Long claws out of each hand.
    const Color bone{0.9f, 0.88f, 0.78f, 1};
    for (SceneObject* arm : {&f.armL, &f.armR}) {
        for (int i = 0; i < 3; ++i) {
            Part(*arm, "Claw", Primitive::Cone, {(i - 1) * 0.03f, -z.armLength - 0.09f, 0.02f},
                 {0.025f, 0.12f, 0.025f}, bone)
                .GetTransform()
                .localRotation = Pitch(180.0f);
        }
    }
}

void BuildHulk(SceneObject& p_root) {
    Zombie z{{0.46f, 0.38f, 0.5f, 1}, {0.36f, 0.28f, 0.22f, 1}, {0.25f, 0.2f, 0.28f, 1}};
    z.eyes = {1.0f, 0.9f, 0.2f, 1};
    z.scale = 1.95f;
    z.shoulders = 0.56f;
    z.torsoHeight = 0.32f;
    z.legThickness = 0.18f;
    z.armThickness = 0.18f;
    z.armLength = 0.36f;
    z.hand = 0.16f;
    z.head = 0.7f;
    z.lean = 10.0f;
    z.armsForward = 15.0f;
    z.headTilt = 6.0f;
    z.stride = 0.28f;
    z.bob = 0.015f;
    Figure f = BuildFigure(p_root, z);
    Part(f.body, "Belly", Primitive::Sphere, {0, 0.12f, 0.08f}, {0.5f, 0.3f, 0.26f}, z.skin);
    const Color boil{0.66f, 0.58f, 0.4f, 1};
    Part(f.body, "Boil1", Primitive::Sphere, {0.16f, 0.24f, 0.15f}, glm::vec3(0.06f), boil);
    Part(f.body, "Boil2", Primitive::Sphere, {-0.12f, 0.06f, 0.2f}, glm::vec3(0.05f), boil);
    Part(f.armL, "Boil", Primitive::Sphere, {0.06f, -0.15f, 0.06f}, glm::vec3(0.07f), boil);
}

void BuildHolder(SceneObject& p_root) {
    auto& enemy = p_root.AddComponent<game::CharacterEnemy>();
    p_root.AddComponent<game::Enemy>();
    SceneObject& offset = p_root.CreateChild("Offset");
    // Zombies of one group come out of one spawn cell: spread out, they read as a crowd.
    offset.AddComponent<game::CharacterOffset>().RandomOffset = true;
    SceneObject& holder = offset.CreateChild("AssetHolder");
    enemy.AssetHolder = &holder;
    // The body a missile hits, for a figure of scale 1; it takes the model's scale. It stays
    // on the zombie's own spot, not the spread-out figure's: towers aim at the spot. It reaches
    // a little below the ground so that a missile flying at ground height counts, and is wide
    // enough for a runner to be hit by a missile fired 0.1 s before.
    SceneObject& hitBox = p_root.CreateChild("HitBox");
    TapBox(hitBox, {0, 0.4f, 0}, {0.7f, 1.2f, 0.7f});
}

}  // namespace

void RegisterEnemyPrefabs(platform::Resources& p_resources) {
    p_resources.RegisterPrefab(kEnemyHolderPrefab, BuildHolder);
    const std::string folder = game::CharacterEnemy::kModelsFolder;
    using Builder = void (*)(SceneObject&);
    const Builder builders[] = {BuildWalker,  BuildRunner, BuildBrute,
                                BuildWrecker, BuildHunter, BuildHulk};
    for (std::size_t i = 0; i < kZombieModels.size(); ++i)
        p_resources.RegisterPrefab(folder + std::string(kZombieModels[i]), builders[i]);
}

}  // namespace content
