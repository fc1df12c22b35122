/*
 * Checks chiselled blocks from the bit volume up to the world, the saved chunk bytes and the mesh.
 * The volume built by the first edits is reused for the encoding and ray checks, while one World
 * is shared by the stroke, conservation, cost, breaking and record checks. Those run in a fixed
 * order, since the conservation check starts from the cell that the stroke check left behind. The
 * noisy layer builder and the quad area function sit outside the unnamed namespace so that other
 * code can call them.
 */
#include "selftest/ChiselNoisyLayer.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/TileCheck.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "collision/Physics.h"
#include "crafting/Crafting.h"
#include "player/Raycast.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/World.h"
#include "world/dynamics/ChiselCarving.h"
#include "world/ChunkRecord.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

constexpr int kBits = BitVolume::kBits;

void chiselSuiteBlockAndRecipe()
{
    CHECK(BlockRegistry::get(BlockId::ChiseledBlock).shape == BlockShape::Chiseled);
    CHECK(!BlockRegistry::get(BlockId::ChiseledBlock).opaque);
    CHECK(Chisel::chiselable(BlockId::Stone) && Chisel::chiselable(BlockId::Planks));
    CHECK(!Chisel::chiselable(BlockId::Air) && !Chisel::chiselable(BlockId::Chest));
    CHECK(!Chisel::chiselable(BlockId::Tnt) && !Chisel::chiselable(BlockId::Bedrock));
    CHECK(!Chisel::chiselable(BlockId::Water) && !Chisel::chiselable(BlockId::ChiseledBlock));
    CHECK(!Chisel::chiselable(BlockId::Furnace));
    CHECK(ItemRegistry::get(items::Chisel).icon == Tile::IconChisel);
    bool chiselRecipe = false;
    for (const Recipe& r : Crafting::recipes())
        chiselRecipe = chiselRecipe || r.out.id == items::Chisel;
    CHECK(chiselRecipe);
}

// Edits one volume step by step and returns it as stone with a single upper octant missing, the
// shape that the encoding and ray checks rely on.
BitVolume chiselSuiteVolumeOps()
{
    BitVolume v = Chisel::solid(BlockId::Stone);
    CHECK(v.filled() == kBits && v.soleMaterial() == BlockId::Stone);
    CHECK(v.boxes.size() == 1);
    Chisel::Edit e = Chisel::carve(v, {0, 8, 0}, 8);
    // 8 x 8 x 8 is 512 bits. Nothing counts as lost, because stone is still present elsewhere in
    // the cell.
    CHECK(e.changed == 512 && e.lost.empty() && e.gained.empty());
    // soleMaterial gives Air once the volume is no longer completely filled with one material,
    // even though stone is all that is left.
    CHECK(v.filled() == kBits - 512 && v.soleMaterial() == BlockId::Air);
    CHECK(!v.boxes.empty() && v.boxes.size() <= 4);
    e = Chisel::fill(v, {0, 8, 0}, 4, BlockId::Dirt);
    CHECK(e.changed == 64 && e.gained.size() == 1 && e.gained[0] == BlockId::Dirt);
    e = Chisel::carve(v, {0, 8, 0}, 4);
    CHECK(e.lost.size() == 1 && e.lost[0] == BlockId::Dirt);
    // Carving away the last dirt must also drop its palette entry, leaving two.
    CHECK(v.palette.size() == 2);
    CHECK(Chisel::fill(v, {0, 0, 0}, 4, BlockId::Chest).changed == 0);
    return v;
}

void chiselSuiteEncoding(const BitVolume& v)
{
    std::vector<uint8_t> blob;
    Chisel::encode(v, blob);
    size_t pos = 0;
    BitVolume back;
    // decode moves pos past what it read, so reaching blob.size() shows that no bytes were left
    // over.
    CHECK(Chisel::decode(blob.data(), blob.size(), pos, back) && pos == blob.size());
    CHECK(back.bits == v.bits && back.palette == v.palette && back.filled() == v.filled());
    blob.clear();
    Chisel::encode(Chisel::solid(BlockId::Planks), blob);
    // A solid cell has 4096 equal bits and must encode to a few bytes, not one byte per bit.
    CHECK(blob.size() < 16);
    // Cutting off the last byte makes the data incomplete, and decode has to report that. pos goes
    // back to 0 first, since the earlier call moved it to the end.
    blob.pop_back();
    pos = 0;
    CHECK(!Chisel::decode(blob.data(), blob.size(), pos, back));
}

