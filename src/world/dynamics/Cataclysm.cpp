/*
 * Holds the fixed tuning table of the disasters and computes the acceleration one disaster gives a
 * point. sampleCataclysmForce turns away unusable input, caps intensity and exposure, then hands
 * them to one of three field functions. Each writes its acceleration through a reference and
 * returns a strength, 0 for a point outside its zone. The fields depend on their arguments alone,
 * so equal inputs give equal forces.
 */
#include "world/dynamics/Cataclysm.h"

#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// clang-format off
constexpr CataclysmDef kRevavAriCataclysms{
    1, 0, 1,                       // tornadoes kept, category range
    300.0f, 181, 720.0f, 361,      // tornado first and re-arm delays with their random moduli
    25.0f, 150.0f,                 // tornado warning, approach distance
    {
        210.0f, 18.0f, 8.0f, 3.0f, // radius, swirl, inflow, lift
        0.45f,                     // terrain strips per second
        600.0f, 301, 60.0f,        // first delay, duration
        1800.0f, 901, 0.3f, 45.0f, // re-arm, peak intensity, warning lead
    },
    {
        420.0f, 241, 1080.0f, 541,   // first and re-arm delays
        30.0f, 28.0f, 15.0f, 190.0f, // warning lead, speed, half depth, half width
        11.0f, 108.0f, 28.0f, 58.0f, // height, push, backwash, lift
        6.0f, 18.0f, 20.0f, 8,       // contact damage, duration, columns per second and per step
    },
    {
        260.0f, 8.8f, 48.0f, 24.0f, // radius, magnitude, shake, heave
        12.0f, 3.0f, 14.0f,         // fracture rate, contact damage, duration
    },
};
// clang-format on

float quakeSmooth(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    // Smoothstep, with zero slope at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives
    // 0.5.
    return x * x * (3.0f - 2.0f * x);
}

float hurricaneField(const CataclysmForce& f, const glm::vec3& p, float I, float e, glm::vec3& a)
{
    const float R = std::max(f.radius, 1.0f);
    const float dx = f.center.x - p.x;
    const float dz = f.center.z - p.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // The negated comparison also turns away a NaN distance, which a plain d >= R would let
    // through.
    if (!(d < R))
        return 0.0f;
    // (nx, nz) points from the body to the eye; within 0.001 blocks a fixed direction avoids
    // dividing by nearly zero.
    const float nx = d > 0.001f ? dx / d : 1.0f;
    const float nz = d > 0.001f ? dz / d : 0.0f;
    const float sign = f.spin >= 0.0f ? 1.0f : -1.0f;
    const float S = quakeSmooth(1.0f - d / R);
    // E makes the eye calm: 0 at the centre, rising to 1 at 12% of the radius or 4 blocks,
    // whichever is larger. A radius of 210 gives 25.2 blocks.
    const float E = quakeSmooth(d / std::max(0.12f * R, 4.0f));
    const float g =
        std::sin(0.09f * p.x + 2.7f * f.ageSeconds - 0.07f * p.z + 0.031f * static_cast<float>(f.seed & 0xFFu));
    const float strength = std::clamp(I * E * (0.28f + 0.72f * S), 0.0f, 1.0f);
    const float m = e * strength * (0.86f + 0.14f * g);
    const float O = 0.45f + 0.55f * S;
    const float Q = 0.3f + 0.7f * S;
    // Inflow follows (nx, nz) and swirl its perpendicular (-nz, nx), which a negative spin
    // reverses. Exposure enters through m only, so it scales the acceleration but not the returned
    // strength.
    a = m * glm::vec3(Q * f.accelB * nx - O * sign * f.accelA * nz, (0.2f + 0.8f * S) * f.accelC,
                      O * sign * f.accelA * nx + Q * f.accelB * nz);
    return strength;
}

