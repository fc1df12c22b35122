// Nearest-building queries of the overworld's surface sites: every cell of a
// square around the asker is rebuilt by its kind's rule and kept only when the
// conflict pass accepted it.

#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"

#include "util/Bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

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

struct RingCell {
    int cx, cz, ax, az;
    int64_t d;
    bool accepted;
};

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
    std::vector<RingCell> candidates;
    for (int ring = 0; ring <= halfSize; ++ring) {
        // An anchor lies at most a cell's width outside its own cell.
        const int64_t nearest = std::max<int64_t>(0, static_cast<int64_t>(cellSize) * (ring - 2));
        if (nearest * nearest > best)
            break;
        // The ring's candidates in row order, then their acceptance judged
        // in bands on several threads for every one that could still win;
        // the choice below asks in the same order a plain scan would.
        candidates.clear();
        for (int cz = qz - ring; cz <= qz + ring; ++cz)
            for (int cx = qx - ring; cx <= qx + ring; ++cx) {
                if (std::max(std::abs(cx - qx), std::abs(cz - qz)) != ring)
                    continue;
                RingCell c{cx, cz, 0, 0, 0, false};
                if (!Structures::surfaceCandidateOfCell(gen, kind, cx, cz, c.ax, c.az))
                    continue;
                const int64_t ddx = static_cast<int64_t>(c.ax) - x;
                const int64_t ddz = static_cast<int64_t>(c.az) - z;
                c.d = ddx * ddx + ddz * ddz;
                if (c.d <= best)
                    candidates.push_back(c);
            }
        forEachBand(static_cast<int>(candidates.size()), [&](int i) {
            RingCell& c = candidates[static_cast<size_t>(i)];
            c.accepted = siteAccepted(gen, kind, c.cx, c.cz, c.ax, c.az);
        });
        for (const RingCell& c : candidates) {
            const bool better =
                c.d < best || (found && c.d == best && std::tie(c.cz, c.cx) < std::tie(bestCell.y, bestCell.x));
            if (!better || !c.accepted)
                continue;
            best = c.d;
            bestCell = {c.cx, c.cz};
            out = {c.ax, deckLevel ? 64 : gen.terrainHeightAt(c.ax, c.az) + 1, c.az};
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
