/*
 * Gives each 1024-block grid cell at most one river bridge and writes a bridge's blocks into a
 * chunk. A hash of world seed and cell decides whether the cell has a candidate point, and the
 * river search from that point yields the crossing. Lookups by cell and the outward ring search
 * both go through a per-thread memo tied to one world. The emitter then builds deck, rails, piers,
 * posts and ramps in a frame turned to the crossing; the chunk bounds only filter cells and never
 * change the shape.
 */
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace tevak2 {

namespace {

constexpr uint32_t kBridgeGridSalt = 0xB21D6E5u;

struct BridgeMaterials {
    BlockId pier;
    BlockId deck;
    BlockId rail;
    bool sandy;
};

// Maps bridge coordinates to world cells: t runs across the crossing's direction, j along it. With
// direction (1, 0), cell(t, j) is (x + j, z + t). The frame keeps a reference, so the crossing
// must outlive it.
struct BridgeFrame {
    const RiverCrossing& c;
    glm::ivec2 cell(int t, int j) const
    {
        const float ft = static_cast<float>(t);
        const float fj = static_cast<float>(j);
        const float x = std::fma(c.dirX, fj, std::fma(-c.dirZ, ft, c.x));
        const float z = std::fma(c.dirZ, fj, std::fma(c.dirX, ft, c.z));
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z))};
    }
};

BridgeMaterials bridgeMaterials(Biome b)
{
    switch (b) {
    case Biome::Beach:
    case Biome::Desert: return {BlockId::Stone, BlockId::Cobblestone, BlockId::Cobblestone, true};
    case Biome::Mountains:
    case Biome::Snowy:
    case Biome::PurpleIce: return {BlockId::Stone, BlockId::Cobblestone, BlockId::Cobblestone, false};
    default: return {BlockId::WoodOak, BlockId::Planks, BlockId::Fence, false};
    }
}

// Half the width plus a margin, held to 8..15: width 6 gives n = 3 and 8, width 15 gives n = 8 and
// 12, anything over 20 gives 15.
int bridgeHalfLength(float width)
{
    const int n = static_cast<int>(std::ceil(width * 0.5f));
    if (n < 4)
        return 8;
    return n <= 10 ? n + 4 : 15;
}

bool bridgeCellCrossingUncached(const WorldGen& gen, int cx, int cz, RiverCrossing& out);

struct BridgeMemo {
    bool exists = false;
    RiverCrossing crossing;
};

// Thread-local: the river search of a grid cell is the costly part, and chunks
// near a bridge and repeated queries ask the same cell again.
// The memo holds one world's cells at a time.
thread_local std::unordered_map<uint64_t, BridgeMemo> tBridgeMemo;
thread_local uint64_t tBridgeMemoWorld = ~uint64_t{0};
constexpr size_t kBridgeMemoLimit = 1u << 14;

// Writes out only when the cell has a bridge. Misses are stored too, so an empty cell is not
// searched again while its entry lasts.
bool bridgeCellCrossing(const WorldGen& gen, int cx, int cz, RiverCrossing& out)
{
    const uint64_t world = gen.memoWorld();
    if (world != tBridgeMemoWorld) {
        tBridgeMemo.clear();
        tBridgeMemoWorld = world;
    }
    // Going through uint32_t keeps a negative cz from sign-extending over the cx half of the key.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
    if (auto it = tBridgeMemo.find(key); it != tBridgeMemo.end()) {
        if (it->second.exists)
            out = it->second.crossing;
        return it->second.exists;
    }
    if (tBridgeMemo.size() > kBridgeMemoLimit)
        tBridgeMemo.clear();
    BridgeMemo m;
    m.exists = bridgeCellCrossingUncached(gen, cx, cz, m.crossing);
    tBridgeMemo.emplace(key, m);
    if (m.exists)
        out = m.crossing;
    return m.exists;
}

bool bridgeCellCrossingUncached(const WorldGen& gen, int cx, int cz, RiverCrossing& out)
{
    const uint32_t f = Structures::cellHash(gen.seed(), cx, cz, kBridgeGridSalt);
    if (f % 100u > 57u)
        return false;
    // Offsets 448..576 keep the point within 64 blocks of the cell's centre; cell -1 gives
    // -576..-448.
    const int px = cx * 1024 + 448 + static_cast<int>(f % 129u);
    const int pz = cz * 1024 + 448 + static_cast<int>((f >> 9) % 129u);
    return gen.nearestMainRiver(px, pz, 96, out);
}

} // namespace

