// The beans: spawning a round's field and one fixed tick of every bean (control,
// movement, landing, obstacles, checkpoints, finish and crown). Random draws come
// from the game's generator in the order written here, so a show replays from its seed.
#include "game.h"

#include <math.h>
#include <string.h>

namespace {

// Half of this radius, 0.175, is what hit_bumper adds to a bumper's own radius, while walls,
// sliders and spinners use the full value.
constexpr float BEAN_RADIUS = 0.35f;
constexpr float BEAN_HEIGHT = 0.95f;
// A rise up to this height is walked, not jumped. land lifts the feet by as much, and
// push_out_of_platforms ignores the sides of such platforms, so both must use the same value: the
// 0.4 steps of the course pass under it.
constexpr float STEP_UP = 0.45f;

// Per-tick constants shared by every bean of the tick.
struct TickFactors {
    float dt;
    float fx, fz;  // camera direction in the ground plane
    // Shares of the remaining error closed in one tick, for righting the body and for turning. At
    // dt = 1/60 they are about 0.17 and 0.23.
    float kUp, kYaw;
    // Factors the horizontal speed is multiplied by when no speed is wished, about 0.86 on the
    // ground and 0.993 in the air at dt = 1/60.
    float groundDrag, airDrag;
};

// What the control step of one bean decided.
struct Control {
    float s;       // wished speed
    float wx, wz;  // wished direction
    bool dive;
};

// Brings an angle difference into -pi to pi, so that a turn takes the short way round: 3.5 becomes
// about -2.78.
float wrap_angle(float a)
{
    while (a > PI_F) a -= TAU_F;
    while (a < -PI_F) a += TAU_F;
    return a;
}

float ground_len(float x, float z)
{
    return sqrtf(x * x + z * z);
}

void add_particle(Game& g, Vec3 pos, Vec3 vel, float life, float size, Col col)
{
    g.parts.push_back(Particle{pos, vel, 0, life, size, col});
}

// Gives the first waypoint not behind z, or the last one when all are behind; an empty path gives
// 0. A respawn at z = 14.5 yields index 2, the waypoint at 16. The path has to ascend in z for
// this to be the next one to run to.
int first_waypoint_from(const Course& c, float z)
{
    int last = (int)c.path.size() - 1;
    for (int i = 0; i < last; ++i) {
        if (!(c.path[i].z < z)) {
            return i;
        }
    }
    return last < 0 ? 0 : last;
}

// Steers by aiming at the current waypoint and probing the ground just ahead. It moves nothing
// itself: the wish goes into ctl and a jump into jumpBuf, both used by move_bean in the same tick.
void bot_control(Game& g, Bean& b, Control& ctl)
{
    const Course& c = g.course;
    int last = (int)c.path.size() - 1;
    if (last < 0) {
        return;
    }
    if (b.pathIdx > last) b.pathIdx = last;
    if (b.pathIdx < 0) b.pathIdx = 0;
    // A waypoint counts as passed from 2.3 units away, or once the bean is 0.5 beyond it, so a
    // bean knocked past one does not turn back. The last waypoint is never passed.
    while (b.pathIdx < last) {
        Vec3 wp = c.path[b.pathIdx];
        if (ground_len(wp.x - b.pos.x, wp.z - b.pos.z) < 2.3f || b.pos.z > wp.z + 0.5f) {
            ++b.pathIdx;
        } else {
            break;
        }
    }
    Vec3 wp = c.path[b.pathIdx];
    // Spreads the field sideways. With lane in -1 to 1 the offset stays within 0.33 of the
    // half-width, at most 1.65 where that is 5, so the aim stays on the runway.
    float sway = sinf(b.wobble + 0.35f * (float)g.t) * b.lane * (0.55f * course_width_at(c, b.pos.z)) * 0.6f;
    float tx = wp.x + sway - b.pos.x;
    float tz = wp.z - b.pos.z;
    float d = ground_len(tx, tz);
    // Almost on the target there is no usable direction, so the wish keeps the zeros set by
    // decide_control.
    if (d > 0.05f) {
        ctl.wx = tx / d;
        ctl.wz = tz / d;
    }
    float hs = ground_len(b.vel.x, b.vel.z);
    // The probe looks further ahead at speed: 0.73 units at a speed of 7.
    float reach = 0.04f * hs + 0.45f;
    // The infinite height limit lets the probe see surfaces above the feet too. Jumps are for a
    // gap, a drop of more than 0.75 or a rise of 0.47 to 1.4; lower rises are left to STEP_UP.
    GroundHit ahead = course_ground_at(c, b.pos.x + ctl.wx * reach, b.pos.z + ctl.wz * reach, INFINITY);
    bool jump = ahead.kind == GROUND_NONE || ahead.y < b.pos.y - 0.75f ||
                (ahead.y > b.pos.y + 0.47f && ahead.y < b.pos.y + 1.4f);
    // A bot held below speed 1 for half a second jumps and mirrors its lane, which aims it round
    // the other side of whatever blocks it.
    if (hs < 1) {
        b.stuckT += 1.0f / 60.0f;
        if (b.stuckT > 0.5f) {
            b.lane = -b.lane;
            jump = true;
            b.stuckT = 0;
        }
    } else {
        b.stuckT = 0;
    }
    if (c.crown && b.grounded && vec_len(vec_sub(c.crownPos, b.pos)) < 7.5f) {
        ctl.dive = true;
    }
    ctl.s = 7 * b.skill;
    if (jump) {
        // The request lives for 0.12 seconds, so one made just before landing still fires on
        // touchdown.
        b.jumpBuf = 0.12f;
    }
}

// Turns the stick into a world direction relative to the camera. With the camera looking along +z,
// moveZ = 1 gives +z and moveX = 1 gives +x.
void player_control(Game& g, Bean& b, const TickFactors& k, Control& ctl)
{
    float wx = k.fx * g.in.moveZ + k.fz * g.in.moveX;
    float wz = k.fz * g.in.moveZ - k.fx * g.in.moveX;
    float l = ground_len(wx, wz);
    // Caps diagonals at full speed, (1, 1) becoming about (0.71, 0.71), while a partly pushed
    // stick keeps its shorter length and so a lower speed.
    if (l > 1) {
        wx /= l;
        wz /= l;
    } else if (l <= 0.01f) {
        wx = 0;
        wz = 0;
    }
    ctl.wx = wx;
    ctl.wz = wz;
    if (g.in.jump) {
        b.jumpBuf = 0.12f;
    }
    ctl.dive = g.in.dive;
    ctl.s = 7;
}

// Picks who steers, in order of precedence: intro, stun and tumble block control, then
// celebrating, then a running dive, then player or bot. Where nobody steers, ctl stays zero and
// move_bean lets the bean slow down. celebrate_move is the exception that writes velocity
// directly.
void decide_control(Game& g, Bean& b, const TickFactors& k, Control& ctl)
{
    ctl = Control{0, 0, 0, false};
    bool celebrating = b.qualified && !g.course.crown;
    if (g.phase == Phase::Intro || b.stun > 0 || b.tumbleT > 0) {
        if (celebrating) celebrate_move(g, b);
        return;
    }
    if (celebrating) {
        celebrate_move(g, b);
        return;
    }
    if (b.diveT > 0) {
        return;
    }
    if (b.isPlayer) {
        if (g.phase == Phase::Race) player_control(g, b, k, ctl);
        return;
    }
    if (g.phase == Phase::Race) {
        bot_control(g, b, ctl);
    }
}

// Turns the wish into velocity and then position. Jump and dive come after the horizontal step, so
// their kick is not trimmed by this tick's acceleration limit, and gravity comes last, before the
// move.
void move_bean(Game& g, Bean& b, const TickFactors& k, Control& ctl)
{
    float dt = k.dt;
    if (b.tumbleT > 0) {
        b.spin += 11 * dt;
        ctl.s = 0;
        ctl.wx = ctl.wz = 0;
    } else {
        // Eases the body to the nearest full turn rather than unwinding it. A tumble of 1.25
        // seconds from upright leaves about 13.75 radians, which settles at two turns, 12.57.
        float rest = floorf(b.spin / TAU_F + 0.5f) * TAU_F;
        b.spin += (rest - b.spin) * k.kUp;
    }
    float wl = ground_len(ctl.wx, ctl.wz);
    if (wl > 0.1f) {
        // Yaw 0 faces +z, hence atan2f(x, z); the dive below reads it back as (sin, cos).
        b.yaw += k.kYaw * wrap_angle(atan2f(ctl.wx, ctl.wz) - b.yaw);
    }
    float a = 15;
    float drag = k.airDrag;
    if (b.grounded) {
        // Refreshed on every grounded tick, so a jump still works for 0.09 seconds after running
        // off an edge.
        b.coyote = 0.09f;
        a = 46;
        drag = k.groundDrag;
    }
    if (ctl.s <= 0 && b.diveT <= 0) {
        b.vel.x *= drag;
        b.vel.z *= drag;
    } else {
        float dx = ctl.s * ctl.wx - b.vel.x;
        float dz = ctl.s * ctl.wz - b.vel.z;
        // The velocity moves toward the wished one by at most this much. On the ground at 60 ticks
        // a second that is about 0.77, so a standing start reaches 7 in ten ticks. During a dive
        // the wish is zero and the quarter rate makes it a slow brake.
        float m = a * dt * (b.diveT > 0 ? 0.25f : 1.0f);
        float dl = ground_len(dx, dz);
        if (dl > m && dl > 0.00001f) {
            dx = dx / dl * m;
            dz = dz / dl * m;
        }
        b.vel.x += dx;
        b.vel.z += dz;
    }
    // Clearing both coyote and jumpBuf spends the request, so one press cannot lift the bean a
    // second time in mid-air.
    if (b.jumpBuf > 0 && (b.coyote > 0 || b.grounded) && b.tumbleT <= 0 && b.stun <= 0 && b.diveT <= 0) {
        b.vel.y = 8.6f;
        b.grounded = false;
        b.coyote = 0;
        b.jumpBuf = 0;
    }
    if (ctl.dive && b.diveT <= 0 && b.tumbleT <= 0 && b.stun <= 0 && g.phase != Phase::Intro &&
        (b.grounded || !b.diveAir)) {
        // Marks the airborne dive as used; land clears it on touchdown. A dive from the ground
        // does not set it.
        if (!b.grounded) b.diveAir = true;
        b.diveT = 0.55f;
        float dx = sinf(b.yaw);
        float dz = cosf(b.yaw);
        if (wl > 0.1f) {
            dx = ctl.wx;
            dz = ctl.wz;
            b.yaw = atan2f(ctl.wx, ctl.wz);
        }
        b.vel.x += 5.5f * dx;
        b.vel.z += 5.5f * dz;
        // A dive at full run would reach 7 + 5.5 = 12.5, which is scaled back to 12 with the
        // direction kept.
        float hs = ground_len(b.vel.x, b.vel.z);
        if (hs > 12) {
            b.vel.x *= 12 / hs;
            b.vel.z *= 12 / hs;
        }
        // The maximum keeps the higher rise of a jump already under way, while a falling bean gets
        // a small hop.
        b.vel.y = fmaxf(b.vel.y, 3);
        b.grounded = false;
    }
    b.vel.y = fmaxf(b.vel.y - 22 * dt, -30);
    b.pos = vec_add(b.pos, vec_scale(b.vel, dt));
}

// Snaps the feet to the highest surface within STEP_UP above them. Gravity has already pulled a
// standing bean slightly below its floor, so it is set back each tick; a rising bean, or one more
// than 0.02 above the surface, is airborne.
void land(Game& g, Bean& b, float dt)
{
    bool wasGrounded = b.grounded;
    GroundHit h = course_ground_at(g.course, b.pos.x, b.pos.z, b.pos.y + STEP_UP);
    if (h.kind == GROUND_NONE || b.vel.y > 0.01f || b.pos.y > h.y + 0.02f) {
        b.grounded = false;
        return;
    }
    b.pos.y = h.y;
    // Has to read the fall speed before it is zeroed below. Landing at 8 gives 0.5, and 16 or
    // faster gives the full 1.
    if (b.vel.y < -7 && !wasGrounded) {
        b.squash = fminf(-b.vel.y / 16, 1);
    }
    b.vel.y = 0;
    b.grounded = true;
    b.diveAir = false;
    if (h.obst < 0 || h.obst >= (int)g.course.obsts.size()) {
        return;
    }
    // The index refers to obsts for a table or a belt only. For a platform it counts plats, so o
    // has no meaning until the kind is checked.
    const Obst& o = g.course.obsts[h.obst];
    if (h.kind == GROUND_TABLE) {
        // Keeps the old x, so that both coordinates turn from the same starting point.
        float ox = b.pos.x;
        b.pos.x += dt * o.speed * (b.pos.z - o.pos.z);
        b.pos.z -= dt * o.speed * (ox - o.pos.x);
    } else if (h.kind == GROUND_CONVEYOR) {
        // The belt moves the position and not the velocity, so its pull ends as soon as the bean
        // leaves it. Running at 7 against a belt of 3.2 gains 3.8 a second.
        b.pos = vec_add(b.pos, vec_scale(o.dir, dt * o.belt));
    }
}

// Pushes the bean sideways out of each platform it overlaps, along the axis of least overlap. Each
// push starts from the position the previous one left.
void push_out_of_platforms(const Course& c, Bean& b)
{
    for (const Plat& p : c.plats) {
        float top = p.pos.y + p.half.y;
        float bottom = p.pos.y - p.half.y;
        // Platforms low enough to step on, or wholly above the head, are no walls. A top of 0.8
        // blocks feet at 0 but not feet at 0.4, since 0.8 - 0.45 = 0.35.
        if (!(b.pos.y < top - STEP_UP && b.pos.y + BEAN_HEIGHT > bottom + 0.01f)) {
            continue;
        }
        float s = sinf(p.yaw);
        float co = cosf(p.yaw);
        float dx = b.pos.x - p.pos.x;
        float dz = b.pos.z - p.pos.z;
        // Into the platform's frame (the inverse of its yaw turn).
        float lx = dx * co - dz * s;
        float lz = dx * s + dz * co;
        float px = (p.half.x + BEAN_RADIUS) - fabsf(lx);
        float pz = (p.half.z + BEAN_RADIUS) - fabsf(lz);
        if (px <= 0 || pz <= 0) {
            continue;
        }
        // Outward face normal in the platform frame, then back to the world.
        float nlx = 0, nlz = 0;
        if (px < pz) {
            nlx = lx >= 0 ? 1.0f : -1.0f;
            lx += nlx * px;
        } else {
            nlz = lz >= 0 ? 1.0f : -1.0f;
            lz += nlz * pz;
        }
        b.pos.x = p.pos.x + lx * co + lz * s;
        b.pos.z = p.pos.z + lz * co - lx * s;
        float nx = nlx * co + nlz * s;
        float nz = nlz * co - nlx * s;
        // Removes just the part of the velocity that points into the wall, so the bean slides
        // along it.
        float into = b.vel.x * nx + b.vel.z * nz;
        if (into < 0) {
            b.vel.x -= into * nx;
            b.vel.z -= into * nz;
        }
    }
}

// Works out the slab's place from the game clock instead of stored state, so equal times give
// equal positions. Its front and back faces merely stop a bean, while its ends also carry it
// along.
void hit_slider(const Game& g, const Obst& o, Bean& b)
{
    double phi = TAU_F * ((double)g.t * o.freq + o.startPhase);
    float cx = o.pos.x + o.amp * (float)sin(phi);
    if (!(b.pos.y < o.pos.y + o.half.y && b.pos.y + BEAN_HEIGHT > o.pos.y - o.half.y)) {
        return;
    }
    float dx = b.pos.x - cx;
    float dz = b.pos.z - o.pos.z;
    float px = (o.half.x + BEAN_RADIUS) - fabsf(dx);
    float pz = (o.half.z + BEAN_RADIUS) - fabsf(dz);
    if (px <= 0 || pz <= 0) {
        return;
    }
    if (pz <= px) {
        float side = dz >= 0 ? 1.0f : -1.0f;
        b.pos.z = o.pos.z + side * (o.half.z + BEAN_RADIUS);
        if (b.vel.z * side < 0) b.vel.z = 0;
    } else {
        float side = dx >= 0 ? 1.0f : -1.0f;
        b.pos.x = cx + side * (o.half.x + BEAN_RADIUS);
        if (b.vel.x * side < 0) b.vel.x = 0;
        // The bracket is the derivative of the slab's position, its current sideways speed. With
        // amplitude 3.2 and frequency 0.45 it peaks near 9, and the bean receives 65% of it.
        b.vel.x += 0.65f * ((float)cos(phi) * o.amp * o.freq * TAU_F);
    }
}

void hit_bumper(Game& g, const Obst& o, Bean& b)
{
    float r = o.radius + 0.175f;
    float dx = b.pos.x - o.pos.x;
    float dz = b.pos.z - o.pos.z;
    float d = ground_len(dx, dz);
    if (!(d < r && b.pos.y < o.pos.y + o.half.y + 0.06f && b.pos.y + BEAN_HEIGHT > o.pos.y - o.half.y)) {
        return;
    }
    // A bean exactly on the axis has no direction to be thrown in, so +x stands in and the
    // division by d is avoided.
    float nx = 1, nz = 0;
    if (d >= 0.0001f) {
        nx = dx / d;
        nz = dz / d;
    }
    // Within 0.8 seconds of a hit the bean is merely kept at the rim, with no new kick and no new
    // particles.
    if (b.bumpCd > 0) {
        b.pos.x = o.pos.x + nx * r;
        b.pos.z = o.pos.z + nz * r;
        return;
    }
    b.vel = Vec3{8.5f * nx, 5.4f, 8.5f * nz};
    b.grounded = false;
    b.bumpCd = 0.8f;
    for (int i = 0; i < 8; ++i) {
        // Each draw has its own statement because C++ leaves the evaluation order of function
        // arguments open; drawing inside the call could change the replay.
        float a = rng_uniform(g.rng, 0, 6.28f);
        float sx = rng_uniform(g.rng, 1, 3);
        float vy = rng_uniform(g.rng, 2, 5);
        float sz = rng_uniform(g.rng, 1, 3);
        float size = rng_uniform(g.rng, 0.5f, 1);
        add_particle(g, vec_add(b.pos, Vec3{0, 0.4f, 0}), Vec3{cosf(a) * sx, vy, sinf(a) * sz}, 0.5f, size,
                     Col{255, 220, 90});
    }
}

// Works in the bar's own frame: finds the bar point nearest to the bean, moves the bean out to one
// radius from it, then adds the bar's speed at that point.
void hit_spinner(const Obst& o, Bean& b)
{
    if (!(b.pos.y < o.pos.y + o.half.y && b.pos.y + BEAN_HEIGHT > o.pos.y - o.half.y)) {
        return;
    }
    float s = sinf(o.angle);
    float c = cosf(o.angle);
    float dx = b.pos.x - o.pos.x;
    float dz = b.pos.z - o.pos.z;
    // The bar's long axis is (c, -s) in the ground plane, as the renderer turns it.
    float lx = dx * c - dz * s;
    float lz = dx * s + dz * c;
    // Clamping the centre to the bar gives the nearest point; a distance of zero afterwards means
    // the centre is inside.
    float qx = clampf(lx, -o.half.x, o.half.x);
    float qz = clampf(lz, -o.half.z, o.half.z);
    float ox = lx - qx;
    float oz = lz - qz;
    float d = ground_len(ox, oz);
    if (!(d < BEAN_RADIUS)) {
        return;
    }
    float nlx, nlz;
    if (d > 0) {
        nlx = ox / d;
        nlz = oz / d;
    } else {
        // Inside the bar: out through the face with the smaller penetration.
        float penX = o.half.x - fabsf(lx);
        float penZ = o.half.z - fabsf(lz);
        nlx = 0;
        nlz = 0;
        if (penX < penZ) {
            nlx = lx >= 0 ? 1.0f : -1.0f;
            qx = nlx * o.half.x;
        } else {
            nlz = lz >= 0 ? 1.0f : -1.0f;
            qz = nlz * o.half.z;
        }
    }
    // Contact point and normal back in the world.
    float px = o.pos.x + qx * c + qz * s;
    float pz = o.pos.z + qz * c - qx * s;
    float nx = nlx * c + nlz * s;
    float nz = nlz * c - nlx * s;
    b.pos.x = px + nx * BEAN_RADIUS;
    b.pos.z = pz + nz * BEAN_RADIUS;
    float w = o.speed;
    // Velocity of the turning bar at the contact point, in the same sense of rotation that land
    // uses for the table.
    float vx = w * (pz - o.pos.z);
    float vz = -w * (px - o.pos.x);
    float closing = nx * (vx - b.vel.x) + nz * (vz - b.vel.z);
    // A factor above 1 makes the bean bounce: closing at 2 adds 3.2, so it leaves 1.2 faster than
    // the bar along the normal.
    if (closing > 0) {
        b.vel.x += nx * closing * 1.6f;
        b.vel.z += nz * closing * 1.6f;
    }
    b.vel.x += nx * 1.4f;
    b.vel.z += nz * 1.4f;
    float tip = fabsf(w) * ground_len(px - o.pos.x, pz - o.pos.z);
    // The bar is harmless near its hub. At a speed of 0.95 a tumble needs contact more than 2.63
    // units out, at 1.7 just 1.47.
    if (tip > 2.5f && b.tumbleT <= 0) {
        b.tumbleT = 1.25f;
        b.vel.x += nx * 2.2f;
        b.vel.z += nz * 2.2f;
        b.vel.y = 3.8f;
        b.grounded = false;
    }
}

// Tables and belts fall to the default because land handles them. The order of obsts matters, as
// each hit moves the bean and bumpers draw random numbers.
void hit_obstacles(Game& g, Bean& b)
{
    for (const Obst& o : g.course.obsts) {
        switch (o.kind) {
        case ObstKind::SlabGolem: hit_slider(g, o, b); break;
        case ObstKind::Bumper: hit_bumper(g, o, b); break;
        case ObstKind::Spinner: hit_spinner(o, b); break;
        default: break;
        }
    }
}

// Progress counts on the ground and within the course width, so flying over a trigger is not
// enough. The loop stops at the first trigger not yet passed, which needs cpZ in ascending order,
// and cp never goes down here.
void reach_checkpoints(const Game& g, Bean& b)
{
    const Course& c = g.course;
    if (g.phase != Phase::Race || !b.grounded || fabsf(b.pos.x) > course_width_at(c, b.pos.z)) {
        return;
    }
    while (b.cp + 1 < (int)c.cpZ.size() && c.cpZ[b.cp + 1] < b.pos.z) {
        ++b.cp;
    }
}

void respawn_if_fallen(Game& g, Bean& b)
{
    const Course& c = g.course;
    if (!(b.pos.y < -5) || c.cpPos.empty()) {
        return;
    }
    if (b.cp < 0) b.cp = 0;
    if (b.cp >= (int)c.cpPos.size()) b.cp = (int)c.cpPos.size() - 1;
    Vec3 at = c.cpPos[b.cp];
    at.x += rng_uniform(g.rng, -1.6f, 1.6f);
    b.pos = at;
    b.vel = Vec3{0, 0, 0};
    b.grounded = false;
    b.tumbleT = 0;
    b.diveT = 0;
    b.stun = 0.4f;
    b.diveAir = false;
    b.bumpCd = 0;
    b.coyote = 0;
    b.jumpBuf = 0;
    // The bean may have been ahead of the checkpoint, so its waypoint is looked up again from the
    // new position.
    b.pathIdx = first_waypoint_from(c, at.z);
    for (int i = 0; i < 10; ++i) {
        float vx = rng_uniform(g.rng, -2, 2);
        float vy = rng_uniform(g.rng, 3, 7);
        float vz = rng_uniform(g.rng, -2, 2);
        float size = rng_uniform(g.rng, 0.6f, 1.3f);
        add_particle(g, Vec3{at.x, -4.5f, at.z}, Vec3{vx, vy, vz}, 0.7f, size, Col{255, 130, 190});
    }
}

void check_finish(Game& g, Bean& b)
{
    if (g.course.crown || g.phase != Phase::Race || b.qualified || b.eliminated) {
        return;
    }
    // The box runs from the finish line to the far edge of the finish platform, 84 + 3.2 = 87.2.
    // Its floor of 0.75 lies just under the platform's top at 0.8.
    bool inside = g.course.finishZ <= b.pos.z && b.pos.z <= 87.2f && fabsf(b.pos.x) <= 4.95f && 0.75f <= b.pos.y &&
                  b.pos.y < 3.8f;
    if (!inside) {
        return;
    }
    // Once the quota is filled, later arrivals are out and inactive, and beans_update skips them
    // from then on.
    if ((int)g.qualSeq.size() >= g.quota) {
        b.eliminated = true;
        b.active = false;
        return;
    }
    b.qualified = true;
    // Taken before the push, so places count from 0 and match the index in qualSeq.
    b.qualPlace = (int)g.qualSeq.size();
    b.qualT = g.t;
    g.qualSeq.push_back(b.id);
    for (int i = 0; i < 14; ++i) {
        float vx = rng_uniform(g.rng, -3, 3);
        float vy = rng_uniform(g.rng, 2, 7);
        float vz = rng_uniform(g.rng, -3, 3);
        float life = rng_uniform(g.rng, 0.6f, 1.2f);
        float size = rng_uniform(g.rng, 0.5f, 1.2f);
        uint8_t r = rng_channel(g.rng, 80, 176);
        uint8_t gr = rng_channel(g.rng, 80, 176);
        uint8_t bl = rng_channel(g.rng, 80, 176);
        add_particle(g, vec_add(b.pos, Vec3{0, 0.8f, 0}), Vec3{vx, vy, vz}, life, size, Col{r, gr, bl});
    }
}

void check_crown(Game& g, const Bean& b)
{
    if (!g.course.crown || g.phase != Phase::Race || g.winnerId >= 0) {
        return;
    }
    // Measured from the middle of the body, 0.45 above the feet. Standing on the podium at 1.2
    // right under the crown at 2 leaves 0.35, so no jump is needed there. The first bean in update
    // order wins a shared tick.
    if (vec_len(vec_sub(vec_add(b.pos, Vec3{0, 0.45f, 0}), g.course.crownPos)) < 0.95f) {
        g.winnerId = b.id;
    }
}

// Runs one bean through its tick. Timers may go below zero, so they are tested with > 0. Movement
// comes before landing and collisions, and the course checks come last, on the corrected position.
void update_bean(Game& g, Bean& b, const TickFactors& k)
{
    float dt = k.dt;
    b.coyote -= dt;
    b.jumpBuf -= dt;
    b.tumbleT -= dt;
    b.diveT -= dt;
    b.stun -= dt;
    b.bumpCd -= dt;
    b.squash = fmaxf(b.squash - 3 * dt, 0);
    Control ctl;
    decide_control(g, b, k, ctl);
    move_bean(g, b, k, ctl);
    land(g, b, dt);
    push_out_of_platforms(g.course, b);
    hit_obstacles(g, b);
    b.stride += (b.grounded ? 2.2f : 0.4f) * ground_len(b.vel.x, b.vel.z) * dt;
    reach_checkpoints(g, b);
    respawn_if_fallen(g, b);
    check_finish(g, b);
    check_crown(g, b);
}

void separate_beans(std::vector<Bean>& beans)
{
    size_t n = beans.size();
    for (size_t i = 0; i < n; ++i) {
        Bean& a = beans[i];
        if (!a.active) continue;
        for (size_t j = i + 1; j < n; ++j) {
            Bean& b = beans[j];
            if (!b.active) continue;
            float dx = b.pos.x - a.pos.x;
            float dz = b.pos.z - a.pos.z;
            float d = ground_len(dx, dz);
            if (d > 0.62f || d < 0.0001f || fabsf(b.pos.y - a.pos.y) > 1.1f) {
                continue;
            }
            float push = 0.5f * (0.62f - d) / d;
            a.pos.x -= dx * push;
            a.pos.z -= dz * push;
            b.pos.x += dx * push;
            b.pos.z += dz * push;
        }
    }
}

}  // namespace

