/*
 * Keeps one record per visual seed for the tornadoes on show, throws debris into the shared
 * particle pool and turns the records into coloured triangles. spawnTornadoFunnel checks and
 * clamps a state, stores it in funnels, renews its hold time and lets spawnDebris run at most once
 * per tick. buildFunnels reads those records and rebuilds funnelVertices from nothing, so the
 * spawn calls must come first for a frame to show current values. Both paths share the wall shape
 * and colour helpers, which keeps the upper debris close to the drawn wall. spawnWaterspout stands
 * apart and adds only particles.
 */
#include "render/ParticleSystem.h"

#include "util/Numeric.h"
#include "world/dynamics/Tornado.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Shared by all funnels of a frame. At six floats a vertex it bounds funnelVertices to 180000
// floats.
constexpr size_t kFunnelBudget = 30000; // vertices a frame
constexpr uint32_t kSeedMix = 7382224;

// Keeps the low 16 bits, so dividing the result by 65535 gives a value from 0 to 1 with both ends
// included.
uint32_t h16(uint32_t x) { return lowbias32(x) & 0xFFFFu; }

struct KindLook {
    glm::vec3 light;
    glm::vec3 dark;
    glm::vec3 debris;
};

// Indexed directly by kind, so a kind must have passed through kindOf before it gets here.
const KindLook kLooks[6] = {
    {{0.55f, 0.57f, 0.57f}, {0.24f, 0.25f, 0.25f}, {0.31f, 0.28f, 0.24f}},
    {{0.46f, 0.48f, 0.48f}, {0.20f, 0.20f, 0.19f}, {0.31f, 0.28f, 0.24f}},
    {{0.34f, 0.35f, 0.35f}, {0.13f, 0.12f, 0.11f}, {0.24f, 0.20f, 0.16f}},
    {{0.43f, 0.44f, 0.45f}, {0.17f, 0.16f, 0.15f}, {0.28f, 0.24f, 0.20f}},
    {{0.25f, 0.31f, 0.35f}, {0.095f, 0.12f, 0.14f}, {0.12f, 0.16f, 0.18f}},
    {{0.55f, 0.46f, 0.34f}, {0.31f, 0.23f, 0.15f}, {0.43f, 0.31f, 0.19f}},
};

// Kinds above 5 fall back to 1, which keeps every later kLooks index inside its six entries.
uint8_t kindOf(uint8_t k)
{
    return k > 5 ? 1 : k;
}

// Wall radius as a fraction of the funnel radius, for t from 0 at the foot to 1 at the top. Kind 0
// widens from 0.075 to 0.515, the default from 0.12 to 1.02. t must not be negative, because pow
// with a fractional exponent would give NaN.
float wallProfile(uint8_t kind, float t)
{
    switch (kind) {
    case 0: return 0.28f * t * t + 0.16f * t + 0.075f;
    case 2: return 0.76f + 0.24f * t + 0.07f * std::sin(kPi * t);
    case 3: return 0.64f * std::pow(t, 0.82f) + 0.42f;
    case 4: return 0.39f * t + 0.72f;
    case 5: return 0.16f * t * t + 0.3f * t + 0.1f;
    default: return 0.9f * std::pow(t, 1.38f) + 0.12f;
    }
}

float visualRadiusAt(uint8_t kind, float radius, float t)
{
    return radius * wallProfile(kind, std::clamp(t, 0.0f, 1.0f));
}

// Blends from dark at the foot to light at the top, and outer layers are a little lighter: at t =
// 1, layer 0 takes 82 percent of the light colour and layer 2 takes 98 percent. Intensity scales
// the brightness from 0.72 to 1, and the floor of 0.025 stops a negative add from turning a
// channel negative.
glm::vec3 visualColor(uint8_t kind, float t, float layer, float add, float light)
{
    const KindLook& look = kLooks[kind];
    const float c = std::clamp(0.82f * t + 0.08f * layer, 0.0f, 1.0f);
    const float k = 0.72f + 0.28f * std::clamp(light, 0.0f, 1.0f);
    const glm::vec3 col = k * (c * look.light + (1.0f - c) * look.dark) + add;
    return glm::max(col, glm::vec3(0.025f));
}

