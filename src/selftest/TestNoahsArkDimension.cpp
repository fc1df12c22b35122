/*
 * Generates three chunks of the ark world from one fixed seed and counts or looks up blocks in
 * them: the ark itself, the altar beside it and open sea far away.
 */
#include "game/progression/ZorvekRitual.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <memory>

namespace tevak2 {

namespace {

// Looks at all 65,536 cells of the chunk, 16 by 16 by 256.
int arkCount(const Chunk& c, BlockId id)
{
    int n = 0;
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            for (int y = 0; y < 256; ++y)
                n += c.getBlock(x, y, z) == id ? 1 : 0;
    return n;
}

} // namespace

void testNoahsArkDimension()
{
    selftest::describe("noah's ark dimension");
    const auto gen = std::make_unique<WorldGen>(1337u, GenMode::NoahsArk, SuperflatConfig{});
    CHECK(gen->mode() == GenMode::NoahsArk);
    CHECK(gen->biomeAt(0, 0) == Biome::NoahsArkOcean);
    CHECK(gen->biomeAt(640, -640) == Biome::NoahsArkOcean);

    auto ark = std::make_unique<Chunk>(ChunkPos{0, 0});
    gen->generateChunk(*ark);
    const int water = arkCount(*ark, BlockId::Water);
    const int planks = arkCount(*ark, BlockId::Planks);
    const int wood = arkCount(*ark, BlockId::WoodOak);
    const int lamps = arkCount(*ark, BlockId::TorchLit);
    CHECK(water > 200);
    CHECK(planks > 150);
    CHECK(wood > 20);
    CHECK(lamps > 0);

    auto altarChunk = std::make_unique<Chunk>(ChunkPos{-1, 0});
    gen->generateChunk(*altarChunk);
    // The chunk takes local coordinates, so its origin of -16 is subtracted: a world x of -5 would
    // become 11. z needs no shift because the chunk's z is 0.
    const int alx = ZorvekRitual::kAltarPos.x - (-1) * 16, alz = ZorvekRitual::kAltarPos.z;
    CHECK(altarChunk->getBlock(alx, ZorvekRitual::kAltarPos.y, alz) == BlockId::SleepyStarAltar);

    auto far = std::make_unique<Chunk>(ChunkPos{40, 40});
    gen->generateChunk(*far);
    const int farPlanks = arkCount(*far, BlockId::Planks);
    const int farWater = arkCount(*far, BlockId::Water);
    CHECK(farPlanks == 0);
    // One full layer is 256 blocks, so this asks for nearly four layers of water.
    CHECK(farWater > 1000);
}

} // namespace tevak2
