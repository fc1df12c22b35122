// The liminal rooms of the Latte islands as generated: their walls, doors,
// pillars and lights, and the ground cut away over rooms dug into a rise.

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/themed/LatteIslands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace tevak2;

namespace {

// Compares rooms as latte::roomAt describes them with the blocks WorldGen puts in the chunks. One
// test probes single cells at offsets from a room's centre; the other scans whole chunks for
// anything left above a ceiling. Both need the block registry set up first, and the generator must
// have the same seed as the roomAt query, or the probes would land in another world's ground.
constexpr uint32_t kLatteRoomSeed = 0x41455448u;

std::unique_ptr<Chunk> latteRoomChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Takes world coordinates; shift and mask split them correctly below zero too, so x = -17 becomes
// chunk -2, cell 15. Heights outside 0 to 255 read as air without building a chunk. Every other
// call generates a full chunk for one block, so probes are costly.
BlockId latteRoomBlock(const WorldGen& gen, const glm::ivec3& p)
{
    if (p.y < 0 || p.y > 255)
        return BlockId::Air;
    return latteRoomChunk(gen, p.x >> 4, p.z >> 4)->getBlock(p.x & 15, p.y, p.z & 15);
}

} // namespace

// Walls with doors two cells wide, a hall's pillars every six cells, the open
// ends of a corridor, and lights where both offsets are two past a multiple of four.
TEST(LatteRooms, WallsDoorsPillarsAndLightsStandWhereTheRoomSays)
{
    BlockRegistry::init();
    const WorldGen gen(kLatteRoomSeed, GenMode::Cirrus, SuperflatConfig{});
    int kinds[3] = {};
    for (int cz = -12; cz <= 12; ++cz)
        for (int cx = -12; cx <= 12; ++cx) {
            latte::Room r;
            // The order matters: roomAt fills r before its kind is read, and the kind is checked
            // to be 0 to 2 before it indexes kinds. At most two rooms of each kind are probed.
            if (!latte::roomAt(kLatteRoomSeed, cx, cz, r) || r.kind < 0 || r.kind > 2 || kinds[r.kind] >= 2)
                continue;
            ++kinds[r.kind];
            const int y = r.floorY + 2;
            const BlockId wall = r.kind == 1 ? BlockId::PoolTile : BlockId::LiminalWallpaper;
            auto at = [&](int dx, int yy, int dz) { return latteRoomBlock(gen, {r.x + dx, yy, r.z + dz}); };
            SCOPED_TRACE(testing::Message() << "room kind " << r.kind << " at " << r.x << "," << r.z);
            for (const int s : {-1, 1}) {
                // A room of kind 2 is open at the ends of its longer axis: with halfX above halfZ,
                // the sides at plus and minus halfX are air, corners included. With equal halves
                // neither end is open.
                const bool openX = r.kind == 2 && r.halfX > r.halfZ, openZ = r.kind == 2 && r.halfZ > r.halfX;
                EXPECT_EQ(at(s * r.halfX, y, 3), openX ? BlockId::Air : wall);
                EXPECT_EQ(at(3, y, s * r.halfZ), openZ ? BlockId::Air : wall);
                EXPECT_EQ(at(s * r.halfX, y, r.halfZ), openX || openZ ? BlockId::Air : wall);
                EXPECT_EQ(at(r.halfX, y, s * r.halfZ), openX || openZ ? BlockId::Air : wall);
                // Offset 1 from the middle of a side falls in the doorway, while offset 3 above is
                // already wall.
                EXPECT_EQ(at(s * r.halfX, y, 1), BlockId::Air);
                EXPECT_EQ(at(1, y, s * r.halfZ), BlockId::Air);
                EXPECT_EQ(at(s, y, s), BlockId::Air);
                // Pillars at offset 6 need half sizes above 6; at exactly 6 the probe would hit
                // the outer wall's corner instead.
                if (r.kind == 0 && r.halfX > 6 && r.halfZ > 6) {
                    EXPECT_EQ(at(s * 6, y, s * 6), wall);
                    EXPECT_EQ(at(s * 6, y, s * 5), BlockId::Air);
                }
                const int ceiling = r.floorY + r.height;
                // Offsets 2 and -2 are both two past a multiple of four (-2 = -4 + 2), so all four
                // sign pairs are lights, while offset 0 on either axis leaves a plain tile.
                if (r.halfX > 2 && r.halfZ > 2) {
                    EXPECT_EQ(at(s * 2, ceiling, s * 2), BlockId::FluorescentLight);
                    EXPECT_EQ(at(s * 2, ceiling, -s * 2), BlockId::FluorescentLight);
                    EXPECT_EQ(at(s * 2, ceiling, 0), BlockId::CeilingTile);
                    EXPECT_EQ(at(0, ceiling, s * 2), BlockId::CeilingTile);
                }
            }
        }
    // Each kind must have turned up at least once, or its checks never ran.
    EXPECT_TRUE(kinds[0] > 0 && kinds[1] > 0 && kinds[2] > 0);
}

// Where the ground stood above a room's ceiling, it is cut away for eight
// blocks over the ceiling, so no roof of earth buries it.
TEST(LatteRooms, GroundOverARoomDugIntoARiseIsCutAway)
{
    BlockRegistry::init();
    const struct {
        uint32_t seed;
        int cellX, cellZ;
    } rises[] = {{0u, 6, -1}, {1u, -2, -10}, {20260702u, -8, 1}}; // a hall and two corridors, in three worlds
    for (const auto& rise : rises) {
        latte::Room r;
        ASSERT_TRUE(latte::roomAt(rise.seed, rise.cellX, rise.cellZ, r)) << rise.seed;
        const int ceiling = r.floorY + r.height;
        // Counts columns, walls included, whose natural ground is higher than the ceiling. If none
        // were, the cut below would have nothing to prove.
        int buried = 0;
        for (int x = r.x - r.halfX; x <= r.x + r.halfX; ++x)
            for (int z = r.z - r.halfZ; z <= r.z + r.halfZ; ++z)
                buried += latte::columnAt(rise.seed, x, z).height > ceiling ? 1 : 0;
        EXPECT_GT(buried, 0) << "the ground rises over the room of world " << rise.seed;
        const WorldGen gen(rise.seed, GenMode::Cirrus, SuperflatConfig{});
        int covered = 0;
        // Covers each chunk the room touches: a room at x 5 with halfX 9 spans -4 to 14, so chunks
        // -1 and 0.
        for (int cz = (r.z - r.halfZ) >> 4; cz <= (r.z + r.halfZ) >> 4; ++cz)
            for (int cx = (r.x - r.halfX) >> 4; cx <= (r.x + r.halfX) >> 4; ++cx) {
                const std::unique_ptr<Chunk> c = latteRoomChunk(gen, cx, cz);
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx) {
                        const int x = cx * 16 + lx, z = cz * 16 + lz;
                        // A chunk reaches past the room, and ground outside the walls may stay.
                        if (std::abs(x - r.x) > r.halfX || std::abs(z - r.z) > r.halfZ)
                            continue;
                        // For a ceiling at y 70 this checks 71 to 78, stopping at the top of the
                        // world.
                        for (int y = ceiling + 1; y <= ceiling + 8 && y <= 255; ++y)
                            covered += c->getBlock(lx, y, lz) != BlockId::Air ? 1 : 0;
                    }
            }
        EXPECT_EQ(covered, 0) << "cells over the ceiling of the room at " << r.x << "," << r.z << " of world "
                              << rise.seed;
    }
}
