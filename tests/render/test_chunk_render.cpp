// Generated, lit and meshed overworld terrain drawn through the chunk arena with the
// chunk and sky pipelines into a real back buffer, then read back and judged.
// Needs a display; under CI the tests run inside Xvfb with Mesa's software GL.
// The frame is written as chunk_render.png beside the test program.

#include "support/GlTestSupport.h"
#include "support/LitChunks.h"
#include "block/BlockRegistry.h"
#include "session/view/ChunkUniforms.h"
#include "session/view/Sky.h"
#include "render/AtlasBuilder.h"
#include "render/ChunkArena.h"
#include "render/Culling.h"
#include "render/DynamicLights.h"
#include "render/ParticleSystem.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "util/Paths.h"
#include "platform/Window.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
// Grassland by the sea of the seed, viewed along +x; beyond -1024 in z, so the
// render origin is not the world origin.
constexpr int kChunkX0 = -59;
constexpr int kChunkX1 = -52;
constexpr int kChunkZ0 = -109;
constexpr int kChunkZ1 = -99;
constexpr float kFogEnd = 96.0f;

struct ChunkRgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

ChunkRgb pixel(const std::vector<uint8_t>& px, int x, int y)
{
    size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
    return {px[i], px[i + 1], px[i + 2]};
}

