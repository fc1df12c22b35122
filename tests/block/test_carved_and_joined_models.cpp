// The models the mesher builds for carved blocks, wires, stairs and furniture
// in every state, the storage and lighting of sections that hold one block
// throughout, saves that cannot finish or have nothing to write, gel coats'
// relighting, portal openings' overlap, tilted boxes in a heap and the tables'
// row comments. Large results are written out and held against records.

#include "block/BlockRegistry.h"
#include "block/EntityKindName.h"
#include "block/ItemRegistry.h"
#include "block/ItemIds.h"
#include "block/SpawnEggs.h"
#include "collision/LiquidGun.h"
#include "collision/PortalMotion.h"
#include "collision/PortalOpening.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/ByteIO.h"
#include "world/ChunkManager.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/RegionManager.h"
#include "world/World.h"
#include "world/machines/PowerGrid.h"

#include "support/RecordedText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/resource.h>

namespace tevak2::carvedmodels {

namespace {

using testsupport::recordHashValue;

class CarvedAndJoinedModels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

constexpr uint64_t kPositionBits = (1ull << 34) - 1;

// A vertex with its position taken relative to a cell, so one model hashes
// alike wherever it stands.
uint64_t relativeVertex(const ChunkVertex& v, int cx, int cy, int cz)
{
    const uint64_t rx = static_cast<uint64_t>(std::lround((v.x() - cx) * 32.0f) + 64);
    const uint64_t ry = static_cast<uint64_t>(std::lround((v.y() - cy) * 32.0f) + 64);
    const uint64_t rz = static_cast<uint64_t>(std::lround((v.z() - cz) * 32.0f) + 64);
    return (v.bits & ~kPositionBits) ^ rx ^ (rz << 10) ^ (ry << 20);
}

struct Shape {
    int triangles = 0;
    uint64_t hash = testsupport::kRecordHashStart;
};

// Every triangle of both buckets, in index order, as the cell its first
// corner is nearest to sees it; cells lie two apart on every axis.
std::map<std::tuple<int, int, int>, Shape> trianglesByCell(const MeshData& md)
{
    std::map<std::tuple<int, int, int>, Shape> out;
    auto take = [&](const std::vector<ChunkVertex>& verts, const std::vector<uint32_t>& idx, uint64_t bucket) {
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const ChunkVertex& a = verts[idx[i]];
            const int cx = static_cast<int>(std::floor((a.x() - 0.5f) / 2.0f)) * 2 + 1;
            const int cy = static_cast<int>(std::floor((a.y() - 1.5f) / 2.0f)) * 2 + 2;
            const int cz = static_cast<int>(std::floor((a.z() - 0.5f) / 2.0f)) * 2 + 1;
            Shape& s = out[{cx, cy, cz}];
            ++s.triangles;
            s.hash = recordHashValue(s.hash, bucket);
            for (int k = 0; k < 3; ++k)
                s.hash = recordHashValue(s.hash, relativeVertex(verts[idx[i + k]], cx, cy, cz));
        }
    };
    take(md.opaque, md.opaqueIdx, 0);
    take(md.transparent, md.transparentIdx, 1);
    return out;
}

// The whole mesh of one snapshot: counts per face axis and a hash of every
// triangle in order.
std::string wholeMesh(const MeshData& md)
{
    int axes[4] = {0, 0, 0, 0};
    uint64_t h = testsupport::kRecordHashStart;
    for (size_t i = 0; i + 2 < md.opaqueIdx.size(); i += 3) {
        ++axes[md.opaque[md.opaqueIdx[i]].faceAxis()];
        for (int k = 0; k < 3; ++k)
            h = recordHashValue(h, md.opaque[md.opaqueIdx[i + k]].bits);
    }
    for (uint32_t i : md.transparentIdx)
        h = recordHashValue(h, md.transparent[i].bits ^ (1ull << 63));
    std::ostringstream os;
    os << md.opaque.size() << "v " << md.opaqueIdx.size() / 3 << "t axes " << axes[0] << "," << axes[1] << ","
       << axes[2] << "," << axes[3] << " clear " << md.transparentIdx.size() / 3 << " " << std::hex << h;
    return os.str();
}

struct Snap {
    std::unique_ptr<ChunkSnapshot> snap = std::make_unique<ChunkSnapshot>();

