/*
 * Builds the buildable and collectable things of a level, and the short effects, out of coloured
 * primitives, and registers the builder functions under their prefab names. A slot, blocker or
 * resource prefab is a root with a game component, a tap box and a child object the component
 * points to; the models are separate prefabs with neither tap box nor such a component. The four
 * tower models put their barrels in a gun group and finish with MuzzleFx, which needs that group
 * to exist already. Burst effects lay out their pieces first, then add EffectBurst to move them
 * and Particles with a matching LiveTime.
 */
#include "content/BuildingPrefabs.h"

#include <cmath>

#include "content/EffectBurst.h"
#include "content/ModelParts.h"
#include "level/Level.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "units/Blocker.h"
#include "units/MuzzleFlash.h"
#include "units/Particles.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace content {
namespace {

using platform::Color;
using platform::Primitive;
using platform::SceneObject;
namespace pal = palette;

// Every model stands on its cell's centre, about one cell wide. What a tap must hit is a box
// over the whole cell, a little taller than the model.
constexpr glm::vec3 kCellTapCentre{0.0f, 0.6f, 0.0f};
constexpr glm::vec3 kCellTapSize{0.96f, 1.2f, 0.96f};

// Towers ---------------------------------------------------------------------------------------

// The empty slot: a dark pad with hazard stripes on its edges and a plus in the middle.
void BuildSlotPad(SceneObject& p_asset) {
    SceneObject& pad = p_asset.CreateChild("Pad");
    Part(pad, "Slab", Primitive::Box, {0, 0.04f, 0}, {0.86f, 0.08f, 0.86f}, pal::kDarkStone);
    // The layers are stacked so that no two colours share a top face: the slab ends at 0.08, this
    // panel at 0.095, the stripes at 0.10 and the plus at 0.11. Keep these gaps when changing a
    // thickness, or the surfaces will flicker against each other.
    Part(pad, "Inner", Primitive::Box, {0, 0.085f, 0}, {0.62f, 0.02f, 0.62f},
         {0.28f, 0.29f, 0.32f, 1});
    // The stripes are laid out for one side only and the parent is turned by 0, 90, 180 and 270
    // degrees. At z = 0.37 they cover 0.335 to 0.405, between the inner panel's edge at 0.31 and
    // the slab's edge at 0.43.
    for (int side = 0; side < 4; ++side) {
        SceneObject& edge = pad.CreateChild("Edge");
        edge.GetTransform().localRotation = Yaw(90.0f * side);
        for (int k = 0; k < 3; ++k) {
            const float x = -0.26f + 0.26f * k;
            Part(edge, "Stripe", Primitive::Box, {x, 0.09f, 0.37f}, {0.13f, 0.02f, 0.07f},
                 pal::kHazard);
        }
    }
    // The two bars share one height, which does not show where they cross because they have the
    // same colour.
    Part(pad, "PlusA", Primitive::Box, {0, 0.1f, 0}, {0.28f, 0.02f, 0.07f}, pal::kHazard);
    Part(pad, "PlusB", Primitive::Box, {0, 0.1f, 0}, {0.07f, 0.02f, 0.28f}, pal::kHazard);
}

void BuildTowerSlot(SceneObject& p_root) {
    auto& tower = p_root.AddComponent<game::Tower>();
    TapBox(p_root, kCellTapCentre, kCellTapSize);
    SceneObject& asset = p_root.CreateChild("Asset");
    // The pad is built under this child and not on the root, so the whole visible part of the slot
    // hangs on the one object the Tower component holds.
    tower.Asset = &asset;
    // Must stay equal to the name RegisterEffects gives the missile prefab.
    tower.Particle = "Effects/Missile";
    BuildSlotPad(asset);
}

// The group of the parts that kick back when the tower fires, at the model's origin.
SceneObject& GunGroup(SceneObject& p_root) {
    // The group's transform is left untouched, so barrel coordinates read the same as those of
    // parts placed on the root, while moving the group moves the barrels together.
    return p_root.CreateChild("Gun");
}

// A burst of fire at the muzzle (hidden until a shot) and the component that shows it and
// kicks the gun back.
void MuzzleFx(SceneObject& p_root, SceneObject& p_gun, glm::vec3 p_muzzle, float p_size,
              float p_kick) {
    // A child of the root and not of the gun, so moving the gun group back does not drag the flash
    // along.
    SceneObject& flash = p_root.CreateChild("Flash");
    flash.GetTransform().localPosition = p_muzzle;
    Part(flash, "Core", Primitive::Sphere, {0, 0, 0}, glm::vec3(p_size), {1.0f, 0.95f, 0.6f, 1});
    // Pitching by 90 degrees lays the cone along +z, the firing direction, so its y size becomes
    // its length. With p_size 0.3 it is 0.33 long, centred 0.18 ahead of the muzzle, and reaches
    // about 0.35 forward.
    Part(flash, "Tongue", Primitive::Cone, {0, 0, p_size * 0.6f},
         {p_size * 0.7f, p_size * 1.1f, p_size * 0.7f}, {1.0f, 0.6f, 0.15f, 1})
        .GetTransform()
        .localRotation = Pitch(90.0f);
    flash.SetActive(false);
    auto& muzzle = p_root.AddComponent<game::MuzzleFlash>();
    muzzle.Flash = &flash;
    muzzle.Gun = &p_gun;
    muzzle.Kick = p_kick;
}

// A sandbag ring with a gun on a post: cheap and quick.
void BuildMachineGun(SceneObject& p_root) {
    for (int i = 0; i < 8; ++i) {
        SceneObject& bag = p_root.CreateChild("Bag");
        // Turning the parent places the sack on the ring, so the sack itself keeps one fixed
        // offset. At radius 0.33 and 45 degree steps the centres are about 0.25 apart, less than
        // the sack's 0.3 width, so neighbours overlap and the ring has no gaps.
        bag.GetTransform().localRotation = Yaw(45.0f * i);
        Part(bag, "Sack", Primitive::Sphere, {0, 0.12f, 0.33f}, {0.3f, 0.22f, 0.2f}, pal::kKhaki);
    }
    Part(p_root, "Post", Primitive::Cylinder, {0, 0.35f, 0}, {0.12f, 0.5f, 0.12f}, pal::kDarkSteel);
    Part(p_root, "Body", Primitive::Box, {0, 0.62f, 0}, {0.3f, 0.2f, 0.42f}, pal::kOlive);
    // Just the barrels go into the group: post, body and ammo box stay on the root and do not move
    // with the kick.
    SceneObject& gun = GunGroup(p_root);
    Part(gun, "BarrelL", Primitive::Cylinder, {-0.06f, 0.64f, 0.36f}, {0.05f, 0.45f, 0.05f},
         pal::kDarkSteel)
        .GetTransform()
        .localRotation = Pitch(90.0f);
    Part(gun, "BarrelR", Primitive::Cylinder, {0.06f, 0.64f, 0.36f}, {0.05f, 0.45f, 0.05f},
         pal::kDarkSteel)
        .GetTransform()
        .localRotation = Pitch(90.0f);
    Part(p_root, "Ammo", Primitive::Box, {0.2f, 0.62f, -0.05f}, {0.1f, 0.14f, 0.2f}, pal::kHazard);
    // The barrels end at z = 0.585, and one flash centred between them at 0.64 serves both.
    MuzzleFx(p_root, gun, {0, 0.64f, 0.64f}, 0.16f, 0.06f);
}

// A squat stone drum with a bronze cannon: slow and heavy.
void BuildCannon(SceneObject& p_root) {
    Part(p_root, "Base", Primitive::Cylinder, {0, 0.15f, 0}, {0.86f, 0.3f, 0.86f}, pal::kStone);
    Part(p_root, "Rim", Primitive::Cylinder, {0, 0.32f, 0}, {0.9f, 0.06f, 0.9f}, pal::kDarkStone);
    const Color bronze{0.72f, 0.48f, 0.2f, 1};
    Part(p_root, "Body", Primitive::Sphere, {0, 0.5f, -0.04f}, {0.5f, 0.42f, 0.55f}, bronze);
    SceneObject& gun = GunGroup(p_root);
    // At 80 degrees the barrel points slightly upward. Half its length, 0.25, carries its end from
    // (0.56, 0.3) in y and z to about (0.60, 0.55), which is where the muzzle ring sits; the flash
    // lies further along nearly the same line. Change the angle and both must be moved to match.
    Part(gun, "Barrel", Primitive::Cylinder, {0, 0.56f, 0.3f}, {0.2f, 0.5f, 0.2f},
         {0.15f, 0.15f, 0.17f, 1})
        .GetTransform()
        .localRotation = Pitch(80.0f);
    Part(gun, "Muzzle", Primitive::Cylinder, {0, 0.6f, 0.55f}, {0.26f, 0.08f, 0.26f}, bronze)
        .GetTransform()
        .localRotation = Pitch(80.0f);
    MuzzleFx(p_root, gun, {0, 0.62f, 0.7f}, 0.3f, 0.14f);
}

// A tall watchtower with a long rifle: sees far, breaks easily.
void BuildSniper(SceneObject& p_root) {
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side in x and i < 2 picks the side in z, so 0 to 3 give the
        // corners (-,-), (+,-), (-,+) and (+,+).
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * 0.25f;
        const float z = (i < 2 ? -1.0f : 1.0f) * 0.25f;
        Part(p_root, "Leg", Primitive::Box, {x, 0.45f, z}, {0.07f, 0.9f, 0.07f}, pal::kWood);
    }
    Part(p_root, "Brace", Primitive::Box, {0, 0.45f, 0}, {0.55f, 0.05f, 0.55f}, pal::kPlank);
    Part(p_root, "Floor", Primitive::Box, {0, 0.92f, 0}, {0.7f, 0.08f, 0.7f}, pal::kPlank);
    Part(p_root, "Roof", Primitive::Cone, {0, 1.32f, 0}, {0.8f, 0.3f, 0.8f},
         {0.25f, 0.35f, 0.55f, 1});
    Part(p_root, "Scout", Primitive::Sphere, {0, 1.08f, 0}, {0.2f, 0.22f, 0.2f},
         {0.3f, 0.42f, 0.65f, 1});
    SceneObject& gun = GunGroup(p_root);
    // The rifle lies in the open gap between the floor's top at 0.96 and the roof's lower edge at
    // 1.17, and ends at z = 0.75, just behind the flash.
    Part(gun, "Rifle", Primitive::Cylinder, {0, 1.05f, 0.4f}, {0.04f, 0.7f, 0.04f}, pal::kDarkSteel)
        .GetTransform()
        .localRotation = Pitch(90.0f);
    MuzzleFx(p_root, gun, {0, 1.05f, 0.8f}, 0.12f, 0.08f);
}

