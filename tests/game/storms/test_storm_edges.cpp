#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tevak2;

namespace {

struct StormEdgeWorld {
    World world;
    EntityManager entities{world, 5u, DimId::RevavAri};
    FireSystem fire{world, 5u};
    TornadoSystem tornado{world, entities, fire, 0x5EEDu};
    CataclysmSystem cataclysm{world, entities, fire, tornado, 0xCA7Au};
};

// A stone floor with its top at y over the chunks [-n, n) squared.
void stoneFloor(World& w, int n, int y)
{
    for (int z = -16 * n; z < 16 * n; ++z)
        for (int x = -16 * n; x < 16 * n; ++x)
            w.setBlock(x, y, z, BlockId::Stone);
}

} // namespace

// A tornado touches down on the ground under it and keeps following the
// ground's height as it travels.
TEST(TornadoSystemRun, ATornadoStandsOnTheGroundAndFollowsIt)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormEdgeWorld t;
    stoneFloor(t.world, 5, 40);
    t.tornado.forceStart({0.0f, 90.0f, 0.0f}, 0, 0.0f, TornadoKind::Cone, 0.0f);
    const TornadoState& s = t.tornado.state();
    ASSERT_EQ(s.phase, TornadoPhase::Active);
    EXPECT_NEAR(s.pos.y, 41.0f, 0.01f);

    stoneFloor(t.world, 5, 52);
    for (int i = 0; i < 25; ++i)
        t.tornado.tick(1.0 + i * 0.1, 0.1f, -1.0f, {}, nullptr);
    ASSERT_EQ(s.phase, TornadoPhase::Active);
    ASSERT_LT(std::max(std::abs(s.pos.x), std::abs(s.pos.z)), 80.0f);
    EXPECT_NEAR(s.pos.y, 53.0f, 0.5f);
}

// A disaster is announced once when its countdown comes within the lead time,
// and again after the countdown was put back beyond it.
TEST(CataclysmSystemRun, AWarningComesAgainAfterTheCountdownWasPutBack)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormEdgeWorld d;
    std::vector<float> warnings;
    d.cataclysm.onWarning = [&](CataclysmKind k, float s) {
        if (k == CataclysmKind::Tsunami)
            warnings.push_back(s);
    };
    d.cataclysm.setCountdown(CataclysmKind::Tsunami, 20.0f);
    d.cataclysm.tick(0.0, 0.1f, {0.0f, 64.0f, 0.0f}, nullptr);
    d.cataclysm.tick(0.1, 0.1f, {0.0f, 64.0f, 0.0f}, nullptr);
    EXPECT_EQ(warnings.size(), 1u);
    d.cataclysm.setCountdown(CataclysmKind::Tsunami, 500.0f);
    d.cataclysm.tick(0.2, 0.1f, {0.0f, 64.0f, 0.0f}, nullptr);
    d.cataclysm.setCountdown(CataclysmKind::Tsunami, 20.0f);
    d.cataclysm.tick(0.3, 0.1f, {0.0f, 64.0f, 0.0f}, nullptr);
    EXPECT_EQ(warnings.size(), 2u);
}

// One pass of the flood raises each column of the front to the wave's height
// there: 11 blocks scaled down across the front and against the travel,
// at least 3, at most 11.
TEST(CataclysmTerrain, OnePassStacksEachColumnToItsWaveHeight)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormEdgeWorld d;
    for (int z = -200; z < 200; ++z)
        for (int x = -100; x < 100; ++x)
            d.world.setBlock(x, 40, z, BlockId::Stone);
    d.cataclysm.startTsunami({0.0f, 41.0f, 0.0f});
    const glm::vec3 F = d.cataclysm.tsunami().front;
    const glm::vec3 dir = d.cataclysm.tsunami().direction;
    ASSERT_GT(d.cataclysm.floodTsunamiFront(0.0, 0.4f), 0);

    auto waveHeight = [](int w, int c) {
        const float raw = 11.0f * (0.72f + 0.28f * (1.0f - std::abs(static_cast<float>(c)) / 7.0f)) *
                          (0.55f + 0.45f * (1.0f - std::abs(static_cast<float>(w)) / 190.0f));
        return std::clamp(static_cast<int>(std::lround(raw)), 3, 11);
    };
    int columns = 0;
    for (int z = -200; z < 200; ++z)
        for (int x = -100; x < 100; ++x) {
            int water = 0;
            for (int y = 41; y <= 60; ++y)
                water += d.world.getBlock(x, y, z) == BlockId::Water;
            if (water == 0)
                continue;
            ++columns;
            bool matches = false;
            for (int w = -190; w <= 190 && !matches; ++w)
                for (int c = -6; c <= 6 && !matches; ++c) {
                    const float fw = static_cast<float>(w);
                    const float fc = static_cast<float>(c);
                    const int cx = static_cast<int>(std::floor(F.x - dir.z * fw - dir.x * fc));
                    const int cz = static_cast<int>(std::floor(F.z + dir.x * fw - dir.z * fc));
                    matches = cx == x && cz == z && waveHeight(w, c) == water;
                }
            EXPECT_TRUE(matches) << "column " << x << "," << z << " holds " << water;
        }
    EXPECT_GE(columns, 4);
}

// A strong tornado that breaks a block also breaks the blocks beside it on all
// four sides and the one below it.
TEST(TornadoSystemRun, ABrokenBlockTakesItsNeighboursOnEverySide)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormEdgeWorld t;
    for (int z = -40; z < 40; ++z)
        for (int x = -40; x < 40; ++x)
            t.world.setBlock(x, 40, z, BlockId::Bedrock);
    // Stone at the centre cell, beside it and below it; the side cells are
    // capped with bedrock so that only the centre is open to the wind.
    const glm::ivec3 centre(0, 41, 0);
    const glm::ivec3 around[] = {{1, 41, 0}, {-1, 41, 0}, {0, 41, 1}, {0, 41, -1}, {0, 40, 0}};
    t.world.setBlock(centre.x, centre.y, centre.z, BlockId::Stone);
    for (const glm::ivec3& c : around) {
        t.world.setBlock(c.x, c.y, c.z, BlockId::Stone);
        if (c.y == 41)
            t.world.setBlock(c.x, 42, c.z, BlockId::Bedrock);
    }
    TornadoState& s = t.tornado.state();
    s.phase = TornadoPhase::Active;
    s.category = 5;
    s.kind = TornadoKind::Cone;
    s.visualSeed = 12345u;
    s.radius = s.targetRadius = 4.0f;
    s.height = tornadoMatureHeight(5, TornadoKind::Cone);
    s.intensity = 1.0f;
    for (int k = 0; k < 64 && t.world.getBlock(centre.x, centre.y, centre.z) != BlockId::Air; ++k) {
        const float a = 0.7f * static_cast<float>(k);
        s.pos = glm::vec3(0.5f + 1.5f * std::cos(a), 41.0f, 0.5f + 1.5f * std::sin(a));
        t.tornado.damageTerrain(static_cast<double>(k));
    }
    ASSERT_EQ(t.world.getBlock(centre.x, centre.y, centre.z), BlockId::Air);
    for (const glm::ivec3& c : around)
        EXPECT_EQ(t.world.getBlock(c.x, c.y, c.z), BlockId::Air) << c.x << "," << c.y << "," << c.z;
}
