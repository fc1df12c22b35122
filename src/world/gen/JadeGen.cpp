/*
 * Fills a chunk of the Jade world in two stages: a column pass lays ground, caverns and ore
 * specks, then a fixed sequence of feature passes writes over the result. The passes share a
 * JadeChunk, which takes world coordinates, clips writes to its own chunk and remembers the
 * surface heights of the column pass. A feature that can cross a border is worked out again by
 * each chunk it touches, from the seed and its cell or position, and each chunk keeps only its
 * part. The tests in namespace jade decide where several of these features stand, so they must
 * depend on nothing already written to a chunk.
 */
#include "world/gen/JadeGen.h"

#include "world/gen/WorldGen.h"

#include "world/Chunk.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/GenMath.h"
#include "world/gen/JadeFeatures.h"

#include "util/Bands.h"

#include <algorithm>
#include <iterator>

namespace tevak2 {

using gen::floorDiv;

namespace {

// Each feature hashes with its own salt, so tests on the same cell do not follow one another.
// Changing a salt moves that feature in every existing seed.
constexpr uint32_t kSpeckSalt = 0xADEF11E7u;
constexpr uint32_t kYarnSalt = 0x007A4B05u;
constexpr uint32_t kTreeSalt = 0x005A4B4Au;
constexpr uint32_t kBoulderSalt = 0xD345EF17u;
constexpr uint32_t kSiliconSalt = 0x05111C04u;
constexpr uint32_t kPitSalt = 0x71B0A0E5u;
constexpr uint32_t kSeepSalt = 0x005EE9A0u;
constexpr uint32_t kGeodeSalt = 0xA11CE7C0u;
constexpr uint32_t kCraterSalt = 0x00C2157Au;

// The index is the k of elementalOreOf, which also enters the hash salt: reordering the entries
// swaps which ore appears at which place.
constexpr BlockId kElementalOres[] = {
    BlockId::FireGeodeOre,
    BlockId::WaterGeodeOre,
    BlockId::ThunderGeodeOre,
    BlockId::LeafGeodeOre,
    BlockId::MoonGeodeOre,
    BlockId::SunGeodeOre,
    BlockId::ShinyGeodeOre,
    BlockId::DuskGeodeOre,
    BlockId::DawnGeodeOre,
    BlockId::IceGeodeOre,
};
// placeElementalOres counts k from 0 to 9 with a literal bound, so the table and that loop must
// change together.
static_assert(std::size(kElementalOres) == 10);

// Arm directions of a silicon cluster.
constexpr int kArmDirs[][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// The table is indexed with a hash masked by 7, which needs exactly eight entries.
static_assert(std::size(kArmDirs) == 8);

// Writes of one Jade chunk at world coordinates. Surface heights of the
// chunk's own columns are kept from the column pass; features asking for
// columns beyond the chunk get the generator's answer, which is the same rule.
class JadeChunk {
public:
    JadeChunk(const WorldGen& gen, Chunk& chunk)
        : gen_(gen), chunk_(chunk), x0_(chunk.pos().x * 16), z0_(chunk.pos().z * 16)
    {
    }

    const WorldGen& gen() const { return gen_; }
    Chunk& chunk() { return chunk_; }
    int chunkX() const { return chunk_.pos().x; }
    int chunkZ() const { return chunk_.pos().z; }
    int x0() const { return x0_; }
    int z0() const { return z0_; }

    bool inside(int x, int z) const
    {
        // One unsigned comparison covers both bounds: with x0_ = 32, x = 31 gives -1, which wraps
        // to a huge value and fails just as x = 48 does.
        return static_cast<unsigned>(x - x0_) < 16u && static_cast<unsigned>(z - z0_) < 16u;
    }
    // The box of columns [minX, maxX] x [minZ, maxZ] touches the chunk.
    bool touches(int minX, int minZ, int maxX, int maxZ) const
    {
        // Both boxes include their end columns, so a box ending exactly on x0_ still counts as
        // touching.
        return maxX >= x0_ && minX <= x0_ + 15 && maxZ >= z0_ && minZ <= z0_ + 15;
    }

    // Takes local coordinates 0..15, while surface() takes world coordinates. The column pass must
    // set all 256 entries before a feature pass reads one, since they start at 0.
    void setSurface(int lx, int lz, int s) { surface_[lz * 16 + lx] = s; }
    int surface(int x, int z) const
    {
        // The stored height is the one from before any feature: digging a pit or crater does not
        // lower it, so later passes still measure from the natural ground.
        return inside(x, z) ? surface_[(z - z0_) * 16 + (x - x0_)] : gen_.surfaceHeight(x, z);
    }

    // Does no clipping of its own. Callers must know that the cell lies in the chunk, which is why
    // the put variants below test inside() before they call it.
    BlockId get(int x, int y, int z) const { return chunk_.getBlock(x - x0_, y, z - z0_); }

    // Clipped put: inside the chunk and 1 <= y <= 255.
    void put(int x, int y, int z, BlockId id)
    {
        // The lower bound of 1 keeps every feature from replacing the bedrock layer at y = 0.
        if (y >= 1 && y <= 255 && inside(x, z))
            chunk_.setBlock(x - x0_, y, z - z0_, id);
    }
    void putTree(int x, int y, int z, BlockId id)
    {
        if (y >= 1 && y <= 255 && inside(x, z)) {
            chunk_.setBlock(x - x0_, y, z - z0_, id);
            chunk_.setBlockState(x - x0_, y, z - z0_, decor::naturalTreeMark);
        }
    }
    void putIfAir(int x, int y, int z, BlockId id)
    {
        if (y >= 1 && y <= 255 && inside(x, z) && get(x, y, z) == BlockId::Air)
            chunk_.setBlock(x - x0_, y, z - z0_, id);
    }
    // Cave ores replace only real lavender wall material.
    void putWallOre(int x, int y, int z, BlockId id)
    {
        // The material test means an ore never lands in a tube already carved or on another ore;
        // such a write is dropped.
        if (y >= 1 && y <= 255 && inside(x, z) && gen_.lavenderCliffRegionAt(x, z)
            && get(x, y, z) == BlockId::LavenderMarble)
            chunk_.setBlock(x - x0_, y, z - z0_, id);
    }

private:
    const WorldGen& gen_;
    Chunk& chunk_;
    int x0_, z0_;
    int surface_[256] = {};
};

// Sakura trees on a 12-block grid.
void plantSakuraTrees(JadeChunk& c)
{
    // A trunk stands 3 to 9 blocks into its cell and the crown reaches 3 more, so trunks of
    // different cells are at least 6 apart along some axis and no crown can replace a neighbour's
    // trunk.
    const WorldGen& gen = c.gen();
    const int X0 = c.x0(), Z0 = c.z0();
    for (int j = floorDiv(Z0 - 6, 12); j <= floorDiv(Z0 + 22, 12); ++j) {
        for (int i = floorDiv(X0 - 6, 12); i <= floorDiv(X0 + 22, 12); ++i) {
            const uint32_t h = gen.cellHash(i, j, kTreeSalt);
            if (h % 100u >= 48u)
                continue;
            const int tx = 12 * i + 3 + static_cast<int>(h % 7u);
            const int tz = 12 * j + 3 + static_cast<int>((h >> 8) % 7u);
            // Cheap rejection before the city and biome queries. It cannot alter the result,
            // because a tree that fails here has no block in this chunk.
            if (!c.touches(tx - 3, tz - 3, tx + 3, tz + 3))
                continue;
            // The trunk and the four corners of the crown's box must all lie outside a city. The
            // biome below is asked at the trunk alone, so a crown may hang over another biome.
            if (gen.jadeCityRegionAt(tx, tz) || gen.jadeCityRegionAt(tx + 3, tz + 3)
                || gen.jadeCityRegionAt(tx + 3, tz - 3) || gen.jadeCityRegionAt(tx - 3, tz + 3)
                || gen.jadeCityRegionAt(tx - 3, tz - 3))
                continue;
            if (gen.biomeAt(tx, tz) != Biome::SakuraForest)
                continue;
            const int s = c.surface(tx, tz);
            // A second hash, taken at the trunk's column, gives a height of 5 to 8.
            const int n = 5 + static_cast<int>((gen.cellHash(tx, tz, kTreeSalt) >> 16) & 3u);
            for (int y = s + 1; y <= s + n; ++y)
                c.putTree(tx, y, tz, BlockId::SakuraWood);
            // The crown is widest one block above the trunk's top. With s = 70 and n = 5 the trunk
            // fills 71..75, then leaves fill 74..77 where d <= 2, 75..77 where d <= 8, and 76
            // alone where d is 9 or 10. In the trunk's own column the leaves replace the top two
            // logs, so wood remains at 71..73.
            for (int dz = -3; dz <= 3; ++dz) {
                for (int dx = -3; dx <= 3; ++dx) {
                    const int d = dx * dx + dz * dz;
                    // An empty range by default, so the corners with d above 10 get no leaves.
                    int y0 = 0, y1 = -1;
                    if (d <= 2) {
                        y0 = s + n - 1;
                        y1 = s + n + 2;
                    } else if (d <= 8) {
                        y0 = s + n;
                        y1 = s + n + 2;
                    } else if (d <= 10) {
                        y0 = y1 = s + n + 1;
                    }
                    for (int y = y0; y <= y1; ++y)
                        c.putTree(tx + dx, y, tz + dz, BlockId::SakuraLeaves);
                }
            }
        }
    }
}

// Flint boulders on the gravel dunes.
void placeFlintBoulders(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int chunkX = c.chunkX(), chunkZ = c.chunkZ();
    // The first corner lies at most 11 blocks into its chunk and two cubes of size 4 in a row end
    // at 18, so a neighbour's boulder can reach into this chunk.
    for (int cz = chunkZ - 1; cz <= chunkZ + 1; ++cz) {
        for (int cx = chunkX - 1; cx <= chunkX + 1; ++cx) {
            jade::FlintBoulder fb;
            if (!jade::flintBoulderOf(gen, cx, cz, fb))
                continue;
            // Both cubes stand on the same base whatever the ground does beneath them, and put()
            // drops the columns that belong to other chunks.
            auto cube = [&](int x0, int z0, int size) {
                for (int y = fb.base + 1; y <= fb.base + size; ++y)
                    for (int z = z0; z < z0 + size; ++z)
                        for (int x = x0; x < x0 + size; ++x)
                            c.put(x, y, z, BlockId::DenseRoseFlint);
            };
            cube(fb.px, fb.pz, fb.a);
            cube(fb.px + fb.offX, fb.pz + fb.offZ, fb.c);
        }
    }
}

// Silicon crystal clusters in the Sakura forest.
void placeSiliconClusters(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int chunkX = c.chunkX(), chunkZ = c.chunkZ();
    // A centre lies 3 to 12 blocks into its chunk and an arm reaches up to 5 out, so clusters span
    // offsets -2 to 17 and can enter from either side.
    for (int cz = chunkZ - 1; cz <= chunkZ + 1; ++cz) {
        for (int cx = chunkX - 1; cx <= chunkX + 1; ++cx) {
            jade::SiliconCluster sc;
            if (!jade::siliconClusterOf(gen, cx, cz, sc))
                continue;
            c.putIfAir(sc.px, sc.s + 1, sc.pz, BlockId::SiliconCrystal);
            const int arms = static_cast<int>((sc.h >> 21) % 3u) + 3;
            for (int a = 0; a < arms; ++a) {
                // Three hash bits per arm pick the direction. Two arms may draw the same one; they
                // then overlap and the cluster shows fewer arms than were counted.
                const int* dir = kArmDirs[(sc.h >> (3 * a)) & 7u];
                // Gives 3 to 6, and since k starts at 2 beside the centre, an arm has 2 to 5
                // crystals.
                const int last = 3 + static_cast<int>((sc.h >> (4 * a + 5)) & 3u);
                for (int k = 2; k <= last; ++k) {
                    // The height over the centre's level jumps on every third step. For arm 0 with
                    // last = 6, k = 2..6 gives 0, 0, 2, 1, 1. Heights follow the centre's surface,
                    // not the ground under the arm; crystals that would fall inside the ground are
                    // skipped by putIfAir.
                    const int e = (a + k - 1) % 3 == 0 ? k / 2 : (k - 1) / 3;
                    c.putIfAir(sc.px + (k - 1) * dir[0], sc.s + 1 + e, sc.pz + (k - 1) * dir[1],
                               BlockId::SiliconCrystal);
                }
            }
        }
    }
}

// Vibraphone pits ringed with jade crystal.
void digVibraphonePits(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int X0 = c.x0(), Z0 = c.z0();
    for (int j = floorDiv(Z0 - 5, jade::kPitCell); j <= floorDiv(Z0 + 20, jade::kPitCell); ++j) {
        for (int i = floorDiv(X0 - 5, jade::kPitCell); i <= floorDiv(X0 + 20, jade::kPitCell); ++i) {
            jade::VibraphonePit pit;
            if (!jade::vibraphonePitCandidate(gen, i, j, pit))
                continue;
            // This comes before vibraphonePitValid because that test queries every column of the
            // disc, up to 81 of them.
            if (!c.touches(pit.cx - pit.ro, pit.cz - pit.ro, pit.cx + pit.ro, pit.cz + pit.ro))
                continue;
            if (!jade::vibraphonePitValid(gen, pit))
                continue;
            const int ri2 = pit.ri * pit.ri, ro2 = pit.ro * pit.ro;
            for (int dz = -pit.ro; dz <= pit.ro; ++dz) {
                for (int dx = -pit.ro; dx <= pit.ro; ++dx) {
                    const int d = dx * dx + dz * dz;
                    const int x = pit.cx + dx, z = pit.cz + dz;
                    if (d > ro2 || !c.inside(x, z))
                        continue;
                    const int s = c.surface(x, z);
                    // The rim replaces only the surface block of its column, at that column's own
                    // height.
                    if (d > ri2) {
                        c.put(x, s, z, BlockId::JadeCrystal);
                        continue;
                    }
                    // The floor rises towards the edge in whole steps. With ri = 3, depth 6 and s
                    // = 70 it lies at 64 in the centre, at 65 for d = 5 and at 66 for d = 9. The
                    // minimum of 8 keeps the bowl off the bottom of the world.
                    const int f = std::max(s - pit.depth + (2 * d) / ri2, 8);
                    // Clearing runs two blocks past the surface, which also removes what earlier
                    // passes put directly on the ground there.
                    for (int y = f + 1; y <= s + 2; ++y)
                        c.put(x, y, z, BlockId::Air);
                    const uint32_t u = gen.cellHash(x, z, kPitSalt);
                    // Outside a small core the floor is always ore; inside it 72 percent is. The
                    // core is the centre column alone for b = 0 and the nine columns with d < 4
                    // for b = 1.
                    const bool ore = u % 100u < 72u || d >= (pit.b + 1) * (pit.b + 1);
                    c.put(x, f, z, ore ? BlockId::VibraphoneOre : BlockId::LavenderMarble);
                    // A third of the columns near the bowl's edge get a second ore block on the
                    // floor. It must follow the clearing loop, which would otherwise erase it.
                    if (d >= (pit.b + 2) * (pit.b + 2) && (u >> 8) % 3u == 0u)
                        c.put(x, f + 1, z, BlockId::VibraphoneOre);
                }
            }
        }
    }
}

// Crude-oil reservoirs with their surface seeps.
void fillOilReservoirs(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int X0 = c.x0(), Z0 = c.z0();
    // The shift by 6 selects 64-block cells and rounds down, so negative coordinates fall into the
    // right cell as well.
    for (int j = (Z0 - 7) >> 6; j <= (Z0 + 23) >> 6; ++j) {
        for (int i = (X0 - 7) >> 6; i <= (X0 + 23) >> 6; ++i) {
            int ox = 0, oz = 0;
            if (!jade::oilFieldCandidate(gen, i, j, ox, oz) || !c.touches(ox - 5, oz - 5, ox + 5, oz + 5))
                continue;
            if (!gen.jadeOilFieldCenter(i, j, ox, oz))
                continue;
            const uint32_t h = gen.cellHash(i, j, jade::kOilSalt);
            // The centre lies 14 to 22 blocks below the surface. The minimum of 6 leaves the
            // lowest oil block, three below the centre, at y = 3, so the reservoir is not cut off
            // at the bottom.
            const int w = std::max(c.surface(ox, oz) - 14 - static_cast<int>((h >> 20) % 9u), 6);
            // (dx^2 + dz^2) / 25 + (dy / 3)^2 <= 1, in integers.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dz = -5; dz <= 5; ++dz)
                    for (int dx = -5; dx <= 5; ++dx)
                        if (9 * (dx * dx + dz * dz) + 25 * dy * dy <= 225)
                            c.put(ox + dx, w + dy, oz + dz, BlockId::OilBlock);
            for (int dz = -2; dz <= 2; ++dz) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int d = dx * dx + dz * dz;
                    const int x = ox + dx, z = oz + dz;
                    if (d > 4 || !c.inside(x, z))
                        continue;
                    // d == 4 holds for just the four tips of the disc. Each is kept or dropped by
                    // a hash of its own column, giving the seep an irregular outline.
                    if (d == 4 && !(gen.cellHash(x, z, kSeepSalt) & 1u))
                        continue;
                    const int s = c.surface(x, z);
                    c.put(x, s, z, BlockId::OilBlock);
                    // The centre and its four direct neighbours rise one block above the ground.
                    if (d < 2)
                        c.put(x, s + 1, z, BlockId::OilBlock);
                }
            }
        }
    }
}

// Electric caves: tube, conductive wall ore, end chamber. A cave writes
// within 72 blocks of its search centre, which lies 8 to 24 blocks into
// its cell, so cell i reaches x from 32i - 64 to 32i + 96: every cell that
// can touch the chunk is asked, and caves run on across chunk borders.
void carveElectricCaves(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int X0 = c.x0(), Z0 = c.z0();
    // Solves 32i + 96 >= X0 for the first cell and 32i - 64 <= X0 + 15 for the last, rounding
    // down. For X0 = 0 that is cells -3 to 2, six columns; for X0 = 16 it is -2 to 2, five
    // columns.
    const int i0 = (X0 - 65) >> 5, j0 = (Z0 - 65) >> 5;
    const int cols = ((X0 + 79) >> 5) - i0 + 1, rows = ((Z0 + 79) >> 5) - j0 + 1;
    // The cells are solved side by side (each solve is pure and cached per
    // generator); the carving below runs in cell order as before.
    std::vector<WorldGen::JadeElectricCave> caves(static_cast<size_t>(cols * rows));
    // Bytes rather than vector<bool>, whose packed bits would make neighbouring cells share memory
    // while they are being solved side by side.
    std::vector<uint8_t> solved(caves.size(), 0);
    // k counts along x first. Each call writes only the two slots of its own k, so the calls need
    // no lock.
    forEachBand(cols * rows, [&](int k) {
        solved[static_cast<size_t>(k)] = gen.jadeElectricCave(i0 + k % cols, j0 + k / cols, caves[static_cast<size_t>(k)]);
    });
    // The order matters where caves cross, as a later tube cuts through an earlier cave's ore.
    // Going by row and then column gives any two cells the same order in every chunk, so both
    // sides of a border agree.
    for (int k = 0; k < cols * rows; ++k) {
        if (!solved[static_cast<size_t>(k)])
            continue;
        const WorldGen::JadeElectricCave& cave = caves[static_cast<size_t>(k)];
        // A solved cave must have a non-empty path: front() here and back() below rely on it.
        int minX = cave.path.front().x, maxX = minX, minZ = cave.path.front().z, maxZ = minZ;
        for (const glm::ivec3& p : cave.path) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        // The tube reaches 2 blocks from the path and wall ore 3, hence the margin of 3.
        if (!c.touches(minX - 3, minZ - 3, maxX + 3, maxZ + 3))
            continue;
        const int dX = cave.dir.x, dZ = cave.dir.y;
        for (const glm::ivec3& p : cave.path)
            for (int oy = -2; oy <= 2; ++oy)
                for (int oz = -2; oz <= 2; ++oz)
                    for (int ox = -2; ox <= 2; ++ox)
                        if (ox * ox + oy * oy + oz * oz <= 6)
                            c.put(p.x + ox, p.y + oy, p.z + oz, BlockId::Air);
        // Ore is placed only after the whole tube is carved. Done point by point, the next point's
        // ball could carve away ore just set.
        const glm::ivec3 last = cave.path.back();
        for (const glm::ivec3& p : cave.path) {
            if (p == last)
                continue;
            const uint32_t r = jade::conductiveHash(gen.seed(), p.x, p.y, p.z);
            if (r & 1u)
                continue;
            // (-side * dZ, side * dX) is the heading turned by a right angle. For heading (1, 0)
            // the ore goes 3 blocks to one side in z, the first cell beyond the tube's radius of
            // 2, with y shifted by -1 to 1.
            const int side = (r & 8u) ? 3 : -3;
            c.putWallOre(p.x - side * dZ, p.y - 1 + static_cast<int>((r >> 5) % 3u), p.z + side * dX,
                         BlockId::ConductiveOre);
        }
        if (gen.biomeAt(last.x, last.z) == Biome::LavenderCliffs)
            c.putWallOre(last.x, last.y - 3, last.z, BlockId::ElectricOre);
        // For a heading along one axis, two of the four offsets are zero: (1, 0) gives z + 1 and z
        // - 1 plus the end point twice. The end point is already air, so putWallOre rejects it and
        // ore goes only into the two side walls.
        const int offsets[4][2] = {{-dZ, 0}, {dZ, 0}, {0, dX}, {0, -dX}};
        for (const auto& o : offsets) {
            c.put(last.x + o[0], last.y, last.z + o[1], BlockId::Air);
            const int fx = last.x + 3 * o[0], fz = last.z + 3 * o[1];
            if (gen.biomeAt(fx, fz) == Biome::LavenderCliffs)
                c.putWallOre(fx, last.y, fz, BlockId::ElectricOre);
        }
    }
}

// Elemental stone ores: the first solid cell of a wrapping upward walk.
void placeElementalOres(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int chunkX = c.chunkX(), chunkZ = c.chunkZ();
    // Each k has its own independent test, so a chunk may hold several of these ores or none.
    // Their columns lie inside the chunk, so neighbours need not be asked.
    for (int k = 0; k < 10; ++k) {
        jade::ElementalOre eo;
        if (!jade::elementalOreOf(gen, chunkX, chunkZ, k, eo))
            continue;
        for (int t = 0; t < 25; ++t) {
            // Visits each y from 8 to 32 once. With y0 = 30 the order is 30, 31, 32, 8, 9 and so
            // on up to 29.
            const int y = 8 + (eo.y0 - 8 + t) % 25;
            const BlockId here = c.get(eo.x, y, eo.z);
            // Caves and oil are already in place and are stepped over, while any other block is
            // replaced. If all 25 cells are unsuitable, the chunk goes without this ore.
            if (here != BlockId::Air && here != BlockId::Bedrock && here != BlockId::OilBlock) {
                c.put(eo.x, y, eo.z, eo.ore);
                break;
            }
        }
    }
}

// Kinetic geodes.
void hollowKineticGeodes(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int chunkX = c.chunkX(), chunkZ = c.chunkZ();
    for (int cz = chunkZ - 1; cz <= chunkZ + 1; ++cz) {
        for (int cx = chunkX - 1; cx <= chunkX + 1; ++cx) {
            jade::KineticGeode g;
            if (!jade::kineticGeodeOf(gen, cx, cz, g) || !c.touches(g.gx - 6, g.gz - 6, g.gx + 6, g.gz + 6))
                continue;
            // For e = 0 the cells with d < 9 are hollow and those from 9 to 16 form the shell; for
            // e = 2 the limits are 25 and 36, which the box of 6 just holds. Shell cells that fail
            // the ore hash keep the block they had.
            const int in2 = (3 + g.e) * (3 + g.e), out2 = (4 + g.e) * (4 + g.e);
            for (int dy = -6; dy <= 6; ++dy) {
                for (int dz = -6; dz <= 6; ++dz) {
                    for (int dx = -6; dx <= 6; ++dx) {
                        const int d = dx * dx + dy * dy + dz * dz;
                        const int x = g.gx + dx, y = g.gy + dy, z = g.gz + dz;
                        if (d < in2)
                            c.put(x, y, z, BlockId::Air);
                        else if (d <= out2 && jade::kineticShellOre(gen.seed(), x, y, z))
                            c.put(x, y, z, BlockId::KineticOre);
                    }
                }
            }
        }
    }
}

// Moon-asteroid crater, wholly inside its own chunk.
void strikeMoonCrater(JadeChunk& c)
{
    const WorldGen& gen = c.gen();
    const int chunkX = c.chunkX(), chunkZ = c.chunkZ();
    int sx = 0, sz = 0;
    if (!gen.moonAsteroidLanding(chunkX, chunkZ, sx, sz))
        return;
    // The low four bits switch on the optional crystals below, so a crater holds 3 to 7 of them.
    const uint32_t g = gen.cellHash(sx, sz, kCraterSalt);
    for (int dz = -4; dz <= 4; ++dz) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int d = dx * dx + dz * dz;
            if (d > 16)
                continue;
            const int x = sx + dx, z = sz + dz;
            const int s = c.surface(x, z);
            // The five central columns are dug 3 deep, the next ring 2 and the rest 1. The same
            // five columns get the lava floor.
            const int k = d < 2 ? -3 : (d <= 4 ? -2 : -1);
            const int f = std::max(s + k, 4);
            for (int y = f + 1; y <= s + 2; ++y)
                c.put(x, y, z, BlockId::Air);
            c.put(x, f, z, d <= 1 ? BlockId::Lava : BlockId::Magma);
            // Fills the surface block of the outer ring again after the loop above cleared it,
            // leaving a magma rim level with the ground.
            if (d > 8)
                c.put(x, s, z, BlockId::Magma);
        }
    }
    // Uses the centre's height from before the digging, so the crystals sit relative to the old
    // ground level and not to the crater floor.
    const int r = std::max(c.surface(sx, sz), 7);
    c.put(sx, r - 1, sz, BlockId::ShinyMoonCrystal);
    c.put(sx, r, sz, BlockId::ShinyMoonCrystal);
    c.put(sx + 1, r - 1, sz, BlockId::ShinyMoonCrystal);
    if (g & 1u)
        c.put(sx, r - 1, sz + 1, BlockId::ShinyMoonCrystal);
    if (g & 2u)
        c.put(sx - 1, r, sz, BlockId::ShinyMoonCrystal);
    if (g & 4u)
        c.put(sx + 1, r, sz - 1, BlockId::ShinyMoonCrystal);
    if (g & 8u)
        c.put(sx, r + 1, sz, BlockId::ShinyMoonCrystal);
    c.put(sx + 2, r - 1, sz, BlockId::Lava);
    c.put(sx, r - 1, sz - 2, BlockId::Lava);
}

