// The chamber's state as untextured boxes: button outlines, the departure lift,
// indicator dots and clocks, timer signs with their countdown, turret lasers.

#include "session/world/ActiveWorld.h"

#include "block/BlockId.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleSignals.h"
#include "world/crucible/CrucibleTurretAim.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

const glm::vec4 kGlowIdleBlue(0.22f, 0.56f, 1.0f, 0.82f);
const glm::vec4 kGlowActiveOrange(1.0f, 0.56f, 0.1f, 0.96f);
const glm::vec4 kGlowPressedGreen(0.42f, 1.0f, 0.74f, 0.96f);
const glm::vec4 kGlowProgressGreen(0.42f, 1.0f, 0.74f, 0.55f);
const glm::vec4 kGlowUnlitGrey(0.3f, 0.33f, 0.38f, 0.85f);
const glm::vec4 kGlowDigitOff(0.8f, 0.81f, 0.84f, 0.97f);
const glm::vec4 kGlowDark(0.16f, 0.17f, 0.2f, 0.97f);
const glm::vec4 kGlowFace(0.9f, 0.91f, 0.93f, 0.97f);
const glm::vec4 kGlowLaserSpot(1.0f, 0.28f, 0.2f, 0.95f);
const glm::vec3 kGlowX(1, 0, 0), kGlowY(0, 1, 0), kGlowZ(0, 0, 1);

// One byte per digit from 0 to 9; digit() reads bit s as the on or off state of segment s, in the
// order of its position tables.
constexpr uint8_t kSevenSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A wall or floor plane: h and v in the plane, n out of it.
struct GlowPlane {
    glm::vec3 h, v, n;
};

// Builds in-plane axes from a unit normal. Floors and ceilings get fixed x and z axes, because the
// cross product with the y axis would have no length there and could not be normalized. A wall
// facing +z gets h = +x and v = +y.
GlowPlane planeOf(const glm::vec3& normal)
{
    if (std::fabs(normal.y) > 0.5f)
        return {kGlowX, kGlowZ, normal};
    return {glm::normalize(glm::cross(kGlowY, normal)), kGlowY, normal};
}

// Lays a bar flat on the floor: a is its extent along x, b along z and t its height, all centred
// on c.
void flatBar(std::vector<MobRenderer::GlowBox>& out, const glm::vec3& c, float a, float b, float t, const glm::vec4& col)
{
    pushGlowBox(out, c, kGlowX, kGlowZ, kGlowY, {a, b, t}, col);
}

// A box in the plane at (x, y) in its axes, rotated by angle (degrees, clockwise from v).
void planeBox(std::vector<MobRenderer::GlowBox>& out, const GlowPlane& p, const glm::vec3& origin, float x, float y,
              float angleDeg, const glm::vec3& size, const glm::vec4& col)
{
    // At 0 degrees size.x runs along h and size.y along v; at 90 degrees size.y points along +h.
    // Only the box turns, as x and y stay in the unrotated axes.
    const float r = glm::radians(angleDeg);
    const glm::vec3 along = std::sin(r) * p.h + std::cos(r) * p.v;
    const glm::vec3 across = std::cos(r) * p.h - std::sin(r) * p.v;
    pushGlowBox(out, origin + x * p.h + y * p.v, across, along, p.n, size, col);
}

// Draws a ring of ticks and one hand for a level from 0 to 1, starting at +v and going round
// towards +h. Tick i is lit while i / ticks is below the level: with 8 ticks and level 0.3, ticks
// 0, 1 and 2 are lit and the hand stands at 108 degrees. handOut is the distance of the hand's
// middle from the centre, so about half its length makes it start there.
void clockFace(std::vector<MobRenderer::GlowBox>& out, const GlowPlane& p, const glm::vec3& centre, int ticks,
               float radius, float tick, float level, const glm::vec4& lit, const glm::vec4& unlit,
               const glm::vec3& handSize, float handOut, const glm::vec4& hand)
{
    for (int i = 0; i < ticks; ++i) {
        const float a = 360.0f * i / ticks;
        const float r = glm::radians(a);
        const bool on = static_cast<float>(i) / ticks < level;
        planeBox(out, p, centre, radius * std::sin(r), radius * std::cos(r), a, {tick, tick, 0.012f}, on ? lit : unlit);
    }
    const float ha = glm::radians(level * 360.0f);
    planeBox(out, p, centre, handOut * std::sin(ha), handOut * std::cos(ha), level * 360.0f, handSize, hand);
}

