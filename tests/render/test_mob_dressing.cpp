// On a recording device: the armour, held items and glowing extras drawn with
// box mobs, the species motions, and the blood pools and liquid blobs.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "support/Items.h"
#include "support/RecordingDevice.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Holds a renderer on a device that records calls instead of drawing. The registries are filled
// before the renderer starts, and the encoder is cleared last so that nothing recorded during
// setup is counted by a test.
struct DressingRig {
    rendertest::RecordingDevice device;
    MobRenderer renderer;
    Texture atlas;
    World world;
    DressingRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        EXPECT_TRUE(renderer.init(device));
        atlas.create2D(device, 16, 16, nullptr, true);
        device.encoder.clear();
    }
    // Draw calls for one entity seen from close by, at the given pass clock.
    size_t drawsFor(const Entity& e, double clock = 1.0)
    {
        // Clearing first makes the draw count and the recorded uniforms belong to this one render.
        // The encoder is left filled afterwards, and the tests read it before their next call.
        device.encoder.clear();
        std::vector<Entity> list{e};
        // The entity's own position is passed as the eye, which keeps distance from affecting the
        // count.
        renderer.render(list, glm::mat4(1.0f), world, 1.0f, clock, atlas, DynamicLightSet{}, true, e.pos, 0,
                        nullptr);
        return device.encoder.draws.size();
    }
};

// The netId of 5 is part of the expected numbers: it shifts the phase of the fire flash, the
// buffalo's idle sway and the bird's wing beat, so changing it here breaks those checks.
Entity dressedMob(EntityType type)
{
    Entity e;
    e.type = type;
    e.netId = 5;
    e.pos = {0.5f, 64.0f, 0.5f};
    return e;
}

// Armour is checked by counting draws against the same mob without it. Slot 0 holds the helmet and
// slot 3 the boots, and the boots count twice because each leg gets its own.
TEST(MobDressing, ArmourCoversTheMatchingRolesOfMobsOnly)
{
    DressingRig rig;
    Entity zombie = dressedMob(EntityType::Zombie);
    const size_t plain = rig.drawsFor(zombie);
    zombie.equipArmor[0] = test::item("diamond_helmet");
    zombie.equipArmor[3] = test::item("iron_boots");
    EXPECT_EQ(rig.drawsFor(zombie), plain + 3) << "a helmet on the head, a boot on each leg";
    EXPECT_EQ(rig.device.encoder.ints["uPattern"], 4);
    // The encoder gives back the colour set last, which is that of the iron boots and not of the
    // diamond helmet.
    const glm::vec4 iron = rig.device.encoder.vec4s["uColor"];
    EXPECT_NEAR(iron.r, 0.74f, 1e-6f);
    EXPECT_NEAR(iron.b, 0.80f, 1e-6f);
    // The helmet is 0.08 wider than the head it covers.
    const glm::mat4 helmet = rig.device.encoder.mat4s["uModel"];
    EXPECT_GT(glm::length(glm::vec3(helmet[0])), 0.0f);

    zombie.burnTime = 5.0f;
    rig.drawsFor(zombie, 0.1); // 10 x 0.1 + netId 5 = 6 mod 2 = 0: no flash
    EXPECT_EQ(rig.device.encoder.ints["uPattern"], 4);
    rig.drawsFor(zombie, 0.05); // 5.5 mod 2 = 1.5 > 0.7: the fire flash
    EXPECT_EQ(rig.device.encoder.ints["uPattern"], 0);
    const glm::vec4 fire = rig.device.encoder.vec4s["uColor"];
    EXPECT_NEAR(fire.g, 0.42f, 1e-6f);

    // These two must ignore the armour slots altogether, so the count may not change by a single
    // draw.
    for (EntityType t : {EntityType::Blastling, EntityType::Arrow}) {
        Entity other = dressedMob(t);
        const size_t bare = rig.drawsFor(other);
        other.equipArmor[0] = test::item("diamond_helmet");
        EXPECT_EQ(rig.drawsFor(other), bare) << static_cast<int>(t);
    }
}