float tsunamiField(const CataclysmForce& f, const glm::vec3& p, float I, float e, glm::vec3& a)
{
    float tx = f.direction.x;
    float tz = f.direction.z;
    const float tl = std::sqrt(tx * tx + tz * tz);
    if (tl <= 0.0001f) {
        tx = 1.0f;
        tz = 0.0f;
    } else {
        tx /= tl;
        tz /= tl;
    }
    const float rx = p.x - f.center.x;
    const float rz = p.z - f.center.z;
    // along is the signed distance ahead of the centre and across the sideways distance, so the
    // zone is a rectangle turned to the travel direction: f.width limits along, f.radius limits
    // across.
    const float along = rx * tx + rz * tz;
    const float across = std::abs(tx * rz - tz * rx);
    const float L = std::max(f.radius, 1.0f);
    const float W = std::max(f.width, 0.5f);
    if (!(across < L) || !(std::abs(along) < W))
        return 0.0f;
    const float A = quakeSmooth(1.0f - across / L);
    const float B = quakeSmooth(1.0f - std::abs(along) / W);
    const float strength = std::clamp(I * A * B, 0.0f, 1.0f);
    const float m = e * strength;
    // Ahead of the centre the push follows the travel direction; behind it the sign flips and the
    // backwash drags the other way.
    const float push = along >= 0.0f ? f.accelA : -f.accelB;
    a = glm::vec3(m * tx * push, m * (0.35f + 0.65f * B) * f.accelC, m * tz * push);
    return strength;
}

float earthquakeField(const CataclysmForce& f, const glm::vec3& p, float I, float e, glm::vec3& a)
{
    const float R = std::max(f.radius, 1.0f);
    const float dx = f.center.x - p.x;
    const float dz = f.center.z - p.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (!(d < R))
        return 0.0f;
    const float s = std::clamp(1.0f - d / R, 0.0f, 1.0f);
    // The low ten bits of the seed pick a phase within one full turn, so 512 gives half a turn.
    const float phi = static_cast<float>(f.seed & 1023u) * kTwoPi / 1024.0f;
    const float age = f.ageSeconds;
    const float w1 = std::sin(phi + 25.0f * age + 0.13f * p.z);
    const float w2 = std::sin(1.37f * phi + 31.0f * age + 0.11f * p.x);
    const float w3 = std::sin(0.73f * phi + 18.0f * age);
    // The floor of 0.3 keeps the shaking noticeable out to the rim: halfway out the factor is 0.3
    // + 0.7 * 0.5 = 0.65.
    const float strength = std::clamp(I * (0.3f + 0.7f * quakeSmooth(s)), 0.0f, 1.0f);
    const float m = e * strength;
    // The absolute value makes the vertical part a series of bumps in one direction, while x and z
    // swing both ways.
    a = glm::vec3(m * f.accelA * w1, m * f.accelC * std::abs(w3), m * std::max(0.82f * f.accelA, f.accelB) * w2);
    return strength;
}

} // namespace

// The table is filled by position, so a member added to or moved in CataclysmDef needs the same
// change in its values.
const CataclysmDef& revavAriCataclysmDef()
{
    return kRevavAriCataclysms;
}

CataclysmSample sampleCataclysmForce(const CataclysmForce& force, const glm::vec3& point, float exposure)
{
    CataclysmSample out;
    if (!std::isfinite(force.intensity) || !(force.intensity > 0.0f) || !std::isfinite(exposure) ||
        !(exposure > 0.0f))
        return out;
    const float I = std::min(force.intensity, 1.5f);
    const float e = std::min(exposure, 3.0f);
    glm::vec3 a(0.0f);
    float strength = 0.0f;
    if (force.kind == CataclysmKind::Hurricane)
        strength = hurricaneField(force, point, I, e, a);
    else if (force.kind == CataclysmKind::Tsunami)
        strength = tsunamiField(force, point, I, e, a);
    else
        strength = earthquakeField(force, point, I, e, a);
    // A field that barely acts or overflows yields the untouched default sample, so affected is
    // never set with a non-finite acceleration.
    if (!(strength > 0.001f) || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
        return out;
    out.acceleration = a;
    out.strength = strength;
    out.affected = true;
    return out;
}

} // namespace tevak2