void chiselSuiteRays(const BitVolume& v)
{
    // Rays use cell units from 0 to 1. This one falls into the missing octant, so it travels from
    // y 2 to the cut at 0.5, a distance of 1.5, and hits bit layer 7.
    const Chisel::BitHit hit = Chisel::raycast(v, {0.25f, 2.0f, 0.25f}, {0.0f, -1.0f, 0.0f}, 4.0f);
    CHECK(hit.hit && hit.normal == glm::ivec3(0, 1, 0) && hit.bit.y == 7);
    CHECK(std::abs(hit.t - 1.5f) < 1e-3f);
    // This column was not cut, so the ray stops at the full height of 1 after a distance of 1.
    const Chisel::BitHit top = Chisel::raycast(v, {0.75f, 2.0f, 0.75f}, {0.0f, -1.0f, 0.0f}, 4.0f);
    CHECK(top.hit && std::abs(top.t - 1.0f) < 1e-3f);
    CHECK(!Chisel::raycast(v, {2.0f, 2.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, 4.0f).hit);
}

void chiselSuiteWorldStroke(World& w)
{
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x)
            w.setBlock(x, 63, z, BlockId::Bedrock);
    w.setBlock(0, 64, 0, BlockId::Stone);
    const RaycastHit aim = raycast(w, {0.3f, 66.0f, 0.3f}, {0.0f, -1.0f, 0.0f}, 5.0f, false);
    // The hit point lies on the top face at y 65, so the normal is needed to pick the cell beneath
    // it. x 0.3 is bit 4, which size 8 rounds down to group 0, and the top layer falls in group 8.
    const Chisel::Target t = Chisel::carveTarget(aim.cell, aim.normal, aim.point, 8);
    const Chisel::StrokeResult r = Chisel::stroke(w, t, BlockId::Air, false);
    const RaycastHit again = raycast(w, {0.3f, 66.0f, 0.3f}, {0.0f, -1.0f, 0.0f}, 5.0f, false);
    selftest::report(aim.hit && aim.cell == glm::ivec3(0, 64, 0) && aim.normal == glm::ivec3(0, 1, 0),
                     "aim.hit && aim.block == glm::ivec3(0, 64, 0) && aim.normal == glm::ivec3(0, 1, 0)", __FILE__,
                     __LINE__);
    CHECK(t.cell == glm::ivec3(0, 64, 0) && t.group == glm::ivec3(0, 8, 0));
    // Stone remains in the cell, so nothing is refunded, and Air as the cost means that no item is
    // used up.
    CHECK(r.applied && r.became == BlockId::ChiseledBlock && r.refund.empty() && r.cost == BlockId::Air);
    CHECK(w.getBlock(0, 64, 0) == BlockId::ChiseledBlock && w.chiselAt(0, 64, 0));
    selftest::report(w.chiselAt(0, 64, 0) && w.chiselAt(0, 64, 0)->filled() == kBits - 512,
                     "w.chiselAt(0, 64, 0)->filled() == kBits - 512", __FILE__, __LINE__);
    selftest::report(again.hit && again.cell == glm::ivec3(0, 64, 0) && std::abs(again.point.y - 64.5f) < 1e-3f,
                     "again.hit && again.block == glm::ivec3(0, 64, 0) && std::abs(again.point.y - 64.5f) < 1e-3f",
                     __FILE__, __LINE__);
    // Collision has to follow the carved shape: the first box fits in the cut octant, the second
    // lies in the stone below it and the third in an octant still whole.
    CHECK(!Physics::boxCollides(w, {{0.1f, 64.6f, 0.1f}, {0.4f, 64.9f, 0.4f}}));
    CHECK(Physics::boxCollides(w, {{0.1f, 64.1f, 0.1f}, {0.4f, 64.4f, 0.4f}}));
    CHECK(Physics::boxCollides(w, {{0.6f, 64.6f, 0.6f}, {0.9f, 64.9f, 0.9f}}));
}

// Tells whether a material is present in a cell, either as the whole block or as some of the bits
// of a chiselled one. A chiselled cell without a volume counts as holding nothing.
bool chiselSuiteHolds(const World& w, const glm::ivec3& c, BlockId material)
{
    const BlockId b = w.getBlock(c.x, c.y, c.z);
    if (b == material)
        return true;
    if (b != BlockId::ChiseledBlock)
        return false;
    const std::shared_ptr<const BitVolume> v = w.chiselAt(c.x, c.y, c.z);
    if (!v)
        return false;
    const std::vector<BlockId> m = v->materials();
    return std::find(m.begin(), m.end(), material) != m.end();
}

