/*
 * Follows the ray-traced shadows from blocks to draw call. Chunks are reduced to merged boxes, and
 * the boxes are compared with a cell-by-cell count of the blocks that qualify. A recording device
 * then shows when those boxes are uploaded and with which parameters the shadow pass runs. The
 * last test checks where the sun or moon falls on the screen and how strong its light shafts are.
 */
#include "support/RecordingDevice.h"

#include "block/BlockRegistry.h"
#include "render/RayScene.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace tevak2;

namespace {

class RaySceneTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, since the tests place blocks and look up their
    // definitions.
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

// How many of a column's cells the boxes cover, and whether any two overlap.
struct Coverage {
    int cells = 0;
    bool overlap = false;
};

// Marks each box's cells in a grid of one column. Boxes are in world coordinates, so the chunk's
// origin is subtracted first: in chunk x = -3 a box starting at -48 begins at local x 0. Boxes
// must have whole-number corners and lie inside the column at pos, because the index is not
// checked.
Coverage coverage(const std::vector<RayAabb>& boxes, ChunkPos pos)
{
    std::vector<uint8_t> seen(16 * 16 * 256, 0);
    Coverage c;
    for (const RayAabb& b : boxes) {
        for (int y = static_cast<int>(b.miny); y < static_cast<int>(b.maxy); ++y)
            for (int z = static_cast<int>(b.minz) - pos.z * 16; z < static_cast<int>(b.maxz) - pos.z * 16; ++z)
                for (int x = static_cast<int>(b.minx) - pos.x * 16; x < static_cast<int>(b.maxx) - pos.x * 16; ++x) {
                    uint8_t& s = seen[static_cast<size_t>(x + 16 * z + 256 * y)];
                    c.overlap = c.overlap || s != 0;
                    s = 1;
                    // Counts repeated visits too. An overlap could therefore make up for a hole in
                    // the total, which is why callers check the overlap flag as well.
                    ++c.cells;
                }
    }
    return c;
}

} // namespace

