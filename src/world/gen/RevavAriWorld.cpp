/*
 * Builds a chunk as soil columns with caverns, then lays rock pockets, vein trees, levitation
 * blocks and lairs over them, and finds lairs and their chests without needing a chunk. Each
 * feature has its own grid of cells, where a salted hash decides if a cell holds one and at what
 * offset. A chunk scans the cells that can reach it and writes its share through the clipped
 * writer, so a feature crossing a border is completed by its neighbours. Passes overwrite earlier
 * ones, so their order matters and lairs come last. Both lair queries repeat the generator's hash,
 * odds and offsets, so the three must change together.
 */
#include "world/gen/ThemedWorlds.h"

#include "world/Chunk.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tevak2 {

using gen::floorDiv;
using gen::roundHalfAway;

namespace {

// Cell sizes in blocks and hash salts, one set per feature. The offsets used below fit these
// sizes: a lair centre lies 18..93 blocks into its 112-block cell, so its radius of 8 spans
// 10..101 and stays inside. Changing a size or salt moves the features, and chunks made before and
// after no longer match.
constexpr int kRevavPocketCell = 17;
constexpr uint32_t kRevavPocketSalt = 0x0B0B1B0Bu;
constexpr uint32_t kRevavPocketMaterialSalt = 6923u;
constexpr int kRevavTreeCell = 13;
constexpr uint32_t kRevavTreeSalt = 0x07E1A7E1u;
constexpr int kRevavLevitationCell = 43;
constexpr uint32_t kRevavLevitationSalt = 0x01E71A7Eu;
constexpr int kRevavLairCell = 112;
constexpr uint32_t kRevavLairSalt = 0x57A12A12u;

// Writes clipped to one chunk and to heights 1..255; marked writes carry the
// natural-tree mark so later passes may clear them.
struct RevavWriter {
    Chunk& chunk;
    int x0;
    int z0;

    // Takes absolute block coordinates. Starting at height 1 keeps features off the bedrock at 0;
    // callers pass y = 1 to test the column alone.
    bool inside(int x, int y, int z) const
    {
        return x >= x0 && x < x0 + 16 && z >= z0 && z < z0 + 16 && y >= 1 && y <= 255;
    }
    void put(int x, int y, int z, BlockId id) const
    {
        if (inside(x, y, z))
            chunk.setBlock(x - x0, y, z - z0, id);
    }
    void putMarked(int x, int y, int z, BlockId id) const
    {
        if (!inside(x, y, z))
            return;
        chunk.setBlock(x - x0, y, z - z0, id);
        chunk.setBlockState(x - x0, y, z - z0, decor::naturalTreeMark);
    }
    // Sees what this build has already written, so leaves give way to wood and ground. Trunks and
    // branches must therefore be placed before their leaves.
    void putMarkedIfAir(int x, int y, int z, BlockId id) const
    {
        if (inside(x, y, z) && chunk.getBlock(x - x0, y, z - z0) == BlockId::Air)
            putMarked(x, y, z, id);
    }
};

// Draws from three shifts of one hash, star crystal first so that its 1 in 420 is not reduced by
// the 42 in 100 for iron. The hash takes two coordinates, so y is folded into both; absolute
// positions keep the ore pattern unbroken across chunk borders.
BlockId revavPocketMaterial(const WorldGen& wg, int x, int y, int z)
{
    const uint32_t m = wg.cellHash(x + 17 * y, z - 23 * y, kRevavPocketMaterialSalt);
    if ((m >> 16) % 420u == 0u)
        return BlockId::StarCrystalOre;
    if (m % 100u < 42u)
        return BlockId::IronOre;
    if ((m >> 8) % 100u == 0u)
        return BlockId::JorvOre;
    return BlockId::Stone;
}

void revavLeafCube(const RevavWriter& w, int x, int y, int z)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                w.putMarkedIfAir(x + dx, y + dy, z + dz, BlockId::VeinyLeaves);
}

} // namespace

