// The fixed places of the Latte islands: arrival, cage, lift, coffins,
// causeways and liminal rooms.

#include "world/themed/LatteIslands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace tevak2::latte {

namespace {

// Derives the position of each landmark from the seed and the island labels, storing nothing but
// the causeway profiles. Places take their x and z from a label block and their height from
// columnAt, so any caller can recompute them and agree. Rooms are drawn one per cell by hash and
// then rejected by terrain, by the fixed places and by both causeways. Profiles are costly to
// sample, so causewayProfile builds each one under a lock and keeps it.
constexpr int kLatteRoomCell = 144;
// Half-width of the square around each fixed place in which no room centre may lie.
constexpr int kLatteRoomClearance = 39;

// Top solid block, but never below 64, so a place on a low beach or in the sea still gets a level
// above the water.
int latteGround(uint32_t seed, int x, int z)
{
    return std::max(columnAt(seed, x, z).height, 64);
}

glm::ivec2 latteTorfeen()
{
    return islandLabelBlock(labelIndex("Torfeen"));
}

glm::ivec2 latteLinkon()
{
    return islandLabelBlock(labelIndex("Linkon Island"));
}

// Hashes a pair of coordinates with wrapping arithmetic; negatives are fine once cast to unsigned.
// The low bits of the product depend only on the low bits before it, so both callers fold in h >>
// 16 before taking a remainder.
uint32_t latteMix(uint32_t seedSalted, int a, int b)
{
    uint32_t h = (seedSalted + 0x9E3779B9u) ^ (static_cast<uint32_t>(a) * 374761393u)
               ^ (static_cast<uint32_t>(b) * 668265263u);
    h ^= h >> 13;
    h *= 1274126177u;
    return h;
}

// Samples the ground at each block step, then limits the slope to half a block per step and ties
// both ends to the ground level of the places they serve.
CausewayProfile latteBuildProfile(uint32_t seed, int n)
{
    const Causeway c = causeway(seed, n);
    CausewayProfile p;
    p.startX = c.startX;
    p.startZ = c.startZ;
    const float ex = c.endX - c.startX, ez = c.endZ - c.startZ;
    p.length = std::sqrt(ex * ex + ez * ez);
    // Keeps the direction finite when start and end coincide; the profile then has a single
    // height.
    const float div = std::max(p.length, 0.001f);
    p.dirX = ex / div;
    p.dirZ = ez / div;
    const int N = static_cast<int>(std::ceil(p.length));
    p.heights.resize(static_cast<size_t>(N) + 1);
    for (int i = 0; i <= N; ++i) {
        const int sx = static_cast<int>(std::floor(p.startX + p.dirX * static_cast<float>(i)));
        const int sz = static_cast<int>(std::floor(p.startZ + p.dirZ * static_cast<float>(i)));
        const LatteColumn col = columnAt(seed, sx, sz);
        const float raw = col.land ? static_cast<float>(col.height + 1) : static_cast<float>(kCausewayDeck);
        p.heights[i] = std::clamp(raw, 66.0f, 74.0f);
    }
    // The forward pass limits descents and the backward pass climbs. Both only raise values: 66,
    // 66, 70 becomes 69, 69.5, 70, so the deck ramps up ahead of a hill instead of cutting into
    // it.
    for (int i = 1; i <= N; ++i)
        p.heights[i] = std::max(p.heights[i], p.heights[i - 1] - 0.5f);
    for (int i = N - 1; i >= 0; --i)
        p.heights[i] = std::max(p.heights[i], p.heights[i + 1] - 0.5f);
    const glm::ivec2 t = n > 0 ? latteLinkon() : latteTorfeen();
    const float a = static_cast<float>(latteGround(seed, 0, 0) + 1);
    const float b = static_cast<float>(latteGround(seed, t.x, t.y) + 1);
    // Pulls the ends towards a and b within the same slope. With a = 65, a height of 66 becomes 65
    // at step 0 and is allowed again from step 2. The clamp for b comes last and wins where the
    // two disagree.
    for (int i = 0; i <= N; ++i) {
        const float fi = static_cast<float>(i), back = static_cast<float>(N - i);
        float h = std::clamp(p.heights[i], a - 0.5f * fi, a + 0.5f * fi);
        p.heights[i] = std::clamp(h, b - 0.5f * back, b + 0.5f * back);
    }
    return p;
}

float latteSegmentDistance(const Causeway& c, float px, float pz)
{
    const float ex = c.endX - c.startX, ez = c.endZ - c.startZ;
    const float len2 = ex * ex + ez * ez;
    // Projects the point onto the line and clamps to the segment, so points past an end measure to
    // that end. A zero-length segment measures to its start.
    float t = len2 > 0.0f ? ((px - c.startX) * ex + (pz - c.startZ) * ez) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = px - (c.startX + ex * t), dz = pz - (c.startZ + ez * t);
    return std::sqrt(dx * dx + dz * dz);
}

bool latteNear(int x, int z, glm::ivec2 p)
{
    return std::abs(x - p.x) <= kLatteRoomClearance && std::abs(z - p.y) <= kLatteRoomClearance;
}

} // namespace