bool Structures::riverBridgeOfCell(const WorldGen& gen, int cx, int cz, RiverCrossing& out)
{
    return bridgeCellCrossing(gen, cx, cz, out);
}

// Walks square rings of cells outward and stops at the first bridge, so nearness is counted in
// cells and ties go to scan order. After ring 24 it returns false with out untouched.
bool Structures::nearestRiverBridge(const WorldGen& gen, int x, int z, RiverCrossing& out)
{
    const int cx = x >> 10;
    const int cz = z >> 10;
    for (int r = 0; r <= 24; ++r)
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r)
                    continue;
                RiverCrossing c;
                if (bridgeCellCrossing(gen, cx + dx, cz + dz, c)) {
                    out = c;
                    return true;
                }
            }
    return false;
}

void Structures::emitRiverBridge(const WorldGen& gen, const RiverCrossing& crossing, const StampWriter& w)
{
    const BridgeFrame frame{crossing};
    const int S = bridgeHalfLength(crossing.width);
    const glm::ivec2 bank = frame.cell(S + 5, 0);
    const BridgeMaterials m = bridgeMaterials(gen.biomeAt(bank.x, bank.y));
    const glm::ivec2 endA = frame.cell(S, 0);
    const glm::ivec2 endB = frame.cell(-S, 0);
    // The deck clears the higher bank by one block and the water by three: ends at 64 and 67 with
    // water at 62 give max(68, 65) = 68.
    const int D = std::max(std::max(gen.surfaceHeight(endA.x, endA.y), gen.surfaceHeight(endB.x, endB.y)) + 1,
                           crossing.waterY + 3);
    auto inChunk = [&](const glm::ivec2& c) {
        return c.x >= w.baseX && c.x <= w.baseX + 15 && c.y >= w.baseZ && c.y <= w.baseZ + 15;
    };
    for (int t = -S; t <= S; ++t)
        for (int j = -1; j <= 1; ++j) {
            const glm::ivec2 c = frame.cell(t, j);
            if (!inChunk(c))
                continue;
            w.put(c.x, D, c.y, m.sandy && std::abs(t) % 5 == 0 ? BlockId::Sand : m.deck);
            if (std::abs(j) != 1)
                continue;
            // Rails stop short of the last two rows: row S - 1 takes the torch posts below, and
            // row S stays open as the entrance.
            if (std::abs(t) < S - 1)
                w.put(c.x, D + 1, c.y, m.rail);
            if (t % 4 == 0) {
                const RiverSample s = gen.riverSampleAt(c.x, c.y);
                // In the river the pier starts above the bed, elsewhere above the ground; the
                // floor of 0 keeps y at 1 or higher.
                const int k = std::max(s.feature != 0 ? s.bedY : gen.surfaceHeight(c.x, c.y), 0);
                for (int y = k + 1; y <= D - 1; ++y)
                    w.put(c.x, y, c.y, m.pier);
            }
        }
    for (const glm::ivec2& tj : {glm::ivec2{-(S - 1), -1}, glm::ivec2{-(S - 1), 1}, glm::ivec2{S - 1, -1}, glm::ivec2{S - 1, 1}}) {
        const glm::ivec2 c = frame.cell(tj.x, tj.y);
        w.put(c.x, D + 1, c.y, m.pier);
        w.put(c.x, D + 2, c.y, BlockId::TorchLit);
    }
    const int rows[6] = {-(S + 1), -(S + 2), -(S + 3), S + 1, S + 2, S + 3};
    // Ramp heights for the three rows beyond each end, nearest first; r % 3 gives both ends the
    // same steps. Ground higher than the target lifts the block onto the surface instead.
    const int targets[3] = {D - 1, D - 1, D - 2};
    for (int r = 0; r < 6; ++r)
        for (int j = -1; j <= 1; ++j) {
            const glm::ivec2 c = frame.cell(rows[r], j);
            if (!inChunk(c))
                continue;
            const int y = std::max(gen.surfaceHeight(c.x, c.y) + 1, targets[r % 3]);
            if (y > 0 && y < 256)
                w.put(c.x, y, c.y, m.sandy ? BlockId::Sand : m.deck);
        }
}

} // namespace tevak2
