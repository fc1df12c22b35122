// Nearest-building queries of the overworld's surface sites: every cell of a
// square around the asker is rebuilt by its kind's rule and kept only when the
// conflict pass accepted it.

#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace tevak2 {

namespace {

using SK = SurfaceStructureKind;

bool siteAccepted(const WorldGen& gen, SK kind, int cx, int cz, int ax, int az)
{
    for (const SurfaceStructureSite& s : Structures::acceptedSurfaceSites(gen, ax - 32, ax + 32, az - 32, az + 32, false))
        if (s.kind == kind && s.cell == glm::ivec2{cx, cz})
            return true;
    return false;
}

// Visits the square ring by ring and stops once no farther ring can hold a
// nearer anchor; among equal distances the cell first in row order (z, then x)
// wins, so the answer is the one a full row-order scan of the square gives.
bool nearestSurfaceSite(const WorldGen& gen, SK kind, int cellSize, int halfSize, int x, int z, bool deckLevel,
                        glm::ivec3& out)
{
    if (gen.mode() != GenMode::Overworld)
        return false;
    const int qx = gen::floorDiv(x, cellSize);
    const int qz = gen::floorDiv(z, cellSize);
    const int64_t reach = static_cast<int64_t>(cellSize) * (halfSize - 2);
    int64_t best = reach * reach + 1;
    glm::ivec2 bestCell{0};
    bool found = false;
    for (int ring = 0; ring <= halfSize; ++ring) {
        // An anchor lies at most a cell's width outside its own cell.
        const int64_t nearest = std::max<int64_t>(0, static_cast<int64_t>(cellSize) * (ring - 2));
        if (nearest * nearest > best)
            break;
        for (int cz = qz - ring; cz <= qz + ring; ++cz)
            for (int cx = qx - ring; cx <= qx + ring; ++cx) {
                if (std::max(std::abs(cx - qx), std::abs(cz - qz)) != ring)
                    continue;
                int ax = 0;
                int az = 0;
                if (!Structures::surfaceCandidateOfCell(gen, kind, cx, cz, ax, az))
                    continue;
                const int64_t ddx = static_cast<int64_t>(ax) - x;
                const int64_t ddz = static_cast<int64_t>(az) - z;
                const int64_t d = ddx * ddx + ddz * ddz;
                const bool better = d < best || (found && d == best && std::tie(cz, cx) < std::tie(bestCell.y, bestCell.x));
                if (!better || !siteAccepted(gen, kind, cx, cz, ax, az))
                    continue;
                best = d;
                bestCell = {cx, cz};
                out = {ax, deckLevel ? 64 : gen.terrainHeightAt(ax, az) + 1, az};
                found = true;
            }
    }
    return found;
}

} // namespace

bool Structures::nearestBunPalace(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::BunPalace, 96, 18, x, z, false, out);
}

bool Structures::nearestFryDepot(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::FryDepot, 96, 18, x, z, false, out);
}

bool Structures::nearestMapleMug(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::MapleMug, 96, 22, x, z, false, out);
}

bool Structures::nearestFarmersMarket(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::FarmersMarket, 96, 22, x, z, false, out);
}

bool Structures::nearestBordentownTruckStop(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::BordentownTruckStop, 96, 34, x, z, false, out);
}

bool Structures::nearestIceCastle(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::IceCastle, 96, 50, x, z, false, out);
}

bool Structures::nearestDataCenter(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::DataCenter, 96, 50, x, z, false, out);
}

bool Structures::nearestPellvarYacht(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::PellvarYacht, 96, 50, x, z, true, out);
}

bool Structures::nearestBiscuitBarn(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::BiscuitBarn, 96, 66, x, z, false, out);
}

bool Structures::nearestSteelMill(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    return nearestSurfaceSite(gen, SK::SteelMill, 512, 30, x, z, false, out);
}

} // namespace tevak2
