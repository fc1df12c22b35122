/*
 * Checks Lighting on small hand-built chunks and worlds with the expected levels written out, then
 * on random terrain where a full relight is the reference. Tests place blocks first and light them
 * afterwards: computeChunk lights one chunk by itself, stitchBorders and computeRegion join
 * neighbours, and editLight follows a single block change that is already in place. Chunks are
 * shared between a World and the test, so a test can edit or inspect the same object the world
 * lights. Mesh marks are cleared between setup and the call under test where a test asks which
 * chunks that call touched. Later tests run lighting beside snapshot readers, on several threads,
 * and through the mesher.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// Fills the block table once, before the first test of the suite. Opacity and emission come from
// that table, so tests in this file need TEST_F with this fixture.
class LightingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

// Takes chunk-local cells with both corners included, so y 90 to 100 is eleven cells. Later boxes
// overwrite earlier ones, which is how the tests carve shafts and caves out of solid stone.
void fillBox(Chunk& c, int x0, int y0, int z0, int x1, int y1, int z1, BlockId id)
{
    for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                c.setBlock(x, y, z, id);
}

// The returned pointer and the world refer to the same chunk, so blocks set through it are seen by
// world calls. No light is computed here; callers run computeChunk once the blocks are in.
std::shared_ptr<Chunk> addChunk(World& w, ChunkPos pos)
{
    auto c = std::make_shared<Chunk>(pos);
    w.insertChunk(c);
    return c;
}

// Compares light by value and not by storage: a null array stands for a whole section at its fill
// level, so an array holding 15 in each cell equals no array with a fill of 15. Tests that care
// about storage check the pointers themselves.
bool sectionLightEqual(const ChunkSection& a, const ChunkSection& b)
{
    auto same = [](const uint8_t* arrA, uint8_t fillA, const uint8_t* arrB, uint8_t fillB) {
        if (!arrA && !arrB)
            return fillA == fillB;
        for (int i = 0; i < ChunkSection::VOL; ++i) {
            if ((arrA ? arrA[i] : fillA) != (arrB ? arrB[i] : fillB))
                return false;
        }
        return true;
    };
    return same(a.skyLight.get(), a.skyFill, b.skyLight.get(), b.skyFill) &&
           same(a.blockLight.get(), a.blkFill, b.blockLight.get(), b.blkFill);
}

// First differing cell of two chunks' light, or empty when they agree.
std::string lightDiff(const Chunk& a, const Chunk& b)
{
    for (int y = 0; y < 256; ++y) {
        // At the first row of a section, equal light lets the scan jump the whole section. Adding
        // 15 leaves the last step to the loop: y 32 becomes 47, then 48.
        if ((y & 15) == 0 && sectionLightEqual(a.section(y >> 4), b.section(y >> 4))) {
            y += 15;
            continue;
        }
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                if (a.getSky(x, y, z) != b.getSky(x, y, z) || a.getBlockLight(x, y, z) != b.getBlockLight(x, y, z)) {
                    std::ostringstream s;
                    s << "chunk (" << a.pos().x << "," << a.pos().z << ") cell (" << x << "," << y << "," << z
                      << "): sky " << int(a.getSky(x, y, z)) << " vs " << int(b.getSky(x, y, z)) << ", block "
                      << int(a.getBlockLight(x, y, z)) << " vs " << int(b.getBlockLight(x, y, z));
                    return s.str();
                }
            }
        }
    }
    // Callers compare the result with an empty string, so a mismatch prints the cell and both
    // levels as the failure text.
    return {};
}

// Setup may leave marks behind. After this call a set mark comes from whatever the test does next.
void clearMeshMarks(World& w)
{
    for (ChunkPos p : w.loadedKeys())
        w.getChunk(p)->setMeshDirty(false);
}

} // namespace

TEST_F(LightingTest, ComputeChunkSkyRules)
{
    // Open chunk: full sky everywhere, stored as uniform sections.
    {
        Chunk c({0, 0});
        Lighting::computeChunk(c);
        // computeChunk moves a fresh chunk to Stitched by itself, with no neighbour involved.
        EXPECT_EQ(c.state(), Chunk::State::Stitched);
        for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
            EXPECT_FALSE(c.section(s).skyLight) << s;
            EXPECT_EQ(c.section(s).skyFill, 15) << s;
            EXPECT_FALSE(c.section(s).blockLight) << s;
            EXPECT_EQ(c.section(s).blkFill, 0) << s;
        }
    }
    // Sky enters a closed rock through a shaft, turns sideways as 14 and then
    // loses one level per step downward too.
    {
        Chunk c({0, 0});
        fillBox(c, 0, 0, 0, 15, 100, 15, BlockId::Stone);
        fillBox(c, 8, 90, 8, 8, 100, 8, BlockId::Air);
        // This lower shaft meets the first one only at y 90, so sky light has a single way in. It
        // arrives as 14 and the levels follow 14 - (90 - y): 9 at y 85 and 4 at y 80.
        fillBox(c, 9, 80, 8, 9, 90, 8, BlockId::Air);
        Lighting::computeChunk(c);
        EXPECT_EQ(c.getSky(8, 90, 8), 15);
        EXPECT_EQ(c.getSky(9, 90, 8), 14);
        EXPECT_EQ(c.getSky(9, 89, 8), 13);
        EXPECT_EQ(c.getSky(9, 85, 8), 9);
        EXPECT_EQ(c.getSky(9, 80, 8), 4);
        EXPECT_EQ(c.getSky(8, 89, 8), 0);
    }
    // Water, glass and leaves let 15 fall straight through.
    for (BlockId id : {BlockId::Water, BlockId::Glass, BlockId::LeavesOak}) {
        Chunk c({0, 0});
        fillBox(c, 0, 0, 0, 15, 60, 15, BlockId::Stone);
        // The layer is 20 cells deep, so a loss of even one level per cell would leave far less
        // than 15 at y 61.
        fillBox(c, 0, 61, 0, 15, 80, 15, id);
        Lighting::computeChunk(c);
        EXPECT_EQ(c.getSky(5, 61, 5), 15) << static_cast<int>(id);
        EXPECT_EQ(c.getSky(5, 60, 5), 0) << static_cast<int>(id);
    }
    // An opaque top cell shades its column; a closed top layer darkens all below.
    {
        Chunk c({0, 0});
        c.setBlock(3, 255, 3, BlockId::Stone);
        Lighting::computeChunk(c);
        EXPECT_EQ(c.getSky(3, 255, 3), 0);
        // The cell under the stone gets nothing from above but touches open columns holding 15,
        // hence 14.
        EXPECT_EQ(c.getSky(3, 254, 3), 14);
        EXPECT_EQ(c.getSky(4, 254, 3), 15);
        fillBox(c, 0, 255, 0, 15, 255, 15, BlockId::Stone);
        // The same chunk is lit a second time, so the 14 and 15 from the first pass must be
        // replaced and not merely raised.
        Lighting::computeChunk(c);
        EXPECT_EQ(c.getSky(3, 254, 3), 0);
        EXPECT_EQ(c.getSky(0, 0, 0), 0);
    }
}

TEST_F(LightingTest, ComputeChunkBlockLight)
{
    // Expected levels at the emitter, one step away and two steps away. Light moves through faces
    // only, so a diagonal neighbour counts as two steps, the same as two cells in a straight line.
    struct Case {
        BlockId emitter;
        int self;
        int next;
        int second;
    };
    const Case cases[] = {
        {BlockId::TorchLit, 14, 13, 12},
        {BlockId::Lumenite, 15, 14, 13},   // opaque, yet lights its neighbours
        {BlockId::Lava, 15, 14, 13},
        {BlockId::AdhesionGel, 2, 1, 0},
    };
    for (const Case& k : cases) {
        Chunk c({0, 0});
        c.setBlock(8, 100, 8, k.emitter);
        Lighting::computeChunk(c);
        SCOPED_TRACE(static_cast<int>(k.emitter));
        EXPECT_EQ(c.getBlockLight(8, 100, 8), k.self);
        EXPECT_EQ(c.getBlockLight(7, 100, 8), k.next);
        EXPECT_EQ(c.getBlockLight(8, 101, 8), k.next);
        EXPECT_EQ(c.getBlockLight(8, 99, 8), k.next);
        EXPECT_EQ(c.getBlockLight(8, 100, 10), k.second);
        EXPECT_EQ(c.getBlockLight(9, 101, 8), k.second);
    }
    // A wall stops light: behind one stone the torch's light has to go around.
    Chunk c({0, 0});
    fillBox(c, 0, 0, 0, 15, 120, 15, BlockId::Stone);
    // A tunnel one cell wide with rock on all sides. The stone put at x 5 therefore leaves no way
    // round, and x 6 stays at 0 although it is only two cells from the torch.
    fillBox(c, 1, 100, 8, 14, 100, 8, BlockId::Air);
    c.setBlock(4, 100, 8, BlockId::TorchLit);
    c.setBlock(5, 100, 8, BlockId::Stone);
    Lighting::computeChunk(c);
    EXPECT_EQ(c.getBlockLight(3, 100, 8), 13);
    EXPECT_EQ(c.getBlockLight(5, 100, 8), 0);
    EXPECT_EQ(c.getBlockLight(6, 100, 8), 0);
}

TEST_F(LightingTest, ComputeChunkStorage)
{
    Chunk c({0, 0});
    c.setBlock(8, 100, 8, BlockId::TorchLit);
    Lighting::computeChunk(c);
    // Cell y 100 lies in section 6, which covers y 96 to 111. Section 2 ends at y 47, far beyond
    // the torch's 14 levels, so it needs no array; sky light in section 6 is still even throughout
    // and needs none either.
    ASSERT_TRUE(c.section(6).blockLight);
    EXPECT_FALSE(c.section(2).blockLight);
    EXPECT_FALSE(c.section(6).skyLight);

    // Once the section is uniform again its array goes.
    c.setBlock(8, 100, 8, BlockId::Air);
    Lighting::computeChunk(c);
    EXPECT_FALSE(c.section(6).blockLight);
    EXPECT_EQ(c.section(6).blkFill, 0);

    // A section holding more ids than one-byte indices can address.
    Chunk wide({0, 0});
    // Spreads ids 1 to 300 over section 1 without reusing a cell: x takes the low four bits of i,
    // z the next four, and y moves up after 256. So i 255 lands at (15, 16, 15) and i 256 at (0,
    // 17, 0), leaving y 24 free for the torch.
    for (int i = 0; i < 300; ++i)
        wide.setBlock(i & 15, 16 + (i >> 8), (i >> 4) & 15, static_cast<BlockId>(1 + i));
    wide.setBlock(8, 24, 8, BlockId::TorchLit);
    // Stops the test if the section did not switch to wide indices, since the light checks below
    // would then say nothing about them.
    ASSERT_TRUE(wide.section(1).wide);
    Lighting::computeChunk(wide);
    EXPECT_EQ(wide.getBlockLight(8, 24, 8), 14);
    EXPECT_EQ(wide.getBlockLight(9, 24, 8), 13);
}

TEST_F(LightingTest, StitchCarriesLightEitherWay)
{
    // The torch stands at world x 15, the last column of the chunk at (0, 0), so its 14 becomes 13
    // on crossing to x 16. With radius 0 only the chunk at the centre receives light: centred on
    // (1, 0) gives 13, centred on (0, 0) leaves the neighbour at 0.
    struct Case {
        ChunkPos at;
        int radius;
        int intoB;  // block light at world (16, 40, 8) afterwards
    };
    // Radius 0 seeds inward only; the other radii exchange both ways.
    const Case cases[] = {{{0, 0}, 1, 13}, {{1, 0}, 1, 13}, {{0, 0}, 2, 13}, {{1, 0}, 0, 13}, {{0, 0}, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "at " << k.at.x << " radius " << k.radius);
        World w;
        auto a = addChunk(w, {0, 0});
        auto b = addChunk(w, {1, 0});
        auto west = addChunk(w, {-1, 0});
        a->setBlock(15, 40, 8, BlockId::TorchLit);
        // Each chunk is lit alone first, so the neighbour's cells beside the torch are still 0
        // when the stitch begins.
        for (auto* c : {a.get(), b.get(), west.get()})
            Lighting::computeChunk(*c);
        clearMeshMarks(w);
        Lighting::stitchBorders(w, k.at, k.radius);
        EXPECT_EQ(w.getBlockLight(16, 40, 8), k.intoB);
        EXPECT_EQ(w.getBlockLight(17, 40, 8), k.intoB ? k.intoB - 1 : 0);
        // A stitch marks a chunk only when its light changed. The west chunk starts 16 steps from
        // the torch, out of reach of level 14, and must stay unmarked even when it is inside the
        // radius.
        EXPECT_EQ(b->meshDirty(), k.intoB != 0);
        EXPECT_FALSE(west->meshDirty());
        // Positions around the three chunks are empty, and stitching must not create chunks there.
        EXPECT_EQ(w.loadedCount(), 3u);
    }
}

TEST_F(LightingTest, StitchCrossesUniformSections)
{
    World w;
    // Centre: a dark hall under a roof at y 200; west of it open sky.
    auto centre = addChunk(w, {0, 0});
    auto west = addChunk(w, {-1, 0});
    fillBox(*centre, 0, 0, 0, 15, 100, 15, BlockId::Stone);
    fillBox(*centre, 0, 200, 0, 15, 200, 15, BlockId::Stone);
    Lighting::computeChunk(*centre);
    Lighting::computeChunk(*west);
    // Section 9 covers y 144 to 159, wholly inside the hall, so it is stored as one level of 0
    // beside a neighbour stored as one level of 15. The stitch has to notice the difference and
    // create an array where none existed.
    ASSERT_FALSE(centre->section(9).skyLight);
    ASSERT_EQ(centre->section(9).skyFill, 0);

    Lighting::stitchBorders(w, {0, 0}, 1);
    // Light enters at x 0 as 14 and loses one per cell: 14 - 13 leaves 1 at x 13, and x 14 gets
    // nothing. The brighter side keeps its 15.
    EXPECT_EQ(w.getSky(0, 150, 8), 14);
    EXPECT_EQ(w.getSky(13, 150, 8), 1);
    EXPECT_EQ(w.getSky(14, 150, 8), 0);
    EXPECT_EQ(w.getSky(0, 100, 8), 0);
    EXPECT_EQ(w.getSky(-1, 150, 8), 15);
}

TEST_F(LightingTest, ComputeRegionMarksAndClears)
{
    // An unloaded centre: nothing changes, nothing is marked.
    {
        // The loaded chunk at (1, 0) is within radius 1, yet with no chunk at the centre the call
        // must leave it untouched and create nothing.
        World w;
        auto a = addChunk(w, {1, 0});
        Lighting::computeChunk(*a);
        clearMeshMarks(w);
        Lighting::computeRegion(w, {0, 0}, 1);
        EXPECT_FALSE(a->meshDirty());
        EXPECT_EQ(w.loadedCount(), 1u);
    }
    // Removing a torch beside a border clears its light next door and marks all nine.
    World w;
    for (int z = -1; z <= 1; ++z)
        for (int x = -1; x <= 1; ++x)
            Lighting::computeChunk(*addChunk(w, {x, z}));
    w.setBlock(15, 40, 8, BlockId::TorchLit);
    Lighting::computeRegion(w, {0, 0}, 1);
    EXPECT_EQ(w.getBlockLight(16, 40, 8), 13);
    clearMeshMarks(w);
    w.setBlock(15, 40, 8, BlockId::Air);
    // The old 13 is still stored in the chunk at (1, 0), which holds no source of its own. The
    // relight has to drop it as well as the light in the edited chunk.
    Lighting::computeRegion(w, {0, 0}, 1);
    EXPECT_EQ(w.getBlockLight(16, 40, 8), 0);
    EXPECT_EQ(w.getBlockLight(15, 40, 8), 0);
    // The chunk at (-1, -1) lies beyond the torch's reach and is marked too: a region relight
    // marks the chunks it covers, not just those whose light changed.
    for (ChunkPos p : w.loadedKeys())
        EXPECT_TRUE(w.getChunk(p)->meshDirty()) << p.x << "," << p.z;
}

// A placeholder that an edit made ahead of the generator has default light and
// no terrain: stitching ignores it, and relights leave it to the generator.
TEST_F(LightingTest, PlaceholdersGiveNoLightAndStayUngenerated)
{
    World w;
    auto rock = addChunk(w, {1, 0});
    fillBox(*rock, 0, 0, 0, 15, 100, 15, BlockId::Stone);
    rock->setBlock(0, 50, 8, BlockId::Air); // a cave cell on its west border
    Lighting::computeChunk(*rock);
    // computeChunk left the chunk Stitched. Setting it back to Generated makes the later change to
    // Stitched visible.
    rock->setState(Chunk::State::Generated);
    // Writing into the unloaded chunk (0, 0) creates it in state Empty, with this glass as its
    // only block.
    w.setBlock(8, 200, 8, BlockId::Glass);
    const std::shared_ptr<Chunk> placeholder = w.getChunk({0, 0});
    ASSERT_EQ(placeholder->state(), Chunk::State::Empty);

    // The cave cell, world (16, 50, 8), touches the placeholder's face, so light taken from there
    // would show as more than 0. The stitch runs once with the placeholder as neighbour and once
    // with it as centre.
    Lighting::stitchBorders(w, {1, 0}, 1);
    EXPECT_EQ(w.getSky(16, 50, 8), 0);
    Lighting::stitchBorders(w, {0, 0}, 1);
    EXPECT_EQ(w.getSky(16, 50, 8), 0);

    // Relit, the placeholder keeps its state; a generated chunk becomes Stitched.
    w.setBlock(8, 100, 8, BlockId::TorchLit);
    Lighting::computeRegion(w, {0, 0}, 2);
    EXPECT_EQ(w.getBlockLight(8, 100, 8), 14);
    EXPECT_EQ(placeholder->state(), Chunk::State::Empty);
    EXPECT_EQ(rock->state(), Chunk::State::Stitched);
    // The queue must follow the same rule as the direct call: the relight is carried out and
    // counted, yet the state stays Empty.
    w.queueRelight({0, 0});
    EXPECT_EQ(w.processRelights(1), 1);
    EXPECT_EQ(placeholder->state(), Chunk::State::Empty);
}

TEST_F(LightingTest, EditLightWorldForm)
{
    World w;
    for (int z = -1; z <= 1; ++z) {
        for (int x = -1; x <= 1; ++x) {
            auto c = addChunk(w, {x, z});
            fillBox(*c, 0, 0, 0, 15, 60, 15, BlockId::Stone);
            Lighting::computeChunk(*c);
        }
    }
    // Order matters: the old id is read before setBlock replaces it, and editLight runs on a world
    // that already holds the new block, comparing the two ids to decide what to do.
    auto edit = [&](int x, int y, int z, BlockId id) {
        const BlockId old = w.getBlock(x, y, z);
        w.setBlock(x, y, z, id);
        Lighting::editLight(w, x, y, z, old, id);
    };

    // Same opacity and emission: nothing to do, nothing marked.
    clearMeshMarks(w);
    w.setBlock(5, 60, 5, BlockId::Dirt);
    // Drops any mark made by setBlock itself, so that a mark found below can come only from
    // editLight.
    w.getChunk({0, 0})->setMeshDirty(false);
    Lighting::editLight(w, 5, 60, 5, BlockId::Stone, BlockId::Dirt);
    for (ChunkPos p : w.loadedKeys())
        EXPECT_FALSE(w.getChunk(p)->meshDirty()) << p.x << "," << p.z;

    // A block in the open shades its column, which then takes 14 from the sides.
    edit(8, 100, 8, BlockId::Stone);
    // Each cell of the shaded column has open neighbours at 15, so it is 14 all the way down and
    // does not fade with depth.
    EXPECT_EQ(w.getSky(8, 99, 8), 14);
    EXPECT_EQ(w.getSky(8, 61, 8), 14);
    edit(8, 100, 8, BlockId::Air);
    EXPECT_EQ(w.getSky(8, 99, 8), 15);
    EXPECT_EQ(w.getSky(8, 61, 8), 15);

    // The top cell: closing and reopening it restores the full column.
    edit(8, 255, 8, BlockId::Stone);
    EXPECT_EQ(w.getSky(8, 254, 8), 14);
    edit(8, 255, 8, BlockId::Air);
    EXPECT_EQ(w.getSky(8, 255, 8), 15);
    EXPECT_EQ(w.getSky(8, 61, 8), 15);

    // Two torches: removing one keeps the other's light, also across the border.
    edit(15, 70, 8, BlockId::TorchLit);
    edit(14, 70, 8, BlockId::TorchLit);
    EXPECT_EQ(w.getBlockLight(16, 70, 8), 13);
    clearMeshMarks(w);
    // Both torches light these cells, so the removal has to clear the light of the one at x 15 and
    // then let the other refill it: 13 at x 15 and 12 at x 16 instead of 13.
    edit(15, 70, 8, BlockId::Air);
    EXPECT_EQ(w.getBlockLight(14, 70, 8), 14);
    EXPECT_EQ(w.getBlockLight(15, 70, 8), 13);
    EXPECT_EQ(w.getBlockLight(16, 70, 8), 12);
    // The east chunk dropped by a level and needs a new mesh. World x -1 is 15 steps from the
    // nearer torch and was 0 before and after, so the west chunk stays unmarked.
    EXPECT_TRUE(w.getChunk({1, 0})->meshDirty());
    EXPECT_FALSE(w.getChunk({-1, 0})->meshDirty());
    edit(14, 70, 8, BlockId::Air);
    EXPECT_EQ(w.getBlockLight(16, 70, 8), 0);

    // A torch in the light of a brighter source gets its own level back.
    edit(-8, 70, 8, BlockId::Lumenite);
    edit(-7, 70, 8, BlockId::TorchLit);
    EXPECT_EQ(w.getBlockLight(-7, 70, 8), 14);
    edit(-8, 70, 8, BlockId::Air);
    EXPECT_EQ(w.getBlockLight(-7, 70, 8), 14);
    EXPECT_EQ(w.getBlockLight(-6, 70, 8), 13);
    EXPECT_EQ(w.getBlockLight(-8, 70, 8), 13);
}

TEST_F(LightingTest, EditLightBesideMissingChunks)
{
    World w;
    auto c = addChunk(w, {0, 0});
    Lighting::computeChunk(*c);
    // World x 16 belongs to a chunk that is not loaded. Light going that way is dropped, while the
    // loaded side still gets 14 and 13.
    w.setBlock(15, 100, 8, BlockId::TorchLit);
    Lighting::editLight(w, 15, 100, 8, BlockId::Air, BlockId::TorchLit);
    EXPECT_EQ(w.getBlockLight(15, 100, 8), 14);
    EXPECT_EQ(w.getBlockLight(14, 100, 8), 13);
    EXPECT_EQ(w.loadedCount(), 1u);

    // An unloaded edited chunk: nothing is done or created.
    Lighting::editLight(w, 100, 100, 100, BlockId::Air, BlockId::TorchLit);
    EXPECT_EQ(w.loadedCount(), 1u);
}

TEST_F(LightingTest, EditLightChunkFormReportsBorder)
{
    // The expected return value is true when light changed in a border cell, or when a border cell
    // changed opacity even though no light moved, because light next door may now pass or be
    // blocked there.
    struct Case {
        const char* what;
        bool rock;  // all stone with a one-cell cavity at the edit, else open air
        int x, y, z;
        BlockId from, to;
        bool border;
    };
    const Case cases[] = {
        {"opacity change at x 0, no light moves", true, 0, 50, 8, BlockId::Stone, BlockId::Glass, true},
        {"opacity change at z 15, no light moves", true, 8, 50, 15, BlockId::Stone, BlockId::Glass, true},
        {"opacity change inside, no light moves", true, 8, 50, 8, BlockId::Stone, BlockId::Glass, false},
        {"no property change at x 0", true, 0, 50, 8, BlockId::Stone, BlockId::Dirt, false},
        {"enclosed torch inside", true, 8, 50, 8, BlockId::Stone, BlockId::TorchLit, false},
        {"torch whose light reaches x 0", false, 8, 100, 8, BlockId::Air, BlockId::TorchLit, true},
        {"stone in the open, shadow inside", false, 8, 100, 8, BlockId::Air, BlockId::Stone, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Both chunks stand outside a world and get the same blocks and the same first light.
        // After the block change, one is updated by editLight and the other computed afresh, and
        // the two must agree in each cell.
        Chunk c({3, 3});
        Chunk full({3, 3});
        for (Chunk* ch : {&c, &full}) {
            if (k.rock)
                fillBox(*ch, 0, 0, 0, 15, 120, 15, BlockId::Stone);
            ch->setBlock(k.x, k.y, k.z, k.from);
            Lighting::computeChunk(*ch);
            ch->setBlock(k.x, k.y, k.z, k.to);
        }
        EXPECT_EQ(Lighting::editLight(c, k.x, k.y, k.z, k.from, k.to), k.border);
        Lighting::computeChunk(full);
        EXPECT_EQ(lightDiff(c, full), "");
    }
}

TEST_F(LightingTest, EditLightCreatesArraysFromFills)
{
    Chunk c({0, 0});
    Lighting::computeChunk(c);
    ASSERT_FALSE(c.section(6).blockLight);
    c.setBlock(8, 100, 8, BlockId::TorchLit);
    Lighting::editLight(c, 8, 100, 8, BlockId::Air, BlockId::TorchLit);
    ASSERT_TRUE(c.section(6).blockLight);
    EXPECT_EQ(c.getBlockLight(8, 100, 8), 14);
    // This cell is in the torch's section but 8 + 4 + 8 = 20 steps away. It must still read 0, so
    // a new array has to start from the old fill level.
    EXPECT_EQ(c.getBlockLight(0, 96, 0), 0);
    EXPECT_FALSE(c.section(0).blockLight);
}

TEST_F(LightingTest, IncrementalSwitchAndEnvironment)
{
    // The switch is shared by the whole process and other tests rely on it being on, so this test
    // turns it back on after each change.
    ASSERT_TRUE(Lighting::incrementalEnabled());
    Lighting::setIncremental(false);
    EXPECT_FALSE(Lighting::incrementalEnabled());
    Lighting::setIncremental(true);

    unsetenv("TEVAK2_FULL_RELIGHT");
    // With the variable unset, the call must neither change the switch nor print anything. The
    // capture has to begin before the call to catch its output.
    testing::internal::CaptureStderr();
    Lighting::applyEnvironment();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Lighting::incrementalEnabled());

    setenv("TEVAK2_FULL_RELIGHT", "", 1);
    testing::internal::CaptureStderr();
    Lighting::applyEnvironment();
    const std::string log = testing::internal::GetCapturedStderr();
    // Removed again at once, so that the setting does not reach later tests in the same process.
    unsetenv("TEVAK2_FULL_RELIGHT");
    EXPECT_FALSE(Lighting::incrementalEnabled());
    EXPECT_NE(log.find("incremental lighting disabled (TEVAK2_FULL_RELIGHT)"), std::string::npos) << log;
    Lighting::setIncremental(true);
}

namespace {

// A 3 x 3 chunk world with uneven ground, caves, pockets of glass and water,
// scattered lights and floating blocks in the top section.
void buildTerrain(World& w)
{
    // The generator restarts from a fixed seed on each call, so worlds built one after another
    // hold the same blocks and can be compared cell by cell.
    std::mt19937 rng(4242);
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = addChunk(w, {cx, cz});
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    // The ground ends between y 40 and 51. A cave runs from 8 to 3 cells below
                    // that, leaving three cells of cover over it.
                    const int top = 40 + static_cast<int>(rng() % 12);
                    fillBox(*c, x, 0, z, x, top, z, BlockId::Stone);
                    if (rng() % 6 == 0)
                        fillBox(*c, x, top - 8, z, x, top - 3, z, BlockId::Air);
                    if (rng() % 11 == 0)
                        c->setBlock(x, top, z, BlockId::Glass);
                    if (rng() % 17 == 0)
                        c->setBlock(x, top + 1, z, BlockId::Water);
                    if (rng() % 5 == 0)
                        c->setBlock(x, 250 + static_cast<int>(rng() % 6), z, BlockId::Stone);
                }
            }
            for (int t = 0; t < 4; ++t) {
                const BlockId lights[] = {BlockId::TorchLit, BlockId::Lumenite, BlockId::InfernoPortal,
                                          BlockId::CursedMemeBlock};
                // Lights land between y 30 and 59, so some are buried in rock and others hang in
                // the open, possibly on a chunk border.
                c->setBlock(static_cast<int>(rng() % 16), 30 + static_cast<int>(rng() % 30),
                            static_cast<int>(rng() % 16), lights[rng() % 4]);
            }
        }
    }
}

// Radius 2 recomputes every chunk of the world from its blocks and joins them.
void fullRelight(World& w)
{
    Lighting::computeRegion(w, {0, 0}, 2);
}

// Needs the nine chunks around (0, 0) loaded in both worlds, and returns the first difference it
// meets.
std::string worldDiff(const World& a, const World& b)
{
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            const std::string d = lightDiff(*a.getChunk({cx, cz}), *b.getChunk({cx, cz}));
            if (!d.empty())
                return d;
        }
    }
    return {};
}

} // namespace

// Every incremental edit, and every queued region relight, ends with exactly the
// light of a full relight of the whole world.
TEST_F(LightingTest, RandomEditsMatchFullRelight)
{
    // The three worlds receive the same edits and differ only in how light is updated: editLight,
    // a queued region relight, or a relight of everything as the reference.
    World incr;
    World queued;
    World ref;
    for (World* w : {&incr, &queued, &ref}) {
        buildTerrain(*w);
        fullRelight(*w);
    }
    // Checked before any edit, so that a later difference can be put down to an edit.
    ASSERT_EQ(worldDiff(incr, ref), "");

    // Air and stone are listed twice, so cells open and close more often than they take any other
    // block.
    const BlockId palette[] = {BlockId::Air,      BlockId::Air,          BlockId::Stone,
                               BlockId::Stone,    BlockId::Glass,        BlockId::Water,
                               BlockId::TorchLit, BlockId::Lumenite,     BlockId::Lava,
                               BlockId::AdhesionGel, BlockId::InfernoPortal, BlockId::CursedMemeBlock};
    std::mt19937 rng(777);
    int applied = 0;
    for (int attempt = 0; attempt < 160; ++attempt) {
        int x = static_cast<int>(rng() % 48) - 16;
        int z = static_cast<int>(rng() % 48) - 16;
        switch (rng() % 3) {
        // Clearing the low four bits gives the west edge of the chunk, below zero as well: x -5
        // becomes -16, and setting them gives the east edge, -1.
        case 0: x = (x & ~15) | ((rng() & 1) ? 15 : 0); break;  // on a chunk border
        case 1: z = (z & ~15) | ((rng() & 1) ? 15 : 0); break;
        default: break;
        }
        // Of ten bands, two edit y 252 to 255, one y 240 to 255, one y 0 to 15, and the other six
        // y 25 to 64, around the ground.
        const uint32_t band = rng() % 10;
        const int y = band < 2   ? 252 + static_cast<int>(rng() % 4)
                      : band < 3 ? 240 + static_cast<int>(rng() % 16)
                      : band < 4 ? static_cast<int>(rng() % 16)
                                 : 25 + static_cast<int>(rng() % 40);
        if (band < 2) {
            // A small patch across a chunk corner, so that top cells are closed
            // and reopened again.
            x = 14 + static_cast<int>(rng() % 4);
            z = 14 + static_cast<int>(rng() % 4);
        }
        const BlockId to = palette[rng() % std::size(palette)];
        // Reading one world is enough, since all three hold the same blocks at this point.
        const BlockId from = incr.getBlock(x, y, z);
        if (from == to)
            continue;
        ++applied;
        incr.setBlock(x, y, z, to);
        Lighting::editLight(incr, x, y, z, from, to);
        queued.setBlock(x, y, z, to);
        // The shift rounds down, so x -1 gives chunk -1, where dividing by 16 would give 0. Each
        // edit is processed before the next is queued, so one relight per call keeps up.
        queued.queueRelight({x >> 4, z >> 4});
        queued.processRelights(1);
        ref.setBlock(x, y, z, to);
        fullRelight(ref);

        const std::string di = worldDiff(incr, ref);
        // An assertion that ends the test: after a first mismatch, later edits would only repeat
        // its effects.
        ASSERT_EQ(di, "") << "incremental, edit " << applied << " at (" << x << "," << y << "," << z << ") "
                          << static_cast<int>(from) << " -> " << static_cast<int>(to);
        const std::string dq = worldDiff(queued, ref);
        ASSERT_EQ(dq, "") << "queued relight, edit " << applied << " at (" << x << "," << y << "," << z << ") "
                          << static_cast<int>(from) << " -> " << static_cast<int>(to);
    }
    // Attempts that pick the block already there are skipped, so this makes sure enough real edits
    // were compared.
    EXPECT_GT(applied, 100);
}

// Mesh workers copy chunks under shared locks while the main thread relights:
// they must never see a torch's light half applied or half removed.
TEST_F(LightingTest, SnapshotsNeverSeeHalfRelit)
{
    World w;
    for (int z = -1; z <= 1; ++z)
        for (int x = -1; x <= 1; ++x)
            Lighting::computeChunk(*addChunk(w, {x, z}));

    std::atomic<bool> stop{false};
    std::atomic<bool> checkPairs{true};
    std::atomic<int> snapshots{0};
    std::atomic<int> torn{0};
    std::atomic<int> tornPair{0};
    std::thread worker([&] {
        while (!stop.load()) {
            // Read before the snapshot and again after it. The flag goes from true to false only
            // once, so a pair counts only if checking was on for the whole copy.
            const bool strict = checkPairs.load();
            std::shared_ptr<ChunkSnapshot> s = makeSnapshot(w, {0, 0});
            const int a = s->getBlockLight(15, 64, 8);
            const int b = s->getBlockLight(16, 64, 8);
            // The torch cell and its neighbour lie in different chunks. The only whole states are
            // 14 with 13, or 0 with 0; anything else means the two chunks were copied at different
            // stages of an edit.
            if (strict && checkPairs.load() && !((a == 14 && b == 13) || (a == 0 && b == 0))) {
                torn.fetch_add(1);
                // Packs both levels into one number so they are stored together: 14 and 0 become
                // 224, which the failure text splits again by dividing by 16.
                tornPair.store(a * 16 + b);
            }
            snapshots.fetch_add(1);
        }
    });

    // Incremental edits of a torch on the border, then region relights and
    // stitches for the race detector.
    for (int i = 0; i < 400; ++i) {
        const BlockId to = (i & 1) ? BlockId::Air : BlockId::TorchLit;
        const BlockId from = w.getBlock(15, 64, 8);
        w.setBlock(15, 64, 8, to);
        Lighting::editLight(w, 15, 64, 8, from, to);
    }
    // Pairs are no longer checked from here on. The loop below only makes region relights and
    // stitches overlap with snapshots.
    checkPairs.store(false);
    for (int i = 0; i < 40; ++i) {
        w.setBlock(15, 64, 8, (i & 1) ? BlockId::Air : BlockId::TorchLit);
        Lighting::computeRegion(w, {0, 0}, 1);
        Lighting::stitchBorders(w, {0, 0}, 1);
    }
    // The worker is joined before the counters are judged, so no snapshot is still running then.
    stop.store(true);
    worker.join();
    EXPECT_EQ(torn.load(), 0) << "last torn pair " << tornPair.load() / 16 << ", " << tornPair.load() % 16;
    EXPECT_GT(snapshots.load(), 0);
}

// Generation workers light their own chunks at the same time; per-thread
// scratch keeps them apart.
TEST_F(LightingTest, ComputeChunkOnSeveralThreads)
{
    // The blocks depend only on the seed, so each chunk a thread lights has an identical twin in
    // reference.
    auto build = [](Chunk& c, int seed) {
        std::mt19937 rng(static_cast<uint32_t>(seed));
        fillBox(c, 0, 0, 0, 15, 50, 15, BlockId::Stone);
        for (int i = 0; i < 200; ++i)
            c.setBlock(static_cast<int>(rng() % 16), static_cast<int>(rng() % 60), static_cast<int>(rng() % 16),
                       (i % 7 == 0) ? BlockId::TorchLit : BlockId::Air);
    };
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<Chunk>> mine;
    std::vector<std::unique_ptr<Chunk>> reference;
    for (int t = 0; t < kThreads; ++t) {
        mine.push_back(std::make_unique<Chunk>(ChunkPos{t, 0}));
        reference.push_back(std::make_unique<Chunk>(ChunkPos{t, 0}));
        build(*mine.back(), t);
        build(*reference.back(), t);
        // The twins are lit here one at a time, before any worker thread starts, and so show the
        // result without overlap.
        Lighting::computeChunk(*reference.back());
    }
    std::vector<std::thread> threads;
    // The thread number is copied because the loop variable moves on while threads run. The rest
    // is shared by reference, but each thread writes only to its own chunk and the vectors no
    // longer change.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each round starts from the light left by the one before, so repeated runs must also
            // settle on the same result.
            for (int r = 0; r < 20; ++r)
                Lighting::computeChunk(*mine[t]);
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(lightDiff(*mine[t], *reference[t]), "");
}

// Blocks set beside and on top of plants in the open: every corner the mesher
// gives a plant that the sky still reaches is lit. A block on top holds no sky
// light of its own, so a plant lit only through the cell above turned black.
TEST_F(LightingTest, PlantsNextToPlacedBlocksKeepTheSkyTheyStandIn)
{
    struct Edit {
        glm::ivec3 cell;
        BlockId block;
    };
    // Edits run in the order listed, each with its own light update. The case that places a block
    // and then breaks it depends on that order.
    struct Case {
        const char* name;
        std::vector<Edit> edits;
    };
    const Case cases[] = {
        {"stone on top", {{{8, 62, 8}, BlockId::Stone}}},
        {"glass on top", {{{8, 62, 8}, BlockId::Glass}}},
        {"slab on top", {{{8, 62, 8}, BlockId::StoneSlab}}},
        {"stone beside", {{{9, 61, 8}, BlockId::Stone}}},
        {"pillar beside", {{{9, 61, 8}, BlockId::Stone}, {{9, 62, 8}, BlockId::Stone}, {{8, 62, 8}, BlockId::Dirt}}},
        {"placed then broken", {{{8, 62, 8}, BlockId::Stone}, {{8, 62, 8}, BlockId::Air}}},
        {"roof two up", {{{8, 63, 8}, BlockId::Stone}, {{7, 62, 8}, BlockId::Stone}}},
    };
    for (const Case& c : cases) {
        World w;
        for (int z = -1; z <= 1; ++z) {
            for (int x = -1; x <= 1; ++x) {
                auto chunk = addChunk(w, {x, z});
                fillBox(*chunk, 0, 0, 0, 15, 59, 15, BlockId::Dirt);
                fillBox(*chunk, 0, 60, 0, 15, 60, 15, BlockId::Grass);
                Lighting::computeChunk(*chunk);
            }
        }
        const glm::ivec3 plant{8, 61, 8};
        w.setBlock(plant.x, plant.y, plant.z, BlockId::TallGrass);
        Lighting::computeRegion(w, {0, 0}, 1);
        for (const Edit& e : c.edits) {
            const BlockId old = w.getBlock(e.cell.x, e.cell.y, e.cell.z);
            w.setBlock(e.cell.x, e.cell.y, e.cell.z, e.block);
            Lighting::editLight(w, e.cell.x, e.cell.y, e.cell.z, old, e.block);
        }
        // The plant's own cell must still hold sky light, or the check on its corners would ask
        // for light that is not there.
        ASSERT_GT(w.getSky(plant.x, plant.y, plant.z), 0) << c.name;
        const MeshData md = ChunkMesher::mesh(*makeSnapshot(w, {0, 0}));
        int plantCorners = 0;
        // Both vertex lists are searched, so the test does not depend on which one the mesher puts
        // plants in.
        for (const std::vector<ChunkVertex>* list : {&md.opaque, &md.transparent}) {
            for (const ChunkVertex& v : *list) {
                // Corners of full cubes have whole x and z values, so strict bounds keep the
                // ground and placed blocks out. The y bounds include both ends, since a plant may
                // touch the floor and the top of its cell.
                const bool inPlant = v.x() > plant.x && v.x() < plant.x + 1 && v.z() > plant.z &&
                                     v.z() < plant.z + 1 && v.y() >= plant.y && v.y() <= plant.y + 1;
                if (!inPlant)
                    continue;
                ++plantCorners;
                EXPECT_GT(v.sky(), 0) << c.name << ": a plant corner at (" << v.x() << "," << v.y() << "," << v.z()
                                      << ") is black";
            }
        }
        // If no vertex matched the bounds, the loop above would pass without checking anything.
        EXPECT_GT(plantCorners, 0) << c.name;
    }
}

// Light falls off by one per step: a torch in open air along a line and a
// diagonal, and sky light reaching in under a roof from the open side.
TEST_F(LightingTest, FalloffInOpenAirAndUnderARoof)
{
    Chunk open({0, 0});
    open.setBlock(8, 40, 8, BlockId::TorchLit);
    Lighting::computeChunk(open);
    for (int d = 0; d <= 14; ++d)
        EXPECT_EQ(open.getBlockLight(8, 40 + d, 8), 14 - d) << "step " << d;
    // Fifteen steps up, one more than the torch's level, so nothing arrives. The diagonal cell (9,
    // 41, 9) takes three steps, which leaves 14 - 3 = 11.
    EXPECT_EQ(open.getBlockLight(8, 55, 8), 0);
    EXPECT_EQ(open.getBlockLight(15, 40, 8), 7);
    EXPECT_EQ(open.getBlockLight(9, 41, 9), 11);
    EXPECT_EQ(open.getSky(8, 40, 8), 15);

    // A stone roof at y 80 over x 0 to 11; the columns x 12 to 15 stay open.
    Chunk roofed({0, 0});
    fillBox(roofed, 0, 80, 0, 11, 80, 15, BlockId::Stone);
    Lighting::computeChunk(roofed);
    for (int x = 0; x <= 15; ++x) {
        // Under the roof the level falls by one for each column away from x 12: 14 at x 11 and 3
        // at x 0. Light enters from the open side at each height, so y 79 and y 30 read the same.
        const int want = x >= 12 ? 15 : 15 - (12 - x);
        EXPECT_EQ(roofed.getSky(x, 79, 5), want) << "x " << x;
        EXPECT_EQ(roofed.getSky(x, 30, 5), want) << "x " << x;
    }
    EXPECT_EQ(roofed.getSky(5, 80, 5), 0);
    EXPECT_EQ(roofed.getSky(5, 81, 5), 15);
}
