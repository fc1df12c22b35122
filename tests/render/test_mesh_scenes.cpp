// Whole outputs of the terrain's geometry and colour functions, one row per
// case and held against their records: every block in every state on its own,
// a dense lit scene across all four column seams, the view tests over a grid of
// boxes, and every biome's and block's tint.

#include "support/RecordedText.h"
#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "render/BiomeTints.h"
#include "render/ChunkArena.h"
#include "render/Culling.h"
#include "render/FarTerrain.h"
#include "render/FarTerrainColors.h"
#include "render/OcclusionDepth.h"
#include "settings/Settings.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/gen/GenMode.h"
#include "world/gen/WorldGen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <type_traits>
#include <string>
#include <thread>
#include <vector>

namespace tevak2 {
namespace meshscenes {
namespace {

using testsupport::kRecordHashStart;
using testsupport::recordHash;

// Prints all 16 digits with leading zeros and then skips to the last ones, so a shorter form keeps
// the low end of the value: 0xabc with 8 digits gives "00000abc". Digits must lie between 0 and
// 16, or the start falls outside the text.
std::string hex(uint64_t h, int digits = 16)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string(buf + 16 - digits);
}

std::string q(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v) + 0.0);
    return std::strcmp(buf, "-0.0000") == 0 ? "0.0000" : buf;
}

std::string q3(const glm::vec3& v)
{
    return q(v.x) + " " + q(v.y) + " " + q(v.z);
}

// The quads of one bucket whose centre falls in a cell block: count and a
// hash of their four corners' bits in order.
struct QuadSum {
    size_t quads = 0;
    uint64_t hash = kRecordHashStart;
    // Reads four corners from c and carries the hash on from the quad before, so the sum depends
    // on the order of quads and of corners as well as on their values.
    void add(const ChunkVertex* c)
    {
        ++quads;
        for (int k = 0; k < 4; ++k)
            hash = recordHash(&c[k].bits, sizeof c[k].bits, hash);
    }
    // Keeps just the low 8 hex digits of the hash, to hold the rows short.
    std::string text() const { return std::to_string(quads) + ":" + hex(hash, 8); }
};

// Calls f(quad corners, centre) for each quad of an index list (0 1 2, 0 2 3).
template <typename F>
void forQuads(const std::vector<ChunkVertex>& v, const std::vector<uint32_t>& idx, F f)
{
    // Six indices make one quad, and its four different corners sit at positions 0, 1, 2 and 5:
    // the indices 4 5 6 4 6 7 give the corners 4, 5, 6, 7. A tail of fewer than six indices is
    // skipped.
    for (size_t i = 0; i + 5 < idx.size(); i += 6) {
        const ChunkVertex c[4] = {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], v[idx[i + 5]]};
        // The centre is the mean of the four corners, each weighted by a quarter.
        glm::vec3 centre(0.0f);
        for (const ChunkVertex& k : c)
            centre += glm::vec3(k.x(), k.y(), k.z()) * 0.25f;
        f(c, centre);
    }
}

// Fills the block registry before the first test of the suite, as the tests loop up to its count.
// Tests outside this fixture that need the registry call init themselves.
class MeshScenes : public testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

// Every block alone in open air, one cell in every other, in each of a spread
// of states: what the mesher makes of each.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST_F(MeshScenes, EveryBlockInEveryStateOnItsOwnRecord)
{
    // The last two values set bits above the low four, so blocks that read the high bits of their
    // state are covered as well.
    const uint8_t states[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 0x40, 0x83};
    std::vector<std::string> rows(static_cast<size_t>(BlockRegistry::count()));
    for (int id = 0; id < BlockRegistry::count(); ++id)
        rows[static_cast<size_t>(id)] = std::to_string(id) + " " + BlockRegistry::get(static_cast<BlockId>(id)).name;
    for (uint8_t state : states) {
        // A fresh snapshot for each state keeps the cells of the pass before out of this one.
        auto snap = std::make_unique<ChunkSnapshot>();
        // Lays the ids out 8 by 8 in each layer, on even coordinates, with layers starting at y 2.
        // Id 75 goes to x 6, y 4, z 2: 75 % 8 is 3, 75 / 64 is 1, and 9 % 8 is 1. The empty cell
        // between neighbours stops them from hiding each other's faces.
        auto cellOf = [](int id) { return glm::ivec3((id % 8) * 2, 2 + (id / 64) * 2, ((id / 8) % 8) * 2); };
        for (int id = 0; id < BlockRegistry::count(); ++id) {
            const glm::ivec3 c = cellOf(id);
            const int i = ChunkSnapshot::paddedIndex(c.x, c.y, c.z);
            snap->blocks[i] = static_cast<BlockId>(id);
            snap->states[i] = state;
        }
        const MeshData md = ChunkMesher::mesh(*snap);
        std::vector<QuadSum> opaque(static_cast<size_t>(BlockRegistry::count()));
        std::vector<QuadSum> clear(opaque.size());
        // The inverse of cellOf, from a quad's centre back to its block. A centre at (6.5, 4.5,
        // 2.5) gives x 3, z 1 and y 2 - 1 = 1, so 64 + 8 + 3 = 75. It holds as long as a quad's
        // centre stays within the two-wide space that starts at its block's cell; the two layouts
        // must change together.
        auto idOf = [](const glm::vec3& centre) {
            const int x = static_cast<int>(std::floor(centre.x / 2.0f));
            const int z = static_cast<int>(std::floor(centre.z / 2.0f));
            const int y = static_cast<int>(std::floor(centre.y / 2.0f)) - 1;
            return y * 64 + z * 8 + x;
        };
        forQuads(md.opaque, md.opaqueIdx, [&](const ChunkVertex* c, glm::vec3 centre) {
            const int id = idOf(centre);
            // An ASSERT inside a lambda leaves the lambda alone, so a quad out of range fails the
            // test and is skipped before it can index the vector, while the sweep goes on.
            ASSERT_TRUE(id >= 0 && id < BlockRegistry::count()) << q3(centre);
            opaque[static_cast<size_t>(id)].add(c);
        });
        forQuads(md.transparent, md.transparentIdx, [&](const ChunkVertex* c, glm::vec3 centre) {
            const int id = idOf(centre);
            ASSERT_TRUE(id >= 0 && id < BlockRegistry::count()) << q3(centre);
            clear[static_cast<size_t>(id)].add(c);
        });
        // Appends one column per state, with opaque sums before the slash and transparent ones
        // after it. The state is written in decimal, so 0x40 shows as s64.
        for (size_t id = 0; id < rows.size(); ++id)
            rows[id] += " s" + std::to_string(state) + "=" + opaque[id].text() + "/" + clear[id].text();
    }
    std::string text;
    for (const std::string& r : rows)
        text += r + "\n";
    testsupport::expectMatchesRecord("mesh_lone_blocks", text);
}