int distance(const ChunkRgb& a, const ChunkRgb& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

ChunkRgb toChunkRgb(const glm::vec3& c)
{
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// One draw list entry: the record and its squared horizontal distance to the eye.
struct DrawItem {
    const ChunkRender* render;
    ChunkPos pos;
    float dist2;
};

class ChunkRenderTest : public test::GlSuite<kWidth, kHeight> {};


} // namespace

TEST_F(ChunkRenderTest, GeneratedTerrainUnderSkyAndFog)
{
    BlockRegistry::init();
    WorldGen gen(1337);
    World world;
    const std::vector<ChunkPos> positions =
        testsupport::buildLitChunks(world, gen, {kChunkX0, kChunkZ0}, {kChunkX1, kChunkZ1});

    ChunkArena arena(device);
    ChunkRenderMap renders;
    size_t transparentMeshes = 0;
    for (const ChunkPos& p : positions) {
        MeshData md = ChunkMesher::mesh(*makeSnapshot(world, p));
        transparentMeshes += md.transparentIdx.empty() ? 0 : 1;
        applyMeshResult(arena, gen, renders, p, md);
    }
    ASSERT_EQ(renders.size(), positions.size());
    EXPECT_GT(transparentMeshes, 0u) << "the view should include the sea";

    Texture atlas = AtlasBuilder::build(*device);
    ASSERT_NE(atlas.handle.id, 0u);
    rhi::PipelineHandle opaque = device->createPipeline(chunkPipelineDesc(false));
    rhi::PipelineHandle translucent = device->createPipeline(chunkPipelineDesc(true));
    ASSERT_NE(opaque.id, 0u);
    ASSERT_NE(translucent.id, 0u);
    SkyRenderer skyRenderer;
    ASSERT_TRUE(skyRenderer.init(*device));
    ParticleSystem particles;
    ASSERT_TRUE(particles.init(*device));

    SkyParams sky;
    sky.time = 0.4f;
    sky.dayLight = 1.0f;
    sky.sunDir = glm::normalize(glm::vec3(0.6f, 0.55f, -0.58f));

    // Eye above the first column, looking along +x and a little down.
    const glm::vec3 eye(-935.5f, static_cast<float>(gen.surfaceHeight(-936, -1656)) + 14.0f, -1655.5f);
    const float pitch = glm::radians(-12.0f);
    const glm::vec3 forward(std::cos(pitch), std::sin(pitch), 0.0f);
    const glm::vec3 origin(std::floor(eye.x / 1024.0f) * 1024.0f, 0.0f, std::floor(eye.z / 1024.0f) * 1024.0f);
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.05f, 1200.0f);
    const glm::mat4 viewRel = glm::lookAt(eye - origin, eye - origin + forward, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 vpRel = proj * viewRel;

    // A burst of red debris hanging in the air ahead (no world step, so it stays put).
    const glm::vec3 burstAt = eye + forward * 14.0f;
    particles.spawnBurst(burstAt, glm::vec3(1.0f, 0.05f, 0.05f), 60, 3.0f);

    Frustum frustum;
    frustum.extract(vpRel);
    VisibilityGraph graph;
    graph.compute(renders, eye); // the grid is keyed by absolute chunk positions
    ASSERT_FALSE(graph.queue.empty()) << "the flood should start in the eye's column";
    std::vector<DrawItem> opaqueList;
    std::vector<DrawItem> translucentList;
    for (const auto& [pos, r] : renders) {
        if (!graph.chunkVisible(pos))
            continue;
        float dx = pos.x * 16.0f + 8.0f - eye.x;
        float dz = pos.z * 16.0f + 8.0f - eye.z;
        float d2 = dx * dx + dz * dz;
        glm::vec3 lo(pos.x * 16.0f - origin.x, 0.0f, pos.z * 16.0f - origin.z);
        if (r.opaque.span.valid &&
            frustum.aabbVisible({lo.x, float(r.opaqueMinY), lo.z}, {lo.x + 16, float(r.opaqueMaxY), lo.z + 16}))
            opaqueList.push_back({&r, pos, d2});
        if (r.transparent.span.valid && frustum.aabbVisible({lo.x, float(r.transparentMinY), lo.z},
                                                            {lo.x + 16, float(r.transparentMaxY), lo.z + 16}))
            translucentList.push_back({&r, pos, d2});
    }
    std::sort(opaqueList.begin(), opaqueList.end(), [](const DrawItem& a, const DrawItem& b) { return a.dist2 < b.dist2; });
    std::sort(translucentList.begin(), translucentList.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.dist2 > b.dist2; });
    ASSERT_FALSE(opaqueList.empty());
    EXPECT_LT(opaqueList.size(), renders.size()) << "the frustum should drop the columns out of view";

    DynamicLightSet lights;
    lights.begin(eye);
    ChunkUniformInputs in;
    in.atlas = &atlas;
    in.viewProjRel = vpRel;
    in.sky = &sky;
    in.dim = static_cast<DimId>(0);
    in.fogStart = kFogEnd * 0.8f;
    in.fogEnd = kFogEnd;
    in.gameClock = 12.0;
    in.eye = eye;
    in.origin = origin;
    in.lights = &lights;

    device->beginFrame(kWidth, kHeight);
    rhi::CommandEncoder& enc = device->beginPass({}, true, true, glm::vec4(sky.fogColor, 1.0f));
    skyRenderer.renderView(viewRel, proj, eye.y, sky);

    // part: 0 the whole mesh, 1 its solid faces, 2 its cutout faces.
    auto drawList = [&](const std::vector<DrawItem>& list, bool transparentPass, int part = 0) {
        uint32_t boundSlab = UINT32_MAX;
        for (const DrawItem& item : list) {
            const ChunkMesh& mesh = transparentPass ? item.render->transparent : item.render->opaque;
            if (mesh.span.slab != boundSlab) {
                arena.bindSlab(enc, mesh.span.slab);
                boundSlab = mesh.span.slab;
            }
            enc.setUniformVec3("uChunkOrigin",
                               glm::vec3(item.pos.x * 16.0f - origin.x, 0.0f, item.pos.z * 16.0f - origin.z));
            static const char* const kGrass[4] = {"uGrassTint00", "uGrassTint10", "uGrassTint01", "uGrassTint11"};
            static const char* const kFoliage[4] = {"uFoliageTint00", "uFoliageTint10", "uFoliageTint01",
                                                    "uFoliageTint11"};
            static const char* const kWater[4] = {"uWaterTint00", "uWaterTint10", "uWaterTint01", "uWaterTint11"};
            for (int c = 0; c < 4; ++c) {
                if (transparentPass) {
                    enc.setUniformVec3(kWater[c], item.render->waterTint[static_cast<size_t>(c)]);
                } else {
                    enc.setUniformVec3(kGrass[c], item.render->grassTint[static_cast<size_t>(c)]);
                    enc.setUniformVec3(kFoliage[c], item.render->foliageTint[static_cast<size_t>(c)]);
                }
            }
            if (part == 1)
                mesh.drawSolid(enc);
            else if (part == 2)
                mesh.drawCutout(enc);
            else
                mesh.draw(enc);
        }
    };
    enc.bindPipeline(opaque);
    setChunkUniforms(enc, in, 0.5f);
    drawList(opaqueList, false);
    enc.bindPipeline(translucent);
    setChunkUniforms(enc, in, 0.0f);
    drawList(translucentList, true);
    particles.render(proj * glm::lookAt(eye, eye + forward, glm::vec3(0.0f, 1.0f, 0.0f)));

    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 3);
    device->readbackBackbuffer(kWidth, kHeight, px.data());
    device->endPass(enc);
    device->endFrame();
    window->swapBuffers();

    std::string out = paths::exeDir() + "/chunk_render.png";
    EXPECT_NE(stbi_write_png(out.c_str(), kWidth, kHeight, 3, px.data(), kWidth * 3), 0) << out;

    // Not an empty frame: many distinct colours.
    std::set<int> colours;
    for (size_t i = 0; i + 2 < px.size(); i += 3)
        colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // The top rows are sky: blue, between the horizon and the zenith colours, no terrain.
    const ChunkRgb zenith = toChunkRgb(sky.zenith);
    const ChunkRgb horizon = toChunkRgb(sky.horizon);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < kWidth; x += 7) {
            ChunkRgb p = pixel(px, x, y);
            ASSERT_GT(p.b, p.r) << x << "," << y;
            ASSERT_LT(std::min(distance(p, zenith), distance(p, horizon)), 140) << x << "," << y;
        }
    }
    // Brighter towards the horizon.
    EXPECT_GT(pixel(px, kWidth / 2, 60).r, pixel(px, kWidth / 2, 0).r);

    // The lower middle is terrain: away from the sky colours, much of it green.
    const ChunkRgb fog = toChunkRgb(sky.fogColor);
    int terrain = 0;
    int green = 0;
    int samples = 0;
    for (int y = kHeight * 6 / 10; y < kHeight * 9 / 10; y += 3) {
        for (int x = kWidth * 3 / 10; x < kWidth * 7 / 10; x += 3) {
            ChunkRgb p = pixel(px, x, y);
            ++samples;
            terrain += distance(p, fog) > 60 && distance(p, zenith) > 60 ? 1 : 0;
            green += p.g > p.r && p.g > p.b ? 1 : 0;
        }
    }
    EXPECT_GT(terrain, samples * 9 / 10);
    EXPECT_GT(green, samples / 4);

    // The debris shows as red points around the middle of the frame.
    int red = 0;
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
        for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
            ChunkRgb p = pixel(px, x, y);
            red += p.r > p.g + 80 && p.r > p.b + 80 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 60);

    // Fog: distant terrain just under the horizon is closer to the fog colour than the
    // terrain under the eye.
    auto meanFogDistance = [&](int y0, int y1) {
        long sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; x += 4, ++n)
                sum += distance(pixel(px, x, y), fog);
        return static_cast<double>(sum) / n;
    };
    const int horizonRow = static_cast<int>(kHeight * 0.5 * (1.0 - std::tan(-pitch) / std::tan(glm::radians(30.0f))));
    EXPECT_LT(meanFogDistance(horizonRow + 2, horizonRow + 10), meanFogDistance(kHeight - 40, kHeight) * 0.6);

    // With no trip and no dynamic lights the lean pipelines draw the same terrain.
    ASSERT_TRUE(chunkViewIsLean(in.trip, lights.count()));
    ChunkTripUniforms tripping;
    tripping.strength = 0.3f;
    ChunkTripUniforms swapping;
    swapping.swapFrom1.z = 7.0f;
    EXPECT_FALSE(chunkViewIsLean(tripping, 0));
    EXPECT_FALSE(chunkViewIsLean(swapping, 0));
    EXPECT_FALSE(chunkViewIsLean(in.trip, 1));
    const rhi::PipelineHandle opaqueLean = device->createPipeline(chunkPipelineDesc(false, true));
    const rhi::PipelineHandle translucentLean = device->createPipeline(chunkPipelineDesc(true, true));
    ASSERT_NE(opaqueLean.id, 0u);
    ASSERT_NE(translucentLean.id, 0u);
    rhi::PipelineHandle solidLean = device->createPipeline(chunkPipelineDesc(false, true, true));
    ASSERT_NE(solidLean.id, 0u);
    auto terrainFrame = [&](rhi::PipelineHandle solid, rhi::PipelineHandle see, bool split) {
        device->beginFrame(kWidth, kHeight);
        rhi::CommandEncoder& e = device->beginPass({}, true, true, glm::vec4(sky.fogColor, 1.0f));
        if (split) {
            // The solid faces without the alpha test, then the cutouts with it.
            e.bindPipeline(solidLean);
            setChunkUniforms(e, in, 0.5f);
            drawList(opaqueList, false, 1);
        }
        e.bindPipeline(solid);
        setChunkUniforms(e, in, 0.5f);
        drawList(opaqueList, false, split ? 2 : 0);
        e.bindPipeline(see);
        setChunkUniforms(e, in, 0.0f);
        drawList(translucentList, true);
        std::vector<uint8_t> got(static_cast<size_t>(kWidth) * kHeight * 3);
        device->readbackBackbuffer(kWidth, kHeight, got.data());
        device->endPass(e);
        device->endFrame();
        window->swapBuffers();
        return got;
    };
    // Each fog the settings give, through the full pipelines and the lean ones
    // that fog takes, the linear-fog ones without the haze where it is linear.
    const rhi::PipelineHandle opaqueLinear = device->createPipeline(chunkPipelineDesc(false, true, false, true));
    const rhi::PipelineHandle translucentLinear = device->createPipeline(chunkPipelineDesc(true, true, false, true));
    const rhi::PipelineHandle solidLinear = device->createPipeline(chunkPipelineDesc(false, true, true, true));
    ASSERT_NE(opaqueLinear.id, 0u);
    ASSERT_NE(translucentLinear.id, 0u);
    ASSERT_NE(solidLinear.id, 0u);
    struct FogCase {
        const char* name;
        int32_t fogMode;
        bool submerged;
    };
    const FogCase fogs[] = {{"height haze", 1, false}, {"linear", 0, false}, {"under water", 1, true}};
    const rhi::PipelineHandle solidHaze = solidLean;
    std::vector<uint8_t> haze;
    for (const FogCase& fog : fogs) {
        in.fogMode = fog.fogMode;
        in.submerged = fog.submerged;
        const bool linear = chunkFogIsLinear(fog.submerged, fog.fogMode);
        EXPECT_EQ(linear, fog.fogMode == 0 || fog.submerged) << fog.name;
        const std::vector<uint8_t> full = terrainFrame(opaque, translucent, false);
        if (!linear)
            haze = full;
        for (bool split : {false, true}) {
            solidLean = linear ? solidLinear : solidHaze;
            const std::vector<uint8_t> lean = linear ? terrainFrame(opaqueLinear, translucentLinear, split)
                                                     : terrainFrame(opaqueLean, translucentLean, split);
            int differing = 0;
            for (size_t i = 0; i < full.size(); ++i)
                differing += std::abs(full[i] - lean[i]) > 1 ? 1 : 0;
            EXPECT_EQ(differing, 0) << fog.name << ", split " << split;
        }
        solidLean = solidHaze;
        if (linear) {
            // The haze shows in this scene, so leaving it out is seen.
            int differing = 0;
            for (size_t i = 0; i < full.size(); ++i)
                differing += std::abs(full[i] - haze[i]) > 1 ? 1 : 0;
            EXPECT_GT(differing, static_cast<int>(full.size() / 100)) << fog.name;
        }
    }
    in.fogMode = 1;
    in.submerged = false;
    size_t solidIndices = 0;
    for (const DrawItem& item : opaqueList)
        solidIndices += item.render->opaque.solidIndices;
    EXPECT_GT(solidIndices, 0u);
}

