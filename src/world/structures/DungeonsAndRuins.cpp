// Four small families: dungeons under every default world, and the Scatling
// world's sewer pipes, corn towers and cloud ruins.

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

// Stamps four families on separate grids. Each public stamp function converts the chunk's bounds
// to a window of cells, and ruinsWindow calls an emitter for each cell. The emitter decides from
// the seed and cell whether the structure exists and where, then writes it whole, so adjoining
// chunks work from the same placement. Chest positions are recomputed in ChestLootKind.cpp, so
// moving a chest means changing both places.
int ruinsFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

void emitDungeon(const WorldGen& gen, int cx, int cz, const StampWriter& w)
{
    glm::ivec3 at;
    if (!Structures::dungeonInfo(gen, cx, cz, at))
        return;
    const int X = at.x;
    const int Z = at.z;
    // Y is the floor layer, one below the height dungeonInfo returns; spawner and chests stand on
    // Y + 1.
    const int Y = at.y - 1;
    for (int x = X - 4; x <= X + 4; ++x)
        for (int z = Z - 4; z <= Z + 4; ++z) {
            // The two end walls are solid from floor to roof. For the other columns the floor, the
            // roof and either wall or air are written separately.
            if (x == X - 4 || x == X + 4) {
                for (int y = Y; y <= Y + 5; ++y)
                    w.put(x, y, z, BlockId::Cobblestone);
                continue;
            }
            w.put(x, Y, z, BlockId::Cobblestone);
            w.put(x, Y + 5, z, BlockId::Cobblestone);
            const BlockId wall = z == Z - 4 || z == Z + 4 ? BlockId::Cobblestone : BlockId::Air;
            for (int y = Y + 1; y <= Y + 4; ++y)
                w.put(x, y, z, wall);
        }
    // Written after the loop, whose air would otherwise overwrite the spawner and chests.
    w.put(X, Y + 1, Z, BlockId::MobSpawner);
    w.putChest(X - 3, Y + 1, Z - 2);
    w.putChest(X + 3, Y + 1, Z + 2);
}

// Maps pipe coordinates to the world: a runs along the pipe, c across it and d upwards, so the
// shape is written once for both directions.
struct SewerPipeFrame {
    const StampWriter& w;
    int X, Y, Z;
    bool alongX;
    void put(int a, int c, int d, BlockId b) const
    {
        if (alongX)
            w.put(X + a, Y + d, Z + c, b);
        else
            w.put(X + c, Y + d, Z + a, b);
    }
};

void emitSewerPipe(const WorldGen& gen, int cx, int cz, const StampWriter& w)
{
    const uint32_t m = Structures::cellHashMixed(gen.seed(), cx, cz, 0x5EAE2D6u);
    const uint32_t f = m ^ (m >> 16);
    if (f % 100u > 43u)
        return;
    const int X = cx * 224 + 48 + static_cast<int>(f & 127u);
    const int Z = cz * 224 + 48 + static_cast<int>((f >> 9) & 127u);
    // Taken from m, yet equal to using f: folding in m >> 16 changes only the low 16 bits, so bits
    // 18 and up are the same in both.
    const int Y = 47 + static_cast<int>((m >> 18) % 7u);
    const SewerPipeFrame p{w, X, Y, Z, ((m >> 29) & 1u) == 0};
    for (int a = -36; a <= 36; ++a)
        for (int d = -5; d <= 5; ++d)
            for (int c = -5; c <= 5; ++c) {
                // Squared distance from the axis: 20..34 is shell, 19 or less is inside, and more
                // is left untouched. (d, c) = (5, 3) gives 34 and is shell; (5, 4) gives 41 and is
                // skipped.
                const int r = d * d + c * c;
                if (r >= 20 && r <= 34)
                    p.put(a, c, d, BlockId::SewagePipe);
                else if (r <= 19)
                    p.put(a, c, d, d < -2 && (a / 12) % 2 != 0 ? BlockId::WateryStool : BlockId::Air);
            }
    // Four brick rings across the pipe, leaving a 5 by 5 opening. The valve replaces a ring brick,
    // so it comes after them.
    for (int a : {-24, -8, 8, 24}) {
        for (int d = -4; d <= 4; ++d) {
            for (int c : {-4, -3, 3, 4})
                p.put(a, c, d, BlockId::SepticBrick);
            if (std::abs(d) > 2)
                for (int c = -2; c <= 2; ++c)
                    p.put(a, c, d, BlockId::SepticBrick);
        }
        p.put(a, 3, 0, BlockId::PipeValve);
    }
    p.put(-30, 0, -2, BlockId::CornGuardSpawner);
    p.put(30, 0, -2, BlockId::CornGuardSpawner);
    if (p.alongX) {
        w.putChest(X - 18, Y - 2, Z - 2);
        w.putChest(X + 18, Y - 2, Z + 2);
    } else {
        w.putChest(X - 2, Y - 2, Z - 18);
        w.putChest(X + 2, Y - 2, Z + 18);
    }
    // Only the chunk containing the centre column goes on to the shaft, which is a single column.
    if (X < w.baseX || X > w.baseX + 15 || Z < w.baseZ || Z > w.baseZ + 15)
        return;
    const int s = gen.surfaceHeight(X, Z);
    if (s + 1 >= Y + 4)
        for (int y = Y + 4; y <= s + 1; ++y)
            w.put(X, y, Z, BlockId::SewagePipe);
    for (int y = Y + 5; y <= s; ++y)
        w.put(X, y, Z, BlockId::Air);
    // Keeps the valve at height 255 or lower.
    if (s <= 254)
        w.put(X, s + 1, Z, BlockId::PipeValve);
}