// No electric ore stays sealed: open its x + 1 side (x - 1 on the last column).
void openSealedElectricOre(JadeChunk& c)
{
    Chunk& chunk = c.chunk();
    // Stopping at 254 and starting at 1 keeps y + 1 and y - 1 within 0..255.
    for (int y = 1; y <= 254; ++y) {
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                if (chunk.getBlock(lx, y, lz) != BlockId::ElectricOre)
                    continue;
                // Only cells of this chunk are looked at. An ore on the border whose one open face
                // lies in the next chunk counts as sealed and gets a second opening, which keeps
                // the result independent of whether the neighbour exists yet.
                const bool open = chunk.getBlock(lx, y + 1, lz) == BlockId::Air
                               || chunk.getBlock(lx, y - 1, lz) == BlockId::Air
                               || (lx < 15 && chunk.getBlock(lx + 1, y, lz) == BlockId::Air)
                               || (lx > 0 && chunk.getBlock(lx - 1, y, lz) == BlockId::Air)
                               || (lz < 15 && chunk.getBlock(lx, y, lz + 1) == BlockId::Air)
                               || (lz > 0 && chunk.getBlock(lx, y, lz - 1) == BlockId::Air);
                if (!open)
                    chunk.setBlock(lx < 15 ? lx + 1 : lx - 1, y, lz, BlockId::Air);
            }
        }
    }
}

} // namespace