// Falling water scrolls its tile down every face, on and on: a frame a texel of
// flow later differs, and one whole tile later is the same again.
TEST_F(ChunkRenderTest, FallingWaterKeepsScrolling)
{
    BlockRegistry::init();
    WorldGen gen(1337);
    World world;
    const std::vector<ChunkPos> positions = testsupport::buildLitChunks(world, gen, {-1, -1}, {1, 1});
    // A column of falling water in open sky, with nothing behind it.
    for (int y = 200; y < 216; ++y)
        for (int x = 6; x < 10; ++x)
            world.setBlockWithState(x, y, 8, BlockId::Water, 255);
    MeshData md = ChunkMesher::mesh(*makeSnapshot(world, {0, 0}));
    ASSERT_FALSE(md.transparentIdx.empty());
    ChunkArena arena(device);
    ChunkRenderMap renders;
    applyMeshResult(arena, gen, renders, {0, 0}, md);
    const ChunkRender& render = renders.at({0, 0});

    Texture atlas = AtlasBuilder::build(*device);
    const rhi::PipelineHandle translucent = device->createPipeline(chunkPipelineDesc(true));
    ASSERT_NE(translucent.id, 0u);
    SkyParams sky;
    sky.time = 0.4f;
    sky.dayLight = 1.0f;
    DynamicLightSet lights;
    const glm::vec3 eye(8.0f, 208.0f, 2.0f);
    lights.begin(eye);
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.05f, 200.0f);
    ChunkUniformInputs in;
    in.atlas = &atlas;
    in.viewProjRel = proj * glm::lookAt(eye, eye + glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    in.sky = &sky;
    in.fogStart = 150.0f;
    in.fogEnd = 190.0f;
    in.waterWaves = false;
    in.eye = eye;
    in.lights = &lights;

    auto frameAt = [&](double clock) {
        in.gameClock = clock;
        device->beginFrame(kWidth, kHeight);
        rhi::CommandEncoder& e = device->beginPass({}, true, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        e.bindPipeline(translucent);
        setChunkUniforms(e, in, 0.0f);
        arena.bindSlab(e, render.transparent.span.slab);
        e.setUniformVec3("uChunkOrigin", glm::vec3(0.0f));
        render.transparent.draw(e);
        std::vector<uint8_t> got(static_cast<size_t>(kWidth) * kHeight * 3);
        device->readbackBackbuffer(kWidth, kHeight, got.data());
        device->endPass(e);
        device->endFrame();
        window->swapBuffers();
        return got;
    };
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += std::abs(a[i] - b[i]) > 2 ? 1 : 0;
        return n;
    };
    // Late enough that a clamped tile would long have stopped; the flow is 1.5 tiles a second.
    const double t = 5.0;
    const std::vector<uint8_t> now = frameAt(t);
    int lit = 0;
    for (size_t i = 0; i < now.size(); ++i)
        lit += now[i] > 10 ? 1 : 0;
    ASSERT_GT(lit, 1000) << "the water should fill much of the frame";
    EXPECT_GT(differing(now, frameAt(t + 1.0 / 24.0)), 1000) << "a texel of flow later";
    EXPECT_LT(differing(now, frameAt(t + 2.0 / 1.5)), 50) << "two whole tiles later";
}