    void set(int x, int y, int z, BlockId id, uint8_t state = 0)
    {
        const int i = ChunkSnapshot::paddedIndex(x, y, z);
        snap->blocks[i] = id;
        snap->states[i] = state;
    }
    // Light that differs from cell to cell, so a model lit from the wrong
    // cell shows.
    void mottleLight()
    {
        for (int i = 0; i < ChunkSnapshot::kCells; ++i) {
            const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
            snap->skyLight[i] = static_cast<uint8_t>((h >> 8) & 15);
            snap->blockLight[i] = static_cast<uint8_t>((h >> 16) & 15);
        }
    }
};

// A change detector: the output is held against the kept record, not a rule.
TEST_F(CarvedAndJoinedModels, EveryStairAndFurnitureStateModelRecord)
{
    // Stairs take facing, upside-down and corner form from the low six bits;
    // the wall panels look at bits five and six as well.
    std::vector<std::pair<BlockId, int>> cells;
    bool oneStair = false;
    for (int id = 1; id < kBlockCount; ++id) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(id));
        if (d.shape == BlockShape::Stairs && !oneStair) {
            oneStair = true;
            for (int s = 0; s < 64; ++s)
                cells.push_back({static_cast<BlockId>(id), s});
        } else if (d.shape == BlockShape::Furniture) {
            for (int s = 0; s < 128; ++s)
                cells.push_back({static_cast<BlockId>(id), s});
        }
    }
    ASSERT_TRUE(oneStair);
    std::ostringstream os;
    size_t done = 0;
    while (done < cells.size()) {
        // 7 x 7 cells a layer, layers two apart: a snapshot holds 882.
        Snap s;
        std::vector<std::tuple<int, int, int>> at;
        const size_t first = done;
        for (; done < cells.size() && done - first < 49 * 18; ++done) {
            const int slot = static_cast<int>((done - first) % 49);
            const int x = 1 + 2 * (slot % 7);
            const int y = 2 + 2 * static_cast<int>((done - first) / 49);
            const int z = 1 + 2 * (slot / 7);
            s.set(x, y, z, cells[done].first, static_cast<uint8_t>(cells[done].second));
            at.push_back({x, y, z});
        }
        const auto byCell = trianglesByCell(ChunkMesher::mesh(*s.snap));
        EXPECT_EQ(byCell.size(), at.size());
        // A state is written only where its model differs from the state before.
        uint64_t last = 0;
        for (size_t i = first; i < done; ++i) {
            const auto it = byCell.find(at[i - first]);
            const Shape shape = it == byCell.end() ? Shape{} : it->second;
            if (cells[i].second == 0 || shape.hash != last)
                os << int(cells[i].first) << "/" << cells[i].second << " " << shape.triangles << " " << std::hex
                   << shape.hash << std::dec << "\n";
            last = shape.hash;
        }
    }
    testsupport::expectMatchesRecord("stair_and_furniture_states", os.str());
}

// Whether the mesh has a vertex at p (to the 1/32 the vertices keep).
bool vertexAt(const MeshData& md, const glm::vec3& p)
{
    for (const ChunkVertex& v : md.opaque)
        if (std::abs(v.x() - p.x) < 0.02f && std::abs(v.y() - p.y) < 0.02f && std::abs(v.z() - p.z) < 0.02f)
            return true;
    return false;
}

// The sides (bit d for the step d of -x +x -y +y -z +z) a wire in the cell
// reaches: the inner corner of its plug, 0.125 short of that face.
int wireSidesAt(const MeshData& md, const glm::ivec3& cell)
{
    int sides = 0;
    for (int d = 0; d < 6; ++d) {
        glm::vec3 p = glm::vec3(cell) + glm::vec3(0.375f);
        p[d / 2] = static_cast<float>(cell[d / 2]) + (d % 2 ? 0.875f : 0.125f);
        sides |= vertexAt(md, p) ? 1 << d : 0;
    }
    return sides;
}

// The sides a fence in the cell reaches: the top of its upper rail at that face.
int fenceSidesAt(const MeshData& md, const glm::ivec3& cell)
{
    int sides = 0;
    for (int d : {0, 1, 4, 5}) {
        glm::vec3 p = glm::vec3(cell) + glm::vec3(0.43f, 0.93f, 0.43f);
        p[d / 2] = static_cast<float>(cell[d / 2]) + (d % 2 ? 1.0f : 0.0f);
        sides |= vertexAt(md, p) ? 1 << d : 0;
    }
    return sides;
}

int trianglesOf(const MeshData& md)
{
    return static_cast<int>((md.opaqueIdx.size() + md.transparentIdx.size()) / 3);
}

