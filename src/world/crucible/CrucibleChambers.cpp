/*
 * Maps world positions to chambers and works out a chamber's blocks from its list of layout ops.
 * Column lookup comes first: x alone picks the chamber, and the ops are then tested in that
 * chamber's local coordinates. Ops act like layers of paint, so their order matters and the last
 * one covering a cell decides it. The single-cell and box queries follow the same rule, and chunk
 * generation goes through the single-cell one.
 */
#include "world/crucible/CrucibleChambers.h"

#include "world/Chunk.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2::crucible {
namespace {

constexpr uint16_t kGenMetal = 400;
constexpr uint16_t kGenLight = 405;
constexpr uint16_t kGenSheetMetal = 444;
constexpr uint16_t kGenPlaster = 440;
constexpr int kWingFirstX = -1;
constexpr int kWingLastX = kChambers * kChamberPitch - 2; // 2302

int floorDivPitch(int x)
{
    return x >= 0 ? x / kChamberPitch : -((-x + kChamberPitch - 1) / kChamberPitch);
}

// Each chamber owns local x -1 to 94, hence the shift by one: column 94 gives 95 / 96 = 0, column
// 95 gives 96 / 96 = 1.
int chamberOfColumn(int x)
{
    if (x < kWingFirstX || x > kWingLastX)
        return -1;
    return floorDivPitch(x + 1);
}

int posMod(int v, int m)
{
    const int r = v % m;
    return r < 0 ? r + m : r;
}

uint16_t roomShellAt(const Op& o, int lx, int ly, int z)
{
    if (ly == o.lo.y)
        return kGenMetal;
    if (ly == o.hi.y) {
        // Lamps sit at offsets 2, 6, 10 and so on along both axes; the far edges are excluded
        // because an offset there can also leave remainder 2.
        const bool lamp = posMod(lx - o.lo.x, 4) == 2 && posMod(z - o.lo.z, 4) == 2 && lx != o.hi.x && z != o.hi.z;
        return lamp ? kGenLight : kGenMetal;
    }
    // Distance along the wall; corner cells count as part of the x walls.
    int u;
    if (lx == o.lo.x || lx == o.hi.x)
        u = z - o.lo.z;
    else if (z == o.lo.z || z == o.hi.z)
        u = lx - o.lo.x;
    else
        return 0;
    const int h = ly - o.lo.y;
    // Must precede the metal test, since both can match: at h = 11, u = 3 the light wins although
    // 11 % 5 is 1.
    if (posMod(h, 8) == 3 && posMod(u, 7) == 3)
        return kGenLight;
    if (posMod(h, 5) == 1 || posMod(u, 6) == 5)
        return kGenMetal;
    return h < 8 ? kGenSheetMetal : kGenPlaster;
}

} // namespace

int chamberAtX(double x)
{
    // Written as a negated range test so that NaN is rejected too.
    if (!(x >= -1.0 && x < static_cast<double>(kWingLastX + 1)))
        return -1;
    return static_cast<int>(std::floor((x + 1.0) / kChamberPitch));
}

int chamberAtBlock(int x, int y, int z)
{
    const int k = chamberOfColumn(x);
    if (k < 0)
        return -1;
    const Chamber& c = chamber(k);
    // The chamber box is in world coordinates, unlike the ops.
    if (x < c.lo.x || y < c.lo.y || z < c.lo.z || x > c.hi.x || y > c.hi.y || z > c.hi.z)
        return -1;
    return k;
}

int chamberAt(const glm::vec3& p)
{
    // A plain cast would round -0.5 to cell 0 instead of -1.
    return chamberAtBlock(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                          static_cast<int>(std::floor(p.z)));
}

BlockId blockAt(int x, int y, int z, uint8_t& state)
{
    state = 0;
    const int k = chamberOfColumn(x);
    if (k < 0)
        return BlockId::Air;
    const int lx = x - kChamberPitch * k, ly = y - kFloorY;
    uint16_t result = 0;
    for (const Op& o : chamber(k).ops) {
        if (lx < o.lo.x || lx > o.hi.x || ly < o.lo.y || ly > o.hi.y || z < o.lo.z || z > o.hi.z)
            continue;
        state = 0;
        if (o.room) {
            // The hollow inside yields 0, so a room also clears what earlier ops put there.
            result = roomShellAt(o, lx, ly, z);
        } else {
            result = o.block;
            state = o.state;
        }
    }
    return static_cast<BlockId>(result);
}

void blocksIn(const glm::ivec3& lo, const glm::ivec3& hi, std::vector<uint16_t>& blocks, std::vector<uint8_t>& states)
{
    // An inverted box gets size 0 on that axis, leaving both vectors empty.
    const glm::ivec3 size = glm::max(hi - lo + glm::ivec3(1), glm::ivec3(0));
    const size_t cells = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(size.z);
    blocks.assign(cells, 0);
    states.assign(cells, 0);
    if (cells == 0)
        return;
    // The ops painted in order leave each cell what the last op holding it gives.
    for (int x0 = lo.x; x0 <= hi.x;) {
        const int k = chamberOfColumn(x0);
        // Extends the run while columns share a chamber: x 90 to 100 splits into 90..94 and
        // 95..100.
        int x1 = x0;
        while (x1 < hi.x && chamberOfColumn(x1 + 1) == k)
            ++x1;
        if (k >= 0)
            for (const Op& o : chamber(k).ops) {
                const int ox = kChamberPitch * k;
                const glm::ivec3 a = glm::max(glm::ivec3(x0, lo.y, lo.z), o.lo + glm::ivec3(ox, kFloorY, 0));
                const glm::ivec3 b = glm::min(glm::ivec3(x1, hi.y, hi.z), o.hi + glm::ivec3(ox, kFloorY, 0));
                for (int y = a.y; y <= b.y; ++y)
                    for (int z = a.z; z <= b.z; ++z)
                        for (int x = a.x; x <= b.x; ++x) {
                            const size_t i = (static_cast<size_t>(y - lo.y) * static_cast<size_t>(size.z) +
                                              static_cast<size_t>(z - lo.z)) * static_cast<size_t>(size.x) +
                                             static_cast<size_t>(x - lo.x);
                            blocks[i] = o.room ? roomShellAt(o, x - ox, y - kFloorY, z) : o.block;
                            states[i] = o.room ? 0 : o.state;
                        }
            }
        x0 = x1 + 1;
    }
}

void generate(Chunk& chunk)
{
    const ChunkPos cp = chunk.pos();
    for (int lx = 0; lx < 16; ++lx) {
        const int x = cp.x * 16 + lx;
        const int k = chamberOfColumn(x);
        if (k < 0)
            continue;
        const Chamber& c = chamber(k);
        if (x < c.lo.x || x > c.hi.x)
            continue;
        for (int lz = 0; lz < 16; ++lz) {
            const int z = cp.z * 16 + lz;
            if (z < c.lo.z || z > c.hi.z)
                continue;
            const int y0 = std::max(c.lo.y, 0), y1 = std::min(c.hi.y, 255);
            for (int y = y0; y <= y1; ++y) {
                uint8_t state = 0;
                const BlockId b = blockAt(x, y, z, state);
                // Air is skipped, so cells already set in the chunk are not cleared.
                if (b == BlockId::Air)
                    continue;
                chunk.setBlock(lx, y, lz, b);
                if (state != 0)
                    chunk.setBlockState(lx, y, lz, state);
            }
        }
    }
}

} // namespace tevak2::crucible
