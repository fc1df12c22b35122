/*
 * Decides which chunk columns can be skipped, by two separate tests: a box against the six frustum
 * planes, and a flood that walks from the camera's section through connected faces. compute lays a
 * grid over the loaded columns and leaves its results in flat arrays, which chunkVisible and
 * sectionsEntered then only read, so they describe the last compute. Where no flood can be run,
 * the answer falls back to visible.
 */
#include "render/Culling.h"

#include "block/CellFaces.h"
#include "world/ChunkMesher.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tevak2 {

namespace {

// kPairBit[a][b] = kFacePairBit(a, b); the diagonal is never read.
constexpr uint8_t kPairBit[6][6] = {
    {0, 0, 1, 2, 3, 4},
    {0, 0, 5, 6, 7, 8},
    {1, 5, 0, 9, 10, 11},
    {2, 6, 9, 0, 12, 13},
    {3, 7, 10, 12, 0, 14},
    {4, 8, 11, 13, 14, 0},
};

// Runs at compile time and compares the table with the function for every pair of different faces,
// so a change to the bit numbering stops the build.
constexpr bool pairTableMatches()
{
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            if (a != b && kPairBit[a][b] != kFacePairBit(a, b))
                return false;
    return true;
}
static_assert(pairTableMatches(), "kPairBit must follow kFacePairBit");

// Gives the faces a flood may leave by, as bits 0 to 5. The start section has no entry face and
// may leave by all six.
uint8_t exitsFrom(uint8_t from, uint16_t mask)
{
    if (from >= 6)
        return 0x3F;
    // A shortcut with the same result as the loop: entering by face 2 gives 0x3B, everything but
    // the way back.
    if (mask == kSectionAllOpen)
        return static_cast<uint8_t>(0x3F & ~(1u << from));
    uint8_t exits = 0;
    for (int k = 0; k < 6; ++k) {
        if (k != from && ((mask >> kPairBit[from][k]) & 1u) != 0)
            exits |= static_cast<uint8_t>(1u << k);
    }
    return exits;
}

// floor(v / 16); false for values no grid can hold (non-finite or absurdly far).
bool cellOf(float v, int64_t& cell)
{
    if (!std::isfinite(v))
        return false;
    // floor rounds towards minus infinity, which a plain cast would not: v = -0.5 belongs to cell
    // -1, not 0.
    double c = std::floor(static_cast<double>(v) / 16.0);
    // The limit keeps the cast, and the later subtraction of the grid origin, well inside int64_t.
    if (c < -4.0e9 || c > 4.0e9)
        return false;
    cell = static_cast<int64_t>(c);
    return true;
}

} // namespace

void Frustum::extract(const glm::mat4& m)
{
    glm::vec4 row[4];
    // glm stores columns, so row i is gathered from component i of each column.
    for (int i = 0; i < 4; ++i)
        row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    // A point is inside when -w <= x, that is w + x >= 0, so the left plane is the w row plus the
    // x row. The other five follow the same pattern.
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    for (glm::vec4& p : planes) {
        // Scaling leaves the sign test unchanged and turns the result into a true distance. A
        // plane without a direction is left alone to avoid dividing by zero.
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0.0f)
            p /= len;
    }
}

bool Frustum::aabbVisible(const glm::vec3& min, const glm::vec3& max) const
{
    for (const glm::vec4& p : planes) {
        // Picks the box corner farthest along the plane's normal; if even that one is behind, the
        // whole box is. For plane (1, 0, 0, -5) and x from 0 to 4 the result is -1, so the box is
        // rejected.
        float x = p.x >= 0.0f ? max.x : min.x;
        float y = p.y >= 0.0f ? max.y : min.y;
        float z = p.z >= 0.0f ? max.z : min.z;
        if (p.x * x + p.y * y + p.z * z + p.w < 0.0f)
            return false;
    }
    return true;
}

