// The firehouses of the Jade and Revav Ari worlds and the Revav Ari huts.

#include "world/structures/BuildingKit.h"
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

// Rounds down where plain division rounds towards zero: with cell 768, -1 gives -1 and -769 gives
// -2, so columns just below zero do not fall into cell 0.
int hutFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

// Writes the shell first and the furniture and sign post after it, since the shell loop fills the
// interior with air and would wipe them.
void emitFirehouse(const WorldGen& gen, int FX, int FZ, const StampWriter& w)
{
    const int H = gen.terrainHeightAt(FX, FZ);
    // An odd ground height swaps the two wall materials: at H 71 the bottom wall row is wool, at H
    // 70 it is inferno brick.
    const BlockId A = (H & 1) != 0 ? BlockId::Wool : BlockId::InfernoBrick;
    const BlockId B = (H & 1) != 0 ? BlockId::InfernoBrick : BlockId::Wool;
    for (int x = FX - 6; x <= FX + 6; ++x)
        for (int z = FZ - 4; z <= FZ + 4; ++z) {
            w.put(x, H, z, BlockId::Schist);
            const bool border = x == FX - 6 || x == FX + 6 || z == FZ - 4 || z == FZ + 4;
            const bool even = ((x + z) & 1) == 0;
            if (!border) {
                for (int y = H + 1; y <= H + 4; ++y)
                    w.put(x, y, z, BlockId::Air);
            } else {
                // Three columns on the low-z side stay open at H + 1 and H + 2; row H + 3 closes
                // over them as a lintel.
                const bool doorway = z == FZ - 4 && std::abs(x - FX) <= 1;
                w.put(x, H + 1, z, doorway ? BlockId::Air : A);
                w.put(x, H + 2, z, doorway ? BlockId::Air : (even ? B : BlockId::Glass));
                w.put(x, H + 3, z, even ? A : BlockId::Glass);
                w.put(x, H + 4, z, B);
            }
            w.put(x, H + 5, z, BlockId::InfernoBrick);
        }
    for (int x = FX - 4; x <= FX + 2; ++x)
        w.put(x, H + 1, FZ + 2, BlockId::CraftingTable);
    w.put(FX + 3, H + 1, FZ + 2, BlockId::Furnace);
    w.putChest(FX + 5, H + 1, FZ + 2);
    // The corner post replaces the wall corner, passes the roof at H + 5 and ends one below the
    // signs; the second sign sits beside the post, not on it.
    for (int y = H + 1; y <= H + 9; ++y)
        w.put(FX - 6, y, FZ + 4, BlockId::InfernoBrick);
    w.put(FX - 6, H + 10, FZ + 4, BlockId::FirehouseSign);
    w.put(FX - 5, H + 10, FZ + 4, BlockId::FirehouseSign);
}

// Samples a 3 by 3 grid 8 blocks apart. The hut reaches 7 blocks in x and 5 in z, so the outer
// samples fall just past its walls; one foreign biome rejects the site.
bool revavHutBiomes(const WorldGen& gen, int x, int z)
{
    for (int ox : {-8, 0, 8})
        for (int oz : {-8, 0, 8}) {
            const Biome b = gen.biomeAt(x + ox, z + oz);
            if (b != Biome::RevavAriForest && b != Biome::RevavAriWastes)
                return false;
        }
    return true;
}

void emitRevavAriHut(const WorldGen& gen, int cx, int cz, const StampWriter& w)
{
    const uint32_t f = Structures::cellHash(gen.seed(), cx, cz, 0x21C4A055u);
    // One hash in six passes. f is then a multiple of 6, as is 672, so the x offset moves in steps
    // of six: f = 4200 gives X = cx * 768 + 48 + 168 and, as 4200 >> 10 is 4, Z = cz * 768 + 52.
    if (f % 6u != 0u)
        return;
    const int X = cx * 768 + 48 + static_cast<int>(f % 672u);
    const int Z = cz * 768 + 48 + static_cast<int>((f >> 10) % 672u);
    if (!revavHutBiomes(gen, X, Z))
        return;
    const int H = gen.terrainHeightAt(X, Z);
    for (int z = Z - 5; z <= Z + 5; ++z)
        for (int x = X - 7; x <= X + 7; ++x) {
            w.put(x, H, z, BlockId::Schist);
            const bool border = x == X - 7 || x == X + 7 || z == Z - 5 || z == Z + 5;
            const bool doorway = z == Z - 5 && std::abs(x - X) <= 1;
            if (!border) {
                for (int y = H + 1; y <= H + 5; ++y)
                    w.put(x, y, z, BlockId::Air);
            } else {
                const BlockId pane = ((x + z) & 1) != 0 ? BlockId::Glass : BlockId::Planks;
                w.put(x, H + 1, z, doorway ? BlockId::Air : BlockId::Planks);
                w.put(x, H + 2, z, doorway ? BlockId::Air : pane);
                w.put(x, H + 3, z, doorway ? BlockId::Air : pane);
                w.put(x, H + 4, z, BlockId::Planks);
                w.put(x, H + 5, z, BlockId::Planks);
            }
            w.put(x, H + 6, z, BlockId::Planks);
        }
    kitGableRoof(w, Footprint{X - 7, X + 7, Z - 5, Z + 5}, H + 6, BlockId::Planks, BlockId::Planks);
    w.put(X - 4, H + 1, Z + 3, BlockId::CraftingTable);
    w.put(X + 4, H + 1, Z + 3, BlockId::Furnace);
    for (int y = H + 7; y <= H + 9; ++y)
        w.put(X, y, Z, BlockId::Bricks);
    for (int y = H + 10; y <= H + 13; ++y)
        w.put(X, y, Z, BlockId::BlockOfJorv);
}

} // namespace

void Structures::stampFirehouses(const WorldGen& gen, const StampWriter& w)
{
    // The shift by 8 is a floor division by 256, negatives included, and must stay in step with
    // firehouseInfo's cell size. With the margins, baseX 256 tries cells 0 and 1. The mode is
    // tested inside firehouseInfo.
    for (int cz = (w.baseZ - 14) >> 8; cz <= (w.baseZ + 30) >> 8; ++cz)
        for (int cx = (w.baseX - 14) >> 8; cx <= (w.baseX + 30) >> 8; ++cx) {
            int fx = 0;
            int fz = 0;
            if (firehouseInfo(gen, cx, cz, fx, fz))
                emitFirehouse(gen, fx, fz, w);
        }
}

void Structures::stampRevavAriHuts(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::RevavAri)
        return;
    for (int cz = hutFloorDiv(w.baseZ - 16, 768); cz <= hutFloorDiv(w.baseZ + 32, 768); ++cz)
        for (int cx = hutFloorDiv(w.baseX - 16, 768); cx <= hutFloorDiv(w.baseX + 32, 768); ++cx)
            emitRevavAriHut(gen, cx, cz, w);
}

} // namespace tevak2
