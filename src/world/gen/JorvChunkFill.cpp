/*
 * Turns a Jorv genome into the blocks of one chunk. It first computes all 256 column descriptions,
 * then writes each column's layers from them, and last runs the feature passes over the finished
 * terrain. A feature is derived again from the seed and its grid cell in every chunk it may touch,
 * and the writer clips it to the chunk at hand, so neighbouring chunks draw matching parts without
 * reading each other. Because later writes can replace earlier ones, the order of layers and of
 * features is part of the result.
 */
#include "world/gen/JorvGen.h"

#include "util/Numeric.h"
#include "world/Chunk.h"
#include "world/gen/GenMath.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

using gen::floorDiv;

namespace {

// Depends only on the seed, world coordinates and salt, so any chunk asking about the same cell
// gets the same answer. A separate salt for each use keeps, say, tree and spike positions from
// following one another.
uint32_t blockHash(uint32_t seed, int x, int y, int z, uint32_t salt)
{
    const auto ux = static_cast<uint32_t>(x);
    const auto uy = static_cast<uint32_t>(y);
    const auto uz = static_cast<uint32_t>(z);
    uint32_t h = (uy * 695872825u) ^ (uz * 2246822519u) ^ seed ^ (((uy * 739982445u) ^ ux) * 2654435761u);
    h ^= h >> 16;
    return lowbias32Round2(lowbias32Round1(h ^ salt));
}

} // namespace

// Decides whether the genome's plant may stand on a surface, both on the ground and on floating
// islands. A block not listed here stays bare whatever the plant density.
bool jorvPlantable(BlockId b)
{
    switch (b) {
    case BlockId::Grass:
    case BlockId::Dirt:
    case BlockId::OhioGrass:
    case BlockId::Manure:
    case BlockId::SolGrass:
    case BlockId::TaiwanGrass:
    case BlockId::RedcapGrass:
    case BlockId::StarGrass:
    case BlockId::SakuraGrass:
    case BlockId::WeedGrass:
    case BlockId::LimelightTurf:
    case BlockId::RedreelTurf:
    case BlockId::SummitTurf:
    case BlockId::PlumageTurf:
    case BlockId::CastlePlusTurf:
    case BlockId::SportsnetTurf:
    case BlockId::NewsTurf:
    case BlockId::SakuraDirt:
    case BlockId::CirrusGrass:
    case BlockId::ZodazedTurf:
        return true;
    default:
        return false;
    }
}

namespace {

// Separates surfaces that carry a cactus from those where a crystal spire is drawn in its place.
bool jorvSandy(BlockId b)
{
    return b == BlockId::Sand || b == BlockId::AshSand || b == BlockId::CoralSand || b == BlockId::CaramelSand;
}

// The chunk being filled; every write takes world coordinates and is clipped to it.
struct JorvChunkWriter {
    Chunk& chunk;
    int x0, z0;

    bool inside(int x, int y, int z) const
    {
        // A coordinate left of the chunk turns into a huge unsigned number, so one comparison
        // covers both ends of the 0 to 15 range.
        return static_cast<unsigned>(x - x0) < 16u && static_cast<unsigned>(z - z0) < 16u && y >= 0 && y <= 255;
    }
    // Replaces whatever is there, terrain and earlier features included.
    void put(int x, int y, int z, BlockId id) const
    {
        if (inside(x, y, z))
            chunk.setBlock(x - x0, y, z - z0, id);
    }
    // Leaves terrain and earlier features standing; crowns use it so that they do not eat into
    // trunks or hillsides.
    void putIfAir(int x, int y, int z, BlockId id) const
    {
        if (inside(x, y, z) && chunk.getBlock(x - x0, y, z - z0) == BlockId::Air)
            chunk.setBlock(x - x0, y, z - z0, id);
    }
};

// The features' grid walk: cells whose anchor can reach the chunk, z outer.
template <class Visit>
void forEachJorvCell(int x0, int z0, int cell, int margin, Visit&& visit)
{
    // The margin must be at least the feature's sideways reach, or its far side would be missing
    // from this chunk. With x0 = 0, cell 11 and margin 12, the range runs from floorDiv(-12, 11) =
    // -2 to floorDiv(27, 11) = 2.
    const int cz0 = floorDiv(z0 - margin, cell), cz1 = floorDiv(z0 + 15 + margin, cell);
    const int cx0 = floorDiv(x0 - margin, cell), cx1 = floorDiv(x0 + 15 + margin, cell);
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx)
            visit(cx, cz);
}

} // namespace