// A layer of water at every level beside air, stone, lava and other levels,
// falling water and still water above parts of it, across all four seams:
// every liquid quad, corner by corner.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST_F(MeshScenes, LiquidLevelsBesideEveryNeighbourRecord)
{
    auto snap = std::make_unique<ChunkSnapshot>();
    auto put = [&](int x, int y, int z, BlockId id, uint8_t state) {
        const int i = ChunkSnapshot::paddedIndex(x, y, z);
        snap->blocks[i] = id;
        snap->states[i] = state;
        // The added 20 keeps the sum positive in the padding, where % would otherwise give a
        // negative result: at x = z = -1 it is -1 - 2 + 20 = 17, which gives light 1.
        snap->skyLight[i] = static_cast<uint8_t>((x + 2 * z + 20) % 16);
        snap->blockLight[i] = static_cast<uint8_t>((3 * x + z + y + 20) % 16);
    };
    // Runs from -1 to 16, so the 16 by 16 column is filled along with one cell of each neighbour
    // around it, which the mesher needs for faces and levels at the seams.
    for (int z = -1; z <= 16; ++z)
        for (int x = -1; x <= 16; ++x) {
            // Shifted to start at 0, so that the patterns below take remainders of numbers that
            // are not negative.
            const int u = x + 1, w = z + 1;
            // The floor has holes of air, so some liquid cells have an open underside and the rest
            // lie on stone.
            put(x, 9, z, (u * 7 + w) % 9 == 0 ? BlockId::Air : BlockId::Stone, 0);
            BlockId id = BlockId::Water;
            uint8_t state = static_cast<uint8_t>((u * 5 + w * 3) % 17);
            // The first match wins, so the order of the tests is part of the pattern: u = w = 0
            // meets the conditions for air, stone and glass and becomes air. Lava sets a state of
            // its own, 0 to 4; the other blocks keep the one worked out for water.
            if ((u + 2 * w) % 7 == 0)
                id = BlockId::Air;
            else if ((u * 3 + w) % 11 == 0)
                id = BlockId::Stone;
            else if ((u + w) % 13 == 0)
                id = BlockId::Glass;
            else if ((u * w) % 10 == 3)
                id = BlockId::Lava, state = static_cast<uint8_t>(u % 5);
            put(x, 10, z, id, state);
            // Where none of these three conditions holds, the cell above is left as the fresh
            // snapshot has it, so most of the layer's surface stays uncovered.
            if ((u * w) % 9 == 1)
                put(x, 11, z, BlockId::Water, 255);
            else if ((u + w) % 10 == 0)
                put(x, 11, z, BlockId::Water, static_cast<uint8_t>(w % 4));
            else if ((u + 3 * w) % 17 == 0)
                put(x, 11, z, BlockId::Lava, 2);
        }
    const MeshData md = ChunkMesher::mesh(*snap);
    std::ostringstream out;
    out << "transparent " << md.transparent.size() << " vertices " << md.transparentIdx.size() / 6 << " quads y "
        << md.transparentMinY << ".." << md.transparentMaxY << "\n";
    // Writes the quads in the order of the index list, so a mesher that emits the same quads in
    // another order changes the record too.
    forQuads(md.transparent, md.transparentIdx, [&](const ChunkVertex* c, glm::vec3 centre) {
        out << q3(centre);
        for (int k = 0; k < 4; ++k)
            out << " " << hex(c[k].bits);
        out << "\n";
    });
    // The opaque side is pinned by one hash over the raw vertices. The 8 is the bytes per vertex
    // and has to follow any change to the size of ChunkVertex.
    out << "opaque quads " << md.opaqueIdx.size() / 6 << " " << hex(recordHash(md.opaque.data(), md.opaque.size() * 8))
        << "\n";
    testsupport::expectMatchesRecord("mesh_liquid_levels", out.str());
}

// Every block's tile on every face in every state byte.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST_F(MeshScenes, TilesOfEveryStateRecord)
{
    std::ostringstream out;
    for (int id = 0; id < BlockRegistry::count(); ++id) {
        const BlockId b = static_cast<BlockId>(id);
        out << id;
        for (int face = 0; face < 6; ++face)
            out << " " << tileForState(b, 0, face);
        // The six tiles of state 0 are written out to be read, and this hash covers all 256
        // states. The loop counter is an int because a uint8_t would wrap from 255 to 0 and the
        // loop would not end.
        uint64_t h = kRecordHashStart;
        for (int state = 0; state < 256; ++state)
            for (int face = 0; face < 6; ++face) {
                // The fixed two-byte type sets how many bytes enter the hash, whatever integer
                // type the call returns.
                const uint16_t t = tileForState(b, static_cast<uint8_t>(state), face);
                h = recordHash(&t, sizeof t, h);
            }
        out << " all " << hex(h, 12) << "\n";
    }
    testsupport::expectMatchesRecord("mesh_tiles_and_plants", out.str());
}

