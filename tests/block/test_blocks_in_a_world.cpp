// Blocks placed in a small hand-built world: how light spreads from each kind
// of source over every chunk seam, what a chunk record and a snapshot keep of
// them, the shapes the mesher draws, and how a body collides with each block
// from every side. Large results are written out and held against records.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "collision/GelWalk.h"
#include "collision/LiquidGun.h"
#include "collision/Physics.h"
#include "collision/PortalOpening.h"
#include "collision/StepUpMove.h"
#include "support/ChunkMarks.h"
#include "world/Chunk.h"
#include "world/Chisel.h"
#include "world/ChunkMesher.h"
#include "world/ByteIO.h"
#include "world/ChunkRecord.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/RegionManager.h"
#include "world/World.h"
#include "world/machines/PowerGrid.h"

#include "support/RecordedText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tevak2::blockworld {

namespace {

class BlocksInAWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

char hexDigit(int v)
{
    return "0123456789abcdef"[v & 15];
}

std::string fixed3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

using testsupport::recordHashValue;

constexpr uint64_t kFnvStart = testsupport::kRecordHashStart;

// World cell setter used while building scenes before any light exists.
void put(World& w, int x, int y, int z, BlockId id)
{
    w.setBlock(x, y, z, id);
}

// A 3 x 3 chunk neighbourhood around chunk 0,0 with a stone floor up to y 59
// and a roof at y 70 over the centre that lets light in only through a few cells
// at the seams; sources of every strength sit against each of the four seams
// and across a section boundary.
std::unique_ptr<World> buildLightScene()
{
    auto w = std::make_unique<World>();
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            for (int y = 0; y < 60; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c->setBlock(x, y, z, BlockId::Stone);
            c->setState(Chunk::State::Generated);
            w->insertChunk(c);
        }
    }
    for (int z = -2; z < 18; ++z)
        for (int x = -2; x < 18; ++x)
            put(*w, x, 70, z, BlockId::Stone);
    put(*w, 0, 70, 8, BlockId::Air);       // open over the -x seam
    put(*w, 15, 70, 8, BlockId::Glass);    // glass over the +x seam
    put(*w, 8, 70, 0, BlockId::LeavesOak); // leaves over the -z seam
    put(*w, 8, 70, 15, BlockId::Water);    // water over the +z seam
    put(*w, -1, 70, 4, BlockId::Air);      // open just outside, west
    // Sources against each seam, inside and outside the centre.
    put(*w, 0, 62, 3, BlockId::TorchLit);
    put(*w, 15, 62, 12, BlockId::Lava);
    put(*w, 5, 62, 0, BlockId::Lumenite);
    put(*w, 10, 62, 15, BlockId::Magma);
    put(*w, -1, 66, 12, BlockId::TorchLit);
    put(*w, 16, 64, 2, BlockId::Lava);
    put(*w, 3, 63, -1, BlockId::TorchLit);
    put(*w, 12, 65, 16, BlockId::TorchLit);
    put(*w, 8, 63, 8, BlockId::TorchLit); // just under the section boundary at 64
    // A wall on the +x seam that stops half of what crosses it.
    for (int y = 60; y < 70; ++y)
        for (int z = 0; z < 8; ++z)
            put(*w, 16, y, z, BlockId::Cobblestone);
    // Filters below the roof: glass, leaves and water between the sources.
    put(*w, 4, 61, 8, BlockId::Glass);
    put(*w, 5, 61, 8, BlockId::LeavesOak);
    put(*w, 6, 61, 8, BlockId::Water);
    return w;
}

void lightFromScratch(World& w)
{
    for (ChunkPos p : w.loadedKeys())
        Lighting::computeChunk(*w.getChunk(p));
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx)
            Lighting::stitchBorders(w, {cx, cz}, 1);
}

// Sky and block light of the centre and three cells into each neighbour, a
// row of hex digits per z, a block of rows per height.
std::string lightWindow(const World& w, int y0, int y1)
{
    std::ostringstream os;
    for (int y = y0; y <= y1; ++y) {
        os << "y" << y << "\n";
        for (int z = -3; z <= 18; ++z) {
            std::string sky, blk;
            for (int x = -3; x <= 18; ++x) {
                sky += hexDigit(w.getSky(x, y, z));
                blk += hexDigit(w.getBlockLight(x, y, z));
            }
            os << sky << " " << blk << "\n";
        }
    }
    return os.str();
}

// Every cell where two worlds' light differs, up to a few.
std::string lightDifferences(const World& a, const World& b)
{
    std::ostringstream os;
    int shown = 0;
    for (int y = 0; y < 256 && shown < 8; ++y)
        for (int z = -16; z < 32 && shown < 8; ++z)
            for (int x = -16; x < 32 && shown < 8; ++x)
                if (a.getSky(x, y, z) != b.getSky(x, y, z) || a.getBlockLight(x, y, z) != b.getBlockLight(x, y, z)) {
                    os << x << "," << y << "," << z << " sky " << int(a.getSky(x, y, z)) << "/"
                       << int(b.getSky(x, y, z)) << " blk " << int(a.getBlockLight(x, y, z)) << "/"
                       << int(b.getBlockLight(x, y, z)) << "; ";
                    ++shown;
                }
    return os.str();
}

std::string boxText(const AABB& b)
{
    return fixed3(b.min.x) + "," + fixed3(b.min.y) + "," + fixed3(b.min.z) + ".." + fixed3(b.max.x) + "," +
           fixed3(b.max.y) + "," + fixed3(b.max.z);
}

std::string collisionBoxes(BlockId id, uint8_t state)
{
    AABB boxes[Physics::kMaxBlockBoxes];
    const int n = Physics::blockCollisionBoxes(id, state, {0, 0, 0}, boxes);
    std::string out = std::to_string(n);
    for (int i = 0; i < n; ++i)
        out += " " + boxText(boxes[i]);
    return out;
}

} // namespace

// A change detector: the output is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, LightFromEverySourceAcrossEachSeamRecord)
{
    std::unique_ptr<World> w = buildLightScene();
    lightFromScratch(*w);
    testsupport::expectMatchesRecord("light_across_seams", lightWindow(*w, 58, 72));

    // Relighting the centre with its neighbours finds the same light.
    std::unique_ptr<World> again = buildLightScene();
    lightFromScratch(*again);
    Lighting::computeRegion(*again, {0, 0}, 1);
    EXPECT_EQ(lightDifferences(*w, *again), "");
}

namespace {

struct SeamLightEdit {
    int x, y, z;
    BlockId id;
};

// Each opens, closes, adds or removes something at a seam or a section edge.
const std::vector<SeamLightEdit>& seamLightEdits()
{
    static const std::vector<SeamLightEdit> edits = {
        {15, 70, 8, BlockId::Air},        {0, 70, 8, BlockId::Stone},      {8, 70, 0, BlockId::Air},
        {8, 70, 15, BlockId::Stone},      {0, 62, 3, BlockId::Air},        {15, 61, 12, BlockId::TorchLit},
        {16, 64, 2, BlockId::Air},        {16, 65, 1, BlockId::Air},       {-1, 63, 8, BlockId::Lumenite},
        {8, 64, 8, BlockId::Stone},       {8, 63, 8, BlockId::Air},        {0, 61, 0, BlockId::Lava},
        {15, 66, 15, BlockId::TorchLit},  {15, 66, 15, BlockId::Cobblestone}, {4, 70, 4, BlockId::Glass},
        {12, 65, 16, BlockId::Air},       {3, 63, -1, BlockId::Stone},     {7, 62, 7, BlockId::Magma},
    };
    return edits;
}

} // namespace

TEST_F(BlocksInAWorld, EachEditRelightsAsIfLitFromScratch)
{
    std::unique_ptr<World> incr = buildLightScene();
    lightFromScratch(*incr);
    std::vector<SeamLightEdit> done;
    for (const SeamLightEdit& e : seamLightEdits()) {
        const BlockId old = incr->getBlock(e.x, e.y, e.z);
        incr->setBlock(e.x, e.y, e.z, e.id);
        Lighting::editLight(*incr, e.x, e.y, e.z, old, e.id);
        done.push_back(e);

        std::unique_ptr<World> full = buildLightScene();
        for (const SeamLightEdit& d : done)
            full->setBlock(d.x, d.y, d.z, d.id);
        lightFromScratch(*full);
        EXPECT_EQ(lightDifferences(*incr, *full), "")
            << "after setting " << e.x << "," << e.y << "," << e.z << " to " << int(e.id);
    }
}

// A change detector: the light after each edit is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, LightAfterEachEditRecord)
{
    std::unique_ptr<World> incr = buildLightScene();
    lightFromScratch(*incr);
    std::ostringstream seen;
    for (const SeamLightEdit& e : seamLightEdits()) {
        const BlockId old = incr->getBlock(e.x, e.y, e.z);
        incr->setBlock(e.x, e.y, e.z, e.id);
        Lighting::editLight(*incr, e.x, e.y, e.z, old, e.id);
        seen << "edit " << e.x << "," << e.y << "," << e.z << " light " << int(incr->getLight(e.x, e.y, e.z)) << " "
             << int(incr->getSky(e.x, e.y + 1, e.z)) << " " << int(incr->getBlockLight(e.x + 1, e.y, e.z)) << "\n";
    }
    testsupport::expectMatchesRecord("light_after_edits", seen.str() + lightWindow(*incr, 60, 71));
}

