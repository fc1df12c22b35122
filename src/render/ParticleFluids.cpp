/*
 * Draws moving fluid as stretched blobs and drains as spinning funnel surfaces, and spawns the
 * foam that circles them. Both draws rebuild the shared fluidVertices_ list with seven floats a
 * vertex, upload it to a buffer of their own and draw through fluidPipeline into the device's
 * current encoder, so init() must have succeeded and a pass must be open. Foam instead joins the
 * ordinary particles, which update() moves and render() draws.
 */
#include "render/ParticleSystem.h"

#include "world/dynamics/Fluid.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The golden ratio, which makes the twelve corners below those of a regular icosahedron. They lie
// about 1.902 from the centre, so they are normalised before use.
constexpr float kPhi = 1.618034f;

const glm::vec3 kIcoVertices[12] = {
    {-1, kPhi, 0}, {1, kPhi, 0}, {-1, -kPhi, 0}, {1, -kPhi, 0}, {0, -1, kPhi}, {0, 1, kPhi},
    {0, -1, -kPhi}, {0, 1, -kPhi}, {kPhi, 0, -1}, {kPhi, 0, 1}, {-kPhi, 0, -1}, {-kPhi, 0, 1},
};
// Each triple runs counter-clockwise seen from outside. The pipeline culls back faces, so a
// reversed triple would leave a hole in the blob.
const int kIcoTriangles[20][3] = {
    {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
    {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
    {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1},
};
// Unit length, so its dot product with a unit normal stays within -1..1.
const glm::vec3 kLight{-0.3577709f, 0.8944272f, 0.2683282f};
constexpr uint16_t kLava = 16;

bool finiteMatrix(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

void pushVertex(std::vector<float>& out, const glm::vec3& p, const glm::vec4& c)
{
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

} // namespace

void ParticleSystem::renderFluids(const Fluid& fluid, const glm::mat4& viewProj, const glm::vec3& eye,
                                  const glm::vec3& water)
{
    if (device == nullptr || fluid.parcels().empty())
        return;
    std::vector<std::pair<float, const FluidParcel*>> near;
    for (const FluidParcel& p : fluid.parcels()) {
        const float d = glm::length(p.pos - eye);
        // A NaN distance fails this test too, which keeps it out of the sort, where it would break
        // the ordering.
        if (d < 160.0f)
            near.push_back({d, &p});
    }
    // Farthest first: the pipeline blends without writing depth, so nearer blobs must be painted
    // over farther ones.
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    fluidVertices_.clear();
    for (const auto& [dist, parcel] : near) {
        const glm::vec3 v = parcel->vel;
        const float speed = glm::length(v);
        const bool lava = static_cast<uint16_t>(parcel->fluid) == kLava;
        // The radius follows the cube root of the volume: 16 units of water or 4 of lava give
        // 0.58, and 2 of water give 0.29. A negative volume counts as empty.
        const float r = std::cbrt(static_cast<float>(std::max(parcel->volume, 0)) / (lava ? 4.0f : 16.0f)) * 0.58f;
        // The blob grows by this share along its flight: speed 10 makes it 1.3 times as long, and
        // from speed 40 it stays at 2.2 times.
        const float stretch = std::min(speed * 0.03f, 1.2f);
        // A parcel at rest has no direction; up stands in for it and avoids a division by zero.
        const glm::vec3 d = speed > 0.01f ? v / speed : glm::vec3(0.0f, 1.0f, 0.0f);
        // Water starts to whiten above speed 4: speed 8 gives foam 0.25 and alpha 0.745.
        const float foam = lava ? 0.0f : std::clamp((speed - 4.0f) * 0.0625f, 0.0f, 0.78f);
        const float alpha = lava ? 1.0f : 0.82f - 0.3f * foam;
        // The small lift avoids normalising a zero vector when the eye is exactly at the parcel's
        // centre.
        const glm::vec3 e = glm::normalize(eye - parcel->pos + glm::vec3(0.0f, 0.001f, 0.0f));
        for (const auto& tri : kIcoTriangles) {
            for (int k : tri) {
                const glm::vec3 n = glm::normalize(kIcoVertices[k]);
                const glm::vec3 nr = n * r;
                const glm::vec3 pos = parcel->pos + nr + d * glm::dot(d, nr) * stretch;
                const float shade = std::max(glm::dot(n, kLight), 0.0f) * 0.35f + 0.65f;
                // Measured against the direction to the eye, not the light, so the highlight sits
                // on the side facing the viewer.
                const float spec = std::pow(std::max(glm::dot(n, e), 0.0f), 14.0f) * 0.38f;
                glm::vec4 c;
                if (lava)
                    c = glm::vec4(1.0f, 0.2f + 0.25f * shade, 0.025f, 1.0f);
                else
                    c = glm::vec4(foam * glm::vec3(0.90f, 0.95f, 0.98f) * shade + (1.0f - foam) * (water * shade + spec),
                                  alpha);
                pushVertex(fluidVertices_, pos, c);
            }
        }
    }
    if (fluidVertices_.empty())
        return;
    device->updateBuffer(parcelBuffer, fluidVertices_.data(), fluidVertices_.size() * sizeof(float));
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(fluidPipeline);
    enc.setUniformMat4("uMVP", viewProj);
    enc.bindVertexBuffer(parcelBuffer);
    enc.draw(static_cast<uint32_t>(fluidVertices_.size() / 7), 0);
}

void ParticleSystem::renderWhirlpools(const Fluid& fluid, const glm::mat4& viewProj, const glm::vec3& eye,
                                      const glm::vec3& water, float time)
{
    if (device == nullptr || fluid.drains().empty() || !finiteMatrix(viewProj))
        return;
    std::vector<std::pair<float, const FluidDrain*>> near;
    for (const FluidDrain& d : fluid.drains()) {
        const glm::vec3 surface(d.pos.x, d.surfaceY, d.pos.z);
        if (d.flow >= 24.0f && glm::length(surface - eye) <= 140.0f)
            near.push_back({glm::length(d.pos - eye), &d});
    }
    // Nearest first, unlike the parcels, because the cut below must keep the closest ones.
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The whirlpool buffer holds just four: 4 * 14 rings * 64 sectors * 6 vertices * 28 bytes =
    // 602112. More rings, sectors or whirlpools need a larger buffer.
    if (near.size() > 4)
        near.resize(4);
    fluidVertices_.clear();
    for (const auto& [dist, drain] : near) {
        const float R = drain->radius();
        const float s = drain->strength();
        const float top = drain->surfaceY + 0.03f;
        // Strength 12 gives 144 / 48 + 0.45 = 3.45, unless that would reach lower than 0.2 above
        // the drain.
        const float depth = std::min(s * s / 48.0f + 0.45f, top - drain->pos.y - 0.2f);
        const float phase0 = -1.1f * s * time;
        const float w = drain->rotation;
        // Emits one vertex at radius r and angle a. u runs from near 0 at the centre to 1 at the
        // rim; r must not exceed R, or 1 - u turns negative and the powers below give NaN.
        auto corner = [&](float r, float a) {
            const float u = r / R;
            const float f = std::clamp((u - 0.06f) / 0.18f, 0.0f, 1.0f);
            const float h = 0.45f + 0.55f * (1.0f - u);
            const float q = std::pow(1.0f - u, 1.5f);
            // Fades the outer fifth into the surrounding water: half at u = 0.9, nothing at the
            // rim.
            const float g = std::min(5.0f * (1.0f - u), 1.0f);
            // The logarithm winds the foam into a spiral; holding u at 0.08 keeps it finite
            // towards the centre.
            const float l = 4.5f * std::log(std::max(u, 0.08f));
            const float foam = f * h * std::clamp(2.2f * std::sin(w * phase0 + 4.0f * a * w + l) - 0.7f, 0.0f, 1.0f);
            const glm::vec3 base = (1.0f - q) * 0.8f * water + q * 0.3f * water;
            const glm::vec4 c(0.93f * foam + (1.0f - foam) * base.r, 0.97f * foam + (1.0f - foam) * base.g,
                              foam + (1.0f - foam) * base.b,
                              g * std::clamp(0.6f * foam + 0.1f + 0.62f * q, 0.0f, 0.94f));
            // Level with the surface at the rim and steep at the centre: halfway in, the surface
            // has sunk by only about 16 percent of the depth.
            const float y = top - depth * std::pow(1.0f - u, 2.6f);
            pushVertex(fluidVertices_, glm::vec3(drain->pos.x + std::cos(a) * r, y, drain->pos.z + std::sin(a) * r),
                       c);
        };
        for (int k = 0; k < 14; ++k) {
            const float rin = std::max(R * static_cast<float>(k) / 14.0f, 0.04f);
            const float rout = R * static_cast<float>(k + 1) / 14.0f;
            for (int j = 0; j < 64; ++j) {
                const float a0 = kTwoPi * static_cast<float>(j) / 64.0f;
                const float a1 = kTwoPi * static_cast<float>(j + 1) / 64.0f;
                // Both triangles of the cell wind to face up, so back-face culling removes the
                // funnel when seen from below.
                corner(rin, a0);
                corner(rout, a1);
                corner(rout, a0);
                corner(rin, a0);
                corner(rin, a1);
                corner(rout, a1);
            }
        }
    }
    if (fluidVertices_.empty())
        return;
    device->updateBuffer(whirlpoolBuffer, fluidVertices_.data(), fluidVertices_.size() * sizeof(float));
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(fluidPipeline);
    enc.setUniformMat4("uMVP", viewProj);
    enc.bindVertexBuffer(whirlpoolBuffer);
    enc.draw(static_cast<uint32_t>(fluidVertices_.size() / 7), 0);
}

void ParticleSystem::spawnWhirlpoolFoam(const glm::vec3& drain, float surfaceY, float radius, float spin,
                                        float strength, float dt)
{
    if (!(radius > 0.0f) || !(strength > 0.0f))
        return;
    // The random part carries fractions over frames: 0.3 wanted particles become one particle in
    // about 30 percent of calls. The negated test below also refuses NaN.
    const float want = (1.6f * strength + 3.0f) * density * dt + frand();
    if (!(want >= 1.0f))
        return;
    const int n = static_cast<int>(std::min(want, static_cast<float>(kMaxParticles)));
    for (int i = 0; i < n; ++i) {
        const float r1 = frand(), r2 = frand(), r3 = frand(), r4 = frand();
        const float a = kTwoPi * r1;
        // The square root offsets crowding towards the centre, where rings are shorter; the foam
        // starts between 0.35 and 1 radius out.
        const float d = (0.35f + 0.65f * std::sqrt(r2)) * radius;
        P p;
        p.pos = glm::vec3(drain.x + std::cos(a) * d, surfaceY - 0.08f, drain.z + std::sin(a) * d);
        p.color = glm::vec3(0.86f, 0.93f, 0.97f) * (0.82f + 0.18f * r3);
        p.life = p.maxLife = 1.6f + 1.4f * r4;
        p.centerX = drain.x;
        p.centerZ = drain.z;
        // Inner foam circles faster: with spin 1 and strength 6 it turns 2 radians a second at
        // distance 3. Below distance 1 the rate stops rising.
        p.spin = spin * strength / std::max(d, 1.0f);
        p.pull = 0.35f + 0.05f * strength;
        push(p);
    }
}

} // namespace tevak2
