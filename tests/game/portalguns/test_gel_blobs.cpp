/*
 * Sends single blobs through stepGelBlobs at a fixed 1/60 s and checks what comes out: gel splats,
 * splashes and the blobs still alive. The fixture lays a 13 by 13 stone floor with its top face at
 * y 11, and its helper builds a blob falling onto the middle. The portal test instead throws
 * weightless blobs beyond the floor's edge, where a router callback turns, loops or swallows them.
 * Splashes and splats pile up in the caller's vectors from step to step, so a reused vector has to
 * be cleared between runs.
 */
#include "block/BlockRegistry.h"
#include "game/portalguns/GelBlobs.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace tevak2 {
namespace {

class GelBlobFloor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each TEST_F, so this call has to bear being repeated; the world is new
        // each time.
        BlockRegistry::init();
        for (int x = -6; x <= 6; ++x)
            for (int z = -6; z <= 6; ++z)
                world.setBlock(x, 10, z, BlockId::Stone);
    }

    static GelBlob droppedBlob(GelKind gel, LiquidMode mode)
    {
        GelBlob b;
        // Three blocks above the floor's top: at 21 blocks per second that is 0.14 s, about 9
        // steps before gravity adds anything.
        b.pos = {0.5f, 14.0f, 0.5f};
        b.vel = {0.0f, -21.0f, 0.0f};
        b.gel = gel;
        b.mode = static_cast<uint8_t>(mode);
        return b;
    }

    World world;
};

TEST_F(GelBlobFloor, AMainBlobCoatsTheFloorAndSplashesOnce)
{
    LiquidGunState gun;
    gun.blobs.push_back(droppedBlob(GelKind::Propulsion, LiquidMode::Propulsion));
    std::vector<GelSplat> splats;
    std::vector<LiquidSplash> splashes;
    size_t droplets = 0;
    int steps = 0;
    for (; steps < 120 && !gun.blobs.empty(); ++steps) {
        const size_t before = splashes.size();
        stepGelBlobs(gun, world, 1.0f / 60.0f, 99, splats, &splashes, nullptr);
        // True only on the step of the first impact. Every blob left then must be a droplet, so
        // the main blob has to go in the same step that spawns the four.
        if (before == 0 && !splashes.empty()) {
            droplets = gun.blobs.size();
            for (const GelBlob& b : gun.blobs) {
                EXPECT_TRUE(b.droplet);
                EXPECT_LE(b.life, 0.7f);
            }
        }
    }
    EXPECT_TRUE(gun.blobs.empty());
    // About 9 steps of fall plus a droplet life of at most 0.7 s, or 42 steps, makes 51, well
    // under 90.
    EXPECT_LT(steps, 90);
    EXPECT_EQ(droplets, 4u);
    ASSERT_FALSE(splats.empty());
    bool centre = false;
    for (const GelSplat& s : splats) {
        // The splat names the open cell above the stone at y 10, not the stone itself.
        EXPECT_EQ(s.cell.y, 11);
        EXPECT_EQ(s.state, 0);
        centre = centre || s.cell == glm::ivec3(0, 11, 0);
    }
    EXPECT_TRUE(centre);
    int big = 0;
    for (const LiquidSplash& s : splashes) {
        EXPECT_EQ(s.normal, glm::vec3(0, 1, 0));
        EXPECT_EQ(s.mode, 0);
        big += s.big ? 1 : 0;
    }
    // Droplets may splash as well, but only the main impact may be marked big.
    EXPECT_EQ(big, 1);
}

TEST_F(GelBlobFloor, WaterSplashesWithoutCoating)
{
    LiquidGunState gun;
    GelBlob b = droppedBlob(GelKind::None, LiquidMode::Water);
    b.visualOnly = true;
    gun.blobs.push_back(b);
    std::vector<GelSplat> splats;
    std::vector<LiquidSplash> splashes;
    for (int i = 0; i < 120 && !gun.blobs.empty(); ++i)
        stepGelBlobs(gun, world, 1.0f / 60.0f, 5, splats, &splashes, nullptr);
    EXPECT_TRUE(splats.empty());
    ASSERT_FALSE(splashes.empty());
    EXPECT_EQ(splashes.front().mode, static_cast<uint8_t>(LiquidMode::Water));
}