// Plays 4000 random strokes on one cell and checks that blocks are neither created nor lost. Each
// material has one unit in total, either in the hand or in the cell. Stone starts in the cell,
// where the stroke check left it, so its hand count begins at 0.
void chiselSuiteConservation(World& w)
{
    std::map<BlockId, int> hand{{BlockId::Stone, 0}, {BlockId::Planks, 1}, {BlockId::Dirt, 1}};
    bool conserved = true;
    uint32_t s = 803155u;
    auto draw = [&s]() {
        s = s * 1664525u + 1013904223u;
        // The low bits of this kind of generator repeat after short cycles, so the lowest eight
        // are dropped.
        return s >> 8;
    };
    const BlockId kinds[3] = {BlockId::Air, BlockId::Planks, BlockId::Dirt};
    const glm::ivec3 cell{0, 64, 0};
    for (int i = 0; i < 4000; ++i) {
        // Sizes are 1, 2, 4 or 8, and each group corner is rounded down to a multiple of the size.
        // A draw of 13 with size 4 gives 13 / 4 * 4 = 12, so a group stays inside the 16-wide
        // cell.
        const int size = 1 << (draw() & 3);
        glm::ivec3 group;
        for (int a = 0; a < 3; ++a)
            group[a] = static_cast<int>(draw() & 15) / size * size;
        const BlockId material = kinds[draw() % 3];
        const bool have = material != BlockId::Air && hand[material] > 0;
        const Chisel::StrokeResult r = Chisel::stroke(w, {cell, group, size}, material, have);
        // A material is paid for when it enters the cell and comes back when its last bit leaves,
        // however many bits were changed in between.
        if (r.cost != BlockId::Air)
            hand[r.cost] -= 1;
        for (const BlockId b : r.refund)
            hand[b] += 1;
        for (const auto& [material2, count] : hand) {
            const int present = chiselSuiteHolds(w, cell, material2) ? 1 : 0;
            conserved = conserved && count >= 0 && count + present == 1;
        }
        const BlockId now = w.getBlock(cell.x, cell.y, cell.z);
        conserved = conserved && (now == BlockId::Air || now == BlockId::ChiseledBlock || Chisel::chiselable(now));
    }
    CHECK(conserved);

    w.setBlock(0, 64, 1, BlockId::Stone);
    for (int o = 0; o < 8; ++o) {
        // The three bits of o choose the x, y and z half, so o = 5 gives the corner (8, 0, 8) and
        // the eight strokes cover the cell exactly once.
        const glm::ivec3 group{8 * (o & 1), 8 * ((o >> 1) & 1), 8 * ((o >> 2) & 1)};
        const Chisel::StrokeResult r = Chisel::stroke(w, {{0, 64, 1}, group, 8}, BlockId::Air, false);
        CHECK(r.applied);
        if (o < 7)
            CHECK(r.refund.empty());
        else
            CHECK(r.became == BlockId::Air && r.refund.size() == 1 && r.refund[0] == BlockId::Stone);
    }
    CHECK(w.getBlock(0, 64, 1) == BlockId::Air);
    std::printf("  conservation: 4000 random strokes, cell ended as %s\n", BlockRegistry::get(w.getBlock(0, 64, 0)).name);
}

void chiselSuiteCost(World& w)
{
    w.setBlock(1, 64, 0, BlockId::Air);
    // Without the item in hand, a material new to the cell is refused and the cell stays as it
    // was.
    CHECK(!Chisel::stroke(w, {{1, 64, 0}, {0, 0, 0}, 8}, BlockId::Stone, false).applied);
    CHECK(w.getBlock(1, 64, 0) == BlockId::Air);
    for (int o = 0; o < 8; ++o) {
        const glm::ivec3 group{8 * (o & 1), 8 * ((o >> 1) & 1), 8 * ((o >> 2) & 1)};
        // Only the first stroke has planks in hand. The other seven are free because the cell
        // already holds that material.
        const Chisel::StrokeResult r = Chisel::stroke(w, {{1, 64, 0}, group, 8}, BlockId::Planks, o == 0);
        CHECK(r.applied && (o == 0 ? r.cost == BlockId::Planks : r.cost == BlockId::Air));
    }
    // Once all eight octants are planks, the cell must turn back into an ordinary block and drop
    // its bit volume.
    CHECK(w.getBlock(1, 64, 0) == BlockId::Planks && !w.chiselAt(1, 64, 0));
}

