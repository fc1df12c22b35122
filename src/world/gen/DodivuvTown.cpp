// The story town's blocks: the buildings, and the stamp that writes the
// ground, roads, river, walls, buildings and fixtures into one chunk. Runs on
// the generation workers: constant tables only, no allocation.

#include "world/gen/Dodivuv.h"

#include "util/Numeric.h"
#include "world/Chunk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tevak2::Dodivuv {
namespace {

using TownBlock = BlockId;

// Applies objective clearance before passing a building's cell on.
class ClearedSink final : public CellSink {
public:
    explicit ClearedSink(CellSink& out) : out_(out) {}
    void put(int x, int y, int z, BlockId block) override
    {
        // Cells in the clearance are dropped without a report, so emitters can draw whole shapes
        // and need not know the objectives. The refuge hall at (136, -14) has an objective at its
        // own centre, so its table and benches never reach the wrapped sink.
        if (!objectiveClearance(x, y, z))
            out_.put(x, y, z, block);
    }

private:
    CellSink& out_;
};

bool townStyle(const Building& b)
{
    return b.settlement == 0 || b.settlement == 4;
}

bool towerKind(const Building& b)
{
    return b.kind == 2 || b.kind == 9;
}

// Fills the floor at l 0 and above it draws only the wall ring, minus a doorway 3 wide and 3 high
// in the +z wall. Cells inside the ring are not written, so the stamper's rooms are the air that
// groundColumn left there.
void emitShell(const Building& b, CellSink& put)
{
    const bool town = townStyle(b);
    const TownBlock floor = town ? TownBlock::StoneBricks : TownBlock::Planks;
    const TownBlock frame = town ? TownBlock::StoneBricks : (b.settlement == 3 ? TownBlock::WoodSpruce : TownBlock::WoodOak);
    const TownBlock fill = town ? TownBlock::Wool : (b.kind == 6 ? TownBlock::Cobblestone : TownBlock::Planks);
    for (int dz = -b.halfDepth; dz <= b.halfDepth; ++dz)
        for (int dx = -b.halfWidth; dx <= b.halfWidth; ++dx)
            for (int l = 0; l <= b.height; ++l) {
                const int x = b.x + dx, y = groundY + l, z = b.z + dz;
                if (l == 0) {
                    put.put(x, y, z, floor);
                    continue;
                }
                const bool wallX = std::abs(dx) == b.halfWidth;
                const bool wallZ = std::abs(dz) == b.halfDepth;
                if (!wallX && !wallZ)
                    continue;
                if (dz == b.halfDepth && std::abs(dx) <= 1 && l <= 3)
                    continue;
                const bool corner = wallX && wallZ;
                if (b.kind == 3) {
                    if (corner)
                        put.put(x, y, z, frame);
                    continue;
                }
                // Opens three rows near the tower's top, l height - 4 to height - 2, and keeps the
                // corners: rows 13 to 15 for the tower of height 17. emitTowerTop puts the gold
                // block of a kind 2 tower in the same three rows.
                if (towerKind(b) && !corner && l > b.height - 5 && l < b.height - 1)
                    continue;
                if (corner || l == 1 || l == b.height)
                    put.put(x, y, z, frame);
                else if ((l == 2 || l == 3) && (std::abs(dx) % 5 == 2 || std::abs(dz) % 5 == 2))
                    put.put(x, y, z, TownBlock::Glass);
                else
                    put.put(x, y, z, fill);
            }
}

void emitTowerTop(const Building& b, CellSink& put)
{
    // Each layer is one block narrower per side than the one below: half-width 4 gives 5, 4, 3, 2,
    // 1. Layer 0 lies in the top wall row and replaces it. Layer 4 ends at 86 + height and the
    // gold spire starts right above it, so a new layer count means moving the spire too.
    for (int j = 0; j <= 4; ++j) {
        const int y = groundY + b.height + j;
        for (int dz = -(b.halfDepth + 1 - j); dz <= b.halfDepth + 1 - j; ++dz)
            for (int dx = -(b.halfWidth + 1 - j); dx <= b.halfWidth + 1 - j; ++dx)
                put.put(b.x + dx, y, b.z + dz, j == 0 ? TownBlock::StoneBricks : TownBlock::BlockCharcoal);
    }
    for (int y = 87 + b.height; y <= 89 + b.height; ++y)
        put.put(b.x, y, b.z, TownBlock::BlockOfGold);
    if (b.kind != 2)
        return;
    for (int a = -1; a <= 1; ++a)
        for (int c = -1; c <= 1; ++c)
            for (int y = groundY + b.height - 4; y <= groundY + b.height - 2; ++y)
                put.put(b.x + a, y, b.z + c, TownBlock::BlockOfGold);
    if (b.height > 3)
        for (int y = 83; y <= groundY + b.height - 3; ++y)
            put.put(b.x + 3, y, b.z + 2, TownBlock::Fence);
}

void emitGableRoof(const Building& b, CellSink& put)
{
    const TownBlock gable = townStyle(b) ? TownBlock::Wool : TownBlock::Planks;
    for (int dx = -b.halfWidth - 1; dx <= b.halfWidth + 1; ++dx) {
        // The ridge runs along z and the roof rises one block for two columns. With half-width 5,
        // dx 0 has span 7 and n 3, dx 5 has n 1, and the overhang at dx 6 has n 0. The cap of 6
        // would flatten roofs from half-width 12; the widest table entry is 11.
        const int span = b.halfWidth - std::abs(dx) + 2;
        const int n = std::min(span / 2, 6);
        TownBlock roof = TownBlock::WoodSpruce;
        if (b.kind == 3)
            roof = (dx / 2) % 2 != 0 ? TownBlock::Wool : TownBlock::SulfurSand;
        for (int dz = -b.halfDepth - 1; dz <= b.halfDepth + 1; ++dz)
            put.put(b.x + dx, groundY + b.height + n, b.z + dz, roof);
        if (span > 1)
            for (int l = 0; l <= std::max(n, 1) - 1; ++l) {
                put.put(b.x + dx, groundY + b.height + l, b.z - b.halfDepth, gable);
                put.put(b.x + dx, groundY + b.height + l, b.z + b.halfDepth, gable);
            }
    }
}

void emitPorchOrChimney(const Building& b, CellSink& put)
{
    if (townStyle(b)) {
        if (b.kind == 3)
            return;
        // Pillars and canopy stand at fixed heights, whatever the building's height. The canopy
        // starts in the front wall's own row and replaces wall cells there; the band drawn after
        // it wins where height 6 puts it at 87 as well.
        for (int y = 83; y <= 86; ++y) {
            put.put(b.x - 3, y, b.z + b.halfDepth + 2, TownBlock::StoneBricks);
            put.put(b.x + 3, y, b.z + b.halfDepth + 2, TownBlock::StoneBricks);
        }
        for (int x = b.x - 4; x <= b.x + 4; ++x)
            for (int z = b.z + b.halfDepth; z <= b.z + b.halfDepth + 3; ++z)
                put.put(x, 87, z, TownBlock::BlockOfGold);
        for (int dx = -b.halfWidth; dx <= b.halfWidth; ++dx)
            put.put(b.x + dx, 81 + b.height, b.z + b.halfDepth, TownBlock::SulfurSand);
        return;
    }
    for (int y = 83; y <= 87 + b.height; ++y)
        put.put(b.x + b.halfWidth - 2, y, b.z - b.halfDepth + 2, TownBlock::Cobblestone);
    put.put(b.x + b.halfWidth - 3, 83, b.z - b.halfDepth + 2, TownBlock::Furnace);
}

void emitBackWall(const Building& b, CellSink& put)
{
    // Works along the inner face of the back wall, one item for three blocks: half-width 9 gives
    // dx -7, -4, -1, 2 and 5. The chimney and its furnace stand one row further in, so they stay
    // clear of it.
    const int z = b.z - b.halfDepth + 1;
    for (int dx = -b.halfWidth + 2; dx <= b.halfWidth - 2; dx += 3) {
        const int x = b.x + dx;
        if (b.kind == 1) {
            for (int y = 83; y <= 85; ++y)
                put.put(x, y, z, TownBlock::Bookshelf);
        } else if (b.kind == 7) {
            put.put(x, 83, z, TownBlock::HayBale);
            put.put(x, 84, z, TownBlock::HayBale);
        } else {
            put.put(x, 83, z, TownBlock::Wool);
        }
    }
}

void emitFurniture(const Building& b, CellSink& put)
{
    for (int x = b.x - 2; x <= b.x + 2; ++x)
        put.put(x, 84, b.z, TownBlock::Planks);
    put.put(b.x - 2, 83, b.z, TownBlock::Fence);
    put.put(b.x + 2, 83, b.z, TownBlock::Fence);
    for (int x = b.x - 2; x <= b.x + 2; ++x) {
        put.put(x, 83, b.z - 2, TownBlock::Planks);
        put.put(x, 83, b.z + 2, TownBlock::Planks);
    }
    put.put(b.x - b.halfWidth + 1, 83, b.z + b.halfDepth - 2, TownBlock::CraftingTable);
    put.put(b.x + b.halfWidth - 1, 85, b.z, TownBlock::Torch);
}

void emitPalace(const Building& b, CellSink& put)
{
    // The platform leaves out |dx| up to 4 for dz -2 to 0, where emitFurniture has just put the
    // table and one bench. It is drawn later, so without the gap it would overwrite the table legs
    // and that bench.
    for (int dz = -5; dz <= 0; ++dz)
        for (int dx = -7; dx <= 7; ++dx)
            if (std::abs(dx) > 4 || dz < -2)
                put.put(b.x + dx, 83, b.z + dz, TownBlock::SulfurSand);
    for (int x = b.x - 1; x <= b.x + 1; ++x)
        for (int y = 83; y <= 86; ++y)
            put.put(x, y, b.z - b.halfDepth + 2, TownBlock::BlockOfGold);
}

void emitKiln(const Building& b, CellSink& put)
{
    for (int dz = -4; dz <= 4; ++dz)
        for (int dx = -4; dx <= 4; ++dx) {
            // Keeps the ring with squared radius 8 to 16: (2, 2) and (4, 0) belong to it, (2, 1)
            // is the hollow inside and (3, 3) lies outside. The opening faces +z like the
            // building's door. Running after emitFurniture, the ring replaces the four bench ends,
            // which lie at (2, 2) and its mirror cells.
            const int r2 = dx * dx + dz * dz;
            if (r2 < 8 || r2 > 16)
                continue;
            for (int l = 1; l <= 5; ++l) {
                if (dz >= 2 && std::abs(dx) <= 1 && l <= 2)
                    continue;
                put.put(b.x + dx, groundY + l, b.z + dz, TownBlock::Cobblestone);
            }
        }
    put.put(b.x, 83, b.z, TownBlock::Furnace);
}

// Writes into one chunk: world coordinates, cells outside the chunk or below
// y 1 dropped.
class ChunkPut final : public CellSink {
public:
    explicit ChunkPut(Chunk& chunk) : chunk_(chunk), x0_(chunk.pos().x * 16), z0_(chunk.pos().z * 16) {}
    void put(int x, int y, int z, BlockId block) override
    {
        // This clipping lets stampers draw whole shapes in world coordinates: two chunks that
        // share a shape run the same loops and keep their own parts, so the seam fits.
        if (x < x0_ || x >= x0_ + 16 || z < z0_ || z >= z0_ + 16 || y < 1 || y > 255)
            return;
        chunk_.setBlock(x - x0_, y, z - z0_, block);
    }
    // The same with objective clearance.
    void placed(int x, int y, int z, BlockId block)
    {
        if (!objectiveClearance(x, y, z))
            put(x, y, z, block);
    }
    int x0() const { return x0_; }
    int z0() const { return z0_; }
    bool touches(int xMin, int xMax, int zMin, int zMax) const
    {
        return xMax >= x0_ && xMin < x0_ + 16 && zMax >= z0_ && zMin < z0_ + 16;
    }

private:
    Chunk& chunk_;
    int x0_, z0_;
};

// Must stay the same curve as the river in surfaceY, or the water and gravel placed here drift
// away from the bed.
float riverDistance(int x, int z)
{
    return std::fabs(static_cast<float>(x) - (196.0f + 7.0f * std::sin(0.038f * static_cast<float>(z))));
}

bool nearTargetBoth(int x, int z, float reach)
{
    for (int k = 0; k < kStageCount; ++k) {
        const TargetColumn t = targetColumn(k);
        if (std::fabs(static_cast<float>(x) - t.x) <= reach && std::fabs(static_cast<float>(z) - t.z) <= reach)
            return true;
    }
    return false;
}

bool nearSpawn(int x, int z)
{
    return std::fabs(static_cast<float>(x) - 0.5f) <= 3.0f && std::fabs(static_cast<float>(z) - 34.5f) <= 3.0f;
}

bool townInterior(int x, int z)
{
    return x >= -33 && x <= 33 && z >= -23 && z <= 19;
}

bool refugeYard(int x, int z)
{
    return std::abs(x - 136) < 14 && std::abs(z) < 9;
}

// The foot is fixed at 83, not taken from surfaceY. merlonCoord is the coordinate that runs along
// the wall; wall corners are drawn twice, and both passes agree because 48 and 64 are multiples of
// 4.
void wallColumn(ChunkPut& put, int x, int z, int merlonCoord)
{
    for (int y = 83; y <= 87; ++y)
        put.put(x, y, z, TownBlock::StoneBricks);
    if (merlonCoord % 4 == 0)
        put.put(x, 88, z, TownBlock::StoneBricks);
}

void groundColumn(ChunkPut& put, int x, int z)
{
    const int s = surfaceY(x, z);
    const float r = riverDistance(x, z);
    const float d = roadDistance(x, z);
    // Clears everything above the new surface first, natural hills and plants included, then lays
    // 3 stone, 2 dirt and a top block. What lies below s - 5 stays as generated.
    for (int y = s + 1; y <= 255; ++y)
        put.put(x, y, z, TownBlock::Air);
    for (int y = s - 5; y <= s - 3; ++y)
        put.put(x, y, z, TownBlock::Stone);
    put.put(x, s - 2, z, TownBlock::Dirt);
    put.put(x, s - 1, z, TownBlock::Dirt);
    put.put(x, s, z, s > 90 ? TownBlock::Stone : (r < 10.0f && x >= 66 ? TownBlock::Gravel : TownBlock::Grass));
    if (r < 7.0f && s <= 79)
        for (int y = s + 1; y <= 80; ++y)
            put.put(x, y, z, TownBlock::Water);
    // From here on later puts win: paving replaces grass, the gravel path replaces paving, and a
    // building's floor, stamped afterwards, replaces the path under its door.
    if (r >= 9.0f) {
        const bool pattern = (x + z) % 7 == 0;
        if (townInterior(x, z)) {
            if (z == -23 || z == 19 || std::abs(x) == 33)
                put.put(x, s, z, TownBlock::SulfurSand);
            else if (d <= 2.5f || pattern)
                put.put(x, s, z, TownBlock::StoneBricks);
            else
                put.put(x, s, z, TownBlock::Cobblestone);
        } else if (d <= 2.5f) {
            put.put(x, s, z, TownBlock::StoneBricks);
        } else if (refugeYard(x, z)) {
            put.put(x, s, z, pattern ? TownBlock::StoneBricks : TownBlock::Cobblestone);
        }
    }
    // Paths need ground at exactly 82. Apart from the fixed strip they are 3 wide, as the doorway
    // is, and run from a building's front wall to 7 blocks beyond it.
    if (r >= 9.0f && s == groundY) {
        bool path = x >= -18 && x <= -10 && z >= 19 && z <= 30;
        for (int i = 0; i < kBuildingCount && !path; ++i) {
            const Building& b = building(i);
            path = std::abs(x - b.x) <= 1 && z >= b.z + b.halfDepth && z <= b.z + b.halfDepth + 7;
        }
        if (path)
            put.put(x, groundY, z, TownBlock::Gravel);
    }
    bool wild = !townInterior(x, z) && !refugeYard(x, z) && r > 12.0f && d > 6.0f && !nearTargetBoth(x, z, 4.0f) &&
                !nearSpawn(x, z);
    for (int i = 0; i < kBuildingCount && wild; ++i) {
        const Building& b = building(i);
        wild = std::abs(x - b.x) > b.halfWidth + 4 || std::abs(z - b.z) > b.halfDepth + 4;
    }
    if (wild) {
        // The hash uses only world coordinates, so the plants do not depend on the chunk, and
        // unsigned arithmetic lets negative coordinates wrap in a defined way. Where both tests
        // hit, at multiples of 53 * 173 = 9169, the flower replaces the grass.
        const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
        if (h % 53u == 0)
            put.put(x, s + 1, z, TownBlock::TallGrass);
        if (h % 173u == 0)
            put.put(x, s + 1, z, TownBlock::Flower);
    }
    // The gap at x 64 with |z| below 6 is 11 columns wide and lets the road out. The wall has to
    // follow the clearing at the top of this function, which would erase it.
    if ((x == 64 || x == -48) && std::abs(z) <= 48 && !(x == 64 && std::abs(z) < 6))
        wallColumn(put, x, z, z);
    if (std::abs(z) == 48 && x >= -48 && x <= 64)
        wallColumn(put, x, z, x);
}

void stampBridge(ChunkPut& put)
{
    for (int x = 180; x <= 213; ++x)
        for (int z = -4; z <= 4; ++z) {
            put.put(x, groundY, z, TownBlock::StoneBricks);
            if (std::abs(z) == 4) {
                put.put(x, 83, z, TownBlock::StoneBricks);
                if (x % 4 == 0)
                    put.put(x, 84, z, TownBlock::StoneBricks);
            }
            if (std::abs(z) >= 3) {
                // a is 0 at both ends and 4 near the middle, so the side walls reach down to 80 at
                // x 180 and 213, and to 76, the height of the river bed, at x 196.
                const int a = static_cast<int>(std::round(4.0f * std::sin(static_cast<float>(x - 180) * kPi / 33.0f)));
                for (int y = 80 - a; y <= 81; ++y)
                    put.put(x, y, z, TownBlock::StoneBricks);
            }
        }
}

void stampSquare(ChunkPut& put)
{
    for (int dz = -5; dz <= 5; ++dz)
        for (int dx = -5; dx <= 5; ++dx) {
            const int r2 = dx * dx + dz * dz;
            if (r2 > 25)
                continue;
            const int x = -13 + dx, z = -3 + dz;
            put.put(x, groundY, z, r2 < 17 ? TownBlock::Water : TownBlock::StoneBricks);
            if (r2 >= 17)
                put.placed(x, 83, z, TownBlock::StoneBricks);
        }
    for (int y = 83; y <= 85; ++y)
        put.placed(-13, y, -3, TownBlock::StoneBricks);
    put.placed(-13, 86, -3, TownBlock::Lumenite);

    for (int side : {-1, 1})
        for (int z = 23; z <= 34; ++z)
            for (int ax = 23; ax <= 27; ++ax) {
                const int x = side * ax;
                put.put(x, groundY, z, TownBlock::Grass);
                if (ax == 23 || ax == 27 || z == 23 || z == 34)
                    put.placed(x, 83, z, TownBlock::LeavesOak);
                else if ((z + ax - 23) % 3 == 0)
                    put.placed(x, 83, z, TownBlock::Flower);
            }

    // The bench at tz - 2 lies 3 blocks from an objective column, (-14, 24) and (136, 0), one more
    // than the clearance. Moving a table one block closer would make part of that bench disappear.
    for (const auto& [tx, tz] : {std::pair{-14, 29}, std::pair{136, 5}}) {
        for (int x = tx - 5; x <= tx + 5; ++x) {
            put.placed(x, 84, tz, TownBlock::Planks);
            put.placed(x, 83, tz - 2, TownBlock::Planks);
            put.placed(x, 83, tz + 2, TownBlock::Planks);
        }
        put.placed(tx - 5, 83, tz, TownBlock::Fence);
        put.placed(tx + 5, 83, tz, TownBlock::Fence);
    }

    for (const auto& [tx, tz] : {std::pair{-38, 31}, std::pair{38, 33}, std::pair{14, 29}, std::pair{-38, -40}}) {
        for (int y = 83; y <= 88; ++y)
            put.placed(tx, y, tz, TownBlock::WoodBirch);
        // The ball of leaves spans y 86 to 90 and is placed after the trunk, so the trunk's upper
        // three blocks become leaves and 83 to 85 stay wood.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dz = -2; dz <= 2; ++dz)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx * dx + dy * dy + dz * dz <= 7)
                        put.placed(tx + dx, 88 + dy, tz + dz, TownBlock::LeavesBirch);
    }

    for (const auto& [lx, lz] : {std::pair{-6, 20}, std::pair{6, 20}, std::pair{-6, 35}, std::pair{6, 35},
                                std::pair{34, 0}, std::pair{49, 0}}) {
        for (int y = 83; y <= 86; ++y)
            put.placed(lx, y, lz, TownBlock::Fence);
        put.placed(lx, 87, lz, TownBlock::Lumenite);
        put.placed(lx, 88, lz, TownBlock::BlockCharcoal);
    }

    for (int x = -16; x <= -10; ++x) {
        put.placed(x, 83, -12, TownBlock::Planks);
        put.placed(x, 84, -13, TownBlock::Planks);
        put.placed(x, 83, 7, TownBlock::Planks);
        put.placed(x, 84, 8, TownBlock::Planks);
    }

    for (int z : {-7, 7}) {
        for (int x : {62, 64}) {
            put.placed(x, 85, z, TownBlock::BlockOfGold);
            for (int y = 86; y <= 89; ++y)
                put.placed(x, y, z, TownBlock::Wool);
        }
        for (int y = 85; y <= 89; ++y)
            put.placed(63, y, z, TownBlock::BlockOfGold);
    }
}

void stampSettlements(ChunkPut& put)
{
    put.placed(125, 83, -7, TownBlock::CraftingTable);
    put.placed(127, 83, -7, TownBlock::Furnace);
    put.placed(146, 83, 5, TownBlock::CampfireLit);

    for (int y = 83; y <= 86; ++y) {
        put.placed(111, y, 28, TownBlock::WoodOak);
        put.placed(122, y, 28, TownBlock::WoodOak);
    }
    for (int x = 111; x <= 122; ++x) {
        put.placed(x, 86, 28, TownBlock::Fence);
        if (x % 3 == 0)
            put.placed(x, 85, 28, TownBlock::Wool);
    }

    for (int x = std::max(263, put.x0()); x <= std::min(283, put.x0() + 15); ++x)
        for (int z = std::max(17, put.z0()); z <= std::min(39, put.z0() + 15); ++z) {
            // The lane through the field, z 30 to 32, is written with put and comes before the
            // objective test, so it runs unbroken past the objective at (270, 31).
            if (std::abs(z - 31) <= 1) {
                put.put(x, groundY, z, TownBlock::StoneBricks);
                put.put(x, 83, z, TownBlock::Air);
                continue;
            }
            if (nearTargetBoth(x, z, 3.0f) || nearSpawn(x, z))
                continue;
            const int s = surfaceY(x, z);
            put.placed(x, s, z, x % 5 == 0 ? TownBlock::Water : TownBlock::Dirt);
            if (x % 5 != 0 && z % 2 == 0)
                put.placed(x, s + 1, z, TownBlock::SweetPotatoCrop2);
            if (x == 283 || z == 17 || z == 39 || (x == 263 && std::abs(z - 31) > 2))
                put.placed(x, s + 1, z, TownBlock::Fence);
        }

    // These stand 3 blocks along z from the objectives (271, -58), (270, 31) and (209, 12), just
    // outside the clearance of 2, so table, shelf and posts come out whole.
    for (const auto& [sx, sz] : {std::pair{271, -61}, std::pair{270, 28}, std::pair{209, 15}}) {
        const int sy = 83;
        put.placed(sx, sy, sz, TownBlock::CraftingTable);
        put.placed(sx - 2, sy, sz, TownBlock::Bookshelf);
        for (int y = sy; y <= sy + 3; ++y) {
            put.placed(sx - 3, y, sz, TownBlock::WoodOak);
            put.placed(sx + 3, y, sz, TownBlock::WoodOak);
        }
        for (int x = sx - 4; x <= sx + 4; ++x)
            for (int z = sz - 1; z <= sz + 2; ++z)
                put.placed(x, sy + 4, z, TownBlock::WoodSpruce);
    }

    for (const auto& [lx, lz] : {std::pair{64, 6}, std::pair{92, 11}, std::pair{114, 6}, std::pair{136, 6},
                                std::pair{164, 2}, std::pair{182, 6}, std::pair{211, 6}, std::pair{235, 6},
                                std::pair{252, -60}}) {
        for (int y = 83; y <= 86; ++y)
            put.placed(lx, y, lz, TownBlock::Fence);
        put.placed(lx, 87, lz, TownBlock::Lumenite);
    }
}

void stampForest(ChunkPut& put)
{
    for (int j = 0; j <= 8; ++j)
        for (int i = 0; i <= 18; ++i) {
            // A 9 x 19 grid, shifted by amounts taken from the other axis. Adding 80 and 72 keeps
            // the remainders from going negative: a -70 and c -61 give x -61 + 3 = -58 and z -70 +
            // 1 = -69. Positions go no further than x 287 and z 70, so crowns of reach 3 stay
            // within the core box.
            const int a = -70 + 17 * j;
            const int c = -61 + 19 * i;
            const int x = c + (a + 80) % 7;
            const int z = a + (c + 72) % 5;
            // The margin of 4 covers the crown's reach of 3. The tests that follow use the tree's
            // own position, not the chunk's, so chunks sharing a crown agree on whether the tree
            // exists.
            if (!put.touches(x - 4, x + 4, z - 4, z + 4))
                continue;
            if (!(x > 65 || (x <= -36 && std::abs(z) >= 37)))
                continue;
            bool clear = true;
            for (int k = 0; k < kBuildingCount && clear; ++k) {
                const Building& b = building(k);
                clear = std::abs(x - b.x) > b.halfWidth + 7 || std::abs(z - b.z) > b.halfDepth + 7;
            }
            if (!clear || roadDistance(x, z) < 10.0f || riverDistance(x, z) < 11.0f || nearTargetBoth(x, z, 8.0f) ||
                nearSpawn(x, z) || (x > 260 && z > 10 && z < 42))
                continue;
            const int s = surfaceY(x, z);
            const int n = 5 + std::abs(c + a) % 3;
            for (int y = s + 1; y <= s + n; ++y)
                put.put(x, y, z, TownBlock::WoodOak);
            // Counting dy twice flattens the crown: it reaches 3 blocks out at its middle and 2 at
            // its top and bottom. Leaves come after the trunk and replace its top three blocks.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dz = -3; dz <= 3; ++dz)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (dx * dx + 2 * dy * dy + dz * dz <= 12)
                            put.put(x + dx, s + n + dy, z + dz, TownBlock::LeavesOak);
        }
}

} // namespace

