/*
 * Builds the chunks of five small worlds, each method writing one chunk from its position and the
 * settings and noises of the shared WorldGen. No state is kept between calls: whatever looks
 * random comes from the seed, a coordinate hash or noise, so chunks can be made in any order and
 * still fit together. The methods write only the blocks they place and rely on the rest of the
 * chunk being empty beforehand. The dungeon is the most involved, since its maze is never stored
 * but worked out again for each column from a rule that gives every cell its parent.
 */
#include "world/gen/SmallWorlds.h"

#include "world/gen/WorldGen.h"

#include "world/Chunk.h"
#include "world/themed/SecondContent.h"
#include "world/gen/GenMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tevak2 {

using gen::floorDiv;

namespace {

constexpr int kSkyblockTreeX = -2;
constexpr int kSkyblockTreeZ = -1;

constexpr int kDungeonCell = 9;
constexpr int kDungeonFloorY = 60;
constexpr int kDungeonWallBottom = 61;
constexpr int kDungeonWallTop = 70;
constexpr uint32_t kDungeonParentSalt = 0xCF90BA50u;
constexpr uint32_t kDungeonBrickSalt = 0xE42C73A8u;
constexpr uint32_t kDungeonChestSalt = 0x4E3AB347u;
constexpr uint32_t kDungeonLockedSalt = 0x9E27B554u;
constexpr int kElementCount = 11;
constexpr uint16_t kFirstElementBrick = 290; // fire_bricks .. ice_bricks

constexpr int kSecondIsland = 36;
constexpr int kSecondRing = 70;

int floorMod(int a, int b)
{
    // Floored division makes the result run from 0 to b - 1 for a positive b, also left of the
    // origin: -1 with b = 9 gives 8.
    return a - b * floorDiv(a, b);
}

struct MazeCell {
    int a;
    int b;
    bool operator==(const MazeCell&) const = default;
};

// One step closer to zero: 3 gives 2 and -3 gives -2. Zero itself would give 1, so the caller must
// rule it out first.
int toward(int n)
{
    return n > 0 ? n - 1 : n + 1;
}

} // namespace

void SmallWorldGenerator::skyblock(Chunk& chunk) const
{
    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;
    // The island and its tree lie within x -4..3 and z -3..3: the four chunks around the origin.
    if (x0 < -16 || x0 > 0 || z0 < -16 || z0 > 0)
        return;

    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx;
            const int z = z0 + lz;
            const int r2 = x * x + z * z;
            // The squared radius grows with height, so the island widens upward from a small base
            // to the grass disc. The largest disc includes (2, 3), since 4 + 9 = 13, but not (3,
            // 3).
            if (r2 <= 5)
                chunk.setBlock(lx, 62, lz, BlockId::Dirt);
            if (r2 <= 9)
                chunk.setBlock(lx, 63, lz, BlockId::Dirt);
            if (r2 <= 13)
                chunk.setBlock(lx, 64, lz, BlockId::Grass);

            const int dx = x - kSkyblockTreeX;
            const int dz = z - kSkyblockTreeZ;
            const int t2 = dx * dx + dz * dz;
            // The trunk ends at 69 and the leaves start at 70, so neither overwrites the other.
            if (dx == 0 && dz == 0)
                for (int y = 65; y <= 69; ++y)
                    chunk.setBlock(lx, y, lz, BlockId::WoodOak);
            if (t2 <= 5)
                chunk.setBlock(lx, 70, lz, BlockId::LeavesOak);
            if (t2 <= 4)
                chunk.setBlock(lx, 71, lz, BlockId::LeavesOak);
            if (std::abs(dx) <= 1 && std::abs(dz) <= 1)
                chunk.setBlock(lx, 72, lz, BlockId::LeavesOak);

            // Both blocks rest on the grass at 64, and neither column is the trunk's, which stands
            // at (-2, -1).
            if (x == 0 && z == 0)
                chunk.setBlock(lx, 65, lz, BlockId::CreativeBatteryBlock);
            if (x == 2 && z == 1)
                chunk.setBlock(lx, 65, lz, BlockId::Chest);
        }
    }
}

