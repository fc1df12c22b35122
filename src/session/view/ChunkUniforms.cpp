/*
 * Chooses the chunk pipeline's variant for a view and fills the uniforms its shaders read. The two
 * sides have to agree: chunkViewIsLean tells whether the trip and light inputs may be left out,
 * and chunkFogIsLinear is also what setChunkUniforms uses to pick the fog mode. The ambient
 * helpers build on each other, from the pocket's genome or the dimension table to the boosted and
 * capped value that is uploaded.
 */
#include "session/view/ChunkUniforms.h"

#include "session/view/Sky.h"
#include "render/DynamicLights.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tevak2 {

namespace {

// Index = DimId; the Jorv pocket (13) takes its genome's value instead.
constexpr float kAmbientBase[] = {0.06f, 0.30f, 0.18f, 0.10f, 0.16f, 0.14f, 0.22f, 0.16f,
                                    0.06f, 0.13f, 0.06f, 0.28f, 0.38f, 0.14f, 0.30f};
// A new dimension needs an entry in the table, and the bound in chunkAmbientBase has to grow with
// it.
static_assert(std::size(kAmbientBase) == 15);

// Atlas layers the shader treats specially: tinted grass and foliage, animated falls.
constexpr int32_t kZodazedFallLayer = 946;
constexpr int32_t kZodazedFallUpLayer = 971;
constexpr int32_t kZodazedFallNorthLayer = 1001;
constexpr int32_t kCompactFallLayer = 999;
constexpr int32_t kCompactFallUpLayer = 1005;
constexpr int32_t kGrassTopLayer = 2;
constexpr int32_t kGrassSideLayer = 3;
constexpr int32_t kLeavesFirstLayer = 14;
constexpr int32_t kLeavesLastLayer = 16;
constexpr int32_t kJungleLeavesLayer = 204;
constexpr int32_t kTallGrassLayer = 48;
constexpr int32_t kGrassPlantFirstLayer = 1036;
constexpr int32_t kGrassPlantLastLayer = 1037;

const glm::vec3 kDefaultWaterTint{0.12f, 0.48f, 0.58f};

} // namespace

rhi::PipelineDesc chunkPipelineDesc(bool translucent, bool lean, bool solid, bool linearFog)
{
    rhi::PipelineDesc d;
    d.name = "chunk";
    d.stride = 8;
    // Two 32-bit unsigned integers from offset 0 fill the 8-byte stride exactly.
    d.attributes = {{0, 2, rhi::AttribFormat::UInt32, 0, false}};
    d.primitive = rhi::Primitive::Triangles;
    d.blend = translucent ? rhi::BlendMode::Alpha : rhi::BlendMode::Opaque;
    // Translucent faces are tested against the depth but leave it unchanged, so they do not hide
    // other translucent faces drawn after them.
    d.depth = translucent ? rhi::DepthMode::TestNoWrite : rhi::DepthMode::TestWrite;
    d.cull = translucent ? rhi::CullMode::None : rhi::CullMode::Back;
    if (lean)
        d.defines = {"LEAN"};
    // SOLID and LINEAR_FOG exist only on top of LEAN. With all four arguments true the defines are
    // LEAN and LINEAR_FOG; with lean false there are none, whatever solid and linearFog say.
    if (lean && solid && !translucent)
        d.defines.push_back("SOLID");
    if (lean && linearFog)
        d.defines.push_back("LINEAR_FOG");
    return d;
}

bool chunkFogIsLinear(bool submerged, int32_t fogMode)
{
    return submerged || fogMode == 0;
}

bool chunkViewIsLean(const ChunkTripUniforms& trip, int32_t dynamicLights)
{
    // Written as a negated <= so that a NaN strength also counts as a trip and keeps the full
    // pipeline.
    if (dynamicLights > 0 || !(trip.strength <= 0.0f))
        return false;
    // A swap lane can be in use while the strength is 0, so the lanes are checked separately.
    // Layer 0 is a real layer, hence >= 0.
    for (const glm::vec4* lanes : {&trip.swapFrom0, &trip.swapFrom1})
        for (int i = 0; i < 4; ++i)
            if ((*lanes)[i] >= 0.0f)
                return false;
    return true;
}

float chunkAmbientBase(DimId dim, float pocketAmbient)
{
    int id = static_cast<int>(dim);
    // Taken before the table lookup, so the table's entry 13 is never read.
    if (id == 13)
        return pocketAmbient;
    // An id past the table falls back to the first entry, 0.06.
    return id >= 0 && id < 15 ? kAmbientBase[id] : kAmbientBase[0];
}

float pocketAmbientBase(const JorvGenome* genome)
{
    constexpr float kLegacyPocketAmbient = 0.14f;
    // The null test has to come first, as the others read the genome. A finite value is passed on
    // as it is; the upper limit comes later, in chunkAmbient.
    if (genome == nullptr || genome->version < 2 || !std::isfinite(genome->ambientLight))
        return kLegacyPocketAmbient;
    return genome->ambientLight;
}

