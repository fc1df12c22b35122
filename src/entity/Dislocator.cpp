/*
 * Advances the gun's state one frame at a time and derives its shots and its picture from that
 * state. The tick moves the phase clock, ammunition, blends and springs, and reports one-frame
 * events such as a shot or a vial coming out. The fan, spread, camera kick and pose then read the
 * state without changing it, so they should follow the tick of the same frame. The pose divides
 * phaseTime by the same durations that end the phases, and its key fractions match the tick's
 * event marks, so timings have to be changed in both places.
 */
#include "entity/Dislocator.h"

#include "util/Numeric.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kDislocatorDrawTime = 0.62f;
constexpr float kDislocatorFireTime = 0.14f;
constexpr float kDislocatorCycleTime = 0.66f;
constexpr float kDislocatorInspectTime = 2.6f;
// Scales the travel of moving parts as well: the fore-end slides 0.16 * 0.55 = 0.088 and the vial
// 0.09 * 0.55 = 0.0495.
constexpr float kDislocatorModelScale = 0.55f;
// The fore-grip, the grip and the vial port in the gun's own frame.
constexpr glm::vec3 kDislocatorForeGrip(0.0f, 0.0275f, -0.275f);
constexpr glm::vec3 kDislocatorGrip(0.0f, -0.041f, 0.0275f);
constexpr glm::vec3 kDislocatorPort(-0.063f, 0.0825f, -0.121f);
// Given in eye space, unlike the three points above; the left shoulder is this one with x negated.
constexpr glm::vec3 kDislocatorShoulder(0.52f, -1.22f, -0.42f);

// Smoothstep with its own clamp, so callers may pass times before or after their window and get 0
// or 1. An input of 0.25 gives 0.0625 * 2.5 = 0.156.
float dislocatorStep01(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// sin(pi (n - from) / span) inside [from, from + span], else 0.
float dislocatorArch(float n, float from, float span)
{
    if (n < from || n > from + span)
        return 0.0f;
    return std::sin(kPi * (n - from) / span);
}

// The velocity is updated first and the position then uses the new velocity. That order keeps a
// stiff spring steadier than moving by the old velocity would.
void dislocatorSpring(float& x, float& v, float target, float stiffness, float damping, float h)
{
    const float a = stiffness * (target - x) - damping * v;
    v += a * h;
    x += v * h;
}

// Unsigned arithmetic wraps at 32 bits, which the generator relies on.
uint32_t dislocatorLcg(uint32_t x) { return x * 1664525u + 1013904223u; }

// The shortest turn that takes +y onto the unit direction to.
glm::quat dislocatorAlign(const glm::vec3& to)
{
    const glm::vec3 from(0.0f, 1.0f, 0.0f);
    const float c = glm::dot(from, to);
    // Straight down leaves no usable cross product and would bring s2 to zero in the divisions
    // below, so a half turn about x stands in.
    if (c < -0.9999f)
        return glm::angleAxis(kPi, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 axis = glm::cross(from, to);
    const float s2 = std::sqrt((1.0f + c) * 2.0f);
    return glm::quat(0.5f * s2, axis.x / s2, axis.y / s2, axis.z / s2);
}

glm::quat dislocatorTurn(float deg, const glm::vec3& axis) { return glm::angleAxis(glm::radians(deg), axis); }

// Restarts the phase clock from zero; any time by which the frame overshot the old phase is
// dropped.
void dislocatorEnter(DislocatorState& s, DislocatorPhase p)
{
    s.phase = p;
    s.phaseTime = 0.0f;
}

} // namespace

glm::mat4 VmXform::matrix() const { return glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rot); }

// Starts the draw and stills the recoil. The loaded count, heat and shot count carry over, so
// putting the gun away does not refill it, and a reload cut short here has loaded nothing.
void dislocatorEquip(DislocatorState& s)
{
    dislocatorEnter(s, DislocatorPhase::Draw);
    s.kick = 0.0f;
    s.kickVel = 0.0f;
    s.flash = 0.0f;
}

bool dislocatorCanFire(const DislocatorState& s)
{
    // Inspect can be cut short by a shot; Draw, Cycle and Reload have to run out first.
    return s.loaded > 0 && (s.phase == DislocatorPhase::Idle || s.phase == DislocatorPhase::Inspect);
}

