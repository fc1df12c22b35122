// Blood pools and liquid blobs, drawn with the lit gun material.

#include "render/MobRenderer.h"

#include "entity/BloodPools.h"
#include "entity/EntityManager.h"
#include "render/DynamicLights.h"
#include "render/GunPainter.h"
#include "render/rhi/Rhi.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Gives a repeatable fraction from 0 up to 1. The same input yields the same value each frame, so
// pool shapes hold still without any stored random state.
float poolHash(float x)
{
    const float y = std::sin(x * 127.1f + 311.7f) * 43758.547f;
    return y - std::floor(y);
}

// The fields are written directly, so the dirty flag has to be raised here to tell the painter
// that its material changed.
void setPainterMaterial(GunPainter& painter, const glm::vec4& color, const glm::vec4& matParams,
                        const glm::vec4& emissive)
{
    painter.color = color;
    painter.matParams = matParams;
    painter.emissive = emissive;
    painter.dirty = true;
}

} // namespace

// On false neither the painter nor eye has been set, so the caller must return without calling
// endLiquidPass. On true the painter borrows the encoder and the shared gun mesh buffers.
bool MobRenderer::beginLiquidPass(const glm::mat4& viewProj, float brightness, const DynamicLightSet& lights,
                                  GunPainter& painter, glm::vec3& eye)
{
    if (device == nullptr || opaquePipeline.id == 0)
        return false;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(opaquePipeline);
    resetMaterial(enc);
    eye = eyeFromViewProj(viewProj, glm::vec3(0.0f));
    enc.setUniformMat4("uMVP", viewProj);
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformFloat("uLight", brightness);
    lights.upload(enc, glm::vec3(0.0f));
    enc.setUniformInt("uTextured", 0);
    enc.setUniformInt("uPattern", 0);
    enc.setUniformVec3("uAccent", glm::vec3(0.0f));
    // Set after resetMaterial so that the reset cannot undo it; endLiquidPass resets the material
    // again for whatever is drawn next.
    enc.setUniformInt("uMaterial", 1);
    enc.setUniformVec3("uEye", eye);
    painter.encoder = &enc;
    painter.buffers = &gunBuffers;
    painter.counts = &gunVertexCounts;
    return true;
}

void MobRenderer::endLiquidPass(GunPainter& painter, const glm::mat4& viewProj, const glm::vec3& eye,
                                float brightness, const DynamicLightSet& lights)
{
    // Glass draws are flushed before the material reset and before the cube mesh is bound again
    // for later draws.
    painter.flushGlass(gunGlassPipeline, viewProj, eye, brightness, &lights, opaquePipeline);
    rhi::CommandEncoder& enc = *painter.encoder;
    resetMaterial(enc);
    enc.bindVertexBuffer(cubeMesh);
}

void MobRenderer::drawBloodPools(const glm::mat4& viewProj, const std::vector<BloodPool>& pools, float brightness,
                                 const DynamicLightSet& lights)
{
    GunPainter painter;
    glm::vec3 eye(0.0f);
    if (pools.empty() || !beginLiquidPass(viewProj, brightness, lights, painter, eye))
        return;
    // The index seeds the hashes, so a pool's outline depends on its place in the vector and
    // changes if it moves to another slot.
    for (size_t i = 0; i < pools.size(); ++i) {
        const BloodPool& pool = pools[i];
        if (glm::length(pool.pos - eye) > 96.0f)
            continue;
        const float fi = static_cast<float>(i);
        const float r = BloodPools::liveRadius(pool);
        const float a = BloodPools::fade(pool);
        // Ageing runs from 0 to 1 over 75 units of age and blends the colour and material. At age
        // 37.5 it is 0.5, which gives a red of 0.385 and a second material value of 90.
        const float h = std::clamp(pool.age / 75.0f, 0.0f, 1.0f);
        // A pool at full strength is opaque. Once fading starts, alpha is 0.9 times the fade, so a
        // fade of 0.5 gives 0.45.
        const float alpha = a < 0.999f ? 0.9f * a : 1.0f;
        setPainterMaterial(painter,
                           {(1 - h) * 0.55f + h * 0.22f, (1 - h) * 0.015f + h * 0.02f, (1 - h) * 0.03f + h * 0.02f,
                            alpha},
                           {1.5f - h, 140.0f - 100.0f * h, 0.07f, 0.7f}, glm::vec4(0.0f));
        // One axis is multiplied by g and the other divided by it, so the disc becomes slightly
        // oval while its area stays the same.
        const float g = 1.0f + 0.04f * poolHash(1.7f * fi);
        glm::mat4 disc = glm::translate(glm::mat4(1.0f), pool.pos);
        disc = glm::rotate(disc, glm::radians(360.0f * poolHash(fi)), glm::vec3(0, 1, 0));
        painter.draw(GunMesh::Cylinder, glm::scale(disc, glm::vec3(2 * r * g, 0.012f, 2 * r / g)));
        // Three small ovals break up the rim. Their centres lie 0.75 to 1.1 radii out, and the
        // 0.001 lift keeps their tops from sharing a plane with the main disc.
        for (int k = 0; k < 3; ++k) {
            const float fk = static_cast<float>(k);
            const float theta = 6.2831853f * poolHash(5.1f * fi + fk);
            const float rho = r * (0.75f + 0.35f * poolHash(9.0f * fk + fi));
            const float d = r * (0.35f + 0.2f * poolHash(fi + fk));
            const glm::vec3 c(pool.pos.x + std::cos(theta) * rho, pool.pos.y + 0.001f,
                              pool.pos.z + std::sin(theta) * rho);
            painter.draw(GunMesh::Cylinder,
                         glm::scale(glm::translate(glm::mat4(1.0f), c), glm::vec3(d, 0.012f, 0.4f * r)));
        }
    }
    endLiquidPass(painter, viewProj, eye, brightness, lights);
}

