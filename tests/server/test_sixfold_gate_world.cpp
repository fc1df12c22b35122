// The way back from the Inferno that the gate's guidance remembers: the nearest
// portal to the player, and only one the saved guidance can hold, so the level
// file and a guest's escrow written with it open again.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "server/SixfoldGateWorld.h"
#include "server/WorldSession.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tevak2;

TEST(SixfoldGateWorld, InfernoReturnIsAPortalTheSavedGuidanceCanHold)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        float playerY;
        std::vector<glm::ivec3> portals; // cells in chunk (0, 0)
        bool found;
        glm::ivec3 at;
    };
    const Case cases[] = {
        {"a portal beside the player", 100.0f, {{9, 100, 8}}, true, {9, 100, 8}},
        {"the nearer of two", 100.0f, {{11, 104, 8}, {9, 98, 8}}, true, {9, 98, 8}},
        {"south-west and at the top of the reach", 100.0f, {{6, 116, 5}}, true, {6, 116, 5}},
        {"one row past the reach above", 100.0f, {{9, 117, 8}}, false, {}},
        {"at the bottom of the reach", 100.0f, {{9, 88, 8}}, true, {9, 88, 8}},
        {"one row past the reach below", 100.0f, {{9, 87, 8}}, false, {}},
        {"the nearer in height of two beside the player", 100.0f, {{9, 110, 8}, {9, 101, 9}}, true, {9, 101, 9}},
        {"only a portal above the roof", 242.0f, {{9, 245, 8}}, false, {}},
        {"past one above the roof to one below it", 238.0f, {{9, 245, 8}, {10, 230, 8}}, true, {10, 230, 8}},
        {"only a portal on the floor's last row", 5.0f, {{9, 1, 8}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = std::make_unique<WorldSession>();
        const size_t slot = static_cast<size_t>(DimId::Inferno);
        w->dimensions[slot] =
            std::make_unique<Dimension>(DimId::Inferno, 7, "", false, GenMode::Superflat, SuperflatConfig{});
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Stitched);
        for (const glm::ivec3& p : c.portals)
            chunk->setBlock(p.x, p.y, p.z, BlockId::InfernoPortal);
        w->dimensions[slot]->world.insertChunk(chunk);
        w->activeDim = DimId::Inferno;
        w->player.pos = {8.5f, c.playerY, 8.5f};

        gateInfernoReturn(*w);

        const ArkProgression::Guidance& g = w->level.guidance;
        EXPECT_EQ(g.infernoReturn.valid, c.found);
        if (c.found) {
            EXPECT_EQ(g.infernoReturn.pos, c.at);
        }
        // Whatever the step remembered, the saved form of it reads back.
        ByteWriter out;
        ArkProgression::writeGuidance(out, g);
        ByteReader in(out.data);
        ArkProgression::Guidance back;
        ASSERT_TRUE(ArkProgression::readGuidance(in, back));
        EXPECT_EQ(back, g);
    }
}