// Random blocks and states under a light field that varies cell by cell,
// filling the padding of all four neighbours too, liquids among them.
std::unique_ptr<ChunkSnapshot> denseScene()
{
    auto snap = std::make_unique<ChunkSnapshot>();
    // A fixed seed and wrapping 32-bit arithmetic give the same scene on every run. The low 8 bits
    // are dropped because they repeat after short periods in a generator of this kind. One more or
    // one fewer call to next() changes the cells after it, and with them the records of the tests
    // built on this scene.
    uint32_t rng = 12345u;
    auto next = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        return rng >> 8;
    };
    const BlockId liquids[] = {BlockId::Water, BlockId::Lava};
    for (int y = -1; y <= 40; ++y)
        for (int z = -1; z <= 16; ++z)
            for (int x = -1; x <= 16; ++x) {
                const int i = ChunkSnapshot::paddedIndex(x, y, z);
                // One draw decides the kind of cell: below 30 a random block, below 45 stone,
                // below 55 a liquid, else air. The liquid itself comes from the digits above the
                // last two, so it does not hang on the percentage: 1247 gives 47, a liquid, and 12
                // % 2 = 0, water. Cells below y 0 are stone but still use up this draw.
                const uint32_t r = next();
                BlockId id = BlockId::Air;
                if (y < 0) {
                    id = BlockId::Stone;
                } else if (r % 100 < 30) {
                    id = static_cast<BlockId>(next() % static_cast<uint32_t>(BlockRegistry::count()));
                } else if (r % 100 < 45) {
                    id = BlockId::Stone;
                } else if (r % 100 < 55) {
                    id = liquids[(r / 100) % 2];
                }
                snap->blocks[i] = id;
                snap->states[i] = static_cast<uint8_t>(next() % 16);
                // The second remainder lifts negative sums into 0 to 15. At x = -1, y = 0, z = -1
                // the sum is -10, and -10 + 16 gives light 6.
                snap->skyLight[i] = static_cast<uint8_t>(((x * 3 + y * 5 + z * 7) % 16 + 16) % 16);
                snap->blockLight[i] = static_cast<uint8_t>(((x * 11 + y + z * 2) % 16 + 16) % 16);
            }
    // A last layer at y 255, within the column but not in its padding, puts geometry at the very
    // top, so the highest section and the height bounds have something to show.
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z) {
            const int i = ChunkSnapshot::paddedIndex(x, 255, z);
            snap->blocks[i] = (x + z) % 3 == 0 ? BlockId::Water : BlockId::Stone;
        }
    return snap;
}

// The dense scene's whole mesh by two-high slab, its runs, boxes, section
// openness and height bounds.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST_F(MeshScenes, DenseLitSceneAcrossEverySeamRecord)
{
    const std::unique_ptr<ChunkSnapshot> snap = denseScene();
    const MeshData md = ChunkMesher::mesh(*snap);
    // Slabs 0 to 127 cover y 0 to 256, and slab 128 takes the quads that lie exactly at 256, the
    // top faces of blocks at y 255. The clamp puts anything lower than 0 into slab 0, so the index
    // stays in range.
    std::vector<QuadSum> opaque(129), clear(129);
    auto slab = [](const glm::vec3& c) {
        return std::clamp(static_cast<int>(std::floor(c.y / 2.0f)), 0, 128);
    };
    forQuads(md.opaque, md.opaqueIdx, [&](const ChunkVertex* c, glm::vec3 centre) { opaque[slab(centre)].add(c); });
    forQuads(md.transparent, md.transparentIdx,
             [&](const ChunkVertex* c, glm::vec3 centre) { clear[slab(centre)].add(c); });
    std::ostringstream out;
    for (size_t s = 0; s < opaque.size(); ++s)
        if (opaque[s].quads + clear[s].quads > 0)
            out << "slab " << s << " " << opaque[s].text() << " " << clear[s].text() << "\n";
    out << "vertices " << md.opaque.size() << " " << md.transparent.size() << " solid " << md.opaqueSolidIndices
        << " y " << md.opaqueMinY << ".." << md.opaqueMaxY << " " << md.transparentMinY << ".."
        << md.transparentMaxY << "\n";
    // The slab sums do not show how quads of different slabs follow one another; hashing the index
    // lists, at four bytes an index, does.
    out << "opaque idx " << hex(recordHash(md.opaqueIdx.data(), md.opaqueIdx.size() * 4)) << " transparent idx "
        << hex(recordHash(md.transparentIdx.data(), md.transparentIdx.size() * 4)) << "\n";
    // Prints the openness stored in the mesh next to the one worked out afresh from the snapshot,
    // so a difference between the two paths is visible in the row.
    for (int section = 0; section < kMeshSections; ++section) {
        out << "section " << section << " vis " << md.sectionVis[static_cast<size_t>(section)] << " bits "
            << ChunkMesher::sectionVisBits(*snap, section) << " runs";
        for (int part = 0; part < 2; ++part)
            for (int g = 0; g < kFaceGroups; ++g) {
                // The table holds where each run starts, so a run's length is the next entry minus
                // its own. That reads entry r + 1, which needs one entry more than there are runs.
                const int r = meshRunIndex(part, section, g);
                const uint32_t n = md.opaqueRuns[static_cast<size_t>(r + 1)] - md.opaqueRuns[static_cast<size_t>(r)];
                if (n == 0)
                    continue;
                const MeshBox& b = md.opaqueRunBoxes[static_cast<size_t>(r)];
                out << " " << part << "." << g << ":" << n << "[" << b.lo[0] << "," << b.lo[1] << "," << b.lo[2]
                    << ".." << b.hi[0] << "," << b.hi[1] << "," << b.hi[2] << "]";
            }
        out << "\n";
    }
    // Asks for one section below the column and one above it, to record the answer for numbers out
    // of range.
    out << "sections past the column " << ChunkMesher::sectionVisBits(*snap, -1) << " "
        << ChunkMesher::sectionVisBits(*snap, 16) << "\n";
    testsupport::expectMatchesRecord("mesh_dense_scene", out.str());
}