int roundHalfAway(float v)
{
    return static_cast<int>(std::lround(v));
}

// One NaN or infinity here would spread into the stored record and from there into every corner
// and debris position.
bool finiteState(const TornadoState& s)
{
    for (float f : {s.rotation, s.pos.x, s.pos.y, s.pos.z, s.velocity.x, s.velocity.y, s.velocity.z, s.radius,
                    s.targetRadius, s.height, s.intensity, s.secondsRemaining, s.ageSeconds})
        if (!std::isfinite(f))
            return false;
    return true;
}

// One wall of a funnel, emitted into out until the budget is reached.
struct Wall {
    uint32_t seed;
    uint8_t kind;
    // Rings of corners, giving levels - 1 bands. At least 2 are needed, as emit divides by levels
    // - 1.
    int levels;
    int segments;
    int layers;
    // Selects the wobble curve that starts stronger at the foot, 0.15 instead of 0.08 of the full
    // sway.
    bool sub;
    glm::vec3 base;
    float radius;
    float height;
    float phase;
};

// Works on references to the record, the matrix and the output vector, so it must not outlive the
// loop pass in buildFunnels that makes it. Nothing may grow funnels while it is in use.
struct FunnelEmitter {
    const ParticleSystem::FunnelVisual& v;
    const glm::mat4& viewProj;
    std::vector<float>& out;
    // An absolute size of out, not a count per wall: all walls of one funnel draw on the same
    // allowance, and those emitted first get it first.
    size_t limit; // vertices
    float wallFactor;
    float seedAngle;
    glm::vec2 drift;
    bool drifting;

    size_t count() const { return out.size() / 6; }

    // Places corner j of the ring at height t. The angle adds a fixed twist, a turn that runs from
    // 0.5 at the foot to 1.58 at the top per unit of time, and the step around the ring; the
    // radius then comes from the wall profile.
    glm::vec3 corner(const Wall& w, int j, float t, float layerScale, float layerPhase) const
    {
        const float T = static_cast<float>(v.lastTime);
        const float rot = v.rotation;
        const float theta = t * (0.34f * wallFactor + 2.0f) + rot * T * (0.5f + 1.08f * t) +
                            kTwoPi * static_cast<float>(j) / static_cast<float>(w.segments) + layerPhase;
        // Five or seven whole waves fit around the ring, so the ripple of 5.5 percent meets itself
        // without a step where the ring closes.
        const float r = w.radius * wallProfile(w.kind, t) * layerScale *
                        (1.0f + 0.055f * std::sin(seedAngle + (w.kind == 2 ? 7.0f : 5.0f) * theta + 11.0f * t));
        const float P = seedAngle + w.phase + T * (0.23f + 0.13f * rot);
        const float ampKind = w.kind == 0 ? 0.24f : w.kind == 5 ? 0.14f : 0.065f;
        // Sway grows with height, so the foot stays near the base while the top wanders.
        const float g = w.sub ? 0.15f + 0.85f * t : 0.08f + 0.92f * t * t;
        const float amp = w.radius * wallFactor * ampKind * g;
        const float f1 = w.kind == 0 ? 10.0f : 5.2f;
        const float f2 = w.kind == 0 ? 8.2f : 4.4f;
        glm::vec3 axis(w.base.x + std::sin(t * f1 + P) * amp, w.base.y, w.base.z + std::cos(0.83f * P + f2 * t) * amp);
        // Leans the wall against its direction of travel. A funnel 100 blocks high trails by 5.5
        // blocks at the top and by nothing at the foot.
        if (drifting) {
            axis.x -= drift.x * w.height * 0.055f * t;
            axis.z -= drift.y * w.height * 0.055f * t;
        }
        return axis + glm::vec3(std::cos(theta) * r, 0.35f + w.height * t, std::sin(theta) * r);
    }

