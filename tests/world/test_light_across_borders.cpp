#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ChunkPos.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tevak2 {
namespace {

// A see-through block that glows at exactly this level, if the table has one.
std::optional<BlockId> glowingAt(int level)
{
    for (int id = 1; id < kBlockCount; ++id) {
        const BlockDef& def = BlockRegistry::get(static_cast<BlockId>(id));
        if (!def.opaque && def.lightEmission == level)
            return static_cast<BlockId>(id);
    }
    return std::nullopt;
}

void fillSection(World& w, ChunkPos at, int section, BlockId id)
{
    for (int y = section * 16; y < section * 16 + 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                w.setBlock(at.x * 16 + x, y, at.z * 16 + z, id);
}

// Light crosses a chunk border into every cell darker than the light beside it
// less one, also between two sections that are each lit evenly throughout: a
// section glowing all over from a brighter one beside it gets that light less
// one along the shared face.
TEST(LightAcrossBorders, AnEvenlyLitSectionTakesTheBrighterLightBesideIt)
{
    BlockRegistry::init();
    struct Row {
        int bright;
        int dim;
        int face; // the dim section's cells on the shared face
        int next; // one cell further in
    };
    const Row rows[] = {{15, 13, 14, 13}, {15, 12, 14, 13}, {15, 14, 14, 14}, {14, 12, 13, 12}};
    struct Side {
        ChunkPos at;
        int faceX, faceZ, inX, inZ; // world cells of the neighbour, on the face and one further in
    };
    const Side sides[] = {{{1, 0}, 16, 8, 17, 8}, {{-1, 0}, -1, 8, -2, 8}, {{0, 1}, 8, 16, 8, 17},
                          {{0, -1}, 8, -1, 8, -2}};
    const int section = 2;
    const int y = section * 16 + 7;
    for (const Row& row : rows) {
        const std::optional<BlockId> bright = glowingAt(row.bright);
        const std::optional<BlockId> dim = glowingAt(row.dim);
        ASSERT_TRUE(bright && dim) << "no see-through block glows at " << row.bright << " and " << row.dim;
        for (const Side& side : sides) {
            SCOPED_TRACE(testing::Message() << row.bright << " beside " << row.dim << ", neighbour at "
                                            << side.at.x << "," << side.at.z);
            World w;
            w.insertChunk(std::make_shared<Chunk>(ChunkPos{0, 0}));
            w.insertChunk(std::make_shared<Chunk>(side.at));
            fillSection(w, {0, 0}, section, *bright);
            fillSection(w, side.at, section, *dim);
            Lighting::computeChunk(*w.getChunk(side.at));
            ASSERT_EQ(static_cast<int>(w.getBlockLight(side.faceX, y, side.faceZ)), row.dim);
            ASSERT_EQ(w.getChunk(side.at)->section(section).blockLight, nullptr) << "lit evenly, kept as one level";
            Lighting::computeRegion(w, {0, 0}, 1);
            EXPECT_EQ(static_cast<int>(w.getBlockLight(8, y, 8)), row.bright);
            EXPECT_EQ(static_cast<int>(w.getBlockLight(side.faceX, y, side.faceZ)), row.face);
            EXPECT_EQ(static_cast<int>(w.getBlockLight(side.inX, y, side.inZ)), row.next);
        }
    }
}

} // namespace
} // namespace tevak2