float chunkAmbient(DimId dim, float pocketAmbient, float boost, bool fullbright)
{
    if (fullbright)
        return 1.0f;
    // The cap applies after the boost: a base of 0.38 with a boost of 0.5 gives 0.8, not 0.88.
    // Only fullbright goes above it.
    return std::min(chunkAmbientBase(dim, pocketAmbient) + boost, 0.8f);
}

void setChunkUniforms(rhi::CommandEncoder& enc, const ChunkUniformInputs& in, float alphaCutoff)
{
    // sky is read without a test and must be set; atlas and lights are tested below.
    const SkyParams& sky = *in.sky;
    if (in.atlas != nullptr)
        enc.bindTexture(0, in.atlas->handle, {});
    enc.setUniformInt("uAtlas", 0);
    enc.setUniformMat4("uMVP", in.viewProjRel);
    enc.setUniformFloat("uDayLight", sky.dayLight);
    enc.setUniformFloat("uAmbient", chunkAmbient(in.dim, in.pocketAmbient, in.ambientBoost, in.fullbright));
    enc.setUniformInt("uLightingStyle", in.lightingStyle);
    enc.setUniformVec3("uFogColor", sky.fogColor);
    enc.setUniformFloat("uFogStart", in.fogStart);
    enc.setUniformFloat("uFogEnd", in.fogEnd);
    // Under water the mode sent is 0 whatever the setting, matching the linear-fog pipeline.
    enc.setUniformInt("uFogMode", chunkFogIsLinear(in.submerged, in.fogMode) ? 0 : in.fogMode);
    // Density falls as the fog's end moves away: an end of 210 gives 0.02. Ends of 1 or less use
    // 4.2 itself, which also avoids dividing by zero.
    enc.setUniformFloat("uFogDensity", in.fogEnd > 1.0f ? 4.2f / in.fogEnd : 4.2f);
    enc.setUniformFloat("uFogHeightFalloff", 0.004f);
    enc.setUniformFloat("uTime", sky.time * 1200.0f);
    enc.setUniformFloat("uWaveAmp", in.waterWaves ? 1.0f : 0.0f);
    // Wrapped while still a double: a float of a long-running clock would lose the fractions that
    // smooth motion needs. 2050.5 s becomes 2.5.
    enc.setUniformFloat("uFlowTime", static_cast<float>(std::fmod(in.gameClock, 1024.0)));
    enc.setUniformInt("uZodazedFallLayer", kZodazedFallLayer);
    enc.setUniformInt("uZodazedFallUpLayer", kZodazedFallUpLayer);
    enc.setUniformInt("uZodazedFallNorthLayer", kZodazedFallNorthLayer);
    enc.setUniformInt("uCompactFallLayer", kCompactFallLayer);
    enc.setUniformInt("uCompactFallUpLayer", kCompactFallUpLayer);
    // Relative to the pass's origin, like the matrix above.
    enc.setUniformVec3("uCamPos", in.eye - in.origin);
    enc.setUniformFloat("uRealistic", in.textureMode == 1 ? 1.0f : 0.0f);
    enc.setUniformVec3("uSunDir", sky.sunDir);
    // One tint at all four corners, as the value before any per-chunk tints.
    enc.setUniformVec3("uWaterTint00", kDefaultWaterTint);
    enc.setUniformVec3("uWaterTint10", kDefaultWaterTint);
    enc.setUniformVec3("uWaterTint01", kDefaultWaterTint);
    enc.setUniformVec3("uWaterTint11", kDefaultWaterTint);
    enc.setUniformFloat("uTrip", in.trip.strength);
    enc.setUniformFloat("uTripTime", static_cast<float>(std::fmod(in.gameClock, 4096.0)));
    enc.setUniformVec4("uTripVertA", in.trip.vertA);
    enc.setUniformVec4("uTripVertB", in.trip.vertB);
    enc.setUniformVec4("uTripFragA", in.trip.fragA);
    enc.setUniformVec4("uTripFragB", in.trip.fragB);
    enc.setUniformVec4("uTripSwapFrom0", in.trip.swapFrom0);
    enc.setUniformVec4("uTripSwapTo0", in.trip.swapTo0);
    enc.setUniformVec4("uTripSwapFrom1", in.trip.swapFrom1);
    enc.setUniformVec4("uTripSwapTo1", in.trip.swapTo1);
    enc.setUniformInt("uGrassTopLayer", kGrassTopLayer);
    enc.setUniformInt("uGrassSideLayer", kGrassSideLayer);
    enc.setUniformInt("uLeavesFirstLayer", kLeavesFirstLayer);
    enc.setUniformInt("uLeavesLastLayer", kLeavesLastLayer);
    enc.setUniformInt("uJungleLeavesLayer", kJungleLeavesLayer);
    enc.setUniformInt("uTallGrassLayer", kTallGrassLayer);
    enc.setUniformInt("uGrassPlantFirstLayer", kGrassPlantFirstLayer);
    enc.setUniformInt("uGrassPlantLastLayer", kGrassPlantLastLayer);
    enc.setUniformFloat("uAlphaCutoff", alphaCutoff);
    if (in.lights != nullptr)
        in.lights->upload(enc, in.origin);
    else
        enc.setUniformInt("uDynLightCount", 0);
}

} // namespace tevak2
