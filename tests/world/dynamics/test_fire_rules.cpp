#include "block/BlockRegistry.h"
#include "util/Numeric.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace tevak2;

namespace {

// One empty stitched chunk at (0, 0) and nothing else.
std::unique_ptr<World> fireRuleWorld()
{
    BlockRegistry::init();
    auto w = std::make_unique<World>();
    w->getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
    return w;
}

// The decision hash as the fire rules give it, written out here so that a
// changed formula or threshold in the fire system shows.
uint32_t ruleHash(uint32_t seed, const glm::ivec3& c, uint32_t age, uint32_t salt)
{
    return lowbias32(seed ^ (static_cast<uint32_t>(c.x) * 0x9E3779B9u) ^ (static_cast<uint32_t>(c.y) * 0x85EBCA6Bu) ^
                     (static_cast<uint32_t>(c.z) * 0xC2B2AE35u) ^ salt ^ (age * 0x27D4EB2Fu));
}

} // namespace

// Rain reaches only fires open to the sky: a row under a roof, and a row in
// the open while it is dry, all burn on.
TEST(FireRules, RainSparesRoofedFiresAndDryWeather)
{
    struct Row {
        bool roof;
        bool raining;
    };
    const Row rows[] = {{true, true}, {false, false}};
    for (const Row& row : rows) {
        std::unique_ptr<World> world = fireRuleWorld();
        FireSystem dry(*world, 3u);
        for (int x = 0; x <= 15; ++x) {
            world->setBlock(x, 69, 1, BlockId::Stone);
            if (row.roof)
                world->setBlock(x, 72, 1, BlockId::Stone);
            world->setBlock(x, 70, 1, BlockId::Fire);
            dry.schedule({x, 70, 1}, 0.0);
        }
        Lighting::computeChunk(*world->getOrCreateChunk({0, 0}));
        if (row.roof) {
            EXPECT_LT(world->getSky(5, 70, 1), 15);
        }
        dry.tick(1.1, row.raining);
        int burning = 0;
        for (int x = 0; x <= 15; ++x)
            burning += world->getBlock(x, 70, 1) == BlockId::Fire ? 1 : 0;
        EXPECT_EQ(burning, 16) << "roof " << row.roof << ", rain " << row.raining;
    }
}

// A fresh fire lights the block above it with 10 % per point of flammability:
// logs 1, planks 2, leaves 3; exactly the cells the rule picks catch.
TEST(FireRules, SpreadUpwardFollowsFlammability)
{
    const struct {
        BlockId fuel;
        uint32_t flammability;
    } fuels[] = {{BlockId::WoodOak, 1}, {BlockId::Planks, 2}, {BlockId::LeavesOak, 3}};
    constexpr uint32_t kSeed = 77u;
    for (const auto& fuel : fuels) {
        std::unique_ptr<World> w = fireRuleWorld();
        FireSystem fire(*w, kSeed);
        int expected = 0, agreeing = 0;
        for (int x = 0; x < 16; ++x) {
            for (int z = 0; z < 8; ++z) {
                w->setBlock(x, 59, z, BlockId::Stone);
                w->setBlock(x, 60, z, BlockId::Fire);
                w->setBlock(x, 61, z, fuel.fuel);
                fire.schedule({x, 60, z}, 0.0);
            }
        }
        fire.tick(1.1, false);
        for (int x = 0; x < 16; ++x) {
            for (int z = 0; z < 8; ++z) {
                const bool catches = ruleHash(kSeed, {x, 61, z}, 0, 0x66697265u + 2u) % 100u < 10u * fuel.flammability;
                expected += catches ? 1 : 0;
                agreeing += (w->getBlock(x, 61, z) == BlockId::Fire) == catches ? 1 : 0;
            }
        }
        EXPECT_EQ(agreeing, 128) << fuel.flammability;
        // 128 tries at 10, 20 and 30 %: the rule's own count is near its share.
        EXPECT_LE(std::abs(expected - static_cast<int>(128 * fuel.flammability / 10)), 12) << fuel.flammability;
    }
}

// A fire that lights nothing burns for eleven updates and goes out on its twelfth.
TEST(FireRules, LoneFireAgesElevenUpdatesThenGoesOut)
{
    std::unique_ptr<World> w = fireRuleWorld();
    FireSystem fire(*w, 5u);
    w->setBlock(7, 69, 7, BlockId::Stone);
    w->setBlock(7, 70, 7, BlockId::Fire);
    fire.schedule({7, 70, 7}, 0.0);
    for (int update = 1; update <= 11; ++update)
        fire.tick(update + 0.1, false);
    EXPECT_EQ(w->getBlock(7, 70, 7), BlockId::Fire);
    EXPECT_EQ(w->getBlockState(7, 70, 7), 11);
    fire.tick(12.1, false);
    EXPECT_EQ(w->getBlock(7, 70, 7), BlockId::Air);
}

// A gust carries the fire up to three cells downwind, each flammable cell at
// 45 %, and stops at the first it lights.
TEST(FireRules, GustLightsTheFirstCellTheRulePicks)
{
    constexpr uint32_t kSeed = 31u;
    std::unique_ptr<World> w = fireRuleWorld();
    FireSystem fire(*w, kSeed);
    int lit = 0;
    for (int z = 0; z < 16; ++z) {
        const glm::ivec3 source(2, 70, z);
        w->setBlock(source.x, 69, z, BlockId::Stone);
        w->setBlock(source.x, 70, z, BlockId::Fire);
        for (int k = 1; k <= 3; ++k)
            w->setBlock(source.x + k, 70, z, BlockId::LeavesOak);
        int expectedK = 0;
        for (int k = 1; k <= 3 && expectedK == 0; ++k)
            if (ruleHash(kSeed, source + glm::ivec3(k, 0, 0), 0, 0x67757375u + static_cast<uint32_t>(k - 1)) % 100u < 45u)
                expectedK = k;
        EXPECT_EQ(fire.windGust(source, {1, 0, 0}, 0.0), expectedK != 0) << z;
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(w->getBlock(source.x + k, 70, z) == BlockId::Fire, k == expectedK) << z << " " << k;
        lit += expectedK != 0 ? 1 : 0;
    }
    EXPECT_TRUE(lit > 0 && lit < 16) << lit;
    EXPECT_FALSE(fire.windGust({2, 70, 0}, {0, 0, 0}, 0.0));
    EXPECT_FALSE(fire.windGust({2, 70, 0}, {0, 1, 0}, 0.0));
}