void buildingCells(const Building& b, CellSink& out)
{
    // A sink may get the same cell more than once, such as the top wall row and then the gable.
    // The stamper keeps the last block written, so the order of these calls is part of the result.
    ClearedSink put(out);
    emitShell(b, put);
    if (towerKind(b)) {
        emitTowerTop(b, put);
    } else {
        emitGableRoof(b, put);
        emitPorchOrChimney(b, put);
    }
    emitBackWall(b, put);
    if (towerKind(b) || b.kind == 1)
        return;
    emitFurniture(b, put);
    if (b.kind == 0)
        emitPalace(b, put);
    if (b.kind == 6)
        emitKiln(b, put);
}

void stamp(Chunk& chunk)
{
    ChunkPut put(chunk);
    const int x0 = put.x0(), z0 = put.z0();
    // Lets through chunks whose area meets the core box: x0 -87 would still reach x -72. For z one
    // end inside is enough, since 16 columns cannot span the box's 161.
    if (x0 < -87 || x0 > 292 || !(std::abs(z0) <= 80 || std::abs(z0 + 15) <= 80))
        return;
    // Ground must be finished first, because groundColumn clears up to y 255 and would wipe what
    // stands there. Columns outside the core box keep their natural ground.
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx)
            if (core(x0 + lx, z0 + lz))
                groundColumn(put, x0 + lx, z0 + lz);
    for (int i = 0; i < kBuildingCount; ++i) {
        const Building& b = building(i);
        // The margin of 4 covers the porch, which reaches 3 past the front wall, and the roof
        // overhang of 1.
        if (put.touches(b.x - b.halfWidth - 4, b.x + b.halfWidth + 4, b.z - b.halfDepth - 4, b.z + b.halfDepth + 4))
            buildingCells(b, put);
    }
    stampBridge(put);
    stampSquare(put);
    stampSettlements(put);
    stampForest(put);
}

} // namespace tevak2::Dodivuv