void chiselSuiteBreaking(World& w)
{
    w.setBlock(2, 64, 0, BlockId::Stone);
    CHECK(Chisel::stroke(w, {{2, 64, 0}, {0, 0, 0}, 1}, BlockId::Air, false).applied);
    CHECK(Chisel::stroke(w, {{2, 64, 0}, {0, 0, 0}, 1}, BlockId::Dirt, true).cost == BlockId::Dirt);
    // Overwriting the cell removes its live volume but keeps it aside, so that the materials can
    // still be read. takeBrokenChisel hands it over once, and a second call gets nothing.
    w.setBlock(2, 64, 0, BlockId::Air);
    CHECK(!w.chiselAt(2, 64, 0));
    const std::shared_ptr<const BitVolume> broken = w.takeBrokenChisel(2, 64, 0);
    CHECK(broken && broken->materials().size() == 2);
    CHECK(!w.takeBrokenChisel(2, 64, 0));
}

void chiselSuiteRegionRecords(World& w)
{
    w.setBlock(-1, 64, -1, BlockId::Stone);
    CHECK(Chisel::stroke(w, {{-1, 64, -1}, {4, 4, 4}, 4}, BlockId::Air, false).applied);
    CHECK(Chisel::stroke(w, {{-1, 64, -1}, {4, 4, 4}, 2}, BlockId::Planks, true).applied);
    // World position -1 belongs to chunk -1, where it is local column 15.
    const std::shared_ptr<Chunk> cornerChunk = w.getChunk(ChunkPos{-1, -1});
    CHECK(cornerChunk && !cornerChunk->chisels().empty());
    if (!cornerChunk)
        return;
    const std::vector<uint8_t> bytes = RegionManager::serializeChunk(*cornerChunk);
    // The first byte of a record is 3 when the chunk holds chiselled cells and 2 when it holds
    // none, as the plain chunk below shows.
    CHECK(!bytes.empty() && bytes[0] == 3);
    Chunk copy(ChunkPos{-1, -1});
    RegionManager::deserializeChunk(copy, bytes);
    const int lx = 15;
    const int lz = 15;
    CHECK(copy.getBlock(lx, 64, lz) == BlockId::ChiseledBlock);
    const std::shared_ptr<const BitVolume> a = cornerChunk->chisel(lx, 64, lz);
    const std::shared_ptr<const BitVolume> b = copy.chisel(lx, 64, lz);
    CHECK(a && b && a->bits == b->bits && a->palette == b->palette);
    // Saving the loaded copy must give identical bytes, so the output cannot depend on how the
    // chunk came to be.
    selftest::report(RegionManager::serializeChunk(copy) == bytes, "RegionManager::serializeChunk(copy) == bytes", __FILE__, __LINE__);
    Chunk plain(ChunkPos{40, 40});
    plain.setBlock(1, 1, 1, BlockId::Stone);
    selftest::report(RegionManager::serializeChunk(plain)[0] == 2, "RegionManager::serializeChunk(plain)[0] == 2", __FILE__, __LINE__);
}

void chiselSuiteMeshing()
{
    {
        World m;
        m.setBlock(4, 64, 4, BlockId::Stone);
        CHECK(Chisel::stroke(m, {{4, 64, 4}, {0, 8, 0}, 8}, BlockId::Air, false).applied);
        CHECK(Chisel::stroke(m, {{4, 64, 4}, {8, 8, 0}, 8}, BlockId::Air, false).applied);
        CHECK(Chisel::stroke(m, {{4, 64, 4}, {0, 8, 8}, 8}, BlockId::Air, false).applied);
        CHECK(Chisel::stroke(m, {{4, 64, 4}, {8, 8, 8}, 8}, BlockId::Air, false).applied);
        CHECK(m.getBlock(4, 64, 4) == BlockId::ChiseledBlock);
        CHECK(Chisel::stroke(m, {{4, 64, 4}, {0, 8, 0}, 8}, BlockId::Planks, true).applied);
        const MeshData md = ChunkMesher::mesh(m, ChunkPos{0, 0});
        // A quad is two triangles, which makes six indices.
        const size_t quads = md.opaqueIdx.size() / 6;
        std::printf("  half stone / planks corner cell: %zu quads\n", quads);
        CHECK(quads >= 7 && quads <= 16);
        CHECK(md.transparentIdx.empty());
    }
    World noisy;
    buildNoisyChiselLayer(noisy);
    const auto t0 = std::chrono::steady_clock::now();
    const MeshData md = ChunkMesher::mesh(noisy, ChunkPos{0, 0});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const size_t quads = md.opaqueIdx.size() / 6;
    std::printf("  worst-case chiseled layer: 256 noisy cells, %zu quads, mesh %.1f ms\n", quads, ms);
    CHECK(!md.opaqueIdx.empty());
    // A wide limit meant to catch a mesher that has become drastically slower, not small
    // differences between machines.
    CHECK(ms < 2000.0);
}