namespace {

// Where a feature stands. The base is the y of the block beneath it, so drawing starts at base +
// 1; it means something only when ok is true.
struct JorvFeatureAnchor {
    bool ok = false;
    int base = 0;
    JorvColumn column;
};

// Borrows the chunk writer, genome and column array, so it must not outlive the fill call that
// owns them. Its methods are const but still change the chunk through the writer.
struct JorvFill {
    const JorvGenerator& gen;
    const JorvGenome& g;
    const JorvChunkWriter& out;
    const JorvColumn* columns; // 256, z * 16 + x
    uint32_t seed;

    // Anchors often lie in a neighbouring chunk. Those columns are computed afresh with the same
    // arguments fill uses, so both chunks settle on the same base.
    JorvColumn columnOf(int x, int z) const
    {
        const int lx = x - out.x0;
        const int lz = z - out.z0;
        if (static_cast<unsigned>(lx) < 16u && static_cast<unsigned>(lz) < 16u)
            return columns[lz * 16 + lx];
        return gen.columnAt(x, z, true);
    }

    // A fluid of Air means the world has no sea. Ground exactly at sea level counts as dry.
    bool belowSea(const JorvColumn& c) const { return g.fluid != BlockId::Air && c.top < g.seaLevel; }

    // Finds footing for a feature, refusing the arrival pad and anything closer than minDistance
    // to the world origin. The fresh flag bypasses the column array.
    JorvFeatureAnchor anchorAt(int x, int z, float minDistance, bool fresh) const
    {
        JorvFeatureAnchor a;
        a.column = fresh ? gen.columnAt(x, z, true) : columnOf(x, z);
        const float fx = static_cast<float>(x);
        const float fz = static_cast<float>(z);
        if (a.column.arrivalPad || std::sqrt(fx * fx + fz * fz) < minDistance)
            return a;
        const JorvColumn& c = a.column;
        // Ground comes first, but only if it is dry and free of chasm and sponge; otherwise an
        // island above can serve. With sea level 60, top 50 and an island top of 90 the base is
        // 90, and without the island there is no footing.
        if (c.top >= 0 && !c.chasm && !c.spongeBand && !belowSea(c))
            a.base = c.top;
        else if (c.islandTop >= 0)
            a.base = c.islandTop;
        else
            return a;
        a.ok = true;
        return a;
    }

    // Fills an ellipsoid of horizontal radius a and vertical radius b. The value t is 0 at the
    // centre and 1 on the surface.
    void leafBlob(int x, int cy, int z, float a, float b, BlockId leaf) const
    {
        const int ra = static_cast<int>(std::ceil(a));
        const int rb = static_cast<int>(std::ceil(b));
        for (int dy = -rb; dy <= rb; ++dy) {
            const int y = cy + dy;
            if (y < 1 || y > 254)
                continue;
            for (int dz = -ra; dz <= ra; ++dz) {
                for (int dx = -ra; dx <= ra; ++dx) {
                    const float t = static_cast<float>(dy * dy) / (b * b)
                                  + static_cast<float>(dx * dx + dz * dz) / (a * a);
                    if (t > 1.0f)
                        continue;
                    // The core below 0.7 is solid, while the outer shell loses about one leaf in
                    // four for a ragged edge. For a = 2.6 and b = 2, the cell at dx = 2, dy = 1
                    // has t of about 0.84 and is in the shell.
                    if (t < 0.7f || (blockHash(seed, x + dx, y, z + dz, 0) & 3u) != 0)
                        out.putIfAir(x + dx, y, z + dz, leaf);
                }
            }
        }
    }

    // Raises a w by w column from base + 1 to base + n, growing towards positive x and z from the
    // anchor. A height of 0 draws nothing.
    void trunk(int x, int z, int base, int n, int w, BlockId log) const
    {
        for (int y = base + 1; y <= std::min(base + n, 254); ++y)
            for (int dz = 0; dz < w; ++dz)
                for (int dx = 0; dx < w; ++dx)
                    out.put(x + dx, y, z + dz, log);
    }