// Random columns of mixed blocks: the boxes cover exactly the qualifying cells,
// once each; solid layers merge into one box each.
TEST_F(RaySceneTest, GreedyBoxesCoverExactlyTheSolidCubes)
{
    const BlockId kinds[] = {BlockId::Air, BlockId::Stone, BlockId::Water, BlockId::Glass, BlockId::Dirt,
                             BlockId::Flower, BlockId::CobblestoneSlab, BlockId::LeavesOak};
    // A fixed seed gives the same columns on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    // The second position has a negative coordinate, to exercise the conversion between world and
    // local cells.
    for (ChunkPos pos : {ChunkPos{0, 0}, ChunkPos{-3, 7}}) {
        Chunk c(pos);
        int solid = 0;
        for (int y = 40; y < 90; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    // Thick runs of one block, with holes, so boxes have room to grow.
                    const BlockId b = kinds[(rng() % 11u < 8u) ? (y / 7 + z / 5) % 8 : rng() % 8u];
                    c.setBlock(x, y, z, b);
                    const BlockDef& d = BlockRegistry::get(b);
                    // This is the rule the boxes must reproduce: solid, a full cube and not
                    // liquid.
                    solid += d.solid && d.shape == BlockShape::Cube && !d.liquid;
                }
        std::vector<RayAabb> boxes(kRayMaxBoxes);
        // The array is made as large as allowed, then cut to the number of boxes actually written.
        boxes.resize(static_cast<size_t>(collectChunkAabbs(c, boxes.data(), kRayMaxBoxes)));
        const Coverage cov = coverage(boxes, pos);
        EXPECT_EQ(cov.cells, solid);
        EXPECT_FALSE(cov.overlap);
        // Looks up the blocks along one vertical edge of each box; the exact cell count above
        // covers the rest.
        for (const RayAabb& b : boxes) {
            for (int y = static_cast<int>(b.miny); y < static_cast<int>(b.maxy); ++y) {
                const BlockId id = c.getBlock(static_cast<int>(b.minx) - pos.x * 16, y, static_cast<int>(b.minz) - pos.z * 16);
                EXPECT_TRUE(BlockRegistry::get(id).solid);
            }
        }
        // A capacity cuts the list at the first boxes in visiting order.
        std::vector<RayAabb> few(3);
        ASSERT_EQ(collectChunkAabbs(c, few.data(), 3), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(few[i].miny, boxes[static_cast<size_t>(i)].miny);
    }

    // Occluders only: stone under glass is one box, whatever the kinds.
    Chunk flat(ChunkPos{2, 2});
    for (int y = 0; y < 60; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                flat.setBlock(x, y, z, y < 50 ? BlockId::Stone : BlockId::Glass);
    RayAabb one[4];
    // There is room for four boxes, so a split between stone and glass at height 50 would show up
    // as a second one.
    ASSERT_EQ(collectChunkAabbs(flat, one, 4), 1);
    EXPECT_EQ(one[0].maxy, 60.0f);
    EXPECT_EQ(one[0].maxx - one[0].minx, 16.0f);
}

TEST_F(RaySceneTest, ShadowsFeedTheDeviceOnlyWhenItTracesRays)
{
    World w;
    w.setBlock(3, 64, 3, BlockId::Stone);
    w.getChunk({0, 0})->setState(Chunk::State::Stitched);
    const glm::mat4 vp = glm::perspective(1.2f, 1.5f, 0.05f, 500.0f)
                       * glm::lookAt(glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(10.0f, 75.0f, 10.0f), glm::vec3(0, 1, 0));
    // Each call uses a new HardwareRayShadows for three frames, so no upload is remembered from
    // one run to the next.
    auto run = [&](rendertest::RecordingDevice& d, uint32_t target) {
        HardwareRayShadows rt;
        for (int i = 0; i < 3; ++i)
            rt.apply(d, w, {0.5f, 70.0f, 0.5f}, vp, {0.3f, 0.8f, 0.2f}, glm::vec3(1.0f), 1.4f, glm::vec3(0.2f),
                     glm::vec3(0.6f), rhi::RenderTargetHandle{target}, 128.0f, 2.0f, -1.0f, 0.9f, 0.01f);
    };
    rendertest::RecordingDevice plain;
    run(plain, 5);
    EXPECT_EQ(plain.sceneRebuilds, 0);
    EXPECT_TRUE(plain.shadowPasses.empty());

    // Ray tracing is available here, but target id 0 must still lead to neither an upload nor a
    // pass.
    rendertest::RecordingDevice tracing;
    tracing.rayTracing = true;
    run(tracing, 0);
    EXPECT_EQ(tracing.sceneRebuilds, 0);
    EXPECT_TRUE(tracing.shadowPasses.empty());

    // An unchanged world is uploaded once and drawn every frame.
    run(tracing, 5);
    // Three frames share one upload but draw three passes. Rebuilding the scene every frame would
    // give 3 here.
    EXPECT_EQ(tracing.sceneRebuilds, 1);
    ASSERT_EQ(tracing.sceneBoxes.size(), 1u);
    EXPECT_EQ(tracing.sceneBoxes[0].min, glm::vec3(3.0f, 64.0f, 3.0f));
    ASSERT_EQ(tracing.shadowPasses.size(), 3u);
    const rhi::Device::RayShadowParams& p = tracing.shadowPasses[0];
    EXPECT_EQ(p.target.id, 5u);
    EXPECT_EQ(p.depthTexture.id, 105u);
    EXPECT_FLOAT_EQ(p.rayRange, 160.0f);
    // Arguments out of range arrive clamped: 1.4 and 2.0 become 1, -1.0 becomes 0 and the aspect
    // 0.01 becomes 0.1.
    EXPECT_FLOAT_EQ(p.dayLight, 1.0f);
    EXPECT_FLOAT_EQ(p.shadowStrength, 1.0f);
    EXPECT_FLOAT_EQ(p.reflectionStrength, 0.0f);
    EXPECT_FLOAT_EQ(p.aspect, 0.1f);
    // The direction passed in is about 0.88 long, so it has to be normalized on the way.
    EXPECT_NEAR(glm::length(p.sunDir), 1.0f, 1e-5f);
}

TEST_F(RaySceneTest, KeyLightOnScreen)
{
    const glm::vec3 eye(0.0f, 70.0f, 0.0f);
    const glm::mat4 vp = glm::perspective(1.2f, 1.0f, 0.05f, 1000.0f)
                       * glm::lookAt(eye, eye + glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0, 1, 0));
    struct Case {
        glm::vec3 sun;
        float factor;
        bool onScreen;
        float minShaft, maxShaft;
    };
    // When the sun is below the horizon the moon shines from the opposite direction. In the fourth
    // case the sun at (0, -0.3, 1) puts the moon at (0, 0.3, -1), straight ahead of the camera.
    const Case cases[] = {
        {{0.0f, 0.3f, -1.0f}, 0.9f, true, 0.3f, 0.9f},   // low sun ahead: strong shafts
        {{0.0f, 0.3f, -1.0f}, 0.0f, false, 0.0f, 0.0f},  // shafts off
        {{0.0f, 0.3f, 1.0f}, 0.9f, false, 0.0f, 0.0f},   // sun behind the camera
        {{0.0f, -0.3f, 1.0f}, 0.9f, true, 0.01f, 0.18f}, // moon ahead, weak
        {{0.0f, -0.01f, -1.0f}, 0.9f, true, 0.0f, 0.6f}, // sun on the horizon, fading in
    };
    for (const Case& k : cases) {
        glm::vec2 screen;
        // Starts below every accepted minimum, so a call that leaves the output unwritten fails.
        float shaft = -1.0f;
        HardwareRayShadows::keyLight(eye, vp, k.sun, k.factor, screen, shaft);
        EXPECT_GE(shaft, k.minShaft);
        EXPECT_LE(shaft, k.maxShaft);
        if (k.onScreen) {
            EXPECT_NEAR(screen.x, 0.5f, 0.01f);
            // Screen y grows downwards. The low sun lands at about 0.5 - 0.5 * 0.3 / tan(0.6) =
            // 0.28, while the sun just under the horizon lands near 0.507, which is what the extra
            // 0.01 allows for.
            EXPECT_LT(screen.y, 0.5f + 0.01f);
        } else {
            // With no light to show, the position must be exactly the screen centre.
            EXPECT_EQ(screen, glm::vec2(0.5f));
        }
    }
}