namespace jade {

// True for about one chunk in 50, before the biome test. `out` is meaningful only on true, as the
// corner is already written when the biome is refused.
bool flintBoulderOf(const WorldGen& gen, int chunkX, int chunkZ, FlintBoulder& out)
{
    const uint32_t h = gen.cellHash(chunkX, chunkZ, kBoulderSalt);
    if (h % 50u != 0u)
        return false;
    // The sum is done unsigned so that negative chunks wrap without undefined behaviour: chunkX =
    // -1 with a hash part of 0 gives -16 + 2 = -14 after the cast.
    out.px = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkX) + 2u + (h >> 7) % 10u);
    out.pz = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkZ) + 2u + (h >> 13) % 10u);
    if (gen.biomeAt(out.px, out.pz) != Biome::LavenderGravelDunes)
        return false;
    out.a = static_cast<int>((h >> 19) % 3u) + 2;
    out.c = static_cast<int>((h >> 23) % 3u) + 2;
    // The second cube is shifted by exactly the first one's size along one axis, so the two touch
    // without overlapping.
    const bool alongX = (h >> 6) & 1u;
    out.offX = alongX ? out.a : 0;
    out.offZ = alongX ? 0 : out.a;
    // Takes the higher ground of the two corners, so neither cube's corner is sunk into the
    // surface.
    out.base = std::max(gen.surfaceHeight(out.px, out.pz), gen.surfaceHeight(out.px + out.offX, out.pz + out.offZ));
    return true;
}