// The frustum of several views against a grid of boxes, and a depth grid of
// stepped tiles against boxes at several distances: one character per box.
TEST(ViewTestRecords, FrustumAndDepthGridOverAGridOfBoxes)
{
    std::ostringstream out;
    const glm::vec3 eyes[] = {{0, 0, 0}, {5, 3, -2}, {-4, -6, 9}};
    const glm::vec3 looks[] = {{0, 0, -1}, {1, 0, 0}, {0.3f, -0.9f, 0.2f}};
    for (int v = 0; v < 3; ++v) {
        // The field of view goes 50, 70, 90 degrees and the aspect 1.0, 1.4, 1.8. The third look
        // direction points steeply down, so it takes z as its up vector: lookAt crosses the two,
        // and the result loses its precision when they are nearly parallel.
        const glm::mat4 m = glm::perspective(glm::radians(50.0f + 20.0f * v), 1.0f + 0.4f * v, 0.1f, 40.0f) *
                            glm::lookAt(eyes[v], eyes[v] + looks[v], std::abs(looks[v].y) > 0.8f ? glm::vec3(0, 0, 1)
                                                                                                  : glm::vec3(0, 1, 0));
        Frustum f;
        f.extract(m);
        out << "view " << v;
        for (const glm::vec4& p : f.planes)
            out << " [" << q(p.x) << " " << q(p.y) << " " << q(p.z) << " " << q(p.w) << "]";
        out << "\n";
        for (int y = -2; y <= 2; ++y) {
            for (int z = -6; z <= 6; ++z) {
                out << "  y" << y << " z" << z << " ";
                for (int x = -6; x <= 6; ++x) {
                    // The boxes are smaller than the grid's steps and are laid out around the eye
                    // itself. Six steps of 7 reach 42 units, just past the far plane at 40, so the
                    // far side is tested as well as the edges.
                    const glm::vec3 lo = eyes[v] + glm::vec3(x * 7.0f, y * 9.0f, z * 7.0f);
                    out << (f.aabbVisible(lo, lo + glm::vec3(3.0f, 2.0f, 4.0f)) ? '#' : '.');
                }
                out << "\n";
            }
        }
    }
    const int w = 64, h = 48;
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), static_cast<float>(w) / h, 0.1f, 500.0f);
    std::vector<float> tiles;
    const int cols = OcclusionGrid::tilesFor(w), rows = OcclusionGrid::tilesFor(h);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The first two columns lie at 1000, past the far plane of 500, and get the depth 1.0
            // of an empty tile. The others step back by row: row 0 at 10, row 3 at 25.
            const float distance = c < 2 ? 1000.0f : 10.0f + 5.0f * static_cast<float>(r);
            const glm::vec4 clip = vp * glm::vec4(0.0f, 0.0f, -distance, 1.0f);
            // Turns clip z over w from the range -1 to 1 into a depth from 0 to 1. The tiles are
            // pushed row by row, the order in which set receives them.
            tiles.push_back(distance > 500.0f ? 1.0f : clip.z / clip.w * 0.5f + 0.5f);
        }
    OcclusionGrid grid;
    grid.set(w, h, tiles, vp);
    for (float depth : {8.0f, 16.0f, 30.0f, 60.0f}) {
        out << "depth " << q(depth) << "\n";
        for (int y = -5; y <= 5; ++y) {
            out << "  ";
            for (int x = -8; x <= 8; ++x) {
                // The offsets grow with the depth, so each distance covers the same angles: eight
                // steps reach 0.72 of the depth to either side. The box is one unit deep and its
                // near face lies exactly at the depth.
                const glm::vec3 lo(x * depth * 0.09f, y * depth * 0.09f, -depth - 1.0f);
                out << (grid.hidden(lo, lo + glm::vec3(0.5f, 0.5f, 1.0f)) ? 'H' : '.');
            }
            out << "\n";
        }
    }
    // Clip w taken straight from z: a corner at the smallest w trusted counts as
    // seen, one just past it lets the box hide behind near tiles.
    glm::mat4 wFromZ(0.0f);
    // In glm the first index is the column, so [2][3] feeds z into w, and with the other entries
    // at 0 a point's clip position is (x, y, 0, z).
    wFromZ[0][0] = 1.0f;
    wFromZ[1][1] = 1.0f;
    wFromZ[2][3] = 1.0f;
    OcclusionGrid nearTiles;
    // The tiles are at depth 0.1, while a clip z of 0 comes to 0.5 on the scale used above. The
    // boxes thus lie behind the tiles, and the size of w alone separates the two checks below.
    nearTiles.set(w, h, std::vector<float>(tiles.size(), 0.1f), wFromZ);
    EXPECT_FALSE(nearTiles.hidden(glm::vec3(0.0f, 0.0f, 1.0e-3f), glm::vec3(1.0e-4f, 1.0e-4f, 1.0f)));
    EXPECT_TRUE(nearTiles.hidden(glm::vec3(0.0f, 0.0f, 1.1e-3f), glm::vec3(1.0e-4f, 1.0e-4f, 1.0f)));
    out << "tiles for 0 1 8 9 " << OcclusionGrid::tilesFor(0) << OcclusionGrid::tilesFor(1)
        << OcclusionGrid::tilesFor(8) << OcclusionGrid::tilesFor(9) << "\n";
    testsupport::expectMatchesRecord("view_test_grids", out.str());
}

// The section flood over a field of columns with random connectivity, some
// columns missing, from cameras in the middle, at the corners, at the top and
// bottom sections and just off the grid: every column's entered sections.
TEST(ViewTestRecords, SectionFloodOverARandomField)
{
    ChunkRenderMap renders;
    uint32_t rng = 4242u;
    auto next = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        return rng >> 8;
    };
    // A field of 12 by 12 columns, x -4 to 7 and z -3 to 8. The camera positions and the printed
    // range below are chosen to fit it.
    for (int z = -3; z < 9; ++z)
        for (int x = -4; x < 8; ++x) {
            if (next() % 13 == 0)
                continue;
            ChunkRender r;
            for (uint16_t& v : r.sectionVis) {
                const uint32_t k = next() % 4;
                // A quarter of the sections are fully open, a quarter fully closed and the rest
                // random. The mask keeps the random values to the bits that kSectionAllOpen holds.
                v = k == 0 ? kSectionAllOpen : k == 1 ? 0 : static_cast<uint16_t>(next() & kSectionAllOpen);
            }
            renders.emplace(ChunkPos{x, z}, std::move(r));
        }
    // With columns 16 blocks wide the field spans x from -64 up to 128, so -65 and 128.1 fall just
    // outside it and 127.9 in its last column. The heights -20 and 300 lie below and above the
    // sections.
    const glm::vec3 cameras[] = {{8, 70, 8},      {-56, 3, -40}, {120, 250, 136}, {8, -20, 8},
                                 {8, 300, 8},     {-65, 70, 8},  {127.9f, 70, 8}, {128.1f, 70, 8},
                                 {40, 128, 40.5f}};
    std::ostringstream out;
    VisibilityGraph vg;
    for (const glm::vec3& camera : cameras) {
        // One graph serves every camera, so state left over from the camera before would show up
        // in the record.
        vg.compute(renders, camera);
        out << "camera " << q3(camera) << " grid " << vg.originX << "," << vg.originZ << " " << vg.width << "x"
            << vg.depth << "\n";
        // Goes one column past the field on each side, so lookups of columns that are not there
        // are recorded too.
        for (int z = -4; z < 10; ++z) {
            out << "  ";
            for (int x = -5; x < 9; ++x) {
                char buf[8];
                // A sign, four hex digits, a space and the terminator take 7 of the 8 bytes, which
                // suffices while a section mask has 16 bits.
                std::snprintf(buf, sizeof buf, "%c%04x ", vg.chunkVisible({x, z}) ? '+' : '-',
                              vg.sectionsEntered({x, z}));
                out << buf;
            }
            out << "\n";
        }
    }
    testsupport::expectMatchesRecord("view_section_flood", out.str());
}