DislocatorTick tickDislocator(DislocatorState& s, const DislocatorInput& in)
{
    DislocatorTick out;
    const float dt = std::max(in.dt, 0.0f);
    float before = s.phaseTime;
    s.phaseTime += dt;
    // The trigger wins over reload in the same frame. As it is a held flag, the gun fires again
    // once Fire and Cycle have passed, 0.14 + 0.66 = 0.8 seconds plus frame rounding.
    if (in.trigger && dislocatorCanFire(s)) {
        dislocatorEnter(s, DislocatorPhase::Fire);
        before = 0.0f;
        s.loaded -= 1;
        s.shotCount += 1;
        s.kickVel += 15.0f;
        // The count has already gone up, so the first shot kicks to +1 and the second to -1.
        s.side = (s.shotCount % 2) != 0 ? 1.0f : -1.0f;
        s.sloshVel += 11.0f;
        s.earVel += 7.0f;
        s.flash = 1.0f;
        s.heat = std::min(s.heat + 0.45f, 2.0f);
        out.fired = true;
    } else if (in.reload && s.phase == DislocatorPhase::Idle) {
        // With a full gun the reload key plays the inspection instead.
        if (s.loaded >= kDislocatorCapacity) {
            dislocatorEnter(s, DislocatorPhase::Inspect);
        } else {
            dislocatorEnter(s, DislocatorPhase::Reload);
            out.reloadStarted = true;
        }
        before = 0.0f;
    }
    // True in the one tick that steps over the mark, however long the frame. Marks must be tested
    // before dislocatorEnter, which zeroes phaseTime and would hide them.
    const auto crossed = [&](float mark) { return before < mark && s.phaseTime >= mark; };
    switch (s.phase) {
    case DislocatorPhase::Draw:
        if (s.phaseTime >= kDislocatorDrawTime)
            dislocatorEnter(s, DislocatorPhase::Idle);
        break;
    case DislocatorPhase::Fire:
        if (s.phaseTime >= kDislocatorFireTime) {
            if (s.loaded <= 0) {
                dislocatorEnter(s, DislocatorPhase::Reload);
                out.reloadStarted = true;
            } else {
                dislocatorEnter(s, DislocatorPhase::Cycle);
            }
        }
        break;
    case DislocatorPhase::Cycle:
        // 0.2772 is 0.42 of the 0.66 second cycle, inside the stretch from 0.40 to 0.44 where the
        // pose holds the fore-end fully back.
        if (crossed(0.2772f))
            out.cycled = true;
        if (s.phaseTime >= kDislocatorCycleTime)
            dislocatorEnter(s, DislocatorPhase::Idle);
        break;
    case DislocatorPhase::Reload:
        if (crossed(0.3f * kDislocatorReloadTime))
            out.vialOut = true;
        // At 0.56 of the reload, 1.624 seconds in, the pose has the vial fully seated and starts
        // its jolt. The rounds themselves arrive only at the end of the phase.
        if (crossed(0.56f * kDislocatorReloadTime)) {
            out.vialIn = true;
            s.kickVel -= 4.0f;
            s.sloshVel -= 6.0f;
        }
        if (crossed(0.84f * kDislocatorReloadTime))
            out.cycled = true;
        if (s.phaseTime >= kDislocatorReloadTime) {
            dislocatorEnter(s, DislocatorPhase::Idle);
            s.loaded = kDislocatorCapacity;
            out.reloaded = true;
        }
        break;
    case DislocatorPhase::Inspect:
        if (s.phaseTime >= kDislocatorInspectTime)
            dislocatorEnter(s, DislocatorPhase::Idle);
        break;
    case DislocatorPhase::Idle: break;
    }
    const bool busy = s.phase == DislocatorPhase::Draw || s.phase == DislocatorPhase::Reload;
    // Sprinting overrides aiming, and drawing or reloading lowers the sights even while aim is
    // held.
    const float adsTarget = in.aim && !in.sprint && !busy ? 1.0f : 0.0f;
    const bool shooting = s.phase == DislocatorPhase::Fire || s.phase == DislocatorPhase::Cycle;
    const float sprintTarget = in.sprint && !shooting ? 1.0f : 0.0f;
    // The step factor is capped at 1 so that a long frame lands on the target instead of
    // overshooting: 0.1 seconds would otherwise give 1.1.
    s.ads += (adsTarget - s.ads) * std::min(11.0f * dt, 1.0f);
    s.sprint += (sprintTarget - s.sprint) * std::min(7.0f * dt, 1.0f);
    const float speed = in.grounded ? std::max(in.moveSpeed, 0.0f) : 0.0f;
    // 128 pi is 64 whole turns, so the wrap leaves the sine and cosine unchanged and keeps the
    // float small.
    s.walkPhase = std::fmod(s.walkPhase + 2.15f * speed * dt, 128.0f * kPi);
    s.walkAmount += (std::min(speed / 4.3f, 1.0f) - s.walkAmount) * std::min(6.0f * dt, 1.0f);
    // Splits the frame into spring steps of at most about 1/240 second, because long steps could
    // make the stiff springs blow up. A frame of 0.02 seconds gives 4.8, so 5 steps of 0.004; a
    // zero frame still makes one step of length 0.
    const int n = std::max(static_cast<int>(std::ceil(dt * 240.0f)), 1);
    const float h = dt / static_cast<float>(n);
    const float k = 0.55f * (1.0f - 0.65f * s.ads);
    // The negated look motion makes the gun trail the view. Full aim cuts the gain from 0.55 to
    // 0.1925, and the clamp limits a fast flick to 7 degrees.
    const float swayXTarget = std::clamp(-in.lookYaw * k, -7.0f, 7.0f);
    const float swayYTarget = std::clamp(-in.lookPitch * k, -7.0f, 7.0f);
    const float sloshTarget = 0.22f + 0.3f * s.sprint - 0.1f * s.ads;
    const float earTarget = 0.28f * s.walkAmount * std::sin(s.walkPhase);
    for (int i = 0; i < n; ++i) {
        dislocatorSpring(s.swayX, s.swayXVel, swayXTarget, 140.0f, 15.0f, h);
        dislocatorSpring(s.swayY, s.swayYVel, swayYTarget, 140.0f, 15.0f, h);
        dislocatorSpring(s.kick, s.kickVel, 0.0f, 175.0f, 16.0f, h);
        dislocatorSpring(s.slosh, s.sloshVel, sloshTarget, 70.0f, 6.5f, h);
        dislocatorSpring(s.ear, s.earVel, earTarget, 42.0f, 3.8f, h);
    }
    // A full flash takes about 2.2 seconds to fade and feeds the pose's drip; the short muzzle
    // flash comes from the Fire phase instead. One shot's 0.45 of heat is gone after about 0.7
    // seconds.
    s.flash = std::max(s.flash - 0.45f * dt, 0.0f);
    s.heat = std::max(s.heat - 0.65f * dt, 0.0f);
    return out;
}