void digit(std::vector<MobRenderer::GlowBox>& out, const GlowPlane& p, const glm::vec3& centre, int value,
           const glm::vec4& on)
{
    // Segment centres in plane axes: the top, then round by the +h side, and the middle bar last.
    // Reordering them means reordering the bits of kSevenSegments and the horizontal test below.
    static const float kSegX[7] = {0.0f, 0.13f, 0.13f, 0.0f, -0.13f, -0.13f, 0.0f};
    static const float kSegY[7] = {0.24f, 0.12f, -0.12f, -0.24f, -0.12f, 0.12f, 0.0f};
    const uint8_t bits = kSevenSegments[std::clamp(value, 0, 9)];
    for (int s = 0; s < 7; ++s) {
        const bool horizontal = s == 0 || s == 3 || s == 6;
        const glm::vec3 size = horizontal ? glm::vec3(0.26f, 0.06f, 0.012f) : glm::vec3(0.06f, 0.24f, 0.012f);
        planeBox(out, p, centre, kSegX[s], kSegY[s], 0.0f, size, ((bits >> s) & 1) != 0 ? on : kGlowDigitOff);
    }
}

// Share of a door's open time still left, measured on the chamber clock: 3 s left of 12 gives
// 0.25. Doors from index 8 on have no open time looked up and count as not running. The test for
// positive seconds also keeps the division away from zero.
float doorFraction(const ChamberRunState& run, const crucible::Door& d, size_t k, bool& running)
{
    const double remaining = k < 8 ? run.doorOpenUntil[k] - run.chamberClock : 0.0;
    running = remaining > 0.0 && d.seconds > 0.0f;
    return running ? std::clamp(static_cast<float>(remaining / d.seconds), 0.0f, 1.0f) : 0.0f;
}

} // namespace