// Every biome's tints and map colours, every block's map colour in a few
// biomes, the far terrain's colours, and blended tints along a line across
// biome borders.
TEST(TintRecords, EveryBiomeAndBlockColour)
{
    // Needed here because this test is outside the MeshScenes fixture and may be run alone.
    BlockRegistry::init();
    std::ostringstream out;
    for (int b = 0; b < 70; ++b) {
        const Biome biome = static_cast<Biome>(b);
        const glm::vec4 m = minimapBiomeColor(biome);
        const FarBiomeColors far = farBiomeColors(static_cast<uint16_t>(b));
        out << "biome " << b << " grass " << q3(grassTint(biome)) << " water " << q3(waterTint(biome))
            << " foliage " << q3(foliageTint(biome)) << " map " << q3(glm::vec3(m)) << " " << q(m.a) << " far "
            << q3(far.water) << " / " << q3(far.grass) << "\n";
    }
    out << "far past table " << q3(farBiomeColors(300).water) << "\n";
    for (int id = 0; id < BlockRegistry::count(); ++id) {
        out << "block " << id;
        for (int b : {0, 1, 4, 9, 38, 52}) {
            const glm::vec4 c = minimapCellColor(static_cast<BlockId>(id), static_cast<Biome>(b));
            out << " " << q(c.r) << "," << q(c.g) << "," << q(c.b) << "," << q(c.a);
        }
        out << " far " << q3(farFixedColor(static_cast<uint16_t>(id), 10)) << "\n";
    }
    for (int b = 0; b < 70; ++b)
        out << "far fallback " << b << " " << q3(farFixedColor(1, static_cast<uint16_t>(b))) << "\n";
    WorldGen gen(1337);
    // The line climbs two blocks in z for each one in x, from x -900 to 1967, so the samples lie
    // far apart and pass through different biomes of the fixed seed.
    for (int k = 0; k < 48; ++k) {
        const int x = k * 61 - 900, z = 2 * x + 311;
        const BiomeTints t = blendedBiomeTints(gen, x, z);
        out << "blend " << x << " " << z << " " << q3(t.water) << " " << q3(t.grass) << " " << q3(t.foliage) << "\n";
    }
    // Columns near biome borders, where the nine samples differ.
    int borders = 0;
    // Stops after 40 borders, which bounds the record, or at the end of the line if there are
    // fewer.
    for (int x = -3000; x < 3000 && borders < 40; x += 7) {
        const int z = 3 * x - 700;
        const Biome centre = gen.biomeAt(x, z);
        bool mixed = false;
        // A column counts as a border when one of the eight points around it, 8 blocks away, has
        // another biome than the centre. Once one is found, the || skips the remaining lookups.
        for (int dz : {-8, 0, 8})
            for (int dx : {-8, 0, 8})
                mixed = mixed || gen.biomeAt(x + dx, z + dz) != centre;
        if (!mixed)
            continue;
        ++borders;
        const BiomeTints t = blendedBiomeTints(gen, x, z);
        out << "border " << x << " " << z << " " << q3(t.water) << " " << q3(t.grass) << " " << q3(t.foliage) << "\n";
    }
    for (int mode = 0; mode < 24; ++mode)
        out << (farTerrainMode(static_cast<uint8_t>(mode)) ? '1' : '0');
    out << "\n";
    testsupport::expectMatchesRecord("tint_tables", out.str());
}

// One far tile of each of two generators, whole.
TEST(TintRecords, FarTerrainTilesWhole)
{
    BlockRegistry::init();
    std::ostringstream out;
    // Takes the table's length from the return type of tileColors, so the test follows a change of
    // its size. The FarTerrain() stands inside decltype and is not evaluated, so no object is
    // built.
    std::vector<glm::vec3> colors(std::tuple_size_v<std::decay_t<decltype(FarTerrain().tileColors())>>);
    // The three channels repeat after 7, 11 and 13 entries, which gives neighbouring entries
    // different colours, so a wrong index shows. Entry 8 is (1/7, 8/11, 0.6).
    for (size_t l = 0; l < colors.size(); ++l)
        colors[l] = glm::vec3((l % 7) / 7.0f, (l % 11) / 11.0f, 0.2f + (l % 13) / 20.0f);
    for (uint32_t seed : {1337u, 42u}) {
        WorldGen gen(seed);
        for (ChunkPos tile : {ChunkPos{0, 0}, ChunkPos{-1, 2}}) {
            // The tile at x 0 is built without a colour table and the other one with it, so both
            // paths are recorded.
            const FarTerrainMesh mesh = buildFarTerrain(gen, tile, nullptr, tile.x == 0 ? nullptr : colors.data());
            // The bounds start inverted, so the first vertex sets them both. A mesh without
            // vertices would print the two start values.
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const FarTerrainVertex& v : mesh.vertices) {
                lo = glm::min(lo, v.pos);
                hi = glm::max(hi, v.pos);
            }
            out << "seed " << seed << " tile " << tile.x << "," << tile.z << " verts " << mesh.vertices.size() << " "
                << hex(recordHash(mesh.vertices.data(), mesh.vertices.size() * sizeof(FarTerrainVertex))) << " box "
                << q3(lo) << " .. " << q3(hi) << "\n";
        }
    }
    for (int mode = 0; mode <= 16; ++mode) {
        WorldGen gen(99, static_cast<GenMode>(mode));
        for (ChunkPos tile : {ChunkPos{2, -3}, ChunkPos{-6, 5}}) {
            const FarTerrainMesh mesh = buildFarTerrain(gen, tile, nullptr, colors.data());
            out << "mode " << mode << " tile " << tile.x << "," << tile.z << " verts " << mesh.vertices.size() << " "
                << hex(recordHash(mesh.vertices.data(), mesh.vertices.size() * sizeof(FarTerrainVertex))) << "\n";
        }
    }
    WorldGen gen(1337);
    // The flag is already set before the build begins, so the row records how many vertices come
    // out of a build that is cancelled from the start.
    const std::atomic<bool> cancelled{true};
    out << "cancelled " << buildFarTerrain(gen, ChunkPos{0, 0}, &cancelled, nullptr).vertices.size() << "\n";
    testsupport::expectMatchesRecord("far_terrain_tiles", out.str());
}