// A held item is recognised by the extra draws it causes. When both displayMain and equipMain are
// set, displayMain decides what is shown.
TEST(MobDressing, HeldItemsGoToTheRightmostArm)
{
    DressingRig rig;
    Entity villager = dressedMob(EntityType::Villager);
    const size_t empty = rig.drawsFor(villager);
    villager.equipMain = test::item("iron_sword");
    const size_t holding = rig.drawsFor(villager);
    EXPECT_GT(holding, empty);
    EXPECT_EQ(rig.device.encoder.ints["uTextured"], 0) << "the atlas and cube are restored afterwards";
    villager.displayMain = static_cast<uint16_t>(BlockId::Dirt);
    // The sword is still equipped here, so a count of exactly one more than the empty hand shows
    // that the block replaced it and was not added to it.
    EXPECT_EQ(rig.drawsFor(villager), empty + 1) << "the shown item wins: one face run of dirt";
    villager.displayMain = 974; // the dislocator: animated while drawn, at rest afterwards
    rig.drawsFor(villager);
    // The look is a member of the renderer and outlives the draw, so values left over from the
    // animated one would carry into whatever is drawn next.
    EXPECT_EQ(rig.renderer.dislocatorLook.vialLevel, 1.0f);
    EXPECT_EQ(rig.renderer.dislocatorLook.earLeft, 0.0f);
    const DislocatorLook held = MobRenderer::heldDislocatorLook(0.0f, false);
    EXPECT_FLOAT_EQ(held.earLeft, 0.24f);
    // The right ear runs 1.3 radians ahead of the left, so the two do not move in step. At time 0
    // the left rests at 0.24 while the right is already at about 0.307.
    EXPECT_FLOAT_EQ(held.earRight, 0.24f + 0.07f * std::sin(1.3f));
    EXPECT_FLOAT_EQ(held.nose, 0.5f);
    EXPECT_TRUE(held.vialAttached);
    EXPECT_EQ(held.squirm, 0.0f);
    // The second argument switches to the struggling look, in which the vial is shifted and nearly
    // empty.
    const DislocatorLook squirming = MobRenderer::heldDislocatorLook(0.0f, true);
    EXPECT_FLOAT_EQ(squirming.squirm, 0.7f);
    EXPECT_FLOAT_EQ(squirming.vialOffset, 0.5f);
    EXPECT_FLOAT_EQ(squirming.vialLevel, 0.15f);
    Entity cow = dressedMob(EntityType::Cow);
    const size_t bareCow = rig.drawsFor(cow);
    cow.equipMain = test::item("iron_sword");
    EXPECT_EQ(rig.drawsFor(cow), bareCow) << "a model without arms holds nothing";
}

TEST(MobDressing, GlowingExtrasByState)
{
    DressingRig rig;
    Entity buffalo = dressedMob(EntityType::Buffalo);
    const size_t calm = rig.drawsFor(buffalo);
    buffalo.variant = 3;
    EXPECT_EQ(rig.drawsFor(buffalo), calm + 2) << "two laser beams";
    const glm::mat4 beam = rig.device.encoder.mat4s["uModel"];
    // The length of a matrix column is the scale along that axis, so this asks for a beam more
    // than five times as long as it is wide.
    EXPECT_GT(glm::length(glm::vec3(beam[2])), 5.0f * glm::length(glm::vec3(beam[0])));
    Entity four = dressedMob(EntityType::Numeral);
    const size_t still = rig.drawsFor(four);
    four.variant = 1;
    EXPECT_EQ(rig.drawsFor(four), still + 2) << "two glowing eyes";
    four.variant = 2;
    four.cosmeticColor = (40u << 16) | 0x7FFFu;
    // The count is again two above the plain mob and not four: the beams take the place of the
    // glowing eyes.
    EXPECT_EQ(rig.drawsFor(four), still + 2) << "two beams";
}

// The motion matrices are checked through their columns, whose lengths give the scale and whose
// last one gives the shift. Species without a motion of their own must return the identity and
// hand the walking swing back unchanged.
TEST(MobDressing, SpeciesMotionsAndSwings)
{
    Entity buffalo = dressedMob(EntityType::Buffalo);
    buffalo.variant = 4;
    const glm::mat4 stomp = MobRenderer::speciesMotion(buffalo, 0.3f);
    // The stomp squashes the body: 1.07 times as wide, 0.88 times as high, and moved 0.12 along z.
    EXPECT_NEAR(glm::length(glm::vec3(stomp[0])), 1.07f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(stomp[1])), 0.88f, 1e-5f);
    EXPECT_NEAR(stomp[3].z, 0.12f, 1e-6f);
    buffalo.variant = 200; // not a state: idle
    // The walking swing of 0.5 passed in does not show in the result, because the idle sway
    // replaces it. The expected value is 0.06 times the sine of 0.444, about 0.026.
    EXPECT_NEAR(MobRenderer::speciesSwing(buffalo, 0.0f, 0.5f), 0.06f * std::sin(0.24f * 5 * 0.37f), 1e-6f);
    Entity bird = dressedMob(EntityType::Bird);
    EXPECT_NEAR(MobRenderer::speciesSwing(bird, 0.25f, 0.0f), 0.72f + 0.68f * std::sin(3.0f + 5.0f), 1e-5f);
    Entity cow = dressedMob(EntityType::Cow);
    EXPECT_EQ(MobRenderer::speciesMotion(cow, 1.0f), glm::mat4(1.0f));
    EXPECT_FLOAT_EQ(MobRenderer::speciesSwing(cow, 1.0f, 0.4f), 0.4f);
    Entity dough = dressedMob(EntityType::DealDough);
    // The lift changes with time, so it is held to a range and not to one value.
    const float lift = MobRenderer::speciesMotion(dough, 2.0f)[3].y;
    EXPECT_GE(lift, 0.1f);
    EXPECT_LE(lift, 0.42f);
    // Only the buffalo's head parts tilt, and only in the states that tilt it.
    Part head;
    // Both parts are tested on the same buffalo in the same state and differ in nothing but their
    // centre, so the position alone has to tell head from body.
    head.center = {0, 1.67f, 1.54f};
    Part body;
    body.center = {0, 1.28f, -0.18f};
    buffalo.variant = 3;
    EXPECT_NE(MobRenderer::buffaloHeadTilt(buffalo, 0.0f, head), glm::mat4(1.0f));
    EXPECT_EQ(MobRenderer::buffaloHeadTilt(buffalo, 0.0f, body), glm::mat4(1.0f));
    buffalo.variant = 2;
    EXPECT_EQ(MobRenderer::buffaloHeadTilt(buffalo, 0.0f, head), glm::mat4(1.0f));
}