// A steel drum with a domed head and twin guns: the all-rounder.
void BuildTurret(SceneObject& p_root) {
    Part(p_root, "Base", Primitive::Cylinder, {0, 0.2f, 0}, {0.7f, 0.4f, 0.7f}, pal::kSteel);
    Part(p_root, "Band", Primitive::Cylinder, {0, 0.3f, 0}, {0.74f, 0.08f, 0.74f},
         {0.75f, 0.2f, 0.15f, 1});
    Part(p_root, "Dome", Primitive::Sphere, {0, 0.5f, 0}, {0.55f, 0.45f, 0.55f}, pal::kDarkSteel);
    SceneObject& gun = GunGroup(p_root);
    // Both barrels share the group, so they kick back together behind a single flash.
    for (float x : {-0.1f, 0.1f}) {
        Part(gun, "Barrel", Primitive::Cylinder, {x, 0.55f, 0.35f}, {0.07f, 0.4f, 0.07f},
             {0.12f, 0.12f, 0.14f, 1})
            .GetTransform()
            .localRotation = Pitch(90.0f);
    }
    Part(p_root, "Eye", Primitive::Sphere, {0, 0.62f, 0.24f}, {0.1f, 0.1f, 0.06f},
         {0.95f, 0.25f, 0.2f, 1});
    MuzzleFx(p_root, gun, {0, 0.55f, 0.6f}, 0.18f, 0.08f);
}

