// The edges of what the world pass draws: each face of the clip volume culls
// alike, chunks off any side of the cave-culling grid are drawn whole, and
// neighbouring chunks blend their biome tints from the same corner colours.

#include "render/BiomeTints.h"
#include "render/ChunkArena.h"
#include "render/Culling.h"
#include "render/rhi/ArenaTestDevice.h"
#include "world/ChunkMesher.h"
#include "world/gen/WorldGen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace tevak2;

namespace {

ChunkRender sectionsOf(uint16_t mask)
{
    ChunkRender r;
    r.sectionVis.fill(mask);
    return r;
}

} // namespace

TEST(ViewEdges, EveryFaceOfTheClipCubeCullsAlike)
{
    // The identity view: the clip cube -1..1 on each axis.
    Frustum f;
    f.extract(glm::mat4(1.0f));
    struct Case {
        const char* what;
        glm::vec3 min, max;
        bool visible;
    };
    const Case cases[] = {
        {"just past x = -1", {-2, 0, 0}, {-1.01f, 0.5f, 0.5f}, false},
        {"just past x = +1", {1.01f, 0, 0}, {2, 0.5f, 0.5f}, false},
        {"just past y = -1", {0, -2, 0}, {0.5f, -1.01f, 0.5f}, false},
        {"just past y = +1", {0, 1.01f, 0}, {0.5f, 2, 0.5f}, false},
        {"just past z = -1 (near)", {0, 0, -2}, {0.5f, 0.5f, -1.01f}, false},
        {"just past z = +1 (far)", {0, 0, 1.01f}, {0.5f, 0.5f, 2}, false},
        {"reaching in over x = -1", {-2, 0, 0}, {-0.99f, 0.5f, 0.5f}, true},
        {"reaching in over y = -1", {0, -2, 0}, {0.5f, -0.99f, 0.5f}, true},
        {"reaching in over z = -1", {0, 0, -2}, {0.5f, 0.5f, -0.99f}, true},
        {"reaching in over z = +1", {0, 0, 0.99f}, {0.5f, 0.5f, 2}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.aabbVisible(c.min, c.max), c.visible) << c.what;

    // Looking down -z with the near plane at 1: a box between the eye and it is culled.
    const glm::mat4 vp = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    f.extract(vp);
    EXPECT_FALSE(f.aabbVisible({-0.1f, -0.1f, -0.6f}, {0.1f, 0.1f, -0.4f})) << "before the near plane";
    EXPECT_TRUE(f.aabbVisible({-0.1f, -0.1f, -1.6f}, {0.1f, 0.1f, -1.4f})) << "past the near plane";
}

TEST(ViewEdges, ChunksOffEverySideOfTheGridAreDrawnWhole)
{
    // Row z = 0: the camera's open column, a solid one, then two it hides.
    // Row z = 1: solid. The grid spans x 0..3, z 0..1.
    ChunkRenderMap renders;
    renders.emplace(ChunkPos{0, 0}, sectionsOf(kSectionAllOpen));
    renders.emplace(ChunkPos{1, 0}, sectionsOf(0));
    renders.emplace(ChunkPos{2, 0}, sectionsOf(kSectionAllOpen));
    renders.emplace(ChunkPos{3, 0}, sectionsOf(kSectionAllOpen));
    for (int x = 0; x < 4; ++x)
        renders.emplace(ChunkPos{x, 1}, sectionsOf(0));
    VisibilityGraph vg;
    vg.compute(renders, glm::vec3(8, 70, 8));
    ASSERT_EQ(vg.width, 4);
    ASSERT_EQ(vg.depth, 2);
    struct Case {
        const char* what;
        ChunkPos pos;
        bool visible;
        uint16_t sections;
    };
    const Case cases[] = {
        {"west of the grid", {-1, 1}, true, 0xFFFF},
        {"east of the grid", {4, 0}, true, 0xFFFF},
        {"north of the grid", {3, -1}, true, 0xFFFF},
        {"south of the grid", {0, 2}, true, 0xFFFF},
        {"far west, first row", {-1, 0}, true, 0xFFFF},
        {"hidden behind the solid column", {3, 0}, false, 0},
        {"hidden, first of the two", {2, 0}, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vg.chunkVisible(c.pos), c.visible) << c.what;
        EXPECT_EQ(vg.sectionsEntered(c.pos), c.sections) << c.what;
    }
}

TEST(ViewEdges, NeighbouringChunksShareTheirCornerTints)
{
    const WorldGen gen(1337);
    // A corner where the blend changes within a block either way, so a corner
    // taken from the wrong place shows as a seam.
    auto differs = [](const BiomeTints& a, const BiomeTints& b) {
        return a.grass != b.grass || a.water != b.water || a.foliage != b.foliage;
    };
    ChunkPos found{0, 0};
    bool have = false;
    for (int i = 0; i < 400 && !have; ++i) {
        const ChunkPos c{(i % 20) * 3 - 30, (i / 20) * 3 - 30};
        const int x = c.x * 16 + 16, z = c.z * 16 + 16;
        const BiomeTints here = blendedBiomeTints(gen, x, z);
        have = differs(here, blendedBiomeTints(gen, x, z + 1)) && differs(here, blendedBiomeTints(gen, x + 1, z)) &&
               differs(here, blendedBiomeTints(gen, x - 32, z)) && differs(here, blendedBiomeTints(gen, x, z - 32));
        found = c;
    }
    ASSERT_TRUE(have) << "no corner where the tints change";

    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device);
    ChunkRenderMap renders;
    const MeshData empty;
    // The chunk at found and its neighbours east, south and south-east meet at
    // found's far corner; its own four corners are its neighbours' corners too.
    const ChunkPos around[] = {found, {found.x + 1, found.z}, {found.x, found.z + 1}, {found.x + 1, found.z + 1},
                               {found.x - 1, found.z}, {found.x, found.z - 1}, {found.x - 1, found.z - 1},
                               {found.x + 1, found.z - 1}, {found.x - 1, found.z + 1}};
    for (const ChunkPos& c : around)
        applyMeshResult(arena, gen, renders, c, empty);
    // Corners: 0 at (x0, z0), 1 at (x0 + 16, z0), 2 at (x0, z0 + 16), 3 at (x0 + 16, z0 + 16).
    auto meetAt = [&](ChunkPos a, int ca, ChunkPos b, int cb, const char* what) {
        const ChunkRender& ra = renders.at(a);
        const ChunkRender& rb = renders.at(b);
        EXPECT_EQ(ra.grassTint[ca], rb.grassTint[cb]) << what;
        EXPECT_EQ(ra.waterTint[ca], rb.waterTint[cb]) << what;
        EXPECT_EQ(ra.foliageTint[ca], rb.foliageTint[cb]) << what;
    };
    const ChunkPos f = found;
    meetAt(f, 3, {f.x + 1, f.z + 1}, 0, "far corner, south-east");
    meetAt(f, 3, {f.x + 1, f.z}, 2, "far corner, east");
    meetAt(f, 3, {f.x, f.z + 1}, 1, "far corner, south");
    meetAt(f, 0, {f.x - 1, f.z - 1}, 3, "near corner, north-west");
    meetAt(f, 1, {f.x + 1, f.z - 1}, 2, "east corner, north-east");
    meetAt(f, 2, {f.x - 1, f.z + 1}, 1, "south corner, south-west");
    meetAt(f, 0, {f.x - 1, f.z}, 1, "near corner, west");
    meetAt(f, 0, {f.x, f.z - 1}, 2, "near corner, north");
    const ChunkRender& mine = renders.at(f);
    EXPECT_EQ(mine.grassTint[3], blendedBiomeTints(gen, f.x * 16 + 16, f.z * 16 + 16).grass);
}
