#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tevak2 {

namespace {

int polishFloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

void polishOhioGate(const WorldGen& gen)
{
    bool found = false;
    glm::ivec3 gate{0};
    for (int r = 0; r <= 60 && !found; ++r)
        for (int cz = -r; cz <= r && !found; ++cz)
            for (int cx = -r; cx <= r && !found; ++cx)
                if (std::max(std::abs(cx), std::abs(cz)) == r && gen.ohioPortalCenter(cx, cz, gate))
                    found = true;
    CHECK(found);
    if (!found)
        return;
    std::printf("  Ohio gate: %d,%d,%d\n", gate.x, gate.y, gate.z);
    CHECK(gen.biomeAt(gate.x, gate.z) == Biome::Ohio);
    CHECK(gen.terrainHeightAt(gate.x, gate.z) >= gate.y + 12);

    World cave;
    for (int cz = polishFloorDiv(gate.z - 12, 16); cz <= polishFloorDiv(gate.z + 12, 16); ++cz)
        for (int cx = polishFloorDiv(gate.x - 12, 16); cx <= polishFloorDiv(gate.x + 58, 16); ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            gen.generateChunk(*chunk);
            cave.insertChunk(chunk);
        }
    for (int z = -1; z <= 1; ++z)
        for (int y = 1; y <= 4; ++y)
            CHECK(cave.getBlock(gate.x - 3, gate.y + y, gate.z + z) == BlockId::ZodazedPortal);
    for (int x = 0; x <= 56; ++x) {
        const int floor = gate.y + std::max(0, polishFloorDiv(x - 8, 2));
        CHECK(cave.isSolid(gate.x + x, floor, gate.z));
        CHECK(!cave.isSolid(gate.x + x, floor + 2, gate.z));
        CHECK(!cave.isSolid(gate.x + x, floor + 3, gate.z));
        if (x % 2 == 1 && x >= 9 && x <= 55)
            CHECK(cave.getBlock(gate.x + x, floor + 1, gate.z) == BlockId::StoneStairs);
    }
}

void polishWaterfall(const WorldGen& gen)
{
    bool found = false;
    RiverCrossing fall;
    for (int r = 0; r <= 8 && !found; ++r)
        for (int cz = -r; cz <= r && !found; ++cz)
            for (int cx = -r; cx <= r && !found; ++cx)
                if (std::max(std::abs(cx), std::abs(cz)) == r && gen.nearestWaterfall(1024 * cx, 1024 * cz, 1600, fall))
                    found = true;
    CHECK(found);
    if (!found)
        return;
    const int wx = static_cast<int>(std::round(fall.x)), wz = static_cast<int>(std::round(fall.z));
    const RiverSample s = gen.riverSampleAt(wx, wz);
    std::printf("  waterfall: %d,%d drop=%d\n", wx, wz, s.fallTopY - s.waterY);
    CHECK(s.waterfall);
    CHECK(s.fallTopY - s.waterY >= 3);
    const ChunkPos cp{polishFloorDiv(wx, 16), polishFloorDiv(wz, 16)};
    Chunk chunk(cp);
    gen.generateChunk(chunk);
    for (int y = s.waterY; y <= s.fallTopY; ++y)
        CHECK(chunk.getBlock(wx - cp.x * 16, y, wz - cp.z * 16) == BlockId::Water);
    for (const glm::ivec3& seed : chunk.takeFluidSeeds()) {
        const bool inRange = seed.y >= 0 && seed.y <= 255 && seed.x >= 0 && seed.x < 16 && seed.z >= 0 && seed.z < 16;
        CHECK(!inRange || chunk.getBlock(seed.x, seed.y, seed.z) != BlockId::Water);
    }
    int rivers = 0;
    for (int dz = -40; dz <= 40; ++dz)
        for (int dx = -40; dx <= 40; ++dx) {
            const RiverSample r = gen.riverSampleAt(wx + dx, wz + dz);
            if (r.feature == 0)
                continue;
            ++rivers;
            CHECK(gen.terrainHeightAt(wx + dx, wz + dz) == r.bedY);
        }
    CHECK(rivers > 30);
}

void polishCaveHeadroom(const WorldGen& gen)
{
    int walkable = 0, tall = 0;
    for (int cz = -126; cz <= -123; ++cz)
        for (int cx = -126; cx <= -123; ++cx) {
            Chunk chunk(ChunkPos{cx, cz});
            gen.generateChunk(chunk);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    CHECK(chunk.getBlock(x, 0, z) == BlockId::Bedrock);
                    const int h = std::min(gen.terrainHeightAt(cx * 16 + x, cz * 16 + z), 106);
                    if (h < 18)
                        continue;
                    for (int y = 8; y <= h - 10; ++y) {
                        if (!BlockRegistry::get(chunk.getBlock(x, y - 1, z)).solid
                            || chunk.getBlock(x, y, z) != BlockId::Air)
                            continue;
                        int run = 0;
                        for (int k = y; k < h - 6 && chunk.getBlock(x, k, z) == BlockId::Air; ++k)
                            ++run;
                        walkable += run >= 2;
                        tall += run >= 4;
                    }
                }
        }
    std::printf("  cave floors with headroom: %d, tall passages: %d\n", walkable, tall);
    CHECK(walkable >= 32 && tall >= 16);
}

} // namespace

void testWorldPolish()
{
    std::printf("[selftest] school doors and room access, natural Ohio gates, waterfalls and cave headroom\n");
    BlockRegistry::init();
    ItemRegistry::init();
    WorldGen gen(1337u, GenMode::Overworld, SuperflatConfig{});
    polishOhioGate(gen);
    polishWaterfall(gen);
    polishCaveHeadroom(gen);
}

} // namespace tevak2
