/*
 * Checks two stadiums, one placed in the Weed mode and one in the Poop mode, by stamping them into
 * empty chunks and reading the blocks back. stadiumStamped runs an emitter for each chunk around a
 * centre and gathers the result into one map keyed by world position, which stadiumAt and
 * stadiumChests then query. Position and floor come from the Structures queries first, since the
 * expected cells are offsets from them. Stamping the area in both chunk orders shows that the
 * outcome doesn't depend on which chunk is written first.
 */
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"
#include "world/structures/LootKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace tevak2;

namespace {

using StadiumEmit = std::function<void(const WorldGen&, const StampWriter&)>;

// glm::ivec3 has no operator<, so the map needs this order: x first, then y, then z. Chest lists
// inherit it, so expected lists must name the chest with the smaller x first.
struct StadiumCellLess {
    bool operator()(const glm::ivec3& a, const glm::ivec3& b) const
    {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};

using StadiumBlocks = std::map<glm::ivec3, BlockId, StadiumCellLess>;

// Every non-air cell the emitter writes, chunk by chunk over the square around the centre.
StadiumBlocks stadiumStamped(const WorldGen& gen, const StadiumEmit& emit, int cx, int cz, int reach, bool reversed)
{
    std::vector<ChunkPos> chunks;
    // The right shift rounds down for negative coordinates too, where division by 16 would round
    // toward zero: a z of -924 gives chunk -58, while -924 / 16 gives -57.
    for (int z = (cz - reach) >> 4; z <= (cz + reach) >> 4; ++z)
        for (int x = (cx - reach) >> 4; x <= (cx + reach) >> 4; ++x)
            chunks.push_back({x, z});
    if (reversed)
        std::reverse(chunks.begin(), chunks.end());
    StadiumBlocks out;
    for (const ChunkPos& cp : chunks) {
        Chunk chunk(cp);
        // Each chunk starts empty and gets its own emitter call, with the world position of its
        // lowest corner as origin. A part that crosses a chunk border must therefore be written by
        // both calls, each for its own side.
        emit(gen, StampWriter{chunk, cp.x * 16, cp.z * 16});
        for (int y = 1; y <= 255; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    if (chunk.getBlock(x, y, z) != BlockId::Air)
                        out[{cp.x * 16 + x, y, cp.z * 16 + z}] = chunk.getBlock(x, y, z);
    }
    return out;
}

// The map holds no air, so a missing cell reads as Air; a cell outside the stamped area gives the
// same answer.
BlockId stadiumAt(const StadiumBlocks& b, int x, int y, int z)
{
    const auto it = b.find({x, y, z});
    return it == b.end() ? BlockId::Air : it->second;
}

std::vector<glm::ivec3> stadiumChests(const StadiumBlocks& b)
{
    std::vector<glm::ivec3> out;
    for (const auto& [cell, id] : b)
        if (id == BlockId::Chest)
            out.push_back(cell);
    return out;
}

} // namespace

// Runs the mode values 0 to 16 and expects each query to succeed in one mode only. The other modes
// also get both emitters called directly, because an emitter must refuse the wrong world itself
// and not rely on its caller asking first.
TEST(Stadiums, EachStadiumExistsOnlyInItsOwnWorldKind)
{
    for (int m = 0; m < 17; ++m) {
        const GenMode mode = static_cast<GenMode>(m);
        SCOPED_TRACE(m);
        WorldGen gen(4242u, mode);
        int sx = -1, sz = -1, floor = -1;
        glm::ivec3 at{-7};
        EXPECT_EQ(Structures::bisonStadiumInfo(gen, sx, sz, floor), mode == GenMode::Weed);
        EXPECT_EQ(Structures::bisonStadiumLocation(gen, at), mode == GenMode::Weed);
        EXPECT_EQ(Structures::worldCupStadiumLocation(gen, at), mode == GenMode::Poop);
        if (mode == GenMode::Weed || mode == GenMode::Poop)
            continue;
        // Nothing is stamped at either stadium's range in another world.
        for (const ChunkPos cp : {ChunkPos{60, -60}, ChunkPos{56, -56}}) {
            Chunk chunk(cp);
            const StampWriter w{chunk, cp.x * 16, cp.z * 16};
            Structures::emitBisonStadium(gen, w);
            Structures::emitWorldCupStadium(gen, w);
            bool wrote = false;
            for (int y = 1; y <= 255 && !wrote; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        wrote |= chunk.getBlock(x, y, z) != BlockId::Air;
            EXPECT_FALSE(wrote);
        }
    }
}

TEST(Stadiums, FloorFollowsTheHighestSampledSurface)
{
    // The pairs trace surface + 2 held between 52 and 228: 49 would give 51 and is raised to 52,
    // 51 gives 53, and 240 would give 242 and is cut to 228.
    const std::pair<int, int> cases[] = {{0, 52}, {49, 52}, {50, 52}, {51, 53}, {120, 122},
                                         {225, 227}, {226, 228}, {240, 228}, {255, 228}};
    for (const auto& [surface, floor] : cases)
        EXPECT_EQ(Structures::bisonStadiumFloor(surface), floor) << surface;

    for (uint32_t seed : {3u, 900u}) {
        WorldGen gen(seed, GenMode::Weed);
        int sx = 0, sz = 0, floor = 0;
        ASSERT_TRUE(Structures::bisonStadiumInfo(gen, sx, sz, floor));
        EXPECT_TRUE(sx >= 880 && sx <= 1159 && sz <= -880 && sz >= -1159);
        // Repeats the sampling on an 8-block grid, 11 columns by 9, with x offsets from -42 to 38.
        // The grid is part of the rule: a peak between samples doesn't raise the floor, so another
        // step or range here could give a different height.
        int e = 0;
        for (int ox = -42; ox <= 38; ox += 8)
            for (int oz = -32; oz <= 32; oz += 8)
                e = std::max(e, gen.surfaceHeight(sx + ox, sz + oz));
        EXPECT_EQ(floor, Structures::bisonStadiumFloor(e));
        glm::ivec3 at;
        ASSERT_TRUE(Structures::bisonStadiumLocation(gen, at));
        EXPECT_EQ(at, glm::ivec3(sx, floor + 2, sz));
    }
}

TEST(Stadiums, MentalHealthStadiumBlocksChestsAndBanner)
{
    WorldGen gen(3u, GenMode::Weed);
    int sx = 0, sz = 0, y0 = 0;
    ASSERT_TRUE(Structures::bisonStadiumInfo(gen, sx, sz, y0));
    const StadiumBlocks forward = stadiumStamped(gen, Structures::emitBisonStadium, sx, sz, 44, false);
    const StadiumBlocks backward = stadiumStamped(gen, Structures::emitBisonStadium, sx, sz, 44, true);
    EXPECT_TRUE(forward == backward);

    // Two chests, exactly where the loot lookup finds them.
    const std::vector<glm::ivec3> chests = stadiumChests(forward);
    const std::vector<glm::ivec3> expected = {{sx - 36, y0 + 1, sz - 9}, {sx + 36, y0 + 1, sz + 9}};
    EXPECT_EQ(chests, expected);
    for (const glm::ivec3& c : expected)
        EXPECT_EQ(Structures::lootKindAt(gen, c), LootKind::BisonStadiumChest);
    // The neighbouring cell holds a bed, as the table below shows, so the lookup has to match the
    // exact cell and not just the area.
    EXPECT_NE(Structures::lootKindAt(gen, {sx - 36, y0 + 1, sz - 8}), LootKind::BisonStadiumChest);

    // Pillars only under columns whose surface is at least two below the floor.
    for (int dx : {-38, -19, 0, 19, 38})
        for (int dz : {-28, -14, 0, 14, 28}) {
            // A pillar fills the gap from h + 1 up to y0 - 1. With y0 = 60 and h = 58 that is the
            // single cell 59, and both checks read it; with h = 59 there is no gap, and the
            // emitter must write nothing there.
            const int h = gen.surfaceHeight(sx + dx, sz + dz);
            const BlockId below = stadiumAt(forward, sx + dx, y0 - 1, sz + dz);
            EXPECT_EQ(below, h <= y0 - 2 ? BlockId::StoneBricks : BlockId::Air) << dx << "," << dz;
            if (h <= y0 - 2) {
                EXPECT_EQ(stadiumAt(forward, sx + dx, h + 1, sz + dz), BlockId::StoneBricks);
            }
        }

    // The banner's top row reads left to right from outside (+z face) and inside (mirrored).
    const std::string topRow = "1.1.111.1.1...1.1..1..111.111.111.11.";
    std::string outer, inner;
    // The row has 37 cells, so i runs from 18 left of the centre to 18 right of it. Seen from
    // inside, left and right swap: i = 0 reads sx - 18 outside and sx + 18 inside.
    for (int i = 0; i < static_cast<int>(topRow.size()); ++i) {
        outer += stadiumAt(forward, sx - 18 + i, y0 + 16, sz + 32) == BlockId::Wool ? '1' : '.';
        inner += stadiumAt(forward, sx + 18 - i, y0 + 16, sz + 30) == BlockId::Wool ? '1' : '.';
    }
    EXPECT_EQ(outer, topRow);
    EXPECT_EQ(inner, topRow);

    struct StadiumCellCase {
        int dx, dy, dz;
        BlockId id;
    };
    const StadiumCellCase cells[] = {
        {0, 0, 0, BlockId::SheetMetal},        {1, 0, 0, BlockId::StoneBricks},     {42, 0, 32, BlockId::Air},
        {-2, 1, -2, BlockId::JadeCrystal},     {-1, 1, -2, BlockId::WeedGrass},       {6, 1, 3, BlockId::Wool},
        {-28, 1, 3, BlockId::RedPlaster},      {28, 1, 3, BlockId::BluePlaster},    {7, 1, 3, BlockId::WeedGrass},
        {0, 1, -32, BlockId::Air},             {0, 6, -32, BlockId::StoneBricks},   {39, 19, 29, BlockId::Lumenite},
        {-32, 6, 0, BlockId::YellowPlaster},   {-32, 2, 0, BlockId::Air},           {-32, 12, 6, BlockId::YellowPlaster},
        {-36, 1, -8, BlockId::Bed},            {36, 2, 8, BlockId::Faucet},         {36, 5, 0, BlockId::SheetMetal},
        {0, 10, 31, BlockId::RedPlaster},      {0, 11, 31, BlockId::BluePlaster},   {0, 22, -31, BlockId::RedPlaster},
    };
    for (const StadiumCellCase& c : cells)
        EXPECT_EQ(stadiumAt(forward, sx + c.dx, y0 + c.dy, sz + c.dz), c.id) << c.dx << "," << c.dy << "," << c.dz;
}

TEST(Stadiums, WorldCupStadiumPitchChestsAndShaft)
{
    for (uint32_t seed : {1u, 77u, 5150u}) {
        SCOPED_TRACE(seed);
        WorldGen gen(seed, GenMode::Poop);
        glm::ivec3 at;
        ASSERT_TRUE(Structures::worldCupStadiumLocation(gen, at));
        const int ry = at.y - 1;
        EXPECT_TRUE(ry >= 38 && ry <= 44);
        const StadiumBlocks forward = stadiumStamped(gen, Structures::emitWorldCupStadium, at.x, at.z, 30, false);
        const StadiumBlocks backward = stadiumStamped(gen, Structures::emitWorldCupStadium, at.x, at.z, 30, true);
        EXPECT_TRUE(forward == backward);

        const std::vector<glm::ivec3> expected = {{at.x - 26, ry + 2, at.z}, {at.x + 26, ry + 2, at.z}};
        EXPECT_EQ(stadiumChests(forward), expected);
        for (const glm::ivec3& c : expected)
            EXPECT_EQ(Structures::lootKindAt(gen, c), LootKind::WorldCupStadiumChest);

        EXPECT_EQ(stadiumAt(forward, at.x + 10, ry, at.z + 3), BlockId::ClogTissue);
        EXPECT_EQ(stadiumAt(forward, at.x, ry, at.z + 3), BlockId::Wool);
        EXPECT_EQ(stadiumAt(forward, at.x + 28, ry + 4, at.z), BlockId::CornFurniture);
        EXPECT_EQ(stadiumAt(forward, at.x, ry + 1, at.z - 17), BlockId::SewerPipeTerminal);
        EXPECT_EQ(stadiumAt(forward, at.x, ry + 1, at.z + 17), BlockId::PreFlushPedestal);

        // The shaft: one pipe at ry + 12, open to the surface, capped just above it;
        // over a surface below ry + 11 only the cap is written.
        const int s = gen.surfaceHeight(at.x, at.z);
        // At a surface of 255 the cap would fall at 256, above the last row, so there is no cell
        // to check.
        if (s <= 254) {
            EXPECT_EQ(stadiumAt(forward, at.x, s + 1, at.z), BlockId::SewerPipeTerminal);
        }
        // With ry = 40 and a surface of 62, the pipe is expected at 52 and the cap at 63, with air
        // elsewhere. With a surface of 51 both would fall at 52, and the cap wins.
        for (int y = ry + 12; y <= 255; ++y) {
            BlockId want = BlockId::Air;
            if (y == s + 1)
                want = BlockId::SewerPipeTerminal;
            else if (y == ry + 12 && s + 1 > ry + 12)
                want = BlockId::SewagePipe;
            EXPECT_EQ(stadiumAt(forward, at.x, y, at.z), want) << y << " surface " << s;
        }
    }
}