// From the hip the half-angle runs from 0.085 at heat 0 to 0.155 at heat 2; full aim takes 35
// percent off.
float dislocatorSpreadRadians(const DislocatorState& s) { return (0.085f + 0.035f * s.heat) * (1.0f - 0.35f * s.ads); }

void dislocatorFan(const DislocatorState& s, const glm::vec3& aimIn, uint32_t& seed, std::vector<glm::vec3>& dirs)
{
    dirs.clear();
    const float len = glm::length(aimIn);
    const glm::vec3 aim = len > 1e-5f ? aimIn / len : glm::vec3(0.0f, 0.0f, -1.0f);
    // An aim along the vertical has no side vector from this product, so the x axis replaces it
    // below before anything is normalized.
    const glm::vec3 side = glm::cross(aim, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 first = glm::length(side) < 1e-4f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::normalize(side);
    const glm::vec3 second = glm::normalize(glm::cross(first, aim));
    const float spread = dislocatorSpreadRadians(s);
    dirs.push_back(aim);
    for (int i = 1; i < kDislocatorGlobs; ++i) {
        // Two generator steps per glob, twelve for the fan, so equal seeds give equal fans.
        // Dropping the low 8 bits leaves 24, which a float holds exactly and which divide to below
        // 1.
        const uint32_t a = dislocatorLcg(seed);
        const uint32_t b = dislocatorLcg(a);
        seed = b;
        const float u = static_cast<float>(a >> 8) / 16777216.0f;
        const float v = static_cast<float>(b >> 8) / 16777216.0f;
        // Six sectors of 60 degrees, with a jitter of up to 0.6 radians (about 34 degrees), so
        // neighbours cannot swap places around the ring.
        const float phi = kTwoPi * static_cast<float>(i - 1) / 6.0f + 0.6f * u;
        // The tangent, applied at right angles to the unit aim, puts the glob exactly that angle
        // off it: between 55 and 100 percent of the spread.
        const float r = std::tan(spread * (0.55f + 0.45f * v));
        dirs.push_back(glm::normalize(aim + r * (first * std::cos(phi) + second * std::sin(phi))));
    }
}

std::vector<glm::vec3> dislocatorFanAt(const glm::vec3& aim, float halfAngle, uint32_t seed)
{
    DislocatorState s;
    // A half-angle of 0.12 gives heat 1, and 0.085 + 0.035 is 0.12 again. This holds because a
    // fresh state has ads 0 and the spread does not clamp heat.
    s.heat = (halfAngle - 0.085f) / 0.035f; // the spread of that heat is the half-angle
    std::vector<glm::vec3> dirs;
    dislocatorFan(s, aim, seed, dirs);
    return dirs;
}

float dislocatorGlobDamage(float distance)
{
    // Full damage of 2.7 up to distance 9, then a straight fall to 0.8 at 30 and beyond; 19.5
    // gives 1.75.
    return 2.7f - 1.9f * std::clamp((distance - 9.0f) / 21.0f, 0.0f, 1.0f);
}

float dislocatorCameraKickDeg(const DislocatorState& s) { return (5.5f + 1.5f * s.heat) * (1.0f - 0.4f * s.ads); }

DislocatorPose dislocatorPose(const DislocatorState& s, float time)
{
    const float a = std::clamp(s.ads, 0.0f, 1.0f);
    const float p = std::clamp(s.sprint, 0.0f, 1.0f);
    const float w = std::clamp(s.walkAmount, 0.0f, 1.0f);
    const float sw = std::sin(s.walkPhase);
    const float cw = std::cos(s.walkPhase);
    const float b1 = std::sin(1.55f * time);
    const float b2 = std::sin(1.55f * time + 0.7f);
    // Weights for motion: q scales breathing, which fades when aiming or walking, and W scales the
    // walking bob, which sprinting raises to 2.3 times and full aim cuts to 28 percent.
    const float q = (1.0f - 0.6f * a) * (1.0f - 0.7f * w);
    const float W = (1.0f + 1.3f * p) * (1.0f - 0.72f * a) * w;
    float pitch = 12.0f * s.kick + 0.45f * b2 * q - 16.0f * p + 3.0f * (1.0f - a) + s.swayY;
    float yaw = 1.2f * s.kick * s.side + s.swayX + 1.1f * cw * W + 22.0f * p + 13.0f * (1.0f - a);
    float roll = 4.0f * s.kick * s.side + 2.2f * sw * W - 22.0f * p - 5.0f * (1.0f - a);
    glm::vec3 at;
    // Blends three resting places: hip (0.3, -0.29, -0.76), aimed (0, -0.215, -0.62) and sprinting
    // (0.24, -0.4, -0.66). The recoil, sway, breathing and bob are added on top.
    at.x = -0.0016f * s.swayX + 0.013f * sw * W + 0.24f * p + 0.3f * (1.0f - p) * (1.0f - a);
    at.y = 0.02f * s.kick - 0.0016f * s.swayY + 0.0045f * b1 * q - 0.016f * std::fabs(cw) * W -
           (1.0f - p) * (0.215f * a + 0.29f * (1.0f - a)) - 0.4f * p;
    at.z = 0.09f * s.kick - (1.0f - p) * (0.62f * a + 0.76f * (1.0f - a)) - 0.66f * p;

    float foreEnd = 0.0f, muzzle = 0.0f, squeeze = 0.0f, vialDraw = 0.0f, vialFill = 1.0f, twitch = 0.0f;
    float reloadTilt = 0.0f, handWeight = 0.0f, tap = 0.0f;
    bool attached = true;
    const float t = std::max(s.phaseTime, 0.0f);
    float N = 0.0f;
    switch (s.phase) {
    case DislocatorPhase::Draw: {
        N = std::min(t / kDislocatorDrawTime, 1.0f);
        const float c = N - 1.0f;
        // Runs from 1 at the start to 0 at the end, dipping below 0 on the way (about -0.11 at
        // half time), so the gun swings up slightly past its rest and settles back.
        const float e = -(1.9f * c * c + 2.9f * c * c * c);
        pitch -= 55.0f * e;
        yaw -= 12.0f * e;
        roll += 32.0f * e;
        at.y -= 0.34f * e;
        at.x += 0.06f * e;
        break;
    }
    case DislocatorPhase::Fire: muzzle = std::clamp(1.0f - t / kDislocatorFireTime, 0.0f, 1.0f); break;
    case DislocatorPhase::Cycle: {
        N = std::min(t / kDislocatorCycleTime, 1.0f);
        foreEnd = dislocatorStep01((N - 0.12f) / 0.28f) * (1.0f - dislocatorStep01((N - 0.44f) / 0.28f));
        const float nod = dislocatorArch(N, 0.08f, 0.77f);
        pitch -= 5.0f * nod;
        roll += 7.0f * nod;
        at.y -= 0.01f * nod;
        at.x -= 0.012f * nod;
        break;
    }
    case DislocatorPhase::Reload: {
        N = std::min(t / kDislocatorReloadTime, 1.0f);
        const float u = dislocatorStep01(N / 0.12f) * (1.0f - dislocatorStep01((N - 0.74f) / 0.24f));
        roll -= 40.0f * u;
        pitch += 15.0f * u;
        yaw -= 9.0f * u;
        at.y += 0.055f * u;
        at.z += 0.03f * u;
        at.x -= 0.075f * u;
        const float jolt = dislocatorArch(N, 0.56f, 0.05f);
        pitch -= 3.0f * jolt;
        at.z -= 0.025f * jolt;
        roll -= 10.0f * dislocatorArch(N, 0.74f, 0.22f);
        foreEnd = dislocatorStep01((N - 0.8f) / 0.04f) * (1.0f - dislocatorStep01((N - 0.85f) / 0.05f));
        squeeze = N >= 0.1f && N <= 0.6f ? std::sin(kTwoPi * (N - 0.1f)) : 0.0f;
        vialDraw = dislocatorStep01((N - 0.3f) / 0.05f) * (1.0f - dislocatorStep01((N - 0.53f) / 0.03f));
        // While detached the vial follows the left hand. The window opens when vialDraw has
        // reached 1, so it leaves the port fully pulled.
        attached = !(N >= 0.35f && N < 0.53f);
        // The level jumps at 0.44, the moment the hand reaches its lowest point with the vial.
        vialFill = N < 0.44f ? 0.12f : 1.0f;
        reloadTilt = N >= 0.05f && N <= 0.95f ? -1.4f * std::sin(kPi * (N - 0.05f) / 0.9f) : 0.0f;
        handWeight = dislocatorStep01((N - 0.08f) / 0.08f) * (1.0f - dislocatorStep01((N - 0.72f) / 0.07f));
        tap = N >= 0.6f && N <= 0.72f ? std::sin(kTwoPi * (N - 0.6f) / 0.12f) : 0.0f;
        break;
    }
    case DislocatorPhase::Inspect: {
        N = std::min(t / kDislocatorInspectTime, 1.0f);
        const float wb = dislocatorStep01(N / 0.22f) * (1.0f - dislocatorStep01((N - 0.45f) / 0.17f));
        const float wa = dislocatorStep01((N - 0.5f) / 0.16f) * (1.0f - dislocatorStep01((N - 0.84f) / 0.16f));
        yaw += 58.0f * wb - 46.0f * wa;
        roll += 18.0f * wb - 24.0f * wa;
        pitch += 8.0f * wb + 12.0f * wa;
        at.x += -0.1f * wb - 0.06f * wa;
        at.y += 0.05f * wb + 0.07f * wa;
        at.z += 0.06f * wb + 0.04f * wa;
        twitch = std::max(dislocatorArch(N, 0.3f, 0.06f), dislocatorArch(N, 0.7f, 0.05f));
        break;
    }
    case DislocatorPhase::Idle: break;
    }

    DislocatorPose out;
    // The rightmost turn acts first: roll about the barrel, then pitch, then yaw.
    const glm::quat gunRot = glm::normalize(dislocatorTurn(yaw, {0, 1, 0}) * dislocatorTurn(pitch, {1, 0, 0}) *
                                            dislocatorTurn(roll + reloadTilt, {0, 0, 1}));
    out.gun.pos = at;
    out.gun.rot = gunRot;
    const auto inGun = [&](const glm::vec3& local) { return at + gunRot * local; };

    const glm::vec3 grip = inGun(kDislocatorGrip);
    const glm::vec3 toShoulder = kDislocatorShoulder - grip;
    out.rightHand.pos = grip;
    out.rightHand.rot = glm::normalize(dislocatorAlign(glm::normalize(toShoulder)));

    const glm::vec3 fore = inGun(kDislocatorForeGrip + glm::vec3(0.0f, 0.0f, 0.16f * kDislocatorModelScale * foreEnd));
    const glm::vec3 port = inGun(kDislocatorPort);
    const glm::vec3 pulled = inGun(kDislocatorPort + glm::vec3(-0.09f * kDislocatorModelScale, 0.0f, 0.0f));
    const glm::vec3 low(-0.3f, -0.62f, -0.4f);
    const glm::vec3 aside(-0.42f, -0.58f, -0.3f);
    // The reload path of the left hand; each leg starts where the previous one ended, so changing
    // one boundary means changing its neighbour. Other phases also set N, but hw is 0 there and
    // the hand stays on the fore-grip.
    glm::vec3 away = port;
    if (N >= 0.3f && N < 0.35f)
        away = glm::mix(port, pulled, (N - 0.3f) / 0.05f);
    else if (N >= 0.35f && N < 0.44f)
        away = glm::mix(pulled, low, dislocatorStep01((N - 0.35f) / 0.09f));
    else if (N >= 0.44f && N < 0.5f)
        away = glm::mix(low, aside, dislocatorStep01((N - 0.44f) / 0.06f));
    else if (N >= 0.5f && N < 0.53f)
        away = glm::mix(aside, port, dislocatorStep01((N - 0.5f) / 0.03f));
    else if (N >= 0.53f)
        away = glm::mix(port, fore, dislocatorStep01((N - 0.53f) / 0.03f));
    const float hw = s.phase == DislocatorPhase::Reload ? handWeight : 0.0f;
    out.leftHand.pos = glm::mix(fore, away, hw) + gunRot * glm::vec3(0.0f, 0.02f * tap, 0.0f);
    // The left arm hangs toward the mirrored shoulder; reaching for the vial it turns up.
    const glm::vec3 leftShoulder(-kDislocatorShoulder.x, kDislocatorShoulder.y, kDislocatorShoulder.z);
    const glm::quat hold = glm::normalize(dislocatorAlign(glm::normalize(leftShoulder - fore)));
    const glm::quat reach = glm::normalize(hold * dislocatorTurn(-35.0f, {1, 0, 0}) * dislocatorTurn(20.0f, {0, 0, 1}));
    out.leftHand.rot = glm::normalize(glm::slerp(hold, reach, hw));

    out.vial.rot = gunRot;
    out.vial.pos = attached ? inGun(kDislocatorPort + glm::vec3(-0.09f * kDislocatorModelScale * vialDraw, 0, 0))
                            : out.leftHand.pos + gunRot * glm::vec3(0.0f, 0.03f, -0.02f);

    const float vialLevel = s.slosh + 0.35f * squeeze * std::sin(18.0f * time) + 0.05f * std::sin(2.3f * time);
    const float handVialLevel = s.slosh + 0.35f * squeeze * std::sin(18.0f * time) +
                            0.05f * std::sin(2.3f * time + 1.4f) - 0.25f * tap;
    const float ear = s.ear + 0.45f * squeeze * std::sin(21.0f * time);
    // On for the last 0.15 seconds of each 4.3 second stretch of the clock.
    const float idleTwitch = std::fmod(std::max(time, 0.0f), 4.3f) > 4.15f ? 1.0f : 0.0f;
    twitch = std::max({twitch, idleTwitch, s.phase == DislocatorPhase::Fire ? 0.8f * std::sin(kPi * muzzle) : 0.0f});
    DislocatorLook& look = out.look;
    look.pump = foreEnd;
    look.earLeft = ear;
    look.earRight = ear + 0.12f * twitch;
    look.legSwing = 0.35f * std::sin(2.3f * time) * (0.3f + w) + 0.5f * squeeze;
    look.squirm = std::min(std::fabs(squeeze) + 0.1f * twitch, 1.0f);
    look.nose = std::clamp(twitch, 0.0f, 1.0f);
    look.blink = std::max(idleTwitch, muzzle);
    look.vialOffset = vialDraw;
    // The springs swing around 0.22; the model's vial reads 0..1, full near 0.6.
    look.vialLevel = std::clamp(vialFill * (0.38f + (attached ? vialLevel : handVialLevel)), 0.0f, 1.0f);
    look.flash = muzzle;
    look.drip = std::clamp(s.flash, 0.0f, 1.0f);
    const bool squeezing = s.phase == DislocatorPhase::Reload && N >= 0.1f && N <= 0.6f;
    look.pulse = 0.5f + 0.5f * std::sin((squeezing ? 30.0f : 9.0f) * time);
    look.vialAttached = attached;
    return out;
}

} // namespace tevak2
