// The depth grid's box test: what a box behind, in front of, beside or across
// the captured depth counts as, and the device's reduction of a real depth
// texture to the grid.

#include "support/GlTestSupport.h"
#include "render/OcclusionDepth.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

// Looking down -z from the origin.
glm::mat4 viewProj()
{
    return glm::perspective(glm::radians(60.0f), static_cast<float>(kW) / kH, 0.1f, 500.0f);
}

// Turns a distance straight ahead into the 0 to 1 value a depth buffer holds. The values crowd
// towards 1: distance 20 gives about 0.9952 and distance 30 about 0.9969, so depths must be
// compared as they are, without a generous margin.
float windowDepth(float distance)
{
    const glm::vec4 c = viewProj() * glm::vec4(0.0f, 0.0f, -distance, 1.0f);
    return c.z / c.w * 0.5f + 0.5f;
}

// A wall at distance 20 over the whole picture, but the top right tile open to the sky.
OcclusionGrid wallGrid()
{
    const int cols = OcclusionGrid::tilesFor(kW);
    const int rows = OcclusionGrid::tilesFor(kH);
    std::vector<float> tiles(static_cast<size_t>(cols * rows), windowDepth(20.0f));
    // Tiles run left to right and from the bottom row up, so the last one is the top right. Depth
    // 1 is the far plane, which nothing can be behind.
    tiles.back() = 1.0f;
    OcclusionGrid g;
    // The matrix must be the one the depths were made with, as the grid uses it to project the
    // boxes it is asked about.
    g.set(kW, kH, tiles, viewProj());
    return g;
}