    // Stacks N + 1 discs whose radius shrinks linearly. At scale 1 with N = 6 the foot is a 3 x 3
    // square, the layer at k = 3 a plus shape, and from k = 4 on a single block.
    void crystalSpire(int x, int z, int base, float s, uint32_t h, uint32_t q) const
    {
        const int N = static_cast<int>(s * static_cast<float>((q & 7u) + 6u));
        // The caller passes q as h >> 4, so this bit is also the lowest bit of q: even values of q
        // & 7 give PurpleIce, odd ones JadeCrystal.
        const BlockId b = (h & 16u) == 0 ? BlockId::PurpleIce : BlockId::JadeCrystal;
        for (int k = 0; k <= N && base + k <= 253; ++k) {
            const float r = 1.6f * s * (1.0f - static_cast<float>(k) / static_cast<float>(N + 1));
            const int R = static_cast<int>(std::ceil(r));
            for (int dz = -R; dz <= R; ++dz)
                for (int dx = -R; dx <= R; ++dx)
                    if (static_cast<float>(dx * dx + dz * dz) <= r * r + 0.3f)
                        out.putIfAir(x + dx, base + 1 + k, z + dz, b);
        }
    }

    // Draws one tree on top of base. Sizes come from the cell hash and the genome's scale, and
    // each trunk goes in before its crown, which then fills only the air around it.
    void tree(int x, int z, int base, JorvTree kind, uint32_t h, bool secondary) const
    {
        const float s = g.treeScale;
        const uint32_t q = h >> 4;
        // Scaling truncates: a length of 7 at scale 1.5 becomes 10.
        auto len = [&](uint32_t v) { return static_cast<int>(s * static_cast<float>(v)); };
        switch (kind) {
        case JorvTree::Oak: {
            const int n = len(q % 3u + 5u);
            trunk(x, z, base, n, s > 2.0f ? 2 : 1, BlockId::WoodOak);
            leafBlob(x, base + n, z, 2.6f * s, 2.0f * s, BlockId::LeavesOak);
            return;
        }
        case JorvTree::Zodazed: {
            // Before scaling the trunk is 16 to 29 tall; the cap at 70 holds it down in worlds
            // with a large tree scale.
            const int n = std::min(len(q % 14u + 16u), 70);
            trunk(x, z, base, n, s > 1.6f ? 2 : 1, BlockId::ZodazedBark);
            const float r = s * static_cast<float>((q & 3u) + 5u);
            const int R = static_cast<int>(std::ceil(r));
            for (int k = 0; k < 3; ++k) {
                // The crown is three flat discs, the top one with 0.55 of the area, or about 0.74
                // of the radius.
                const float r2 = k == 2 ? r * r * 0.55f : r * r;
                const int y = base + n + k;
                for (int dz = -R; dz <= R; ++dz)
                    for (int dx = -R; dx <= R; ++dx)
                        if (static_cast<float>(dx * dx + dz * dz) <= r2) {
                            const bool glow = blockHash(seed, x + dx, k, z + dz, 24838) % 13u == 0;
                            out.putIfAir(x + dx, y, z + dz, glow ? BlockId::ZodazedGlowcap : BlockId::ZodazedCanopy);
                        }
            }
            return;
        }
        case JorvTree::Vein: {
            const int n = len((q & 7u) + 12u);
            trunk(x, z, base, n, s > 1.8f ? 2 : 1, BlockId::VeinWood);
            leafBlob(x, base + n, z, 4.0f * s, 3.2f * s, BlockId::VeinyLeaves);
            return;
        }
        case JorvTree::Sakura: {
            const int n = len(q % 3u + 5u);
            trunk(x, z, base, n, 1, BlockId::SakuraWood);
            leafBlob(x, base + n, z, 4.2f * s, 1.8f * s, BlockId::SakuraLeaves);
            return;
        }
        case JorvTree::Glowcap: {
            const int n = len((q & 3u) + 4u);
            trunk(x, z, base, n, 1, BlockId::Schist);
            const int R = static_cast<int>(std::ceil(3.0f * s));
            const int limit = static_cast<int>(9.0f * s * s);
            for (int k = 0; k <= R; ++k)
                for (int dz = -R; dz <= R; ++dz)
                    for (int dx = -R; dx <= R; ++dx) {
                        const int d2 = dx * dx + dz * dz;
                        // The first test bounds the cap by an ellipsoid, the second keeps its
                        // lowest layers narrow. At scale 1 the layer k = 0 is 3 x 3, k = 1 widens
                        // to distance squared 5, and k = 2 is empty.
                        if (d2 + 4 * k * k <= limit && static_cast<int>(std::sqrt(static_cast<float>(d2))) <= 2 * k + 1)
                            out.putIfAir(x + dx, base + n + k, z + dz, BlockId::ZodazedGlowcap);
                    }
            return;
        }
        case JorvTree::Crystal:
            crystalSpire(x, z, base, s, h, q);
            return;
        case JorvTree::Cactus: {
            // Looks at the genome's surface for this kind of terrain, not at the block actually
            // under the anchor.
            if (!jorvSandy(secondary ? g.surfaceB : g.surface)) {
                crystalSpire(x, z, base, s, h, q);
                return;
            }
            trunk(x, z, base, len(q % 3u + 2u), 1, BlockId::Cactus);
            return;
        }
        case JorvTree::Palm: {
            const int n = len((q & 3u) + 7u);
            trunk(x, z, base, n, 1, BlockId::PalmWood);
            const int L = std::max(static_cast<int>(3.5f * s), 3);
            for (int l = 1; l <= L; ++l) {
                // The inner half of each frond sits one block higher than the outer half, so the
                // fronds droop. At scale 1 L is 3: the first block is raised, the other two are
                // not.
                const int y = l <= L / 2 ? base + n + 1 : base + n;
                out.putIfAir(x + l, y, z, BlockId::PalmLeaves);
                out.putIfAir(x - l, y, z, BlockId::PalmLeaves);
                out.putIfAir(x, y, z + l, BlockId::PalmLeaves);
                out.putIfAir(x, y, z - l, BlockId::PalmLeaves);
            }
            out.putIfAir(x, base + n + 1, z, BlockId::PalmLeaves);
            return;
        }
        case JorvTree::Mistwood: {
            const int n = len(q % 3u + 5u);
            trunk(x, z, base, n, 1, BlockId::MistwoodLog);
            leafBlob(x, base + n, z, 3.0f * s, 2.4f * s, BlockId::MistwoodLeaves);
            return;
        }
        case JorvTree::Biscotti: {
            const int n = len(q % 3u + 4u);
            trunk(x, z, base, n, 1, BlockId::BiscottiLog);
            leafBlob(x, base + n, z, 2.8f * s, 2.2f * s, BlockId::MatchaLeaves);
            return;
        }
        case JorvTree::None:
            return;
        }
    }