bool siliconClusterOf(const WorldGen& gen, int chunkX, int chunkZ, SiliconCluster& out)
{
    const uint32_t h = gen.cellHash(chunkX, chunkZ, kSiliconSalt);
    if (h % 23u != 0u)
        return false;
    out.px = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkX) + 3u + (h >> 8) % 10u);
    out.pz = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkZ) + 3u + (h >> 15) % 10u);
    if (gen.biomeAt(out.px, out.pz) != Biome::SakuraForest)
        return false;
    out.s = gen.surfaceHeight(out.px, out.pz);
    out.h = h;
    return true;
}

bool vibraphonePitCandidate(const WorldGen& gen, int cellX, int cellZ, VibraphonePit& out)
{
    const uint32_t h = gen.cellHash(cellX, cellZ, kPitSalt);
    if (h % 100u >= 42u)
        return false;
    // A centre 12 to 59 blocks into the cell plus a rim radius of at most 5 keeps the pit inside
    // its own cell, so pits of different cells never overlap.
    out.cx = static_cast<int32_t>(72u * static_cast<uint32_t>(cellX) + 12u + (h >> 8) % 48u);
    out.cz = static_cast<int32_t>(72u * static_cast<uint32_t>(cellZ) + 12u + (h >> 15) % 48u);
    out.b = static_cast<int>((h >> 22) & 1u);
    out.ri = 3 + out.b;
    out.ro = 4 + out.b;
    out.depth = static_cast<int>((h >> 26) % 5u) + 6;
    return true;
}

