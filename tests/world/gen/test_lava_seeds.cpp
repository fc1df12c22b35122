// Generated lava that touches air below or beside it inside its chunk is
// queued for the fluid simulation; lava sealed in stone, or open only above,
// is left still.

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/OverworldGen.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <vector>

using namespace tevak2;

TEST(LavaSeeds, OpenLavaFlowsAndSealedLavaStaysStill)
{
    BlockRegistry::init();
    // One lava cell in stone, opened to air on one side. The far edges' cells
    // would wrap to the chunk's other side if a neighbour index were not
    // checked: air there must not start the lava.
    const struct {
        glm::ivec3 lava;
        glm::ivec3 air;
        bool flows;
    } cases[] = {
        {{8, 40, 8}, {8, 39, 8}, true},   {{8, 40, 8}, {7, 40, 8}, true},    {{8, 40, 8}, {9, 40, 8}, true},
        {{8, 40, 8}, {8, 40, 7}, true},   {{8, 40, 8}, {8, 40, 9}, true},    {{8, 40, 8}, {8, 41, 8}, false},
        {{0, 40, 8}, {1, 40, 8}, true},   {{15, 40, 8}, {14, 40, 8}, true},  {{8, 40, 0}, {8, 40, 1}, true},
        {{8, 40, 15}, {8, 40, 14}, true}, {{8, 8, 8}, {8, 7, 8}, true},      {{8, 92, 8}, {8, 91, 8}, true},
        {{8, 7, 8}, {8, 6, 8}, false},    {{8, 93, 8}, {8, 92, 8}, false},   {{0, 40, 8}, {0, 150, 0}, false},
        {{15, 40, 8}, {0, 150, 0}, false}, {{8, 40, 0}, {0, 150, 0}, false}, {{8, 40, 15}, {0, 150, 0}, false},
        {{15, 40, 8}, {0, 40, 9}, false}, {{8, 40, 15}, {8, 41, 0}, false},
    };
    for (const auto& o : cases) {
        Chunk c(ChunkPos{-3, 5});
        for (int y = 0; y < 100; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    c.setBlock(x, y, z, BlockId::Stone);
        c.setBlock(o.lava.x, o.lava.y, o.lava.z, BlockId::Lava);
        c.setBlock(o.air.x, o.air.y, o.air.z, BlockId::Air);
        OverworldGenerator::seedFlowingLava(c);
        const std::vector<glm::ivec3> seeds = c.takeFluidSeeds();
        ASSERT_EQ(seeds.size(), o.flows ? 1u : 0u) << o.lava.x << "," << o.lava.y << "," << o.lava.z << " air "
                                                  << o.air.x << "," << o.air.y << "," << o.air.z;
        if (o.flows) {
            EXPECT_EQ(seeds[0], glm::ivec3(-48, 0, 80) + o.lava);
        }
    }
}

TEST(LavaSeeds, AFloorOfOpenLavaGivesAtMost64Seeds)
{
    BlockRegistry::init();
    Chunk pool(ChunkPos{0, 0});
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            pool.setBlock(x, 30, z, BlockId::Lava);
    OverworldGenerator::seedFlowingLava(pool);
    EXPECT_EQ(pool.takeFluidSeeds().size(), 64u);
}
