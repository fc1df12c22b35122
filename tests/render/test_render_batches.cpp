#include "support/RecordingDevice.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/MarkBatch.h"
#include "render/MobRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Texture.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdint>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace tevak2 {
namespace {

using rendertest::RecordingDevice;

// A torch in the hand is its stick and cap; a lit one adds its three flame boxes on top.
TEST(RenderBatches, HeldTorchShowsItsFlameOnlyWhenLit)
{
    BlockRegistry::init();
    ItemRegistry::init();
    RecordingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    std::vector<uint8_t> pixels(979 * 16 * 16 * 4, 255);
    Texture atlas;
    atlas.create2D(device, 16, 16, nullptr, true);
    renderer.setItemAtlas(&atlas, &pixels, 16);
    const struct {
        BlockId block;
        size_t boxes;
    } cases[] = {{BlockId::Torch, 3}, {BlockId::TorchLit, 6}};
    for (const auto& c : cases) {
        device.encoder.clear();
        renderer.renderHeld(1.5f, static_cast<uint16_t>(c.block), HandPose{}, atlas);
        EXPECT_EQ(device.encoder.draws.size(), c.boxes) << static_cast<int>(c.block);
        for (const rendertest::RecordedDraw& d : device.encoder.draws)
            EXPECT_EQ(d.count, 36u);
    }
}

// A tornado funnel in view is drawn every frame with the funnel pipeline, ahead of its debris points.
TEST(RenderBatches, FunnelsInViewAreDrawn)
{
    BlockRegistry::init();
    RecordingDevice device;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(device));
    const glm::mat4 vp = glm::perspective(1.2f, 1.5f, 0.1f, 500.0f) *
                         glm::lookAt(glm::vec3(0, 70, 30), glm::vec3(0, 70, -30), glm::vec3(0, 1, 0));
    device.encoder.clear();
    ps.render(vp);
    EXPECT_TRUE(device.encoder.draws.empty()) << "no funnel and no particle draws nothing";

    ps.spawnTornadoFunnel(glm::vec3(0, 64, -30), 0.0, 1.0f, 2);
    ASSERT_GT(ps.buildFunnels(vp), 0u);
    device.encoder.clear();
    ps.render(vp);
    ASSERT_FALSE(device.encoder.draws.empty());
    EXPECT_EQ(device.encoder.draws[0].pipeline, ps.funnelPipeline.id);
    EXPECT_EQ(device.encoder.draws[0].count, ps.funnelVertices.size() / 6);
    for (size_t i = 1; i < device.encoder.draws.size(); ++i)
        EXPECT_EQ(device.encoder.draws[i].pipeline, ps.pointPipeline.id);
}

// The mark batch grows its buffer whenever a frame's vertices outgrow it: an upload never overruns the buffer it
// writes, whatever the frames' sizes.
TEST(RenderBatches, MarkUploadsNeverOverrunTheirBuffer)
{
    RecordingDevice device;
    MarkBatch batch;
    ASSERT_TRUE(batch.init(device, "mark pipeline failed"));
    for (int quads : {2, 5, 5, 11, 1, 30, 64}) {
        batch.vertices.clear();
        for (int q = 0; q < quads; ++q)
            batch.addQuad(glm::vec3(static_cast<float>(q), 0, 0), glm::vec3(0.5f, 0, 0), glm::vec3(0, 0, 0.5f), 1.0f);
        device.encoder.clear();
        batch.draw(glm::mat4(1.0f));
        ASSERT_EQ(device.encoder.draws.size(), 1u) << quads;
        EXPECT_EQ(device.encoder.draws[0].count, static_cast<uint32_t>(6 * quads));
        ASSERT_EQ(device.lastUpdatedBuffer, batch.vertexBuffer.id);
        ASSERT_GE(device.lastUpdatedBuffer, 1u);
        EXPECT_LE(device.lastUpdate.size(), device.bufferSizes[device.lastUpdatedBuffer - 1]) << quads << " quads";
    }
}

// A resting drop is a closed, regular twenty-sided ball: every edge joins exactly two of its triangles, and all edges
// are equally long.
TEST(RenderBatches, RestingDropsAreClosedRegularBalls)
{
    BlockRegistry::init();
    RecordingDevice device;
    ParticleSystem ps;
    ASSERT_TRUE(ps.init(device));
    World world;
    Fluid fluid(world);
    FluidParcel drop;
    drop.pos = {0, 0, -20};
    fluid.launchAt(drop, 0.0);
    ps.renderFluids(fluid, glm::mat4(1.0f), glm::vec3(0.0f), glm::vec3(0.1f, 0.3f, 0.6f));
    ASSERT_EQ(device.encoder.draws.size(), 1u);
    ASSERT_EQ(device.lastUpdate.size(), 60u * 7u * sizeof(float));
    const float* v = reinterpret_cast<const float*>(device.lastUpdate.data());
    std::vector<glm::vec3> corners;
    for (size_t i = 0; i < 60; ++i)
        corners.push_back({v[i * 7], v[i * 7 + 1], v[i * 7 + 2]});
    // Corners are compared by position, rounded to 1e-4.
    auto key = [](const glm::vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::pair<decltype(key(corners[0])), decltype(key(corners[0]))>, int> edges;
    float shortest = 1e9f, longest = 0.0f;
    for (size_t t = 0; t < 20; ++t)
        for (size_t k = 0; k < 3; ++k) {
            const glm::vec3 a = corners[t * 3 + k], b = corners[t * 3 + (k + 1) % 3];
            auto ka = key(a), kb = key(b);
            if (kb < ka)
                std::swap(ka, kb);
            ++edges[{ka, kb}];
            shortest = std::min(shortest, glm::length(b - a));
            longest = std::max(longest, glm::length(b - a));
        }
    EXPECT_EQ(edges.size(), 30u);
    for (const auto& [edge, count] : edges)
        EXPECT_EQ(count, 2);
    EXPECT_GT(shortest, 0.0f);
    EXPECT_NEAR(longest / shortest, 1.0f, 1e-3f);
}

} // namespace
} // namespace tevak2
