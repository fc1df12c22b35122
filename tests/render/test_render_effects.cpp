// Sky values and the sky pass, the chunk uniforms, dynamic lights and the particle
// pool, on a recording device (no GPU), beyond what the self-checks pin.

#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "entity/Camera.h"
#include "session/view/ChunkUniforms.h"
#include "session/view/Sky.h"
#include "render/DynamicLights.h"
#include "render/ParticleSystem.h"
#include "render/Texture.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace tevak2;
using rendertest::RecordingDevice;
using rendertest::RecordingEncoder;

namespace {

// Turns a plain number into a DimId, so tests can loop over ids and also pass ones such as 200
// that get no sky of their own.
DimId dim(int id)
{
    return static_cast<DimId>(id);
}

// Compares raw bytes instead of single fields, so a field added to SkyParams later is covered
// without a change here. This is stricter than ==, since 0.0 and -0.0 count as different.
bool sameBits(const SkyParams& a, const SkyParams& b)
{
    return std::memcmp(&a, &b, sizeof(SkyParams)) == 0;
}

// The values are picked to differ from what the dimension rules write. Rain is 0.5 because a rule
// sets 1, clouds are 0.4 because rules set 0 or 1, and celestial visibility is 1 because rules set
// 0. A field that was wrongly replaced, or wrongly kept, therefore shows up.
SkyParams oddSky()
{
    SkyParams s;
    s.time = 0.3f;
    s.dayLight = 0.77f;
    s.sunColor = {0.9f, 0.8f, 0.7f};
    s.cloudAmt = 0.4f;
    s.sunsetAmt = 0.6f;
    s.celestialVisibility = 1.0f;
    s.rain = 0.5f;
    s.starAlpha = 0.2f;
    return s;
}

} // namespace

TEST(DimSky, OverworldAndUnknownIdsKeepTheWeather)
{
    const SkyParams in = oddSky();
    EXPECT_TRUE(sameBits(dimSky(dim(0), in), in));
    // 15 is the first id past the range that the loop in the next test walks, and 200 lies far
    // beyond it. Both must come back untouched, like id 0.
    EXPECT_TRUE(sameBits(dimSky(dim(15), in), in));
    EXPECT_TRUE(sameBits(dimSky(dim(200), in), in));
}

TEST(DimSky, DimensionsReplaceOnlyTheirFields)
{
    const SkyParams in = oddSky();

    // The black sky still gets full daylight, 0.77 raised to 1, while the sun colour passes
    // through from the input.
    SkyParams fractal = dimSky(dim(8), in);
    EXPECT_EQ(fractal.zenith, glm::vec3(0.0f));
    EXPECT_EQ(fractal.horizon, glm::vec3(0.0f));
    EXPECT_EQ(fractal.fogColor, glm::vec3(0.0f));
    EXPECT_EQ(fractal.dayLight, 1.0f);
    EXPECT_EQ(fractal.sunColor, in.sunColor);

    // These two ids lose the sun and moon, the sunset band and the clouds together.
    for (int id : {12, 14}) {
        SkyParams s = dimSky(dim(id), in);
        EXPECT_EQ(s.celestialVisibility, 0.0f) << id;
        EXPECT_EQ(s.sunsetAmt, 0.0f) << id;
        EXPECT_EQ(s.cloudAmt, 0.0f) << id;
    }
    // Only the clouds go here. Sunset and celestial visibility must keep the input's 0.6 and 1.0,
    // which separates this id from 12 and 14.
    SkyParams dungeon = dimSky(dim(10), in);
    EXPECT_EQ(dungeon.cloudAmt, 0.0f);
    EXPECT_EQ(dungeon.sunsetAmt, in.sunsetAmt);
    EXPECT_EQ(dungeon.celestialVisibility, in.celestialVisibility);

    // Weather is forced up, not scaled: rain goes from 0.5 to 1 and clouds from 0.4 to 1, whatever
    // came in.
    SkyParams revav = dimSky(dim(3), in);
    EXPECT_EQ(revav.rain, 1.0f);
    EXPECT_EQ(revav.cloudAmt, 1.0f);
    EXPECT_EQ(revav.sunColor, glm::vec3(0.72f, 0.78f, 0.86f));

    // Time, sun direction, sunset tint and the fancy flag never change.
    for (int id = 1; id <= 14; ++id) {
        SkyParams s = dimSky(dim(id), in);
        EXPECT_EQ(s.time, in.time) << id;
        EXPECT_EQ(s.sunDir, in.sunDir) << id;
        EXPECT_EQ(s.sunsetTint, in.sunsetTint) << id;
        EXPECT_EQ(s.fancySky, in.fancySky) << id;
    }
}

