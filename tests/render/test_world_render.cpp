// The renderers of the world pass on a recording device (no GPU): what each one
// asks of the device for the cases that matter, and the pure helpers behind them.

#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "entity/Camera.h"
#include "render/BlobShadowRenderer.h"
#include "render/DecalRenderer.h"
#include "render/FractalRenderer.h"
#include "render/ParticleSystem.h"
#include "render/PortalRenderer.h"
#include "render/PostFX.h"
#include "render/RainRenderer.h"
#include "render/SelectionRenderer.h"
#include "render/Texture.h"
#include "collision/PortalOpening.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "game/sidemodes/FractalJourney.h"
#include "world/dynamics/Fluid.h"
#include "world/dynamics/Tornado.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace tevak2;
using rendertest::RecordingDevice;

namespace {

// Tolerance for values that went through float arithmetic. Results that a clamp or a plain store
// leaves exact are compared with EXPECT_EQ instead.
constexpr float kEps = 1e-4f;

// A world with one loaded column and the given solid cells.
struct SmallWorld {
    // Column (0, 0) covers x and z from 0 to 15, so test positions must stay in that range to have
    // a chunk under them.
    World world;
    SmallWorld()
    {
        // The tests place blocks by id as soon as this constructor returns, so the registry is
        // filled here and they need no setup of their own.
        BlockRegistry::init();
        world.insertChunk(std::make_shared<Chunk>(ChunkPos{0, 0}));
    }
};

// A mark's vertex is six floats with the position in the first three and the strength in the last,
// so vertex 2 has its strength at index 17. One mark is a quad of six vertices, which is where the
// 36 floats checked below come from.
float strengthOf(const std::vector<float>& v, size_t vertex)
{
    return v[vertex * 6 + 5];
}

} // namespace

TEST(Camera, LooksAlongMinusZAndClampsPitch)
{
    Camera c;
    const glm::vec3 f = c.front();
    EXPECT_NEAR(f.x, 0.0f, kEps);
    EXPECT_NEAR(f.z, -1.0f, kEps);
    // Both turns overshoot on purpose: 100 up stops at 89, and 500 down from there stops at -89.
    // The clamp returns the limit itself, so the comparison can be exact.
    c.addLook(0.0f, 100.0f);
    EXPECT_EQ(c.pitch, 89.0f);
    c.addLook(0.0f, -500.0f);
    EXPECT_EQ(c.pitch, -89.0f);
}