// Lair centres within radius, nearest first; a negative radius gives an empty list. Equal
// distances keep the scan order, z cells before x cells, because the sort is stable. The world
// mode is not checked here, unlike in the chest query.
std::vector<glm::ivec2> WorldGen::revavAriLairsNear(int x, int z, int radius) const
{
    std::vector<std::pair<int64_t, glm::ivec2>> found;
    if (radius >= 0) {
        const int64_t limit = static_cast<int64_t>(radius) * radius;
        for (int cz = floorDiv(z - radius, kRevavLairCell); cz <= floorDiv(z + radius, kRevavLairCell); ++cz) {
            for (int cx = floorDiv(x - radius, kRevavLairCell); cx <= floorDiv(x + radius, kRevavLairCell); ++cx) {
                const uint32_t h = cellHash(cx, cz, kRevavLairSalt);
                if (h % 100u > 7u)
                    continue;
                const int lx = kRevavLairCell * cx + 18 + static_cast<int>(h % 76u);
                const int lz = kRevavLairCell * cz + 18 + static_cast<int>((h >> 8) % 76u);
                const int64_t dx = static_cast<int64_t>(lx) - x, dz = static_cast<int64_t>(lz) - z;
                const int64_t d = dx * dx + dz * dz;
                if (d <= limit)
                    found.push_back({d, glm::ivec2(lx, lz)});
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::ivec2> out;
    out.reserve(found.size());
    for (const auto& f : found)
        out.push_back(f.second);
    return out;
}

// Recomputes the lairs whose chests could stand at p instead of reading blocks. The cell ranges
// undo the 18..93 offset, with 3 spare blocks on x for chests 2 blocks either side of the centre.
// A lair at lx = 28 has chests at x 26 and 30, one above the surface height of the centre column.
bool WorldGen::revavAriLairChest(const glm::ivec3& p) const
{
    if (mode_ != GenMode::RevavAri)
        return false;
    for (int cz = floorDiv(p.z - 1 - 18 - 75, kRevavLairCell); cz <= floorDiv(p.z + 1 - 18, kRevavLairCell); ++cz) {
        for (int cx = floorDiv(p.x - 3 - 18 - 75, kRevavLairCell); cx <= floorDiv(p.x + 3 - 18, kRevavLairCell); ++cx) {
            const uint32_t h = cellHash(cx, cz, kRevavLairSalt);
            if (h % 100u > 7u)
                continue;
            const int lx = kRevavLairCell * cx + 18 + static_cast<int>(h % 76u);
            const int lz = kRevavLairCell * cz + 18 + static_cast<int>((h >> 8) % 76u);
            if (lz != p.z || (lx - 2 != p.x && lx + 2 != p.x))
                continue;
            if (p.y == surfaceHeight(lx, lz) + 1)
                return true;
        }
    }
    return false;
}

void ThemedWorldGenerator::revavAri(Chunk& chunk) const
{
    const WorldGen& wg = wg_;
    const ChunkPos cp = chunk.pos();
    const RevavWriter w{chunk, cp.x * 16, cp.z * 16};
    const int x0 = w.x0, z0 = w.z0;

    // Columns: soil country over caverns.
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx, z = z0 + lz;
            const int s = std::min(wg.surfaceHeight(x, z), 255);
            if (s < 0)
                continue;
            const Biome b = wg.biomeAt(x, z);
            chunk.setBlock(lx, 0, lz, BlockId::Bedrock);
            const BlockId top = b == Biome::SleepyStarGrove  ? BlockId::StarGrass
                              : b == Biome::RevavAriWastes ? BlockId::SolSoil
                                                             : BlockId::SolGrass;
            for (int y = 1; y <= s; ++y) {
                // Carves only from y 5 to s - 3, leaving a floor of four layers over bedrock and a
                // roof of three. With s = 70, caverns can open at 5..67.
                if (y >= 5 && y < s - 2
                    && wg.cavernNoise_.sample(static_cast<float>(x), 1.2f * static_cast<float>(y),
                                               static_cast<float>(z))
                           > 0.74f)
                    continue;
                BlockId id = BlockId::SolSoil;
                if (y == s)
                    id = top;
                else if (b == Biome::SleepyStarGrove && y >= s - 3)
                    id = BlockId::Schist;
                chunk.setBlock(lx, y, lz, id);
            }
        }
    }

    // Rock pockets: iron-rich boulders on the wastes, buried pockets elsewhere.
    for (int cz = floorDiv(z0 - 10, kRevavPocketCell); cz <= floorDiv(z0 + 26, kRevavPocketCell); ++cz) {
        for (int cx = floorDiv(x0 - 10, kRevavPocketCell); cx <= floorDiv(x0 + 26, kRevavPocketCell); ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kRevavPocketSalt);
            if (h % 100u > 37u)
                continue;
            // The centre lies 4..12 blocks into the 17-block cell and the half-axes reach at most
            // 6, so scanning 10 blocks beyond the chunk finds each pocket that can touch it.
            const int px = kRevavPocketCell * cx + 4 + static_cast<int>(h % 9u);
            const int pz = kRevavPocketCell * cz + 4 + static_cast<int>((h >> 8) % 9u);
            const bool wastes = wg.biomeAt(px, pz) == Biome::RevavAriWastes;
            const int s = wg.surfaceHeight(px, pz);
            const int py = wastes ? s + 2 + static_cast<int>((h >> 16) % 3u) : s - 3 - static_cast<int>((h >> 16) % 7u);
            const int ry = 2 + static_cast<int>((h >> 20) & 3u);
            const int rz = 3 + static_cast<int>((h >> 12) & 3u);
            const int rx = 3 + static_cast<int>((h >> 4) & 3u);
            for (int dz = -rz; dz <= rz; ++dz) {
                for (int dx = -rx; dx <= rx; ++dx) {
                    const int x = px + dx, z = pz + dz;
                    if (!w.inside(x, 1, z))
                        continue;
                    // Cuts a boulder off at the edge of the wastes, since it stands above ground
                    // and would spill into the next biome.
                    if (wastes && wg.biomeAt(x, z) != Biome::RevavAriWastes)
                        continue;
                    for (int dy = -ry; dy <= ry; ++dy) {
                        const float fx = static_cast<float>(dx) / static_cast<float>(rx);
                        const float fy = static_cast<float>(dy) / static_cast<float>(ry);
                        const float fz = static_cast<float>(dz) / static_cast<float>(rz);
                        // The slack above 1 rounds off the tips: with rx = ry = 5, dx = 5 and dy =
                        // 1 give 1.04, which is kept.
                        if (fx * fx + fy * fy + fz * fz > 1.05f)
                            continue;
                        const int y = py + dy;
                        if (w.inside(x, y, z))
                            w.put(x, y, z, revavPocketMaterial(wg, x, y, z));
                    }
                }
            }
        }
    }

    // Vein trees of the forest, with their roots.
    static constexpr int kRootLength[5] = {4, 5, 6, 4, 5};
    for (int cz = floorDiv(z0 - 6, kRevavTreeCell); cz <= floorDiv(z0 + 22, kRevavTreeCell); ++cz) {
        for (int cx = floorDiv(x0 - 6, kRevavTreeCell); cx <= floorDiv(x0 + 22, kRevavTreeCell); ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kRevavTreeSalt);
            if (h % 100u > 59u)
                continue;
            const int x = kRevavTreeCell * cx + 3 + static_cast<int>(h & 7u);
            const int z = kRevavTreeCell * cz + 3 + static_cast<int>((h >> 8) & 7u);
            if (wg.biomeAt(x, z) != Biome::RevavAriForest)
                continue;
            const int s = wg.surfaceHeight(x, z);
            for (int y = s; y >= s - 6; --y)
                w.putMarked(x, y, z, BlockId::VeinWood);
            // Turns the ring of five roots by 0..7 radians. The step of 1.2566 is a fifth of a
            // circle, and radii alternate between 1 and 2 so that the roots do not form a plain
            // ring.
            const float a0 = static_cast<float>(h & 7u);
            for (int k = 0; k < 5; ++k) {
                const float a = a0 + static_cast<float>(k) * 1.2566f;
                const float r = (k % 2 == 0) ? 1.0f : 2.0f;
                const int ox = roundHalfAway(std::cos(a) * r);
                const int oz = roundHalfAway(std::sin(a) * r);
                for (int i = 0; i < kRootLength[k]; ++i)
                    w.putMarked(x + ox, s - i, z + oz, BlockId::VeinWood);
            }
            const int n = 14 + static_cast<int>((h >> 16) % 10u);
            for (int y = s + 1; y <= s + n; ++y)
                w.putMarked(x, y, z, BlockId::VeinWood);
            const int cy = s + n + 1;
            // A flattened crown: 2 * dy * dy counts height double, so it is 3 wide at dy = 0 but
            // only 2 at dy = 2. The trunk top sits one below the crown's centre and stays wood, as
            // leaves fill air only.
            for (int dy = -4; dy <= 2; ++dy)
                for (int dz = -3; dz <= 3; ++dz)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (2 * dy * dy + dx * dx + dz * dz <= 12)
                            w.putMarkedIfAir(x + dx, cy + dy, z + dz, BlockId::VeinyLeaves);
            w.putMarked(x - 2, s + n - 4, z + 2, BlockId::VeinWood);
            revavLeafCube(w, x - 2, s + n - 4, z + 2);
            w.putMarked(x + 2, s + n - 8, z - 2, BlockId::VeinWood);
            revavLeafCube(w, x + 2, s + n - 8, z - 2);
        }
    }

    // Single levitation blocks set into the ground.
    for (int cz = floorDiv(z0 - 2, kRevavLevitationCell); cz <= floorDiv(z0 + 18, kRevavLevitationCell); ++cz) {
        for (int cx = floorDiv(x0 - 2, kRevavLevitationCell); cx <= floorDiv(x0 + 18, kRevavLevitationCell); ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kRevavLevitationSalt);
            if (h % 100u > 27u)
                continue;
            const int x = kRevavLevitationCell * cx + 5 + static_cast<int>(h % 33u);
            const int z = kRevavLevitationCell * cz + 5 + static_cast<int>((h >> 9) % 33u);
            if (!w.inside(x, 1, z) || wg.biomeAt(x, z) == Biome::SleepyStarGrove)
                continue;
            w.put(x, wg.surfaceHeight(x, z), z, BlockId::LevitationBlock);
        }
    }

    // Lairs: a clearing in a ring of trees around an altar and two chests.
    for (int cz = floorDiv(z0 - 10, kRevavLairCell); cz <= floorDiv(z0 + 26, kRevavLairCell); ++cz) {
        for (int cx = floorDiv(x0 - 10, kRevavLairCell); cx <= floorDiv(x0 + 26, kRevavLairCell); ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kRevavLairSalt);
            if (h % 100u > 7u)
                continue;
            const int lx = kRevavLairCell * cx + 18 + static_cast<int>(h % 76u);
            const int lz = kRevavLairCell * cz + 18 + static_cast<int>((h >> 8) % 76u);
            // One height, taken at the centre, serves the whole lair, which keeps the floor level
            // on sloping ground and makes neighbouring chunks agree.
            const int u = wg.surfaceHeight(lx, lz);
            for (int dz = -8; dz <= 8; ++dz) {
                for (int dx = -8; dx <= 8; ++dx) {
                    if (dx * dx + dz * dz > 64)
                        continue;
                    // Lays the floor and clears 16 blocks above it, removing trees grown by the
                    // earlier pass. The ring and altar must come after this.
                    w.put(lx + dx, u, lz + dz, BlockId::Schist);
                    for (int y = u + 1; y <= u + 16; ++y)
                        w.put(lx + dx, y, lz + dz, BlockId::Air);
                }
            }
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * (kPi / 4.0f);
                const int tx = lx + roundHalfAway(7.0f * std::cos(a));
                const int tz = lz + roundHalfAway(7.0f * std::sin(a));
                // Diagonal trees are two blocks taller. Their offset of 7 * cos 45 degrees rounds
                // to 5, so they stand at (5, 5), inside the cleared disc.
                const int len = (k % 2 == 1) ? 12 : 10;
                for (int y = u + 1; y <= u + len; ++y)
                    w.put(tx, y, tz, BlockId::VeinWood);
                for (int y = u + len; y <= u + len + 1; ++y)
                    for (int dz = -1; dz <= 1; ++dz)
                        for (int dx = -1; dx <= 1; ++dx)
                            w.putMarkedIfAir(tx + dx, y, tz + dz, BlockId::VeinyLeaves);
            }
            for (int y = u + 1; y <= u + 2; ++y)
                for (int dz = -1; dz <= 1; ++dz)
                    for (int dx = -1; dx <= 1; ++dx)
                        w.put(lx + dx, y, lz + dz, BlockId::Schist);
            // Replaces the middle of the platform's upper layer, so it has to follow the platform.
            // The chests stand just outside the 3 by 3 platform, where the chest query expects
            // them.
            w.put(lx, u + 2, lz, BlockId::SleepyStarAltar);
            w.put(lx - 2, u + 1, lz, BlockId::Chest);
            w.put(lx + 2, u + 1, lz, BlockId::Chest);
            w.put(lx, u - 8, lz, BlockId::StarCrystalOre);
            w.put(lx + 1, u - 9, lz, BlockId::StarCrystalOre);
        }
    }
}

} // namespace tevak2