TEST(SkyRenderer, PipelineAndFailure)
{
    RecordingDevice device;
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(device));
    // The full pipeline is created first, so it sits at index 0, ahead of the variants that leave
    // parts out.
    const rhi::PipelineDesc& d = device.pipelines.at(0);
    EXPECT_EQ(d.name, "sky");
    // Stride 0 with no attributes means that no vertex data is fed in, so the shader has to place
    // the corners by itself.
    EXPECT_EQ(d.stride, 0u);
    EXPECT_TRUE(d.attributes.empty());
    // Drawn first: no depth test and no depth written, so everything later covers it.
    EXPECT_EQ(d.depth, rhi::DepthMode::Off);
    EXPECT_EQ(d.blend, rhi::BlendMode::Opaque);

    RecordingDevice broken;
    // The recording device refuses any pipeline whose name is in this set, which stands for a
    // shader that does not build.
    broken.failing.insert("sky");
    SkyRenderer failed;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(failed.init(broken));
    std::string err = ::testing::internal::GetCapturedStderr();
    // The whole text is compared, so a failed init must log this one line and nothing more.
    EXPECT_EQ(err, "[error] sky pipeline failed\n");
    EXPECT_EQ(failed.pipeline.id, 0u);
}

TEST(SkyRenderer, DrawsOneTriangleAndIgnoresTranslation)
{
    RecordingDevice device;
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(device));
    SkyParams params;
    params.time = 0.25f;
    glm::mat4 proj = glm::perspective(glm::radians(70.0f), 1.5f, 0.05f, 1200.0f);
    // Both views look along the same direction, (1, 0, 0.3), from far apart positions. If the
    // translation is dropped before inverting, the two matrices agree.
    glm::mat4 viewA = glm::lookAt(glm::vec3(0, 70, 0), glm::vec3(1, 70, 0.3f), glm::vec3(0, 1, 0));
    glm::mat4 viewB = glm::lookAt(glm::vec3(500, 90, -40), glm::vec3(501, 90, -39.7f), glm::vec3(0, 1, 0));

    sky.renderView(viewA, proj, 70.0f, params);
    glm::mat4 invA = device.encoder.mat4s.at("uInvVP");
    // A time of 0.25 arrives in the shader as 300, which is 0.25 x 1200.
    EXPECT_FLOAT_EQ(device.encoder.floats.at("uSkyTime"), 300.0f);
    EXPECT_EQ(device.encoder.floats.at("uCamY"), 70.0f);
    ASSERT_EQ(device.encoder.draws.size(), 1u);
    EXPECT_EQ(device.encoder.draws[0].count, 3u);
    EXPECT_EQ(device.encoder.draws[0].first, 0u);
    // The recorded order pins the first and last uniform and the total of 14, so one that is added
    // or dropped fails here even if its value is never read.
    EXPECT_EQ(device.encoder.order.front(), "uInvVP");
    EXPECT_EQ(device.encoder.order.back(), "uCelestialVisibility");
    EXPECT_EQ(device.encoder.order.size(), 14u);

    // The second call overwrites the recorded values, which is why invA was copied out first. The
    // eye's height still reaches the shader, through uCamY instead of the matrix.
    sky.renderView(viewB, proj, 90.0f, params);
    glm::mat4 invB = device.encoder.mat4s.at("uInvVP");
    EXPECT_EQ(device.encoder.floats.at("uCamY"), 90.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(invA[c][r], invB[c][r], 1e-4f);
}

// The main camera's sky keeps its own clip planes, 0.05 and 1200, whatever the
// view's render distance, and takes its height from the camera.
TEST(SkyRenderer, MainCameraSkyUsesItsOwnProjection)
{
    RecordingDevice device;
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(device));
    Camera cam;
    cam.pos = {12.0f, 83.5f, -40.0f};
    cam.yaw = 35.0f;
    cam.pitch = -20.0f;
    cam.fovDeg = 80.0f;
    const float aspect = 16.0f / 9.0f;
    sky.render(cam, SkyParams{}, aspect);
    ASSERT_EQ(device.encoder.draws.size(), 1u);
    EXPECT_EQ(device.encoder.floats.at("uCamY"), 83.5f);
    const glm::mat4 got = device.encoder.mat4s.at("uInvVP");
    // Cutting the view down to a mat3 keeps the rotation and loses the translation. Widening it
    // again gives the matrix the renderer is expected to invert.
    const glm::mat4 want =
        glm::inverse(glm::perspective(glm::radians(80.0f), aspect, 0.05f, 1200.0f) * glm::mat4(glm::mat3(cam.view())));
    // The near plane of 0.05 puts entries of about 10 in the inverse, (1200 + 0.05) / (2 x 1200 x
    // 0.05). The tolerance therefore grows with the entry, and stays at 1e-5 for entries up to 1.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], want[c][r], 1e-5f * std::max(1.0f, std::abs(want[c][r]))) << c << "," << r;
}