    void trees() const
    {
        if (g.treeA == 0 && g.treeB == 0)
            return;
        // The widest crown reaches 8 times the scale, so ten times the scale plus two covers every
        // kind, including the palm's minimum frond of 3.
        const int margin = static_cast<int>(std::ceil(10.0f * g.treeScale)) + 2;
        forEachJorvCell(out.x0, out.z0, 11, margin, [&](int cx, int cz) {
            const uint32_t h = blockHash(seed, cx, 0, cz, 32485);
            // A density of 0.25 admits hash values 0 to 255 out of 1024, a quarter of the cells.
            if (static_cast<float>(h & 1023u) >= g.treeDensity * 1024.0f)
                return;
            // Offsets of 2 to 8 in an 11-block cell keep neighbouring anchors at least 5 blocks
            // apart along the axis that separates them.
            const int x = 11 * cx + 2 + static_cast<int>((h >> 10) % 7u);
            const int z = 11 * cz + 2 + static_cast<int>((h >> 16) % 7u);
            const JorvFeatureAnchor a = anchorAt(x, z, 18.0f, false);
            if (!a.ok)
                return;
            const bool secondary = a.column.secondaryTerrain;
            const uint8_t kind = secondary ? g.treeB : g.treeA;
            // The genome stores the kind as a plain number, so values past Biscotti are dropped
            // before the cast.
            if (kind > static_cast<uint8_t>(JorvTree::Biscotti))
                return;
            tree(x, z, a.base, static_cast<JorvTree>(kind), h, secondary);
        });
    }