// Round 2 rebuilds the qualified beans with their identity and traits but fresh movement state,
// and draws no random numbers. Other rounds create a new field from the generator.
void beans_spawn_round(Game& g)
{
    if (g.round == 2) {
        const Bean* followed = game_followed(g);
        // The id is saved because the beans get new indices below, and the old list is swapped
        // out.
        int followedId = followed ? followed->id : -1;
        std::vector<Bean> kept;
        kept.reserve(g.beans.size());
        g.playerIdx = 0;
        for (const Bean& old : g.beans) {
            if (!old.qualified) {
                continue;
            }
            int j = (int)kept.size();
            Bean b = bean_make(old.id, false);
            memcpy(b.name, old.name, sizeof b.name);
            b.col = old.col;
            b.isPlayer = old.isPlayer;
            b.lane = old.lane;
            b.skill = old.skill;
            b.wobble = old.wobble;
            // Rows of five, 2.1 apart and 1.1 deep: index 7 stands at x = 0, z = 3.3.
            b.pos = Vec3{(float)(j % 5 - 2) * 2.1f, 0.05f, (float)(j / 5) * 1.1f + 2.2f};
            if (b.isPlayer) {
                b.pos = Vec3{0, 0.05f, 1.6f};
            }
            if (b.isPlayer || b.id == followedId) {
                g.playerIdx = j;
            }
            kept.push_back(b);
        }
        g.beans.swap(kept);
        return;
    }
    g.beans.clear();
    int n = g.players < MAX_BEANS ? g.players : MAX_BEANS;
    for (int i = 0; i < n; ++i) {
        Bean b = bean_make(i, g.autoplay);
        // Bean 0 draws its jitter too, though its position is replaced below; skipping the draw
        // would shift the numbers of all later beans.
        float jitter = rng_uniform(g.rng, -0.3f, 0.3f);
        b.skill = rng_uniform(g.rng, 0.85f, 1);
        b.lane = rng_uniform(g.rng, -1, 1);
        b.wobble = rng_uniform(g.rng, 0, 6.28f);
        b.pos = Vec3{(float)(i % 5 - 2) * 2.1f + jitter, 0.05f, (float)(i / 5) * 1.1f + 2.2f};
        if (i == 0) {
            b.pos = Vec3{0, 0.05f, 1.6f};
        }
        g.beans.push_back(b);
    }
    g.playerIdx = 0;
}

