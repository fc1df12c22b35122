// The Inferno's Jade castles: a hollow keep with the Jade gate, eight towers and
// their passages, one per 560-block cell.

#include "world/structures/LandmarkRules.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cstdint>

namespace tevak2 {

namespace {

// Tower centres relative to the keep; the y component is a z offset. The farthest reach is 32 plus
// a half-width of up to 10, so 42 blocks, which the margins in stampJadeCastles must cover.
constexpr glm::ivec2 kJadeCastleTowers[] = {{18, 0}, {-18, 0}, {0, 18}, {0, -18}, {32, 16}, {-32, -16}, {16, -32}, {-16, 32}};

int jadeCastleFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

void jadeHollowBox(const StampWriter& w, int Y0, int cx, int cz, int hx, int hz, int h)
{
    if (h < 0)
        return;
    for (int x = cx - hx; x <= cx + hx; ++x)
        for (int z = cz - hz; z <= cz + hz; ++z) {
            const bool border = x == cx - hx || x == cx + hx || z == cz - hz || z == cz + hz;
            for (int y = Y0; y <= Y0 + h; ++y)
                w.put(x, y, z, border || y == Y0 || y == Y0 + h ? BlockId::JadeCrystal : BlockId::Air);
        }
    // Cuts an opening one block wide through the middle of all four walls, leaving floor and
    // ceiling whole; below h 2 there is no layer between them.
    if (h >= 2)
        for (int y = Y0 + 1; y <= Y0 + h - 1; ++y) {
            w.put(cx - hx, y, cz, BlockId::Air);
            w.put(cx + hx, y, cz, BlockId::Air);
            w.put(cx, y, cz - hz, BlockId::Air);
            w.put(cx, y, cz + hz, BlockId::Air);
        }
    if (Y0 + h >= 2 && Y0 + h <= 256)
        w.put(cx, Y0 + h - 1, cz, BlockId::RoseGoldChandelier);
}

void jadePassageCell(const StampWriter& w, int Y0, int x, int z)
{
    w.put(x, Y0, z, BlockId::JadeCrystal);
    for (int y = Y0 + 1; y <= Y0 + 4; ++y)
        w.put(x, y, z, BlockId::Air);
}

void emitJadeCastle(const WorldGen& gen, int cx, int cz, const StampWriter& w)
{
    const glm::ivec3 c = Structures::jadeCastleInfo(gen, cx, cz);
    const int X = c.x;
    const int Z = c.z;
    // The floor height has its own hash and lies at 42 to 59; the y of the anchor from
    // jadeCastleInfo is not used.
    const int Y0 = 42 + static_cast<int>(Structures::cellHash(gen.seed(), cx, cz, 0xC4571Eu) % 18u);
    jadeHollowBox(w, Y0, X, Z, 8, 8, 9);
    for (int k = 0; k < 8; ++k) {
        const int tx = X + kJadeCastleTowers[k].x;
        const int tz = Z + kJadeCastleTowers[k].y;
        // Half-widths run from 6 to 10. For k 0 both hashes take the same arguments, so the first
        // tower is square.
        const int hx = static_cast<int>(Structures::cellHash(gen.seed(), cx + k, cz - k, 0) % 5u) + 6;
        const int hz = static_cast<int>(Structures::cellHash(gen.seed(), cx - k, cz + k, 0) % 5u) + 6;
        jadeHollowBox(w, Y0, tx, tz, hx, hz, k % 3 + 7);
        // An L-shaped passage, along x at the keep's z and then along z to the tower. It is cut
        // after the box so that it opens the walls in its way: the one to {32, 16} also runs
        // through the tower at {18, 0}.
        for (int x = std::min(tx, X); x <= std::max(tx, X); ++x)
            jadePassageCell(w, Y0, x, Z);
        for (int z = std::min(tz, Z); z <= std::max(tz, Z); ++z)
            jadePassageCell(w, Y0, tx, z);
    }
    // Must follow the loop: each passage starts at the keep's centre and clears Y0 + 1 to Y0 + 4
    // there, which would remove the gate.
    if (Y0 + 1 <= 255)
        w.put(X, Y0 + 1, Z, BlockId::JadeDimensionalGate);
}

} // namespace

void Structures::stampJadeCastles(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Inferno)
        return;
    for (int cz = jadeCastleFloorDiv(w.baseZ - 48, kJadeCastleCell); cz <= jadeCastleFloorDiv(w.baseZ + 64, kJadeCastleCell); ++cz)
        for (int cx = jadeCastleFloorDiv(w.baseX - 48, kJadeCastleCell); cx <= jadeCastleFloorDiv(w.baseX + 64, kJadeCastleCell);
             ++cx)
            emitJadeCastle(gen, cx, cz, w);
}

} // namespace tevak2
