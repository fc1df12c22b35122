/*
 * Draws one loaded model through an opaque and a translucent pipeline that share the same vertex
 * and index buffers. init has to succeed first, because it sets the ready flag that both draw
 * methods check. drawWorld and drawViewmodel differ in the matrices, lighting and fog they pass,
 * and both end in issue, which records on the device's current encoder. destroy releases the
 * buffers and also runs from the destructor, so the device must outlive the renderer.
 */
#include "render/StaticModelRenderer.h"

#include "render/DynamicLights.h"

namespace tevak2 {

namespace {

rhi::PipelineDesc modelDesc(bool translucent)
{
    rhi::PipelineDesc d;
    d.name = "staticmodel";
    d.stride = sizeof(StaticVertex);
    // Offsets follow StaticVertex: position at 0, normal at 12, colour at 24, whose 16 bytes end
    // at the stride of 40. Changing the struct means changing these too.
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false},
                    {1, 3, rhi::AttribFormat::Float, 12, false},
                    {2, 4, rhi::AttribFormat::Float, 24, false}};
    d.primitive = rhi::Primitive::Triangles;
    d.blend = translucent ? rhi::BlendMode::Alpha : rhi::BlendMode::Opaque;
    // Translucent triangles are hidden by nearer opaque ones but write no depth, so they do not
    // cut out others drawn after them.
    d.depth = translucent ? rhi::DepthMode::TestNoWrite : rhi::DepthMode::TestWrite;
    d.cull = rhi::CullMode::Back;
    return d;
}

// 70 degrees vertical, near 0.01, far 10, clip depth -1..1.
glm::mat4 viewmodelProjection(float aspect)
{
    glm::mat4 m(0.0f);
    // 0.70020753 is the tangent of half the vertical angle, 35 degrees, and the next factor is its
    // inverse. aspect must not be 0.
    m[0][0] = 1.0f / (aspect * 0.70020753f);
    m[1][1] = 1.4281480f;
    m[2][2] = -1.0020020f;
    m[2][3] = -1.0f;
    m[3][2] = -0.020020019f;
    return m;
}

} // namespace

StaticModelRenderer::~StaticModelRenderer()
{
    destroy();
}

bool StaticModelRenderer::init(rhi::Device& dev, const std::string& path)
{
    device = &dev;
    if (!loadStaticModel(path, model))
        return false;
    opaquePipeline = dev.createPipeline(modelDesc(false));
    translucentPipeline = dev.createPipeline(modelDesc(true));
    if (opaquePipeline.id == 0 || translucentPipeline.id == 0)
        return false;
    vertexBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static,
                                    model.vertices.size() * sizeof(StaticVertex), model.vertices.data());
    indexBuffer = dev.createBuffer(rhi::BufferKind::Index, rhi::BufferUsage::Static,
                                   model.indices.size() * sizeof(uint32_t), model.indices.data());
    // Set last, so a first init that fails at any step above leaves the draw methods returning at
    // once.
    ready = true;
    return true;
}

void StaticModelRenderer::drawWorld(const glm::mat4& viewProj, const glm::mat4& modelMatrix, const glm::vec3& camPos,
                                    float light, const DynamicLightSet& lights, const glm::vec3& fog, float fogStart,
                                    float fogEnd, float flash)
{
    if (!ready)
        return;
    issue(viewProj * modelMatrix, modelMatrix, camPos, light, &lights, fog, fogStart, fogEnd, flash, {});
}

void StaticModelRenderer::drawViewmodel(float aspect, const glm::mat4& modelMatrix, float light,
                                        const std::vector<glm::vec3>& jointOffsets)
{
    if (!ready)
        return;
    rhi::BufferHandle override{};
    if (!jointOffsets.empty()) {
        // Works on a copy, so each call offsets the loaded pose and nothing adds up from frame to
        // frame.
        const std::vector<StaticVertex> v = model.translatedJoints(jointOffsets);
        const size_t bytes = v.size() * sizeof(StaticVertex);
        // The first call creates the buffer and later ones refill it.
        if (skinnedBuffer.id != 0)
            device->updateBuffer(skinnedBuffer, v.data(), bytes);
        else
            skinnedBuffer = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, bytes, v.data());
        override = skinnedBuffer;
    }
    // The camera sits at the origin of view space; fog distances of 1e9 keep the model in front of
    // any fog.
    issue(viewmodelProjection(aspect) * modelMatrix, modelMatrix, glm::vec3(0.0f), light, nullptr, glm::vec3(0.0f),
          1e9f, 1e9f, 0.0f, override);
}

void StaticModelRenderer::issue(const glm::mat4& mvp, const glm::mat4& modelMatrix, const glm::vec3& camPos,
                                float light, const DynamicLightSet* lights, const glm::vec3& fog, float fogStart,
                                float fogEnd, float flash, rhi::BufferHandle vb)
{
    if (device == nullptr)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    auto uniforms = [&] {
        enc.setUniformMat4("uMVP", mvp);
        enc.setUniformMat4("uModel", modelMatrix);
        enc.setUniformVec3("uCamPos", camPos);
        enc.setUniformFloat("uLight", light);
        enc.setUniformVec3("uFog", fog);
        enc.setUniformFloat("uFogStart", fogStart);
        enc.setUniformFloat("uFogEnd", fogEnd);
        enc.setUniformVec4("uTint", glm::vec4(1.0f));
        enc.setUniformFloat("uFlash", flash);
        if (lights != nullptr)
            lights->upload(enc, glm::vec3(0.0f));
        else
            enc.setUniformInt("uDynLightCount", 0);
    };
    // A zero handle, as drawWorld passes, selects the vertices uploaded by init.
    const rhi::BufferHandle vertices = vb.id != 0 ? vb : vertexBuffer;
    const uint32_t total = static_cast<uint32_t>(model.indices.size());
    // opaqueCount counts indices, not triangles. With 36 indices and opaqueCount 30, this draws 30
    // from index 0 and the translucent pass draws 6 from index 30.
    if (model.opaqueCount > 0) {
        enc.bindPipeline(opaquePipeline);
        uniforms();
        enc.bindVertexBuffer(vertices);
        enc.bindIndexBuffer(indexBuffer, rhi::IndexType::U32);
        enc.drawIndexed(model.opaqueCount, 0);
    }
    if (total != model.opaqueCount) {
        enc.bindPipeline(translucentPipeline);
        uniforms();
        enc.bindVertexBuffer(vertices);
        enc.bindIndexBuffer(indexBuffer, rhi::IndexType::U32);
        enc.drawIndexed(total - model.opaqueCount, model.opaqueCount);
    }
}

void StaticModelRenderer::destroy()
{
    if (device != nullptr) {
        // Clearing each handle makes a second destroy harmless, such as an explicit call followed
        // by the destructor.
        for (rhi::BufferHandle* b : {&vertexBuffer, &indexBuffer, &skinnedBuffer}) {
            if (b->id != 0)
                device->destroyBuffer(*b);
            *b = {};
        }
    }
    ready = false;
}

} // namespace tevak2