// A frame without stars, clouds or dusk draws through a pipeline compiled
// without them; one that shows any keeps that part. Values that are not numbers
// ask for nothing where the shader's test fails for them, and keep the part
// where they would reach the picture.
TEST(SkyRenderer, LeanPipelineFollowsWhatTheFrameShows)
{
    RecordingDevice device;
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(device));
    // Stars, clouds and dusk can each be left out on their own, which makes 2 x 2 x 2 pipelines
    // including the full one.
    ASSERT_EQ(device.pipelines.size(), 8u);
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), 1.5f, 0.05f, 1200.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The five floats go into SkyParams; the three flags name the parts that the chosen pipeline
    // must still contain.
    struct Case {
        float starAlpha, cloudAmt, fancy, sunsetAmt, dayLight;
        bool stars, clouds, dusk;
    };
    // Clouds need a positive amount and also a fancy value above 0.5, so an amount of 0.4 with
    // fancy at exactly 0.5 draws none. Comparisons with NaN are false, so a NaN star or cloud
    // amount switches its part off, while a NaN sunset or daylight keeps dusk. Daylight of 1.2
    // counts as full, and a negative sunset counts as none.
    for (const Case& c : {Case{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, false, false, false},
                          Case{0.5f, 0.0f, 1.0f, 0.0f, 1.0f, true, false, false},
                          Case{0.0f, 0.4f, 1.0f, 0.0f, 1.0f, false, true, false},
                          Case{0.5f, 0.4f, 1.0f, 0.0f, 1.0f, true, true, false},
                          Case{0.5f, 0.4f, 0.0f, 0.0f, 1.0f, true, false, false},
                          Case{0.0f, 0.4f, 0.5f, 0.0f, 1.0f, false, false, false},
                          Case{-1.0f, -0.2f, 1.0f, 0.0f, 1.0f, false, false, false},
                          Case{nan, nan, 1.0f, 0.0f, 1.0f, false, false, false},
                          Case{0.2f, 0.4f, nan, 0.0f, 1.0f, true, false, false},
                          // Dusk: a sunset band, or less than full daylight for the moon.
                          Case{0.0f, 0.0f, 1.0f, 0.3f, 1.0f, false, false, true},
                          Case{0.0f, 0.0f, 1.0f, 0.0f, 0.99f, false, false, true},
                          Case{0.0f, 0.0f, 1.0f, -0.5f, 1.2f, false, false, false},
                          Case{0.0f, 0.0f, 1.0f, nan, 1.0f, false, false, true},
                          Case{0.0f, 0.0f, 1.0f, 0.0f, nan, false, false, true},
                          Case{0.5f, 0.4f, 1.0f, 0.3f, 0.5f, true, true, true}}) {
        SkyParams p;
        p.starAlpha = c.starAlpha;
        p.cloudAmt = c.cloudAmt;
        p.fancySky = c.fancy;
        p.sunsetAmt = c.sunsetAmt;
        p.dayLight = c.dayLight;
        sky.renderView(glm::mat4(1.0f), proj, 64.0f, p);
        // Pipeline ids on the recording device start at 1, so id n is at index n - 1. The check
        // before the subtraction matters because id 0 would wrap the unsigned value around.
        const uint32_t used = device.encoder.draws.back().pipeline;
        ASSERT_GE(used, 1u);
        const std::vector<std::string>& defines = device.pipelines.at(used - 1).defines;
        // Comparing a std::string with a const char* compares the text, so the lookup does not
        // depend on where the literal is stored.
        auto has = [&](const char* d) { return std::find(defines.begin(), defines.end(), d) != defines.end(); };
        // Goes with each failure message, since the loop alone would not tell which row of the
        // table failed.
        const std::string row = std::to_string(c.starAlpha) + " " + std::to_string(c.cloudAmt) + " " +
                                std::to_string(c.fancy) + " " + std::to_string(c.sunsetAmt) + " " +
                                std::to_string(c.dayLight);
        EXPECT_EQ(has("NO_STARS"), !c.stars) << row;
        EXPECT_EQ(has("NO_CLOUDS"), !c.clouds) << row;
        EXPECT_EQ(has("NO_DUSK"), !c.dusk) << row;
    }

    // Where a lean pipeline could not be made the full one draws: a default
    // frame has no stars, clouds or dusk.
    RecordingDevice partial;
    SkyRenderer fallback;
    ASSERT_TRUE(fallback.init(partial));
    // Emptying the slot gives it id 0, the same state a pipeline has after its creation failed.
    // Slot 7 is the variant without all three parts, which the default frame would otherwise
    // choose.
    fallback.lean[7] = {};
    fallback.renderView(glm::mat4(1.0f), proj, 64.0f, SkyParams{});
    EXPECT_EQ(partial.encoder.draws.back().pipeline, fallback.pipeline.id);
}