    // Accepts a corner that is finite, in front of the eye and not before the near plane of a -1
    // to 1 depth range. The sides of the view are not tested.
    bool visible(const glm::vec3& p) const
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
        return c.w > 0.2f && c.z >= -c.w;
    }

    void put(const glm::vec3& p, const glm::vec3& c) { out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b}); }

    // Walks layers, bands and segments and writes two triangles per remaining cell. Cells are left
    // out by a hash of seed and indices without the time, so the gaps keep their place in the mesh
    // and turn with the wall instead of flickering.
    void emit(const Wall& w)
    {
        const float T = static_cast<float>(v.lastTime);
        // Compared with a hash value from 0 to 15, so about 2, 4 or 3 cells in 16 stay open.
        const uint32_t threshold = w.kind == 2 ? 2u : w.kind == 4 ? 4u : 3u;
        for (int i = 0; i < w.layers; ++i) {
            // Three layers get the radius factors 0.84, 0.96 and 1.08. A single layer gets 0.84,
            // and the max keeps its divisor at 1 instead of 0.
            const float scale = 0.84f + static_cast<float>(i) * 0.24f / static_cast<float>(std::max(w.layers, 2) - 1);
            const float L = 0.8f * static_cast<float>(h16(w.seed ^ static_cast<uint32_t>(i + 2327))) / 65535.0f +
                            1.37f * static_cast<float>(i) + w.phase;
            uint32_t o = 977u * static_cast<uint32_t>(i);
            for (int m = 0; m + 1 < w.levels; ++m, o += 131u) {
                const float t0 = static_cast<float>(m) / static_cast<float>(w.levels - 1);
                const float t1 = static_cast<float>(m + 1) / static_cast<float>(w.levels - 1);
                const float layer = static_cast<float>(i);
                // The colour depends on height and layer, not on the segment. The upper colour of
                // a band uses the same formula as the lower colour of the next one, so bands join
                // without a visible edge.
                const glm::vec3 c0 = visualColor(w.kind, t0, layer, 0.025f * std::sin(L + 3.1f * T + 0.87f * m),
                                                 v.intensity);
                const glm::vec3 c1 = visualColor(w.kind, t1, layer,
                                                 0.025f * std::sin(L + 3.1f * T + 0.87f * (m + 1)), v.intensity);
                for (int j = 0; j < w.segments; ++j) {
                    const uint32_t oj = o + 17u * static_cast<uint32_t>(j);
                    if ((h16(w.seed ^ oj) & 15u) < threshold)
                        continue;
                    // Tested before anything is written, so a cell goes in whole or not at all and
                    // the vertex count stays a multiple of six.
                    if (count() + 6 > limit)
                        return;
                    // Wraps the last segment to corner 0, which reuses exactly the same position
                    // and leaves no crack.
                    const int jn = (j + 1) % w.segments;
                    const glm::vec3 b0 = corner(w, j, t0, scale, L);
                    const glm::vec3 b1 = corner(w, jn, t0, scale, L);
                    const glm::vec3 u0 = corner(w, j, t1, scale, L);
                    const glm::vec3 u1 = corner(w, jn, t1, scale, L);
                    // There is no clipping: one rejected corner drops the whole cell, which then
                    // costs nothing from the budget.
                    if (!visible(b0) || !visible(b1) || !visible(u0) || !visible(u1))
                        continue;
                    put(b0, c0), put(u0, c1), put(u1, c1);
                    put(b0, c0), put(u1, c1), put(b1, c0);
                }
            }
        }
    }
};

} // namespace

