/*
 * Keeps a bounded list of short-lived particles and a list of funnels, ages and moves them, and
 * draws them. init() creates the pipelines and buffers, also those of the fluid draws; spawning
 * appends, update() moves and removes, and render() rebuilds the vertices and draws into the
 * current encoder. Particles stay in order of birth, so making room at the front drops the oldest.
 * Random numbers come from one shared state, so the order of draws decides the outcome.
 */
#include "render/ParticleSystem.h"

#include "block/BlockRegistry.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr uint32_t kPointStride = 24;                   // position, colour: three floats each
// These sizes must cover the largest list each draw uploads: a higher kMaxParticles needs more
// point bytes, and finer whirlpools need more whirlpool bytes.
constexpr size_t kPointBytes = 96000;                   // 4000 points
constexpr size_t kFunnelBytes = 720000;                 // 30000 vertices
constexpr size_t kParcelBytes = 860160;                 // 512 parcels of 60 vertices, 28 bytes each
constexpr size_t kWhirlpoolBytes = 602112;              // 4 whirlpools of 5376 vertices
constexpr float kPointSize = 280.0f;

rhi::PipelineDesc pointDesc(rhi::Primitive primitive, rhi::CullMode cull)
{
    rhi::PipelineDesc d;
    d.name = "particle";
    d.stride = kPointStride;
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false}, {1, 3, rhi::AttribFormat::Float, 12, false}};
    d.primitive = primitive;
    // Opaque with depth writes, so points and funnels need no sorting.
    d.blend = rhi::BlendMode::Opaque;
    d.depth = rhi::DepthMode::TestWrite;
    d.cull = cull;
    return d;
}

bool matrixFinite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

} // namespace

ParticleSystem::ParticleSystem()
{
    particles.reserve(kMaxParticles);
    points_.reserve(kMaxParticles * 6);
}

// The drawing calls test only the device pointer, which is set before anything is created, so the
// caller must heed a false result.
bool ParticleSystem::init(rhi::Device& dev)
{
    device = &dev;
    pointPipeline = dev.createPipeline(pointDesc(rhi::Primitive::Points, rhi::CullMode::Back));
    if (pointPipeline.id == 0)
        return false;
    funnelPipeline = dev.createPipeline(pointDesc(rhi::Primitive::Triangles, rhi::CullMode::None));
    if (funnelPipeline.id == 0)
        return false;
    pointBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, kPointBytes, nullptr);
    funnelBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, kFunnelBytes, nullptr);

    rhi::PipelineDesc fluid;
    fluid.name = "fluid_parcel";
    // Three floats of position and four of colour, the layout that the fluid draws write.
    fluid.stride = 28;
    fluid.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false}, {1, 4, rhi::AttribFormat::Float, 12, false}};
    fluid.primitive = rhi::Primitive::Triangles;
    fluid.blend = rhi::BlendMode::Alpha;
    // Terrain hides the fluid, but fluid does not hide fluid; overlapping blobs therefore depend
    // on being sorted.
    fluid.depth = rhi::DepthMode::TestNoWrite;
    fluid.cull = rhi::CullMode::Back;
    fluidPipeline = dev.createPipeline(fluid);
    parcelBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, kParcelBytes, nullptr);
    whirlpoolBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, kWhirlpoolBytes, nullptr);
    return fluidPipeline.id != 0 && pointBuffer.id != 0 && funnelBuffer.id != 0 && parcelBuffer.id != 0 &&
           whirlpoolBuffer.id != 0;
}

// A xorshift step whose low 16 bits are scaled to 0..1, both ends included. The state must never
// be 0, since every later value would then be 0 too.
float ParticleSystem::frand()
{
    uint32_t x = rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    return static_cast<float>(x & 0xFFFF) / 65535.0f;
}

void ParticleSystem::push(const P& p)
{
    if (particles.size() >= kMaxParticles)
        particles.erase(particles.begin());
    particles.push_back(p);
}

