/*
 * Builds a fixed cloud of line streaks once in init and draws it in the pass that is already open.
 * Motion, snow and intensity reach the shader as uniforms, so the vertices are not touched after
 * the upload.
 */
#include "render/RainRenderer.h"

#include <vector>

namespace tevak2 {

void RainRenderer::buildStreaks(float* out)
{
    uint32_t x = 74565;
    // Xorshift from a fixed non-zero seed, so the cloud is the same on every run; the low 16 bits
    // give 0 to 1, both ends included.
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return static_cast<float>(x & 0xFFFF) / 65535.0f;
    };
    for (uint32_t i = 0; i < kStreaks; ++i) {
        const float r1 = next();
        const float r2 = next();
        const float r3 = next();
        // The cloud spans -28 to 28 in x and z and 0 to 26 in y: r1 = 0.75 gives x = 14.
        const float sx = (2.0f * r1 - 1.0f) * 28.0f;
        const float sz = (2.0f * r2 - 1.0f) * 28.0f;
        const float sy = r3 * 26.0f;
        float* v = out + i * 8;
        // Both ends share one position; the fourth float, 0 or 1, tells them apart.
        v[0] = sx, v[1] = sy, v[2] = sz, v[3] = 0.0f;
        v[4] = sx, v[5] = sy, v[6] = sz, v[7] = 1.0f;
    }
}

bool RainRenderer::init(rhi::Device& dev)
{
    device = &dev;
    rhi::PipelineDesc d;
    d.name = "rain";
    d.stride = 16;
    d.attributes = {{0, 4, rhi::AttribFormat::Float, 0, false}};
    d.primitive = rhi::Primitive::Lines;
    d.blend = rhi::BlendMode::Alpha;
    d.depth = rhi::DepthMode::TestNoWrite;
    d.cull = rhi::CullMode::Back;
    pipeline = dev.createPipeline(d);
    if (pipeline.id == 0)
        return false;
    std::vector<float> streaks(kStreaks * 8);
    buildStreaks(streaks.data());
    vertexBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, streaks.size() * sizeof(float),
                                    streaks.data());
    vertexCount = kStreaks * 2;
    return true;
}

void RainRenderer::render(const glm::mat4& viewProj, const glm::vec3& camera, double time, float intensity, bool snow)
{
    // Written as a negation so that an intensity that is not a number draws nothing too.
    if (!(intensity >= 0.05f) || device == nullptr)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(pipeline);
    enc.setUniformMat4("uVP", viewProj);
    enc.setUniformVec3("uCam", camera);
    enc.setUniformFloat("uTime", static_cast<float>(-time));
    enc.setUniformFloat("uRain", intensity);
    enc.setUniformFloat("uSnow", snow ? 1.0f : 0.0f);
    enc.bindVertexBuffer(vertexBuffer);
    enc.draw(vertexCount, 0);
}

} // namespace tevak2