// Builds an active, mature cone from a few values. The seed depends on the category alone
// (category 3 gives 7382227), so calls with the same category update one shared record.
void ParticleSystem::spawnTornadoFunnel(const glm::vec3& base, double time, float intensity, uint8_t category)
{
    TornadoState s;
    s.phase = TornadoPhase::Active;
    s.category = std::min<uint8_t>(category, 5);
    s.kind = TornadoKind::Cone;
    s.visualSeed = s.category + kSeedMix;
    s.rotation = 1.0f;
    s.pos = base;
    s.radius = s.targetRadius = tornadoMatureRadius(s.category, TornadoKind::Cone);
    s.height = tornadoMatureHeight(s.category, TornadoKind::Cone);
    s.intensity = intensity;
    spawnTornadoFunnel(s, time);
}

// A rejected state returns before the lookup, leaving an existing record and its remaining hold
// time as they were.
void ParticleSystem::spawnTornadoFunnel(const TornadoState& s, double time)
{
    if (!std::isfinite(time) || !finiteState(s) || s.intensity <= 0.01f || s.phase == TornadoPhase::Idle)
        return;
    const uint8_t category = std::min<uint8_t>(s.category, 5);
    const uint8_t kind = kindOf(static_cast<uint8_t>(s.kind));
    const auto tk = static_cast<TornadoKind>(kind);
    // Missing sizes are filled in from the category and kind. Without a radius, intensity 0.25
    // gives half the target, as the square root is 0.5, and the factor never drops below 0.1.
    const float target = s.targetRadius > 0.1f ? s.targetRadius : tornadoMatureRadius(category, tk);
    const float radius =
        s.radius > 0.1f ? s.radius : target * std::max(std::sqrt(std::clamp(s.intensity, 0.0f, 1.0f)), 0.1f);
    const float height = s.height > 1.0f ? s.height : tornadoMatureHeight(category, tk);

    auto it = std::find_if(funnels.begin(), funnels.end(),
                           [&](const FunnelVisual& f) { return f.visualSeed == s.visualSeed; });
    if (it == funnels.end()) {
        funnels.emplace_back();
        // Growing the vector may move its elements, so the iterator is taken anew and the
        // reference below is bound only afterwards.
        it = funnels.end() - 1;
        it->debrisTick = -1;
        it->debrisSeed = 0;
    }
    FunnelVisual& v = *it;
    v.phase = static_cast<uint8_t>(s.phase);
    v.category = category;
    v.kind = kind;
    v.stage = static_cast<uint8_t>(s.stage);
    v.visualSeed = s.visualSeed;
    // Only the direction is kept; a rotation of 0 counts as positive.
    v.rotation = s.rotation < 0.0f ? -1.0f : 1.0f;
    v.pos = s.pos;
    v.velocity = s.velocity;
    v.radius = std::clamp(radius, 1.0f, 160.0f);
    v.targetRadius = target;
    v.height = std::clamp(height, 12.0f, 190.0f);
    v.intensity = std::clamp(s.intensity, 0.0f, 1.0f);
    v.spare0 = s.secondsRemaining;
    v.spare1 = s.ageSeconds;
    v.lastTime = time;
    // buildFunnels skips a record whose hold time is not above 0, so each accepted call extends
    // the showing.
    v.holdTime = 0.25f;

    // Eighteen ticks per unit of time: 2.0 and 2.05 both give tick 36, so the second call adds no
    // debris. Ticks skipped by a long frame are not made up.
    const int64_t tick = static_cast<int64_t>(std::floor(time * 18.0));
    if (v.debrisSeed != v.visualSeed) {
        v.debrisSeed = v.visualSeed;
        // Stepping one tick back makes a newly seen seed spawn at once.
        v.debrisTick = tick - 1;
        rng ^= lowbias32(v.visualSeed + kSeedMix);
    } else if (v.debrisTick == tick) {
        return;
    }
    // Leaves before the tick is marked as used, so debris can still come within the same tick if
    // density rises.
    if (density <= 0.01f)
        return;
    v.debrisTick = tick;
    spawnDebris(v, time);
}

