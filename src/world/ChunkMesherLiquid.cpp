/*
 * Builds the translucent quads for the liquid cells of one chunk column. emitLiquid walks the
 * cells flagged kCellLiquid, gets a surface height for each of the four top corners, then emits a
 * top quad and up to four side quads through emitLiquidQuad. liquidFill turns a cell's state into
 * a height, and liquidCornerHeight blends those heights around a corner so that neighbouring cells
 * of one liquid meet. Lookups reach one cell past the column on each side and one layer above it,
 * which the padded snapshot provides.
 */
#include "block/BlockRegistry.h"
#include "block/Tile.h"
#include "world/ChunkMesherPasses.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tevak2 {
namespace mesher {

namespace {

// The side shades equal those of kFaceShade for the same axes; the top is slightly darker than a
// cube's 1.0.
constexpr float kTopShade = 0.95f;
constexpr float kXSideShade = 0.62f;
constexpr float kZSideShade = 0.8f;
constexpr uint16_t kFallingWaterTile = tileIndex(Tile::ZodazedFall);

struct Corner {
    float x, y, z;
};

// Corners 0 and 1 are the lower edge of a side quad and 2 and 3 the upper one. Bit k of
// surfaceMask marks corner k as lying on the liquid's surface.
void emitLiquidQuad(MeshData& md, const Corner (&c)[4], float tile, float shade, float sky, float block,
                    uint8_t surfaceMask)
{
    static constexpr float kU[] = {0.0f, 1.0f, 1.0f, 0.0f};
    static_assert(std::size(kU) == 4);
    static constexpr float kV[] = {1.0f, 1.0f, 0.0f, 0.0f};
    static_assert(std::size(kV) == 4);
    for (int k = 0; k < 4; ++k) {
        pushVert(md, true, c[k].x, c[k].y, c[k].z, kU[k], kV[k], tile, shade, sky, block, 0, true);
        // back() is the vertex pushVert has just appended, so the bit must be set before the next
        // push.
        if (surfaceMask & (1u << k))
            md.transparent.back().bits |= ChunkVertex::kSurfaceBit;
    }
    pushQuadIndices(md, true);
}

} // namespace

float liquidFill(BlockId id, uint8_t state)
{
    // States 0 and 255 both fill the cell; 255 must be caught here or the clamp below would make
    // it the shallowest level.
    if (state == 0 || state == 255)
        return 1.0f;
    // Lava drops in quarters, so state 1 gives 0.75 and state 3 or more gives 0.25. Other liquids
    // drop in sixteenths, so state 8 gives 0.5 and state 15 gives 1/16.
    const int maxLevel = id == BlockId::Lava ? 3 : 15;
    const float step = 1.0f / static_cast<float>(maxLevel + 1);
    return std::max(1.0f - static_cast<float>(std::min<int>(state, maxLevel)) * step, step);
}

float liquidCornerHeight(const ChunkSnapshot& snap, BlockId id, int x, int y, int z, int dx, int dz, float ownFill)
{
    // The four cells that share this corner. Cells of the same liquid around it average the same
    // four, so their surfaces join without a step.
    const int cells[4][2] = {{x, z}, {x + dx, z}, {x, z + dz}, {x + dx, z + dz}};
    float sum = 0.0f;
    float total = 0.0f;
    for (const auto& c : cells) {
        const BlockId b = snap.block(c[0], y, c[1]);
        if (b == id) {
            // The same liquid above any of the four raises the corner to full height, to meet the
            // column standing there.
            if (snap.block(c[0], y + 1, c[1]) == id)
                return 1.0f;
            const float f = liquidFill(id, snap.state(c[0], y, c[1]));
            // Nearly full cells count tenfold, which keeps the surface high beside a source. A
            // full cell next to one of fill 0.5 and two solid blocks gives (10 + 0.5) / 11, about
            // 0.95.
            const float w = f >= 0.8f ? 10.0f : 1.0f;
            sum += f * w;
            total += w;
        } else if (!BlockRegistry::get(b).solid) {
            // An open cell counts as height 0 and pulls the corner down: a full cell with three
            // open ones gives 10 / 13, about 0.77. Solid cells are left out of the average.
            total += 1.0f;
        }
    }
    return total > 0.0f ? sum / total : ownFill;
}

void emitLiquid(const MeshInput& in, MeshData& md)
{
    const ChunkSnapshot& snap = in.snap;
    for (int y = 0; y < 256; ++y) {
        if (!(in.layerFlags[y] & kCellLiquid))
            continue;
        for (int z = 0; z < 16; ++z) {
            const int row = ChunkSnapshot::paddedIndex(0, y, z);
            for (int x = 0; x < 16; ++x) {
                if (!(in.flags[row + x] & kCellLiquid))
                    continue;
                const BlockId id = snap.blocks[row + x];
                const uint8_t state = snap.states[row + x];
                const float fill = liquidFill(id, state);
                const float tile = (id == BlockId::Water && state == 255)
                                       ? static_cast<float>(kFallingWaterTile)
                                       : static_cast<float>(BlockRegistry::get(id).tiles[FACE_POS_Y]);
                const float sky = snap.getSky(x, y + 1, z) / 15.0f;
                // The brighter of the cell and the one above, so a light source on either side of
                // the surface lights it.
                const float block = std::max(snap.getBlockLight(x, y, z), snap.getBlockLight(x, y + 1, z)) / 15.0f;
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                const float fz = static_cast<float>(z);

                // Corner heights, already including y: (-1,-1), (+1,-1), (+1,+1), (-1,+1).
                float hmm = fy + 1.0f, hpm = fy + 1.0f, hpp = fy + 1.0f, hmp = fy + 1.0f;
                // Under the same liquid there is no top quad, and the corners stay at full height
                // so that the sides reach the cell above.
                if (snap.block(x, y + 1, z) != id) {
                    hmm = fy + liquidCornerHeight(snap, id, x, y, z, -1, -1, fill);
                    hpm = fy + liquidCornerHeight(snap, id, x, y, z, +1, -1, fill);
                    hpp = fy + liquidCornerHeight(snap, id, x, y, z, +1, +1, fill);
                    hmp = fy + liquidCornerHeight(snap, id, x, y, z, -1, +1, fill);
                    const Corner top[4] = {{fx, hmm, fz}, {fx + 1, hpm, fz}, {fx + 1, hpp, fz + 1}, {fx, hmp, fz + 1}};
                    emitLiquidQuad(md, top, tile, kTopShade, sky, block, 15);
                }

                // A side shows from its floor, or from a lower neighbour's surface, up to this cell's surface.
                auto sideBottom = [&](int dx, int dz, float hA, float hB, float& bottom) {
                    const BlockId n = snap.block(x + dx, y, z + dz);
                    // Against the same liquid only the part above the neighbour's fill shows: with
                    // a neighbour at 0.5 and a corner at 0.95, the side runs from 0.5 up. The 0.01
                    // margin drops slivers between almost equal levels.
                    if (n == id) {
                        bottom = fy + liquidFill(id, snap.state(x + dx, y, z + dz));
                        return bottom < std::max(hA, hB) - 0.01f;
                    }
                    bottom = fy;
                    return !BlockRegistry::get(n).opaque;
                };
                float b = fy;
                if (sideBottom(-1, 0, hmm, hmp, b)) {
                    // sideBottom has set b by now. Both lower corners come first, so mask 12, bits
                    // 2 and 3, marks the upper edge as surface.
                    const Corner q[4] = {{fx, b, fz + 1}, {fx, b, fz}, {fx, hmm, fz}, {fx, hmp, fz + 1}};
                    emitLiquidQuad(md, q, tile, kXSideShade, sky, block, 12);
                }
                if (sideBottom(+1, 0, hpp, hpm, b)) {
                    const Corner q[4] = {{fx + 1, b, fz}, {fx + 1, b, fz + 1}, {fx + 1, hpp, fz + 1}, {fx + 1, hpm, fz}};
                    emitLiquidQuad(md, q, tile, kXSideShade, sky, block, 12);
                }
                if (sideBottom(0, -1, hpm, hmm, b)) {
                    const Corner q[4] = {{fx, b, fz}, {fx + 1, b, fz}, {fx + 1, hpm, fz}, {fx, hmm, fz}};
                    emitLiquidQuad(md, q, tile, kZSideShade, sky, block, 12);
                }
                if (sideBottom(0, +1, hmp, hpp, b)) {
                    const Corner q[4] = {{fx + 1, b, fz + 1}, {fx, b, fz + 1}, {fx, hmp, fz + 1}, {fx + 1, hpp, fz + 1}};
                    emitLiquidQuad(md, q, tile, kZSideShade, sky, block, 12);
                }
            }
        }
    }
}

} // namespace mesher
} // namespace tevak2
