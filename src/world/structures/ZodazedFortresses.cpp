// The Inferno's Zodazed bridge fortress: keep, four corner towers, ramparts,
// a cross of roads, an approach ramp and three chests.

#include "world/structures/LandmarkRules.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"

#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cstdlib>

namespace tevak2 {

namespace {

// Rounds down for negative v as well, where plain division would round toward zero. With cell =
// 10, v = -1 gives -((1 + 9) / 10) = -1 rather than 0.
int fortressFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

enum class FortressZone { None, Keep, Tower, Rampart, Road };

struct FortressColumn {
    FortressZone zone = FortressZone::None;
    bool ring = false;
    bool opening = false;
    bool roadEdge = false;
};

// Works on distances from the centre, so one set of tests serves all four sides and corners. The
// first match wins: the road cross also runs through the keep and the ramparts, but they claim
// those columns before it.
FortressColumn fortressColumn(int dx, int dz)
{
    const int a = std::abs(dx);
    const int b = std::abs(dz);
    FortressColumn c;
    const bool keep = a <= 11 && b <= 11;
    const bool tower = std::abs(a - 24) <= 6 && std::abs(b - 24) <= 6;
    const bool rampart = !keep && !tower && ((a >= 21 && a <= 27 && b <= 24) || (b >= 21 && b <= 27 && a <= 24));
    const bool road = a <= 3 || b <= 3;
    if (keep) {
        c.zone = FortressZone::Keep;
        c.ring = a == 11 || b == 11;
        c.opening = a < 3 || b < 3;
    } else if (tower) {
        c.zone = FortressZone::Tower;
        c.ring = std::abs(a - 24) == 6 || std::abs(b - 24) == 6;
        // For a tower this leaves a one-wide doorway in each of the two walls facing the fortress
        // centre, for example at a = 18, b = 24.
        c.opening = a < 3 || b < 3 || (a < 24 && b == 24) || (a == 24 && b < 24);
    } else if (rampart) {
        c.zone = FortressZone::Rampart;
    } else if (road) {
        c.zone = FortressZone::Road;
        c.roadEdge = a == 3 || b == 3;
    }
    return c;
}

// k counts blocks above the floor at Y. Air is a real result: the caller writes it, which hollows
// out the rooms and clears the space over ramparts and roads.
BlockId fortressCell(const FortressColumn& c, int dx, int dz, int k)
{
    const bool room = c.zone == FortressZone::Keep || c.zone == FortressZone::Tower;
    const int roomHeight = c.zone == FortressZone::Keep ? 7 : 11;
    if (room && c.ring && k == roomHeight + 1 && ((dx + dz) & 1) == 0)
        return BlockId::ZodazedStone;
    // Opening columns skip this branch at every k, so a doorway stays open right up to the roof
    // layer.
    if (room && c.ring && !c.opening && k <= roomHeight) {
        if ((k == 3 || k == 4) && (dx + dz) % 3 == 0)
            return BlockId::Air;
        return BlockId::ZodazedBark;
    }
    if (c.roadEdge && k == 1)
        return BlockId::ZodazedBark;
    if (room && k == roomHeight)
        return BlockId::ZodazedCanopy;
    return BlockId::Air;
}

bool fortressLight(int dx, int dz)
{
    const int a = std::abs(dx);
    const int b = std::abs(dz);
    return (dz % 8 == 0 && a == 3 && b >= 5 && b <= 16) || (dx % 8 == 0 && b == 3 && a >= 5 && a <= 16) ||
           (std::abs(a - 24) == 4 && std::abs(b - 24) == 4);
}

void emitZodazedFortress(const WorldGen& gen, const glm::ivec3& at, const StampWriter& w)
{
    const int X = at.x;
    const int Y = at.y;
    const int Z = at.z;
    for (int dz = -31; dz <= 31; ++dz)
        for (int dx = -31; dx <= 31; ++dx) {
            const int x = X + dx;
            const int z = Z + dz;
            if (x < w.baseX || x > w.baseX + 15 || z < w.baseZ || z > w.baseZ + 15)
                continue;
            const FortressColumn c = fortressColumn(dx, dz);
            if (c.zone == FortressZone::None)
                continue;
            for (int y = Y - 2; y <= Y; ++y)
                w.put(x, y, z, BlockId::ZodazedStone);
            // Has to stay one above roomHeight in fortressCell (7 + 1 and 11 + 1), or the
            // battlement layer is never asked for.
            const int top = c.zone == FortressZone::Keep ? 8 : (c.zone == FortressZone::Tower ? 12 : 3);
            for (int k = 1; k <= top; ++k)
                w.put(x, Y + k, z, fortressCell(c, dx, dz, k));
            // Each tower stands on four legs that start just above the terrain and end under the
            // slab, whose lowest layer is Y - 2.
            if (c.zone == FortressZone::Tower && std::abs(std::abs(dx) - 24) == 5 && std::abs(std::abs(dz) - 24) == 5)
                for (int y = gen.infernoTerrainAt(x, z).floorY + 1; y <= Y - 3; ++y)
                    w.put(x, y, z, BlockId::ZodazedStone);
            // Comes after the column loop, which has just written air or road edging into this
            // same cell.
            if (fortressLight(dx, dz))
                w.put(x, Y + 1, z, BlockId::ZodazedGlowcap);
        }
    for (int dz = -48; dz <= -31; ++dz)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = X + dx;
            const int z = Z + dz;
            if (x < w.baseX || x > w.baseX + 15 || z < w.baseZ || z > w.baseZ + 15)
                continue;
            // The ramp climbs one block per step, from Y - 18 at dz = -48 to Y - 1 at dz = -31,
            // but never dips below the terrain. Row -31 overlaps the road laid earlier, and this
            // later pass cuts it down into the last step.
            const int L = std::max(gen.infernoTerrainAt(x, z).floorY, Y + 30 + dz);
            for (int y = L - 2; y <= L; ++y)
                w.put(x, y, z, BlockId::ZodazedStone);
            for (int y = L + 1; y <= L + 4; ++y)
                w.put(x, y, z, BlockId::Air);
        }
    // The glowcap strokes and the chests below wait until now because the main loop writes air
    // into some of their cells.
    for (int y = Y + 8; y <= Y + 13; ++y)
        w.put(X + 2, y, Z - 11, BlockId::ZodazedGlowcap);
    for (int y = Y + 10; y <= Y + 13; ++y)
        w.put(X - 2, y, Z - 11, BlockId::ZodazedGlowcap);
    for (int x = X - 3; x <= X + 3; ++x)
        w.put(x, Y + 10, Z - 11, BlockId::ZodazedGlowcap);
    w.putChest(X - 7, Y + 1, Z + 7);
    w.putChest(X + 24, Y + 1, Z - 24);
    w.putChest(X - 24, Y + 1, Z + 24);
}

} // namespace

void Structures::stampZodazedFortresses(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Inferno)
        return;
    // The scan must find every fortress that can touch this chunk. The ramp reaches 48 blocks from
    // the centre, so 52 blocks either side is enough; 68 is 52 plus the chunk width of 16.
    for (int cz = fortressFloorDiv(w.baseZ - 52, kZodazedFortressCell); cz <= fortressFloorDiv(w.baseZ + 68, kZodazedFortressCell);
         ++cz)
        for (int cx = fortressFloorDiv(w.baseX - 52, kZodazedFortressCell);
             cx <= fortressFloorDiv(w.baseX + 68, kZodazedFortressCell); ++cx) {
            glm::ivec3 at;
            if (zodazedFortressInfo(gen, cx, cz, at))
                emitZodazedFortress(gen, at, w);
        }
}

} // namespace tevak2