TEST_F(BlocksInAWorld, AnEditInsideOneChunkReportsItsOuterColumns)
{
    struct Case {
        int x, y, z;
        BlockId placed;
        bool outer;
        const char* what;
    };
    // A dark cave (stone below y 60, a stone roof at 66): a stone placed in it
    // writes no light, so only an edited outer cell reports; a lit torch's 14
    // reaches an outer column from anywhere in the chunk; magma's 3 spreads two
    // cells, so it reports only within two of an edge.
    std::vector<Case> cases;
    for (int x : {0, 1, 7, 14, 15})
        for (int z : {0, 1, 8, 14, 15}) {
            const bool edge = x == 0 || x == 15 || z == 0 || z == 15;
            cases.push_back({x, 62, z, BlockId::TorchLit, true, "torch"});
            cases.push_back({x, 62, z, BlockId::Stone, edge, edge ? "stone on an edge" : "stone inside"});
        }
    const Case more[] = {
        {7, 62, 7, BlockId::Magma, false, "magma three from every edge"},
        {2, 62, 7, BlockId::Magma, true, "magma's light reaches x 0"},
        {13, 62, 7, BlockId::Magma, true, "magma's light reaches x 15"},
        {7, 62, 2, BlockId::Magma, true, "magma's light reaches z 0"},
        {7, 62, 13, BlockId::Magma, true, "magma's light reaches z 15"},
        {3, 62, 7, BlockId::Magma, false, "magma three from x 0"},
        {0, 0, 0, BlockId::Cobblestone, false, "stone to cobblestone changes no light"},
        {0, 255, 0, BlockId::TorchLit, true, "the top layer"},
        {0, 256, 0, BlockId::TorchLit, false, "above the world"},
        {0, -1, 0, BlockId::TorchLit, false, "below the world"},
        {16, 62, 0, BlockId::TorchLit, false, "past x 15"},
        {0, 62, -1, BlockId::TorchLit, false, "before z 0"},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.what) + " at " + std::to_string(k.x) + "," + std::to_string(k.y) + "," +
                     std::to_string(k.z));
        Chunk c({0, 0});
        for (int y = 0; y < 60; ++y)
            for (int zz = 0; zz < 16; ++zz)
                for (int xx = 0; xx < 16; ++xx)
                    c.setBlock(xx, y, zz, BlockId::Stone);
        for (int zz = 0; zz < 16; ++zz)
            for (int xx = 0; xx < 16; ++xx)
                c.setBlock(xx, 66, zz, BlockId::Stone);
        Lighting::computeChunk(c);
        const bool inside = k.x >= 0 && k.x < 16 && k.z >= 0 && k.z < 16 && k.y >= 0 && k.y < 256;
        const BlockId old = inside ? c.getBlock(k.x, k.y, k.z) : BlockId::Air;
        if (inside)
            c.setBlock(k.x, k.y, k.z, k.placed);
        EXPECT_EQ(Lighting::editLight(c, k.x, k.y, k.z, old, k.placed), k.outer);
        // Whatever it reports, the chunk's light is what lighting it whole gives.
        Chunk ref({0, 0});
        for (int yy = 0; yy < 256; ++yy)
            for (int zz = 0; zz < 16; ++zz)
                for (int xx = 0; xx < 16; ++xx)
                    if (c.getBlock(xx, yy, zz) != BlockId::Air)
                        ref.setBlock(xx, yy, zz, c.getBlock(xx, yy, zz));
        Lighting::computeChunk(ref);
        int differ = 0;
        for (int yy = 0; yy < 256; ++yy)
            for (int zz = 0; zz < 16; ++zz)
                for (int xx = 0; xx < 16; ++xx)
                    differ += c.getSky(xx, yy, zz) != ref.getSky(xx, yy, zz) ||
                              c.getBlockLight(xx, yy, zz) != ref.getBlockLight(xx, yy, zz);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(BlocksInAWorld, ChunkRecordsKeepBlocksStatesAndOldIds)
{
    Chunk c({2, -3});
    // Section 0 uniform, 1 a few kinds with states, 2 more kinds than a byte
    // palette holds, 3 one block in air, the rest empty.
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                c.setBlock(x, y, z, BlockId::Bedrock);
    for (int i = 0; i < 4096; i += 7) {
        c.setBlock(i & 15, 16 + (i >> 8), (i >> 4) & 15, i % 3 ? BlockId::Dirt : BlockId::Grass);
        c.setBlockState(i & 15, 16 + (i >> 8), (i >> 4) & 15, static_cast<uint8_t>(i % 5));
    }
    int k = 1;
    for (int i = 0; i < 4096; ++i) {
        c.setBlock(i & 15, 32 + (i >> 8), (i >> 4) & 15, static_cast<BlockId>(k));
        // The two retired crop ids read back as the crop with its stage; the
        // hand-written records below hold them.
        do
            k = k % (kBlockCount - 1) + 1;
        while (k == static_cast<int>(BlockId::LegacySweetPotatoCrop1) || k == 72);
    }
    c.setBlock(5, 50, 9, BlockId::TorchLit);
    c.setBlockState(5, 50, 9, 3);

    c.computeHeightmap();
    const std::vector<uint8_t> bytes = RegionManager::serializeChunk(c);
    Chunk back({2, -3});
    RegionManager::deserializeChunk(back, bytes);
    int differ = 0;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                differ += c.getBlock(x, y, z) != back.getBlock(x, y, z) ||
                          c.getBlockState(x, y, z) != back.getBlockState(x, y, z);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(RegionManager::serializeChunk(back), bytes);
    EXPECT_TRUE(back.hasAuthoritativeData());
    EXPECT_FALSE(back.dirty());
    EXPECT_EQ(back.height(5, 9), c.height(5, 9));

    std::ostringstream os;
    os << "size " << bytes.size() << "\n";
    uint64_t h = kFnvStart;
    for (uint8_t b : bytes)
        h = recordHashValue(h, b);
    os << "hash " << std::hex << h << std::dec << "\nhead";
    for (size_t i = 0; i < 48 && i < bytes.size(); ++i)
        os << " " << int(bytes[i]);
    os << "\n";
    // Every cut of the record reads without harm; what it keeps is written out.
    for (size_t cut = 0; cut <= bytes.size(); cut += (cut < 64 || cut + 64 > bytes.size()) ? 1 : 97) {
        Chunk part({2, -3});
        RegionManager::deserializeChunk(part, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        uint64_t ph = kFnvStart;
        for (int y = 0; y < 64; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    ph = recordHashValue(ph, static_cast<uint64_t>(part.getBlock(x, y, z)) * 256u + part.getBlockState(x, y, z));
        os << "cut " << cut << " " << std::hex << ph << std::dec << "\n";
    }
    testsupport::expectMatchesRecord("chunk_record_bytes", os.str());
}

TEST_F(BlocksInAWorld, HandWrittenRecordsOfEachVersion)
{
    // Version, then per section: present, runs (length, id), has-states, runs (length, state).
    auto section = [](std::vector<uint8_t>& b, std::vector<std::pair<int, int>> runs, bool withStateByte,
                      std::vector<std::pair<int, int>> stateRuns) {
        b.push_back(1);
        b.push_back(static_cast<uint8_t>(runs.size()));
        b.push_back(static_cast<uint8_t>(runs.size() >> 8));
        for (auto [len, id] : runs) {
            b.push_back(static_cast<uint8_t>(len));
            b.push_back(static_cast<uint8_t>(len >> 8));
            b.push_back(static_cast<uint8_t>(id));
            b.push_back(static_cast<uint8_t>(id >> 8));
        }
        if (!withStateByte)
            return;
        b.push_back(stateRuns.empty() ? 0 : 1);
        if (stateRuns.empty())
            return;
        b.push_back(static_cast<uint8_t>(stateRuns.size()));
        b.push_back(static_cast<uint8_t>(stateRuns.size() >> 8));
        for (auto [len, v] : stateRuns) {
            b.push_back(static_cast<uint8_t>(len));
            b.push_back(static_cast<uint8_t>(len >> 8));
            b.push_back(static_cast<uint8_t>(v));
        }
    };
    std::ostringstream os;
    for (int version = 1; version <= 3; ++version) {
        std::vector<uint8_t> b{static_cast<uint8_t>(version)};
        // Old sweet potato ids, an unknown id, an empty run and a run past the end.
        section(b, {{3, 71}, {2, 72}, {0, 1}, {4, 600}, {10, 4}, {5000, 3}}, version >= 2, {{7, 2}, {1, 9}});
        b.push_back(0);
        section(b, {{4096, 17}}, version >= 2, {});
        Chunk c({0, 0});
        c.setBlock(1, 1, 1, BlockId::Stone);
        RegionManager::deserializeChunk(c, b);
        os << "v" << version << ":";
        for (int i = 0; i < 24; ++i)
            os << " " << int(c.getBlock(i & 15, 0, i >> 4)) << "/" << int(c.getBlockState(i & 15, 0, i >> 4));
        os << " | s1=" << int(c.getBlock(3, 20, 3)) << " s2=" << int(c.getBlock(3, 40, 3))
           << " top=" << int(c.getBlock(15, 15, 15)) << " h=" << c.height(0, 0) << "," << c.height(15, 15) << "\n";
    }
    testsupport::expectMatchesRecord("chunk_record_versions", os.str());
}

TEST_F(BlocksInAWorld, SnapshotsCopyEveryNeighbourCellAndMarkWires)
{
    std::unique_ptr<World> w = buildLightScene();
    lightFromScratch(*w);
    // States and a different block on every border column of every neighbour.
    for (int i = -1; i <= 16; ++i) {
        w->setBlockWithState(i, 75, -1, BlockId::Planks, static_cast<uint8_t>(i + 2));
        w->setBlockWithState(i, 76, 16, BlockId::Sand, static_cast<uint8_t>(i + 30));
        w->setBlockWithState(-1, 77, i, BlockId::Gravel, static_cast<uint8_t>(i + 60));
        w->setBlockWithState(16, 78, i, BlockId::Dirt, static_cast<uint8_t>(i + 90));
    }
    // Item wires along the -x seam, meeting a power wire, a machine, each other
    // and wires in the neighbour; one stands alone in the sky.
    const glm::ivec3 wires[] = {{0, 80, 5}, {0, 81, 5}, {1, 80, 5}, {0, 80, 6}, {15, 82, 15}, {8, 90, 8}};
    for (const glm::ivec3& p : wires)
        w->setBlock(p.x, p.y, p.z, BlockId::ItemTransferWire);
    w->setBlock(-1, 80, 5, BlockId::ItemTransferWire);
    w->setBlock(0, 79, 5, BlockId::Wire);
    w->setBlock(0, 80, 4, BlockId::Refinery);
    w->setBlock(16, 82, 15, BlockId::Wire);
    w->setBlock(15, 82, 16, BlockId::CombustionChamber);
    w->setBlock(15, 83, 15, BlockId::Stone);
    // Item wires meeting across the +x and +z seams.
    for (const glm::ivec3& p : {glm::ivec3{15, 85, 3}, glm::ivec3{16, 85, 3}, glm::ivec3{3, 86, 15}, glm::ivec3{3, 86, 16}})
        w->setBlock(p.x, p.y, p.z, BlockId::ItemTransferWire);
    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(*w, {0, 0});
    ASSERT_TRUE(snap);
    int differ = 0;
    std::string first;
    for (int y = 0; y < 256; ++y)
        for (int z = -1; z <= 16; ++z)
            for (int x = -1; x <= 16; ++x) {
                const bool same = snap->block(x, y, z) == w->getBlock(x, y, z) &&
                                  snap->state(x, y, z) == w->getBlockState(x, y, z) &&
                                  snap->getSky(x, y, z) == w->getSky(x, y, z) &&
                                  snap->getBlockLight(x, y, z) == w->getBlockLight(x, y, z);
                if (!same && first.empty())
                    first = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
                differ += !same;
            }
    EXPECT_EQ(differ, 0) << "first at " << first;
    // Each item wire's links in +x, -x, +y, -y, +z, -z order (bits 1, 2, 4, 8,
    // 16, 32): wires of either kind and machines that take item wires count,
    // also across the seams; a power wire gets no mask of its own.
    using G = PowerGrid;
    const struct {
        glm::ivec3 at;
        int mask;
        const char* what;
    } masks[] = {
        {{0, 80, 5}, G::WirePosX | G::WireNegX | G::WirePosY | G::WireNegY | G::WirePosZ | G::WireNegZ,
         "wires, a power wire, a wire over the seam and a refinery on all six faces"},
        {{0, 81, 5}, G::WireNegY, "a wire on top of one"},
        {{1, 80, 5}, G::WireNegX, "a wire beside one"},
        {{0, 80, 6}, G::WireNegZ, "a wire behind one"},
        {{15, 82, 15}, G::WirePosX | G::WirePosZ, "a power wire and a chamber over two seams, stone above"},
        {{8, 90, 8}, 0, "a wire alone in the sky"},
        {{0, 79, 5}, 0, "a power wire"},
        {{-1, 80, 5}, 0, "an item wire in the -x neighbour"},
        {{15, 85, 3}, G::WirePosX, "a wire reaching over the +x seam"},
        {{16, 85, 3}, 0, "an item wire in the +x neighbour"},
        {{3, 86, 15}, G::WirePosZ, "a wire reaching over the +z seam"},
        {{3, 86, 16}, 0, "an item wire in the +z neighbour"},
    };
    for (const auto& m : masks)
        EXPECT_EQ(int(snap->wireMask(m.at.x, m.at.y, m.at.z)), m.mask) << m.what;
    // The layer below the world is dark air, the one above it open air.
    const struct {
        int y, sky;
    } ends[] = {{-1, 0}, {256, 15}};
    for (const auto& e : ends) {
        SCOPED_TRACE("layer " + std::to_string(e.y));
        EXPECT_EQ(snap->block(3, e.y, 3), BlockId::Air);
        EXPECT_EQ(int(snap->getSky(3, e.y, 3)), e.sky);
        EXPECT_EQ(int(snap->getBlockLight(3, e.y, 3)), 0);
        EXPECT_EQ(int(snap->state(3, e.y, 3)), 0);
    }
    // A chunk without neighbours reads open air around it, and a missing
    // centre still makes a snapshot of open air.
    World lone;
    auto c = std::make_shared<Chunk>(ChunkPos{5, 5});
    c->setBlock(0, 10, 0, BlockId::Stone);
    lone.insertChunk(c);
    std::shared_ptr<ChunkSnapshot> alone = makeSnapshot(lone, {5, 5});
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->block(0, 10, 0), BlockId::Stone);
    EXPECT_EQ(alone->block(-1, 10, 0), BlockId::Air);
    EXPECT_EQ(int(alone->getSky(-1, 10, 0)), 15);
    EXPECT_EQ(int(alone->getSky(16, 10, 16)), 15);
    std::shared_ptr<ChunkSnapshot> missing = makeSnapshot(lone, {9, 9});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->block(0, 10, 0), BlockId::Air);
    EXPECT_EQ(int(missing->getSky(0, 10, 0)), 15);
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, EveryShapedBlockModelRecord)
{
    std::vector<std::pair<BlockId, uint8_t>> cells;
    for (int id = 1; id < kBlockCount; ++id) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(id));
        if (d.shape == BlockShape::Cube || d.shape == BlockShape::Empty || d.shape == BlockShape::Chiseled)
            continue;
        // Facings and halves in the low bits, a stair's corner form above them.
        for (uint8_t s : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 16, 24, 32, 40, 48, 56, 63})
            cells.push_back({static_cast<BlockId>(id), s});
    }
    // Cells two apart in x and z, layers two apart, so that every vertex lies
    // nearest to the block it belongs to.
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    std::vector<glm::ivec3> at;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int slot = static_cast<int>(i % 49);
        const glm::ivec3 p{1 + 2 * (slot % 7), 2 + 2 * static_cast<int>(i / 49), 1 + 2 * (slot / 7)};
        ASSERT_LT(p.y, 250);
        w->setBlockWithState(p.x, p.y, p.z, cells[i].first, cells[i].second);
        at.push_back(p);
    }
    // Fences, walls and wires next to solid blocks and to each other.
    std::vector<glm::ivec3> joined;
    const int yj = at.back().y + 3;
    int col = 0;
    for (int id = 1; id < kBlockCount && col < 7; ++id) {
        if (BlockRegistry::get(static_cast<BlockId>(id)).shape != BlockShape::Fence)
            continue;
        const int x = 1 + 2 * col++;
        w->setBlock(x, yj, 4, static_cast<BlockId>(id));
        w->setBlock(x, yj, 5, static_cast<BlockId>(id));
        w->setBlock(x, yj, 3, BlockId::Stone);
        joined.push_back({x, yj, 4});
    }
    const MeshData md = ChunkMesher::mesh(*w, {0, 0});
    std::map<std::tuple<int, int, int>, std::pair<int, uint64_t>> perCell;
    auto take = [&](const std::vector<ChunkVertex>& verts, int bucket) {
        for (const ChunkVertex& v : verts) {
            const int cx = static_cast<int>(std::floor((v.x() - 0.5f) / 2.0f)) * 2 + 1;
            const int cz = static_cast<int>(std::floor((v.z() - 0.5f) / 2.0f)) * 2 + 1;
            const int cy = static_cast<int>(std::floor((v.y() - 1.5f) / 2.0f)) * 2 + 2;
            auto& [count, h] = perCell[{cx, cy, cz}];
            ++count;
            h = recordHashValue(h ? h : kFnvStart, v.bits ^ (static_cast<uint64_t>(bucket) << 63));
        }
    };
    take(md.opaque, 0);
    take(md.transparent, 1);
    std::ostringstream os;
    os << "verts " << md.opaque.size() << " " << md.transparent.size() << " idx " << md.opaqueIdx.size() << " "
       << md.transparentIdx.size() << " solid " << md.opaqueSolidIndices << "\n";
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto it = perCell.find({at[i].x, at[i].y, at[i].z});
        os << int(cells[i].first) << "/" << int(cells[i].second) << " ";
        if (it == perCell.end())
            os << "nothing\n";
        else
            os << it->second.first << " " << std::hex << it->second.second << std::dec << "\n";
    }
    // Joined rows share cells with their neighbours: one line for the whole row.
    uint64_t jh = kFnvStart;
    int jn = 0;
    for (const auto& [cell, v] : perCell) {
        if (std::get<1>(cell) >= yj - 1) {
            jh = recordHashValue(jh, v.second);
            jn += v.first;
        }
    }
    os << "joined " << joined.size() << " " << jn << " " << std::hex << jh << std::dec << "\n";
    testsupport::expectMatchesRecord("shaped_block_models", os.str());
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, EveryBlocksCollisionBoxesAndABodyMeetingItRecord)
{
    std::ostringstream boxes;
    for (int id = 0; id <= kBlockCount; ++id) {
        const std::string base = collisionBoxes(static_cast<BlockId>(id), 0);
        boxes << id << " " << base;
        for (int s = 1; s < 16; ++s) {
            const std::string other = collisionBoxes(static_cast<BlockId>(id), static_cast<uint8_t>(s));
            if (other != base)
                boxes << " | s" << s << " " << other;
        }
        boxes << "\n";
    }
    testsupport::expectMatchesRecord("block_collision_boxes", boxes.str());

    // A body of a player's size walks or falls at one block from each side.
    const glm::vec3 size{0.6f, 1.8f, 0.6f};
    struct Approach {
        const char* name;
        glm::vec3 start;
        glm::vec3 delta;
    };
    const Approach approaches[] = {
        {"-x", {6.9f, 64.0f, 8.5f}, {1.5f, 0.0f, 0.0f}},  {"+x", {10.1f, 64.0f, 8.5f}, {-1.5f, 0.0f, 0.0f}},
        {"-z", {8.5f, 64.0f, 6.9f}, {0.0f, 0.0f, 1.5f}},  {"+z", {8.5f, 64.0f, 10.1f}, {0.0f, 0.0f, -1.5f}},
        {"up", {8.5f, 66.2f, 8.5f}, {0.0f, -2.5f, 0.0f}}, {"dn", {8.5f, 61.5f, 8.5f}, {0.0f, 2.0f, 0.0f}},
    };
    std::ostringstream moves;
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    // A floor for the walkers to stand on, open under the block for the one from below.
    for (int z = 5; z <= 11; ++z)
        for (int x = 5; x <= 11; ++x)
            if (x != 8 || z != 8)
                w->setBlock(x, 63, z, BlockId::Stone);
    std::map<std::string, int> firstWithLine;
    for (int id = 0; id < kBlockCount; ++id) {
        std::string stateZero;
        for (uint8_t s : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4}, uint8_t{5}, uint8_t{8}}) {
            w->setBlockWithState(8, 64, 8, static_cast<BlockId>(id), s);
            std::string line;
            for (const Approach& a : approaches) {
                glm::vec3 pos = a.start;
                glm::vec3 vel = a.delta;
                const MoveResult r = Physics::moveEntity(*w, pos, size, vel, a.delta);
                glm::vec3 stepped{};
                const bool up = Physics::tryStepUp(*w, a.start, size, a.delta * 0.6f, 0.6f, stepped);
                // One short step of a walker on the floor from just before the block.
                const glm::vec3 dir = a.delta / 1.5f;
                glm::vec3 walked = a.start + dir * 0.7f;
                glm::vec3 walkVel{0.0f, -1.0f, 0.0f};
                const Physics::StepUpMoveResult sr =
                    Physics::moveWithStepUp(*w, walked, size, walkVel, dir * 0.3f, 0.5f);
                line += std::string(" ") + a.name + " " + fixed3(pos.x) + "," + fixed3(pos.y) + "," + fixed3(pos.z) +
                        " " + char('0' + r.onGround) + char('0' + r.hitX) + char('0' + r.hitY) + char('0' + r.hitZ) +
                        (vel.x == 0.0f ? "x" : "") + (vel.y == 0.0f ? "y" : "") + (vel.z == 0.0f ? "z" : "") +
                        (up ? " step" : "") + " walk " + fixed3(walked.x) + "," + fixed3(walked.y) + "," +
                        fixed3(walked.z) + (sr.stepped ? "s" : "") + (sr.grounded ? "g" : "") +
                        (walkVel.y == 0.0f ? "y" : "");
            }
            const glm::vec3 inside{8.5f, 64.1f, 8.5f};
            const glm::vec3 current = Physics::zodazedCurrentVelocity(*w, inside, size);
            line += std::string(" in=") + char('0' + Physics::boxInLiquid(*w, inside, size)) +
                    char('0' + Physics::feetInLiquid(*w, inside)) + " cur=" + fixed3(current.x) + "," +
                    fixed3(current.y) + "," + fixed3(current.z) + "/" +
                    fixed3(Physics::zodazedCurrent(*w, inside, size));
            // A state that moves a body as state 0 does is left out, and a block
            // that moves it as an earlier block does names that block.
            if (s == 0) {
                stateZero = line;
                const auto seen = firstWithLine.find(line);
                if (seen != firstWithLine.end()) {
                    moves << id << " as " << seen->second << "\n";
                    continue;
                }
                firstWithLine.emplace(line, id);
            } else if (line == stateZero) {
                continue;
            }
            moves << id << "/" << int(s) << line << "\n";
        }
    }
    testsupport::expectMatchesRecord("block_collision_moves", moves.str());
}