// The sky's lean pipelines leave out only what adds nothing: with no stars, no
// clouds, or no sunset in full daylight each draws the full pipeline's picture
// (the midday ones, with their cheaper arithmetic, within a step), towards the
// sun, at its disc close up and towards the moon, and where the frame has stars
// and clouds the chosen pipeline is the full one.
TEST_F(ChunkRenderTest, SkyWithoutStarsOrCloudsMatchesTheFullSky)
{
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(*device));
    for (const rhi::PipelineHandle& p : sky.lean)
        ASSERT_NE(p.id, 0u);
    SkyRenderer full = sky;
    for (rhi::PipelineHandle& p : full.lean)
        p = full.pipeline;

    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), static_cast<float>(kWidth) / kHeight, 0.05f, 1200.0f);
    const glm::vec3 sunDir = glm::normalize(glm::vec3(1.0f, 0.5f, 0.3f));
    // Looking up past the sun, so the clouds, the glow and the horizon band all
    // show; and at the moon, opposite the sun.
    const glm::mat4 sunView = glm::lookAt(glm::vec3(0.0f), glm::vec3(1.0f, 0.45f, 0.2f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 moonView = glm::lookAt(glm::vec3(0.0f), -sunDir, glm::vec3(0.0f, 1.0f, 0.0f));
    // Straight at the sun through a narrow lens, where its disc and glow fill the frame.
    const glm::mat4 sunProj = glm::perspective(glm::radians(8.0f), static_cast<float>(kWidth) / kHeight, 0.05f, 1200.0f);
    const glm::mat4 closeView = glm::lookAt(glm::vec3(0.0f), sunDir, glm::vec3(0.0f, 1.0f, 0.0f));
    auto draw = [&](SkyRenderer& r, const SkyParams& p, const glm::mat4& view) {
        device->beginFrame(kWidth, kHeight);
        rhi::CommandEncoder& e = device->beginPass({}, true, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        r.renderView(view, &view == &closeView ? sunProj : proj, 70.0f, p);
        std::vector<uint8_t> got(static_cast<size_t>(kWidth) * kHeight * 3);
        device->readbackBackbuffer(kWidth, kHeight, got.data());
        device->endPass(e);
        device->endFrame();
        window->swapBuffers();
        return got;
    };
    // Exact, or within one step where the midday pipelines round differently.
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int step = 0) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += std::abs(a[i] - b[i]) > step ? 1 : 0;
        return n;
    };

    SkyParams base;
    base.time = 0.3f;
    base.dayLight = 0.6f;
    base.sunDir = sunDir;
    base.sunColor = {1.0f, 0.9f, 0.7f};
    base.sunsetAmt = 0.4f;
    base.celestialVisibility = 1.0f;
    struct Case {
        float starAlpha, cloudAmt, fancy, sunsetAmt, dayLight;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 1.0f, 0.4f, 0.6f}, Case{0.0f, 0.7f, 1.0f, 0.4f, 0.6f},
                          Case{0.9f, 0.0f, 1.0f, 0.4f, 0.6f}, Case{0.9f, 0.7f, 0.0f, 0.4f, 0.6f},
                          Case{0.9f, 0.7f, 1.0f, 0.4f, 0.6f},
                          // Full daylight without a sunset, as at midday, with and without clouds.
                          Case{0.0f, 0.0f, 1.0f, 0.0f, 1.0f}, Case{0.0f, 0.7f, 1.0f, 0.0f, 1.0f},
                          Case{0.9f, 0.7f, 1.0f, 0.0f, 1.0f}, Case{0.0f, 0.7f, 1.0f, -0.2f, 1.15f},
                          // A sunset in full daylight; the moon without a sunset.
                          Case{0.0f, 0.7f, 1.0f, 0.4f, 1.0f}, Case{0.0f, 0.7f, 1.0f, 0.0f, 0.6f}}) {
        SkyParams p = base;
        p.starAlpha = c.starAlpha;
        p.cloudAmt = c.cloudAmt;
        p.fancySky = c.fancy;
        p.sunsetAmt = c.sunsetAmt;
        p.dayLight = c.dayLight;
        const int step = c.sunsetAmt <= 0.0f && c.dayLight >= 1.0f ? 1 : 0;
        for (const glm::mat4* view : {&sunView, &moonView, &closeView})
            EXPECT_EQ(differing(draw(sky, p, *view), draw(full, p, *view), step), 0)
                << c.starAlpha << " " << c.cloudAmt << " " << c.fancy << " " << c.sunsetAmt << " " << c.dayLight
                << (view == &sunView ? " sun" : view == &moonView ? " moon" : " sun close up");
    }
    // The lean pipelines do leave their parts out: a cloudy, starry frame drawn
    // by the plainest one differs from the full picture, and so do the sunset
    // band and the moon drawn without dusk.
    SkyParams busy = base;
    busy.starAlpha = 0.9f;
    busy.cloudAmt = 0.7f;
    busy.fancySky = 1.0f;
    SkyRenderer plain = sky;
    for (rhi::PipelineHandle& p : plain.lean)
        p = sky.lean[3];
    EXPECT_GT(differing(draw(plain, busy, sunView), draw(full, busy, sunView)), 1000);
    SkyRenderer day = sky;
    for (rhi::PipelineHandle& p : day.lean)
        p = sky.lean[4];
    SkyParams dusk = base;
    dusk.starAlpha = 0.0f;
    EXPECT_GT(differing(draw(day, dusk, sunView), draw(full, dusk, sunView)), 1000) << "the sunset band";
    dusk.sunsetAmt = 0.0f;
    EXPECT_GT(differing(draw(day, dusk, moonView), draw(full, dusk, moonView)), 20) << "the moon";
}