    // Tells whether one cell belongs to the landmark. Offsets dx and dz are from the anchor, a is
    // the height above the base starting at 1, and k scales the whole shape. A shape number
    // without a case draws nothing.
    static bool landmarkCell(int shape, int k, int dx, int dz, int a)
    {
        const int adx = std::abs(dx);
        const int adz = std::abs(dz);
        const int M = std::max(adx, adz);
        const float fdx = static_cast<float>(dx);
        const float fa = static_cast<float>(a);
        const float fk = static_cast<float>(k);
        using L = JorvLandmark;
        switch (static_cast<L>(shape)) {
        // At k = 1 this is 9 wide, 3 deep and 12 high: posts where adx is 3 or 4, joined by a beam
        // from height 10 up.
        case L::Gate: return adz <= k && adx <= 4 * k && a <= 12 * k && (a >= 10 * k || adx >= 3 * k);
        // Integer division makes steps two blocks high: at k = 1 the half width is 6 at a = 1, 5
        // at a = 2 and 3, and 0 at a = 12.
        case L::Pyramid: return M <= 6 * k - a / 2 && a <= 12 * k;
        // Only the walls and the roof are solid, so the inside keeps whatever was there.
        case L::Tower: return M <= 3 * k && a <= 14 * k && (M == 3 * k || a == 14 * k);
        case L::Table: return (M <= k && a < 10 * k) || (a >= 10 * k && a <= 12 * k && dx * dx + dz * dz <= 25 * k * k);
        // Has no height limit of its own; the loop in landmarks ends it at 22 * k.
        case L::Monolith: return adx <= k && adz <= 2 * k;
        // An upright ring in the x-y plane with its centre 9 * k above the base, so its lower edge
        // hangs clear of the ground.
        case L::Ring: {
            const float r = std::sqrt(fdx * fdx + (fa - 9.0f * fk) * (fa - 9.0f * fk));
            return adz <= k && r >= 6.0f * fk && r <= 7.5f * fk;
        }
        // An upside-down pyramid that starts as a point at 10 * k and widens by one block per
        // layer.
        case L::Funnel: return a - 10 * k >= 0 && a - 10 * k <= 8 * k && M <= a - 10 * k;
        case L::FloatingCube:
            return a - 12 * k >= 0 && a - 12 * k <= 6 * k && M <= 3 * k && (M == 3 * k || a == 12 * k || a == 18 * k);
        case L::Arch: {
            const float r = std::sqrt(0.8f * fa * fa + fdx * fdx);
            return adz <= 2 * k && r >= 7.0f * fk && r <= 9.5f * fk;
        }
        default: return false;
        }
    }

    void landmarks() const
    {
        if (g.landmarkShape == 0 || g.landmarkChance == 0)
            return;
        // Worlds with weirdness below 3 get size 1; in the others the seed picks one size from 1
        // to 3 for all landmarks.
        const int k = g.weirdness < 3 ? 1 : static_cast<int>(seed % 3u) + 1;
        forEachJorvCell(out.x0, out.z0, 64, 30 * k, [&](int cx, int cz) {
            const uint32_t h = jorvCellHash(seed, cx, cz, 0xC137C0DEu);
            // The chance counts quarters: 1 admits one hash value in four, and 4 or more admits
            // every cell.
            if ((h & 3u) >= g.landmarkChance)
                return;
            const int x = 64 * cx + 16 + static_cast<int>((h >> 4) & 31u);
            const int z = 64 * cz + 16 + static_cast<int>((h >> 10) & 31u);
            // Both coordinates must be small to be refused, so this clears a square around the
            // origin, wider than the circle anchorAt refuses.
            if (std::abs(x) <= 30 && std::abs(z) <= 30)
                return;
            const JorvFeatureAnchor an = anchorAt(x, z, 18.0f, false);
            if (!an.ok)
                return;
            const int reach = 8 * k;
            // Only the columns of this chunk are walked.
            const int dx0 = std::max(-reach, out.x0 - x), dx1 = std::min(reach, out.x0 + 15 - x);
            // If the landmark misses this chunk on an axis, the lower bound exceeds the upper one
            // and the loops do not run.
            const int dz0 = std::max(-reach, out.z0 - z), dz1 = std::min(reach, out.z0 + 15 - z);
            for (int a = 1; a <= 22 * k && an.base + a <= 254; ++a)
                for (int dz = dz0; dz <= dz1; ++dz)
                    for (int dx = dx0; dx <= dx1; ++dx)
                        if (landmarkCell(g.landmarkShape, k, dx, dz, a))
                            out.put(x + dx, an.base + a, z + dz, g.stranger);
        });
    }

    void spikes() const
    {
        if ((g.transforms & jorvfx::kSpikes) == 0)
            return;
        // The margin of 4 matches the widest disc, whose radius of 3.35 rounds up to 4.
        forEachJorvCell(out.x0, out.z0, 23, 4, [&](int cx, int cz) {
            const uint32_t h = blockHash(seed, cx, 0, cz, 23326);
            if (h & 1u)
                return;
            const int x = 23 * cx + 4 + static_cast<int>((h >> 4) % 15u);
            const int z = 23 * cz + 4 + static_cast<int>((h >> 9) % 15u);
            const JorvFeatureAnchor a = anchorAt(x, z, 18.0f, false);
            if (!a.ok)
                return;
            const int H = static_cast<int>((h >> 14) % 46u) + 16;
            const float R = static_cast<float>((h >> 20) % 3u + 1u);
            for (int j = 0; j < H && a.base + j <= 253; ++j) {
                // The added 0.35 keeps the radius above zero up to the tip. For R = 1 and H = 16
                // the lowest six layers are plus shapes and the rest a single column.
                const float r = R * (1.0f - static_cast<float>(j) / static_cast<float>(H)) + 0.35f;
                const int ri = static_cast<int>(std::ceil(r));
                const BlockId b = j % 9 == 0 ? g.accent : g.rock;
                for (int dz = -ri; dz <= ri; ++dz)
                    for (int dx = -ri; dx <= ri; ++dx)
                        if (static_cast<float>(dx * dx + dz * dz) <= r * r)
                            out.put(x + dx, a.base + 1 + j, z + dz, b);
            }
        });
    }