namespace {

using testsupport::chunkMarksOf;
using testsupport::takeChunkMarks;

// The neighbours of the centre chunk, by their place in takeChunkMarks.
constexpr int kNorth = 1, kWest = 3, kCentre = 4, kEast = 5, kSouth = 7;

// A cell carved to a stone bottom half: a volume of its own, not one block.
BitVolume stoneBottomHalf()
{
    BitVolume v;
    v.palette = {BlockId::Air, BlockId::Stone};
    for (int y = 0; y < 8; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                v.bits[BitVolume::index(x, y, z)] = 1;
    return v;
}

} // namespace

// Every edit of the centre chunk marks it dirty, authoritative and to be
// remeshed; a cell on a side x or z of 0 or 15 also marks that neighbour for a
// remesh (a corner both); a state alone marks no neighbour; fluid edits mark a
// fluid-only remesh; an edit that changes nothing marks nothing; each change
// moves the mesh epoch by one.
TEST_F(BlocksInAWorld, EachKindOfEditMarksTheChunksThatShowIt)
{
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    takeChunkMarks(*w);
    struct Cell {
        int lx, lz;
        std::vector<int> sides;
    };
    const Cell cells[] = {
        {0, 0, {kWest, kNorth}}, {0, 1, {kWest}},  {0, 14, {kWest}}, {0, 15, {kWest, kSouth}},
        {1, 0, {kNorth}},        {1, 1, {}},       {1, 14, {}},      {1, 15, {kSouth}},
        {14, 0, {kNorth}},       {14, 1, {}},      {14, 14, {}},     {14, 15, {kSouth}},
        {15, 0, {kEast, kNorth}}, {15, 1, {kEast}}, {15, 14, {kEast}}, {15, 15, {kEast, kSouth}},
    };
    struct Edit {
        const char* what;
        std::function<bool(World&, int, int)> apply; // the result where the edit has one, else true
        bool result;
        std::string own, side; // side empty: no neighbour is marked
        uint64_t epoch;
    };
    const Edit edits[] = {
        {"a block", [](World& v, int x, int z) { v.setBlock(x, 40, z, BlockId::Stone); return true; }, true, "dam.", "..m.", 1},
        {"the same block again", [](World& v, int x, int z) { v.setBlock(x, 40, z, BlockId::Stone); return true; }, true, "....", "", 0},
        {"a state alone", [](World& v, int x, int z) { v.setBlockState(x, 40, z, 3); return true; }, true, "dam.", "", 1},
        {"the same state again", [](World& v, int x, int z) { v.setBlockState(x, 40, z, 3); return true; }, true, "....", "", 0},
        {"a block with its state", [](World& v, int x, int z) { v.setBlockWithState(x, 41, z, BlockId::Planks, 2); return true; }, true, "dam.", "..m.", 1},
        {"only the state differs", [](World& v, int x, int z) { v.setBlockWithState(x, 41, z, BlockId::Planks, 5); return true; }, true, "dam.", "..m.", 1},
        {"the same block and state", [](World& v, int x, int z) { v.setBlockWithState(x, 41, z, BlockId::Planks, 5); return true; }, true, "....", "", 0},
        {"fluid placed", [](World& v, int x, int z) { return v.setFluidCell(x, 42, z, BlockId::Water, 4); }, true, "damf", "..mf", 1},
        {"the open fluid's level", [](World& v, int x, int z) { return v.setFluidCell(x, 42, z, BlockId::Water, 5); }, true, "damf", "..mf", 1},
        {"the same fluid and level", [](World& v, int x, int z) { return v.setFluidCell(x, 42, z, BlockId::Water, 5); }, false, "....", "", 0},
        {"a carved volume", [](World& v, int x, int z) { return v.setChisel(x, 39, z, stoneBottomHalf(), 0) == BlockId::ChiseledBlock; }, true, "dam.", "..m.", 1},
    };
    for (const Cell& c : cells) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(e.what) + " at " + std::to_string(c.lx) + "," + std::to_string(c.lz));
            std::string want[9] = {"....", "....", "....", "....", e.own, "....", "....", "....", "...."};
            if (!e.side.empty())
                for (int s : c.sides)
                    want[s] = e.side;
            std::string wantFlags;
            for (const std::string& f : want)
                wantFlags += f + " ";
            const uint64_t before = w->meshEpoch();
            EXPECT_EQ(e.apply(*w, c.lx, c.lz), e.result);
            EXPECT_EQ(w->meshEpoch() - before, e.epoch);
            EXPECT_EQ(takeChunkMarks(*w), wantFlags);
        }
        for (int y = 39; y <= 42; ++y)
            w->setBlock(c.lx, y, c.lz, BlockId::Air);
        takeChunkMarks(*w);
    }

    // A fluid edit of a chunk already waiting for a full remesh keeps that remesh unthrottled.
    w->setBlock(5, 45, 5, BlockId::Stone);
    EXPECT_TRUE(w->setFluidCell(5, 46, 5, BlockId::Water, 1));
    EXPECT_EQ(takeChunkMarks(*w), chunkMarksOf({{kCentre, "dam."}}));
}

