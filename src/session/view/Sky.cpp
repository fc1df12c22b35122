/*
 * Recolours the weather's sky for a dimension or for a pocket's genome, and draws the result as
 * one full-screen pass. The recolouring functions touch nothing but a SkyParams record, and
 * SkyRenderer later reads such a record to choose a pipeline and fill the uniforms. init has to
 * come first, since drawing returns at once while no device is set. The main camera's call
 * supplies its own projection and then goes through renderView, which also accepts a view and
 * projection made elsewhere.
 */
#include "session/view/Sky.h"

#include "entity/Camera.h"
#include "render/FullScreenPass.h"
#include "util/Log.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <iterator>

namespace tevak2 {

namespace {

// Compared exactly, and only in the sun's x, cloudAmt, sunsetAmt and celestial. The other columns
// are copied unconditionally, so this marker placed there would reach the sky as a real -1.
constexpr float kKeep = -1.0f; // this field keeps the weather's value

// The sky lies at infinity: its projection need not follow the view's far plane.
constexpr float kSkyNear = 0.05f;
constexpr float kSkyFar = 1200.0f;

// Replaced fields of one dimension's sky; every other field keeps the weather's value.
struct DimSkyRow {
    float dayLight;
    glm::vec3 zenith;
    glm::vec3 horizon;
    glm::vec3 fog;
    glm::vec3 sun; // x = kKeep: kept
    float starAlpha;
    float rain;
    float cloudAmt;
    float sunsetAmt;
    float celestial;
};

// Index = DimId; row 0 (the Overworld keeps the weather's sky) is never read.
const DimSkyRow kDimSky[] = {
    {0.0f,  {0, 0, 0},                {0, 0, 0},               {0, 0, 0},               {kKeep, 0, 0},         0.0f,  0.0f,  kKeep, kKeep, kKeep},
    {0.6f,  {0.15f, 0.05f, 0.05f},    {0.22f, 0.06f, 0.06f},   {0.22f, 0.06f, 0.06f},   {kKeep, 0, 0},         0.0f,  0.0f,  kKeep, kKeep, kKeep},
    {0.55f, {0.02f, 0.01f, 0.05f},    {0.05f, 0.03f, 0.09f},   {0.05f, 0.03f, 0.09f},   {kKeep, 0, 0},         0.7f,  0.0f,  kKeep, kKeep, kKeep},
    {0.48f, {0.08f, 0.10f, 0.14f},    {0.25f, 0.27f, 0.28f},   {0.17f, 0.20f, 0.23f},   {0.72f, 0.78f, 0.86f}, 0.0f,  1.0f,  1.0f,  kKeep, kKeep},
    {0.88f, {0.34f, 0.16f, 0.58f},    {0.72f, 0.42f, 0.92f},   {0.58f, 0.34f, 0.76f},   {0.78f, 1.0f, 0.86f},  0.35f, 0.0f,  kKeep, kKeep, kKeep},
    {0.72f, {0.18f, 0.28f, 0.22f},    {0.44f, 0.66f, 0.24f},   {0.26f, 0.40f, 0.18f},   {0.78f, 0.96f, 0.52f}, 0.22f, 0.0f,  kKeep, kKeep, kKeep},
    {0.95f, {0.30f, 0.48f, 0.86f},    {0.70f, 0.86f, 1.0f},    {0.50f, 0.72f, 0.96f},   {kKeep, 0, 0},         0.55f, 0.0f,  kKeep, kKeep, kKeep},
    {0.72f, {0.28f, 0.36f, 0.48f},    {0.50f, 0.57f, 0.64f},   {0.42f, 0.48f, 0.55f},   {0.80f, 0.84f, 0.92f}, 0.0f,  0.55f, kKeep, kKeep, kKeep},
    {1.0f,  {0, 0, 0},                {0, 0, 0},               {0, 0, 0},               {kKeep, 0, 0},         0.0f,  0.0f,  kKeep, kKeep, kKeep},
    {0.66f, {0.16f, 0.12f, 0.06f},    {0.42f, 0.34f, 0.14f},   {0.24f, 0.18f, 0.08f},   {0.78f, 0.70f, 0.34f}, 0.08f, 0.18f, kKeep, kKeep, kKeep},
    {0.58f, {0.035f, 0.018f, 0.065f}, {0.18f, 0.10f, 0.26f},   {0.10f, 0.06f, 0.15f},   {0.72f, 0.62f, 0.90f}, 0.78f, 0.0f,  0.0f,  kKeep, kKeep},
    {0.92f, {0.72f, 0.62f, 0.60f},    {0.97f, 0.88f, 0.76f},   {0.90f, 0.82f, 0.71f},   {1.0f, 0.90f, 0.76f},  0.0f,  0.0f,  0.22f, kKeep, kKeep},
    {0.42f, {0.008f, 0.026f, 0.078f}, {0.035f, 0.09f, 0.215f}, {0.02f, 0.055f, 0.135f}, {0.42f, 0.70f, 1.0f},  0.0f,  0.0f,  0.0f,  0.0f,  0.0f},
    {0.78f, {0.035f, 0.11f, 0.12f},   {0.18f, 0.52f, 0.24f},   {0.08f, 0.30f, 0.16f},   {0.62f, 1.0f, 0.42f},  0.48f, 0.0f,  0.08f, kKeep, kKeep},
    {0.6f,  {0.02f, 0.02f, 0.025f},   {0.05f, 0.055f, 0.06f},  {0.05f, 0.055f, 0.06f},  {0.90f, 0.95f, 1.0f},  0.0f,  0.0f,  0.0f,  0.0f,  0.0f},
};
// Ties the table to the range check in dimSky: ids 1 to 14 index it directly, so a new dimension
// needs a row here, this count and that bound changed together.
static_assert(std::size(kDimSky) == 15);

} // namespace

// Works on its own copy of the record, so the caller's weather stays as it was. For id 3 the
// daylight becomes 0.48 and rain and clouds 1, while the sunset and celestial values pass through
// from the weather.
SkyParams dimSky(DimId dim, SkyParams sky)
{
    int id = static_cast<int>(dim);
    if (id < 1 || id > 14)
        return sky;
    const DimSkyRow& row = kDimSky[id];
    sky.dayLight = row.dayLight;
    sky.zenith = row.zenith;
    sky.horizon = row.horizon;
    sky.fogColor = row.fog;
    // The x component alone decides; the y and z of a kept row are never used.
    if (row.sun.x != kKeep)
        sky.sunColor = row.sun;
    sky.starAlpha = row.starAlpha;
    sky.rain = row.rain;
    if (row.cloudAmt != kKeep)
        sky.cloudAmt = row.cloudAmt;
    if (row.sunsetAmt != kKeep)
        sky.sunsetAmt = row.sunsetAmt;
    if (row.celestial != kKeep)
        sky.celestialVisibility = row.celestial;
    return sky;
}

void applyJorvAtmosphere(SkyParams& sky, const JorvGenome& g)
{
    auto vec = [](const float (&c)[3]) { return glm::vec3(c[0], c[1], c[2]); };
    if (g.legacy()) {
        // Daylight 0..1 becomes a factor of 0.3..1, so the colours dim at night without going
        // black: 0.5 gives 0.65.
        const float k = sky.dayLight * 0.7f + 0.3f;
        sky.zenith = vec(g.env.sky) * k;
        // Pulls each channel towards 0.7, which makes the horizon paler than a dark zenith: 0.2
        // becomes 0.35, while 0.7 stays 0.7.
        sky.horizon = sky.zenith * 0.7f + 0.21f;
        sky.fogColor = sky.horizon;
        return;
    }
    // Must come before k and the star level, which both use the scaled daylight. The clamp keeps k
    // between 0.335 and 1.14 whatever the genome holds.
    sky.dayLight = std::clamp(sky.dayLight * g.daylight, 0.05f, 1.2f);
    const float k = sky.dayLight * 0.7f + 0.3f;
    sky.zenith = vec(g.zenithColor) * k;
    sky.horizon = vec(g.horizonColor) * k;
    sky.fogColor = vec(g.fogColor) * k;
    sky.sunColor = vec(g.sunColor);
    // The genome can raise the star level but never lower it. Its own stars fade with daylight:
    // 0.97 of starAlpha at daylight 0.05, and 0.4 of it at 1.
    sky.starAlpha = std::max(sky.starAlpha, (1.0f - 0.6f * sky.dayLight) * g.starAlpha);
}

bool SkyRenderer::init(rhi::Device& dev)
{
    device = &dev;
    rhi::PipelineDesc d = fullScreenPipelineDesc("sky", rhi::CullMode::Back);
    d.depth = rhi::DepthMode::Off;
    pipeline = dev.createPipeline(d);
    if (pipeline.id == 0) {
        logError("sky pipeline failed");
        return false;
    }
    lean[0] = pipeline;
    // The bits of i choose the defines, so i = 5 builds a pipeline with NO_STARS and NO_DUSK. The
    // list is cleared each round, or defines would pile up from one variant to the next. A failure
    // here does not fail init, because pipelineFor replaces an entry whose id is 0.
    for (int i = 1; i < 8; ++i) {
        d.defines.clear();
        if ((i & 1) != 0)
            d.defines.push_back("NO_STARS");
        if ((i & 2) != 0)
            d.defines.push_back("NO_CLOUDS");
        if ((i & 4) != 0)
            d.defines.push_back("NO_DUSK");
        lean[i] = dev.createPipeline(d);
    }
    return true;
}

// Builds the index from the same bits as init. With starAlpha 0, clouds showing, no sunset and
// daylight 1 it is 1 | 4 = 5. Changing a bit's meaning here means changing it in init too, or the
// wrong part of the sky disappears.
rhi::PipelineHandle SkyRenderer::pipelineFor(const SkyParams& sky) const
{
    // The shader's own tests, negated, so a value that is not a number keeps them out too.
    const bool noStars = !(sky.starAlpha > 0.0f);
    // Clouds need both the fancy sky and a cloud amount above zero, so either one missing is
    // enough to leave them out.
    const bool noClouds = !(sky.fancySky > 0.5f) || !(sky.cloudAmt > 0.0f);
    // No sunset and full daylight: the band mixes in nothing and the moon adds zero.
    const bool noDusk = sky.sunsetAmt <= 0.0f && sky.dayLight >= 1.0f;
    const rhi::PipelineHandle p = lean[(noStars ? 1 : 0) | (noClouds ? 2 : 0) | (noDusk ? 4 : 0)];
    return p.id != 0 ? p : pipeline;
}

glm::mat4 SkyRenderer::projection(const Camera& camera, float aspect)
{
    return camera.proj(aspect, kSkyNear, kSkyFar);
}

void SkyRenderer::render(const Camera& camera, const SkyParams& sky, float aspect)
{
    renderView(camera.view(), projection(camera, aspect), camera.pos.y, sky);
}

void SkyRenderer::renderView(const glm::mat4& view, const glm::mat4& proj, float eyeY, const SkyParams& sky)
{
    if (device == nullptr)
        return;
    // Directions only: the sky is infinitely far away.
    glm::mat4 rotation = glm::mat4(glm::mat3(view));
    // The inverse leads from a screen position back to a direction in world space. Had the
    // translation stayed in, the eye's position would mix into those directions.
    glm::mat4 invVP = glm::inverse(proj * rotation);

    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(pipelineFor(sky));
    enc.setUniformMat4("uInvVP", invVP);
    enc.setUniformVec3("uZenith", sky.zenith);
    enc.setUniformVec3("uHorizon", sky.horizon);
    enc.setUniformVec3("uSunDir", sky.sunDir);
    enc.setUniformVec3("uSunColor", sky.sunColor);
    enc.setUniformFloat("uStarAlpha", sky.starAlpha);
    enc.setUniformFloat("uDayLight", sky.dayLight);
    enc.setUniformVec3("uSunsetTint", sky.sunsetTint);
    enc.setUniformFloat("uSunsetAmt", sky.sunsetAmt);
    enc.setUniformFloat("uCloudAmt", sky.cloudAmt);
    enc.setUniformFloat("uFancySky", sky.fancySky);
    enc.setUniformFloat("uSkyTime", sky.time * 1200.0f);
    // Height is passed by itself because the matrix above no longer holds the eye's position.
    enc.setUniformFloat("uCamY", eyeY);
    enc.setUniformFloat("uCelestialVisibility", sky.celestialVisibility);
    drawFullScreen(enc);
}

} // namespace tevak2