// Blockers -------------------------------------------------------------------------------------

void BuildBlocker(SceneObject& p_root) {
    auto& blocker = p_root.AddComponent<game::Blocker>();
    TapBox(p_root, kCellTapCentre, kCellTapSize);
    // Left empty here: the fence, sandbag and steel wall models are prefabs of their own.
    blocker.AssetContent = &p_root.CreateChild("AssetContent");
}

void BuildFence(SceneObject& p_root) {
    for (int i = 0; i < 3; ++i) {
        // Posts stand at -0.34, 0 and 0.34. The spikes start at 0.55, slightly inside the post
        // tops at 0.56, so no gap shows.
        const float x = -0.34f + 0.34f * i;
        Part(p_root, "Post", Primitive::Box, {x, 0.28f, 0}, {0.09f, 0.56f, 0.09f}, pal::kWood);
        Part(p_root, "Spike", Primitive::Cone, {x, 0.62f, 0}, {0.09f, 0.14f, 0.09f}, pal::kWood);
    }
    // Shifted forward so that the rails stick out 0.025 beyond the front of the posts instead of
    // vanishing inside them.
    Part(p_root, "RailLow", Primitive::Box, {0, 0.18f, 0.05f}, {0.84f, 0.09f, 0.04f}, pal::kPlank);
    Part(p_root, "RailHigh", Primitive::Box, {0, 0.42f, 0.05f}, {0.84f, 0.09f, 0.04f}, pal::kPlank);
}