namespace {

using RegionRecords = std::map<uint16_t, std::vector<uint8_t>>;

struct RegionRead {
    bool whole = false;
    RegionRecords records;
};

RegionRead readRegionImage(const std::vector<uint8_t>& bytes)
{
    RegionManager::Region region;
    RegionRead out;
    out.whole = RegionManager::parseRegionBytes(region, bytes, 3, -2);
    out.records.insert(region.records.begin(), region.records.end());
    return out;
}

uint32_t u32Of(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void appendU16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void appendU32(std::vector<uint8_t>& b, uint32_t v)
{
    appendU16(b, v & 0xffff);
    appendU16(b, v >> 16);
}

// One entry's frame in a file image: [begin, end), the chunk it names and where its record lies.
struct RegionFrame {
    size_t begin = 0, end = 0;
    uint16_t index = 0;
    size_t record = 0;
};

RegionRecords without(RegionRecords r, std::initializer_list<uint16_t> gone)
{
    for (uint16_t i : gone)
        r.erase(i);
    return r;
}

} // namespace

// The sealed step: the magic "T2S2", the count, each entry as index, length,
// record and the checksum of those, then the checksum of all before it. An
// entry is kept while its own bytes are whole, whatever else is damaged, also
// the last one of a file cut at its end or inside the file's checksum. The
// plain step ("T2R1", no checksums) keeps what it read before the first entry
// past its bytes.
TEST_F(BlocksInAWorld, RegionFilesOfBothStepsKeepWhatReadsCleanly)
{
    RegionManager::Region region;
    region.records[5] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    region.records[1023] = {200, 201, 202};
    region.records[40] = {};
    const RegionRecords all(region.records.begin(), region.records.end());
    const std::vector<uint8_t> sealed = RegionManager::regionImage(region);

    // The sealed layout, walked by hand (the entries come in any order).
    ASSERT_GE(sealed.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 6), (std::vector<uint8_t>{0x32, 0x53, 0x32, 0x54, 3, 0}));
    std::vector<RegionFrame> sealedFrames;
    for (size_t at = 6; at + 4 < sealed.size() && sealedFrames.size() < 3;) {
        RegionFrame f;
        f.begin = at;
        f.index = static_cast<uint16_t>(sealed[at] | sealed[at + 1] << 8);
        const uint32_t length = u32Of(sealed, at + 2);
        f.record = at + 6;
        f.end = f.record + length + 4;
        ASSERT_LE(f.end, sealed.size() - 4);
        ASSERT_EQ(all.count(f.index), 1u) << f.index;
        EXPECT_EQ(std::vector<uint8_t>(sealed.begin() + static_cast<long>(f.record), sealed.begin() + static_cast<long>(f.end - 4)),
                  all.at(f.index));
        EXPECT_EQ(u32Of(sealed, f.end - 4), crc32(sealed.data() + at, 6 + length)) << f.index;
        sealedFrames.push_back(f);
        at = f.end;
    }
    ASSERT_EQ(sealedFrames.size(), 3u);
    ASSERT_EQ(sealedFrames.back().end + 4, sealed.size());
    EXPECT_EQ(u32Of(sealed, sealed.size() - 4), crc32(sealed.data(), sealed.size() - 4));

