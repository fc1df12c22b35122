/*
 * Uploads the gun part meshes once and draws a held gun by handing them to a painter, which the
 * item's own draw function then drives. initGunMeshes must succeed before drawGunModel, since the
 * painter points straight at the buffers, counts and glass pipeline made there. Animation runs on
 * a process-wide clock, so all guns share one time base.
 */
#include "render/MobRenderer.h"

#include "render/GunModels.h"
#include "render/GunPainter.h"
#include "render/rhi/Rhi.h"

#include <chrono>
#include <cmath>

namespace tevak2 {

// One start for the whole process, set by the first read.
float gunAnimationClock()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Wrapped while still a double, as a float loses fine steps when it grows large. The time
    // falls back to 0 once an hour, so an animation that does not repeat evenly in 3600 seconds
    // jumps there.
    return static_cast<float>(std::fmod(seconds, 3600.0));
}

bool MobRenderer::initGunMeshes()
{
    const std::array<std::vector<GunVertex>, 8> kit = buildGunKit();
    for (size_t i = 0; i < kit.size(); ++i) {
        gunVertexCounts[i] = static_cast<uint32_t>(kit[i].size());
        gunBuffers[i] = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static,
                                             kit[i].size() * sizeof(GunVertex), kit[i].data());
        if (gunBuffers[i].id == 0)
            return false;
    }
    rhi::PipelineDesc d;
    d.name = "entity";
    // Three floats at 0, two at 12 and one at 20 fill the 24 bytes; a change to the vertex layout
    // must be matched here.
    d.stride = 24;
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0}, {1, 2, rhi::AttribFormat::Float, 12},
                    {2, 1, rhi::AttribFormat::Float, 20}};
    d.blend = rhi::BlendMode::Alpha;
    d.depth = rhi::DepthMode::TestNoWrite;
    d.cull = rhi::CullMode::None;
    gunGlassPipeline = device->createPipeline(d);
    return gunGlassPipeline.id != 0;
}

void MobRenderer::drawGunModel(rhi::CommandEncoder& encoder, const glm::mat4& model, uint16_t item,
                               const GunDrawContext& ctx, float pulse, bool orange)
{
    encoder.setUniformInt("uTextured", 0);
    encoder.setUniformInt("uPattern", 0);
    encoder.setUniformVec3("uAccent", glm::vec3(0.0f));
    encoder.setUniformInt("uMaterial", 1);
    encoder.setUniformVec3("uEye", ctx.eye);
    GunPainter painter;
    painter.encoder = &encoder;
    painter.buffers = &gunBuffers;
    painter.counts = &gunVertexCounts;
    painter.base = model;
    const float time = gunAnimationClock();
    switch (item) {
    case 539: drawRevavAri(painter, time, pulse); break;
    case 935: drawJorv(painter, time, pulse); break;
    case 953: drawLiquidDispersalGun(painter, time, pulse, liquidGunColor, liquidGunSpraying); break;
    case 974: drawDislocator(painter, time, dislocatorLook); break;
    // Any item not listed above is drawn as the crucible, the one model that takes the orange
    // flag.
    default: drawCrucible(painter, orange, time, pulse); break;
    }
    // Glass comes after the solid parts: its pipeline writes no depth, so a solid surface drawn
    // later behind it would paint over it.
    painter.flushGlass(gunGlassPipeline, ctx.viewProj, ctx.eye, ctx.light, ctx.lights, ctx.pipeline);
    resetMaterial(encoder);
    // Leaves the cube mesh bound and texture and pattern off, so cube draws that follow on this
    // encoder do not inherit the gun's state.
    encoder.bindVertexBuffer(cubeMesh);
    encoder.setUniformInt("uTextured", 0);
    encoder.setUniformInt("uPattern", 0);
}

} // namespace tevak2