void BuildSandbags(SceneObject& p_root) {
    const Color sack = pal::kKhaki;
    const Color dark{0.6f, 0.53f, 0.34f, 1};
    for (int layer = 0; layer < 3; ++layer) {
        // The layers hold 3, 3 and 2 sacks from the bottom up.
        const int count = 3 - (layer == 2 ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            // Centres the row on the cell: three sacks lie at -0.3, 0 and 0.3, two at -0.15 and
            // 0.15, so the top pair rests over the joints of the row below.
            const float x = (i - (count - 1) * 0.5f) * 0.3f;
            // Layers rise by 0.16 while a sack is 0.2 high, so they sink into each other and look
            // heavy. The parity of layer + i alternates the two shades along a row and between the
            // full rows.
            Part(p_root, "Sack", Primitive::Sphere, {x, 0.1f + layer * 0.16f, 0},
                 {0.32f, 0.2f, 0.42f}, (layer + i) % 2 == 0 ? sack : dark);
        }
    }
}

void BuildSteelWall(SceneObject& p_root) {
    Part(p_root, "Plate", Primitive::Box, {0, 0.4f, 0}, {0.9f, 0.8f, 0.22f}, pal::kSteel);
    Part(p_root, "Foot", Primitive::Box, {0, 0.05f, 0}, {0.94f, 0.1f, 0.4f}, pal::kDarkSteel);
    // The plate's front face is at z = 0.11; ribs and hazard marks are centred at 0.12 so that
    // they stand out from it. The marks at y = 0.4 fit between the two ribs.
    for (float y : {0.2f, 0.6f})
        Part(p_root, "Rib", Primitive::Box, {0, y, 0.12f}, {0.9f, 0.07f, 0.04f}, pal::kDarkSteel);
    for (float x : {-0.3f, 0.0f, 0.3f})
        Part(p_root, "Hazard", Primitive::Box, {x, 0.4f, 0.12f}, {0.16f, 0.14f, 0.03f},
             pal::kHazard);
}

// Resources ------------------------------------------------------------------------------------

void BuildResource(SceneObject& p_root) {
    auto& resource = p_root.AddComponent<game::Resource>();
    TapBox(p_root, kCellTapCentre, kCellTapSize);
    // Like a blocker's, this holder starts empty, and the supply and gas models are registered
    // separately.
    resource.AssetContent = &p_root.CreateChild("AssetContent");
}

// A wooden crate with a green supply cross: supplies are wood and green.
void Crate(SceneObject& p_parent, glm::vec3 p_at, float p_size, float p_yaw) {
    SceneObject& crate = p_parent.CreateChild("Crate");
    crate.GetTransform().localPosition = p_at;
    crate.GetTransform().localRotation = Yaw(p_yaw);
    // The crate is modelled as a unit cube standing on y = 0, so scaling keeps its base at p_at
    // and p_size is its height. The yaw is in degrees.
    crate.GetTransform().localScale = glm::vec3(p_size);
    Part(crate, "Box", Primitive::Box, {0, 0.5f, 0}, {1, 1, 1}, pal::kPlank);
    Part(crate, "BandA", Primitive::Box, {0, 0.5f, 0}, {1.04f, 0.16f, 1.04f}, pal::kWood);
    Part(crate, "BandB", Primitive::Box, {0, 0.5f, 0}, {0.16f, 1.04f, 1.04f}, pal::kWood);
    const Color green{0.2f, 0.62f, 0.28f, 1};
    // The upright band reaches 1.02 and the cross 1.025, so the green stays visible where it
    // passes over the wood.
    Part(crate, "CrossA", Primitive::Box, {0, 1.01f, 0}, {0.6f, 0.03f, 0.18f}, green);
    Part(crate, "CrossB", Primitive::Box, {0, 1.01f, 0}, {0.18f, 0.03f, 0.6f}, green);
}