    // The plain step of the same entries, in index order, without checksums.
    std::vector<uint8_t> plain;
    appendU32(plain, 0x54325231u);
    appendU16(plain, 3);
    std::vector<RegionFrame> plainFrames;
    for (const auto& [index, record] : all) {
        RegionFrame f{plain.size(), 0, index, plain.size() + 6};
        appendU16(plain, index);
        appendU32(plain, static_cast<uint32_t>(record.size()));
        plain.insert(plain.end(), record.begin(), record.end());
        f.end = plain.size();
        plainFrames.push_back(f);
    }

    auto expectRead = [](const std::vector<uint8_t>& bytes, bool whole, const RegionRecords& want, const std::string& what) {
        const RegionRead got = readRegionImage(bytes);
        EXPECT_EQ(got.whole, whole) << what;
        EXPECT_EQ(got.records, want) << what;
    };
    expectRead(sealed, true, all, "the sealed file");
    expectRead(plain, true, all, "the plain file");
    // A plain entry naming a chunk past the region costs that record; one naming a chunk twice, the earlier one.
    std::vector<uint8_t> odd = plain;
    odd[6] = 0x00;
    odd[7] = 0x04;
    expectRead(odd, false, without(all, {5}), "a chunk past the region");
    std::vector<uint8_t> twice = plain;
    twice[6] = 40;
    twice[7] = 0;
    expectRead(twice, false, without(all, {5}), "a chunk named twice");
    RegionManager::Region past = region;
    past.records[1024] = {9};
    expectRead(RegionManager::regionImage(past), false, all, "a sealed entry naming a chunk past the region");

    for (size_t cut = 0; cut < sealed.size(); ++cut) {
        RegionRecords want;
        for (const RegionFrame& f : sealedFrames)
            if (f.end <= cut)
                want[f.index] = all.at(f.index);
        expectRead(std::vector<uint8_t>(sealed.begin(), sealed.begin() + static_cast<long>(cut)), false, want,
                   "sealed cut at " + std::to_string(cut));
    }
    for (size_t cut = 0; cut < plain.size(); ++cut) {
        RegionRecords want;
        for (const RegionFrame& f : plainFrames)
            if (f.end <= cut)
                want[f.index] = all.at(f.index);
        expectRead(std::vector<uint8_t>(plain.begin(), plain.begin() + static_cast<long>(cut)), false, want,
                   "plain cut at " + std::to_string(cut));
    }

    for (size_t at = 0; at < sealed.size(); ++at)
        for (const uint8_t change : {uint8_t{0x01}, uint8_t{0x80}}) {
            std::vector<uint8_t> changed = sealed;
            changed[at] ^= change;
            // Only the entry whose frame the change lies in is lost.
            RegionRecords want = all;
            for (const RegionFrame& f : sealedFrames)
                if (at >= f.begin && at < f.end)
                    want.erase(f.index);
            expectRead(changed, false, want, "sealed byte " + std::to_string(at) + " ^ " + std::to_string(change));
        }
    for (size_t at = 0; at < plain.size(); ++at)
        for (const uint8_t change : {uint8_t{0x01}, uint8_t{0x80}}) {
            std::vector<uint8_t> changed = plain;
            changed[at] ^= change;
            bool whole = false;
            RegionRecords want;
            if (at >= 4 && at < 6) {
                want = all; // a wrong count: the whole entries are all taken
            } else if (at >= 6) {
                size_t k = 0;
                while (at >= plainFrames[k].end)
                    ++k;
                const RegionFrame& f = plainFrames[k];
                for (size_t j = 0; j < k; ++j)
                    want[plainFrames[j].index] = all.at(plainFrames[j].index);
                const std::vector<uint8_t>& record = all.at(f.index);
                if (at < f.begin + 2) {
                    // The entry moves to the chunk it now names, or is dropped past the region.
                    const unsigned index = f.index ^ (unsigned{change} << (8 * (at - f.begin)));
                    want = all;
                    want.erase(f.index);
                    whole = index < 1024;
                    if (whole)
                        want[static_cast<uint16_t>(index)] = record;
                } else if (at < f.record) {
                    // A changed length takes that many bytes when they are there, and nothing after it frames.
                    const uint32_t length = static_cast<uint32_t>(record.size()) ^ (uint32_t{change} << (8 * (at - f.begin - 2)));
                    if (f.record + length <= plain.size())
                        want[f.index].assign(changed.begin() + static_cast<long>(f.record),
                                             changed.begin() + static_cast<long>(f.record + length));
                } else {
                    // Nothing tells a changed record byte in the plain step.
                    want = all;
                    want[f.index][at - f.record] ^= change;
                    whole = true;
                }
            }
            expectRead(changed, whole, want, "plain byte " + std::to_string(at) + " ^ " + std::to_string(change));
        }

    // Bytes after the counted entries: a whole entry is taken, a part of one is not.
    std::vector<uint8_t> longer = sealed;
    const RegionFrame& first = sealedFrames[0];
    const RegionFrame& second = sealedFrames[1];
    longer.insert(longer.end() - 4, sealed.begin() + static_cast<long>(first.begin),
                  sealed.begin() + static_cast<long>(second.end - 1));
    expectRead(longer, false, all, "a sealed file with one entry and a part of another after its count");
    std::vector<uint8_t> plainLonger = plain;
    plainLonger.insert(plainLonger.end(), plain.begin() + 6, plain.begin() + 12);
    expectRead(plainLonger, false, all, "a plain file with a part of an entry after its count");
}

// Chunks go to the file of their 32 x 32 region (rx = cx >> 5), under the
// index (cx & 31) + 32 (cz & 31). Each of these chunks' records is 51 bytes:
// the version, section 0 (present, five block runs of 4 bytes, the state
// flag and three state runs of 3 bytes) and 15 absent sections. A sealed file
// is the magic, the count, each entry framed in 10 bytes, and its checksum.
TEST_F(BlocksInAWorld, ChunksSavedToRegionFilesLoadBackInAnotherManager)
{
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshTempDir("tevak2_block_regions");
    const ChunkPos where[] = {{0, 0}, {31, 31}, {32, 0}, {-1, -1}, {-33, 64}};
    {
        RegionManager rm(dir.string());
        for (ChunkPos p : where) {
            Chunk c(p);
            c.setBlock(p.x & 15, 10, p.z & 15, BlockId::Lumenite);
            c.setBlock(1, 11, 2, BlockId::Planks);
            c.setBlockState(1, 11, 2, 6);
            EXPECT_EQ(RegionManager::serializeChunk(c).size(), 51u) << p.x << "," << p.z;
            rm.saveChunk(c);
        }
        ASSERT_TRUE(rm.flushAndWait());
        EXPECT_EQ(rm.lastWriteFailure(), "");
    }
    const struct {
        const char* name;
        int rx, rz;
        std::vector<uint16_t> indices;
    } files[] = {
        {"r.-1.-1.t2r", -1, -1, {1023}},
        {"r.-2.2.t2r", -2, 2, {31}},
        {"r.0.0.t2r", 0, 0, {0, 1023}},
        {"r.1.0.t2r", 1, 0, {0}},
    };
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(dir / "region"))
        written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    std::vector<std::string> named;
    for (const auto& f : files)
        named.push_back(f.name);
    EXPECT_EQ(written, named);
    RegionManager back(dir.string());
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(back.regionPath(f.rx, f.rz), dir.string() + "/region/" + f.name);
        const std::vector<uint8_t> bytes = back.readRegionFile(f.rx, f.rz);
        EXPECT_EQ(bytes.size(), 10 + 61 * f.indices.size());
        RegionManager::Region region;
        EXPECT_TRUE(RegionManager::parseRegionBytes(region, bytes, f.rx, f.rz));
        std::vector<uint16_t> indices;
        for (const auto& [index, record] : region.records)
            indices.push_back(index);
        std::sort(indices.begin(), indices.end());
        EXPECT_EQ(indices, f.indices);
    }
    for (ChunkPos p : where) {
        Chunk c(p);
        ASSERT_TRUE(back.loadChunk(p, c)) << p.x << "," << p.z;
        EXPECT_EQ(c.getBlock(p.x & 15, 10, p.z & 15), BlockId::Lumenite);
        EXPECT_EQ(c.getBlock(1, 11, 2), BlockId::Planks);
        EXPECT_EQ(c.getBlockState(1, 11, 2), 6);
    }
    Chunk none({5, 5});
    EXPECT_FALSE(back.loadChunk({5, 5}, none));
    EXPECT_TRUE(back.takeFileNotices().empty());
    EXPECT_EQ(back.regionPath(-1, 2), dir.string() + "/region/r.-1.2.t2r");
    fs::remove_all(dir);
}