// The centre is tested first as a quick way out, then every column of the disc. One column in
// another biome, a cliff region or a city refuses the whole pit, so a pit is never built in part.
bool vibraphonePitValid(const WorldGen& gen, const VibraphonePit& pit)
{
    if (gen.biomeAt(pit.cx, pit.cz) != Biome::SakuraForest || gen.jadeCityRegionAt(pit.cx, pit.cz))
        return false;
    const int ro2 = pit.ro * pit.ro;
    for (int dz = -pit.ro; dz <= pit.ro; ++dz) {
        for (int dx = -pit.ro; dx <= pit.ro; ++dx) {
            if (dx * dx + dz * dz > ro2)
                continue;
            const int x = pit.cx + dx, z = pit.cz + dz;
            if (gen.biomeAt(x, z) != Biome::SakuraForest || gen.lavenderCliffRegionAt(x, z)
                || gen.jadeCityRegionAt(x, z))
                return false;
        }
    }
    return true;
}

bool elementalOreOf(const WorldGen& gen, int chunkX, int chunkZ, int k, ElementalOre& out)
{
    // The multiplication wraps on purpose and gives each k a different salt. k must stay within
    // 0..9, since it also indexes the ore table unchecked.
    const uint32_t salt = static_cast<uint32_t>(k) * 0x9E3779B9u - 0x1E1FFFFFu;
    const uint32_t h = gen.cellHash(chunkX, chunkZ, salt);
    if (h % 1225u != 0u)
        return false;
    out.ore = kElementalOres[k];
    out.x = chunkX * 16 + static_cast<int>((h >> 9) & 15u);
    out.z = chunkZ * 16 + static_cast<int>((h >> 17) & 15u);
    out.y0 = 8 + static_cast<int>((h >> 24) % 25u);
    return true;
}

