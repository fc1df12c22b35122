/*
 * Holds the tornado tables and turns a tornado's state and a point into wind. sampleTornadoWind
 * looks up the category and variant, runs vortexAcceleration for the main funnel and for any
 * smaller vortices circling it, and sums the results. Strength and core are running maxima passed
 * through those calls, not sums. Nothing is stored between calls and no random numbers are drawn,
 * so the same state, point and exposure give the same wind. The point's height is not used: the
 * field is equal at all heights.
 */
#include "world/dynamics/Tornado.h"

#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tevak2 {
namespace {

// clang-format off
constexpr TornadoCategoryDef kCategories[6] = {
    //  name   baseR height reach inflow tang updraft maxWind rate budget lift  contact durMin durMax trMin trMax
    {"EF0", 18, 58,  3.0f,  18, 14, 48,  36,  2.2f, 6,  0.55f, 1.2f,  52, 72,  6.0f, 9.0f},
    {"EF1", 25, 70,  3.1f,  28, 22, 62,  46,  3.1f, 9,  1.25f, 2.2f,  58, 80,  5.5f, 8.5f},
    {"EF2", 34, 86,  3.2f,  40, 32, 80,  58,  4.2f, 13, 2.6f,  3.6f,  64, 88,  5.0f, 8.0f},
    {"EF3", 46, 104, 3.3f,  55, 45, 100, 72,  5.6f, 17, 4.6f,  5.4f,  72, 98,  4.5f, 7.5f},
    {"EF4", 60, 126, 3.42f, 72, 58, 126, 86,  7.2f, 21, 7.0f,  7.6f,  80, 108, 4.0f, 7.0f},
    {"EF5", 76, 150, 3.55f, 92, 72, 158, 104, 9.2f, 24, 12.0f, 10.0f, 90, 122, 3.5f, 6.5f},
};

// Rows must stay in the order of the enum values 0 to 5, because tornadoVariantDef indexes by
// value. Names must be lower case without separators, or parseTornadoKind cannot match them.
constexpr TornadoVariantDef kVariants[6] = {
    // kind                    name           display         radius height speed reach tang  updr  terr  wander dens sub rain
    {TornadoKind::Rope,        "rope",        "ROPE",         0.58f, 1.18f, 1.18f, 0.95f, 1.08f, 1.15f, 0.72f, 1.55f, 0.72f, 0, false},
    {TornadoKind::Cone,        "cone",        "CONE",         1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  0, false},
    {TornadoKind::Wedge,       "wedge",       "WEDGE",        1.55f, 0.82f, 0.72f, 1.16f, 1.06f, 1.26f, 1.48f, 0.58f, 1.55f, 0, false},
    {TornadoKind::MultiVortex, "multivortex", "MULTI-VORTEX", 1.18f, 1.06f, 0.9f,  1.08f, 1.22f, 1.36f, 1.3f,  1.3f,  1.3f,  4, false},
    {TornadoKind::RainWrapped, "rainwrapped", "RAIN-WRAPPED", 1.34f, 0.96f, 0.84f, 1.22f, 1.15f, 1.12f, 1.34f, 0.82f, 1.42f, 0, true},
    {TornadoKind::Landspout,   "landspout",   "LANDSPOUT",    0.76f, 0.92f, 1.12f, 0.92f, 0.88f, 0.84f, 0.62f, 1.42f, 0.62f, 0, false},
};
// clang-format on

float tornadoSmooth(float x)
{
    // Eases from 0 to 1 with flat ends; x must already be within 0 to 1, which the callers ensure
    // by clamping.
    return x * x * (3.0f - 2.0f * x);
}

struct VortexInput {
    glm::vec3 centre;
    float coreRadius;
    float reach;
    float rotation;
    float inflow;
    float swirl;
    float updraft;
    float intensity;
    float exposure;
    float phase;
};

// One vortex's pull, swirl and lift at p; raises the running strength and core maxima.
glm::vec3 vortexAcceleration(const VortexInput& v, const glm::vec3& p, float& strength, float& core)
{
    // Outside its reach a vortex adds nothing and leaves both maxima untouched.
    if (v.reach <= 0.01f)
        return glm::vec3(0.0f);
    const float dx = v.centre.x - p.x;
    const float dz = v.centre.z - p.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (!(d < v.reach))
        return glm::vec3(0.0f);
    // Unit vector toward the axis. On the axis itself there is no direction, so +x stands in and
    // the division by zero is avoided.
    const float nx = d > 0.01f ? dx / d : 1.0f;
    const float nz = d > 0.01f ? dz / d : 0.0f;
    const float q = d / std::max(v.coreRadius, 0.5f);
    // Swirl peaks in a ring at 0.72 core radii, where this is 1; on the axis it drops to about
    // 0.32.
    const float ring = std::exp(-2.2f * (q - 0.72f) * (q - 0.72f));
    // S fades from 1 on the axis to 0 at the reach, while K covers only the core and is 0 from
    // 1.25 core radii outward.
    const float S = tornadoSmooth(std::clamp(1.0f - d / v.reach, 0.0f, 1.0f));
    const float K = tornadoSmooth(std::clamp(1.0f - q / 1.25f, 0.0f, 1.0f));
    // The gust factor swings between 0.76 and 1 with phase and place, so it weakens the wind at
    // times but does not lift it above the table's scale.
    const float G = v.intensity * v.exposure * (0.88f + 0.12f * std::sin(v.phase + 0.17f * p.x - 0.13f * p.z));
    const float in = S * (0.24f + 0.76f * S) * v.inflow;
    const float sw = S * (0.2f + 0.8f * ring) * v.rotation * v.swirl;
    // On the axis both terms are full, giving 1.55 times the updraft; outside the core only the
    // weaker S term is left.
    const float up = (0.3f * S + 1.25f * K) * v.updraft;
    strength = std::max(strength, G * S);
    core = std::max(core, G * K);
    // The swirl runs along (-nz, nx), at right angles to the inward pull, and the sign of rotation
    // picks its sense.
    return G * glm::vec3(in * nx + sw * -nz, up, in * nz + sw * nx);
}

} // namespace

