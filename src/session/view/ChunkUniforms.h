#pragma once

// Every uniform the chunk shaders read apart from the per-chunk ones (origin and
// corner tints), set once before each of the world pass's two chunk passes.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace tevak2 {

class DynamicLightSet;
class Texture;
struct JorvGenome;
struct SkyParams;
enum class DimId : uint8_t;

// The mushroom trip's shader inputs; the neutral value has strength 0 and empty swap lanes.
struct ChunkTripUniforms {
    float strength = 0.0f;
    glm::vec4 vertA{0.0f};
    glm::vec4 vertB{0.0f};
    glm::vec4 fragA{0.0f};
    glm::vec4 fragB{0.0f};
    glm::vec4 swapFrom0{-1.0f}; // atlas layers; -1 marks an empty lane
    glm::vec4 swapTo0{-1.0f};
    glm::vec4 swapFrom1{-1.0f};
    glm::vec4 swapTo1{-1.0f};
};

// What the world pass hands over for one view; every pointer must be valid.
struct ChunkUniformInputs {
    const Texture* atlas = nullptr;
    glm::mat4 viewProjRel{1.0f}; // projection times the origin-relative view
    const SkyParams* sky = nullptr;
    bool fullbright = false;
    DimId dim{};
    float pocketAmbient = 0.14f; // the Jorv pocket's ambient base (0.14 for legacy genomes)
    float ambientBoost = 0.0f;
    int32_t lightingStyle = 0;
    int32_t fogMode = 1;
    bool waterWaves = true;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    bool submerged = false;
    double gameClock = 0.0; // seconds
    glm::vec3 eye{0.0f};    // absolute
    glm::vec3 origin{0.0f}; // the pass's render origin
    int32_t textureMode = 0; // 1: realistic textures
    ChunkTripUniforms trip;
    const DynamicLightSet* lights = nullptr;
};

// The "chunk" pipeline: opaque (depth writes, back faces culled) or translucent
// (alpha-blended, double-sided, no depth writes); one packed 8-byte vertex. The
// lean one has no trip and no dynamic lights; the solid one (opaque and lean only)
// no alpha test either; the linear-fog one (lean only) no height haze.
rhi::PipelineDesc chunkPipelineDesc(bool translucent, bool lean = false, bool solid = false, bool linearFog = false);
// Whether the view's fog is the plain linear one, as setChunkUniforms hands it on.
bool chunkFogIsLinear(bool submerged, int32_t fogMode);
// Whether a view with this trip and this many dynamic lights can use the lean pipelines.
bool chunkViewIsLean(const ChunkTripUniforms& trip, int32_t dynamicLights);
// The ambient floor of a dimension before the player's boost.
float chunkAmbientBase(DimId dim, float pocketAmbient);
// A Jorv pocket's floor: its genome's own from version 2 on, 0.14 for a legacy
// genome or none.
float pocketAmbientBase(const JorvGenome* genome);
// min(base + boost, 0.8), or 1 for a fullbright player.
float chunkAmbient(DimId dim, float pocketAmbient, float boost, bool fullbright);
// 0.5 for the opaque pass, 0 for the translucent one. The chunk pipeline is bound.
void setChunkUniforms(rhi::CommandEncoder& encoder, const ChunkUniformInputs& in, float alphaCutoff);

} // namespace tevak2