// Walks a qualified bean to a place in a grid of four columns on the finish platform, then turns
// it to face back down the course. Slot 6 is column 2, row 1, at x = 0.85, z = 85.9. The factors
// apply per call, so they depend on the tick length.
void celebrate_move(Game& g, Bean& b)
{
    if (b.celebrateSlot < 0) {
        b.celebrateSlot = (int)g.qualSeq.size();
    }
    int slot = b.celebrateSlot % 20;
    int col = slot % 4;
    int row = slot / 4;
    float tx = ((float)col - 1.5f) * 1.7f - b.pos.x;
    float tz = 84.6f + 1.3f * (float)row - b.pos.z;
    float d = ground_len(tx, tz);
    if (d > 0.35f) {
        float dx = tx / d;
        float dz = tz / d;
        b.vel.x += (4.5f * dx - b.vel.x) * 0.2f;
        b.vel.z += (4.5f * dz - b.vel.z) * 0.2f;
        b.yaw += 0.2f * wrap_angle(atan2f(dx, dz) - b.yaw);
    } else {
        b.vel.x *= 0.7f;
        b.vel.z *= 0.7f;
        b.yaw += 0.06f * wrap_angle(PI_F - b.yaw);
    }
}

// Advances the field by one tick. Obstacle angles are set first because the spinner hits read
// them, and beans are separated after all have moved.
void beans_update(Game& g, double dt)
{
    course_animate(g.course, g.t);
    TickFactors k;
    k.dt = (float)dt;
    k.fx = g.camTarget.x - g.camPos.x;
    k.fz = g.camTarget.z - g.camPos.z;
    float fl = ground_len(k.fx, k.fz);
    // A camera looking straight down has no ground direction, so +z, the way the course runs,
    // counts as forward.
    if (fl <= 0.01f) {
        k.fx = 0;
        k.fz = 1;
    } else {
        k.fx /= fl;
        k.fz /= fl;
    }
    // The clamp stops a long tick from overshooting the target.
    k.kUp = clampf(10 * k.dt, 0, 1);
    k.kYaw = clampf(14 * k.dt, 0, 1);
    // Exponential decay gives the same slowdown per second however the time is cut into ticks.
    k.groundDrag = expf(-9 * k.dt);
    k.airDrag = expf(-0.4f * k.dt);
    for (Bean& b : g.beans) {
        if (!b.active || (g.phase == Phase::Result && !b.qualified)) {
            continue;
        }
        update_bean(g, b, k);
    }
    separate_beans(g.beans);
}
