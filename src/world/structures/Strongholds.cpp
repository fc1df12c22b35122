// The Scatling world's stronghold: great hall, portal room, libraries, fountain,
// treasuries and corner rooms on one floor level, twelve chests in all.

#include "world/structures/LandmarkRules.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tevak2 {

namespace {

// Finds the stronghold cells near a chunk and builds each valid one from a table of rooms, a set
// of corridors and then the furnishings. The builder carries the writer, the hall centre and the
// floor level, and the steps place everything as offsets from these. Rooms are solid boxes
// hollowed with air, corridors are driven through them, and the fittings come last because a
// corridor clears or replaces whatever lies in its path. Boxes and corridors that miss the chunk
// are skipped early, while smaller pieces rely on the writer's clipping.
int strongholdFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

// dx and dz lead from the hall centre to the room centre. hx and hz are half sizes, so a room is 2
// * hx + 1 cells wide with its walls included, and h is the height of the ceiling above the floor:
// the first entry is 49 by 37 cells with its ceiling at Y0 + 14.
struct StrongholdRoom {
    int dx, dz, hx, hz, h;
    BlockId floor, wall, ceiling;
};

// No two of these boxes overlap each other or the corner rooms, so their order is free. A new or
// larger entry has to keep that, or the later box would overwrite part of the earlier one.
constexpr StrongholdRoom kStrongholdRooms[] = {
    {0, 0, 24, 18, 14, BlockId::StoneBricks, BlockId::SecondStone, BlockId::Cobblestone}, // great hall
    {48, 0, 16, 16, 10, BlockId::SecondStone, BlockId::StoneBricks, BlockId::SecondStone}, // portal room
    {-44, -32, 18, 11, 10, BlockId::Planks, BlockId::Bookshelf, BlockId::WoodOak},         // library
    {-44, 32, 18, 11, 10, BlockId::Planks, BlockId::Bookshelf, BlockId::WoodOak},          // library
    {-54, 0, 14, 14, 12, BlockId::Stone, BlockId::StoneBricks, BlockId::Glass},            // fountain room
    {22, -44, 10, 8, 8, BlockId::StoneBricks, BlockId::Stone, BlockId::StoneBricks},       // treasury
    {22, 44, 10, 8, 8, BlockId::StoneBricks, BlockId::Stone, BlockId::StoneBricks},        // treasury
};

constexpr glm::ivec2 kStrongholdCorners[] = {{-64, -58}, {-64, 58}, {64, -58}, {64, 58}};

struct StrongholdBuilder {
    const StampWriter& w;
    int X, Y0, Z;

    // Bounds are inclusive, and touching a single column of the chunk's 16 by 16 is enough. This
    // only saves work, since the writer would drop the outside cells anyway.
    bool reaches(int minX, int maxX, int minZ, int maxZ) const
    {
        return maxX >= w.baseX && minX <= w.baseX + 15 && maxZ >= w.baseZ && minZ <= w.baseZ + 15;
    }

    void room(int cx, int cz, int hx, int hz, int h, BlockId floor, BlockId wall, BlockId ceiling) const
    {
        if (h < 0 || !reaches(cx - hx, cx + hx, cz - hz, cz + hz))
            return;
        for (int x = cx - hx; x <= cx + hx; ++x)
            for (int z = cz - hz; z <= cz + hz; ++z) {
                const bool border = x == cx - hx || x == cx + hx || z == cz - hz || z == cz + hz;
                // Floor and ceiling cover the whole footprint, borders included, and the walls
                // fill the rows between. The inside is written as air to clear the terrain. A
                // height of 0 leaves only the floor.
                for (int y = Y0; y <= Y0 + h; ++y) {
                    if (y == Y0)
                        w.put(x, y, z, floor);
                    else if (y == Y0 + h)
                        w.put(x, y, z, ceiling);
                    else
                        w.put(x, y, z, border ? wall : BlockId::Air);
                }
            }
    }

