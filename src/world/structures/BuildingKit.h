#pragma once

// Shared building routines: a floor on uneven ground and a gable roof over a
// rectangle. Both write only through the writer, so a building straddling
// chunks comes out the same in each.

#include "block/BlockId.h"

namespace tevak2 {

class WorldGen;

// A closed rectangle of columns; empty when a maximum is below its minimum.
struct Footprint {
    int minX;
    int maxX;
    int minZ;
    int maxZ;

    bool empty() const { return maxX < minX || maxZ < minZ; }
};

int kitTerrainHeight(const WorldGen& gen, int x, int z);

// Foundation from the terrain up to floorY - 1 on every column, then the floor
// block at floorY; terrain above floorY is left alone.
template <class Writer>
void kitFloor(const WorldGen& gen, Writer& w, const Footprint& f, int floorY, BlockId floorBlock, BlockId foundation)
{
    if (f.empty())
        return;
    for (int x = f.minX; x <= f.maxX; ++x)
        for (int z = f.minZ; z <= f.maxZ; ++z) {
            const int top = kitTerrainHeight(gen, x, z);
            for (int y = top; y < floorY && y <= 255; ++y)
                w.put(x, y, z, foundation);
            w.put(x, floorY, z, floorBlock);
        }
}

// A ceiling at baseY and a pitched roof whose ridge runs along the longer side
// (along x for a square), overhanging one block all round.
template <class Writer>
void kitGableRoof(Writer& w, const Footprint& f, int baseY, BlockId ceiling, BlockId gable)
{
    if (!f.empty() && baseY >= 1 && baseY <= 255)
        for (int x = f.minX; x <= f.maxX; ++x)
            for (int z = f.minZ; z <= f.maxZ; ++z)
                w.put(x, baseY, z, ceiling);
    const bool alongX = f.maxX - f.minX >= f.maxZ - f.minZ;
    const int longStart = alongX ? f.minX : f.minZ;
    const int longEnd = alongX ? f.maxX : f.maxZ;
    const int nearEdge = alongX ? f.minZ : f.minX;
    const int farEdge = alongX ? f.maxZ : f.maxX;
    const uint8_t nearState = alongX ? 0 : 3;
    const uint8_t farState = alongX ? 2 : 1;
    auto cell = [&](int along, int cross, int y, BlockId b) {
        const int x = alongX ? along : cross;
        const int z = alongX ? cross : along;
        return w.put(x, y, z, b);
    };
    auto stair = [&](int along, int cross, int y, uint8_t state) {
        if (cell(along, cross, y, BlockId::RoofTilesStairs) && state != 0)
            w.putState(alongX ? along : cross, y, alongX ? cross : along, state);
    };
    for (int i = 0;; ++i) {
        const int n = nearEdge - 1 + i;
        const int far = farEdge + 1 - i;
        const int y = baseY + i;
        if (n > far || y > 255)
            break;
        if (y < 1)
            continue;
        for (int p = longStart - 1; p <= longEnd + 1; ++p) {
            if (n == far)
                cell(p, n, y, BlockId::RoofTilesSlab);
            else {
                stair(p, n, y, nearState);
                stair(p, far, y, farState);
            }
        }
        if (i >= 1)
            for (int c = nearEdge + i; c <= farEdge - i; ++c) {
                cell(longStart, c, y, gable);
                cell(longEnd, c, y, gable);
            }
    }
}

} // namespace tevak2