// Appends to out without clearing it, so boxes already there are kept. The order of the parts
// matters at the end: lasers come last because a null entity list returns before them.
void chamberGlowBoxes(std::vector<MobRenderer::GlowBox>& out, const ActiveWorldRefs& r, int c,
                      const std::vector<Entity>* shown)
{
    const crucible::Chamber& ch = r.layout.chamber(c);
    const ChamberRunState& run = r.state.run;

    for (size_t k = 0; k < ch.buttons.size(); ++k) {
        const glm::vec3 at = glm::vec3(ch.buttons[k].pos) + glm::vec3(0.5f, 0.02f, 0.5f);
        // The index check keeps the shift within 32 bits; a button beyond that stays orange.
        const glm::vec4 col = k < 32 && (run.pressedButtons >> k & 1u) != 0 ? kGlowPressedGreen : kGlowActiveOrange;
        flatBar(out, at + glm::vec3(-0.48f, 0, 0), 0.045f, 0.82f, 0.018f, col);
        flatBar(out, at + glm::vec3(0.48f, 0, 0), 0.045f, 0.82f, 0.018f, col);
        flatBar(out, at + glm::vec3(0, 0, -0.48f), 0.82f, 0.045f, 0.018f, col);
        flatBar(out, at + glm::vec3(0, 0, 0.48f), 0.82f, 0.045f, 0.018f, col);
    }

    {
        // The lift is one cell, or two along z or along x: the strips run its length.
        const glm::ivec3 L = ch.lift;
        uint8_t state = 0;
        const auto isLift = [&state](int x, int y, int z) {
            return crucible::blockAt(x, y, z, state) == BlockId::CrucibleLift;
        };
        // Only the neighbours at +1 are tested, so ch.lift must be the lower end of a two-cell
        // lift. A neighbour along z wins over one along x.
        const bool alongX = !isLift(L.x, L.y, L.z + 1) && isLift(L.x + 1, L.y, L.z);
        const bool twoLong = alongX || isLift(L.x, L.y, L.z + 1);
        // Half the pad's length. With two cells along x from x = 10, the centre moves by 0.5 to x
        // = 11 and the side strips are 1.78 long; a single cell keeps its centre at 10.5.
        const float f = twoLong ? 1.0f : 0.5f;
        const glm::vec3 lengthwise = alongX ? kGlowX : kGlowZ, sideways = alongX ? kGlowZ : kGlowX;
        const glm::vec3 pad = glm::vec3(L.x + 0.5f, L.y + 1.024f, L.z + 0.5f) + (f - 0.5f) * lengthwise;
        const bool departing = run.lift.chamber == c;
        const float progress = departing ? run.lift.progress() : 0.0f;
        const auto bar = [&](const glm::vec3& at, float width, float length, const glm::vec4& col) {
            pushGlowBox(out, at, sideways, lengthwise, kGlowY, {width, length, 0.018f}, col);
        };
        for (float d : {-0.4f, 0.4f})
            bar(pad + d * sideways, 0.065f, 2 * f - 0.22f, departing ? kGlowPressedGreen : kGlowIdleBlue);
        if (departing && progress > 0.0f) {
            // Moves the centre as the bar grows so that its lower end stays fixed. On a two-cell
            // lift at progress 0.5 the bar is 0.9 long with its centre at -0.45, covering -0.9 to
            // 0.
            const float d = -(f - 0.1f) + (f - 0.1f) * progress;
            bar(pad + d * lengthwise, 0.52f, (2 * f - 0.2f) * progress, kGlowProgressGreen);
        }
        // In the last chamber a departure also shows a tick mark beside the lift: a short stroke
        // from a down to b and a long one up to e. All three points share one x, so each stroke's
        // direction is square to the x axis and the cross product below has a length.
        if (departing && c == crucible::kChambers - 1) {
            const glm::vec3 a = pad + glm::vec3(1.47f, 1.54f, -0.48f), b = pad + glm::vec3(1.47f, 1.23f, -0.13f),
                            e = pad + glm::vec3(1.47f, 1.85f, 0.52f);
            for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, e}}) {
                const glm::vec3 along = to - from;
                const glm::vec3 dir = glm::normalize(along);
                const glm::vec3 width = glm::normalize(glm::cross(kGlowX, dir));
                pushGlowBox(out, 0.5f * (from + to), kGlowX, width, dir, {0.11f, 0.028f, glm::length(along)},
                            kGlowPressedGreen);
            }
        }
    }

    for (const crucible::SignalLink& l : crucible::signalLinks(c)) {
        // The level is how much of the link is lit: 1 while its button is pressed, otherwise
        // raised by its door below.
        float level = l.button >= 0 && l.button < 32 && (run.pressedButtons >> l.button & 1u) != 0 ? 1.0f : 0.0f;
        if (l.door >= 0 && static_cast<size_t>(l.door) < ch.doors.size()) {
            const crucible::Door& d = ch.doors[static_cast<size_t>(l.door)];
            if (d.mode == crucible::DoorMode::Timed) {
                bool running = false;
                // The larger value wins, so a pressed button keeps the link full while the door's
                // clock runs down.
                level = std::max(level, doorFraction(run, d, static_cast<size_t>(l.door), running));
            } else if (d.mode == crucible::DoorMode::Latched && l.door < 8 && (run.latchedDoors >> l.door & 1u) != 0) {
                level = 1.0f;
            }
        }
        // A timed door's link shows its clock face; the others a trail of dots.
        const size_t n = l.dots.size();
        const size_t skip = l.timed ? n : std::min<size_t>(n, 2);
        // Dots light from the end of the list backwards. With 12 dots, 2 skipped and level 0.3,
        // the lit part starts at 2 + 7 = 9, so dots 9 to 11 are lit. The small addition keeps a
        // product just under a whole number from being cut down to the one below.
        const size_t litFrom = skip + static_cast<size_t>((n - skip) * (1.0f - level) + 0.001f);
        for (size_t i = skip; i < n; ++i) {
            // Each dot uses its own normal, so one trail can pass from floor to wall.
            const GlowPlane p = planeOf(l.normals[i]);
            const glm::vec4 col = i >= litFrom && level > 0.0f ? kGlowActiveOrange : kGlowIdleBlue;
            pushGlowBox(out, l.dots[i] + 0.02f * l.normals[i], p.h, p.v, p.n, {0.17f, 0.17f, 0.012f}, col);
        }
        if (l.timed && n > 0) {
            const GlowPlane p = planeOf(l.normals[0]);
            const glm::vec3 centre = l.dots[0] + 0.022f * l.normals[0];
            const glm::vec4 col = level > 0.0f ? kGlowActiveOrange : kGlowIdleBlue;
            clockFace(out, p, centre, 8, 0.34f, 0.09f, level, col, kGlowIdleBlue, {0.05f, 0.26f, 0.012f}, 0.13f, col);
        }
    }

    for (const crucible::TimerSign& s : crucible::timerSigns(c)) {
        if (s.door < 0 || static_cast<size_t>(s.door) >= ch.doors.size())
            continue;
        const crucible::Door& d = ch.doors[static_cast<size_t>(s.door)];
        const GlowPlane p = planeOf(s.normal);
        // The dark plate is 0.12 larger than the face in both directions and shows as a 0.06
        // border. Plate, face and markings sit at growing distances along the normal, so each is
        // drawn in front of the one before.
        pushGlowBox(out, s.center + 0.01f * s.normal, p.h, p.v, p.n, {2.22f, 1.17f, 0.02f}, kGlowDark);
        pushGlowBox(out, s.center + 0.03f * s.normal, p.h, p.v, p.n, {2.1f, 1.05f, 0.02f}, kGlowFace);
        bool running = false;
        const float fraction = doorFraction(run, d, static_cast<size_t>(s.door), running);
        const glm::vec3 face = s.center + 0.05f * s.normal;
        // A door that is not running has level 0, so every tick takes the unlit colour; that
        // colour is blue then, which gives a full blue ring with the hand at the top.
        clockFace(out, p, face - 0.45f * p.h, 12, 0.36f, 0.08f, fraction, running ? kGlowActiveOrange : kGlowIdleBlue,
                  running ? kGlowUnlitGrey : kGlowIdleBlue, {0.05f, 0.3f, 0.012f}, 0.14f, kGlowDark);
        const double remaining = static_cast<size_t>(s.door) < 8 ? run.doorOpenUntil[static_cast<size_t>(s.door)] - run.chamberClock : 0.0;
        // Rounded up while running, so 7.2 s shows 8 and the sign does not reach 0 before the time
        // is over. At rest it shows the door's full time.
        const int value = running ? static_cast<int>(std::ceil(remaining)) : static_cast<int>(std::lround(d.seconds));
        const glm::vec4 on = running ? kGlowActiveOrange : kGlowDark;
        const glm::vec3 digits = face + 0.45f * p.h;
        if (value >= 10) {
            digit(out, p, digits - 0.2f * p.h, (value / 10) % 10, on);
            digit(out, p, digits + 0.2f * p.h, value % 10, on);
        } else {
            digit(out, p, digits, value, on);
        }
    }

    if (shown == nullptr)
        return;
    for (const Entity& t : *shown) {
        // A turret's cosmeticColor is not a colour here: the laser's shown flag, length, direction
        // and lock are all read from that word. Turrets more than 64 from the player are skipped.
        if (!t.alive || t.type != EntityType::CrucibleTurret || !laserShown(t.cosmeticColor) ||
            glm::length(t.pos - r.player.pos) > 64.0f)
            continue;
        const uint32_t w = t.cosmeticColor;
        float length = laserLength(w);
        // A locked beam is drawn 0.9 shorter, and its end spot moves with it: a length of 5 ends
        // at 4.1. What is left below 0.05 is not drawn.
        if (laserLocked(w))
            length -= 0.9f;
        if (length < 0.05f)
            continue;
        const glm::vec3 dir = laserDir(w);
        const glm::vec3 muzzle = t.pos + kTurretMuzzleOffset * facingDir(t.yaw) + glm::vec3(0.0f, kTurretEyeHeight, 0.0f);
        // A nearly vertical beam takes the x axis instead, since its cross product with the y axis
        // shrinks towards zero.
        const glm::vec3 cross = std::fabs(dir.y) > 0.95f ? kGlowX : glm::normalize(glm::cross(kGlowY, dir));
        const glm::vec3 other = glm::cross(dir, cross);
        const glm::vec4 beam(1.0f, 0.1f, 0.06f, laserLocked(w) ? 0.95f : 0.6f);
        // Boxes are placed by their middle, so the beam's centre lies half its length out from the
        // muzzle.
        pushGlowBox(out, muzzle + 0.5f * length * dir, cross, other, dir, {0.03f, 0.03f, length}, beam);
        if (laserLocked(w))
            pushGlowBox(out, muzzle + length * dir, cross, other, dir, {0.09f, 0.09f, 0.02f}, kGlowLaserSpot);
    }
}

} // namespace tevak2