const TornadoCategoryDef& tornadoCategoryDef(uint8_t category)
{
    return kCategories[std::min<uint8_t>(category, 5)];
}

const TornadoVariantDef& tornadoVariantDef(TornadoKind kind)
{
    const auto k = static_cast<uint8_t>(kind);
    // Values of 6 and up, Random among them, read row 1 and so get the cone's figures.
    return kVariants[k < 6 ? k : 1];
}

const char* tornadoKindName(TornadoKind kind)
{
    return tornadoVariantDef(kind).name;
}

const char* tornadoKindDisplayName(TornadoKind kind)
{
    return tornadoVariantDef(kind).displayName;
}

bool parseTornadoKind(const std::string& text, TornadoKind& out)
{
    std::string w;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_')
            continue;
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const TornadoVariantDef& v : kVariants) {
        // Folding the text also makes display names match: "RAIN-WRAPPED" becomes "rainwrapped".
        if (w == v.name) {
            out = v.kind;
            return true;
        }
    }
    struct Alias {
        const char* word;
        TornadoKind kind;
    };
    // Words the table lacks. Two of them yield Random, so a caller must be ready for a kind
    // without a row of its own.
    static constexpr Alias kAliases[] = {{"any", TornadoKind::Random},           {"random", TornadoKind::Random},
                                         {"rain", TornadoKind::RainWrapped},     {"wrapped", TornadoKind::RainWrapped},
                                         {"multi", TornadoKind::MultiVortex},    {"multiplevortex", TornadoKind::MultiVortex}};
    for (const Alias& a : kAliases) {
        if (w == a.word) {
            out = a.kind;
            return true;
        }
    }
    return false;
}