glm::ivec3 arrivalPoint(uint32_t seed)
{
    return glm::ivec3(0, latteGround(seed, 0, 0), 0);
}

glm::ivec3 cageCenter(uint32_t seed)
{
    const glm::ivec2 t = latteTorfeen();
    return glm::ivec3(t.x, latteGround(seed, t.x, t.y), t.y);
}

// One block beyond the interior, which reaches 4 blocks from the centre, so insideCage is false
// here.
glm::ivec3 cageLockPos(uint32_t seed)
{
    const glm::ivec3 c = cageCenter(seed);
    return glm::ivec3(c.x, c.y + 2, c.z + 5);
}

// Covers 9 by 9 blocks and the 9 layers above the floor; the floor layer itself does not count.
bool insideCage(uint32_t seed, int x, int y, int z)
{
    const glm::ivec3 c = cageCenter(seed);
    return std::abs(x - c.x) <= 4 && std::abs(z - c.z) <= 4 && y > c.y && y <= c.y + kCageHeight;
}

glm::ivec3 crucibleLiftPos(uint32_t seed)
{
    const glm::ivec2 l = latteLinkon();
    return glm::ivec3(l.x, latteGround(seed, l.x, l.y), l.y);
}

bool coffinAt(uint32_t seed, int x, int z)
{
    uint32_t h = latteMix(seed ^ 0xC0FF1Eu, x, z);
    h ^= h >> 16;
    // The hash test runs first because it rejects all but about one column in 1100 before the
    // costlier columnAt.
    if (h % 1100u != 0u)
        return false;
    const LatteColumn c = columnAt(seed, x, z);
    return c.land && (c.letter == 'D' || c.letter == 'T') && c.surface != BlockId::CaramelSand;
}

// The ends depend only on the labels, so they are equal for every seed.
Causeway causeway(uint32_t /*seed*/, int n)
{
    const bool linkon = n > 0;
    const glm::ivec2 t = linkon ? latteLinkon() : latteTorfeen();
    const float offset = linkon ? 3.0f : 8.0f;
    Causeway c;
    c.name = linkon ? "Linkon Island" : "Torfeen";
    c.endX = static_cast<float>(t.x) + 0.5f;
    c.endZ = static_cast<float>(t.y) + offset + 1.5f;
    // Vector from the middle of block (0, 0) to the end point. The start lies 8.5 blocks along it:
    // for (300, 400) that is (5.6, 7.3).
    const float ux = static_cast<float>(t.x), uz = static_cast<float>(t.y) + offset + 1.0f;
    const float ul = std::max(std::sqrt(ux * ux + uz * uz), 0.001f);
    c.startX = 0.5f + 8.5f * ux / ul;
    c.startZ = 0.5f + 8.5f * uz / ul;
    return c;
}