    void updrafts() const
    {
        if ((g.transforms & jorvfx::kUpdrafts) == 0)
            return;
        forEachJorvCell(out.x0, out.z0, 41, 1, [&](int cx, int cz) {
            const uint32_t h = blockHash(seed, cx, 0, cz, 3962);
            // Three remainders out of five pass, so about 60 percent of the cells hold an updraft.
            if (h % 5u > 2u)
                return;
            const int x = 41 * cx + 6 + static_cast<int>((h >> 4) % 29u);
            const int z = 41 * cz + 6 + static_cast<int>((h >> 10) % 29u);
            const JorvFeatureAnchor a = anchorAt(x, z, 18.0f, false);
            if (!a.ok)
                return;
            const int L = static_cast<int>((h >> 16) % 24u) + 20;
            for (int y = a.base + 1; y <= std::min(a.base + L, 254); ++y)
                for (int dz = 0; dz < 2; ++dz)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int wx = x + dx, wz = z + dz;
                        // Tested here rather than through putIfAir because the state may be set
                        // only on cells this pass has just filled.
                        if (!out.inside(wx, y, wz) || out.chunk.getBlock(wx - out.x0, y, wz - out.z0) != BlockId::Air)
                            continue;
                        // State 1: the rising form of the fall.
                        out.chunk.setBlock(wx - out.x0, y, wz - out.z0, BlockId::ZodazedFall);
                        out.chunk.setBlockState(wx - out.x0, y, wz - out.z0, 1);
                    }
        });
    }

    void skyPillars() const
    {
        if ((g.transforms & jorvfx::kSkyPillars) == 0)
            return;
        forEachJorvCell(out.x0, out.z0, 37, 3, [&](int cx, int cz) {
            const uint32_t h = blockHash(seed, cx, 0, cz, 49169);
            if (h % 3u != 0)
                return;
            const int x = 37 * cx + 5 + static_cast<int>((h >> 4) % 27u);
            const int z = 37 * cz + 5 + static_cast<int>((h >> 10) % 27u);
            // Takes the column directly instead of calling anchorAt, since a pillar may also rise
            // from a chasm, a sponge band or a column with no ground.
            const JorvColumn c = gen.columnAt(x, z, true);
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            if (c.arrivalPad || std::sqrt(fx * fx + fz * fz) < 20.0f)
                return;
            // Without ground the pillar starts 40 below the base height, or at 1 if that would be
            // too low.
            const int y0 = c.top >= 0 ? c.top + 1 : (g.baseHeight < 42 ? 1 : g.baseHeight - 40);
            int end;
            // A pillar stops right below the island or ceiling above it, and runs 60 to 99 blocks
            // further if there is neither. A missing island has a negative bottom, which y0, being
            // at least 1, cannot be below.
            if (y0 < c.islandBottom)
                end = c.islandBottom - 1;
            else if (y0 < c.ceilingBottom)
                end = c.ceilingBottom - 1;
            else
                end = y0 + 60 + static_cast<int>((h >> 16) % 40u);
            end = std::min(end, 254);
            // Only the cap at 254 can bring the end under the start, when the ground already
            // reaches 254.
            if (end < y0)
                return;
            const int r = 1 + static_cast<int>((h >> 22) & 1u);
            for (int y = std::max(y0, 1); y <= end; ++y) {
                // Accent bands follow world height, so they line up from one pillar to the next.
                const BlockId b = y % 7 == 0 ? g.accent : g.rock;
                for (int dz = -r; dz <= r; ++dz)
                    for (int dx = -r; dx <= r; ++dx)
                        if (dx * dx + dz * dz <= r * r + 1)
                            out.put(x + dx, y, z + dz, b);
            }
        });
    }
};

} // namespace