void SmallWorldGenerator::skygrid(Chunk& chunk) const
{
    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;
    // The mixed seed is the same for the whole world, so it is worked out once outside the loops.
    const uint32_t seedMix = (wg_.seed_ ^ 0x5A7B61Du) + 0x9E3779B9u;
    // Chunk origins are multiples of 16, so the grid columns sit at local 0, 4, 8 and 12.
    for (int lz = 0; lz < 16; lz += 4) {
        for (int lx = 0; lx < 16; lx += 4) {
            const uint32_t ux = static_cast<uint32_t>(x0 + lx);
            const uint32_t uz = static_cast<uint32_t>(z0 + lz);
            const bool origin = x0 + lx == 0 && z0 + lz == 0;
            // The layers run from y = 4 to y = 248 in steps of four.
            for (uint32_t k = 1; k <= 62; ++k) {
                const int y = static_cast<int>(4 * k);
                // The arithmetic is unsigned on purpose: negative coordinates and overflowing
                // products wrap modulo 2^32, which is well defined, whereas signed overflow would
                // not be.
                uint32_t t = (ux * 374761393u - 286029052u * k) ^ (uz * 668265263u - 1260513988u * k) ^ seedMix;
                t ^= t >> 13;
                t *= 1274126177u;
                t ^= t >> 16;

                BlockId id;
                // One column in 16 gets bedrock at the lowest layer. This case and the origin's
                // grass come before the random pick, so they are not subject to it.
                if (y == 4 && (t & 15u) == 0)
                    id = BlockId::Bedrock;
                else if (origin && y == 64)
                    id = BlockId::Grass; // a safe first foothold
                else {
                    // The ids run from 1 to 447, so id 0 never comes up. The one spawner in that
                    // range is swapped for another block.
                    id = static_cast<BlockId>(1u + t % 447u);
                    if (id == BlockId::CornGuardSpawner)
                        id = BlockId::CombustionChamber;
                }
                chunk.setBlock(lx, y, lz, id);
            }
        }
    }
}

void SmallWorldGenerator::superflat(Chunk& chunk) const
{
    // The bottom of the next layer. It climbs by each layer's count, and the fill stops at 256:
    // with counts 1, 3 and 300 the third layer starts at 4 and is cut at 256.
    int y = 0;
    for (const SuperflatLayer& layer : wg_.superflat_.layers) {
        if (y >= 256)
            break;
        const int top = std::min(y + static_cast<int>(layer.count), 256);
        // An id past the block table (a hand-edited configuration) stays empty like air.
        const bool fill = layer.block != BlockId::Air && static_cast<int>(layer.block) < kBlockCount;
        if (fill) {
            for (int yy = y; yy < top; ++yy)
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx)
                        chunk.setBlock(lx, yy, lz, layer.block);
        }
        // The height advances for an unfilled layer too, so an air layer leaves a gap of its full
        // thickness.
        y += layer.count;
    }
}