TEST_F(GelBlobFloor, PortalRoutingTurnsStopsAfterSixHopsAndSwallows)
{
    const auto flying = [] {
        LiquidGunState gun;
        GelBlob b;
        b.pos = {8.5f, 13.0f, 0.5f};
        b.vel = {21.0f, 0.0f, 0.0f};
        b.gel = GelKind::Propulsion;
        b.gravity = 0.0f;
        gun.blobs.push_back(b);
        return gun;
    };
    std::vector<GelSplat> splats;
    const GelPortalRouter halfTurn = [](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& rot) {
        if (!(from.x < 10.0f && to.x >= 10.0f))
            return GelPortalResult::None;
        // At 0.35 blocks a step the blob goes from 8.5 to 10.25 on step 5, so six steps hold one
        // crossing and one step after it. The exit at x 20 lies beyond the plane, out of this
        // router's reach.
        pos = {20.0f, to.y, to.z};
        rot = glm::mat3(-1, 0, 0, 0, 1, 0, 0, 0, -1);
        return GelPortalResult::Routed;
    };
    LiquidGunState turned = flying();
    for (int i = 0; i < 6; ++i)
        stepGelBlobs(turned, world, 1.0f / 60.0f, 3, splats, nullptr, &halfTurn);
    ASSERT_EQ(turned.blobs.size(), 1u);
    EXPECT_LT(turned.blobs[0].vel.x, 0.0f);
    EXPECT_EQ(turned.blobs[0].portalHops, 1);

    const GelPortalRouter loop = [](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3&) {
        if (!(from.x < 10.0f && to.x >= 10.0f))
            return GelPortalResult::None;
        // Put back at x 9 with its heading unchanged, the blob needs three steps to cross again,
        // so 40 steps leave time for more hops than the limit allows.
        pos = {9.0f, to.y, to.z};
        return GelPortalResult::Routed;
    };
    LiquidGunState looped = flying();
    int most = 0;
    for (int i = 0; i < 40 && !looped.blobs.empty(); ++i) {
        stepGelBlobs(looped, world, 1.0f / 60.0f, 4, splats, nullptr, &loop);
        for (const GelBlob& b : looped.blobs)
            most = std::max<int>(most, b.portalHops);
    }
    EXPECT_EQ(most, kMaxGelPortalHops);

    const GelPortalRouter swallow = [](const glm::vec3& from, const glm::vec3& to, glm::vec3&, glm::mat3&) {
        return from.x < 10.0f && to.x >= 10.0f ? GelPortalResult::Absorbed : GelPortalResult::None;
    };
    LiquidGunState gone = flying();
    // The earlier runs share this vector; without the clear, their splats could fail the check
    // that an absorbed blob coats nothing.
    splats.clear();
    for (int i = 0; i < 5; ++i)
        stepGelBlobs(gone, world, 1.0f / 60.0f, 5, splats, nullptr, &swallow);
    EXPECT_TRUE(gone.blobs.empty());
    EXPECT_TRUE(splats.empty());
}

TEST(GelBlobModes, NamesColoursAndCoats)
{
    EXPECT_STREQ(liquidModeName(LiquidMode::Propulsion), "PROPULSION GEL");
    EXPECT_STREQ(liquidModeName(LiquidMode::Lava), "LAVA");
    EXPECT_STREQ(liquidModeName(static_cast<LiquidMode>(7)), "?");
    EXPECT_EQ(liquidModeColor(static_cast<LiquidMode>(9)), glm::vec3(1.0f));
    EXPECT_EQ(gelOfLiquidMode(3), GelKind::Adhesion);
    EXPECT_EQ(gelOfLiquidMode(5), GelKind::None);
}

} // namespace
} // namespace tevak2