// Writes each column in a fixed order: ground, chasm lava, sea, snow or plant, sponge, island,
// ceiling, then lake or rim. Where two overlap, the later one stands.
void JorvGenerator::fill(Chunk& chunk) const
{
    const WorldGen& w = wg_;
    const JorvGenome& g = g_;
    const uint32_t seed = w.seed();
    const JorvChunkWriter out{chunk, chunk.pos().x * 16, chunk.pos().z * 16};

    // Complete before any feature runs, because columnOf reads it for anchors anywhere in the
    // chunk.
    JorvColumn columns[256];
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx)
            columns[lz * 16 + lx] = columnAt(out.x0 + lx, out.z0 + lz, true);

    const bool hasSea = g.fluid != BlockId::Air;
    const bool cold = g.env.temperature < -0.3f;
    const float S = g.horizontalScale;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const JorvColumn& c = columns[lz * 16 + lx];
            const int x = out.x0 + lx;
            const int z = out.z0 + lz;
            const float fx = static_cast<float>(x);
            const float fz = static_cast<float>(z);
            const BlockId surface = c.secondaryTerrain ? g.surfaceB : g.surface;
            const BlockId soil = c.secondaryTerrain ? g.soilB : g.soil;
            const BlockId rock = c.secondaryTerrain ? g.rockB : g.rock;
            // Drops heights outside 0 to 255, so the layer loops below need not clamp their own
            // ranges.
            auto set = [&](int y, BlockId id) {
                if (y >= 0 && y <= 255)
                    chunk.setBlock(lx, y, lz, id);
            };
            const bool magma = (g.transforms & jorvfx::kMagmaCrust) && w.jitterNoise_.sample(0.9f * fx, 0.9f * fz) > 0.45f;

            if (c.top >= 0) {
                for (int y = std::max(c.bottom, 0); y <= std::min(c.top, 255); ++y) {
                    // The loop climbs, so stopping here leaves everything above the chasm floor
                    // open.
                    if (c.chasm && y > c.chasmFloor)
                        break;
                    // Handled before bedrock and caves, so the pad's column is solid from bottom
                    // to top.
                    if (c.arrivalPad) {
                        set(y, y == c.top ? BlockId::Paleslate : BlockId::Stone);
                        continue;
                    }
                    if (y == 0 && c.grounded) {
                        set(y, BlockId::Bedrock);
                        continue;
                    }
                    if (y == c.top) {
                        set(y, magma ? BlockId::Magma : surface);
                        continue;
                    }
                    // Three layers of soil: with the top at 64 these are 63, 62 and 61, and they
                    // are never carved.
                    if (y >= c.top - 3) {
                        set(y, soil);
                        continue;
                    }
                    // Caves stay out of the lowest four layers, which keeps a closed floor under
                    // them.
                    if (y >= 4) {
                        const float fy = static_cast<float>(y);
                        bool carved = false;
                        switch (g.caveStyle) {
                        case 1:
                            // Two noises must both be near zero at once. Each alone would give
                            // sheets; where they cross, winding tunnels remain.
                            carved = std::abs(w.tunnelNoiseA_.sample(fx, 1.3f * fy, fz)) < 0.055f
                                  && std::abs(w.tunnelNoiseB_.sample(fx, 1.3f * fy, fz)) < 0.055f;
                            break;
                        // The value is a threshold, so a higher caveOpenness means fewer caves.
                        case 2: carved = w.cavernNoise_.sample(fx, fy, fz) > g.caveOpenness; break;
                        // Deep caves keep their distance from the surface: with the top at 64 they
                        // begin at 55.
                        case 3: carved = y < c.top - 8 && w.deepCaveNoise_.sample(fx, 1.6f * fy, fz) > 0.28f; break;
                        default: break;
                        }
                        // Adds openings just under the soil, on top of any cave style. With the
                        // top at 64 it can act on 60 down to 52.
                        if (!carved && (g.transforms & jorvfx::kArches) && y >= c.top - 12
                            && std::abs(w.overhangNoise_.sample(1.5f * fx, 2.0f * fy, 1.5f * fz)) < 0.07f)
                            carved = true;
                        if (carved)
                            continue;
                    }
                    set(y, blockHash(seed, x, y, z, 44227) % 61u == 0 ? g.accent : rock);
                }
            }
            // Covers the chasm floor with three layers of lava, in worlds whose fluid is lava.
            if (c.chasm && c.chasmFloor >= 1 && g.fluid == BlockId::Lava)
                for (int y = c.chasmFloor + 1; y <= c.chasmFloor + 3; ++y)
                    set(y, BlockId::Lava);
            // Also true where there is no ground at all, since a negative top is below the sea;
            // the fluid then fills the column from y = 0.
            const bool underSea = hasSea && c.top < g.seaLevel;
            if (hasSea && !c.chasm && !c.arrivalPad && underSea)
                for (int y = c.top + 1; y <= g.seaLevel; ++y)
                    set(y, g.fluid);
            if (c.top >= 0 && !c.arrivalPad && !c.chasm && !underSea && c.top <= 254) {
                // Cold worlds get snow instead of plants on the ground. If the surface is Snow
                // already nothing is added, as Snow is not plantable.
                if (cold && surface != BlockId::Snow) {
                    set(c.top + 1, BlockId::Snow);
                } else if (g.plant != BlockId::Air && jorvPlantable(surface) && !magma
                           && static_cast<float>(blockHash(seed, x, 0, z, 49406) & 1023u) < g.plantDensity * 1024.0f) {
                    set(c.top + 1, g.plant);
                }
            }
            if (c.spongeBand) {
                // The height term favours solid cells below the base height and air above it: 20
                // blocks above, the noise must exceed 0.5; 20 below, anything over -0.5 will do.
                auto solidAt = [&](int y) {
                    return w.cavernNoise_.sample(0.6f * S * fx, 0.9f * static_cast<float>(y), 0.6f * S * fz)
                             + static_cast<float>(g.baseHeight - y) / 40.0f
                         > 0.0f;
                };
                bool above = false; // solidity of the cell above, walking down
                for (int y = c.spongeTop; y >= c.spongeBottom; --y) {
                    const bool here = solidAt(y);
                    if (here) {
                        BlockId b = soil;
                        // Any solid cell with air right above it becomes surface, so the floors of
                        // inner hollows are covered as well. Deeper cells turn to rock when the
                        // cell three above is solid, and stay soil otherwise.
                        if (y == c.spongeTop || !above)
                            b = surface;
                        else if (y + 3 < c.spongeTop && solidAt(y + 3))
                            b = rock;
                        set(y, b);
                    }
                    above = here;
                }
            }
            if (c.islandBottom >= 0 && c.islandBottom <= c.islandTop) {
                // Islands of the second terrain bring their own surface and soil, while their core
                // keeps the column's rock.
                const BlockId top = c.islandFromB ? g.surfaceB : surface;
                const BlockId under = c.islandFromB ? g.soilB : soil;
                for (int y = c.islandBottom; y <= c.islandTop; ++y)
                    set(y, y == c.islandTop ? top : (y >= c.islandTop - 2 ? under : rock));
                // A salt of its own keeps island plants independent of those on the ground below.
                if (g.plant != BlockId::Air && jorvPlantable(top) && c.islandTop + 1 <= 255
                    && static_cast<float>(blockHash(seed, x, 0, z, 49407) & 1023u) < g.plantDensity * 1024.0f)
                    set(c.islandTop + 1, g.plant);
            }
            if (c.ceilingBottom >= 0 && c.ceilingBottom <= c.ceilingTop) {
                const bool strata = g.terrainA == static_cast<uint8_t>(JorvTerrain::Strata);
                for (int y = c.ceilingBottom; y <= c.ceilingTop; ++y) {
                    BlockId b = rock;
                    // An inverted ceiling is ground turned upside down: surface on the underside,
                    // three layers of soil above it, then rock.
                    if (c.ceilingInverted)
                        b = y == c.ceilingBottom ? surface : (y <= c.ceilingBottom + 3 ? soil : rock);
                    else if (strata && y == c.ceilingTop)
                        b = surface;
                    set(y, b);
                }
            }
            // The lowest cell is a rock bed that holds the fluid. A rim is drawn only in columns
            // without a lake, as three rock blocks ending at rimY.
            if (c.lakeBottom >= 0 && c.lakeTop >= 0) {
                set(c.lakeBottom, rock);
                for (int y = c.lakeBottom + 1; y <= c.lakeTop; ++y)
                    set(y, g.fluidB);
            } else if (c.rimY >= 0) {
                for (int y = c.rimY - 2; y <= c.rimY; ++y)
                    set(y, rock);
            }
        }
    }

    const JorvFill features{*this, g, out, columns, seed};
    // Landmarks, spikes and pillars overwrite, so each may cut through what came before. Updrafts
    // fill only air and therefore flow around trees, landmarks and spikes, but a later pillar can
    // replace them.
    features.trees();
    features.landmarks();
    features.spikes();
    features.updrafts();
    features.skyPillars();
}

} // namespace tevak2