void SmallWorldGenerator::dungeon(Chunk& chunk) const
{
    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;
    // The seed alone picks the element, 0 to 10, so a whole dungeon shares it. The block state
    // stored on the floor and the gate is that number plus one.
    const int element = static_cast<int>(wg_.seed_ % kElementCount);
    const uint8_t elementState = static_cast<uint8_t>(element + 1);

    // Every cell but the origin's has one parent, so the passages form a tree
    // rooted at the origin; the row b = 0 and column a = 0 run straight.
    auto parent = [&](MazeCell c) -> MazeCell {
        // Must be called only for a cell other than the origin, which hasParent checks. Each step
        // lowers |a| + |b| by one, so every chain ends at the origin: (2, -1) may go to (2, 0),
        // then (1, 0), then (0, 0).
        if (c.a == 0)
            return {0, toward(c.b)};
        if (c.b == 0)
            return {toward(c.a), 0};
        if (wg_.cellHash(c.a, c.b, kDungeonParentSalt) & 1u)
            return {c.a, toward(c.b)};
        return {toward(c.a), c.b};
    };
    auto hasParent = [](MazeCell c) { return c.a != 0 || c.b != 0; };
    // The test is symmetric, so the two cells on either side of a border reach the same answer and
    // an opening never meets a wall halfway.
    auto joined = [&](MazeCell p, MazeCell q) {
        return (hasParent(p) && parent(p) == q) || (hasParent(q) && parent(q) == p);
    };

    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx;
            const int z = z0 + lz;
            chunk.setBlock(lx, 59, lz, BlockId::DungeonFloor);
            chunk.setBlock(lx, kDungeonFloorY, lz, BlockId::DungeonFloor);
            chunk.setBlockState(lx, kDungeonFloorY, lz, elementState);

            const MazeCell cell{floorDiv(x, kDungeonCell), floorDiv(z, kDungeonCell)};
            const int u = floorMod(x, kDungeonCell);
            const int v = floorMod(z, kDungeonCell);

            // A cell is nine blocks wide: positions 0 to 2 and 6 to 8 are wall bands, and 3 to 5
            // form the passage. A band opens where the cell is joined to the neighbour on that
            // side; between unjoined cells the two bands make a wall six blocks thick.
            bool wall = (u <= 2 && !joined(cell, {cell.a - 1, cell.b}))
                     || (u >= 6 && !joined(cell, {cell.a + 1, cell.b}))
                     || (v <= 2 && !joined(cell, {cell.a, cell.b - 1}))
                     || (v >= 6 && !joined(cell, {cell.a, cell.b + 1}));
            // A clearing in front of the gate.
            if (x >= -2 && x <= 2 && z >= -2 && z <= 10)
                wall = false;

            if (wall) {
                int kind = element;
                // The last element has no single brick: each wall column draws one of the first
                // ten by its hash. Other elements use their own brick throughout, so element 3
                // gives id 293.
                if (element == kElementCount - 1)
                    kind = static_cast<int>(wg_.cellHash(x, z, kDungeonBrickSalt) % 10u);
                const BlockId brick = static_cast<BlockId>(kFirstElementBrick + kind);
                for (int y = kDungeonWallBottom; y <= kDungeonWallTop; ++y)
                    chunk.setBlock(lx, y, lz, brick);
            }

            // The origin lies in the clearing, so no wall column was written here before the gate.
            if (x == 0 && z == 0) {
                chunk.setBlock(lx, kDungeonWallBottom, lz, BlockId::DungeonGate);
                chunk.setBlockState(lx, kDungeonWallBottom, lz, elementState);
            }

            // Position (4, 4) is the middle of the cell, inside the passage and clear of the wall
            // bands. About one cell in 19 has a chest, and about one in 75 of those is locked.
            if (u == 4 && v == 4 && wg_.cellHash(cell.a, cell.b, kDungeonChestSalt) % 19u == 0) {
                const bool locked = wg_.cellHash(cell.a, cell.b, kDungeonLockedSalt) % 75u == 0;
                chunk.setBlock(lx, kDungeonWallBottom, lz, locked ? BlockId::LockedElementalChest : BlockId::Chest);
            }
        }
    }
}

void SmallWorldGenerator::second(Chunk& chunk) const
{
    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx;
            const int z = z0 + lz;
            const double dx = static_cast<double>(x);
            const double dz = static_cast<double>(z);
            // The squares are summed in double, because far from the origin they would overflow an
            // int and lose digits in a float.
            const float g = static_cast<float>(std::sqrt(dx * dx + dz * dz));
            const float fx = static_cast<float>(x);
            const float fz = static_cast<float>(z);

            if (g < static_cast<float>(kSecondIsland)) {
                // A lens that thins toward its rim.
                const float t = (static_cast<float>(kSecondIsland) - g) / static_cast<float>(kSecondIsland);
                // The noise shifts both faces by the same amount, so it bends the island without
                // changing its thickness. That thickness is 13 at the centre, from 51 to 64, and
                // approaches 4 at the rim, from 54 to 58.
                const float m = 4.0f * wg_.detailNoise_.sample(fx, fz);
                const float low = 54.0f - 3.0f * t + m;
                const float high = 58.0f + 6.0f * t + m;
                for (int y = 40; y <= 80; ++y) {
                    const float fy = static_cast<float>(y);
                    if (fy >= low && fy <= high)
                        chunk.setBlock(lx, y, lz, BlockId::SecondStone);
                }
            } else if (g > static_cast<float>(kSecondRing)) {
                // From distance 36 to 70 nothing is placed, which leaves a gap of void around the
                // island. Beyond it, stone appears only where the 3D noise is high, as separate
                // lumps between y = 40 and 80.
                for (int y = 40; y <= 80; ++y)
                    if (wg_.cavernNoise_.sample(0.8f * fx, 0.8f * static_cast<float>(y), 0.8f * fz) > 0.58f)
                        chunk.setBlock(lx, y, lz, BlockId::SecondStone);
            }
        }
    }
    // Runs last, so it receives a chunk whose stone is already in place.
    SecondContent::generateChunk(chunk, wg_.seed_);
}

} // namespace tevak2