void BuildSupplyCrate(SceneObject& p_root) {
    Crate(p_root, {0, 0, 0}, 0.55f, 15.0f);
}

void BuildSupplyPile(SceneObject& p_root) {
    Crate(p_root, {-0.2f, 0, -0.15f}, 0.42f, 5.0f);
    Crate(p_root, {0.22f, 0, -0.1f}, 0.4f, -20.0f);
    Crate(p_root, {0.0f, 0, 0.22f}, 0.38f, 35.0f);
    // Its height of 0.42 is that of the largest crate on the ground, so the fourth crate rests on
    // top of the pile.
    Crate(p_root, {-0.05f, 0.42f, -0.1f}, 0.34f, 50.0f);
}

// Gas is red and yellow.
void BuildGasCan(SceneObject& p_root) {
    SceneObject& can = p_root.CreateChild("Can");
    can.GetTransform().localRotation = Yaw(-20.0f);
    Part(can, "Body", Primitive::Box, {0, 0.28f, 0}, {0.46f, 0.56f, 0.22f}, pal::kGasRed);
    Part(can, "Rib", Primitive::Box, {0, 0.28f, 0.115f}, {0.3f, 0.34f, 0.02f},
         {0.7f, 0.1f, 0.08f, 1});
    Part(can, "Handle", Primitive::Box, {-0.06f, 0.6f, 0}, {0.26f, 0.06f, 0.08f}, pal::kGasRed);
    Part(can, "Spout", Primitive::Cylinder, {0.16f, 0.62f, 0}, {0.08f, 0.14f, 0.08f}, pal::kHazard);
}

void BuildGasBarrel(SceneObject& p_root) {
    // The closest two centres are about 0.36 apart, more than the hoops' width of 0.335, so the
    // barrels stand close without cutting into each other.
    const glm::vec3 spots[] = {{-0.18f, 0, -0.14f}, {0.2f, 0, -0.1f}, {0.0f, 0, 0.2f}};
    for (const glm::vec3& at : spots) {
        SceneObject& barrel = p_root.CreateChild("Barrel");
        barrel.GetTransform().localPosition = at;
        Part(barrel, "Drum", Primitive::Cylinder, {0, 0.3f, 0}, {0.32f, 0.6f, 0.32f}, pal::kGasRed);
        for (float y : {0.14f, 0.46f})
            Part(barrel, "Hoop", Primitive::Cylinder, {0, y, 0}, {0.335f, 0.04f, 0.335f},
                 pal::kDarkSteel);
        Part(barrel, "Lid", Primitive::Cylinder, {0, 0.61f, 0}, {0.26f, 0.02f, 0.26f},
             pal::kHazard);
    }
}

// Effects --------------------------------------------------------------------------------------

// p_count pieces in a ring around the centre, for EffectBurst to throw outward.
void Burst(SceneObject& p_root, const char* p_name, int p_count, float p_radius, float p_size,
           float p_height, Color p_color, Primitive p_shape, float p_duration, float p_spread) {
    for (int i = 0; i < p_count; ++i) {
        // The float 360 keeps the division from rounding to whole degrees. With 7 pieces the
        // angles are 17, about 68.4, about 119.9 and so on; the 17 degree turn keeps the first
        // piece off the x axis. A count of zero skips the loop and never divides.
        const float angle = glm::radians(360.0f * i / p_count + 17.0f);
        // The i % 3 term staggers the heights by 0, 0.05 and 0.1 so that the ring does not look
        // flat.
        const glm::vec3 at{std::cos(angle) * p_radius, p_height + 0.05f * (i % 3),
                           std::sin(angle) * p_radius};
        Part(p_root, p_name, p_shape, at, glm::vec3(p_size), p_color);
    }
    auto& burst = p_root.AddComponent<EffectBurst>();
    // Rise is not set, so bursts keep EffectBurst's default of 0.3.
    burst.Duration = p_duration;
    burst.Spread = p_spread;
    // A tenth of a second longer than the motion, for example 0.6 for a 0.5 second burst, so the
    // pieces have already shrunk to nothing when this time is up.
    p_root.AddComponent<game::Particles>().LiveTime = p_duration + 0.1f;
}