TEST(ChunkUniforms, NamesInOrderAndTheirRules)
{
    RecordingDevice device;
    Texture atlas;
    atlas.create2DArray(device, 16, 16, 4, nullptr, true, true);
    SkyParams sky;
    sky.time = 0.5f;
    DynamicLightSet lights;
    // The lights are given in world coordinates around the eye. They become relative to the origin
    // only when the uniforms are written.
    lights.begin(glm::vec3(1030, 70, 10));
    lights.add(glm::vec3(1032, 70, 10), 6.0f, glm::vec3(1.0f), 1.0f, 0.0f);

    ChunkUniformInputs in;
    in.atlas = &atlas;
    in.sky = &sky;
    in.dim = dim(1);
    in.ambientBoost = 0.7f;
    in.fogMode = 1;
    in.fogStart = 102.4f;
    in.fogEnd = 128.0f;
    // Read back below as a flow time of 0.5: the whole 2048 wraps away, so the small number sent
    // as a float keeps its fraction.
    in.gameClock = 2048.5;
    in.eye = glm::vec3(1030, 70, 10);
    // Positions are sent relative to this point to keep them small. The eye becomes 1030 - 1024 =
    // 6 and the light 1032 - 1024 = 8 on x.
    in.origin = glm::vec3(1024, 0, 0);
    in.lights = &lights;

    RecordingEncoder& enc = device.encoder;
    setChunkUniforms(enc, in, 0.5f);
    EXPECT_EQ(enc.textures.at(0), atlas.handle.id);
    // Only the start of the sequence is pinned by name. The tail depends on how many lights there
    // are and is checked from the end.
    const std::vector<std::string> head = {"uAtlas", "uMVP", "uDayLight", "uAmbient", "uLightingStyle", "uFogColor",
                                           "uFogStart", "uFogEnd", "uFogMode", "uFogDensity", "uFogHeightFalloff",
                                           "uTime", "uWaveAmp", "uFlowTime"};
    ASSERT_GE(enc.order.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), enc.order.begin()));
    // One light writes two uniforms after the count, its position with radius and its colour. That
    // puts uAlphaCutoff fourth from the end; a second light in the set would move it.
    EXPECT_EQ(enc.order[enc.order.size() - 4], "uAlphaCutoff");
    EXPECT_EQ(enc.order[enc.order.size() - 3], "uDynLightCount");
    EXPECT_EQ(enc.floats.at("uAlphaCutoff"), 0.5f);
    // Density follows from the fog end: 4.2 / 128 = 0.0328125.
    EXPECT_FLOAT_EQ(enc.floats.at("uFogDensity"), 0.0328125f);
    EXPECT_FLOAT_EQ(enc.floats.at("uAmbient"), 0.8f); // 0.30 + 0.7, capped
    EXPECT_EQ(enc.ints.at("uFogMode"), 1);
    // Uses the same scale as the sky pass: 0.5 x 1200 = 600.
    EXPECT_FLOAT_EQ(enc.floats.at("uTime"), 600.0f);
    EXPECT_FLOAT_EQ(enc.floats.at("uFlowTime"), 0.5f);
    EXPECT_EQ(enc.vec3s.at("uCamPos"), glm::vec3(6, 70, 10));
    EXPECT_EQ(enc.floats.at("uTrip"), 0.0f);
    EXPECT_EQ(enc.vec4s.at("uTripSwapFrom0"), glm::vec4(-1.0f));
    EXPECT_EQ(enc.vec4s.at("uTripSwapTo1"), glm::vec4(-1.0f));
    EXPECT_EQ(enc.vec3s.at("uWaterTint11"), glm::vec3(0.12f, 0.48f, 0.58f));
    EXPECT_EQ(enc.ints.at("uGrassPlantLastLayer"), 1037);
    EXPECT_EQ(enc.vec4s.at("uDynLightPosRadius0"), glm::vec4(8, 70, 10, 6));

    // Without this, values from the first call would stay in the maps and could satisfy the checks
    // below.
    enc.clear();
    // Three inputs change at once. A fog end of 1 gives a density of 4.2 / 1, fullbright lifts
    // ambient to 1.0 past the usual cap of 0.8, and uFogMode goes out as 0 although in.fogMode
    // still holds 1.
    in.submerged = true;
    in.fullbright = true;
    in.fogEnd = 1.0f;
    in.lights = nullptr; // no light set: the shader still learns that there are none
    setChunkUniforms(enc, in, 0.0f);
    EXPECT_EQ(enc.ints.at("uDynLightCount"), 0);
    EXPECT_EQ(enc.ints.at("uFogMode"), 0);
    EXPECT_EQ(enc.floats.at("uAmbient"), 1.0f);
    EXPECT_EQ(enc.floats.at("uFogDensity"), 4.2f);
    EXPECT_EQ(enc.floats.at("uAlphaCutoff"), 0.0f);
}