// The shot once the device has made it; it never waits on its own, so poll (at most 5 s).
bool fetchWhenDone(OcclusionCapture& capture, rhi::Device& device, OcclusionGrid& grid)
{
    for (int i = 0; i < 5000; ++i) {
        if (capture.fetch(device, grid))
            return true;
        // Checked after the fetch, because a successful fetch also ends the flight. A failed fetch
        // with nothing in flight can never succeed, so waiting on would be pointless.
        if (!capture.inFlight())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

TEST(OcclusionGrid, BoxesAgainstAWall)
{
    const OcclusionGrid g = wallGrid();
    ASSERT_TRUE(g.valid());
    struct Case {
        const char* what;
        glm::vec3 min;
        glm::vec3 max;
        bool hidden;
    };
    // A box counts as hidden only if all of it is certainly behind the captured depth; every
    // doubtful case counts as visible. Equal depth is not behind, and a box that leaves the
    // picture or reaches the eye's plane has parts with no depth to compare. The box under the
    // open tile projects to about x 58 to 62 and y 43 to 45 from the bottom of the 64 by 48
    // picture, inside the top right tile.
    const Case cases[] = {
        {"behind the wall, in the middle", {-1, -1, -40}, {1, 1, -30}, true},
        {"far behind", {-3, -3, -400}, {3, 3, -380}, true},
        {"in front of the wall", {-1, -1, -15}, {1, 1, -10}, false},
        {"reaching through the wall", {-1, -1, -30}, {1, 1, -19}, false},
        {"touching the wall's depth", {-1, -1, -30}, {1, 1, -20}, false},
        {"behind, but under the open tile", {25, 18, -40}, {27, 19, -38}, false},
        {"behind, reaching past the picture's edge", {-60, -1, -40}, {-20, 1, -30}, false},
        {"around the eye", {-1, -1, -1}, {1, 1, 1}, false},
        {"behind the eye", {-1, -1, 30}, {1, 1, 40}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.hidden(c.min, c.max), c.hidden) << c.what;
}

TEST(OcclusionGrid, NothingIsHiddenWithoutAGoodGrid)
{
    // Each check uses the box that the wall grid does hide, so a false result comes from the state
    // of the grid alone.
    OcclusionGrid g;
    EXPECT_FALSE(g.hidden({-1, -1, -40}, {1, 1, -30})) << "empty";
    // Depth 0 is the nearest possible value, so if these three tiles were accepted the box would
    // count as hidden.
    g.set(kW, kH, std::vector<float>(3, 0.0f), viewProj());
    EXPECT_FALSE(g.valid()) << "tile count does not match the size";
    EXPECT_FALSE(g.hidden({-1, -1, -40}, {1, 1, -30}));
    g = wallGrid();
    g.clear();
    EXPECT_FALSE(g.hidden({-1, -1, -40}, {1, 1, -30})) << "cleared";
}

class OcclusionCaptureGl : public test::GlSuite<kW, kH> {};

// Follows one capture from a drawn depth texture to a filled grid, then asks the grid about boxes
// in world space.
TEST_F(OcclusionCaptureGl, TheDeviceReducesATargetsDepthToTheGrid)
{
    rhi::RenderTargetHandle target = device->createRenderTarget({kW, kH, rhi::TextureFormat::RGB8, true});
    ASSERT_NE(target.id, 0u);
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_TRUE(device->renderTargetSize(target, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);

    OcclusionCapture capture;
    ASSERT_TRUE(capture.init(*device));
    OcclusionGrid grid;
    EXPECT_FALSE(capture.fetch(*device, grid)) << "nothing captured yet";

    // A quad at distance 20 over the left half; the right half keeps the cleared far depth.
    rhi::PipelineDesc d;
    d.name = "hud_solid";
    d.stride = 8;
    d.attributes = {{0, 2, rhi::AttribFormat::Float, 0, false}};
    // The quad has to write depth, since depth is all the capture reads. Culling is off, so the
    // winding of its triangles does not matter.
    d.depth = rhi::DepthMode::TestWrite;
    d.cull = rhi::CullMode::None;
    const rhi::PipelineHandle wall = device->createPipeline(d);
    ASSERT_NE(wall.id, 0u);
    // Two triangles in clip space, x from -1 to 0 and y from -1 to 1, with two floats or 8 bytes
    // per vertex.
    const float quad[] = {-1, -1, 0, -1, 0, 1, -1, -1, 0, 1, -1, 1};
    const rhi::BufferHandle vb =
        device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, sizeof(quad), quad);
    glm::mat4 place(1.0f);
    // Sets the depth translation, turning the window value back to the -1 to 1 range: 0.9952
    // becomes about 0.9904. The quad thus gets the depth that viewProj gives a wall at distance
    // 20, though it is not drawn with that camera.
    place[3][2] = windowDepth(20.0f) * 2.0f - 1.0f;
    device->beginFrame(kW, kH);
    rhi::CommandEncoder& enc = device->beginPass(target, true, true, glm::vec4(0.0f));
    enc.bindPipeline(wall);
    enc.bindVertexBuffer(vb);
    enc.setUniformMat4("uProj", place);
    enc.draw(6, 0);
    device->endPass(enc);
    // Taken after the pass has ended, when the depth is complete. It is given viewProj and not the
    // quad's own matrix, because the later boxes are placed in that camera's world.
    ASSERT_TRUE(capture.capture(*device, device->renderTargetDepth(target), kW, kH, viewProj()));
    EXPECT_TRUE(capture.inFlight());
    EXPECT_FALSE(capture.capture(*device, device->renderTargetDepth(target), kW, kH, glm::mat4(1.0f)))
        << "one shot at a time: the first one's view goes with its depth";
    device->endFrame();

    ASSERT_TRUE(fetchWhenDone(capture, *device, grid));
    EXPECT_FALSE(capture.inFlight());
    EXPECT_EQ(grid.width, kW);
    EXPECT_EQ(grid.height, kH);
    // This box projects to about x 24 to 28 of 64, within the left half; its mirror image falls at
    // 36 to 40, over cleared depth.
    EXPECT_TRUE(grid.hidden({-6, -1, -40}, {-4, 1, -30})) << "behind the left half";
    EXPECT_FALSE(grid.hidden({4, -1, -40}, {6, 1, -30})) << "behind nothing on the right";
    EXPECT_FALSE(grid.hidden({-6, -1, -15}, {-4, 1, -10})) << "in front of the wall";
    EXPECT_FALSE(capture.fetch(*device, grid)) << "one capture is read once";
    EXPECT_TRUE(grid.hidden({-6, -1, -40}, {-4, 1, -30})) << "and the grid keeps it";
    capture.shutdown(*device);
    device->destroyPipeline(wall);
    device->destroyBuffer(vb);
}
