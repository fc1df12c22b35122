#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "session/world/PortalSoundscape.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace tevak2 {
namespace {

void soundscapeReadyChunks(World& w)
{
    for (int cz = -3; cz <= 3; ++cz)
        for (int cx = -3; cx <= 3; ++cx)
            w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
}

TEST(PortalSoundscapeScan, OneSourcePerStructureAfterAFullSweep)
{
    BlockRegistry::init();
    World w;
    soundscapeReadyChunks(w);
    for (int x = 0; x < 2; ++x)
        for (int y = 64; y < 67; ++y)
            w.setBlock(x, y, 0, BlockId::InfernoPortal);
    w.setBlock(20, 64, 20, BlockId::SecondPortal);
    w.setBlock(21, 64, 20, BlockId::SecondPortal);
    BlockPortalScanner scanner;
    for (int frame = 0; frame < 4; ++frame) {
        scanner.step(w, {0.5f, 64.0f, 0.5f}, 5);
        EXPECT_TRUE(scanner.sources().empty()) << "nothing is published before the sweep ends";
    }
    scanner.step(w, {0.5f, 64.0f, 0.5f}, 5);
    ASSERT_EQ(scanner.sources().size(), 2u);
    const PortalHumSource& inferno = scanner.sources()[0].hum == PortalHum::Inferno ? scanner.sources()[0]
                                                                                    : scanner.sources()[1];
    EXPECT_EQ(inferno.hum, PortalHum::Inferno);
    EXPECT_LT(glm::length(inferno.pos - glm::vec3(1.0f, 65.5f, 0.5f)), 1e-4f);
    EXPECT_FLOAT_EQ(inferno.loudness, 1.0f);

    World elsewhere;
    scanner.step(elsewhere, {0.5f, 64.0f, 0.5f}, 5);
    EXPECT_TRUE(scanner.sources().empty()) << "another world silences the old gateways at once";
}

TEST(PortalSoundscapeScan, HumAndGunTables)
{
    EXPECT_EQ(portalHumOfBlock(BlockId::JadeDimensionalGate), PortalHum::Jade);
    EXPECT_EQ(portalHumOfBlock(BlockId::Stone), PortalHum::COUNT);
    EXPECT_EQ(portalHumSound(PortalHum::COUNT), SoundId::PortalHumCrucible);
    EXPECT_EQ(portalHumSound(PortalHum::Zodazed), SoundId::PortalHumZodazed);
    EXPECT_EQ(heldGunOf(items::JorvsPortalGun), HeldGun::Jorv);
    EXPECT_EQ(heldGunOf(items::Stick), HeldGun::None);
}

} // namespace
} // namespace tevak2