bool kineticGeodeOf(const WorldGen& gen, int chunkX, int chunkZ, KineticGeode& out)
{
    const uint32_t h = gen.cellHash(chunkX, chunkZ, kGeodeSalt);
    if (h % 800u != 0u)
        return false;
    out.gx = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkX) + 2u + (h >> 13) % 12u);
    // A centre at 20 to 36 with a reach of at most 6 keeps the geode between y = 14 and 42, clear
    // of bedrock.
    out.gy = 20 + static_cast<int>((h >> 25) % 17u);
    out.gz = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkZ) + 2u + (h >> 19) % 12u);
    out.e = static_cast<int>((h >> 10) % 3u);
    return true;
}

bool kineticShellOre(uint32_t seed, int x, int y, int z)
{
    const uint32_t xu = static_cast<uint32_t>(x), yu = static_cast<uint32_t>(y), zu = static_cast<uint32_t>(z);
    // y enters both terms with different factors, so layers differ from one another. World
    // coordinates are hashed, so two chunks sharing a geode agree on each cell; about one in six
    // passes.
    const uint32_t v = ((xu + 13u * yu) * 374761393u) ^ ((zu - 19u * yu) * 668265263u)
                     ^ ((seed ^ 0xB0115E11u) + 0x9E3779B9u);
    return mixBits(v) % 6u == 0u;
}