const CausewayProfile& causewayProfile(uint32_t seed, int n)
{
    static std::mutex lock;
    static std::map<uint64_t, std::unique_ptr<CausewayProfile>> cache;
    const int which = n > 0 ? 1 : 0;
    const uint64_t key = static_cast<uint64_t>(seed) * 256u + static_cast<uint64_t>(which);
    // Held during the build too, so a profile is built once. latteBuildProfile must not call back
    // into this function. The reference outlives the lock because entries are neither changed nor
    // erased.
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<CausewayProfile>& slot = cache[key];
    if (!slot)
        slot = std::make_unique<CausewayProfile>(latteBuildProfile(seed, which));
    return *slot;
}

// t counts blocks from the start; it is rounded to the nearest step and clamped to the ends.
float causewaySurface(uint32_t seed, int n, float t)
{
    const CausewayProfile& p = causewayProfile(seed, n);
    const int N = static_cast<int>(p.heights.size()) - 1;
    return p.heights[std::clamp(static_cast<int>(std::round(t)), 0, N)];
}

// Leaves out untouched when it returns false. About 45 cells in 100 pass the hash, and the terrain
// and distance tests thin them further.
bool roomAt(uint32_t seed, int cellX, int cellZ, Room& out)
{
    const uint32_t g = latteMix(seed ^ 0x11A17A1Eu, cellX, cellZ);
    const uint32_t h = g ^ (g >> 16);
    if (h % 100u >= 45u)
        return false;
    Room r;
    // The centre lands 24 to 119 blocks into the cell. With a half-size of at most 14, a room
    // never crosses into a neighbouring cell.
    r.x = kLatteRoomCell * cellX + 24 + static_cast<int>((h >> 7) % 96u);
    r.z = kLatteRoomCell * cellZ + 24 + static_cast<int>((h >> 15) % 96u);
    r.kind = static_cast<int>((g >> 23) % 3u);
    if (r.kind == 0) {
        r.halfX = r.halfZ = 8;
        r.height = 5;
    } else if (r.kind == 1) {
        r.halfX = r.halfZ = 7;
        r.height = 6;
    } else {
        r.height = 4;
        const bool alongX = (g >> 27) & 1u;
        r.halfX = alongX ? 14 : 2;
        r.halfZ = alongX ? 2 : 14;
    }
    const LatteColumn centre = columnAt(seed, r.x, r.z);
    if (!centre.land || centre.height < 64 || centre.letter == 'S')
        return false;
    // All four corners must be on land and off the beach, not just the centre.
    for (int k = 0; k < 4; ++k) {
        const LatteColumn c = columnAt(seed, r.x + ((k & 1) ? r.halfX : -r.halfX), r.z + ((k & 2) ? r.halfZ : -r.halfZ));
        if (!c.land || c.surface == BlockId::CaramelSand)
            return false;
    }
    if (latteNear(r.x, r.z, glm::ivec2(0, 0)) || latteNear(r.x, r.z, latteTorfeen()) || latteNear(r.x, r.z, latteLinkon()))
        return false;
    // Half the longer side plus 6 blocks of margin: 14 for a hall, 20 for a corridor.
    const float reach = static_cast<float>(std::max(r.halfX, r.halfZ) + 6);
    for (int n = 0; n < 2; ++n)
        if (latteSegmentDistance(causeway(seed, n), static_cast<float>(r.x), static_cast<float>(r.z)) < reach)
            return false;
    r.floorY = centre.height;
    out = r;
    return true;
}

bool roomChestAt(uint32_t seed, const glm::ivec3& pos)
{
    // Floor division, so -1 belongs to cell -1 and not 0, while -144 stays in cell -1.
    auto cellOf = [](int v) {
        const int q = v / kLatteRoomCell;
        return (v % kLatteRoomCell != 0 && v < 0) ? q - 1 : q;
    };
    // The chest stands at most 13 blocks from the room centre on each axis, so a margin of 16
    // reaches its cell.
    for (int cz = cellOf(pos.z - 16); cz <= cellOf(pos.z + 16); ++cz) {
        for (int cx = cellOf(pos.x - 16); cx <= cellOf(pos.x + 16); ++cx) {
            Room r;
            if (roomAt(seed, cx, cz, r) && pos.x == r.x + r.halfX - 1 && pos.y == r.floorY + 1
                && pos.z == r.z + r.halfZ - 1)
                return true;
        }
    }
    return false;
}

} // namespace tevak2::latte