// Builds a sphere transform whose y axis follows the velocity, so the stretch runs along the
// flight path.
glm::mat4 MobRenderer::liquidBlobMatrix(const LiquidBlobVisual& blob, size_t index, float time, const glm::vec3& eye)
{
    const float s = glm::length(blob.velocity);
    // Speed 10 gives a stretch of 1.3; from speed 30 upward it stays at 1.9.
    const float stretch = 0.03f * s > 0.9f ? 1.9f : 1.0f + 0.03f * s;
    const float w = 1.0f + 0.1f * std::sin(23.0f * time + 1.7f * static_cast<float>(index));
    // A blob almost at rest is treated as pointing down, which avoids dividing by a speed near
    // zero.
    const glm::vec3 n = s > 0.001f ? blob.velocity / s : glm::vec3(0, -1, 0);
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), n);
    glm::mat4 Q(1.0f);
    // The cross product vanishes when the direction is straight up or down and cannot be
    // normalized then. Up needs no turn, and down takes a half turn about x.
    if (glm::length(axis) >= 1e-5f)
        Q = glm::rotate(Q, std::acos(std::clamp(n.y, -1.0f, 1.0f)), glm::normalize(axis));
    else if (n.y < 0.0f)
        Q = glm::rotate(Q, 3.14159265f, glm::vec3(1, 0, 0));
    // Blobs near the eye shrink so they do not fill the view. At distance 0.7 or less the size is
    // 18 percent, at 1.85 it is 59 percent, and from 3.0 it is full.
    const float q = std::clamp((glm::length(blob.position - eye) - 0.7f) / 2.3f, 0.0f, 1.0f);
    const float D = 2.0f * blob.radius * (0.18f + 0.82f * q * q * (3.0f - 2.0f * q));
    return glm::scale(glm::translate(glm::mat4(1.0f), blob.position) * Q, glm::vec3(w * D, stretch * D / w, w * D));
}

void MobRenderer::drawLiquidBlobs(const glm::mat4& viewProj, const std::vector<LiquidBlobVisual>& blobs,
                                  float brightness, const DynamicLightSet& lights)
{
    GunPainter painter;
    glm::vec3 eye(0.0f);
    if (blobs.empty() || !beginLiquidPass(viewProj, brightness, lights, painter, eye))
        return;
    const float time = gunAnimationClock();
    for (size_t i = 0; i < blobs.size(); ++i) {
        const LiquidBlobVisual& b = blobs[i];
        if (b.kind == 2)
            setPainterMaterial(painter, {0.45f * b.color, 1}, {0.8f, 60, 0.05f, 0.6f}, {b.color, 2.2f});
        else if (b.kind == 1)
            setPainterMaterial(painter, {0.65f * b.color + glm::vec3(0.2975f, 0.3325f, 0.35f), 0.55f},
                               {1.8f, 160, 0.08f, 1.0f}, glm::vec4(0.0f));
        else
            setPainterMaterial(painter, {b.color, 1}, {1.3f, 120, 0.1f, 0.95f}, {b.color, 0.18f});
        painter.draw(GunMesh::Sphere, liquidBlobMatrix(b, i, time, eye));
    }
    endLiquidPass(painter, viewProj, eye, brightness, lights);
}

} // namespace tevak2
