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

class World;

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

private:
    std::vector<float> m_points; // position and colour per particle, reused every frame
};

} // namespace tevak2