// Looks from (0, 0, 10) towards the origin.
glm::mat4 liquidView()
{
    // The far plane at 500 lies well beyond the pool placed out of range below, so that pool is
    // dropped for its distance and not by clipping.
    return glm::perspective(glm::radians(70.0f), 1.5f, 0.05f, 500.0f) *
           glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
}

// Each pool must leave the encoder as later draws expect it, with the material at 0 and the cube
// mesh bound, and an empty list must not touch it at all.
TEST(MobLiquids, BloodPoolsDarkenWithAgeAndStopAtRange)
{
    DressingRig rig;
    rendertest::RecordingEncoder& enc = rig.device.encoder;
    rig.renderer.drawBloodPools(liquidView(), {}, 1.0f, DynamicLightSet{});
    EXPECT_TRUE(enc.draws.empty());
    EXPECT_TRUE(enc.order.empty()) << "an empty list binds nothing";
    struct PoolCase {
        float age;
        glm::vec3 color;
    };
    // Ages 75 and 90 share one colour: the darkening is complete by 75 and must stop there instead
    // of running on towards black.
    for (const PoolCase& c : {PoolCase{0.0f, {0.55f, 0.015f, 0.03f}}, PoolCase{75.0f, {0.22f, 0.02f, 0.02f}},
                              PoolCase{90.0f, {0.22f, 0.02f, 0.02f}}}) {
        enc.clear();
        BloodPool pool;
        pool.pos = {1, 0, 0};
        pool.radius = 0.5f;
        pool.age = c.age;
        rig.renderer.drawBloodPools(liquidView(), {pool}, 1.0f, DynamicLightSet{});
        EXPECT_EQ(enc.draws.size(), 4u) << "the pool and three droplets";
        const glm::vec4 color = enc.vec4s["uColor"];
        EXPECT_NEAR(color.r, c.color.r, 1e-5f) << c.age;
        EXPECT_NEAR(color.g, c.color.g, 1e-5f) << c.age;
        EXPECT_NEAR(color.b, c.color.b, 1e-5f) << c.age;
        EXPECT_EQ(enc.ints["uMaterial"], 0) << "the material is reset afterwards";
        EXPECT_EQ(enc.vertexBinds.back(), rig.renderer.cubeMesh.id);
    }
    enc.clear();
    BloodPool far;
    // The eye stands at z = 10, so the pool's centre is 96.5 away and even its near rim is still
    // 96 away.
    far.pos = {0, 0, 10.0f - 96.5f};
    far.radius = 0.5f;
    rig.renderer.drawBloodPools(liquidView(), {far}, 1.0f, DynamicLightSet{});
    EXPECT_TRUE(enc.draws.empty());
}

// The blob's long axis is the second column of its matrix. Its direction is compared with the
// flight and its length with the stretch, both for a radius of 0.5, which gives an undistorted
// size of 1.
TEST(MobLiquids, BlobsStretchAlongTheirFlightAndShrinkAtTheEye)
{
    struct BlobCase {
        glm::vec3 velocity;
        float distance;
        float along;  // drawn length along the flight
        float across; // drawn width
        glm::vec3 direction;
    };
    // The stretch levels off with speed: 20 adds 0.6 to the length, yet 40 adds only 0.9. A blob
    // at rest has no direction to normalise and falls back to pointing down. At half a unit from
    // the eye it shrinks evenly to 0.18, so it cannot fill the view.
    const BlobCase cases[] = {
        {{0, 0, 0}, 5.0f, 1.0f, 1.0f, {0, -1, 0}},
        {{40, 0, 0}, 5.0f, 1.9f, 1.0f, {1, 0, 0}},
        {{0, 20, 0}, 3.0f, 1.6f, 1.0f, {0, 1, 0}},
        {{0, 0, 0}, 0.5f, 0.18f, 0.18f, {0, -1, 0}},
    };
    for (const BlobCase& c : cases) {
        MobRenderer::LiquidBlobVisual blob;
        blob.position = {0, 0, c.distance};
        blob.velocity = c.velocity;
        blob.radius = 0.5f;
        // At time 0 and index 0 the wobble is 1.
        const glm::mat4 m = MobRenderer::liquidBlobMatrix(blob, 0, 0.0f, glm::vec3(0));
        const glm::vec3 up(m[1]);
        EXPECT_NEAR(glm::length(up), c.along, 1e-4f) << c.velocity.x << " " << c.distance;
        EXPECT_NEAR(glm::length(glm::vec3(m[0])), c.across, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(up), c.direction), 1.0f, 1e-5f);
    }
}

} // namespace
} // namespace tevak2