TEST(Camera, LookAtStraightUpKeepsYawAndIsUnclamped)
{
    Camera c;
    c.yaw = 33.0f;
    // The target differs from the eye in y alone, so there is no horizontal direction to take a
    // yaw from and the old 33 has to survive. The pitch reaches 90, past the 89 at which addLook
    // stops.
    c.lookAt(c.pos + glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_NEAR(c.pitch, 90.0f, 1e-3f);
    EXPECT_EQ(c.yaw, 33.0f);
    // A target on the horizon along +z gives a yaw again, which shows that the kept value was not
    // stuck.
    c.lookAt(c.pos + glm::vec3(0.0f, 0.0f, 4.0f));
    EXPECT_NEAR(c.yaw, 90.0f, 1e-3f);
    EXPECT_NEAR(c.pitch, 0.0f, 1e-3f);
}

TEST(Camera, ViewAndProjectionMatchTheStandardForms)
{
    Camera c;
    c.yaw = 20.0f;
    c.pitch = -10.0f;
    const glm::vec3 eye(3.0f, 70.0f, -9.0f);
    // glm::lookAt takes a target point, not a direction, so the front vector is added to the eye.
    const glm::mat4 expected = glm::lookAt(eye, eye + c.front(), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 v = c.viewFrom(eye);
    // glm matrices are indexed by column, then row: element 6 is column 1, row 2. The printed
    // index of a mismatch reads the same way.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(v[i / 4][i % 4], expected[i / 4][i % 4], 1e-3f) << i;
    const glm::mat4 p = c.proj(1.5f, 0.05f, 1200.0f);
    const glm::mat4 q = glm::perspective(glm::radians(70.0f), 1.5f, 0.05f, 1200.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p[i / 4][i % 4], q[i / 4][i % 4], 1e-4f) << i;
    // Element [0][0] is the one that is divided by the aspect ratio. An aspect of 0, as from a
    // window without width, has to behave like 1 rather than give infinity.
    EXPECT_EQ(c.proj(0.0f, 0.05f, 10.0f)[0][0], c.proj(1.0f, 0.05f, 10.0f)[0][0]);
}

// The old and new up vectors are exactly opposite, so their cross product is zero and gives no
// axis to turn about. Without another axis the ease would stay put or turn into NaN.
TEST(Camera, UpsideDownEaseTurnsThroughAFallbackAxis)
{
    Camera c;
    // 200 steps of 0.05 make 10 seconds, long enough at rate 6 for the ease to settle within the
    // tolerance.
    for (int i = 0; i < 200; ++i)
        c.easeWorldUp(glm::vec3(0.0f, -1.0f, 0.0f), 0.05f, 6.0f);
    EXPECT_NEAR(c.worldUp.y, -1.0f, 1e-3f);
    // A NaN in the up vector would spread into the view direction, so the front is checked as
    // well.
    const glm::vec3 f = c.front();
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
}

TEST(BlobShadows, GroundSearchFadeAndRadius)
{
    SmallWorld w;
    // The cell at y 69 has its top face at 70, and the disc is expected 0.02 above that, at 70.02.
    w.world.setBlock(3, 69, 3, BlockId::Stone); // ground under (3.5, ., 3.5)
    w.world.setBlock(8, 10, 8, BlockId::Stone);
    struct Case {
        glm::vec3 pos;
        float radius;
        bool drawn;
        float height;
        float strength;
        float halfSize;
    };
    // The strengths fit a linear fade over five blocks: 0.5 above the ground gives 1 - 0.5 / 5 =
    // 0.9, and 4.8 above gives 0.04. At 4.9 it would be 0.02, which is dropped. The half size
    // follows the radius but stays between 0.35 and 1.6.
    const Case cases[] = {
        {{3.5f, 70.5f, 3.5f}, 1.0f, true, 70.02f, 0.9f, 0.9f},
        {{3.5f, 74.9f, 3.5f}, 1.0f, false, 0, 0, 0},           // 4.9 above: too faint
        {{3.5f, 74.8f, 3.5f}, 0.2f, true, 70.02f, 0.04f, 0.35f}, // smallest disc
        {{3.5f, 70.0f, 3.5f}, 3.0f, true, 70.02f, 1.0f, 1.6f},   // largest disc
        {{8.5f, 16.5f, 8.5f}, 1.0f, false, 0, 0, 0},            // six cells down: not found
        {{8.5f, -0.5f, 8.5f}, 1.0f, false, 0, 0, 0},            // below the world
    };
    for (const Case& c : cases) {
        // A new renderer for each case, so the batch holds this case's mark alone and the vertex
        // count tells whether it was drawn.
        BlobShadowRenderer r;
        r.add(w.world, c.pos, c.radius);
        ASSERT_EQ(r.batch.vertices.size(), c.drawn ? 36u : 0u) << c.pos.y;
        if (!c.drawn)
            continue;
        EXPECT_NEAR(r.batch.vertices[1], c.height, kEps);
        EXPECT_NEAR(strengthOf(r.batch.vertices, 0), c.strength, 1e-3f);
        // The first vertex is on the low x side of the quad, so its distance from the centre is
        // the half size.
        EXPECT_NEAR(c.pos.x - r.batch.vertices[0], c.halfSize, 1e-4f);
    }
}

TEST(Decals, AxesStrengthAndDroppedMarks)
{
    DecalRenderer d;
    // A zero normal cannot be normalised. The mark falls back to lying in the ground plane, so the
    // y of all six vertices stays at 0.
    d.add({0, 0, 0}, {0, 0, 0}, 0.1f, 0.6f); // no normal: lies flat
    ASSERT_EQ(d.batch.vertices.size(), 36u);
    for (size_t v = 0; v < 6; ++v)
        EXPECT_NEAR(d.batch.vertices[v * 6 + 1], 0.0f, kEps);
    // The strength passed in is doubled on its way into the vertex: 0.6 becomes 1.2.
    EXPECT_NEAR(strengthOf(d.batch.vertices, 0), 1.2f, kEps);
    // begin empties the batch; without it the next mark would follow this one and the count would
    // be 72.
    d.begin();
    d.add({0, 5, 0}, {0, 0, 1}, 0.1f, 1.0f); // a wall: spans x and y
    ASSERT_EQ(d.batch.vertices.size(), 36u);
    for (size_t v = 0; v < 6; ++v)
        EXPECT_NEAR(d.batch.vertices[v * 6 + 2], 0.0f, kEps);
    d.begin();
    // Each of these two marks has one value that is too small, first the size and then the
    // strength, while its other value is ordinary. Either limit must be enough to drop a mark.
    d.add({0, 0, 0}, {0, 1, 0}, 0.00005f, 1.0f);
    d.add({0, 0, 0}, {0, 1, 0}, 0.1f, 0.005f);
    EXPECT_TRUE(d.batch.vertices.empty());
}

TEST(MarkRenderers, FailedPipelineCollectsButNeverDraws)
{
    RecordingDevice dev;
    // Failing this one pipeline name makes both renderers fail, so decals ask for it too. Each
    // still reports the failure under its own name.
    dev.failing.insert("blobshadow");
    BlobShadowRenderer shadows;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(shadows.init(dev));
    DecalRenderer decals;
    EXPECT_FALSE(decals.init(dev));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[error] blob shadow pipeline failed"), std::string::npos);
    EXPECT_NE(err.find("[error] decal pipeline failed"), std::string::npos);
    // Adding needs no pipeline, so callers need not check whether init succeeded; it is draw that
    // has to do nothing.
    decals.add({0, 0, 0}, {0, 1, 0}, 0.1f, 1.0f);
    decals.draw(glm::mat4(1.0f));
    EXPECT_TRUE(dev.encoder.draws.empty());

    RecordingDevice ok;
    DecalRenderer good;
    ASSERT_TRUE(good.init(ok));
    EXPECT_EQ(ok.pipelines[0].cull, rhi::CullMode::None);
    EXPECT_TRUE(ok.pipelines[0].depthBias);
    good.add({0, 0, 0}, {0, 1, 0}, 0.1f, 1.0f);
    good.draw(glm::mat4(1.0f));
    good.draw(glm::mat4(1.0f));
    ASSERT_EQ(ok.encoder.draws.size(), 2u);
    EXPECT_EQ(ok.encoder.draws[0].count, 6u);
    EXPECT_EQ(ok.bufferSizes.size(), 1u) << "the buffer is made once and reused";
    // Two marks of six vertices at 24 bytes each, 288 bytes in all, though a single mark was
    // added. The spare room lets a second mark fit without a new buffer.
    EXPECT_EQ(ok.bufferSizes[0], 2u * 6u * 24u);
}

TEST(Selection, ClampsGroupsAndLimits)
{
    BlockRegistry::init();
    RecordingDevice dev;
    SelectionRenderer s;
    ASSERT_TRUE(s.init(dev));
    EXPECT_TRUE(SelectionRenderer::crackCubeWindingOutward());
    Texture atlas;
    struct Case {
        int stage;
        float layer;
    };
    // The crack layer is 49 plus the stage clamped to 0..9: -3 becomes 0 and gives 49, 12 becomes
    // 9 and gives 58, and 4 gives 53.
    for (const Case& c : {Case{-3, 49.0f}, Case{12, 58.0f}, Case{4, 53.0f}}) {
        s.drawCrack(glm::mat4(1.0f), {1, 2, 3}, c.stage, atlas);
        EXPECT_EQ(dev.encoder.floats["uLayer"], c.layer) << c.stage;
    }
    // The ghost's alpha is held between 0.05 and 0.75, so 0.9 and 0.01 land on the two ends.
    s.drawGhostBlock(glm::mat4(1.0f), {0, 0, 0}, BlockId::Stone, atlas, 0.9f);
    EXPECT_EQ(dev.encoder.floats["uAlpha"], 0.75f);
    s.drawGhostBlock(glm::mat4(1.0f), {0, 0, 0}, BlockId::Stone, atlas, 0.01f);
    EXPECT_EQ(dev.encoder.floats["uAlpha"], 0.05f);
    const size_t draws = dev.encoder.draws.size();
    s.drawGhostBlock(glm::mat4(1.0f), {0, 0, 0}, BlockId::Air, atlas, 0.5f);
    EXPECT_EQ(dev.encoder.draws.size(), draws) << "an empty shape shows no ghost";

    s.beginOverlay();
    const glm::vec4 red(1, 0, 0, 1);
    const glm::vec4 faintRed(1, 0, 0, 0.5f);
    // The same cell is added three times. Groups are told apart by the full colour, alpha
    // included, and by the x-ray flag, so each call opens a group of its own.
    s.addOverlayCell({0, 0, 0}, red, 0.0f, true);
    s.addOverlayCell({0, 0, 0}, red, 0.0f, false);
    s.addOverlayCell({0, 0, 0}, faintRed, 0.0f, false);
    EXPECT_EQ(s.overlayGroups.size(), 3u);
    // These 1097 cells bring the calls to 1100. Cells past the limit are dropped, so the count
    // stops at the limit exactly.
    for (int i = 3; i < 1100; ++i)
        s.addOverlayCell({i, 0, 0}, red, 0.0f, false);
    EXPECT_EQ(s.overlayBoxCount, SelectionRenderer::kMaxOverlayBoxes);
    dev.encoder.clear();
    s.drawOverlay(glm::mat4(1.0f));
    // One draw for each group, however many boxes it holds. The x-ray group was opened first, so
    // its place at the end comes from drawOverlay and not from the order of the calls.
    ASSERT_EQ(dev.encoder.draws.size(), 3u);
    EXPECT_EQ(dev.encoder.draws.back().pipeline, s.xrayPipeline.id) << "x-ray strokes come last";
    s.beginOverlay();
    s.addOverlayCell({0, 0, 0}, red, 0.0f, false);
    EXPECT_EQ(s.overlayBoxCount, 1);

    // Inset: a negative one grows the box; 24 pre-mapped points per box.
    s.beginOverlay();
    s.addOverlayCell({0, 0, 0}, red, -0.02f, false);
    const std::vector<float>& v = s.overlayGroup(red, false).vertices;
    ASSERT_EQ(v.size(), 72u);
    // Points are stored shrunk by 1.004 about 0.5, and the check undoes that: (v - 0.5) * 1.004 +
    // 0.5. The low edge at -0.02 is therefore stored as about -0.018.
    EXPECT_NEAR(v[0] * 1.004f - 0.5f * 1.004f + 0.5f, -0.02f, 1e-5f);

    // A rope without sag is ten collinear segments; a rope between equal points hangs below them.
    s.beginRopes();
    s.addRope({0, 0, 0}, {10, 0, 0}, 0.0f);
    // Ten segments with two ends of three floats each make 60.
    ASSERT_EQ(s.ropeVertices.size(), 60u);
    // The loop starts at 1 and steps by 3 to visit the y values. A height of 0 is stored as 0.5 -
    // 0.5 / 1.004, about 0.002.
    for (size_t i = 1; i < 60; i += 3)
        EXPECT_NEAR(s.ropeVertices[i], 0.5f - 0.5f / 1.004f, 1e-5f);
    s.beginRopes();
    // With both ends at the same point the rope has no length, yet a sag of 1 must still pull its
    // middle from y 5 down to 4.
    s.addRope({0, 5, 0}, {0, 5, 0}, 1.0f);
    float lowest = 1e9f;
    for (size_t i = 1; i < 60; i += 3)
        lowest = std::min(lowest, (s.ropeVertices[i] - 0.5f) * 1.004f + 0.5f);
    EXPECT_NEAR(lowest, 4.0f, 1e-4f);
}

TEST(Selection, OutlinesCollisionBoxesOfShapedBlocks)
{
    BlockRegistry::init();
    RecordingDevice dev;
    SelectionRenderer s;
    ASSERT_TRUE(s.init(dev));
    s.drawBlock(glm::mat4(1.0f), {4, 5, 6}, BlockId::Stone, 0);
    ASSERT_EQ(dev.encoder.draws.size(), 1u);
    EXPECT_EQ(dev.encoder.draws[0].count, 24u);
    EXPECT_EQ(dev.encoder.vec3s["uOffset"], glm::vec3(4, 5, 6));
    dev.encoder.clear();
    s.drawBlock(glm::mat4(1.0f), {4, 5, 6}, BlockId::StoneStairs, 0);
    ASSERT_EQ(dev.encoder.draws.size(), 1u);
    // Each box has 12 edges, so 24 line ends. Stairs need at least two boxes, and the count must
    // stay a multiple of 24 whatever number the shape has.
    EXPECT_GE(dev.encoder.draws[0].count, 48u);
    EXPECT_EQ(dev.encoder.draws[0].count % 24, 0u);
    // A shaped block is drawn without an offset, so its line list has to hold world positions,
    // unlike the unit box above that is moved to its cell.
    EXPECT_EQ(dev.encoder.vec3s["uOffset"], glm::vec3(0.0f));
}

// A cube, a cross (a plant, jittered or not, and fire) and a fence are
// outlined as their whole cell: the unit box moved to the cell, nothing uploaded.
TEST(Selection, CubeCrossAndFenceBlocksOutlineTheirWholeCell)
{
    BlockRegistry::init();
    for (const BlockId id : {BlockId::Stone, BlockId::TallGrass, BlockId::Flower, BlockId::Fire, BlockId::Fence}) {
        const char* name = BlockRegistry::get(id).name;
        RecordingDevice dev;
        SelectionRenderer s;
        ASSERT_TRUE(s.init(dev));
        // Copied after init, which may upload data itself, so that a difference later can come
        // from drawBlock alone.
        const std::vector<uint8_t> uploaded = dev.lastUpdate;
        s.drawBlock(glm::mat4(1.0f), {37, 64, -21}, id, 0);
        ASSERT_EQ(dev.encoder.draws.size(), 1u) << name;
        EXPECT_EQ(dev.encoder.draws[0].count, 24u) << name;
        EXPECT_EQ(dev.encoder.vec3s["uOffset"], glm::vec3(37, 64, -21)) << name;
        EXPECT_EQ(dev.encoder.vec4s["uColor"], glm::vec4(0.0f, 0.0f, 0.0f, 0.55f)) << name;
        EXPECT_EQ(dev.lastUpdate, uploaded) << name << ": a line list was uploaded";
    }
}

TEST(Selection, InitStopsAtTheFirstFailedPipeline)
{
    struct Case {
        const char* failing;
        const char* message;
    };
    // The cases follow the order in which init makes its pipelines. Comparing the whole error
    // text, not searching in it, shows that nothing after the first failure is reported.
    for (const Case& c : {Case{"selection", "selection box pipeline failed"},
                          Case{"crack", "selection crack pipeline failed"},
                          Case{"ghost_block", "selection ghost-block pipeline failed"}}) {
        RecordingDevice dev;
        dev.failing.insert(c.failing);
        SelectionRenderer s;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(s.init(dev));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("[error] ") + c.message + "\n");
    }
}

TEST(Portals, TargetSizesTintsAndGeometry)
{
    RecordingDevice dev;
    PortalRenderer r;
    ASSERT_TRUE(r.init(dev));
    struct Size {
        int w, h, ew, eh;
    };
    // Targets are 0.6 of the window in each direction, rounded down: 3 gives 1.8 and so 1, and
    // 1280 by 720 gives 768 by 432.
    for (const Size& s : {Size{3, 3, 1, 1}, Size{100, 50, 60, 30}, Size{1280, 720, 768, 432}}) {
        r.ensureSize(2, s.w, s.h);
        EXPECT_EQ(r.viewWidths[2], s.ew);
        EXPECT_EQ(r.viewHeights[2], s.eh);
    }
    // Neither call may disturb slot 2: the first names another index, the second has no width. The
    // slot keeps its 768 from the loop above.
    r.ensureSize(18, 100, 100);
    r.ensureSize(2, 0, 100);
    EXPECT_EQ(r.viewWidths[2], 768);

    PortalOpening o;
    o.open = 1;
    o.openT = 0.0f; // closed: drawn at the smallest size
    // A negative tint asks for the portal colour's own tint; the later call with (0, 0.5, 0) shows
    // that a given tint is passed on unchanged.
    r.drawOpening(glm::mat4(1.0f), o, PortalColor::Orange, 3, false, 1.0f, glm::vec3(-1.0f));
    ASSERT_EQ(dev.encoder.draws.size(), 2u);
    EXPECT_EQ(dev.encoder.draws[0].count, 192u + 576u);
    EXPECT_EQ(dev.encoder.draws[1].count, 384u);
    EXPECT_EQ(dev.encoder.vec3s["uTint"], glm::vec3(1.0f, 0.42f, 0.035f));
    EXPECT_EQ(dev.encoder.floats["uOpen"], 0.0f);
    EXPECT_EQ(dev.encoder.floats["uHasView"], 0.0f);
    // Without a view the sampler still gets a texture, the black one, so that no stale target
    // stays bound.
    EXPECT_EQ(dev.encoder.textures[0], r.blackTexture.id);
    EXPECT_NEAR(dev.encoder.floats["uSeed"], 3 * 1.618f, 1e-5f);
    r.drawOpening(glm::mat4(1.0f), o, PortalColor::Orange, 3, true, 1.0f, glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(dev.encoder.vec3s["uTint"], glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(dev.encoder.floats["uHasView"], 1.0f);
    r.drawJorvOpening(glm::mat4(1.0f), o, 2.0f);
    EXPECT_EQ(dev.encoder.floats["uSeed"], 0.0f);
    EXPECT_EQ(dev.encoder.floats["uStyle"], 1.0f);
    // The open flag decides whether anything is drawn at all. An openT of 0 alone still gave two
    // draws above.
    o.open = 0;
    const size_t draws = dev.encoder.draws.size();
    r.drawOpening(glm::mat4(1.0f), o, PortalColor::Blue, 0, false, 1.0f, glm::vec3(-1.0f));
    EXPECT_EQ(dev.encoder.draws.size(), draws);
}

TEST(Portals, OvalRingFollowsTheAxes)
{
    PortalOpening o;
    o.center = {1, 2, 3};
    o.normal = {0, 0, 1};
    o.up = {0, 1, 0};
    o.right = {1, 0, 0};
    glm::vec3 ring[4];
    portalOvalRing(o, 4, ring, 2.0f);
    EXPECT_NEAR(ring[0].x, 2.0f, kEps); // 0.5 * 2 along the short axis
    EXPECT_NEAR(ring[1].y, 4.0f, kEps); // 2 along the long axis
    // The ring is lifted 0.014 along the normal, from z 3 to 3.014, which keeps it off the plane
    // of the opening.
    EXPECT_NEAR(ring[0].z, 3.014f, kEps);
    // A count of 0 and a null output must both return before any point is computed or stored.
    portalOvalRing(o, 0, ring, 1.0f); // writes nothing
    portalOvalRing(o, 4, nullptr, 1.0f);
}

TEST(Rain, ThresholdAndFixedCloud)
{
    RecordingDevice dev;
    RainRenderer r;
    ASSERT_TRUE(r.init(dev));
    // 7000 points of four floats, 16 bytes each, make 112000 bytes.
    EXPECT_EQ(dev.bufferSizes.at(0), 112000u);
    // The threshold includes its own value: 0.049 draws nothing and 0.05 draws the whole cloud.
    r.render(glm::mat4(1.0f), {}, 5.0, 0.049f, false);
    EXPECT_TRUE(dev.encoder.draws.empty());
    r.render(glm::mat4(1.0f), {}, 5.0, 0.05f, true);
    ASSERT_EQ(dev.encoder.draws.size(), 1u);
    EXPECT_EQ(dev.encoder.draws[0].count, 7000u);
    EXPECT_EQ(dev.encoder.floats["uTime"], -5.0f);
    EXPECT_EQ(dev.encoder.floats["uSnow"], 1.0f);
    std::vector<float> a(28000), b(28000);
    RainRenderer::buildStreaks(a.data());
    RainRenderer::buildStreaks(b.data());
    // The comparison is exact because the cloud must come out the same on each build; a generator
    // carrying state between calls would fail here.
    EXPECT_EQ(a, b);
    for (size_t i = 0; i < a.size(); i += 4) {
        ASSERT_LE(std::fabs(a[i]), 28.0f);
        ASSERT_GE(a[i + 1], 0.0f);
        ASSERT_LE(a[i + 1], 26.0f);
    }
}

TEST(PostFXAndFractal, SizesFailureAndCameraBasis)
{
    RecordingDevice failing;
    failing.failing.insert("post");
    PostFX dead;
    EXPECT_FALSE(dead.init(failing));
    // After a failed init the other calls must still be harmless: the size stays 0 and resolve
    // issues no draw.
    dead.ensureSize(100, 100);
    dead.resolve(0, 0, 0, 0, 0, 0, {}, {}, {});
    EXPECT_TRUE(failing.encoder.draws.empty());
    EXPECT_EQ(dead.width, 0);

    RecordingDevice dev;
    PostFX post;
    ASSERT_TRUE(post.init(dev));
    EXPECT_EQ(dev.pipelines[0].tag, 1u);
    post.ensureSize(0, 50);
    EXPECT_EQ(post.width, 0);
    post.ensureSize(640, 360);
    post.resolve(1, 0, 0, 0, 2, 0, {1, 0, 0, 0}, {}, {});
    ASSERT_EQ(dev.encoder.draws.size(), 1u);
    EXPECT_EQ(dev.encoder.draws[0].count, 3u);

    // A target of the back buffer's size is read texel for texel; any other
    // size, or a frame with the trip, PCP haze or edges, is not.
    struct PipelineCase {
        int outW, outH;
        float trip, pcp, edge;
        rhi::PipelineHandle want;
    };
    for (const PipelineCase& c : {PipelineCase{640, 360, 0, 0, 0, post.exactPipeline},
                                  PipelineCase{1280, 720, 0, 0, 0, post.leanPipeline},
                                  PipelineCase{640, 361, 0, 0, 0, post.leanPipeline},
                                  PipelineCase{640, 360, 0.3f, 0, 0, post.pipeline},
                                  PipelineCase{640, 360, 0, 0.5f, 0, post.pipeline},
                                  PipelineCase{640, 360, 0, 0, 0.4f, post.pipeline}}) {
        // The choice compares the output size with the target's 640 by 360, so it must be set
        // before asking. One row more, 361, is enough to lose the exact pipeline.
        post.setOutputSize(c.outW, c.outH);
        EXPECT_EQ(post.pipelineFor(c.trip, c.pcp, c.edge).id, c.want.id)
            << c.outW << "x" << c.outH << " " << c.trip << " " << c.pcp << " " << c.edge;
    }
    // If both had the same id, the cases above could not tell the two apart.
    EXPECT_NE(post.exactPipeline.id, post.leanPipeline.id);
    post.setOutputSize(640, 360);
    post.resolve(1, 0, 0, 0, 2, 0, {1, 0, 0, 0}, {}, {});
    EXPECT_EQ(dev.encoder.draws.back().pipeline, post.exactPipeline.id);
    // A frame that leaves exposure, tone, the curses and monochrome neutral takes
    // the plain counterpart of whichever lean pipeline it would have used.
    for (const PipelineCase& c : {PipelineCase{640, 360, 0, 0, 0, post.plainExactPipeline},
                                  PipelineCase{1280, 720, 0, 0, 0, post.plainPipeline},
                                  PipelineCase{640, 360, 0.3f, 0, 0, post.pipeline}}) {
        // The plain flag matters only while trip, haze and edges are all zero; a trip of 0.3 still
        // takes the full pipeline.
        post.setOutputSize(c.outW, c.outH);
        EXPECT_EQ(post.pipelineFor(c.trip, c.pcp, c.edge, true).id, c.want.id) << c.outW << " " << c.trip;
    }
    post.setOutputSize(640, 360);
    post.resolve(0, 1, 0, 0, 2, 0, {1, 0.12f, 0, 0}, {}, {});
    EXPECT_EQ(dev.encoder.draws.back().pipeline, post.plainExactPipeline.id);
    // Only the sixth argument differs from the call before. Raising it from 0 to 0.4 is enough to
    // leave the plain pipeline.
    post.resolve(0, 1, 0, 0, 2, 0.4f, {1, 0.12f, 0, 0}, {}, {});
    EXPECT_EQ(dev.encoder.draws.back().pipeline, post.exactPipeline.id);
    // Without plain pipelines the lean ones serve.
    PostFX bare = post;
    // The copy also carries the target and output sizes, so clearing the two handles is all that
    // changes and the exact pipeline still fits at first.
    bare.plainPipeline = bare.plainExactPipeline = {};
    EXPECT_EQ(bare.pipelineFor(0, 0, 0, true).id, post.exactPipeline.id);
    bare.setOutputSize(1280, 720);
    EXPECT_EQ(bare.pipelineFor(0, 0, 0, true).id, post.leanPipeline.id);

    FractalRenderer fractal;
    ASSERT_TRUE(fractal.init(dev));
    Camera up;
    up.pitch = 90.0f; // straight up: no horizontal forward
    FractalJourney journey;
    // Looking straight up, the view direction has no horizontal part to derive a right vector
    // from, so +x must stand in for it.
    fractal.render(up, {0.0f, 32.0f, 0.0f}, 1.5f, journey, true);
    EXPECT_EQ(dev.encoder.vec3s["uCamRight"], glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 pos = dev.encoder.vec3s["uCamPos"];
    EXPECT_NEAR(pos.y, 2.8f, kEps);
    EXPECT_NEAR(pos.z, -9.0f, kEps);
    EXPECT_EQ(dev.encoder.floats["uMotion"], 0.15f);
}

TEST(FluidVisuals, ParcelsBlendAndWhirlpoolsPickTheNearest)
{
    RecordingDevice dev;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(dev));
    World parcelWorld;
    Fluid fluid(parcelWorld);
    FluidParcel resting;
    resting.pos = {0, 0, -100};
    fluid.launchAt(resting, 0.0);
    FluidParcel far = resting;
    far.pos = {0, 0, -150};
    fluid.launchAt(far, 0.0);
    FluidParcel lava = resting;
    lava.fluid = BlockId::Lava;
    lava.volume = 4;
    lava.vel = {40, 0, 0};
    lava.pos = {0, 0, -160}; // at 160: not drawn
    fluid.launchAt(lava, 0.0);
    ps.renderFluids(fluid, glm::mat4(1.0f), glm::vec3(0.0f), glm::vec3(0.1f, 0.3f, 0.6f));
    ASSERT_EQ(dev.encoder.draws.size(), 1u);
    // Each parcel is 60 vertices, so 120 means the two water parcels and no lava.
    EXPECT_EQ(dev.encoder.draws[0].count, 120u);
    // Farthest first; the resting water blob has alpha 0.82 and radius 0.58.
    const float* v = reinterpret_cast<const float*>(dev.lastUpdate.data());
    // The nearer parcel was launched first, so the far one leads the buffer only if the parcels
    // were sorted. Its vertices lie near z -150, and the nearer one's near -100.
    EXPECT_LT(v[2], -149.0f);
    // A vertex is seven floats with alpha last. Vertex 60 is the first of the second parcel, hence
    // index 60 * 7 + 6.
    EXPECT_NEAR(v[60 * 7 + 6], 0.82f, kEps);

    Fluid pools(parcelWorld);
    for (int i = 0; i < 5; ++i) {
        FluidDrain d;
        d.pos = {static_cast<float>(i * 10), 60.0f, 0.0f};
        d.surfaceY = 64.0f;
        d.flow = 30.0f;
        pools.addDrain(d);
    }
    FluidDrain weak;
    weak.flow = 23.9f;
    weak.surfaceY = 64.0f;
    pools.addDrain(weak);
    dev.encoder.clear();
    ps.renderWhirlpools(pools, glm::mat4(1.0f), glm::vec3(0.0f, 64.0f, 0.0f), glm::vec3(0.2f), 1.0f);
    ASSERT_EQ(dev.encoder.draws.size(), 1u);
    // Five drains have a flow of 30, but at most four whirlpools are drawn, at 5376 vertices each.
    EXPECT_EQ(dev.encoder.draws[0].count, 4u * 5376u);
    dev.encoder.clear();
    glm::mat4 broken(1.0f);
    // One NaN element is enough to make projected positions useless, so the whole draw is skipped.
    broken[1][2] = NAN;
    ps.renderWhirlpools(pools, broken, glm::vec3(0.0f), glm::vec3(0.2f), 1.0f);
    EXPECT_TRUE(dev.encoder.draws.empty());
}

TEST(TornadoFunnels, DebrisOncePerTickAndExpiry)
{
    BlockRegistry::init();
    RecordingDevice dev;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(dev));
    TornadoState s;
    s.phase = TornadoPhase::Active;
    s.category = 2;
    s.visualSeed = 77;
    s.intensity = 0.8f;
    ps.spawnTornadoFunnel(s, 10.0);
    const size_t first = ps.particles.size();
    EXPECT_GE(first, 2u);
    // 10.0 * 18 is 180 and 10.01 * 18 is 180.18, both tick 180. So is 10.02 below, which means
    // that only the changed seed can explain the new particles there.
    ps.spawnTornadoFunnel(s, 10.01); // same 1/18 s tick
    EXPECT_EQ(ps.particles.size(), first);
    s.visualSeed = 79; // a new tornado spawns at once
    ps.spawnTornadoFunnel(s, 10.02);
    EXPECT_GT(ps.particles.size(), first);
    // There is one funnel for each seed; the repeated call with seed 77 refreshed its funnel
    // rather than adding another.
    EXPECT_EQ(ps.funnels.size(), 2u);

    ps.particles.clear();
    ps.density = 0.0f;
    // At 11.0 a new tick has begun, so debris would be due; the density of 0 is what holds it
    // back. The funnels themselves do not depend on it and are still built below.
    ps.spawnTornadoFunnel(s, 11.0);
    EXPECT_TRUE(ps.particles.empty());
    const glm::mat4 vp = glm::perspective(1.2f, 1.0f, 0.1f, 1000.0f) *
                         glm::lookAt(glm::vec3(0, 30, 200), glm::vec3(0, 30, 0), glm::vec3(0, 1, 0));
    EXPECT_GT(ps.buildFunnels(vp), 0u);
    EXPECT_LE(ps.buildFunnels(vp), 30000u);

    World world;
    ps.update(world, 0.3f);
    EXPECT_TRUE(ps.funnels.empty()) << "unrefreshed visuals are gone after 0.25 s";
    s.intensity = 0.01f;
    ps.spawnTornadoFunnel(s, 12.0);
    EXPECT_TRUE(ps.funnels.empty());
    // The density is restored so that an empty particle list can only come from the waterspout's
    // faint 0.01.
    ps.density = 1.0f;
    ps.spawnWaterspout({0, 62, 0}, 4.0f, 1.0f, 0.01f, 1.0f);
    EXPECT_TRUE(ps.particles.empty());
}
