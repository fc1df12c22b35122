/*
 * Renders small entity lists through MobRenderer on a recording device and judges the draws and
 * uniforms that reach the encoder, so no pixel is looked at. Each test initialises both
 * registries, the renderer and an atlas, clears the encoder, renders, and then reads the
 * recording. Uniforms are looked up by name after the render, so a test sees the value that was
 * set last, which belongs to the last piece drawn. The clear before a render keeps the draws of an
 * earlier call out of the result.
 */
#include "support/Items.h"
#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/MobData.h"
#include "game/sidemodes/MushroomTrip.h"
#include "mobmodel/MobModel.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "render/Texture.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace tevak2 {
namespace {

// A helmet is a shell over the head: as much thicker than the head on every side, across, up and front to back.
TEST(MobLooks, AHelmetIsAShellOverTheHeadOnEverySide)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rendertest::RecordingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture atlas;
    // The atlas gets a size but no pixels, which is enough because the checks read matrices and
    // uniforms, not colours sampled from it.
    atlas.create2D(device, 16, 16, nullptr, true);
    World world;
    Entity zombie;
    zombie.type = EntityType::Zombie;
    zombie.netId = 5;
    zombie.pos = {0.5f, 64.0f, 0.5f};
    zombie.equipArmor[0] = test::item("diamond_helmet");
    device.encoder.clear();
    std::vector<Entity> list{zombie};
    renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, atlas, DynamicLightSet{}, true, zombie.pos, 0, nullptr);
    const Part* head = nullptr;
    // Keeps the first part with the head role, even if more follow. The pointer is read after the
    // loop, so partsFor has to return a list that outlives it.
    for (const Part& p : partsFor(EntityType::Zombie, 0))
        if (p.role == PartRole::Head && head == nullptr)
            head = &p;
    ASSERT_NE(head, nullptr);
    // This is the helmet's matrix only as long as the helmet is the last piece to set uModel;
    // anything drawn after it would be measured instead.
    const glm::mat4 helmet = device.encoder.mat4s["uModel"];
    // The length of each of the first three columns is the scale along that axis, whatever way the
    // piece is turned.
    const glm::vec3 scale(glm::length(glm::vec3(helmet[0])), glm::length(glm::vec3(helmet[1])),
                          glm::length(glm::vec3(helmet[2])));
    // The extra width is the reference for the other two axes. It must be above 0.01, or a helmet
    // with no thickness at all would pass the two comparisons that follow.
    const float across = scale.x - head->size.x;
    EXPECT_GT(across, 0.01f);
    EXPECT_NEAR(scale.z - head->size.z, across, 1e-4f);
    // The helmet covers 0.62 of the head's height plus the same extra as the sides. A head 0.5
    // high would need a helmet 0.31 + across high.
    EXPECT_NEAR(scale.y - 0.62f * head->size.y, across, 1e-4f) << "the helmet's crown is as thick as its sides";
}

// The record's cosmetic colour tints the hologram cat's coat, and no other kind's.
TEST(MobLooks, OnlyTheHologramCatWearsItsCosmeticColour)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rendertest::RecordingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture atlas;
    atlas.create2D(device, 16, 16, nullptr, true);
    World world;
    // Renders one entity of the given kind near the camera and returns its accent. Only the kind
    // and the colour change between calls, so a difference in accent comes from those two.
    auto accentOf = [&](EntityType type, uint32_t colour) {
        Entity e;
        e.type = type;
        e.netId = 5;
        e.pos = {0.5f, 64.0f, 0.5f};
        e.cosmeticColor = colour;
        device.encoder.clear();
        std::vector<Entity> list{e};
        renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, atlas, DynamicLightSet{}, true, e.pos, 0, nullptr);
        EXPECT_FALSE(device.encoder.draws.empty());
        return device.encoder.vec3s["uAccent"];
    };
    // Colours are packed with red in the top byte and alpha in the lowest: 0xFF0000FF is opaque
    // red, 0x0000FFFF opaque blue. The tint only shades the coat, as a full channel gives 1.0 and
    // an empty one 0.65, not 0.
    const glm::vec3 red = accentOf(EntityType::HologramCat, 0xFF0000FFu);
    const glm::vec3 blue = accentOf(EntityType::HologramCat, 0x0000FFFFu);
    EXPECT_NEAR(red.r, 1.0f, 1e-4f);
    EXPECT_NEAR(red.b, 0.65f, 1e-4f);
    EXPECT_NEAR(blue.b, 1.0f, 1e-4f);
    EXPECT_NEAR(blue.r, 0.65f, 1e-4f);
    // Other kinds are compared with themselves under two colours, so their own accent may change
    // without breaking this test.
    for (EntityType other : {EntityType::Zombie, EntityType::Rabbit})
        EXPECT_EQ(accentOf(other, 0xFF0000FFu), accentOf(other, 0x0000FFFFu)) << static_cast<int>(other);
}

