#pragma once

// Every short-lived point particle of the game (debris, sparks, dust, splashes, foam)
// in one capped pool, stepped against the block grid and drawn as coloured points.
// The same object owns the pipelines and buffers of the fluid and storm visuals.
// One instance for the whole run; main thread only.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevak2 {

class Fluid;
class World;
struct TornadoState;

class ParticleSystem {
public:
    static constexpr size_t kMaxParticles = 4000;

    struct P {
        glm::vec3 pos{0.0f}; // blocks
        glm::vec3 vel{0.0f}; // blocks per second
        glm::vec3 color{1.0f};
        float life = 0.0f; // seconds left; dead at 0 or less
        float maxLife = 0.0f;
        float gravity = 0.0f; // blocks per second squared, downwards; negative rises
        float centerX = 0.0f; // orbit centre, used while spin is not 0
        float centerZ = 0.0f;
        float spin = 0.0f; // radians per second around the centre
        float pull = 0.0f; // fraction of the orbit radius lost per second
    };
    static_assert(sizeof(P) == 64, "one particle is 64 bytes");

    // One tornado being shown, refreshed every frame by spawnTornadoFunnel.
    struct FunnelVisual {
        uint8_t phase = 0;
        uint8_t category = 0;
        uint8_t kind = 1;
        uint8_t stage = 0;
        uint32_t visualSeed = 0;
        float rotation = 1.0f;
        glm::vec3 pos{0.0f};
        glm::vec3 velocity{0.0f};
        float radius = 1.0f;
        float targetRadius = 1.0f;
        float height = 12.0f;
        float intensity = 0.0f;
        float spare0 = 0.0f;
        float spare1 = 0.0f;
        double lastTime = 0.0;
        float holdTime = 0.0f;
        int64_t debrisTick = -1;
        uint32_t debrisSeed = 0;
    };

    ParticleSystem();

    // Both particle pipelines, their buffers, the fluid pipeline and its buffers;
    // false as soon as a particle pipeline fails.
    bool init(rhi::Device& device);
    // One step of the particle random stream, in [0, 1].
    float frand();
    // Appends, evicting the oldest when the pool is full.
    void push(const P& p);
    // count scaled by density; never starts downwards.
    void spawnBurst(const glm::vec3& position, const glm::vec3& color, int count, float speed);
    void update(const World& world, float dt);
    // Through the device's current encoder; nothing for a non-finite matrix.
    void render(const glm::mat4& viewProj);

    // Airborne fluid parcels as shaded blobs, farthest first.
    void renderFluids(const Fluid& fluid, const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& water);
    // Funnel-shaped water surfaces with spiral foam over the four nearest strong drains.
    void renderWhirlpools(const Fluid& fluid, const glm::mat4& viewProj, const glm::vec3& eye,
                          const glm::vec3& water, float time);
    void spawnWhirlpoolFoam(const glm::vec3& drain, float surfaceY, float radius, float spin, float strength,
                            float dt);
    void spawnTornadoFunnel(const TornadoState& state, double time);
    void spawnTornadoFunnel(const glm::vec3& base, double time, float intensity, uint8_t category);
    void spawnWaterspout(const glm::vec3& base, float radius, float spin, float intensity, float dt);
    // The frame's funnel vertices (six floats each), built as render draws them.
    size_t buildFunnels(const glm::mat4& viewProj);

    std::vector<P> particles; // oldest first, at most kMaxParticles
    rhi::Device* device = nullptr;
    rhi::PipelineHandle pointPipeline;
    rhi::PipelineHandle funnelPipeline;
    rhi::PipelineHandle fluidPipeline;
    rhi::BufferHandle parcelBuffer;
    rhi::BufferHandle whirlpoolBuffer;
    rhi::BufferHandle pointBuffer;
    rhi::BufferHandle funnelBuffer;
    uint32_t rng = 0x1234;
    float density = 1.0f; // spawn-count factor 0..1, set by the game every frame
    std::vector<FunnelVisual> funnels;
    std::vector<float> funnelVertices; // position and colour per vertex, rebuilt every frame

private:
    void spawnDebris(FunnelVisual& v, double time);
    std::vector<float> points_; // position and colour per particle, reused every frame
    std::vector<float> fluidVertices_;
};

} // namespace tevak2