// Sub-cell faces of the volume's solid sub-cells that face an empty sub-cell
// or the cell's side (its neighbours are never whole opaque blocks here).
size_t exposedSubFaces(const BitVolume& v)
{
    static constexpr int kSteps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    size_t faces = 0;
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                if (v.bits[static_cast<size_t>(BitVolume::index(x, y, z))] == 0)
                    continue;
                for (const auto& d : kSteps) {
                    const int nx = x + d[0];
                    const int ny = y + d[1];
                    const int nz = z + d[2];
                    const bool inside = nx >= 0 && nx < 16 && ny >= 0 && ny < 16 && nz >= 0 && nz < 16;
                    // The bounds test has to come first, because the index of a position outside
                    // the cell must not be used to read bits.
                    if (!inside || v.bits[static_cast<size_t>(BitVolume::index(nx, ny, nz))] == 0)
                        ++faces;
                }
            }
    return faces;
}

} // namespace

// Fills the 16 x 16 layer at y 64 with patterned chiselled cells and returns how many sub-cell
// faces they expose, each cell counted on its own. The pattern uses no random state, so each run
// builds the same layer.
size_t buildNoisyChiselLayer(World& w)
{
    size_t exposed = 0;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            BitVolume v;
            v.palette = {BlockId::Air, BlockId::Stone, BlockId::Planks};
            const uint32_t seed = static_cast<uint32_t>(17 * z + 31 * x);
            for (int n = 0; n < BitVolume::kBits; ++n) {
                // n counts along x first, then z, then y: n = 291 is x 3, z 2, y 1.
                const uint32_t sx = static_cast<uint32_t>(n & 15);
                const uint32_t sz = static_cast<uint32_t>((n >> 4) & 15);
                const uint32_t sy = static_cast<uint32_t>(n >> 8);
                // Halving the coordinates gives each 2 x 2 x 2 group of bits the same material,
                // and the seed varies the pattern from cell to cell.
                const uint32_t h = (((sy >> 1) * 19349663u) ^ seed) ^ ((sx >> 1) * 73856093u) ^ ((sz >> 1) * 83492791u);
                v.bits[static_cast<size_t>(n)] = static_cast<uint8_t>((h >> 7) % 3);
            }
            // Faces have to be counted before the volume is moved into the world on the next line.
            exposed += exposedSubFaces(v);
            w.setChisel(x, 64, z, std::move(v), 1);
        }
    return exposed;
}

// Adds up the area of the opaque quads in sub-cell faces, the unit buildNoisyChiselLayer returns,
// so merged quads can be compared with single faces. It takes four consecutive vertices as one
// quad and gives 0 for an empty mesh.
size_t chiselQuadArea(const MeshData& md)
{
    size_t area = 0;
    for (size_t q = 0; q + 3 < md.opaque.size(); q += 4) {
        float lo[3] = {1e9f, 1e9f, 1e9f};
        float hi[3] = {-1e9f, -1e9f, -1e9f};
        for (size_t k = q; k < q + 4; ++k) {
            const float p[3] = {md.opaque[k].x(), md.opaque[k].y(), md.opaque[k].z()};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        }
        size_t cells = 1;
        for (int a = 0; a < 3; ++a) {
            const auto span = static_cast<size_t>(std::lround((hi[a] - lo[a]) * 16.0f));
            // A flat quad has no extent along its own normal, and multiplying by that 0 would wipe
            // out the area. A quad 1 wide and 0.5 high counts as 16 * 8 = 128.
            if (span > 0)
                cells *= span;
        }
        area += cells;
    }
    return area;
}

void testChiselsAndBits()
{
    selftest::describe("chisels and bits");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    chiselSuiteBlockAndRecipe();
    const BitVolume v = chiselSuiteVolumeOps();
    chiselSuiteEncoding(v);
    chiselSuiteRays(v);
    World w;
    chiselSuiteWorldStroke(w);
    chiselSuiteConservation(w);
    chiselSuiteCost(w);
    chiselSuiteBreaking(w);
    chiselSuiteRegionRecords(w);
    chiselSuiteMeshing();
}

} // namespace tevak2