    // alongX: x runs a..b at cross centre c; otherwise z runs a..b at x = c.
    void corridor(bool alongX, int a, int b, int c, int hw, int h) const
    {
        // The ends may come in either order.
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        if (alongX ? !reaches(lo, hi, c - hw, c + hw) : !reaches(c - hw, c + hw, lo, hi))
            return;
        for (int s = lo; s <= hi; ++s)
            for (int k = c - hw; k <= c + hw; ++k) {
                const int x = alongX ? s : k;
                const int z = alongX ? k : s;
                // hw counts the side walls, so a half width of 3 leaves five open cells, and h = 7
                // leaves six open rows. Floor, sides and ceiling are written along the whole run,
                // also inside rooms and across earlier corridors, so whatever must survive there
                // has to be written later.
                const bool side = k == c - hw || k == c + hw;
                w.put(x, Y0, z, BlockId::Stone);
                for (int y = Y0 + 1; y <= Y0 + h; ++y)
                    w.put(x, y, z, side || y == Y0 + h ? BlockId::SecondStone : BlockId::Air);
            }
    }

    // c is the ceiling height of the room, not the height of the lights. With c = Y0 + 14 the
    // fence hangs from Y0 + 13 down to Y0 + 11 and the five lights form a cross at Y0 + 10.
    void chandelier(int x, int z, int c) const
    {
        for (int y = c - 3; y <= c - 1; ++y)
            w.put(x, y, z, BlockId::Fence);
        w.put(x, c - 4, z, BlockId::Lumenite);
        w.put(x - 1, c - 4, z, BlockId::Lumenite);
        w.put(x + 1, c - 4, z, BlockId::Lumenite);
        w.put(x, c - 4, z - 1, BlockId::Lumenite);
        w.put(x, c - 4, z + 1, BlockId::Lumenite);
    }
};

void strongholdRooms(const StrongholdBuilder& b)
{
    for (const StrongholdRoom& r : kStrongholdRooms)
        b.room(b.X + r.dx, b.Z + r.dz, r.hx, r.hz, r.h, r.floor, r.wall, r.ceiling);
    // The two treasuries mirror each other in z and swap the two metals between floor marks and
    // ceiling cross.
    for (int t = 0; t < 2; ++t) {
        const int zc = b.Z + (t == 0 ? -44 : 44);
        const BlockId mark = t == 0 ? BlockId::BlockOfGold : BlockId::BlockOfLapisLazuli;
        const BlockId cross = t == 0 ? BlockId::BlockOfLapisLazuli : BlockId::BlockOfGold;
        for (int x : {14, 18, 22, 26, 30})
            for (int dz : {-6, -2, 2, 6})
                b.w.put(b.X + x, b.Y0, zc + dz, mark);
        const glm::ivec2 crossCells[] = {{21, 0}, {22, -1}, {22, 0}, {22, 1}, {23, 0}};
        // Y0 + 8 is the treasury's ceiling layer. The corridor that enters later reaches only Y0 +
        // 7, so the cross is left untouched.
        for (const glm::ivec2& c : crossCells)
            b.w.put(b.X + c.x, b.Y0 + 8, zc + c.y, cross);
    }
    for (const glm::ivec2& k : kStrongholdCorners)
        b.room(b.X + k.x, b.Z + k.y, 8, 8, 8, BlockId::Stone, BlockId::SecondStone, BlockId::Cobblestone);
}

void strongholdCorridors(const StrongholdBuilder& b)
{
    const int X = b.X;
    const int Z = b.Z;
    b.corridor(true, X - 54, X + 48, Z, 3, 7);
    b.corridor(false, Z - 44, Z + 44, X, 3, 7);
    b.corridor(true, X - 64, X, Z - 32, 3, 7);
    b.corridor(true, X - 64, X, Z + 32, 3, 7);
    b.corridor(false, Z - 44, Z + 44, X + 22, 3, 7);
    // The two outer corridors are narrower and lower. They end at the centres of the corner rooms,
    // so they replace part of each room's inner wall with an opening three cells wide.
    b.corridor(true, X - 64, X + 64, Z - 58, 2, 6);
    b.corridor(true, X - 64, X + 64, Z + 58, 2, 6);
}

void strongholdGreatHall(const StrongholdBuilder& b)
{
    const int X = b.X;
    const int Z = b.Z;
    const int Y0 = b.Y0;
    // The inlay has to follow the corridors, which lay plain stone along both axes of the hall.
    // The table at the centre would likewise be cleared to air if it came first.
    for (int dz : {-12, -6, 0, 6, 12}) {
        b.w.put(X - 18, Y0, Z + dz, BlockId::BlockOfLapisLazuli);
        b.w.put(X - 9, Y0, Z + dz, BlockId::BlockOfLapisLazuli);
        b.w.put(X, Y0, Z + dz, BlockId::BlockOfGold);
        b.w.put(X + 9, Y0, Z + dz, BlockId::BlockOfLapisLazuli);
        b.w.put(X + 18, Y0, Z + dz, BlockId::BlockOfLapisLazuli);
    }
    for (const glm::ivec2& p : {glm::ivec2{-20, -14}, glm::ivec2{-20, 14}, glm::ivec2{20, -14}, glm::ivec2{20, 14}})
        for (int y = Y0 + 1; y <= Y0 + 12; ++y)
            b.w.put(X + p.x, y, Z + p.y, BlockId::BlockOfGold);
    b.chandelier(X - 12, Z, Y0 + 14);
    b.chandelier(X + 12, Z, Y0 + 14);
    b.w.put(X, Y0 + 1, Z, BlockId::CraftingTable);
    b.w.put(X, Y0 + 1, Z - 2, BlockId::Bookshelf);
    b.w.put(X, Y0 + 1, Z + 2, BlockId::Bookshelf);
}

void strongholdFurnishings(const StrongholdBuilder& b)
{
    const int X = b.X;
    const int Z = b.Z;
    const int Y0 = b.Y0;
    for (int lz : {Z - 32, Z + 32}) {
        const int lx = X - 44;
        for (int sx : {lx - 16, lx + 16})
            for (int dz : {-9, -6, -3, 0, 3, 6, 9})
                for (int y = Y0 + 1; y <= Y0 + 5; ++y)
                    b.w.put(sx, y, lz + dz, BlockId::Bookshelf);
        for (int d : {-12, -6, 0, 6, 12}) {
            b.w.put(lx + d, Y0 + 1, lz, BlockId::Planks);
            b.w.put(lx + d, Y0 + 2, lz, BlockId::TorchLit);
        }
        b.w.putChest(lx, Y0 + 1, lz + 8);
        // The library ceiling is at Y0 + 10, so the fence passes through the corridor's ceiling
        // cell at Y0 + 7 and the lights hang just below it at Y0 + 6.
        b.chandelier(lx, lz, Y0 + 10);
    }
    const int fx = X - 54;
    for (int dz = -6; dz <= 6; ++dz)
        for (int dx = -6; dx <= 6; ++dx)
            if (std::abs(dx) + std::abs(dz) <= 6) {
                b.w.put(fx + dx, Y0, Z + dz, BlockId::BlockOfLapisLazuli);
                b.w.put(fx + dx, Y0 + 1, Z + dz, BlockId::Water);
            }
    for (int y = Y0 + 2; y <= Y0 + 6; ++y)
        b.w.put(fx, y, Z, BlockId::Water);
    b.w.put(fx, Y0 + 7, Z, BlockId::Lumenite);
    for (int tz : {Z - 44, Z + 44}) {
        const int tx = X + 22;
        b.w.putChest(tx - 6, Y0 + 1, tz);
        b.w.putChest(tx + 6, Y0 + 1, tz);
        b.w.put(tx, Y0 + 1, tz, BlockId::BlockDiamond);
        b.w.put(tx, Y0 + 2, tz, BlockId::Lumenite);
        for (int dx : {-8, -4, 0, 4, 8}) {
            b.w.put(tx + dx, Y0, tz - 5, BlockId::BlockOfGold);
            b.w.put(tx + dx, Y0, tz + 5, BlockId::BlockOfGold);
        }
    }
    // The outer corridors clear these centre columns up to Y0 + 5 and put their ceiling at Y0 + 6.
    // Written afterwards, the chest survives and the light sits directly under that ceiling.
    for (const glm::ivec2& k : kStrongholdCorners) {
        b.w.putChest(X + k.x, Y0 + 1, Z + k.y);
        b.w.put(X + k.x, Y0 + 5, Z + k.y, BlockId::Lumenite);
    }
}

void strongholdPortal(const StrongholdBuilder& b)
{
    const int px = b.X + 48;
    const int Z = b.Z;
    const int Y0 = b.Y0;
    // From outside in, the tests give a gold border, then a ring of twelve frame blocks with stone
    // at its four corners, then a 3 by 3 opening of air over lapis. (2, -1) is a frame and (2, 2)
    // a corner. The main corridor ends at this centre, so the portal must be written after it.
    for (int dz = -3; dz <= 3; ++dz)
        for (int dx = -3; dx <= 3; ++dx) {
            const int ax = std::abs(dx);
            const int az = std::abs(dz);
            BlockId top = BlockId::Air;
            if (ax == 3 || az == 3)
                top = BlockId::BlockOfGold;
            else if ((ax == 2 && az <= 1) || (az == 2 && ax <= 1))
                top = BlockId::SecondPortalFrame;
            else if (ax == 2 && az == 2)
                top = BlockId::SecondStone;
            b.w.put(px + dx, Y0 + 1, Z + dz, top);
            b.w.put(px + dx, Y0, Z + dz, ax <= 1 && az <= 1 ? BlockId::BlockOfLapisLazuli : BlockId::SecondStone);
        }
    for (const glm::ivec2& p : {glm::ivec2{38, -10}, glm::ivec2{38, 10}, glm::ivec2{58, -10}, glm::ivec2{58, 10}}) {
        for (int y = Y0 + 1; y <= Y0 + 8; ++y)
            b.w.put(b.X + p.x, y, Z + p.y, BlockId::StoneBricks);
        // Fills the one row left between the pillar and the room's ceiling at Y0 + 10.
        b.w.put(b.X + p.x, Y0 + 9, Z + p.y, BlockId::Lumenite);
    }
    b.chandelier(px, Z, Y0 + 10);
    b.w.putChest(b.X + 36, Y0 + 1, Z);
    b.w.putChest(b.X + 60, Y0 + 1, Z);
}

void emitStronghold(const WorldGen& gen, int cx, int cz, const StampWriter& w)
{
    glm::ivec3 portal;
    if (!Structures::strongholdInfo(gen, cx, cz, portal))
        return;
    // Works back from the portal to the hall centre and floor. The offset of 48 must match the
    // portal room's entry in the table, the end of the main corridor and px in strongholdPortal.
    const StrongholdBuilder b{w, portal.x - 48, portal.y - 1, portal.z};
    strongholdRooms(b);
    strongholdCorridors(b);
    strongholdGreatHall(b);
    strongholdFurnishings(b);
    strongholdPortal(b);
}

} // namespace

void Structures::stampStrongholds(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Poop)
        return;
    // Visits each cell that lies within 144 blocks of the chunk; the 160 includes the chunk's own
    // 16. The walls reach 72 blocks from the hall centre in x and 66 in z, so a larger layout may
    // need a wider search. Rounding down matters at negative coordinates: -1 belongs to cell -1,
    // where plain division would give 0.
    for (int cz = strongholdFloorDiv(w.baseZ - 144, kStrongholdCell); cz <= strongholdFloorDiv(w.baseZ + 160, kStrongholdCell); ++cz)
        for (int cx = strongholdFloorDiv(w.baseX - 144, kStrongholdCell); cx <= strongholdFloorDiv(w.baseX + 160, kStrongholdCell);
             ++cx)
            emitStronghold(gen, cx, cz, w);
}

} // namespace tevak2