// The dense scene's run table through the run selection for eyes on both sides
// of every bound of a section, every part range and a spread of section masks.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST_F(MeshScenes, RunSelectionOfTheDenseSceneForEveryEyeRecord)
{
    const MeshData md = ChunkMesher::mesh(*denseScene());
    std::ostringstream out;
    out << "with runs " << sectionsWithRuns(md.opaqueRuns.data(), 0, 0) << " "
        << sectionsWithRuns(md.opaqueRuns.data(), 1, 1) << " " << sectionsWithRuns(md.opaqueRuns.data(), 0, 1) << "\n";
    // Values on both sides of the section bounds 0 and 16, on the bounds themselves, and exactly
    // at the facing margin outside each, where the choice of face groups can tip.
    const float edges[] = {-1.0f,  -kFacingMargin, -0.01f, 0.0f, 0.01f, 8.0f, 15.99f,
                           16.0f, 16.01f,         16.0f + kFacingMargin, 17.0f};
    std::vector<glm::vec3> eyes;
    for (float a : edges) {
        eyes.push_back({a, 8.0f, 8.0f});
        eyes.push_back({8.0f, a, 8.0f});
        eyes.push_back({8.0f, 8.0f, a});
        // Moves the same set up by 16 in y, so the bounds of the second section are met from both
        // sides as well.
        eyes.push_back({8.0f, a + 16.0f, 8.0f});
    }
    const uint16_t masks[] = {0xFFFF, 0x0001, 0x0002, 0x8000, 0x0F0F, 0x0006, 0};
    const int parts[][2] = {{0, 0}, {1, 1}, {0, 1}};
    for (const auto& p : parts)
        for (uint16_t mask : masks)
            for (size_t e = 0; e <= eyes.size(); ++e) {
                // Both lists start with one entry of their own. The selection is meant to append,
                // so the results are counted and printed from index 1, and the hashes include the
                // first entries, which shows if they were overwritten.
                std::vector<uint32_t> firsts{99}, counts{7};
                // The last pass, with e equal to the number of eyes, hands over no eye at all.
                const glm::vec3* eye = e < eyes.size() ? &eyes[e] : nullptr;
                const uint32_t n = selectMeshRuns(md.opaqueRuns.data(), p[0], p[1], mask, eye, 1000, firsts, counts);
                out << "parts " << p[0] << p[1] << " mask " << mask << " eye "
                    << (eye ? q3(*eye) : std::string("none")) << " -> " << n << " in " << firsts.size() - 1;
                // At most five runs are written out; the hash at the end of the row covers the
                // whole lists.
                for (size_t k = 1; k < firsts.size() && k < 6; ++k)
                    out << " " << firsts[k] << "+" << counts[k];
                out << " " << hex(recordHash(firsts.data(), firsts.size() * 4) ^ recordHash(counts.data(), counts.size() * 4), 8)
                    << "\n";
            }
    // Hides runs by their number and ignores the context pointer, which is passed as null. The
    // lists start empty here, so their size is the count with nothing to subtract.
    auto hideOdd = [](const void*, int run) { return run % 2 == 1; };
    std::vector<uint32_t> firsts, counts;
    const glm::vec3 eye(8.0f, 20.0f, 8.0f);
    out << "hidden odd runs -> "
        << selectMeshRuns(md.opaqueRuns.data(), 0, 1, 0xFFFF, &eye, 0, firsts, counts, hideOdd, nullptr) << " in "
        << firsts.size() << " " << hex(recordHash(firsts.data(), firsts.size() * 4), 8) << "\n";
    testsupport::expectMatchesRecord("mesh_run_selection", out.str());
}

