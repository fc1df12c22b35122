/*
 * Collects marks as plain vertex data and sends them to the device in one draw. Until init has
 * succeeded, draw returns without doing anything. Drawing leaves the vertex list as it is, so
 * marks pile up until the owner of the batch clears it.
 */
#include "render/MarkBatch.h"

#include "util/Log.h"

namespace tevak2 {

namespace {

// Quad corners in emission order: two triangles, each sign pair along the two axes.
constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

} // namespace

bool MarkBatch::init(rhi::Device& dev, const char* failMessage)
{
    device = &dev;
    rhi::PipelineDesc d;
    d.name = "blobshadow";
    // The 24 bytes are the six floats that addQuad writes, in the same order: position at 0, quad
    // coordinate at 12, strength at 20.
    d.stride = 24;
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false},
                    {1, 2, rhi::AttribFormat::Float, 12, false},
                    {2, 1, rhi::AttribFormat::Float, 20, false}};
    d.primitive = rhi::Primitive::Triangles;
    d.blend = rhi::BlendMode::Alpha;
    d.depth = rhi::DepthMode::TestNoWrite;
    d.cull = rhi::CullMode::None; // a mark is a two-sided sticker
    // The negative bias pulls a mark towards the viewer, so it does not flicker against the
    // surface it lies on.
    d.depthBias = true;
    d.depthBiasFactor = -1.0f;
    d.depthBiasUnits = -1.0f;
    pipeline = dev.createPipeline(d);
    if (pipeline.id == 0) {
        logError("%s", failMessage);
        return false;
    }
    return true;
}

void MarkBatch::addQuad(const glm::vec3& c, const glm::vec3& a, const glm::vec3& b, float strength)
{
    for (const auto& k : kCorners) {
        glm::vec3 p = c + a * k[0] + b * k[1];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, k[0], k[1], strength});
    }
}

void MarkBatch::draw(const glm::mat4& viewProj)
{
    if (vertices.empty() || device == nullptr || pipeline.id == 0)
        return;
    const uint64_t bytes = vertices.size() * sizeof(float);
    if (vertexBuffer.id == 0 || capacity < bytes) {
        if (vertexBuffer.id != 0)
            device->destroyBuffer(vertexBuffer);
        // Twice the need is reserved: 100 quads take 14400 bytes and get 28800, enough for 200
        // before the next reallocation.
        vertexBuffer = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, bytes * 2, nullptr);
        capacity = bytes * 2;
    }
    device->updateBuffer(vertexBuffer, vertices.data(), bytes);
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(pipeline);
    enc.setUniformMat4("uVP", viewProj);
    enc.bindVertexBuffer(vertexBuffer);
    enc.draw(static_cast<uint32_t>(vertices.size() / 6), 0);
}

} // namespace tevak2