// A wire is a hub and, on each side it joins, an arm and a plug (12 triangles
// a box): a wire joins a wire on any side, a plain wire also a block that
// stores charge, an item wire also a side its mask names. A fence is a post
// and two rails on each of its four sides that meets a fence or a solid cube.
TEST_F(CarvedAndJoinedModels, WiresAndFencesReachWhatTheyJoinOnEachSide)
{
    const int steps[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    // The mask bit of each step, which follows the neighbour faces: +x -x +y -y +z -z.
    const uint8_t bits[] = {PowerGrid::WireNegX, PowerGrid::WirePosX, PowerGrid::WireNegY,
                            PowerGrid::WirePosY, PowerGrid::WireNegZ, PowerGrid::WirePosZ};
    const glm::ivec3 at(8, 64, 8);
    std::vector<BlockId> fences;
    for (int id = 1; id < kBlockCount; ++id)
        if (BlockRegistry::get(static_cast<BlockId>(id)).shape == BlockShape::Fence)
            fences.push_back(static_cast<BlockId>(id));
    ASSERT_EQ(fences.size(), 1u);
    const BlockId fence = fences.front();
    struct Row {
        const char* what;
        BlockId centre, beside;
        bool joins;         // the centre reaches the side of its neighbour
        bool joinsBack;     // the neighbour, a wire or fence, reaches back
        int besideTriangles; // the neighbour's own model, all of it drawn
        bool maskOnly = false; // no neighbour: the item wire's mask names the side
    };
    const Row rows[] = {
        {"wire beside wire", BlockId::Wire, BlockId::Wire, true, true, 36},
        {"wire beside battery", BlockId::Wire, BlockId::CreativeBatteryBlock, true, false, 12},
        {"wire beside stone", BlockId::Wire, BlockId::Stone, false, false, 12},
        {"item wire beside battery", BlockId::ItemTransferWire, BlockId::CreativeBatteryBlock, false, false, 12},
        {"item wire beside wire", BlockId::ItemTransferWire, BlockId::Wire, true, true, 36},
        {"item wire beside item wire", BlockId::ItemTransferWire, BlockId::ItemTransferWire, true, true, 36},
        {"item wire, its mask naming the side", BlockId::ItemTransferWire, BlockId::Air, true, false, 0, true},
    };
    for (int d = 0; d < 6; ++d) {
        const glm::ivec3 next = at + glm::ivec3(steps[d][0], steps[d][1], steps[d][2]);
        const int back = d ^ 1;
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + " on side " + std::to_string(d));
            Snap s;
            s.set(at.x, at.y, at.z, r.centre);
            s.set(next.x, next.y, next.z, r.beside);
            if (r.maskOnly)
                s.snap->wireMasks[ChunkSnapshot::paddedIndex(at.x, at.y, at.z)] = bits[d];
            s.mottleLight();
            const MeshData md = ChunkMesher::mesh(*s.snap);
            EXPECT_EQ(wireSidesAt(md, at), r.joins ? 1 << d : 0);
            if (r.besideTriangles == 36) {
                EXPECT_EQ(wireSidesAt(md, next), r.joinsBack ? 1 << back : 0);
            }
            EXPECT_EQ(trianglesOf(md), (r.joins ? 36 : 12) + r.besideTriangles);
        }
        for (const auto& [what, beside, joins] : {std::tuple<const char*, BlockId, bool>{"fence", fence, true},
                                                  {"stone", BlockId::Stone, true},
                                                  {"glass", BlockId::Glass, true},
                                                  {"leaves", BlockId::LeavesOak, true}}) {
            SCOPED_TRACE(std::string("fence beside ") + what + " on side " + std::to_string(d));
            Snap s;
            s.set(at.x, at.y, at.z, fence);
            s.set(next.x, next.y, next.z, beside);
            s.mottleLight();
            const MeshData md = ChunkMesher::mesh(*s.snap);
            const bool level = d != 2 && d != 3;
            const bool met = joins && level;
            EXPECT_EQ(fenceSidesAt(md, at), met ? 1 << d : 0);
            const int besideTriangles = beside == fence ? (met ? 36 : 12) : 12;
            EXPECT_EQ(trianglesOf(md), (met ? 36 : 12) + besideTriangles);
        }
    }
    {
        SCOPED_TRACE("a wire in a star of wires");
        Snap s;
        s.set(at.x, at.y, at.z, BlockId::Wire);
        for (const auto& st : steps)
            s.set(at.x + st[0], at.y + st[1], at.z + st[2], BlockId::Wire);
        const MeshData md = ChunkMesher::mesh(*s.snap);
        EXPECT_EQ(wireSidesAt(md, at), 63);
        EXPECT_EQ(trianglesOf(md), 12 + 6 * 24 + 6 * 36);
    }
    for (const BlockId alone : {BlockId::Wire, BlockId::ItemTransferWire, fence}) {
        SCOPED_TRACE(int(alone));
        Snap s;
        s.set(at.x, at.y, at.z, alone);
        const MeshData md = ChunkMesher::mesh(*s.snap);
        EXPECT_EQ(alone == fence ? fenceSidesAt(md, at) : wireSidesAt(md, at), 0);
        EXPECT_EQ(trianglesOf(md), 12);
    }
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(CarvedAndJoinedModels, WiresAndFencesJoinedOnEachSideRecord)
{
    // Neighbour on side d (bit d of an item wire's mask): -x +x -y +y -z +z is
    // not the order of the bits, which follow the neighbour faces.
    const int steps[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    const uint8_t bits[] = {PowerGrid::WirePosX, PowerGrid::WireNegX, PowerGrid::WirePosY,
                            PowerGrid::WireNegY, PowerGrid::WirePosZ, PowerGrid::WireNegZ};
    struct Case {
        std::string name;
        std::function<void(Snap&)> build;
    };
    std::vector<Case> cases;
    cases.push_back({"wire alone", [](Snap& s) { s.set(8, 64, 8, BlockId::Wire); }});
    cases.push_back({"item wire alone", [](Snap& s) { s.set(8, 64, 8, BlockId::ItemTransferWire); }});
    for (int d = 0; d < 6; ++d) {
        const int* st = steps[d];
        cases.push_back({"wire beside wire " + std::to_string(d), [st](Snap& s) {
                             s.set(8, 64, 8, BlockId::Wire);
                             s.set(8 + st[0], 64 + st[1], 8 + st[2], BlockId::Wire);
                         }});
        cases.push_back({"wire beside battery " + std::to_string(d), [st](Snap& s) {
                             s.set(8, 64, 8, BlockId::Wire);
                             s.set(8 + st[0], 64 + st[1], 8 + st[2], BlockId::CreativeBatteryBlock);
                         }});
        cases.push_back({"wire beside stone " + std::to_string(d), [st](Snap& s) {
                             s.set(8, 64, 8, BlockId::Wire);
                             s.set(8 + st[0], 64 + st[1], 8 + st[2], BlockId::Stone);
                         }});
        cases.push_back({"item wire beside battery " + std::to_string(d), [st](Snap& s) {
                             s.set(8, 64, 8, BlockId::ItemTransferWire);
                             s.set(8 + st[0], 64 + st[1], 8 + st[2], BlockId::CreativeBatteryBlock);
                         }});
        cases.push_back({"item wire beside wire " + std::to_string(d), [st](Snap& s) {
                             s.set(8, 64, 8, BlockId::ItemTransferWire);
                             s.set(8 + st[0], 64 + st[1], 8 + st[2], BlockId::Wire);
                         }});
        const uint8_t bit = bits[d];
        cases.push_back({"item wire mask " + std::to_string(bit), [bit](Snap& s) {
                             s.set(8, 64, 8, BlockId::ItemTransferWire);
                             s.snap->wireMasks[ChunkSnapshot::paddedIndex(8, 64, 8)] = bit;
                         }});
    }
    // Fences join fences and full cubes, glass too, on the four sides, and
    // nothing above or below.
    std::vector<BlockId> fences;
    for (int id = 1; id < kBlockCount; ++id)
        if (BlockRegistry::get(static_cast<BlockId>(id)).shape == BlockShape::Fence)
            fences.push_back(static_cast<BlockId>(id));
    ASSERT_FALSE(fences.empty());
    for (int d = 0; d < 6; ++d) {
        const int* st = steps[d];
        for (const BlockId n : {fences.front(), BlockId::Stone, BlockId::Glass, BlockId::LeavesOak}) {
            cases.push_back({"fence beside " + std::to_string(int(n)) + " " + std::to_string(d), [st, n, &fences](Snap& s) {
                                 s.set(8, 64, 8, fences.front());
                                 s.set(8 + st[0], 64 + st[1], 8 + st[2], n);
                             }});
        }
    }
    cases.push_back({"wire in a star", [&steps](Snap& s) {
                         s.set(8, 64, 8, BlockId::Wire);
                         for (const auto& st : steps)
                             s.set(8 + st[0], 64 + st[1], 8 + st[2], BlockId::Wire);
                     }});
    std::ostringstream os;
    for (const Case& c : cases) {
        Snap s;
        c.build(s);
        s.mottleLight();
        os << c.name << ": " << wholeMesh(ChunkMesher::mesh(*s.snap)) << "\n";
    }
    testsupport::expectMatchesRecord("wire_and_fence_joins", os.str());
}

std::shared_ptr<BitVolume> volumeOf(std::vector<BlockId> palette, const std::function<uint8_t(int, int, int)>& bit)
{
    auto v = std::make_shared<BitVolume>();
    v->palette = std::move(palette);
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                v->bits[BitVolume::index(x, y, z)] = bit(x, y, z);
    return v;
}

// A carved volume draws each face of its sub-cells merged into the largest
// rectangles of one material, and leaves out a boundary face only where an
// opaque cube covers it (a glass or leaf neighbour leaves it drawn). The
// neighbours' own cubes draw all six faces: 12 triangles each.
TEST_F(CarvedAndJoinedModels, CarvedVolumesMergeTheirFacesAndHideOnlyCoveredBoundaries)
{
    const std::vector<BlockId> mixed = {BlockId::Air, BlockId::Stone, BlockId::Grass, BlockId::WoodOak};
    struct Row {
        const char* name;
        std::shared_ptr<const BitVolume> volume;
        bool covered; // opaque cubes on -x, -y and +z; glass on +x; leaves on -z
        int quads;    // the volume's own
    };
    const Row rows[] = {
        {"no volume", nullptr, false, 0},
        {"one material, open", volumeOf({BlockId::Air, BlockId::Grass}, [](int, int, int) { return 1; }), false, 6},
        {"one material, covered on three sides", volumeOf({BlockId::Air, BlockId::Stone}, [](int, int, int) { return 1; }),
         true, 3},
        {"two materials side by side, open", volumeOf(mixed, [](int x, int, int) { return x < 8 ? 1 : 2; }), false, 10},
        {"two materials side by side, covered", volumeOf(mixed, [](int x, int, int) { return x < 8 ? 1 : 2; }), true, 5},
        {"a bottom slab, covered", volumeOf(mixed, [](int, int y, int) { return y < 5 ? 2 : 0; }), true, 3},
        {"one corner bit, open", volumeOf(mixed, [](int x, int y, int z) { return x == 15 && y == 15 && z == 15; }),
         false, 6},
        {"one corner bit, covered", volumeOf(mixed, [](int x, int y, int z) { return x == 15 && y == 15 && z == 15; }),
         true, 5},
        {"one inner bit, covered", volumeOf(mixed, [](int x, int y, int z) { return x == 7 && y == 7 && z == 7; }), true,
         6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Snap s;
        s.set(8, 64, 8, BlockId::ChiseledBlock);
        if (r.covered) {
            s.set(7, 64, 8, BlockId::Stone);
            s.set(8, 63, 8, BlockId::Dirt);
            s.set(8, 64, 9, BlockId::Cobblestone);
            s.set(9, 64, 8, BlockId::Glass);
            s.set(8, 64, 7, BlockId::LeavesOak);
        }
        s.mottleLight();
        if (r.volume)
            s.snap->chisels[Chunk::cellKey(8, 64, 8)] = r.volume;
        const MeshData md = ChunkMesher::mesh(*s.snap);
        EXPECT_EQ(trianglesOf(md), 2 * r.quads + (r.covered ? 5 * 12 : 0));
    }
    // A volume read from a short file (fewer bits than sub-cells), or none at all, draws nothing.
    Snap s;
    s.set(8, 64, 8, BlockId::ChiseledBlock);
    auto shortVolume = std::make_shared<BitVolume>();
    shortVolume->palette = {BlockId::Air, BlockId::Stone};
    shortVolume->bits.assign(BitVolume::kBits - 1, 1);
    s.snap->chisels[Chunk::cellKey(8, 64, 8)] = shortVolume;
    s.snap->chisels[Chunk::cellKey(2, 64, 2)] = nullptr;
    s.set(2, 64, 2, BlockId::ChiseledBlock);
    EXPECT_EQ(trianglesOf(ChunkMesher::mesh(*s.snap)), 0);
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(CarvedAndJoinedModels, CarvedVolumesOfEachPatternRecord)
{
    const std::vector<BlockId> mixed = {BlockId::Air, BlockId::Stone, BlockId::Grass, BlockId::WoodOak};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    std::vector<std::pair<uint8_t, uint8_t>> sparse(4096);
    for (auto& cell : sparse)
        cell = {static_cast<uint8_t>(next()), static_cast<uint8_t>(next())};

    struct Case {
        const char* name;
        std::shared_ptr<const BitVolume> volume;
        bool covered; // opaque cubes on -x, -y and +z; glass on +x; leaves on -z
    };
    const Case cases[] = {
        {"missing", nullptr, false},
        {"blocks of four", volumeOf(mixed, [](int x, int y, int z) { return ((x >> 2) + (y >> 2) + (z >> 2)) % 4; }),
         false},
        {"blocks of four covered",
         volumeOf(mixed, [](int x, int y, int z) { return ((x >> 2) + (y >> 2) + (z >> 2)) % 4; }), true},
        {"sparse", volumeOf(mixed, [&](int x, int y, int z) {
             const auto& c = sparse[BitVolume::index(x, y, z)];
             return c.first < 80 ? static_cast<uint8_t>(1 + c.second % 3) : uint8_t{0};
         }),
         false},
        {"full stone covered", volumeOf({BlockId::Air, BlockId::Stone}, [](int, int, int) { return 1; }), true},
        {"full grass open", volumeOf({BlockId::Air, BlockId::Grass}, [](int, int, int) { return 1; }), false},
        {"ramp", volumeOf(mixed, [](int x, int y, int z) { return y <= x && z < 12 ? (z < 6 ? 1 : 3) : 0; }), true},
        {"bottom slab", volumeOf(mixed, [](int, int y, int) { return y < 5 ? 2 : 0; }), true},
        {"one corner bit", volumeOf(mixed, [](int x, int y, int z) { return x == 15 && y == 15 && z == 15; }),
         false},
        {"past the palette", volumeOf({BlockId::Air, BlockId::Stone}, [](int x, int, int z) {
             return static_cast<uint8_t>((x + z) % 3 == 0 ? 7 : (x + z) % 3 == 1 ? 1 : 2);
         }),
         false},
    };
    std::ostringstream os;
    for (const Case& c : cases) {
        Snap s;
        s.set(8, 64, 8, BlockId::ChiseledBlock);
        if (c.covered) {
            s.set(7, 64, 8, BlockId::Stone);
            s.set(8, 63, 8, BlockId::Dirt);
            s.set(8, 64, 9, BlockId::Cobblestone);
            s.set(9, 64, 8, BlockId::Glass);
            s.set(8, 64, 7, BlockId::LeavesOak);
        }
        s.mottleLight();
        if (c.volume)
            s.snap->chisels[Chunk::cellKey(8, 64, 8)] = c.volume;
        os << c.name << ": " << wholeMesh(ChunkMesher::mesh(*s.snap)) << "\n";
    }
    // A volume read from a short file: fewer bits than cells meshes nothing.
    {
        Snap s;
        s.set(8, 64, 8, BlockId::ChiseledBlock);
        auto shortVolume = std::make_shared<BitVolume>();
        shortVolume->palette = {BlockId::Air, BlockId::Stone};
        shortVolume->bits.assign(BitVolume::kBits - 1, 1);
        s.snap->chisels[Chunk::cellKey(8, 64, 8)] = shortVolume;
        s.snap->chisels[Chunk::cellKey(2, 64, 2)] = nullptr;
        s.set(2, 64, 2, BlockId::ChiseledBlock);
        os << "short and empty: " << wholeMesh(ChunkMesher::mesh(*s.snap)) << "\n";
    }
    testsupport::expectMatchesRecord("carved_volumes", os.str());
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(CarvedAndJoinedModels, OneBlockSectionsCompactCopyAndLightRecord)
{
    // A section of one block throughout keeps it through compact and copy.
    for (const BlockId id : {BlockId::Air, BlockId::Stone, BlockId::Lumenite}) {
        ChunkSection s;
        if (id != BlockId::Air) {
            s.palette = {id};
            s.nonAir = ChunkSection::VOL;
        } else {
            s.palette = {BlockId::Air};
        }
        s.compact();
        EXPECT_EQ(s.empty(), id == BlockId::Air);
        EXPECT_EQ(s.nonAir, id == BlockId::Air ? 0 : ChunkSection::VOL);
        EXPECT_EQ(s.get(3, 9, 14), id);

        ChunkSection mixed;
        mixed.set(1, 2, 3, BlockId::Dirt);
        mixed.setState(1, 2, 3, 5);
        mixed = s;
        EXPECT_EQ(mixed.get(1, 2, 3), id);
        EXPECT_EQ(mixed.getState(1, 2, 3), 0);
        EXPECT_EQ(mixed.nonAir, s.nonAir);
        ChunkSection& self = mixed;
        mixed = self;
        EXPECT_EQ(mixed.get(0, 0, 0), id);
    }

    // Light over a column whose sections are one opaque block and one
    // glowing block throughout.
    auto c = std::make_shared<Chunk>(ChunkPos{0, 0});
    for (int y = 0; y < 80; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                c->setBlock(x, y, z, y < 32 ? BlockId::Stone : y < 48 ? BlockId::Air : y < 64 ? BlockId::Lumenite
                                                                                     : BlockId::Glass);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            c->setBlock(x, 40, z, BlockId::Stone);
    c->compact();
    Lighting::computeChunk(*c);
    std::ostringstream os;
    for (int y = 28; y < 84; ++y) {
        os << y << ":";
        for (int x : {0, 7, 15})
            os << " " << int(c->getSky(x, y, 7)) << "/" << int(c->getBlockLight(x, y, 7));
        os << "\n";
    }
    testsupport::expectMatchesRecord("one_block_sections_light", os.str());
}

TEST_F(CarvedAndJoinedModels, EveryKindsNameFromItsEgg)
{
    // Hand-picked kinds: the first row, the villager (a row but no egg to
    // give), the retired kind 25 read as ToskoCube, the last mob and kinds
    // with no row at all.
    const struct {
        EntityType type;
        const char* name;
    } named[] = {
        {EntityType::Cow, "cow"},
        {EntityType::Villager, "villager"},
        {EntityType::ToskoCube, "tosko_cube"},
        {EntityType::LegacyOhioMob, "tosko_cube"},
        {EntityType::Kith09, "kith09"},
        {EntityType::Secondman, "secondman"},
        {EntityType::Arrow, ""},
        {EntityType::RetroPhone, ""},
        {static_cast<EntityType>(34), ""},
        {EntityType::COUNT, ""},
        {static_cast<EntityType>(255), ""},
    };
    for (const auto& k : named)
        EXPECT_EQ(entityKindName(k.type), k.name) << "kind " << static_cast<int>(k.type);

    // Every kind with an egg is named by that egg less "_spawn_egg", and the
    // egg spawns the kind back; a kind without one has no name but the villager.
    int withEgg = 0;
    for (int t = 0; t <= static_cast<int>(EntityType::COUNT); ++t) {
        const auto type = static_cast<EntityType>(t);
        SCOPED_TRACE("kind " + std::to_string(t));
        const ItemId egg = spawnEggForEntity(type);
        const std::string name = entityKindName(type);
        if (egg == ITEM_NONE) {
            EXPECT_EQ(name, type == EntityType::Villager ? "villager" : "");
            continue;
        }
        EXPECT_EQ(name + "_spawn_egg", spawnEggName(egg));
        const EntityType back = type == EntityType::LegacyOhioMob ? EntityType::ToskoCube : type;
        EXPECT_EQ(entityForSpawnEgg(egg), back);
        withEgg += type != EntityType::LegacyOhioMob;
    }
    EXPECT_EQ(withEgg, 136);
}

TEST(StorageEdges, SavingDirtyChunksWritesOnlyMadeOnesAndClearsTheirMark)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2-save-dirty");
    struct Case {
        ChunkPos pos;
        Chunk::State state;
        bool dirty;
        bool saved;
    };
    const Case cases[] = {
        {{0, 0}, Chunk::State::Generated, true, true},   {{1, 0}, Chunk::State::Stitched, true, true},
        {{2, 0}, Chunk::State::Generating, true, false}, {{3, 0}, Chunk::State::Empty, true, false},
        {{4, 0}, Chunk::State::Generated, false, false}, {{-1, -1}, Chunk::State::Stitched, false, false},
    };
    {
        World world;
        RegionManager regions(dir.string());
        ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
        for (const Case& c : cases) {
            auto chunk = std::make_shared<Chunk>(c.pos);
            chunk->setBlock(2, 3, 4, BlockId::Lumenite);
            chunk->setState(c.state);
            chunk->setDirty(c.dirty);
            world.insertChunk(chunk);
        }
        // Without region files nothing is written and every mark stays.
        cm.saveDirty();
        for (const Case& c : cases)
            EXPECT_EQ(world.getChunk(c.pos)->dirty(), c.dirty);
        cm.regions = &regions;
        cm.saveDirty();
        ASSERT_TRUE(regions.flushAndWait());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pos.x);
            EXPECT_EQ(world.getChunk(c.pos)->dirty(), c.dirty && !c.saved);
            Chunk back(c.pos);
            EXPECT_EQ(regions.loadChunk(c.pos, back), c.saved);
            EXPECT_EQ(back.getBlock(2, 3, 4), c.saved ? BlockId::Lumenite : BlockId::Air);
        }
        cm.regions = nullptr;
    }
    std::filesystem::remove_all(dir);
}

bool startsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

TEST(StorageEdges, WritesThatCannotFinishSayWhyAndLeaveTheOldFile)
{
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshTempDir("tevak2-unfinished-writes");
    const std::string path = (dir / "kept.bin").string();
    const std::vector<uint8_t> old = {1, 2, 3};
    ASSERT_TRUE(atomicFileWrite(path, old));
    auto contents = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };

    // A folder squatting on the temporary's name: a secret write cannot clear
    // it, a plain one cannot open it, and a stream refuses every later step.
    fs::create_directories(path + ".tmp/inner");
    std::string why;
    EXPECT_FALSE(atomicSecretFileWrite(path, {9, 9}, &why));
    EXPECT_TRUE(startsWith(why, "cannot remove the old temporary file: ")) << why;
    why.clear();
    EXPECT_FALSE(atomicFileWrite(path, {9, 9}, {}, &why));
    EXPECT_TRUE(startsWith(why, "cannot create the file: ")) << why;
    {
        AtomicFileStream s(path);
        const uint8_t b = 5;
        EXPECT_FALSE(s.ok());
        EXPECT_FALSE(s.write(&b, 1));
        EXPECT_FALSE(s.commit());
    }
    EXPECT_TRUE(fs::is_directory(path + ".tmp/inner"));
    EXPECT_EQ(contents(), old);
    fs::remove_all(path + ".tmp");

    // A write past the process's file size limit fails part way: the
    // temporary goes and the old file stays. The limit is put back at once.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    ASSERT_TRUE(before.rlim_max == RLIM_INFINITY || before.rlim_max > 8192);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    bool wrote = true;
    bool okAfter = true;
    bool committed = true;
    why.clear();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        AtomicFileStream s(path);
        const std::vector<uint8_t> big(10000, 7);
        wrote = s.write(big.data(), big.size());
        okAfter = s.ok();
        committed = s.commit();
        why = s.why();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(okAfter);
    EXPECT_FALSE(committed);
    EXPECT_TRUE(startsWith(why, "cannot write: ")) << why;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(contents(), old);
    fs::remove_all(dir);
}

TEST(StorageEdges, GelSplatsRelightIncrementallyOrQueueEachChunkOnce)
{
    BlockRegistry::init();
    const bool was = Lighting::incrementalEnabled();
    for (const bool incremental : {true, false}) {
        SCOPED_TRACE(incremental);
        Lighting::setIncremental(incremental);
        World w;
        for (int x = -3; x <= 19; ++x)
            for (int z = 0; z < 3; ++z)
                w.setBlock(x, 10, z, BlockId::Stone);
        const size_t queuedBefore = w.pendingRelights();
        const std::vector<GelSplat> splats = {
            {{1, 11, 1}, GelKind::Adhesion, 0},   {{2, 11, 1}, GelKind::Repulsion, 0},
            {{-1, 11, 1}, GelKind::Propulsion, 0}, {{17, 11, 1}, GelKind::Lubricant, 0},
            {{2, 11, 1}, GelKind::Conversion, 0},
        };
        const std::vector<GelSplat> out = applyGelSplats(w, splats);
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(w.getBlock(2, 11, 1), static_cast<BlockId>(411));
        EXPECT_EQ(w.getBlock(17, 11, 1), static_cast<BlockId>(413));
        // Three chunks changed: each queued once when light is not kept up edit by edit.
        EXPECT_EQ(w.pendingRelights() - queuedBefore, incremental ? 0u : 3u);
    }
    Lighting::setIncremental(was);
}

TEST(StorageEdges, OpeningsOverlapOnlyOnOnePlaneWithinTheirRectangles)
{
    PortalOpening a;
    a.open = 1;
    a.center = {0.0f, 64.0f, 0.0f};
    struct Case {
        const char* name;
        void (*change)(PortalOpening&);
        bool overlap;
    };
    const Case cases[] = {
        {"same", [](PortalOpening&) {}, true},
        {"closed", [](PortalOpening& b) { b.open = 0; }, false},
        {"other world", [](PortalOpening& b) { b.dim = 1; }, false},
        {"other instance", [](PortalOpening& b) { b.address = 3; }, false},
        {"facing back", [](PortalOpening& b) { b.normal = {0, 0, -1}; b.right = {-1, 0, 0}; }, true},
        {"across", [](PortalOpening& b) { b.normal = {1, 0, 0}; b.right = {0, 0, -1}; }, false},
        {"a little out", [](PortalOpening& b) { b.center.z += 0.07f; }, true},
        {"out of plane", [](PortalOpening& b) { b.center.z += 0.09f; }, false},
        {"beside, touching", [](PortalOpening& b) { b.center.x += 0.96f; }, true},
        {"beside, apart", [](PortalOpening& b) { b.center.x -= 0.99f; }, false},
        {"above, touching", [](PortalOpening& b) { b.center.y += 1.96f; }, true},
        {"above, apart", [](PortalOpening& b) { b.center.y -= 1.99f; }, false},
        {"lying, touching",
         [](PortalOpening& b) { b.up = {1, 0, 0}; b.right = {0, -1, 0}; b.center.x += 1.45f; }, true},
        {"lying, apart", [](PortalOpening& b) { b.up = {1, 0, 0}; b.right = {0, -1, 0}; b.center.x += 1.49f; },
         false},
        {"lying, above", [](PortalOpening& b) { b.up = {1, 0, 0}; b.right = {0, -1, 0}; b.center.y += 1.45f; },
         true},
        {"lying, over", [](PortalOpening& b) { b.up = {1, 0, 0}; b.right = {0, -1, 0}; b.center.y += 1.52f; },
         false},
    };
    for (const Case& c : cases) {
        PortalOpening b = a;
        c.change(b);
        EXPECT_EQ(portalsOverlap(a, b), c.overlap) << c.name;
        EXPECT_EQ(portalsOverlap(b, a), c.overlap) << c.name << ", the other way";
    }
    PortalOpening shut = a;
    shut.open = 0;
    EXPECT_FALSE(portalsOverlap(shut, a));

    // The rectangle holds its edges; a margin widens it on every side.
    struct Point {
        glm::vec3 offset;
        float margin;
        bool inside;
    };
    const Point points[] = {
        {{0.5f, 0, 0}, 0, true},       {{-0.5f, 0, 0}, 0, true},    {{0, 1, 0}, 0, true},
        {{0, -1, 0}, 0, true},         {{0.5f, 1, 0.3f}, 0, true},  {{0.5625f, 0, 0}, 0, false},
        {{0, -1.0625f, 0}, 0, false},  {{0.5625f, 0, 0}, 0.0625f, true}, {{0, 1.0625f, 0}, 0.0625f, true},
        {{0.625f, 0, 0}, 0.0625f, false}, {{0, -1.125f, 0}, 0.0625f, false},
    };
    for (const Point& p : points)
        EXPECT_EQ(portalContains(a, a.center + p.offset, p.margin), p.inside)
            << p.offset.x << "," << p.offset.y << " margin " << p.margin;

    // Only a linked pair's opening, open, in the world asked about and on
    // blocks makes the blocks behind it passable.
    for (int bits = 0; bits < 16; ++bits) {
        PortalPair pair;
        pair.p[0] = a;
        pair.p[1] = a;
        pair.p[1].open = (bits & 1) ? 1 : 0;
        PortalOpening o = a;
        o.open = (bits & 2) ? 1 : 0;
        o.dim = (bits & 4) ? 0 : 2;
        o.anchorEntity = (bits & 8) ? 0 : 17;
        EXPECT_EQ(portalCarvesCollision(pair, o, 0), bits == 15) << bits;
    }
}

// Tilted boxes of many sizes thrown into a rough heap of blocks: where each
// comes to rest, its velocity and what it touched, all written out.
// A change detector: the output is held against the kept record, not a rule.
TEST(StorageEdges, TiltedBoxesThrownIntoARoughHeapRecord)
{
    BlockRegistry::init();
    World world;
    for (int y = 60; y <= 66; ++y)
        for (int z = -5; z <= 5; ++z)
            for (int x = -5; x <= 5; ++x) {
                const uint32_t h = (static_cast<uint32_t>(x + 16) * 73856093u) ^
                                   (static_cast<uint32_t>(y) * 19349663u) ^ (static_cast<uint32_t>(z + 16) * 83492791u);
                if (y == 60 || (h >> 7) % 100 < static_cast<uint32_t>(70 - 10 * (y - 60)))
                    world.setBlock(x, y, z, BlockId::Stone);
            }
    uint32_t seed = 99;
    auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto f4 = [](float v) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v) + 0.0);
        return std::string(std::strcmp(buf, "-0.0000") == 0 ? "0.0000" : buf);
    };
    std::ostringstream os;
    for (int k = 0; k < 80; ++k) {
        Physics::OrientedBox box;
        box.size = {0.3f + 1.2f * unit(), 0.3f + 1.2f * unit(), 0.3f + 1.2f * unit()};
        box.rotation = glm::quat(unit() - 0.5f, unit() - 0.5f, unit() - 0.5f, unit() - 0.5f);
        box.center = {8.0f * unit() - 4.0f, 66.5f + 2.0f * unit(), 8.0f * unit() - 4.0f};
        glm::vec3 vel{6.0f * unit() - 3.0f, -8.0f * unit(), 6.0f * unit() - 3.0f};
        const glm::vec3 delta{3.0f * unit() - 1.5f, -4.0f * unit() - 0.5f, 3.0f * unit() - 1.5f};
        const MoveResult r = Physics::moveOrientedBox(world, box, vel, delta);
        os << k << " " << f4(box.center.x) << "," << f4(box.center.y) << "," << f4(box.center.z) << " v "
           << f4(vel.x) << "," << f4(vel.y) << "," << f4(vel.z) << " " << r.hitX << r.hitY << r.hitZ << r.onGround
           << " " << Physics::orientedBoxCollides(world, box) << "\n";
    }
    testsupport::expectMatchesRecord("tilted_boxes_in_a_heap", os.str());
}

} // namespace

} // namespace tevak2::carvedmodels