// The dense scene handed over twice into a render map, and each of its meshes
// drawn whole, solid only and cut-out only, with and without base vertices;
// then uploads whose run tables cannot be used.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST_F(MeshScenes, HandOverAndDrawsOfTheDenseSceneRecord)
{
    const MeshData md = ChunkMesher::mesh(*denseScene());
    WorldGen gen(1337);
    std::ostringstream out;
    for (bool baseVertex : {true, false}) {
        // Each pass gets a new device, arena and map. They are destroyed in reverse order, so the
        // device outlives the arena that was given its address.
        rendertest::RecordingDevice device;
        device.baseVertex = baseVertex;
        ChunkArena arena(&device);
        ChunkRenderMap renders;
        // The first position comes twice, so its second hand-over meets an entry that is already
        // in the map.
        for (ChunkPos pos : {ChunkPos{3, -2}, ChunkPos{3, -2}, ChunkPos{-40, 7}})
            applyMeshResult(arena, gen, renders, pos, md);
        out << "revision " << arena.meshRevision << " renders " << renders.size() << "\n";
        for (ChunkPos pos : {ChunkPos{3, -2}, ChunkPos{-40, 7}}) {
            const ChunkRender& r = renders.at(pos);
            // The sizeof covers the elements only as long as these members are fixed arrays; for a
            // vector it would give the size of the vector object instead.
            out << "at " << pos.x << "," << pos.z << " y " << r.opaqueMinY << ".." << r.opaqueMaxY << " "
                << r.transparentMinY << ".." << r.transparentMaxY << " vis "
                << hex(recordHash(r.sectionVis.data(), sizeof r.sectionVis), 8) << " boxes "
                << hex(recordHash(r.opaqueRunBoxes.data(), sizeof r.opaqueRunBoxes), 8) << "\n";
            for (int c = 0; c < 4; ++c)
                out << "  tint " << c << " " << q3(r.waterTint[c]) << " " << q3(r.grassTint[c]) << " "
                    << q3(r.foliageTint[c]) << "\n";
            for (const ChunkMesh* m : {&r.opaque, &r.transparent}) {
                // Cleared for each mesh, so the list below holds the draws of this mesh alone, in
                // the order whole, solid, cut-out.
                device.encoder.clear();
                const uint32_t all = m->draw(device.encoder);
                const uint32_t solid = m->drawSolid(device.encoder);
                const uint32_t cutout = m->drawCutout(device.encoder);
                out << "  mesh solid " << m->solidIndices << " runs " << m->runs.size() << " span " << m->span.slab
                    << " " << m->span.baseVertex << " " << m->span.firstIndex << " " << m->span.indexCount
                    << " drawn " << all << " " << solid << " " << cutout << " |";
                for (const rendertest::RecordedDraw& d : device.encoder.draws)
                    out << " " << static_cast<int>(d.kind) << ":" << d.first << "+" << d.count << "@" << d.baseVertex;
                out << "\n";
            }
        }
        // Moves one bound by a single index, so the runs on its two sides no longer hold whole
        // triangles. The solid count of 7 is no multiple of three either.
        MeshRunTable bad = md.opaqueRuns;
        bad[5] += 1;
        ChunkMesh odd;
        odd.upload(arena, md.opaque, md.opaqueIdx, 7, &bad);
        out << "odd run kept " << odd.runs.size() << " solid " << odd.solidIndices << "\n";
        // The swap carries the added 1 over to entry 9, and entry 5 gets the old entry 9, less 1
        // after the next line. The bounds then no longer rise, and the solid count passed with
        // them is far beyond the index list.
        std::swap(bad[5], bad[9]);
        bad[5] -= 1;
        odd.upload(arena, md.opaque, md.opaqueIdx, md.opaqueSolidIndices + 100000000u, &bad);
        out << "unsorted run kept " << odd.runs.size() << " solid " << odd.solidIndices << "\n";
        // Ends the table one triangle before the end of the index list, while the bounds in front
        // of the last entry stay as they were.
        MeshRunTable shortTable = md.opaqueRuns;
        shortTable.back() -= 3;
        odd.upload(arena, md.opaque, md.opaqueIdx, 0, &shortTable);
        out << "short run kept " << odd.runs.size() << "\n";
        // An upload with vertices but no indices, onto a mesh that already held data.
        odd.upload(arena, md.opaque, {}, 0, nullptr);
        out << "empty valid " << odd.span.valid << " pending " << arena.pending.size() << "\n";
        // The row shows the valid flag on both sides of the move, as two meshes that both claimed
        // one span could give it back twice.
        ChunkMesh moved(std::move(renders.at(ChunkPos{3, -2}).opaque));
        out << "moved " << moved.span.valid << " " << renders.at(ChunkPos{3, -2}).opaque.span.valid << "\n";
        // The second position is not in the map, so dropping it has to be harmless; the revision
        // and the pending count record what the call did.
        dropChunkRenders(arena, renders, {ChunkPos{-40, 7}, ChunkPos{99, 99}});
        out << "dropped revision " << arena.meshRevision << " renders " << renders.size() << " pending "
            << arena.pending.size() << "\n";
    }
    testsupport::expectMatchesRecord("mesh_hand_over", out.str());
}

// Writes the arena's whole free space as text. Dead slabs are listed too, so a slab keeps its
// number, and the ranges appear in list order, which makes that order part of the record along
// with offsets and sizes.
std::string arenaState(const ChunkArena& arena)
{
    std::ostringstream out;
    out << "slabs " << arena.slabCount() << " pending " << arena.pending.size();
    for (size_t s = 0; s < arena.slabs.size(); ++s) {
        const ChunkArena::Slab& slab = arena.slabs[s];
        out << " [" << s << (slab.live ? " live" : " dead") << (ChunkArena::fullyFree(slab) ? " free" : "") << " v";
        for (const ChunkArena::Range& r : slab.vertexFree)
            out << " " << r.offset << "+" << r.size;
        out << " i";
        for (const ChunkArena::Range& r : slab.indexFree)
            out << " " << r.offset << "+" << r.size;
        out << "]";
    }
    return out.str();
}