float tornadoMatureRadius(uint8_t category, TornadoKind kind)
{
    // For example, an EF5 wedge matures at 76 * 1.55 = 117.8.
    return tornadoCategoryDef(category).baseRadius * tornadoVariantDef(kind).radiusScale;
}

float tornadoMatureHeight(uint8_t category, TornadoKind kind)
{
    return tornadoCategoryDef(category).height * tornadoVariantDef(kind).heightScale;
}

float tornadoReach(const TornadoState& state)
{
    // Follows the current radius, not the mature one, so the field grows and shrinks with the
    // funnel. An EF2 cone at radius 34 reaches 108.8; the floor of 1 applies to very small
    // funnels.
    return std::max(state.radius * tornadoCategoryDef(state.category).reachMultiplier *
                        tornadoVariantDef(state.kind).reachScale,
                    1.0f);
}

TornadoWindSample sampleTornadoWind(const TornadoState& state, const glm::vec3& point, float exposure)
{
    TornadoWindSample out;
    const float dx = state.pos.x - point.x;
    const float dz = state.pos.z - point.z;
    out.distance = std::sqrt(dx * dx + dz * dz);
    const float reach = tornadoReach(state);
    // The distance is already set, so callers get it even when unaffected. The negated comparisons
    // make a NaN count as unaffected too.
    if (state.phase != TornadoPhase::Active || !(state.intensity > 0.01f) ||
        !(exposure > 0.0f) || !(state.radius > 0.1f) || !(out.distance < reach))
        return out;
    const TornadoCategoryDef& c = tornadoCategoryDef(state.category);
    const TornadoVariantDef& k = tornadoVariantDef(state.kind);
    // The phase comes only from age and seed, so tornadoes of equal age but different seeds can
    // gust and turn out of step.
    const float phi = state.ageSeconds * 2.37f + static_cast<float>(state.visualSeed % 1024u) * 0.017f;
    float strength = 0.0f;
    float core = 0.0f;
    const VortexInput main{state.pos,       state.radius,   reach,           state.rotation, c.inflowAccel,
                           c.tangentialAccel * k.tangentialScale, c.updraftAccel * k.updraftScale, state.intensity,
                           exposure,        phi};
    glm::vec3 a = vortexAcceleration(main, point, strength, core);
    // Only the multi-vortex row has a count above 0; with 0 the loop and its division by n are
    // skipped.
    const int n = std::min<int>(k.subVortices, 8);
    for (int i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        // The vortices start evenly spaced, but each later one turns slightly faster, so the
        // spacing drifts with time.
        const float angle = phi * (0.42f + 0.035f * fi) + kTwoPi * fi / static_cast<float>(n);
        const float rho = state.radius * (0.34f + 0.08f * std::sin(0.31f * phi + fi));
        // Satellites spin against the main funnel. They orbit at 0.26 to 0.42 radii and reach 0.78
        // further, at most 1.2 radii from the axis.
        const VortexInput sat{state.pos + glm::vec3(rho * std::cos(angle), 0.0f, rho * std::sin(angle)),
                              0.28f * state.radius,
                              0.78f * state.radius,
                              -state.rotation,
                              0.72f * c.inflowAccel,
                              0.92f * c.tangentialAccel,
                              0.78f * c.updraftAccel,
                              state.intensity,
                              exposure,
                              phi + 1.9f * fi};
        a += vortexAcceleration(sat, point, strength, core);
    }
    const float vl = std::sqrt(state.velocity.x * state.velocity.x + state.velocity.z * state.velocity.z);
    // Drags the air along the tornado's path in proportion to the strongest vortex; a standing
    // tornado has no direction to divide out, so it is skipped.
    if (vl > 0.01f) {
        const float drag = c.inflowAccel * 0.18f * strength;
        a.x += state.velocity.x / vl * drag;
        a.z += state.velocity.z / vl * drag;
    }
    out.acceleration = a;
    out.strength = strength;
    out.core = core;
    out.affected = true;
    return out;
}

} // namespace tevak2