// Each face takes its own kind of column tint: a grass top the grass tint,
// leaves the foliage tint, water the water tint, stone none. The tints are
// pure primaries here, so a face tinted by the wrong kind shows the wrong one.
TEST_F(ChunkRenderTest, EachFaceKindTakesItsOwnTint)
{
    BlockRegistry::init();
    WorldGen gen(1337);
    World world;
    testsupport::buildLitChunks(world, gen, {-1, -1}, {1, 1});
    // A row of single blocks high in open sky, seen from straight above.
    const int y = 200;
    const int xs[4] = {2, 6, 10, 14};
    const BlockId kinds[4] = {BlockId::Grass, BlockId::LeavesOak, BlockId::Stone, BlockId::Water};
    for (int i = 0; i < 4; ++i)
        world.setBlock(xs[i], y, 8, kinds[i]);
    MeshData md = ChunkMesher::mesh(*makeSnapshot(world, {0, 0}));
    ChunkArena arena(device);
    ChunkRenderMap renders;
    applyMeshResult(arena, gen, renders, {0, 0}, md);
    const ChunkRender& render = renders.at({0, 0});
    ASSERT_TRUE(render.opaque.span.valid);
    ASSERT_TRUE(render.transparent.span.valid);

    Texture atlas = AtlasBuilder::build(*device);
    const rhi::PipelineHandle opaque = device->createPipeline(chunkPipelineDesc(false));
    const rhi::PipelineHandle translucent = device->createPipeline(chunkPipelineDesc(true));
    ASSERT_NE(opaque.id, 0u);
    ASSERT_NE(translucent.id, 0u);
    SkyParams sky;
    sky.time = 0.4f;
    sky.dayLight = 1.0f;
    DynamicLightSet lights;
    const glm::vec3 eye(8.0f, 222.0f, 8.5f);
    lights.begin(eye);
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.05f, 200.0f);
    const glm::mat4 view = glm::lookAt(eye, eye - glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    ChunkUniformInputs in;
    in.atlas = &atlas;
    in.viewProjRel = proj * view;
    in.sky = &sky;
    in.fogMode = 0;
    in.fogStart = 150.0f;
    in.fogEnd = 190.0f;
    in.waterWaves = false;
    in.eye = eye;
    in.lights = &lights;

    const glm::vec3 red(1.0f, 0.0f, 0.0f), green(0.0f, 1.0f, 0.0f), blue(0.0f, 0.0f, 1.0f);
    device->beginFrame(kWidth, kHeight);
    rhi::CommandEncoder& e = device->beginPass({}, true, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    e.bindPipeline(opaque);
    setChunkUniforms(e, in, 0.5f);
    arena.bindSlab(e, render.opaque.span.slab);
    e.setUniformVec3("uChunkOrigin", glm::vec3(0.0f));
    for (const char* n : {"uGrassTint00", "uGrassTint10", "uGrassTint01", "uGrassTint11"})
        e.setUniformVec3(n, red);
    for (const char* n : {"uFoliageTint00", "uFoliageTint10", "uFoliageTint01", "uFoliageTint11"})
        e.setUniformVec3(n, blue);
    render.opaque.draw(e);
    e.bindPipeline(translucent);
    setChunkUniforms(e, in, 0.0f);
    arena.bindSlab(e, render.transparent.span.slab);
    e.setUniformVec3("uChunkOrigin", glm::vec3(0.0f));
    for (const char* n : {"uWaterTint00", "uWaterTint10", "uWaterTint01", "uWaterTint11"})
        e.setUniformVec3(n, green);
    render.transparent.draw(e);
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 3);
    device->readbackBackbuffer(kWidth, kHeight, px.data());
    device->endPass(e);
    device->endFrame();
    window->swapBuffers();

    // The mean of a few pixels about the middle of each block's top (rows
    // counted from the top): the leaves' holes show the black behind.
    auto topOf = [&](int x) {
        const glm::vec3 p = glm::project(glm::vec3(x + 0.5f, y + 0.9f, 8.5f), view, proj,
                                         glm::vec4(0.0f, 0.0f, kWidth, kHeight));
        const int cx = static_cast<int>(p.x);
        const int cy = kHeight - 1 - static_cast<int>(p.y);
        ChunkRgb sum;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const ChunkRgb c = pixel(px, cx + dx, cy + dy);
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
            }
        return ChunkRgb{sum.r / 25, sum.g / 25, sum.b / 25};
    };
    const ChunkRgb grassTop = topOf(xs[0]);
    const ChunkRgb leaves = topOf(xs[1]);
    const ChunkRgb stone = topOf(xs[2]);
    const ChunkRgb water = topOf(xs[3]);
    EXPECT_GT(grassTop.r, 40);
    EXPECT_LT(grassTop.g + grassTop.b, 10) << grassTop.r << " " << grassTop.g << " " << grassTop.b;
    EXPECT_GT(leaves.b, 20);
    EXPECT_LT(leaves.r + leaves.g, 10) << leaves.r << " " << leaves.g << " " << leaves.b;
    EXPECT_GT(water.g, 40);
    EXPECT_LT(water.r + water.b, 10) << water.r << " " << water.g << " " << water.b;
    EXPECT_GT(stone.r, 40);
    EXPECT_LT(std::abs(stone.r - stone.g) + std::abs(stone.g - stone.b), 30)
        << stone.r << " " << stone.g << " " << stone.b;
}

