// The Scatling world's small sites: settlements, septic vaults, pump stations,
// garbage compactors and dungworm burrows, each on a grid of its own.

#include "world/structures/LandmarkRules.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/WorldGen.h"

#include <cstdlib>

namespace tevak2 {

namespace {

// Division rounding down, for a positive cell size. With cell 64, -1 gives -1, -64 gives -1 and
// -65 gives -2; plain division would put -1 in cell 0 with the positive side.
int sitesFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

// Lays a perforated floor, four huts and a small farm around the centre. The floor leaves a gap
// where both offsets are multiples of 3, which is 81 of its 729 cells.
void emitSettlement(const glm::ivec3& c, const StampWriter& w)
{
    const int X = c.x;
    const int Z = c.z;
    for (int dz = -13; dz <= 13; ++dz)
        for (int dx = -13; dx <= 13; ++dx)
            if (std::abs(dx) % 3 != 0 || std::abs(dz) % 3 != 0)
                w.put(X + dx, 63, Z + dz, BlockId::CornBricks);
    const glm::ivec2 huts[] = {{-8, -7}, {8, -5}, {-7, 8}, {8, 8}};
    for (const glm::ivec2& h : huts) {
        for (int oz = -3; oz <= 3; ++oz)
            for (int ox = -3; ox <= 3; ++ox) {
                const int x = X + h.x + ox;
                const int z = Z + h.y + oz;
                const bool border = std::abs(ox) == 3 || std::abs(oz) == 3;
                // A three-wide opening on the -Z side, three blocks high; at y = 67 the border is
                // whole again and forms the lintel.
                const bool doorway = oz == -3 && std::abs(ox) <= 1;
                for (int y = 64; y <= 66; ++y)
                    w.put(x, y, z, border && !doorway ? BlockId::CornBricks : BlockId::Air);
                w.put(x, 67, z, border ? BlockId::CornBricks : BlockId::Air);
                w.put(x, 68, z, BlockId::CornBricks);
            }
        w.put(X + h.x, 64, Z + h.y, BlockId::CornFurniture);
    }
    w.put(X, 64, Z, BlockId::ManureGeyser);
    w.put(X + 2, 64, Z, BlockId::MethaneVent);
    w.put(X - 2, 64, Z, BlockId::SewerPipeTerminal);
    for (int x = X - 12; x <= X - 10; ++x)
        for (int z = Z - 2; z <= Z + 2; ++z) {
            w.put(x, 64, z, BlockId::FloatingSlurryPlanter);
            w.put(x, 65, z, BlockId::MutantSlurryCrop);
        }
    // The chest and the spawner below land on the centres of the first and last huts, replacing
    // the furniture put there, so both must follow the hut loop.
    w.putChest(X - 8, 64, Z - 7);
    w.put(X + 8, 64, Z + 8, BlockId::CornGuardSpawner);
}

// A closed 27 by 27 box ten blocks high: floor at V, two layers of liquid, air from V + 3 to V +
// 8, ceiling at V + 9. The fittings come last because they replace liquid or air.
void emitSepticVault(const glm::ivec3& c, const StampWriter& w)
{
    const int X = c.x;
    const int Z = c.z;
    const int V = c.y - 3; // the query answers the chest level
    for (int dz = -13; dz <= 13; ++dz)
        for (int dx = -13; dx <= 13; ++dx)
            for (int y = V; y <= V + 9; ++y) {
                BlockId b = BlockId::Air;
                if (std::abs(dx) == 13 || y == V || y == V + 9 || std::abs(dz) == 13)
                    b = BlockId::SepticBrick;
                else if (y <= V + 2)
                    b = BlockId::WateryStool;
                w.put(X + dx, y, Z + dz, b);
            }
    // V + 3 is the first layer above the liquid, the level the site query returns.
    w.put(X - 9, V + 3, Z - 9, BlockId::PipeValve);
    w.put(X + 9, V + 3, Z - 9, BlockId::PipeValve);
    w.put(X - 9, V + 3, Z + 9, BlockId::PipeValve);
    w.put(X, V + 1, Z, BlockId::MethaneVent);
    w.putChest(X, V + 3, Z + 10);
    w.put(X, V + 3, Z - 10, BlockId::CornGuardSpawner);
}

void emitPumpStation(const glm::ivec3& c, const StampWriter& w)
{
    const int X = c.x;
    const int Z = c.z;
    for (int dz = -12; dz <= 12; ++dz) {
        // Narrower rows at |dz| 10..12 cut the corners off the platform.
        const int reach = std::abs(dz) < 10 ? 14 : 11;
        for (int dx = -reach; dx <= reach; ++dx)
            w.put(X + dx, 63, Z + dz, (dx + dz) % 4 == 0 ? BlockId::SewagePipe : BlockId::SepticBrick);
    }
    for (int dz = -6; dz <= 6; ++dz)
        for (int dx = -7; dx <= 7; ++dx) {
            const bool border = std::abs(dx) == 7 || std::abs(dz) == 6;
            const bool doorway = dz == -6 && std::abs(dx) <= 1;
            for (int y = 64; y <= 69; ++y)
                w.put(X + dx, y, Z + dz,
                      border && (y >= 67 || !doorway) ? BlockId::GarbageCompactor : BlockId::Air);
            w.put(X + dx, 70, Z + dz, BlockId::GarbageCompactor);
        }
    w.put(X, 64, Z, BlockId::PumpStation);
    w.put(X + 3, 64, Z, BlockId::SewerPipeTerminal);
    w.put(X - 3, 64, Z, BlockId::PipeValve);
    w.put(X, 69, Z, BlockId::MethaneVent);
    // The two pipes run outside the walls, which end at dx = 7, and pierce the platform at y = 63,
    // so they follow the floor pass.
    for (int y = 55; y <= 64; ++y) {
        w.put(X - 10, y, Z, BlockId::SewagePipe);
        w.put(X + 10, y, Z, BlockId::SewagePipe);
    }
    w.putChest(X + 5, 64, Z + 4);
}

void emitGarbageCompactor(const glm::ivec3& c, const StampWriter& w)
{
    const int X = c.x;
    const int Z = c.z;
    for (int dz = -15; dz <= 15; ++dz)
        for (int dx = -15; dx <= 15; ++dx) {
            const int x = X + dx;
            const int z = Z + dz;
            const bool doorway = dz == -15 && std::abs(dx) < 3;
            // The threshold gets no floor block, leaving whatever is at y = 64 there.
            if (!doorway)
                w.put(x, 64, z, BlockId::GarbageCompactor);
            const bool wallX = std::abs(dx) == 15;
            const bool wallZ = std::abs(dz) == 15;
            for (int y = 65; y <= 72; ++y) {
                BlockId b = BlockId::Air;
                // The opening is five wide and covers y = 65..68. It is tested only for the z
                // walls, so the x walls are always solid.
                if (wallX || (wallZ && !(doorway && y <= 68)))
                    b = BlockId::GarbageCompactor;
                w.put(x, y, z, b);
            }
            w.put(x, 73, z, BlockId::GarbageCompactor);
        }
    for (int z : {Z - 9, Z - 3, Z + 3, Z + 9})
        for (int x = X - 12; x <= X + 12; ++x)
            w.put(x, 65, z, BlockId::Conveyor);
    for (int x : {X - 7, X, X + 7})
        for (int z : {Z - 11, Z - 7, Z - 3, Z + 1, Z + 5, Z + 9}) {
            w.put(x, 66, z, BlockId::GarbageCompactor);
            w.put(x, 67, z, BlockId::GarbageCompactor);
        }
    w.put(X + 12, 66, Z, BlockId::SewerPipeTerminal);
    w.put(X - 12, 66, Z, BlockId::CornGuardSpawner);
    w.putChest(X + 11, 66, Z + 11);
    w.putChest(X + 11, 66, Z - 11);
}

// Carves an ellipsoid with half extents a, 4 and b, which must not be zero. v is the normalised
// squared distance: up to 0.82 is air, up to 1.28 is wall, and beyond that the terrain stays.
// Straight above the centre, dy = 3 gives 0.5625 and air, dy = 4 gives 1.0 and wall.
void burrowChamber(const StampWriter& w, int cx, int Y, int cz, int a, int b)
{
    // Squares of dy / 4 for dy = -4..4, indexed by dy + 4.
    static constexpr float kDySquares[9] = {1.0f, 0.5625f, 0.25f, 0.0625f, 0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f};
    for (int dz = -b; dz <= b; ++dz)
        for (int dx = -a; dx <= a; ++dx)
            for (int dy = -4; dy <= 4; ++dy) {
                const float fx = static_cast<float>(dx) / static_cast<float>(a);
                const float fz = static_cast<float>(dz) / static_cast<float>(b);
                const float v = fx * fx + fz * fz + kDySquares[dy + 4];
                if (v <= 1.28f)
                    w.put(cx + dx, Y + dy, cz + dz, v > 0.82f ? BlockId::BurrowWall : BlockId::Air);
            }
}

void emitDungwormBurrow(const WorldGen& gen, const glm::ivec3& c, const StampWriter& w)
{
    const int X = c.x;
    const int Y = c.y;
    const int Z = c.z;
    burrowChamber(w, X, Y, Z, 11, 8);
    burrowChamber(w, X + 18, Y, Z + 3, 9, 7);
    burrowChamber(w, X - 17, Y, Z - 4, 8, 9);
    // The tunnel follows the chambers because it must cut through the walls they just wrote,
    // joining all three. It is three wide and four high.
    for (int x = X - 17; x <= X + 18; ++x)
        for (int z = Z - 1; z <= Z + 1; ++z)
            for (int y = Y - 1; y <= Y + 2; ++y)
                w.put(x, y, z, BlockId::Air);
    w.put(X, Y - 3, Z, BlockId::DungwormEgg);
    w.put(X + 18, Y - 3, Z + 3, BlockId::PreFlushPedestal);
    w.put(X - 17, Y - 3, Z - 4, BlockId::CornGuardSpawner);
    // Inside the second chamber: (4 / 9)² + 0.5625 is about 0.76, below the wall threshold.
    w.putChest(X + 22, Y - 3, Z + 3);
    // Only the chunk holding the centre column goes on to the height query and the shaft.
    if (X < w.baseX || X > w.baseX + 15 || Z < w.baseZ || Z > w.baseZ + 15)
        return;
    const int s = gen.surfaceHeight(X, Z);
    // Fills the column with wall, then hollows it, leaving a plug at each end: Y = 40 and s = 60
    // fill 43..61 and clear 44..60. The egg then replaces the upper plug at 61.
    if (s + 1 >= Y + 3)
        for (int y = Y + 3; y <= s + 1; ++y)
            w.put(X, y, Z, BlockId::BurrowWall);
    if (s >= Y + 4)
        for (int y = Y + 4; y <= s; ++y)
            w.put(X, y, Z, BlockId::Air);
    if (s <= 254)
        w.put(X, s + 1, Z, BlockId::DungwormEgg);
}

// Visits the family's cells over its window: lo and hi offsets from the chunk base.
template <class Emit>
void scatlingSiteWindow(const WorldGen& gen, const StampWriter& w, ScatlingSiteKind kind, int lo, int hi, Emit&& emit)
{
    const int cell = Structures::scatlingSiteCell(kind);
    // The window selects whole cells, so an anchor may lie outside it. lo and hi must cover the
    // site's reach: a settlement extends 13 blocks, so anchors from base - 13 to base + 28 matter,
    // and -20..36 contains them. Widen the window if a site grows.
    for (int cz = sitesFloorDiv(w.baseZ + lo, cell); cz <= sitesFloorDiv(w.baseZ + hi, cell); ++cz)
        for (int cx = sitesFloorDiv(w.baseX + lo, cell); cx <= sitesFloorDiv(w.baseX + hi, cell); ++cx) {
            glm::ivec3 at;
            if (Structures::scatlingSiteInfo(gen, kind, cx, cz, at))
                emit(at);
        }
}

} // namespace

// Runs the five families in a fixed order, each with its own window, and does nothing outside
// GenMode::Poop. Where sites of two families overlap, the later family writes last.
void Structures::stampScatlingSettlements(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Poop)
        return;
    scatlingSiteWindow(gen, w, ScatlingSiteKind::Settlement, -20, 36, [&](const glm::ivec3& c) { emitSettlement(c, w); });
    scatlingSiteWindow(gen, w, ScatlingSiteKind::SepticVault, -16, 32, [&](const glm::ivec3& c) { emitSepticVault(c, w); });
    scatlingSiteWindow(gen, w, ScatlingSiteKind::PumpStation, -18, 34, [&](const glm::ivec3& c) { emitPumpStation(c, w); });
    scatlingSiteWindow(gen, w, ScatlingSiteKind::GarbageCompactor, -18, 34,
                       [&](const glm::ivec3& c) { emitGarbageCompactor(c, w); });
    scatlingSiteWindow(gen, w, ScatlingSiteKind::DungwormBurrow, -26, 42,
                       [&](const glm::ivec3& c) { emitDungwormBurrow(gen, c, w); });
}

} // namespace tevak2