void ParticleSystem::spawnBurst(const glm::vec3& position, const glm::vec3& color, int count, float speed)
{
    // Adding 0.5 rounds to the nearest count: 5 at density 0.5 gives 3, while 1 at density 0.4
    // gives 0.9 and spawns nothing.
    float want = static_cast<float>(count) * density + 0.5f;
    if (!(want >= 1.0f)) // also refuses NaN
        return;
    // Limited before the cast, because converting a float too large for the integer type is
    // undefined.
    size_t n = want >= static_cast<float>(kMaxParticles) ? kMaxParticles : static_cast<size_t>(want);
    // Makes room in one erase rather than one per particle. As n is at most the limit, dropping
    // the whole list is always enough.
    if (particles.size() + n > kMaxParticles) {
        size_t drop = std::min(particles.size() + n - kMaxParticles, particles.size());
        particles.erase(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    for (size_t i = 0; i < n; ++i) {
        // Drawn into variables first: inside a constructor's argument list the order of the calls
        // would be up to the compiler.
        float r1 = frand(), r2 = frand(), r3 = frand(), r4 = frand();
        float r5 = frand(), r6 = frand(), r7 = frand(), r8 = frand();
        P p;
        p.pos = position + glm::vec3((r1 - 0.5f) * 0.6f, (r2 - 0.5f) * 0.6f, (r3 - 0.5f) * 0.6f);
        // Sideways speed reaches half of speed either way, while the vertical part is never
        // downward.
        p.vel = glm::vec3((r4 - 0.5f) * speed, r5 * speed, (r6 - 0.5f) * speed);
        p.color = color * (0.7f + 0.3f * r7);
        p.life = p.maxLife = 0.5f + 0.6f * r8;
        p.gravity = 14.0f;
        particles.push_back(p);
    }
}

void ParticleSystem::update(const World& world, float dt)
{
    for (FunnelVisual& v : funnels)
        v.holdTime = std::max(v.holdTime - dt, 0.0f);
    // A funnel lasts only while its holdTime is renewed.
    funnels.erase(std::remove_if(funnels.begin(), funnels.end(), [](const FunnelVisual& v) { return v.holdTime <= 0.0f; }),
                  funnels.end());
    for (P& p : particles) {
        p.life -= dt;
        // Velocity changes before the position, so this step already moves with the new speed.
        p.vel.y -= p.gravity * dt;
        float x = p.pos.x + p.vel.x * dt;
        float z = p.pos.z + p.vel.z * dt;
        // Turns the particle about its centre and draws it in: a pull of 0.65 over 0.02 seconds
        // keeps 98.7 percent of the distance. The floor at 0 stops a long step from throwing it
        // out on the far side.
        if (p.spin != 0.0f) {
            float a = p.spin * dt;
            float c = std::cos(a);
            float s = std::sin(a);
            float dx = x - p.centerX;
            float dz = z - p.centerZ;
            float k = std::max(1.0f - p.pull * dt, 0.0f);
            float rx = (dx * c - dz * s) * k;
            float rz = (dx * s + dz * c) * k;
            x = p.centerX + rx;
            z = p.centerZ + rz;
            // Swallowed at the centre of a whirlpool.
            if (rx * rx + rz * rz < 0.25f * 0.25f && p.gravity == 0.0f)
                p.life = std::min(p.life, 0.15f);
        }
        float y = p.pos.y + p.vel.y * dt;
        // The limit of 1e9 also keeps the casts below within the range of int.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || std::fabs(x) > 1.0e9f ||
            std::fabs(z) > 1.0e9f || std::fabs(y) > 1.0e9f) {
            p.life = 0.0f; // no cell to test against
            continue;
        }
        BlockId b = world.getBlock(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                                   static_cast<int>(std::floor(z)));
        // The position is left at the last free spot, outside the block. The test runs again every
        // update, so the particle falls on if the block goes away.
        if (BlockRegistry::get(b).solid) {
            p.vel = glm::vec3(0.0f); // landed: rests until it dies
        } else {
            p.pos = glm::vec3(x, y, z);
        }
    }
    // Keeps the order of the survivors, on which dropping the oldest relies.
    particles.erase(std::remove_if(particles.begin(), particles.end(), [](const P& p) { return p.life <= 0.0f; }),
                    particles.end());
}

void ParticleSystem::render(const glm::mat4& viewProj)
{
    if (device == nullptr || !matrixFinite(viewProj))
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    // buildFunnels() refills funnelVertices; with no vertices the bind and upload are skipped.
    if (!funnels.empty() && buildFunnels(viewProj) > 0) {
        enc.bindPipeline(funnelPipeline);
        enc.setUniformMat4("uMVP", viewProj);
        enc.setUniformFloat("uSize", 1.0f);
        device->updateBuffer(funnelBuffer, funnelVertices.data(), funnelVertices.size() * sizeof(float));
        enc.bindVertexBuffer(funnelBuffer);
        enc.draw(static_cast<uint32_t>(funnelVertices.size() / 6), 0);
    }
    if (particles.empty())
        return;
    points_.clear();
    for (const P& p : particles) {
        points_.push_back(p.pos.x);
        points_.push_back(p.pos.y);
        points_.push_back(p.pos.z);
        points_.push_back(p.color.r);
        points_.push_back(p.color.g);
        points_.push_back(p.color.b);
    }
    enc.bindPipeline(pointPipeline);
    enc.setUniformMat4("uMVP", viewProj);
    // Both pipelines use the particle shader, so the size is set anew for each draw.
    enc.setUniformFloat("uSize", kPointSize);
    device->updateBuffer(pointBuffer, points_.data(), points_.size() * sizeof(float));
    enc.bindVertexBuffer(pointBuffer);
    enc.draw(static_cast<uint32_t>(particles.size()), 0);
}

} // namespace tevak2