void RegisterEffects(platform::Resources& p_resources) {
    p_resources.RegisterPrefab("Effects/HitDust", [](SceneObject& p_root) {
        Burst(p_root, "Dust", 7, 0.15f, 0.18f, 0.3f, {0.78f, 0.7f, 0.55f, 1}, Primitive::Sphere,
              0.5f, 2.0f);
    });
    p_resources.RegisterPrefab("Effects/HitSparks", [](SceneObject& p_root) {
        Burst(p_root, "Spark", 9, 0.1f, 0.07f, 0.5f, {1.0f, 0.85f, 0.3f, 1}, Primitive::Box, 0.35f,
              4.0f);
    });
    p_resources.RegisterPrefab("Effects/HitBlood", [](SceneObject& p_root) {
        Burst(p_root, "Drop", 6, 0.1f, 0.1f, 0.6f, {0.62f, 0.05f, 0.06f, 1}, Primitive::Sphere,
              0.45f, 3.0f);
    });
    p_resources.RegisterPrefab("Effects/ImpactSmall", [](SceneObject& p_root) {
        // EffectBurst moves the root's other children too, not just the ring. This one starts at
        // the centre, where any spread multiplies zero, so it stays in the middle, rises a little
        // and shrinks.
        Part(p_root, "Flash", Primitive::Sphere, {0, 0, 0}, glm::vec3(0.25f),
             {1.0f, 0.8f, 0.3f, 1});
        Burst(p_root, "Spark", 5, 0.08f, 0.06f, 0.0f, {1.0f, 0.6f, 0.2f, 1}, Primitive::Box, 0.3f,
              3.0f);
    });
    p_resources.RegisterPrefab("Effects/ImpactExplosion", [](SceneObject& p_root) {
        Part(p_root, "Fire", Primitive::Sphere, {0, 0.1f, 0}, glm::vec3(0.55f),
             {1.0f, 0.55f, 0.15f, 1});
        Burst(p_root, "Smoke", 8, 0.25f, 0.3f, 0.2f, {0.35f, 0.33f, 0.32f, 1}, Primitive::Sphere,
              0.7f, 1.5f);
    });
    // The tower's missile: a short bright tracer, destroyed by its tower when its flight ends.
    // It flies along the ground, where it is tested against the zombies' boxes; the tracer is
    // drawn at the guns' height.
    p_resources.RegisterPrefab("Effects/Missile", [](SceneObject& p_root) {
        // Has no EffectBurst or Particles, unlike the other effects here, so this prefab brings no
        // motion or LiveTime of its own.
        Part(p_root, "Tracer", Primitive::Sphere, {0, 0.6f, 0}, glm::vec3(0.12f),
             {1.0f, 0.92f, 0.45f, 1});
    });
}

}  // namespace

void RegisterBuildingPrefabs(platform::Resources& p_resources) {
    // The slot, blocker and resource names come from Level's constants, so both places share one
    // spelling; the model names are plain strings and must match whatever asks for them.
    p_resources.RegisterPrefab(game::Level::kTowerSlotPrefab, BuildTowerSlot);
    p_resources.RegisterPrefab("Towers/TowerMachineGun", BuildMachineGun);
    p_resources.RegisterPrefab("Towers/TowerCannon", BuildCannon);
    p_resources.RegisterPrefab("Towers/TowerSniper", BuildSniper);
    p_resources.RegisterPrefab("Towers/TowerTurret", BuildTurret);

    p_resources.RegisterPrefab(game::Level::kBlockerPrefab, BuildBlocker);
    p_resources.RegisterPrefab("Blockers/BlockerFence", BuildFence);
    p_resources.RegisterPrefab("Blockers/BlockerSandbags", BuildSandbags);
    p_resources.RegisterPrefab("Blockers/BlockerSteelWall", BuildSteelWall);

    p_resources.RegisterPrefab(game::Level::kResourcePrefab, BuildResource);
    p_resources.RegisterPrefab("Resources/SupplyCrate", BuildSupplyCrate);
    p_resources.RegisterPrefab("Resources/SupplyPile", BuildSupplyPile);
    p_resources.RegisterPrefab("Resources/GasCan", BuildGasCan);
    p_resources.RegisterPrefab("Resources/GasBarrel", BuildGasBarrel);

    RegisterEffects(p_resources);
}

}  // namespace content