namespace {

std::string vecText(const glm::vec3& v)
{
    return fixed3(v.x) + "," + fixed3(v.y) + "," + fixed3(v.z);
}

// An opening on each kind of surface: a floor, a ceiling and the four walls.
std::vector<PortalOpening> openingsOnEverySurface()
{
    const glm::vec3 normals[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<PortalOpening> out;
    for (const glm::vec3& n : normals) {
        PortalOpening o;
        o.open = 1;
        o.center = glm::vec3(8.5f, 64.0f, 8.5f) + n * 0.5f;
        o.normal = n;
        o.up = std::fabs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        o.right = glm::cross(o.up, o.normal);
        o.supportCount = 2;
        o.supports[0] = glm::ivec3(8, 64, 8);
        o.supports[1] = glm::ivec3(glm::vec3(8.5f, 64.0f, 8.5f) - n + o.up);
        out.push_back(o);
    }
    return out;
}

} // namespace

// A change detector: the output is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, PortalOpeningsOnEverySurfaceRecord)
{
    const std::vector<PortalOpening> all = openingsOnEverySurface();
    const glm::vec3 size{0.6f, 1.8f, 0.6f};
    std::ostringstream os;
    for (size_t i = 0; i < all.size(); ++i) {
        const PortalOpening& o = all[i];
        os << "opening " << i << " valid=" << validPortalOpening(o) << " hole=" << boxText(portalHole(o));
        // Points on a grid around the opening, in its own frame.
        std::string grid;
        for (float a : {-1.2f, -0.45f, 0.0f, 0.45f, 1.2f})
            for (float b : {-1.1f, -0.9f, 0.0f, 0.9f, 1.1f})
                for (float c : {-1.0f, -0.9f, -0.01f, 0.0f, 0.01f, 0.5f}) {
                    const glm::vec3 p = o.center + o.right * a + o.up * b + o.normal * c;
                    grid += char('0' + portalContains(o, p, 0.0f) + 2 * portalContains(o, p, 0.1f) +
                                 4 * portalSwallowed(o, p));
                    grid += portalFacing(o, p) > 0.0f ? '+' : '-';
                }
        os << " grid=" << grid << "\n";
        glm::vec3 ring[4];
        portalOvalRing(o, 4, ring, 1.0f);
        os << "  ring " << vecText(ring[0]) << " " << vecText(ring[1]) << " " << vecText(ring[2]) << " "
           << vecText(ring[3]) << "\n";
        // Moves through, beside and behind the opening.
        const glm::vec3 moves[][2] = {{o.normal * 0.6f, -o.normal * 0.3f},
                                      {o.normal * 0.6f + o.up * 0.7f, -o.normal * 0.3f + o.up * 0.7f},
                                      {o.normal * 0.6f + o.right * 0.6f, -o.normal * 0.3f + o.right * 0.6f},
                                      {-o.normal * 0.3f, o.normal * 0.6f},
                                      {o.normal * 0.05f, -o.normal * 0.05f}};
        for (const auto& m : moves) {
            float tc = -1.0f, tb = -1.0f;
            const bool centre = portalCenterCrossed(o, o.center + m[0], o.center + m[1], size, tc, 0.0f);
            const bool body = portalBodyCrossed(o, o.center + m[0], o.center + m[1], glm::vec3(0.3f), tb, 0.0f);
            os << "  move " << centre << body << portalStraddling(o, o.center + m[1], glm::vec3(0.4f))
               << portalStraddleAllowed(o, o.center + m[1], glm::vec3(0.4f), 0.5f) << " " << fixed3(tc) << " "
               << fixed3(tb) << "\n";
        }
        // Carried into every opening, the last one included.
        for (size_t j = 0; j < all.size(); ++j) {
            PortalTraveller tr;
            tr.center = o.center + o.normal * 0.2f + o.up * 0.3f + o.right * 0.1f;
            tr.vel = -o.normal * 2.0f + o.up * 0.5f;
            tr.look = -o.normal;
            const PortalTraveller out = portalTravel(o, all[j], tr, 0.05f);
            const PortalTraveller body = portalTravelBody(o, all[j], tr, size);
            const PortalTraveller part = portalTravelStraddle(o, all[j], tr, size);
            os << "  to " << j << " " << vecText(out.center) << " " << vecText(out.vel) << " " << vecText(out.look)
               << " | " << vecText(body.center) << " " << vecText(body.vel) << " | " << vecText(part.center) << " "
               << vecText(part.vel) << " overlap=" << portalsOverlap(o, all[j]) << "\n";
        }
    }
    // Which changes to a placed opening make it one that cannot be trusted.
    const PortalOpening base = all[2];
    struct Change {
        const char* name;
        void (*apply)(PortalOpening&);
    };
    const Change changes[] = {
        {"closed", [](PortalOpening& o) { o.open = 0; o.center.x = 1e12f; }},
        {"dim14", [](PortalOpening& o) { o.dim = 14; }},
        {"dim15", [](PortalOpening& o) { o.dim = 15; }},
        {"dim6", [](PortalOpening& o) { o.dim = 6; }},
        {"dim-1", [](PortalOpening& o) { o.dim = -1; }},
        {"far", [](PortalOpening& o) { o.center.x = 1.0e7f + 8.0f; }},
        {"farneg", [](PortalOpening& o) { o.center.z = -1.0e7f - 8.0f; }},
        {"y0", [](PortalOpening& o) { o.center.y = 0.0f; }},
        {"y-", [](PortalOpening& o) { o.center.y = -0.01f; }},
        {"y256", [](PortalOpening& o) { o.center.y = 256.0f; }},
        {"y256+", [](PortalOpening& o) { o.center.y = 256.5f; }},
        {"nan", [](PortalOpening& o) { o.center.y = std::nanf(""); }},
        {"long", [](PortalOpening& o) { o.normal *= 1.01f; }},
        {"tilt", [](PortalOpening& o) { o.right = glm::normalize(o.right + glm::vec3(0, 0.01f, 0)); }},
        {"upflip", [](PortalOpening& o) { o.up = -o.up; }},
        {"anchor", [](PortalOpening& o) { o.anchorOffset.x = std::nanf(""); }},
        {"supports12", [](PortalOpening& o) { o.supportCount = 12; for (auto& c : o.supports) c = {8, 64, 8}; }},
        {"supports13", [](PortalOpening& o) { o.supportCount = 13; }},
        {"supportfar", [](PortalOpening& o) { o.supports[1] = {8, 64, 12}; }},
        {"supportnear", [](PortalOpening& o) { o.supports[1] = {10, 65, 9}; }},
    };
    os << "valid";
    for (const Change& c : changes) {
        PortalOpening o = base;
        c.apply(o);
        os << " " << c.name << "=" << validPortalOpening(o);
    }
    os << "\n";
    testsupport::expectMatchesRecord("portal_openings_everywhere", os.str());
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, GelCoatsOnEveryFaceAndWhatABodyTouchesRecord)
{
    std::ostringstream os;
    for (int b = kFirstGelBlockId - 2; b <= kFirstGelBlockId + 6; ++b)
        os << "kind " << b << " " << int(gelKindOfBlock(static_cast<uint16_t>(b))) << "\n";
    for (int s = 0; s < 10; ++s) {
        glm::vec3 lo, hi;
        gelCoatBox(static_cast<uint8_t>(s), lo, hi);
        const glm::ivec3 d = gelDir(static_cast<uint8_t>(s));
        os << "state " << s << " dir " << d.x << "," << d.y << "," << d.z << " back "
           << int(gelStateForDir(d)) << " floor " << gelOnFloor(static_cast<uint8_t>(s)) << " box " << vecText(lo)
           << ".." << vecText(hi) << "\n";
    }
    os << "odd dir " << int(gelStateForDir({1, 1, 0})) << " " << int(gelStateForDir({0, 0, 0})) << "\n";
    // A stone room: every face of it coated in turn by a hit at its middle.
    const glm::ivec3 normals[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int kind = 0; kind <= 5; ++kind) {
        for (const glm::ivec3& n : normals) {
            std::unique_ptr<World> w = testsupport::nineStitchedChunks();
            for (int y = 58; y <= 70; ++y)
                for (int z = 2; z <= 14; ++z)
                    for (int x = 2; x <= 14; ++x)
                        if (x == 2 || x == 14 || y == 58 || y == 70 || z == 2 || z == 14)
                            w->setBlock(x, y, z, BlockId::Stone);
            w->setBlock(7, 59, 8, BlockId::TorchLit);
            const glm::ivec3 hit = glm::ivec3(8, 64, 8) - n * 6;
            std::vector<GelSplat> splats;
            gelSplatCells(*w, hit, n, static_cast<GelKind>(kind), 77u + static_cast<uint32_t>(kind), splats);
            const std::vector<GelSplat> changed = applyGelSplats(*w, splats);
            os << "splat " << kind << " n " << n.x << "," << n.y << "," << n.z << " hit " << gelCoatable(*w, hit)
               << gelCellOpen(*w, hit + n) << gelCellOpen(*w, hit) << " cells";
            for (const GelSplat& g : splats)
                os << " " << g.cell.x << "," << g.cell.y << "," << g.cell.z << ":" << int(g.kind) << ":"
                   << int(g.state);
            os << " changed " << changed.size();
            const GelContact floor = gelContactAt(*w, {8.5f, 59.0f, 8.5f}, 0.3f, 1.8f);
            const GelContact wall = gelContactAt(*w, {3.35f, 59.0f, 8.5f}, 0.3f, 1.8f);
            const GelContact east = gelContactAt(*w, {13.65f, 59.0f, 8.5f}, 0.3f, 1.8f);
            os << " touch " << int(floor.floor) << int(floor.wall) << " " << int(wall.floor) << int(wall.wall) << ":"
               << wall.wallDir.x << " " << int(east.wall) << ":" << east.wallDir.x << "\n";
            // No coat at all needs one face only.
            if (static_cast<GelKind>(kind) == GelKind::None)
                break;
        }
    }
    // Which blocks take a coat and which cells a coat may fill, every block in turn.
    {
        std::unique_ptr<World> w = testsupport::nineStitchedChunks();
        std::string coatable, open;
        for (int id = 0; id < kBlockCount; ++id) {
            w->setBlock(8, 64, 8, static_cast<BlockId>(id));
            coatable += gelCoatable(*w, {8, 64, 8}) ? '1' : '0';
            open += gelCellOpen(*w, {8, 64, 8}) ? '1' : '0';
        }
        os << "coatable " << coatable << "\nopen " << open << "\n";
    }
    // The sounds of a body landing on each coat, walking, sliding at speed,
    // leaving and landing again soon after.
    for (int kind = 0; kind <= 5; ++kind) {
        GelAudioState st;
        double lastBounce = -10.0;
        struct Frame {
            bool ground;
            float speed;
            float fall;
            double at;
        };
        const Frame frames[] = {{true, 0.0f, 30.0f, 1.0}, {true, 2.0f, 0.0f, 1.2}, {true, 2.0f, 0.0f, 1.5},
                                {true, 1.0f, 0.0f, 2.0},  {true, 4.0f, 0.0f, 2.1}, {true, 30.0f, 0.0f, 2.6},
                                {false, 9.0f, 0.0f, 2.7}, {true, 9.0f, 2.0f, 2.8}, {false, 9.0f, 0.0f, 2.85},
                                {true, 9.0f, 2.0f, 3.1}};
        os << "audio " << kind;
        for (const Frame& f : frames) {
            const GelAudioEvent e = gelAudioStep(st, static_cast<GelKind>(kind), f.ground, f.speed, f.fall, f.at, 0.34);
            const bool bounce = gelBounce(e, f.at, lastBounce);
            os << " [" << int(e.entered) << int(e.left) << int(e.step) << int(e.kind) << " " << fixed3(e.enterVolume)
               << " " << bounce << int(e.onGel) << " " << fixed3(e.slideVolume) << "," << fixed3(e.slidePitch) << "]";
        }
        os << " last=" << int(st.kind) << "\n";
    }
    float coat = 0.0f;
    os << "lube";
    for (int i = 0; i < 6; ++i) {
        coatArmourWithLubricant(coat);
        os << " " << fixed3(coat);
    }
    os << "\n";
    testsupport::expectMatchesRecord("gel_coats_everywhere", os.str());
}

TEST_F(BlocksInAWorld, SectionsKeepEveryCellThroughEachStorageForm)
{
    auto form = [](const ChunkSection& sec) {
        return std::string(sec.empty() ? "empty" : sec.idx ? "indexed" : sec.wide ? "wide" : "uniform") + " pal=" +
               std::to_string(sec.palette.size()) + " nonAir=" + std::to_string(sec.nonAir) +
               " states=" + (sec.states ? "1" : "0");
    };
    // Cell i holds kind 1 + 7i mod k. Setting them into an empty section keeps
    // air as its first entry; compacting keeps exactly the k kinds present;
    // setting the even cells back to air adds air to the palette, and after
    // compacting again the odd cells hold every kind when k is
    // odd and the odd half when k is even. Past 256 entries a section stores
    // wide ids, and a section turned all air keeps the states it was given.
    const struct {
        int kinds;
        const char *set, *compacted, *halved, *half;
    } forms[] = {
        {1, "indexed pal=2", "uniform pal=1", "indexed pal=2", "indexed pal=2"},
        {2, "indexed pal=3", "indexed pal=2", "indexed pal=3", "indexed pal=2"},
        {255, "indexed pal=256", "indexed pal=255", "indexed pal=256", "indexed pal=256"},
        {256, "wide pal=257", "indexed pal=256", "wide pal=257", "indexed pal=129"},
        {257, "wide pal=258", "wide pal=257", "wide pal=258", "wide pal=258"},
        {300, "wide pal=301", "wide pal=300", "wide pal=301", "indexed pal=151"},
        {447, "wide pal=448", "wide pal=447", "wide pal=448", "wide pal=448"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(std::to_string(f.kinds) + " kinds");
        ChunkSection sec;
        auto idAt = [&](int i) { return static_cast<BlockId>(1 + (i * 7) % f.kinds); };
        auto wrongCells = [&] {
            int wrong = 0;
            for (int i = 0; i < ChunkSection::VOL; ++i)
                wrong += sec.get(i & 15, i >> 8, (i >> 4) & 15) != idAt(i);
            return wrong;
        };
        for (int i = 0; i < ChunkSection::VOL; ++i)
            sec.set(i & 15, i >> 8, (i >> 4) & 15, idAt(i));
        EXPECT_EQ(form(sec), std::string(f.set) + " nonAir=4096 states=0");
        EXPECT_EQ(wrongCells(), 0);
        sec.compact();
        EXPECT_EQ(form(sec), std::string(f.compacted) + " nonAir=4096 states=0");
        EXPECT_EQ(wrongCells(), 0);
        for (int i = 0; i < ChunkSection::VOL; i += 2)
            sec.set(i & 15, i >> 8, (i >> 4) & 15, BlockId::Air);
        EXPECT_EQ(form(sec), std::string(f.halved) + " nonAir=2048 states=0") << "before compacting";
        sec.compact();
        EXPECT_EQ(form(sec), std::string(f.half) + " nonAir=2048 states=0");
        for (int i = 1; i < ChunkSection::VOL; i += 2)
            EXPECT_EQ(sec.get(i & 15, i >> 8, (i >> 4) & 15), idAt(i)) << "cell " << i;
        sec.setState(3, 4, 5, 9);
        sec.setState(3, 4, 6, 0);
        EXPECT_EQ(int(sec.getState(3, 4, 5)), 9);
        EXPECT_EQ(int(sec.getState(3, 4, 6)), 0);
        for (int i = 0; i < ChunkSection::VOL; ++i)
            sec.set(i & 15, i >> 8, (i >> 4) & 15, BlockId::Air);
        EXPECT_EQ(form(sec), "empty pal=0 nonAir=0 states=1") << "before compacting";
        sec.compact();
        EXPECT_EQ(form(sec), "empty pal=0 nonAir=0 states=1");
        EXPECT_EQ(form(ChunkSection(sec)), "empty pal=0 nonAir=0 states=1");
    }
    // The same through raw ids: uniform, mixed (palette in order of first
    // appearance) and all air.
    std::vector<uint16_t> raw(ChunkSection::VOL, static_cast<uint16_t>(BlockId::Sand));
    ChunkSection fromRaw;
    fromRaw.setBlocksFromRaw(raw.data());
    EXPECT_EQ(form(fromRaw), "uniform pal=1 nonAir=4096 states=0");
    raw[4095] = static_cast<uint16_t>(BlockId::Air);
    raw[0] = static_cast<uint16_t>(BlockId::Stone);
    fromRaw.setBlocksFromRaw(raw.data());
    EXPECT_EQ(form(fromRaw), "indexed pal=3 nonAir=4095 states=0");
    EXPECT_EQ(fromRaw.get(0, 0, 0), BlockId::Stone);
    EXPECT_EQ(fromRaw.get(1, 0, 0), BlockId::Sand);
    EXPECT_EQ(fromRaw.get(15, 15, 15), BlockId::Air);
    std::fill(raw.begin(), raw.end(), uint16_t{0});
    fromRaw.setBlocksFromRaw(raw.data());
    EXPECT_EQ(form(fromRaw), "empty pal=0 nonAir=0 states=0");
    // Light fills need no arrays; one cell written makes one.
    ChunkSection lit;
    lit.fillSky(7);
    lit.fillBlockLight(3);
    EXPECT_EQ(int(lit.getSky(1, 2, 3)), 7);
    EXPECT_EQ(int(lit.getBlockLight(1, 2, 3)), 3);
    EXPECT_EQ(lit.skyLight, nullptr);
    EXPECT_EQ(lit.blockLight, nullptr);
    lit.setSky(1, 2, 3, 12);
    lit.setBlockLight(4, 5, 6, 9);
    EXPECT_EQ(int(lit.getSky(1, 2, 3)), 12);
    EXPECT_EQ(int(lit.getSky(0, 0, 0)), 7);
    EXPECT_EQ(int(lit.getBlockLight(4, 5, 6)), 9);
    EXPECT_EQ(int(lit.getBlockLight(0, 0, 0)), 3);
    // A column's height is one above its highest non-air cell: tops at the
    // bottom, at section edges and at the top, over a dirt layer at 40 in a
    // compacted (uniform) section.
    Chunk c({0, 0});
    const int tops[] = {0, 1, 15, 16, 17, 31, 32, 100, 254, 255};
    for (int x = 0; x < 10; ++x)
        c.setBlock(x, tops[x], 0, x % 2 ? BlockId::TorchLit : BlockId::Glass);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            c.setBlock(x, 40, z, BlockId::Dirt);
    c.section(2).compact();
    c.computeHeightmap();
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(int(c.height(x, 0)), x < 10 ? std::max(tops[x], 40) + 1 : 41) << "column " << x;
    EXPECT_EQ(int(c.height(5, 5)), 41);
    EXPECT_EQ(c.getBlock(0, -1, 0), BlockId::Air);
    EXPECT_EQ(c.getBlock(0, 256, 0), BlockId::Air);
    EXPECT_EQ(int(c.getBlockState(0, 256, 0)), 0);
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, WalkingOnAdhesionRoundARoomAndAPillarRecord)
{
    // A stone room coated inside on every face, with a coated pillar whose
    // outer corners the walker has to turn.
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    const BlockId adhesion = static_cast<BlockId>(kFirstGelBlockId + static_cast<int>(GelKind::Adhesion));
    auto solidAt = [](int x, int y, int z) {
        const bool shell = x == 0 || x == 12 || y == 60 || y == 72 || z == 0 || z == 12;
        const bool pillar = x >= 5 && x <= 7 && z >= 5 && z <= 7 && y <= 64;
        return shell || pillar;
    };
    for (int y = 60; y <= 72; ++y)
        for (int z = 0; z <= 12; ++z)
            for (int x = 0; x <= 12; ++x)
                if (solidAt(x, y, z))
                    w->setBlock(x, y, z, BlockId::Stone);
    const glm::ivec3 dirs[] = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int y = 61; y <= 71; ++y)
        for (int z = 1; z <= 11; ++z)
            for (int x = 1; x <= 11; ++x) {
                if (solidAt(x, y, z))
                    continue;
                for (const glm::ivec3& d : dirs) {
                    if (solidAt(x + d.x, y + d.y, z + d.z)) {
                        w->setBlockWithState(x, y, z, adhesion, gelStateForDir(d));
                        break;
                    }
                }
            }
    const glm::vec3 body{0.6f, 1.8f, 0.6f};
    struct Script {
        const char* name;
        glm::vec3 start;
        glm::vec3 wish;
        int jumpAt;
    };
    const Script scripts[] = {
        {"east", {2.5f, 61.0f, 2.5f}, {1, 0, 0}, -1},
        {"climb", {2.5f, 61.0f, 2.5f}, {0.6f, 0.8f, 0}, -1},
        {"west", {9.5f, 61.0f, 9.5f}, {-0.6f, 0.8f, 0}, -1},
        {"north", {9.5f, 61.0f, 9.5f}, {0, 0.8f, -0.6f}, -1},
        {"south", {2.5f, 61.0f, 2.5f}, {0, 0.8f, 0.6f}, -1},
        {"pillar", {2.5f, 61.0f, 6.5f}, {0.8f, 0.6f, 0}, -1},
        {"round", {6.5f, 65.0f, 6.5f}, {0.6f, -0.8f, 0.1f}, -1},
        {"diag", {2.5f, 61.0f, 2.5f}, {0.5f, 0.5f, 0.7071f}, -1},
        {"jump", {2.5f, 61.0f, 2.5f}, {0.6f, 0.8f, 0}, 12},
        {"still", {2.5f, 61.0f, 2.5f}, {0, 0, 0}, 3},
    };
    std::ostringstream os;
    for (const Script& sc : scripts) {
        gelwalk::State st;
        st.pos = sc.start;
        st.walking = true;
        os << sc.name << " grip=" << gelwalk::grip(*w, st.pos, st.up, 0.3f)
           << " take=" << vecText(gelwalk::wallToTake(*w, st.pos, body, sc.wish)) << "\n";
        for (int i = 1; i <= 90; ++i) {
            st = gelwalk::step(*w, st, sc.wish, i == sc.jumpAt, 4.3f, 0.05f, body);
            if (i % 6 == 0)
                os << "  " << i << " " << vecText(st.pos) << " up " << vecText(st.up) << " v " << vecText(st.vel)
                   << " " << st.walking << "\n";
        }
    }
    os << "faces " << gelwalk::coatedFace(*w, {0, 65, 6}, {1, 0, 0}) << gelwalk::coatedFace(*w, {12, 65, 6}, {-1, 0, 0})
       << gelwalk::coatedFace(*w, {6, 72, 6}, {0, -1, 0}) << gelwalk::coatedFace(*w, {6, 64, 6}, {0, 1, 0})
       << gelwalk::coatedFace(*w, {6, 65, 6}, {0, 1, 0}) << "\n";
    testsupport::expectMatchesRecord("gel_walk_room", os.str());
}

// A change detector: the output is held against the kept record, not a rule.
TEST_F(BlocksInAWorld, RelightsOfEachRadiusPlaceholdersAndTheHeightEndsRecord)
{
    std::unique_ptr<World> ref = buildLightScene();
    lightFromScratch(*ref);
    std::ostringstream os;
    // The centre relit alone, with its ring, and with two rings, from scratch.
    for (int radius : {0, 1, 2}) {
        std::unique_ptr<World> w = buildLightScene();
        for (ChunkPos p : w->loadedKeys())
            Lighting::computeChunk(*w->getChunk(p));
        Lighting::computeRegion(*w, {0, 0}, radius);
        os << "region r" << radius << " " << lightDifferences(*w, *ref) << "\n";
        std::unique_ptr<World> st = buildLightScene();
        for (ChunkPos p : st->loadedKeys())
            Lighting::computeChunk(*st->getChunk(p));
        Lighting::stitchBorders(*st, {0, 0}, radius);
        os << "stitch r" << radius << " " << lightDifferences(*st, *ref) << "\n";
    }
    // A neighbour still below Generated takes no light and gives none; it is
    // left as it was.
    {
        std::unique_ptr<World> w = buildLightScene();
        w->getChunk({1, 0})->setState(Chunk::State::Empty);
        for (ChunkPos p : w->loadedKeys())
            Lighting::computeChunk(*w->getChunk(p));
        w->getChunk({1, 0})->setState(Chunk::State::Empty);
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx)
                Lighting::stitchBorders(*w, {cx, cz}, 1);
        os << "placeholder state " << int(w->getChunk({1, 0})->state()) << " centre "
           << int(w->getChunk({0, 0})->state()) << "\n"
           << lightWindow(*w, 62, 62);
    }
    // Edits at the top and bottom of the world, and past them.
    {
        std::unique_ptr<World> w = buildLightScene();
        lightFromScratch(*w);
        for (int y : {255, 254, 0, 1, -1, 256}) {
            const BlockId old = w->getBlock(4, y, 4);
            const BlockId now = y % 2 ? BlockId::Lumenite : BlockId::Stone;
            w->setBlock(4, y, 4, now);
            Lighting::editLight(*w, 4, y, 4, old, now);
            os << "edit y" << y << " " << int(w->getSky(4, y - 1, 4)) << int(w->getSky(5, y, 4)) << " "
               << int(w->getBlockLight(5, y, 4)) << int(w->getBlockLight(4, y + 1, 4)) << "\n";
        }
        // The top cells opened again take the sky from above the world.
        for (int y : {255, 254}) {
            const BlockId old = w->getBlock(4, y, 4);
            w->setBlock(4, y, 4, BlockId::Air);
            Lighting::editLight(*w, 4, y, 4, old, BlockId::Air);
            os << "open y" << y << " " << int(w->getSky(4, y, 4)) << int(w->getSky(4, y - 1, 4)) << " "
               << int(w->getBlockLight(4, y, 4)) << "\n";
        }
        // An edit in a chunk that is not loaded changes nothing.
        Lighting::editLight(*w, 400, 70, 400, BlockId::Air, BlockId::TorchLit);
        os << "unloaded " << int(w->getBlockLight(400, 70, 400)) << "\n";
        // Swapping blocks of the same light changes nothing either.
        Lighting::editLight(*w, 8, 63, 8, BlockId::TorchLit, BlockId::TorchLit);
        os << "same " << int(w->getBlockLight(8, 63, 8)) << "\n";
    }
    const bool was = Lighting::incrementalEnabled();
    Lighting::setIncremental(false);
    os << "incremental " << Lighting::incrementalEnabled();
    Lighting::setIncremental(true);
    os << Lighting::incrementalEnabled();
    ::setenv("TEVAK2_FULL_RELIGHT", "1", 1);
    Lighting::applyEnvironment();
    os << Lighting::incrementalEnabled();
    ::unsetenv("TEVAK2_FULL_RELIGHT");
    Lighting::setIncremental(true);
    Lighting::applyEnvironment();
    os << Lighting::incrementalEnabled() << "\n";
    Lighting::setIncremental(was);
    testsupport::expectMatchesRecord("light_relights_and_ends", os.str());
}

} // namespace tevak2::blockworld