// The lean pipelines take each face's corner tints once per face and blend
// them per pixel from there; the full ones blend the column tints per pixel.
// A grass floor across the whole column, with leaves, stone and water on it,
// under tints that differ at every corner: the same picture, within a step.
TEST_F(ChunkRenderTest, LeanPipelinesBlendTheCornerTintsAsTheFullOnes)
{
    BlockRegistry::init();
    WorldGen gen(1337);
    World world;
    testsupport::buildLitChunks(world, gen, {-1, -1}, {1, 1});
    const int y = 200;
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            world.setBlock(x, y - 1, z, BlockId::Grass);
    const BlockId kinds[4] = {BlockId::Grass, BlockId::LeavesOak, BlockId::Stone, BlockId::Water};
    for (int i = 0; i < 4; ++i)
        for (int z = 3; z < 13; z += 3)
            world.setBlock(2 + 4 * i, y, z, kinds[i]);
    MeshData md = ChunkMesher::mesh(*makeSnapshot(world, {0, 0}));
    ChunkArena arena(device);
    ChunkRenderMap renders;
    applyMeshResult(arena, gen, renders, {0, 0}, md);
    const ChunkRender& render = renders.at({0, 0});
    ASSERT_TRUE(render.opaque.span.valid);
    ASSERT_TRUE(render.transparent.span.valid);
    ASSERT_GT(render.opaque.solidIndices, 0u);

    Texture atlas = AtlasBuilder::build(*device);
    const rhi::PipelineHandle opaque = device->createPipeline(chunkPipelineDesc(false));
    const rhi::PipelineHandle translucent = device->createPipeline(chunkPipelineDesc(true));
    const rhi::PipelineHandle opaqueLean = device->createPipeline(chunkPipelineDesc(false, true, false, true));
    const rhi::PipelineHandle solidLean = device->createPipeline(chunkPipelineDesc(false, true, true, true));
    const rhi::PipelineHandle translucentLean = device->createPipeline(chunkPipelineDesc(true, true, false, true));
    for (const rhi::PipelineHandle& p : {opaque, translucent, opaqueLean, solidLean, translucentLean})
        ASSERT_NE(p.id, 0u);
    SkyParams sky;
    sky.time = 0.4f;
    sky.dayLight = 1.0f;
    DynamicLightSet lights;
    // A little off the middle and tilted, so the floor's far side fogs over.
    const glm::vec3 eye(7.0f, 214.0f, 15.0f);
    lights.begin(eye);
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), static_cast<float>(kWidth) / kHeight, 0.05f, 200.0f);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(8.5f, y, 6.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    ChunkUniformInputs in;
    in.atlas = &atlas;
    in.viewProjRel = proj * view;
    in.sky = &sky;
    in.fogMode = 0;
    in.fogStart = 8.0f;
    in.fogEnd = 40.0f;
    in.waterWaves = false;
    in.eye = eye;
    in.lights = &lights;

    struct Tints {
        glm::vec3 grass[4], foliage[4], water[4];
    };
    const Tints corners{{{1.0f, 0.1f, 0.1f}, {0.1f, 1.0f, 0.2f}, {0.2f, 0.3f, 1.0f}, {1.0f, 1.0f, 0.1f}},
                        {{0.1f, 0.9f, 0.9f}, {0.9f, 0.2f, 0.8f}, {0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.6f}},
                        {{0.0f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.0f}, {0.5f, 1.0f, 0.5f}, {0.3f, 0.0f, 0.3f}}};
    const Tints flat{{corners.grass[0], corners.grass[0], corners.grass[0], corners.grass[0]},
                     {corners.foliage[0], corners.foliage[0], corners.foliage[0], corners.foliage[0]},
                     {corners.water[0], corners.water[0], corners.water[0], corners.water[0]}};
    const char* const grassNames[4] = {"uGrassTint00", "uGrassTint10", "uGrassTint01", "uGrassTint11"};
    const char* const foliageNames[4] = {"uFoliageTint00", "uFoliageTint10", "uFoliageTint01", "uFoliageTint11"};
    const char* const waterNames[4] = {"uWaterTint00", "uWaterTint10", "uWaterTint01", "uWaterTint11"};
    auto frame = [&](bool lean, const Tints& tints) {
        auto tint = [&](rhi::CommandEncoder& e, const ChunkMesh& mesh) {
            arena.bindSlab(e, mesh.span.slab);
            e.setUniformVec3("uChunkOrigin", glm::vec3(0.0f));
            for (int c = 0; c < 4; ++c) {
                e.setUniformVec3(grassNames[c], tints.grass[c]);
                e.setUniformVec3(foliageNames[c], tints.foliage[c]);
                e.setUniformVec3(waterNames[c], tints.water[c]);
            }
        };
        device->beginFrame(kWidth, kHeight);
        rhi::CommandEncoder& e = device->beginPass({}, true, true, glm::vec4(sky.fogColor, 1.0f));
        if (lean) {
            e.bindPipeline(solidLean);
            setChunkUniforms(e, in, 0.5f);
            tint(e, render.opaque);
            render.opaque.drawSolid(e);
            e.bindPipeline(opaqueLean);
            setChunkUniforms(e, in, 0.5f);
            tint(e, render.opaque);
            render.opaque.drawCutout(e);
        } else {
            e.bindPipeline(opaque);
            setChunkUniforms(e, in, 0.5f);
            tint(e, render.opaque);
            render.opaque.draw(e);
        }
        e.bindPipeline(lean ? translucentLean : translucent);
        setChunkUniforms(e, in, 0.0f);
        tint(e, render.transparent);
        render.transparent.draw(e);
        std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 3);
        device->readbackBackbuffer(kWidth, kHeight, px.data());
        device->endPass(e);
        device->endFrame();
        window->swapBuffers();
        return px;
    };
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += std::abs(a[i] - b[i]) > 1 ? 1 : 0;
        return n;
    };
    for (const Tints* t : {&corners, &flat})
        EXPECT_EQ(differing(frame(true, *t), frame(false, *t)), 0) << (t == &corners ? "corner tints" : "one tint");
    // The corners do show: the blend across the column is in the picture.
    EXPECT_GT(differing(frame(false, corners), frame(false, flat)), static_cast<int>(kWidth * kHeight / 4));
}