// A tosko cube stuck to a wall stands out from it; any other kind, and a tosko that is not stuck, stands upright.
TEST(MobLooks, OnlyAStuckToskoCubeStandsOnItsWall)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rendertest::RecordingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture atlas;
    atlas.create2D(device, 16, 16, nullptr, true);
    World world;
    // Returns the up direction of the last part drawn: the second column of its matrix, normalised
    // to take out the part's size.
    auto upOf = [&](EntityType type, bool stuck) {
        Entity e;
        e.type = type;
        e.netId = 5;
        e.pos = {0.5f, 64.0f, 0.5f};
        e.size = glm::vec3(0.8f);
        e.stickyTosko = stuck;
        // The wall direction is set in every case, even for an entity that is not stuck, so the
        // result has to depend on the kind and the flag and not on this vector being filled in.
        e.stickyUp = {1.0f, 0.0f, 0.0f};
        device.encoder.clear();
        std::vector<Entity> list{e};
        renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, atlas, DynamicLightSet{}, true, e.pos, 0, nullptr);
        EXPECT_FALSE(device.encoder.draws.empty());
        return glm::normalize(glm::vec3(device.encoder.mat4s["uModel"][1]));
    };
    // A component above 0.9 lets the part lean up to about 25 degrees from the axis, which leaves
    // room for a pose.
    EXPECT_GT(upOf(EntityType::ToskoCube, true).x, 0.9f) << "stuck to a wall facing +x";
    EXPECT_GT(upOf(EntityType::ToskoCube, false).y, 0.9f);
    EXPECT_GT(upOf(EntityType::Zombie, true).y, 0.9f) << "only the tosko cube sticks";
}

// Under a trip a creature without a network id looks as one whose id is its
// place in the list plus one: the same shape, kind and colours.
TEST(MobLooks, ACreatureWithoutANetworkIdTakesTheTripLookOfItsPlace)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rendertest::RecordingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture atlas;
    atlas.create2D(device, 16, 16, nullptr, true);
    World world;
    // A trip strong enough to draw creatures as other kinds.
    MushroomTrip trip;
    // Tries seeds until one gives this effect more than half strength. If none of the 499 does,
    // the assertion after the loop stops the test, which would otherwise compare undisguised cows.
    for (uint32_t seed = 1; seed < 500; ++seed) {
        trip.debugSimulate(1.0f, false, seed);
        if (trip.strength(static_cast<TripFx>(20)) > 0.5f)
            break;
    }
    ASSERT_GT(trip.strength(static_cast<TripFx>(20)), 0.5f);
    // The renderer gets a pointer and not a copy, so the trip has to stay alive through every
    // render below.
    renderer.mushroomTrip = &trip;
    struct Look {
        size_t draws;
        glm::vec4 colour;
        glm::vec3 accent;
    };
    // Reduces a render to its draw count and last colours. The camera is the same for every call,
    // so distance cannot change which parts are drawn.
    auto lookOf = [&](std::vector<Entity> list, double clock) {
        device.encoder.clear();
        renderer.render(list, glm::mat4(1.0f), world, 1.0f, clock, atlas, DynamicLightSet{}, true,
                        glm::vec3(0.5f, 65.0f, -3.0f), 0, nullptr);
        return Look{device.encoder.draws.size(), device.encoder.vec4s["uColor"], device.encoder.vec3s["uAccent"]};
    };
    // Only its pose follows the id (derived animation): not its parts or colours.
    Entity cow;
    cow.type = EntityType::Cow;
    cow.pos = {0.5f, 64.0f, 0.5f};
    cow.size = mobDef(cow.type).size;
    Entity gone = cow;
    // Dead entities take up places in the list but must add no draws, or the crowd's count could
    // not equal that of the single named cow.
    gone.alive = false;
    int disguised = 0;
    const size_t plain = partsFor(cow.type, 0).size();
    for (uint32_t place = 0; place < 6; ++place) {
        for (double clock : {3.0, 9.5, 17.25}) {
            // With place 2 the list is two dead cows and then the anonymous one at index 2, which
            // must look like a cow with id 3.
            std::vector<Entity> crowd(place, gone);
            Entity anonymous = cow;
            anonymous.netId = 0;
            crowd.push_back(anonymous);
            Entity named = cow;
            named.netId = place + 1;
            const Look a = lookOf(crowd, clock);
            const Look b = lookOf({named}, clock);
            SCOPED_TRACE(testing::Message() << "place " << place << " at " << clock);
            EXPECT_EQ(a.draws, b.draws) << "the same kind";
            EXPECT_EQ(a.colour, b.colour) << "the same hue turn";
            EXPECT_EQ(a.accent, b.accent);
            // A draw count other than the cow's own part count proves another kind was drawn. A
            // disguise with equally many parts goes uncounted, so the total is a lower bound, and
            // one hit is enough.
            disguised += a.draws != plain ? 1 : 0;
        }
    }
    EXPECT_GT(disguised, 0) << "the trip drew some of them as other kinds";
}

} // namespace
} // namespace tevak2