uint32_t conductiveHash(uint32_t seed, int x, int y, int z)
{
    const uint32_t xu = static_cast<uint32_t>(x), yu = static_cast<uint32_t>(y), zu = static_cast<uint32_t>(z);
    // Other factors and another constant than in kineticShellOre keep the two patterns unrelated.
    const uint32_t v = ((xu + 17u * yu) * 374761393u) ^ ((zu - 31u * yu) * 668265263u)
                     ^ ((seed ^ 0x0C04D0C7u) + 0x9E3779B9u);
    return mixBits(v);
}

} // namespace jade

// The target must arrive filled with air: caverns, the space above ground and columns without
// ground are skipped, not cleared.
void JadeGenerator::generate(Chunk& target) const
{
    JadeChunk c(wg_, target);
    Chunk& chunk = c.chunk();
    const int X0 = c.x0(), Z0 = c.z0();
    const uint32_t speckSeed = (wg_.seed_ ^ kSpeckSalt) + 0x9E3779B9u;

    // Columns: ground, caves, ore specks, yarn. Later passes overwrite earlier ones.
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = X0 + lx, z = Z0 + lz;
            const int s = wg_.surfaceHeight(x, z);
            c.setSurface(lx, lz, s);
            // A negative height means no ground at all, so the column does not even get bedrock.
            if (s < 0)
                continue;
            const Biome b = wg_.biomeAt(x, z);
            // The Jade biome query reports the lavender cliffs exactly on their region.
            const bool cliff = b == Biome::LavenderCliffs;
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            chunk.setBlock(lx, 0, lz, BlockId::Bedrock);
            const int top = std::min(s, 255);
            // The top four layers depend on the biome. With s = 70 in the default case, 70 is
            // grass, 67..69 dirt and everything below marble. Gravel alternates by the parity of y
            // itself, so its stripes stay level from column to column.
            for (int y = 1; y <= top; ++y) {
                BlockId id;
                if (cliff)
                    id = BlockId::LavenderMarble;
                else if (b == Biome::LavenderGravelDunes && y >= s - 3)
                    id = (y & 1) ? BlockId::LightLavenderGravel : BlockId::DarkLavenderGravel;
                else if (b == Biome::NylonHills && y >= s - 3)
                    id = BlockId::NylonCloth;
                else if (y == s)
                    id = BlockId::SakuraGrass;
                else if (y >= s - 3)
                    id = BlockId::SakuraDirt;
                else
                    id = BlockId::LavenderMarble;
                // Cliffs stay solid marble here, which is the material putWallOre later looks for.
                if (!cliff) {
                    // Leaves the cell as air. The limits keep y = 1..8 and the five top layers
                    // closed, so caverns do not break through the surface. Scaling y by 1.25 makes
                    // them flatter than they are wide.
                    if (y >= 9 && y < s - 4 && wg_.cavernNoise_.sample(fx, 1.25f * static_cast<float>(y), fz) > 0.76f)
                        continue;
                    // With s = 15 the only layer that qualifies is y = 6; below that height the
                    // range would be empty.
                    if (s >= 15 && y >= 6 && y < s - 8) {
                        const uint32_t yu = static_cast<uint32_t>(y - 6);
                        const uint32_t a = (static_cast<uint32_t>(x) + 1158u) * 374761393u - yu * 685495183u;
                        const uint32_t cz = (static_cast<uint32_t>(z) - 1878u) * 668265263u + yu * 1286370185u;
                        // Twelve bits give 4096 outcomes: 20 of them become jade crystal and the
                        // next 12 vibraphone ore, together under one percent of the cells.
                        const uint32_t v = jade::mixBits(a ^ cz ^ speckSeed) & 4095u;
                        if (v < 20u)
                            id = BlockId::JadeCrystal;
                        else if (v < 32u)
                            id = BlockId::VibraphoneOre;
                    }
                }
                chunk.setBlock(lx, y, lz, id);
            }
            // About one column in 31 on the nylon hills carries yarn two blocks high.
            if (b == Biome::NylonHills && wg_.cellHash(x, z, kYarnSalt) % 31u == 0u) {
                c.put(x, s + 1, z, BlockId::YarnBlock);
                c.put(x, s + 2, z, BlockId::YarnBlock);
            }
        }
    }

    // The order is part of the result. Silicon fills only air and so yields to trees and boulders,
    // pits cut into all three, and the elemental walk needs the caves already carved. Swapping
    // passes changes the terrain of existing seeds.
    plantSakuraTrees(c);
    placeFlintBoulders(c);
    placeSiliconClusters(c);
    digVibraphonePits(c);
    fillOilReservoirs(c);
    carveElectricCaves(c);
    placeElementalOres(c);
    hollowKineticGeodes(c);
    strikeMoonCrater(c);
    // Must stay last, because any earlier pass can still cover or expose a face of an electric
    // ore.
    openSealedElectricOre(c);
}

} // namespace tevak2