// Adds one batch around the funnel. At density 1, funnelDensity 1, category 2 and full intensity
// the count is 18, of which 13 form the low ring and 5 follow the wall higher up.
void ParticleSystem::spawnDebris(FunnelVisual& v, double time)
{
    const TornadoVariantDef& def = tornadoVariantDef(static_cast<TornadoKind>(v.kind));
    const float R = v.radius;
    const float H = v.height;
    const float I = v.intensity;
    const float C = static_cast<float>(v.category);
    const float rot = v.rotation;
    const float t = static_cast<float>(time);
    const int count = std::clamp(
        roundHalfAway(density * def.funnelDensity * (4.0f * C + 10.0f) * (0.45f + 0.55f * I)), 2, 56);
    // Particles are appended directly below rather than through push, so room is made here in one
    // erase. With 3990 in the pool and 18 to come, the 8 oldest go.
    if (particles.size() + static_cast<size_t>(count) > kMaxParticles) {
        const size_t drop = std::min(particles.size() + static_cast<size_t>(count) - kMaxParticles, particles.size());
        particles.erase(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    const glm::vec3 debrisColor = kLooks[v.kind].debris;
    const bool rainWrapped = v.kind == 4;
    for (int idx = 0; idx < count; ++idx) {
        const bool ring = idx < count * 3 / 4;
        // Separate declarators are evaluated left to right, so the random stream is used in a
        // fixed order. Drawing these inside one call's arguments would leave the order open.
        const float r1 = frand(), r2 = frand(), r3 = frand(), r4 = frand(), r5 = frand();
        float d;
        float y0;
        if (ring) {
            d = R * (0.24f + 0.92f * std::sqrt(r4));
            y0 = 0.12f + r5 * std::min(0.18f * R, 5.0f);
        } else {
            y0 = 1.0f + 0.88f * r1 * H;
            const float r6 = frand();
            // r1 also set the height, so the distance follows the wall at about that level, from
            // 0.78 to 1.18 of its radius.
            d = (0.78f + 0.4f * r6) * visualRadiusAt(v.kind, R, r1);
        }
        glm::vec3 centre = v.pos;
        // Odd particles gather around one of the circling sub-vortices, closer in and lower than
        // the rest.
        if (v.kind == 3 && def.subVortices > 0 && (idx & 1) == 1) {
            const int m = idx % def.subVortices;
            const float mf = static_cast<float>(m);
            const float b = rot * t * (0.7f + 0.035f * mf) + kTwoPi * mf / static_cast<float>(def.subVortices);
            const float reach = R * (0.4f + 0.08f * std::sin(0.31f * t + mf));
            centre += glm::vec3(std::cos(b) * reach, 0.0f, std::sin(b) * reach);
            d *= 0.27f;
            y0 *= 0.62f;
        }
        const float a = kTwoPi * r2 + rot * t * (0.65f + 0.9f * r3);
        P p;
        p.pos = centre + glm::vec3(std::cos(a) * d, y0, std::sin(a) * d);
        const float s = 5.0f + 1.35f * C + 4.0f * r1;
        const float k = 1.4f + 2.2f * I;
        // The first term runs along the circle in the direction of rot, the second points to the
        // centre. spin stays 0, so the swirl comes from this starting velocity alone.
        p.vel.x = -s * rot * std::sin(a) - k * std::cos(a);
        p.vel.z = s * rot * std::cos(a) - k * std::sin(a);
        p.vel.y = ring ? 1.6f + 4.8f * frand() : 2.4f + 3.2f * r1;
        const float mix = ring ? 0.12f : 0.72f;
        const glm::vec3 base = (1.0f - mix) * debrisColor + mix * visualColor(v.kind, r1, 0.0f, 0.0f, I);
        p.color = base * (0.78f + 0.28f * frand());
        const float lr = frand();
        p.life = p.maxLife = ring ? 0.65f + 1.1f * lr : 1.15f + 1.35f * lr;
        p.gravity = ring ? 2.6f : 0.35f;
        // Every third particle is replaced by falling rain outside the wall, at 1.02 to 1.44 radii
        // around the main centre.
        if (rainWrapped && idx % 3 == 0) {
            const float q1 = frand(), q2 = frand(), q3 = frand(), q4 = frand();
            const float e = 1.02f + 0.42f * q1;
            p.pos = v.pos + glm::vec3(std::cos(a) * R * e, 8.0f + 0.82f * q2 * H, std::sin(a) * R * e);
            p.vel = glm::vec3(-3.5f * rot * std::sin(a), -10.0f - 8.0f * q3, 3.5f * rot * std::cos(a));
            p.color = glm::vec3(0.11f, 0.15f, 0.18f);
            p.life = p.maxLife = 0.7f + 0.7f * q4;
            p.gravity = 1.5f;
        }
        particles.push_back(p);
    }
}

// The negated comparisons also turn away NaN, which matters before the cast to int below.
void ParticleSystem::spawnWaterspout(const glm::vec3& base, float radius, float spin, float intensity, float dt)
{
    if (!(radius > 0.0f) || !(intensity > 0.01f))
        return;
    // The random addend makes up for the lost fraction: radius 10 at full intensity and density
    // wants 100 a second, so dt 0.016 gives 1.6, which becomes 2 in about 60 percent of calls and
    // 1 otherwise.
    const float want = (4.0f * radius + 60.0f) * intensity * density * dt + frand();
    if (!(want >= 1.0f))
        return;
    const int n = static_cast<int>(std::min(want, static_cast<float>(kMaxParticles)));
    const float f = 0.6f + 0.4f * intensity;
    for (int i = 0; i < n; ++i) {
        const float r1 = frand(), r2 = frand(), r3 = frand();
        const float a = kTwoPi * r1;
        P p;
        float dist;
        // About 55 percent become spray thrown up from the outer ring and pulled back by gravity;
        // the others form a narrow core that turns twice as fast and speeds up as it rises.
        if (r2 < 0.55f) {
            dist = (0.45f + 0.55f * r3) * radius;
            p.pos.y = base.y + 0.1f;
            p.vel = glm::vec3(0.0f, 2.5f + 4.0f * frand(), 0.0f);
            p.color = glm::vec3(0.88f, 0.94f, 0.98f);
            p.life = p.maxLife = 0.6f + 0.6f * frand();
            p.gravity = 9.0f;
            p.spin = 1.6f * spin * f;
            p.pull = 0.0f;
        } else {
            dist = (0.08f + 0.18f * r3) * radius;
            p.pos.y = base.y + 6.0f * frand();
            p.vel = glm::vec3(0.0f, 7.0f + 9.0f * frand() * intensity, 0.0f);
            p.color = glm::vec3(0.70f, 0.78f, 0.84f);
            p.life = p.maxLife = 1.4f + 1.6f * frand();
            p.gravity = -1.5f;
            p.spin = 3.2f * spin * f;
            p.pull = 0.05f;
        }
        p.pos.x = base.x + std::cos(a) * dist;
        p.pos.z = base.z + std::sin(a) * dist;
        p.centerX = base.x;
        p.centerZ = base.z;
        push(p);
    }
}

size_t ParticleSystem::buildFunnels(const glm::mat4& viewProj)
{
    funnelVertices.clear();
    std::vector<const FunnelVisual*> shown;
    for (const FunnelVisual& v : funnels)
        if (v.holdTime > 0.0f && v.intensity > 0.01f && v.phase != 0)
            shown.push_back(&v);
    const float q = 0.55f + 0.45f * density;
    for (size_t i = 0; i < shown.size(); ++i) {
        const FunnelVisual& v = *shown[i];
        const size_t used = funnelVertices.size() / 6;
        // Splits what is left evenly among the funnels still to come, rounded down to whole cells.
        // Three funnels start with 9996 vertices; if the first uses 4000, the second may use
        // 12996.
        size_t share = (kFunnelBudget - used) / (shown.size() - i);
        share -= share % 6;
        if (share <= 5)
            continue;
        const float C = static_cast<float>(v.category);
        // The raw values are kept beside the clamped ones, as the extra walls below derive their
        // own smaller grids from them. Category 5 at density 1 gives 38 segments and 27 levels, or
        // 11856 vertices for two layers before gaps.
        const int rawSegments = std::min(roundHalfAway(q * (2.0f * C + 28.0f)), 38);
        const int rawLevels = std::min(roundHalfAway(q * (C + 22.0f)), 28);
        const int segments = std::max(rawSegments, 18);
        const int levels = std::max(rawLevels, 14);
        const int layers = density < 0.35f ? 1 : (v.kind == 2 || v.kind == 4) ? 3 : 2;
        const float stageFactor = v.stage == 2 ? 1.45f : v.stage == 0 ? 1.18f : 1.0f;
        const TornadoVariantDef& def = tornadoVariantDef(static_cast<TornadoKind>(v.kind));
        const glm::vec2 drift(v.velocity.x, v.velocity.z);
        const float driftLen = glm::length(drift);
        FunnelEmitter em{v,
                         viewProj,
                         funnelVertices,
                         std::min(used + share, kFunnelBudget),
                         def.wanderScale * stageFactor,
                         static_cast<float>(h16(v.visualSeed ^ 0x51ED2B3Fu)) / 65535.0f * kTwoPi,
                         driftLen > 0.01f ? drift / driftLen : glm::vec2(0.0f),
                         driftLen > 0.01f};
        em.emit({v.visualSeed, v.kind, levels, segments, layers, false, v.pos, v.radius, v.height, 0.0f});
        const float T = static_cast<float>(v.lastTime);
        if (v.kind == 3) {
            const int n = std::max<int>(def.subVortices, 2);
            // Counting from 1 keeps the seed of each smaller wall different from the main one,
            // since 0 would leave the xor without effect.
            for (int j = 1; j <= n; ++j) {
                const float jf = static_cast<float>(j - 1);
                const float reach = v.radius * (0.4f + 0.07f * std::sin(0.31f * T + 1.7f * jf));
                const float ang = kTwoPi * jf / static_cast<float>(n) + v.rotation * T * (0.68f + 0.025f * jf) +
                                  em.seedAngle;
                const glm::vec3 base = v.pos + glm::vec3(std::cos(ang) * reach, 0.0f, std::sin(ang) * reach);
                const float height = v.height * (0.52f + (j % 2 == 0 ? 0.06f : 0.0f));
                // The reductions meet their minimum without a jump: 20 raw levels give 12 and 21
                // give 13.
                em.emit({v.visualSeed ^ (static_cast<uint32_t>(j) * 0x9E3779B9u), 0,
                         rawLevels < 21 ? 12 : rawLevels - 8, rawSegments < 27 ? 14 : rawSegments - 12, 1, true, base,
                         v.radius * 0.36f, height, 1.91f * jf});
            }
        } else if (v.kind == 4) {
            // A wider, slightly lower single layer around the main wall, emitted second and so the
            // first to be cut short when the allowance runs out.
            em.emit({v.visualSeed ^ 0xBADC0FFEu, 4, rawLevels < 20 ? 12 : rawLevels - 7,
                     rawSegments < 25 ? 20 : rawSegments - 4, 1, false, v.pos, v.radius * 1.32f, v.height * 0.92f,
                     2.43f});
        }
    }
    return funnelVertices.size() / 6;
}

} // namespace tevak2