TEST(ChunkUniforms, AmbientByDimension)
{
    struct Case {
        int dim;
        float pocket;
        float boost;
        bool fullbright;
        float expected;
    };
    // The pocket value counts only for id 13; the other rows pass 0.14 and get their dimension's
    // own level. The boost is added on top and the sum is capped at 0.8, so 0.52 + 0.5 gives 0.8
    // and 0.30 + 0.1 gives 0.40. Fullbright skips the cap, and the unknown id 99 gets the level of
    // id 0.
    const Case cases[] = {
        {0, 0.14f, 0.0f, false, 0.06f}, {1, 0.14f, 0.0f, false, 0.30f}, {12, 0.14f, 0.0f, false, 0.38f},
        {13, 0.52f, 0.0f, false, 0.52f}, {13, 0.52f, 0.5f, false, 0.8f}, {14, 0.14f, 0.1f, false, 0.40f},
        {4, 0.14f, 5.0f, true, 1.0f},   {99, 0.14f, 0.0f, false, 0.06f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(chunkAmbient(dim(c.dim), c.pocket, c.boost, c.fullbright), c.expected) << c.dim;
}

TEST(ChunkUniforms, PipelineDescriptions)
{
    rhi::PipelineDesc opaque = chunkPipelineDesc(false);
    rhi::PipelineDesc translucent = chunkPipelineDesc(true);
    EXPECT_EQ(opaque.name, "chunk");
    // A vertex is two packed 32-bit unsigned integers, 8 bytes, read as one attribute. The chunk
    // shader has to unpack them in the same layout.
    EXPECT_EQ(opaque.stride, 8u);
    ASSERT_EQ(opaque.attributes.size(), 1u);
    EXPECT_EQ(opaque.attributes[0].format, rhi::AttribFormat::UInt32);
    EXPECT_EQ(opaque.attributes[0].components, 2);
    EXPECT_EQ(opaque.cull, rhi::CullMode::Back);
    EXPECT_EQ(opaque.depth, rhi::DepthMode::TestWrite);
    // Translucent faces are drawn from both sides. They test depth but do not write it, so one
    // does not hide another that is drawn later behind it.
    EXPECT_EQ(translucent.cull, rhi::CullMode::None);
    EXPECT_EQ(translucent.depth, rhi::DepthMode::TestNoWrite);
    EXPECT_EQ(translucent.blend, rhi::BlendMode::Alpha);
}

TEST(DynamicLights, OrderLimitAndUniforms)
{
    DynamicLightSet set;
    set.begin(glm::vec3(0.0f));
    // Equal scores keep the earlier light ahead.
    set.add(glm::vec3(3, 0, 0), 5.0f, glm::vec3(1, 0, 0), 1.0f, 0.0f);
    set.add(glm::vec3(0, 3, 0), 5.0f, glm::vec3(0, 1, 0), 1.0f, 0.0f);
    set.add(glm::vec3(1, 0, 0), 5.0f, glm::vec3(0, 0, 1), 1.0f, 0.0f); // nearer: first
    ASSERT_EQ(set.count(), 3);
    // The distances from the centre are 3, 3 and 1, so the blue light added last moves to the
    // front and the other two keep the order they were added in.
    EXPECT_EQ(set.light(0).color, glm::vec3(0, 0, 1));
    EXPECT_EQ(set.light(1).color, glm::vec3(1, 0, 0));
    EXPECT_EQ(set.light(2).color, glm::vec3(0, 1, 0));

    // Clamping: colour, radius and intensity.
    set.add(glm::vec3(0.5f, 0, 0), 100.0f, glm::vec3(5, -1, 1), 9.0f, 0.0f);
    // The new light is only 0.5 away, so it also takes the first place. Radius 100 becomes 32,
    // intensity 9 becomes 2, and each colour channel is held between 0 and 2.
    EXPECT_EQ(set.light(0).radius, 32.0f);
    EXPECT_EQ(set.light(0).intensity, 2.0f);
    EXPECT_EQ(set.light(0).color, glm::vec3(2, 0, 1));

    // Refused: dark, tiny, out of reach.
    set.add(glm::vec3(0.0f), 5.0f, glm::vec3(1.0f), 0.0f, 50.0f);
    // The refused lights all pass 50 as the last argument, where the accepted ones pass 0, and
    // that does not get them in.
    set.add(glm::vec3(0.0f), 0.01f, glm::vec3(1.0f), 1.0f, 50.0f);
    set.add(glm::vec3(0.0f, 0.0f, 81.0f), 32.0f, glm::vec3(1.0f), 1.0f, 50.0f);
    EXPECT_EQ(set.count(), 4);
    EXPECT_EQ(set.light(0).radius, 32.0f);

    // Lowering the limit cuts the list at once and keeps the front, here the wide light and the
    // blue one.
    set.setLimit(2);
    EXPECT_EQ(set.count(), 2);
    set.setLimit(9); // clamped to MaxLights; the dropped lights stay dropped
    EXPECT_EQ(set.count(), 2);

    rendertest::RecordingEncoder enc;
    set.upload(enc, glm::vec3(1, 0, 0));
    EXPECT_EQ(enc.ints.at("uDynLightCount"), 2);
    // The blue light stands at (1, 0, 0), which is also the origin passed to upload, so its
    // relative position is zero. The fourth component is the radius; in the colour uniform it is
    // the intensity.
    EXPECT_EQ(enc.vec4s.at("uDynLightPosRadius1"), glm::vec4(0, 0, 0, 5));
    EXPECT_EQ(enc.vec4s.at("uDynLightColor0"), glm::vec4(2, 0, 1, 2));
    // Slots past the count are not written at all, so the shader must not read beyond
    // uDynLightCount.
    EXPECT_EQ(enc.vec4s.count("uDynLightPosRadius2"), 0u);
}

TEST(DynamicLights, IlluminationFallsOffToTheRadius)
{
    DynamicLightSet set;
    set.begin(glm::vec3(0.0f));
    set.add(glm::vec3(0.0f), 4.0f, glm::vec3(1.5f, 1.0f, 0.5f), 2.0f, 0.0f);
    // Colour times intensity would give (3, 2, 1), and the limit applies to each channel of the
    // result.
    EXPECT_EQ(set.illuminationAt(glm::vec3(0.0f)), glm::vec3(2.0f, 2.0f, 1.0f)); // clamped to 2
    glm::vec3 half = set.illuminationAt(glm::vec3(2.0f, 0.0f, 0.0f)); // f = 0.75
    // Halfway out, f = 1 - (2 / 4)^2 = 0.75, and it is squared to 0.5625 before it scales colour
    // and intensity.
    EXPECT_NEAR(half.b, 0.5f * 2.0f * 0.5625f, 1e-6f);
    EXPECT_EQ(set.illuminationAt(glm::vec3(0.0f, 5.0f, 0.0f)), glm::vec3(0.0f));
}

TEST(DynamicLights, EntityTable)
{
    struct Case {
        EntityType type;
        uint8_t variant;
        bool lit;
        float radius;
    };
    // Some types shine only for certain variants, such as Buffalo with 3 but not 2. A Fireball
    // variant the table does not know, 200, gets the same radius as variant 0.
    const Case cases[] = {
        {EntityType::Emberkin, 7, true, 6.5f},    {EntityType::Fireball, 1, true, 5.5f},
        {EntityType::Fireball, 0, true, 7.0f},    {EntityType::Fireball, 200, true, 7.0f},
        {EntityType::SleepyStar, 0, true, 10.0f}, {EntityType::Orange, 3, true, 5.5f},
        {EntityType::Buffalo, 3, true, 11.0f},    {EntityType::Buffalo, 2, false, 0.0f},
        {EntityType::RetroPhone, 0, true, 2.8f},  {EntityType::RetroPhone, 1, false, 0.0f},
        {EntityType::LegacyOhioMob, 0, false, 0}, {EntityType::Cow, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        DynamicLightSpec spec;
        // The marker of -1 shows whether the call wrote anything: for an unlit entity spec must
        // stay as it was, so a caller may only use it when the result is true.
        spec.radius = -1.0f;
        EXPECT_EQ(dynamicLightForEntity(c.type, c.variant, spec), c.lit) << static_cast<int>(c.type);
        EXPECT_EQ(spec.radius, c.lit ? c.radius : -1.0f) << static_cast<int>(c.type);
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty pool and a
// fresh recording.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // system that has no pipelines.
        ASSERT_TRUE(ps.init(device));
    }

    ParticleSystem::P particle(float life)
    {
        ParticleSystem::P p;
        p.life = p.maxLife = life;
        return p;
    }

    // Declared before the particle system, which draws through it, so that it is destroyed after
    // it.
    RecordingDevice device;
    ParticleSystem ps;
};

TEST_F(ParticleTest, InitMakesThePipelinesAndBuffersInOrder)
{
    ASSERT_EQ(device.pipelines.size(), 3u);
    EXPECT_EQ(device.pipelines[0].primitive, rhi::Primitive::Points);
    EXPECT_EQ(device.pipelines[0].stride, 24u);
    EXPECT_EQ(device.pipelines[1].primitive, rhi::Primitive::Triangles);
    EXPECT_EQ(device.pipelines[1].cull, rhi::CullMode::None);
    EXPECT_EQ(device.pipelines[2].name, "fluid_parcel");
    EXPECT_EQ(device.pipelines[2].depth, rhi::DepthMode::TestNoWrite);
    // The sizes are fixed when the buffers are made. The first holds the full pool of points, 4000
    // x 24 bytes = 96000.
    EXPECT_EQ(device.bufferSizes, (std::vector<size_t>{96000, 720000, 860160, 602112}));

    RecordingDevice broken;
    broken.failing.insert("particle");
    ParticleSystem failed;
    EXPECT_FALSE(failed.init(broken));
    EXPECT_EQ(broken.pipelines.size(), 1u); // the failed point pipeline stops it at once
    EXPECT_TRUE(broken.bufferSizes.empty());
}

TEST_F(ParticleTest, BurstCountsFollowDensityAndTheCap)
{
    struct Case {
        float density;
        int count;
        size_t live;
    };
    // The count is scaled by density and rounded to the nearest whole number: 3 x 0.5 = 1.5 gives
    // 2, and 1 x 0.25 gives 0. Zero and negative counts spawn nothing, and 5000 stops at the
    // pool's 4000.
    const Case cases[] = {{0.5f, 3, 2}, {0.0f, 3, 0}, {1.0f, 0, 0}, {1.0f, -5, 0}, {0.25f, 1, 0}, {1.0f, 5000, 4000}};
    for (const Case& c : cases) {
        ps.particles.clear();
        ps.density = c.density;
        ps.spawnBurst(glm::vec3(0, 100, 0), glm::vec3(1.0f), c.count, 3.0f);
        EXPECT_EQ(ps.particles.size(), c.live) << c.density << " x " << c.count;
    }
}

TEST_F(ParticleTest, BurstsEvictTheOldest)
{
    // Each particle's life is 10 plus its index, which makes it possible to tell later which ones
    // were evicted.
    for (int i = 0; i < 3990; ++i)
        ps.push(particle(10.0f + static_cast<float>(i)));
    ps.spawnBurst(glm::vec3(0, 100, 0), glm::vec3(1, 0, 0), 20, 3.0f);
    ASSERT_EQ(ps.particles.size(), 4000u);
    // 3990 + 20 is ten over the cap, so indices 0 to 9 leave and the new first particle has life
    // 10 + 10.
    EXPECT_EQ(ps.particles[0].life, 20.0f); // the ten oldest went
    for (size_t i = 3980; i < 4000; ++i) {
        EXPECT_EQ(ps.particles[i].gravity, 14.0f);
        EXPECT_GE(ps.particles[i].vel.y, 0.0f);
        EXPECT_LE(ps.particles[i].life, 1.1f);
    }
    // A single push into a full pool must also make room first, and the new particle still ends up
    // last.
    ps.push(particle(99.0f));
    EXPECT_EQ(ps.particles.size(), 4000u);
    EXPECT_EQ(ps.particles.back().life, 99.0f);
}

TEST_F(ParticleTest, SolidBlocksStopParticles)
{
    World world;
    world.getOrCreateChunk(ChunkPos{0, 0});
    world.setBlock(2, 64, 2, BlockId::Stone);
    ParticleSystem::P p = particle(1.0f);
    // The stone fills y from 64 to 65. One step of 0.05 at speed -3 would carry the particle to
    // 64.90, inside the block, so it stays where it was and loses its velocity.
    p.pos = glm::vec3(2.5f, 65.05f, 2.5f);
    p.vel = glm::vec3(0.0f, -3.0f, 0.0f);
    ps.push(p);
    ps.update(world, 0.05f);
    EXPECT_EQ(ps.particles[0].pos, glm::vec3(2.5f, 65.05f, 2.5f));
    EXPECT_EQ(ps.particles[0].vel, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(ps.particles[0].life, 0.95f);
    // The step is longer than the 0.95 of life that is left, so the particle is removed in the
    // same update.
    ps.update(world, 1.0f);
    EXPECT_TRUE(ps.particles.empty());
}

TEST_F(ParticleTest, OrbitingParticlesAreSwallowedAtTheCentre)
{
    World world;
    ParticleSystem::P p = particle(3.0f);
    p.pos = glm::vec3(10.2f, 80.0f, 0.0f);
    p.centerX = 10.0f;
    p.spin = 2.0f;
    p.pull = 0.5f;
    ps.push(p);
    ps.update(world, 0.1f);
    EXPECT_LE(ps.particles[0].life, 0.15f);
    // The particle starts 0.2 from the axis, and a pull of 0.5 over 0.1 takes 5 % off that
    // distance while the spin turns it. Being this close to the centre also cuts its life of 3 to
    // at most 0.15.
    EXPECT_NEAR(std::hypot(ps.particles[0].pos.x - 10.0f, ps.particles[0].pos.z), 0.2f * 0.95f, 1e-5f);
}

TEST_F(ParticleTest, ParticlesWithoutAValidCellDie)
{
    // A non-finite or absurd step has no block to test against; such a particle
    // dies instead of reaching the world with a meaningless position.
    World world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The three cases are a NaN position, a finite position with infinite velocity, and 3.0e9,
    // which is finite but too large for a 32-bit block coordinate.
    const glm::vec3 starts[] = {{nan, 80, 0}, {0, 80, 0}, {3.0e9f, 80, 0}};
    const glm::vec3 velocities[] = {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        ParticleSystem::P p = particle(5.0f);
        p.pos = starts[i];
        p.vel = velocities[i];
        ps.push(p);
    }
    // A healthy particle pushed last shows that removing the bad ones neither drops nor moves the
    // others.
    ParticleSystem::P fine = particle(5.0f);
    fine.pos = glm::vec3(0.5f, 80.0f, 0.5f);
    ps.push(fine);
    ps.update(world, 0.05f);
    ASSERT_EQ(ps.particles.size(), 1u);
    EXPECT_EQ(ps.particles[0].pos, fine.pos);
}

TEST_F(ParticleTest, ZeroStepMovesNothingButDropsTheDead)
{
    World world;
    ParticleSystem::P alive = particle(1.0f);
    alive.pos = glm::vec3(0, 100, 0);
    alive.vel = glm::vec3(3, 3, 3);
    ps.push(alive);
    // Already at zero life, so it must go even though no time passes.
    ps.push(particle(0.0f));
    ps.update(world, 0.0f);
    ASSERT_EQ(ps.particles.size(), 1u);
    EXPECT_EQ(ps.particles[0].pos, glm::vec3(0, 100, 0));
}

TEST_F(ParticleTest, RenderUploadsOnePointPerParticle)
{
    ps.push(particle(1.0f));
    ps.push(particle(1.0f));
    glm::mat4 vp(1.0f);
    ps.render(vp);
    ASSERT_EQ(device.encoder.draws.size(), 1u);
    EXPECT_EQ(device.encoder.draws[0].count, 2u);
    EXPECT_EQ(device.encoder.draws[0].pipeline, ps.pointPipeline.id);
    EXPECT_EQ(device.encoder.floats.at("uSize"), 280.0f);
    // Only the live particles are uploaded, 2 x 24 bytes, not the whole buffer.
    EXPECT_EQ(device.lastUpdate.size(), 48u);
    EXPECT_EQ(device.lastUpdatedBuffer, ps.pointBuffer.id);

    device.encoder.clear();
    // A single NaN in the matrix is enough to skip the frame. The recording is cleared first
    // because the earlier draw would otherwise still be listed.
    vp[2][1] = std::numeric_limits<float>::quiet_NaN();
    ps.render(vp);
    EXPECT_TRUE(device.encoder.draws.empty());
}