void emitCornTower(const WorldGen& gen, int cx, int cz, const StampWriter& w)
{
    const uint32_t f = Structures::cellHash(gen.seed(), cx, cz, 0xC02A7C4u);
    if (f % 100u > 37u)
        return;
    const int X = cx * 128 + 24 + static_cast<int>(f % 80u);
    const int Z = cz * 128 + 24 + static_cast<int>((f >> 8) % 80u);
    if (gen.biomeAt(X, Z) != Biome::CornReef)
        return;
    const int sh = gen.surfaceHeight(X, Z);
    // Ground below 63 is treated as 62, so the lowest tower layer is never under 63: surface 40
    // gives a base at 63, surface 70 gives 71.
    const int B = sh < 63 ? 62 : sh;
    for (int k = 0; k <= 10; ++k)
        for (int z = Z - 2; z <= Z + 2; ++z) {
            w.put(X - 2, B + 1 + k, z, BlockId::CornBricks);
            w.put(X + 2, B + 1 + k, z, BlockId::CornBricks);
            // The full rows at k = 0 and 10 close the floor and roof; between them the 3 by 3
            // middle is not written.
            if (z == Z - 2 || z == Z + 2 || k == 0 || k == 10)
                for (int x = X - 1; x <= X + 1; ++x)
                    w.put(x, B + 1 + k, z, BlockId::CornBricks);
        }
    w.put(X, B + 2, Z, BlockId::CornGuardSpawner);
}

// One cell in nine qualifies, and only over ground above 61. The ruin's height, 112..136, comes
// from the hash and does not follow the terrain.
void emitCloudRuin(const WorldGen& gen, int cx, int cz, const StampWriter& w)
{
    const uint32_t m = Structures::cellHashMixed(gen.seed(), cx, cz, 0xC10D5CA7u);
    const uint32_t f = m ^ (m >> 16);
    if (f % 9u != 0u)
        return;
    const int X = cx * 112 + 18 + static_cast<int>((f >> 4) % 76u);
    const int Z = cz * 112 + 18 + static_cast<int>((f >> 13) % 76u);
    if (gen.surfaceHeight(X, Z) <= 61)
        return;
    const int T = 112 + static_cast<int>((m >> 22) % 25u);
    for (int dz = -4; dz <= 4; ++dz)
        for (int dx = -5; dx <= 5; ++dx) {
            // Trims the 11 by 9 rectangle to a disc: (4, 3) gives 25 and stays, (4, 4) gives 32
            // and goes.
            if (dx * dx + dz * dz > 25)
                continue;
            w.put(X + dx, T - 1, Z + dz, BlockId::Secondcloud);
            if (std::abs(dx) == 4 || std::abs(dz) == 3)
                w.put(X + dx, T, Z + dz, BlockId::FluffyManure);
        }
    w.put(X, T, Z, BlockId::CornGuardSpawner);
    w.putChest(X + 2, T, Z);
}

// Both ends are inclusive, and the x bounds come before the z bounds.
template <class Emit>
void ruinsWindow(int lo, int hi, int loZ, int hiZ, Emit&& emit)
{
    for (int cz = loZ; cz <= hiZ; ++cz)
        for (int cx = lo; cx <= hi; ++cx)
            emit(cx, cz);
}

} // namespace

// Has no mode test, unlike the other stamp functions here. Rooms span 2..21 of their 28-block
// cell, so they never cross into the next one.
void Structures::stampDungeons(const WorldGen& gen, const StampWriter& w)
{
    ruinsWindow(ruinsFloorDiv(w.baseX - 8, 28), ruinsFloorDiv(w.baseX + 24, 28), ruinsFloorDiv(w.baseZ - 8, 28),
                ruinsFloorDiv(w.baseZ + 24, 28), [&](int cx, int cz) { emitDungeon(gen, cx, cz, w); });
}

void Structures::stampSewerPipes(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Poop)
        return;
    // A pipe centre lies 48..175 into the cell and reaches 36 blocks along its axis, so it spans
    // at most 12..211 of 224 and this window covers every cell that can touch the chunk.
    ruinsWindow(ruinsFloorDiv(w.baseX - 48, 224), ruinsFloorDiv(w.baseX + 64, 224), ruinsFloorDiv(w.baseZ - 48, 224),
                ruinsFloorDiv(w.baseZ + 64, 224), [&](int cx, int cz) { emitSewerPipe(gen, cx, cz, w); });
}

void Structures::stampCornTowersAndCloudRuins(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Poop)
        return;
    // Shifting right by 7 divides by 128 and rounds down, also for negatives: -5 >> 7 is -1. It
    // only fits while the tower cell stays 128.
    ruinsWindow((w.baseX - 5) >> 7, (w.baseX + 21) >> 7, (w.baseZ - 5) >> 7, (w.baseZ + 21) >> 7,
                [&](int cx, int cz) { emitCornTower(gen, cx, cz, w); });
    ruinsWindow(ruinsFloorDiv(w.baseX - 8, 112), ruinsFloorDiv(w.baseX + 24, 112), ruinsFloorDiv(w.baseZ - 8, 112),
                ruinsFloorDiv(w.baseZ + 24, 112), [&](int cx, int cz) { emitCloudRuin(gen, cx, cz, w); });
}

} // namespace tevak2
