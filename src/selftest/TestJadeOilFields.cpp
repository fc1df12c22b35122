/*
 * Generates 289 chunks around the origin from a fixed seed, counts oil below the surface apart
 * from oil at or above it, and checks the range of buried depths. The first buried cell is then
 * used twice: looked up again in a newly generated chunk, and copied into an otherwise empty world
 * where findReservoir has to find it.
 */
#include "block/BlockRegistry.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/machines/PoweredMachines.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace tevak2 {

void testJadeOilFields()
{
    selftest::describe("Jade crude reservoirs");
    BlockRegistry::init();
    WorldGen jade(1337, GenMode::Jade, SuperflatConfig{});
    WorldGen overworld(1337, static_cast<GenMode>(0), SuperflatConfig{});
    int buried = 0;
    int seeps = 0;
    int shallowest = 256;
    int deepest = 0;
    std::optional<glm::ivec3> sample;
    for (int cz = -8; cz <= 8; ++cz)
        for (int cx = -8; cx <= 8; ++cx) {
            auto chunk = std::make_unique<Chunk>(ChunkPos{cx, cz});
            jade.generateChunk(*chunk);
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx;
                    const int z = cz * 16 + lz;
                    const int s = jade.surfaceHeight(x, z);
                    for (int y = 1; y < 256; ++y) {
                        if (chunk->getBlock(lx, y, lz) != BlockId::OilBlock)
                            continue;
                        // Oil level with the surface counts as a seep and is skipped here, so the
                        // depths measured below start at 1.
                        if (y >= s) {
                            ++seeps;
                            continue;
                        }
                        ++buried;
                        shallowest = std::min(shallowest, s - y);
                        deepest = std::max(deepest, s - y);
                        if (!sample)
                            sample = glm::ivec3(x, y, z);
                    }
                }
        }
    // Without this check a map with no buried oil would pass both depth checks, since shallowest
    // would stay 256 and deepest 0.
    CHECK(buried > 0);
    CHECK(seeps > 0);
    CHECK(shallowest >= 4);
    CHECK(deepest <= PoweredMachines::kDerrickMaxDepth);
    if (sample) {
        const glm::ivec3 p = *sample;
        // The shift and mask also hold for negative coordinates: x = -5 gives chunk -1 and local
        // 11.
        auto again = std::make_unique<Chunk>(ChunkPos{p.x >> 4, p.z >> 4});
        jade.generateChunk(*again);
        CHECK(p.y >= 0 && p.y <= 255 && again->getBlock(p.x & 15, p.y, p.z & 15) == BlockId::OilBlock);
        World reservoir;
        const glm::ivec3 head(p.x, jade.surfaceHeight(p.x, p.z) + 1, p.z);
        reservoir.setBlock(p.x, p.y, p.z, BlockId::OilBlock);
        glm::ivec3 well(0, 0, 0);
        CHECK(PoweredMachines::findReservoir(reservoir, head, well));
        CHECK(well == p);
    }
    CHECK(overworld.mode() != GenMode::Jade);
}

} // namespace tevak2