void VisibilityGraph::compute(const ChunkRenderMap& renders, const glm::vec3& camera)
{
    // Zero sizes are enough here, since the queries check them before touching the arrays.
    if (renders.empty()) {
        width = 0;
        depth = 0;
        return;
    }
    int32_t minX = renders.begin()->first.x;
    int32_t maxX = minX;
    int32_t minZ = renders.begin()->first.z;
    int32_t maxZ = minZ;
    for (const auto& [pos, r] : renders) {
        minX = std::min(minX, pos.x);
        maxX = std::max(maxX, pos.x);
        minZ = std::min(minZ, pos.z);
        maxZ = std::max(maxZ, pos.z);
    }
    originX = minX;
    originZ = minZ;
    // Widened first, because the distance between two int32_t coordinates may not fit in 32 bits.
    int64_t spanX = static_cast<int64_t>(maxX) - minX;
    int64_t spanZ = static_cast<int64_t>(maxZ) - minZ;
    // The span limits also make every grid coordinate fit the 16-bit fields of Node.
    if (spanX > kMaxSpan || spanZ > kMaxSpan || (spanX + 1) * (spanZ + 1) > kMaxColumns) {
        // Too spread out for a grid: draw everything rather than nothing.
        width = 0;
        depth = 0;
        columnVisible.clear();
        entered.clear();
        connectivity.clear();
        exitsDone.clear();
        queue.clear();
        return;
    }
    width = static_cast<int32_t>(spanX + 1);
    depth = static_cast<int32_t>(spanZ + 1);
    size_t columns = static_cast<size_t>(width) * static_cast<size_t>(depth);
    columnVisible.assign(columns, 0);
    // Columns missing from the map stay fully open, so the flood can cross gaps between loaded
    // ones.
    connectivity.assign(columns * 16, kSectionAllOpen);
    for (const auto& [pos, r] : renders) {
        size_t col = static_cast<size_t>(pos.z - originZ) * static_cast<size_t>(width) +
                     static_cast<size_t>(pos.x - originX);
        std::copy(r.sectionVis.begin(), r.sectionVis.end(), connectivity.begin() + static_cast<std::ptrdiff_t>(col * 16));
    }
    entered.assign(columns * 16, 0);
    exitsDone.assign(columns * 16, 0);
    queue.clear();

    int64_t cellX = 0;
    int64_t cellY = 0;
    int64_t cellZ = 0;
    // These fallbacks leave entered at zero, which sectionsEntered recognises as a column shown
    // without a flood.
    if (!cellOf(camera.x, cellX) || !cellOf(camera.z, cellZ) || !cellOf(camera.y, cellY)) {
        std::fill(columnVisible.begin(), columnVisible.end(), 1);
        return;
    }
    int64_t cx = cellX - originX;
    int64_t cz = cellZ - originZ;
    if (cx < 0 || cx >= width || cz < 0 || cz >= depth) {
        std::fill(columnVisible.begin(), columnVisible.end(), 1);
        return;
    }
    // A camera above or below the column starts from its top or bottom section: cell 18 becomes
    // 15.
    int sy = static_cast<int>(std::clamp<int64_t>(cellY, 0, 15));

    size_t startCol = static_cast<size_t>(cz) * static_cast<size_t>(width) + static_cast<size_t>(cx);
    entered[startCol * 16 + static_cast<size_t>(sy)] = 0x40;
    columnVisible[startCol] = 1;
    queue.push_back({static_cast<uint16_t>(cx), static_cast<uint16_t>(cz), static_cast<uint8_t>(sy), 6});

    for (size_t i = 0; i < queue.size(); ++i) {
        // Copied, because push_back below may move the queue's storage.
        Node n = queue[i];
        size_t col = static_cast<size_t>(n.z) * static_cast<size_t>(width) + n.x;
        size_t s = col * 16 + n.y;
        uint8_t exits = exitsFrom(n.from, connectivity[s]);
        // A section entered again by another face continues only through exits it has not used
        // yet, which also makes the flood end.
        uint8_t fresh = static_cast<uint8_t>(exits & ~exitsDone[s]);
        if (fresh == 0)
            continue;
        exitsDone[s] |= exits;
        for (unsigned bits = fresh; bits != 0; bits &= bits - 1) {
            int j = std::countr_zero(bits);
            const int* step = kCellFaces[j].step;
            int nx = n.x + step[0];
            int ny = n.y + step[1];
            int nz = n.z + step[2];
            if (ny < 0 || ny > 15 || nx < 0 || nx >= width || nz < 0 || nz >= depth)
                continue;
            size_t ncol = static_cast<size_t>(nz) * static_cast<size_t>(width) + static_cast<size_t>(nx);
            size_t ns = ncol * 16 + static_cast<size_t>(ny);
            // Leaving by face j means entering the neighbour by the face opposite to it.
            const int back = oppositeFace(j);
            uint8_t bit = static_cast<uint8_t>(1u << back);
            if (entered[ns] & bit)
                continue;
            // Marked before the check below, so that a dead end still counts as entered and its
            // column as visible.
            entered[ns] |= bit;
            columnVisible[ncol] = 1;
            // A node that could open no new exit would do nothing when popped.
            if ((exitsFrom(static_cast<uint8_t>(back), connectivity[ns]) & ~exitsDone[ns]) == 0)
                continue;
            queue.push_back({static_cast<uint16_t>(nx), static_cast<uint16_t>(nz), static_cast<uint8_t>(ny),
                             static_cast<uint8_t>(back)});
        }
    }
}

bool VisibilityGraph::chunkVisible(ChunkPos pos) const
{
    int64_t x = static_cast<int64_t>(pos.x) - originX;
    int64_t z = static_cast<int64_t>(pos.z) - originZ;
    if (width <= 0 || depth <= 0 || x < 0 || x >= width || z < 0 || z >= depth)
        return true;
    return columnVisible[static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
}

uint16_t VisibilityGraph::sectionsEntered(ChunkPos pos) const
{
    const int64_t x = static_cast<int64_t>(pos.x) - originX;
    const int64_t z = static_cast<int64_t>(pos.z) - originZ;
    if (width <= 0 || depth <= 0 || x < 0 || x >= width || z < 0 || z >= depth)
        return 0xFFFF;
    const size_t col = static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (columnVisible[col] == 0)
        return 0;
    uint16_t bits = 0;
    for (int s = 0; s < 16; ++s)
        bits = static_cast<uint16_t>(bits | (entered[col * 16 + static_cast<size_t>(s)] != 0 ? 1u << s : 0u));
    // A visible column no flood entered was marked visible wholesale.
    return bits != 0 ? bits : 0xFFFF;
}

} // namespace tevak2