// A fixed run of uploads, frees and frames of varied sizes, up to the size of
// a whole slab and past it, with and without base-vertex draws: every span and
// every free list after each step.
TEST(ArenaRecords, UploadsFreesAndFramesStepByStep)
{
    std::ostringstream out;
    for (bool baseVertex : {true, false}) {
        rendertest::RecordingDevice device;
        device.baseVertex = baseVertex;
        ChunkArena arena(&device);
        std::vector<ChunkArena::Span> live;
        // Seeded inside the loop, so the passes with and without base vertices start from the same
        // sequence of draws.
        uint32_t rng = 99u;
        auto next = [&rng] {
            rng = rng * 1664525u + 1013904223u;
            return rng >> 8;
        };
        std::vector<uint8_t> vertices(((1u << 21) + 1) * 12u, 0x5a);
        std::vector<uint32_t> indices(1u << 22, 3u);
        const uint32_t counts[] = {1, 31, 32, 33, 4096, 100000, 1u << 21, (1u << 21) + 1};
        for (int step = 0; step < 40; ++step) {
            // One draw steers the whole step, through different remainders and quotients: upload
            // or free, the sizes, which span to free, and whether a frame follows. About three
            // steps in five upload, and a step with nothing live has to, since there is no span to
            // free.
            const uint32_t r = next();
            if (r % 5 < 3 || live.empty()) {
                // The odd cases are tied to step numbers: no vertices at step 11, no indices at
                // step 13, other strides at 7 and 9. They take effect only if the draw chooses an
                // upload at that step, so a new seed or another use of next() can lose them.
                const uint32_t vc = step == 11 ? 0 : counts[r % 8];
                // The index count is not tied to whole triangles: 32 gives 49. The largest is
                // 3145730, which fits in the 4194304 indices prepared above.
                const uint32_t ic = step == 13 ? 0 : counts[(r / 8) % 8] * 3 / 2 + 1;
                const uint32_t stride = step == 7 ? 12u : step == 9 ? 16u : 8u;
                const ChunkArena::Span sp = arena.upload(vertices.data(), vc, stride, indices.data(), ic);
                out << step << " up " << vc << "/" << ic << "/" << stride << " -> " << (sp.valid ? "ok" : "no")
                    << " slab " << sp.slab << " base " << sp.baseVertex << " first " << sp.firstIndex << " n "
                    << sp.indexCount << " v " << sp.vOff << "+" << sp.vBytes << " i " << sp.iOff << "+" << sp.iBytes;
                if (sp.valid)
                    live.push_back(sp);
            } else {
                const size_t k = (r / 5) % live.size();
                arena.free(live[k]);
                out << step << " free slab " << live[k].slab << " v " << live[k].vOff;
                // Removing the span from the list right after its free keeps it from being given
                // back a second time.
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            }
            if (r % 3 == 0) {
                ++device.frame;
                // The device has finished either the current frame or the one before: at frame 4
                // an odd r gives 3. Both numbers are set before beginFrame, so the arena sees
                // ranges whose frame may still be in use.
                device.completed = device.frame - (r % 2);
                arena.beginFrame();
                out << " frame " << device.frame << "/" << device.completed;
            }
            out << " | " << arenaState(arena) << "\n";
        }
        for (const ChunkArena::Span& sp : live)
            arena.free(sp);
        // Marks every frame as finished once the remaining spans are freed, so the calls below can
        // hand the waiting ranges back; each of the four is recorded.
        device.frame += 2;
        device.completed = device.frame;
        for (int k = 0; k < 4; ++k) {
            arena.beginFrame();
            out << "drain " << k << " | " << arenaState(arena) << "\n";
        }
        device.encoder.clear();
        // Starts at -1, which becomes the largest uint32_t, and runs to one past the last slab, so
        // a number out of range is tried at both ends. The bind counts record the outcome.
        for (int s = -1; s <= static_cast<int>(arena.slabs.size()); ++s)
            arena.bindSlab(device.encoder, static_cast<uint32_t>(s));
        out << "binds " << device.encoder.vertexBinds.size() << " " << device.encoder.indexBinds.size() << "\n";
    }
    testsupport::expectMatchesRecord("arena_steps", out.str());
}

// Far tiles built around a camera, then one tile's step east: exactly the
// tiles left behind give their vertex buffers back, the kept ones stay drawn,
// and clearing gives back the rest.
TEST(ArenaRecords, FarTilesLeftBehindFreeTheirBuffers)
{
    BlockRegistry::init();
    struct LowMemory { // far tiles start past the low-memory full distance; process-wide
        // Read before the constructor body switches low memory on, because members are initialised
        // first. The destructor then restores the old setting even when an ASSERT leaves the test
        // early.
        bool was = Settings::fullRenderCap() == Settings::kLowMemoryFullRenderDistance;
        LowMemory() { Settings::setLowMemoryActive(true); }
        ~LowMemory() { Settings::setLowMemoryActive(was); }
    } lowMemory;
    rendertest::RecordingDevice device;
    {
        // Lives in an inner block so that it is destroyed while the device is still there.
        FarTerrain far;
        ASSERT_TRUE(far.init(device));
        // Buffer ids count from 1, so this is the id the next buffer will get. Buffers made by
        // init have smaller ids and stay out of the checks below.
        const uint32_t firstTileBuffer = static_cast<uint32_t>(device.bufferSizes.size()) + 1;
        WorldGen gen(1337);
        const glm::vec3 camera(40.0f, 80.0f, -20.0f);
        // The first pass runs without asking, as loading has nothing to report before an update.
        // After that it waits a millisecond per pass, and the limit turns a build that does not
        // finish into a failed test instead of a hang.
        for (int i = 0; i < 20000 && (i == 0 || far.loading()); ++i) {
            far.update(gen, camera, 9);
            if (far.loading())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(far.loading());
        const size_t built = far.builtTiles();
        const uint64_t bytes = far.gpuBytes();
        const uint32_t madeAround = static_cast<uint32_t>(device.bufferSizes.size()) + 1;
        ASSERT_EQ(madeAround - firstTileBuffer, built) << "a buffer for each tile";
        EXPECT_TRUE(device.destroyed.empty());

        // One update with no wait afterwards, so the counts below are taken right after the old
        // tiles are dropped.
        far.update(gen, camera + glm::vec3(FarTerrain::kTileSize, 0, 0), 9);
        const size_t kept = far.builtTiles();
        // Some tiles must stay and some must go; otherwise the comparisons below would hold
        // without testing anything.
        ASSERT_GT(kept, 0u);
        ASSERT_LT(kept, built);
        EXPECT_EQ(device.destroyed.size(), built - kept);
        uint64_t freed = 0;
        for (uint32_t id : device.destroyed) {
            EXPECT_GE(id, firstTileBuffer);
            EXPECT_LT(id, madeAround) << "only tiles built before the step";
            freed += device.bufferSizes[id - 1];
        }
        // The sizes recorded by the device must add up to the drop in the terrain's own count,
        // which ties its bookkeeping to the buffers really given back.
        EXPECT_EQ(freed, bytes - far.gpuBytes());

        far.clear();
        EXPECT_EQ(far.gpuBytes(), 0u);
        EXPECT_EQ(far.builtTiles(), 0u);
        // Covers the tiles freed by the step as well as those freed by clear, so together they
        // must account for each buffer built around the first camera.
        for (uint32_t id = firstTileBuffer; id < madeAround; ++id)
            EXPECT_EQ(device.destroyed.count(id), 1u) << "tile buffer " << id;
    }
}

} // namespace
} // namespace meshscenes
} // namespace tevak2
