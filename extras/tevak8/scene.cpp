/*
 * Turns the game state into one picture. render_frame sets up the camera, lets begin_frame prepare
 * the framebuffer, has scene_build refill a kept prim buffer, rasterizes that and puts the HUD on
 * top. scene_build chooses between the title stage and the course, and the helpers append their
 * prims to the same buffer in call order. The game is only read: movement comes from g.t and from
 * the fields of obstacles, beans and particles, so no animation state is kept here.
 */
#include "scene.h"

#include "hud.h"

#include <math.h>

namespace {

// The title stage's five beans: the first five bean colours.
const Col SKINS[5] = {{255, 99, 140}, {64, 200, 220}, {150, 220, 70}, {255, 150, 60}, {170, 110, 230}};

constexpr Col RAIL_COL = {255, 122, 172};
constexpr Col SHADOW_COL = {74, 74, 116};
constexpr Col GOLD = {255, 205, 60};
constexpr Col GEM = {255, 70, 90};

void emit_sphere(MeshBuf& mb, Vec3 c, float r, int rings, int segments, Col col, int mode)
{
    emit_ellipsoid(mb, c, Vec3{r, 0, 0}, Vec3{0, r, 0}, Vec3{0, 0, r}, rings, segments, col, mode);
}

void title_stage(MeshBuf& mb, const Game& g)
{
    float t = (float)g.t;
    emit_cylinder(mb, Vec3{0, -0.5f, 30}, 6.2f, 0.5f, 26, Col{134, 179, 142}, Col{168, 224, 178}, Checker, true);
    emit_cylinder(mb, Vec3{0, 0.18f, 29.4f}, 1.35f, 0.18f, 14, Col{255, 205, 60}, Col{255, 225, 110}, Lit, true);
    emit_box(mb, Vec3{0, 3.2f, 39.5f}, Vec3{9, 3.4f, 0.5f}, 0, Col{196, 196, 216}, Lit);
    emit_box(mb, Vec3{0, 6.4f, 39.5f}, Vec3{9, 0.3f, 0.54f}, 0, RAIL_COL, Lit);
    emit_box(mb, Vec3{-7.4f, 1.6f, 31}, Vec3{0.6f, 1.6f, 0.6f}, 0, RAIL_COL, Lit);
    emit_box(mb, Vec3{7.4f, 1.6f, 31}, Vec3{0.6f, 1.6f, 0.6f}, 0, RAIL_COL, Lit);
    for (int j = 0; j < 5; ++j) {
        // A fifth of a turn per bean on a circle of radius 3.6 around (0, 30). Bean 0 has angle
        // 0.4 and so stands at about x 3.32, z 31.40.
        float a = (float)j * 1.2566371f + 0.4f;
        float x = 3.6f * cosf(a);
        float z = 30 + 3.6f * sinf(a);
        // The absolute value folds the sine into hops between 0 and 0.75, so no bean sinks into
        // the floor. The 1.3 * j phase keeps the five from hopping together.
        float h = 0.75f * fabsf(sinf(2.4f * t + 1.3f * (float)j));
        // The shadow stays at floor level while the bean hops, 0.02 above the floor's top at y 0
        // so that the two don't share a plane.
        emit_shadow_disc(mb, x, 0.02f, z, 0.4f, SHADOW_COL);
        draw_bean(mb, Vec3{x, h, z}, Vec3{0, 0, 0}, 0.8f * t + (float)j, 0, 5 * t + (float)j, 0, false, SKINS[j],
                  false);
    }
    // The feet are at 0.36, the top of the small podium: centre 0.18 plus half height 0.18. Change
    // the two together.
    draw_bean(mb, Vec3{0, 0.36f, 29.4f}, Vec3{0, 0, 0}, 0.5f * t, 0, 0, 0, false, Col{255, 215, 60}, true);
}

void platforms(MeshBuf& mb, const Course& c)
{
    // List order matters where two platforms overlap in one plane: the rasterizer keeps the
    // surface drawn first.
    for (const Plat& p : c.plats) {
        emit_box(mb, p.pos, p.half, p.yaw, p.col, p.pattern);
        if (!p.rails) {
            continue;
        }
        // A rail is 0.09 high each way from its centre, so this puts its underside on the
        // platform's top. The 0.14 taken off below is the rail's half width, which makes its outer
        // side flush with the platform's edge.
        float y = p.pos.y + p.half.y + 0.09f;
        float off = p.half.x - 0.14f;
        emit_box(mb, Vec3{p.pos.x - off, y, p.pos.z}, Vec3{0.14f, 0.09f, p.half.z}, p.yaw, RAIL_COL, Lit);
        emit_box(mb, Vec3{p.pos.x + off, y, p.pos.z}, Vec3{0.14f, 0.09f, p.half.z}, p.yaw, RAIL_COL, Lit);
    }
}

// The bar is three boxes in a row, each 3 long: the middle one covers -1.5 to 1.5 and the arms go
// on to 4.5 on both sides, where the knobs close the ends. At angle 0 it lies along x; a quarter
// turn takes the + arm to z -3.
void spinner(MeshBuf& mb, const Obst& o)
{
    float s = sinf(o.angle);
    float c = cosf(o.angle);
    Vec3 p = o.pos;
    emit_cylinder(mb, Vec3{p.x, 0.28f, p.z}, 0.3f, 0.28f, 10, Col{120, 124, 148}, Col{120, 124, 148}, Lit, true);
    emit_sphere(mb, p, 0.34f, 3, 8, Col{70, 72, 96}, Lit);
    Vec3 arm = {3 * c, 0, -3 * s};
    Vec3 half = {1.5f, 0.35f, 0.35f};
    emit_box(mb, vec_add(p, arm), half, o.angle, o.col, Lit);
    emit_box(mb, vec_sub(p, arm), half, o.angle, o.col, Lit);
    emit_box(mb, p, half, o.angle, o.col2, Lit);
    Vec3 knob = {4.5f * c, 0, -4.5f * s};
    emit_sphere(mb, vec_add(p, knob), 0.36f, 3, 8, o.col, Lit);
    emit_sphere(mb, vec_sub(p, knob), 0.36f, 3, 8, o.col, Lit);
}

void conveyor(MeshBuf& mb, const Obst& o, double t)
{
    emit_box(mb, o.pos, o.half, 0, o.col, Lit);
    float len = 2 * o.half.z;
    // Stripes repeat every 1.7, so only the remainder of the belt's travel matters. For a positive
    // belt the offset grows from 0 to 1.7 and jumps back unseen, because each stripe then lies
    // where its neighbour was.
    float off = fmodf((float)t * o.belt, 1.7f);
    float n = truncf(len / 1.7f);
    if (n < -1) {
        return;
    }
    for (int i = 0; i <= (int)n + 1; ++i) {
        float d = 1.7f * (float)i + off;
        // Distances run from the +z end towards -z, and stripes past the far end are dropped. With
        // half.z 3 the length is 6 and n is 3; at offset 0.5 the stripes at 0.5, 2.2, 3.9 and 5.6
        // are drawn and the one at 7.3 is not.
        if (d <= len) {
            emit_box(mb, Vec3{o.pos.x, o.pos.y + o.half.y + 0.04f, o.pos.z + o.half.z - d},
                     Vec3{o.half.x - 0.2f, 0.04f, 0.16f}, 0, Col{255, 186, 66}, Unlit);
        }
    }
}

void table(MeshBuf& mb, const Obst& o)
{
    emit_cylinder(mb, o.pos, o.radius, 0.5f, 26, col_scale(o.col, 0.8f), o.col, Checker, true);
    for (int k = 0; k < 4; ++k) {
        float a = o.angle + 1.5707963f * (float)k;
        // The spokes are slightly taller than the disc and raised by 0.005, so they stand 0.015
        // above its top and 0.005 below its underside instead of sharing those planes. Each
        // reaches from 0.7 to 3.7 from the centre.
        emit_box(mb, Vec3{o.pos.x + 2.2f * cosf(a), o.pos.y + 0.005f, o.pos.z - 2.2f * sinf(a)},
                 Vec3{1.5f, 0.51f, 0.13f}, a, o.col2, Lit);
    }
}

void bumper(MeshBuf& mb, const Obst& o, float t)
{
    Vec3 p = o.pos;
    emit_cylinder(mb, Vec3{p.x, p.y - 0.06f, p.z}, o.radius, 0.24f, 14, o.col, col_scale(o.col, 1.1f), Lit, true);
    emit_cylinder(mb, Vec3{p.x, p.y + 0.24f, p.z}, 0.55f, 0.09f, 10, Col{240, 235, 220}, Col{240, 235, 220}, Lit,
                  true);
    Col ring = col_scale(o.col, 1.15f);
    // Adding p.x to the phase lets bumpers at different x bob out of step. At its lowest the ring
    // dips 0.03 into the cap below it, so no gap opens between them.
    emit_cylinder(mb, Vec3{p.x, p.y + 0.4f + 0.03f * sinf(4 * t + p.x), p.z}, 0.62f, 0.07f, 12, ring, ring, Lit, true);
}

void slider(MeshBuf& mb, const Obst& o, float t)
{
    // The slab's place is worked out from the clock, not read from a stored position. startPhase
    // is a fraction of a cycle: with 0.25 the slab is at pos.x + amp when t is 0.
    float x = o.pos.x + o.amp * sinf(TAU_F * o.startPhase + TAU_F * o.freq * t);
    emit_box(mb, Vec3{x, o.pos.y, o.pos.z}, o.half, 0, Col{255, 210, 64}, Stripes);
}

void obstacles(MeshBuf& mb, const Game& g)
{
    float t = (float)g.t;
    for (const Obst& o : g.course.obsts) {
        // Spinner and table turn by their stored angle, while the other three are animated from
        // the clock. A kind without a case here draws nothing.
        switch (o.kind) {
        case ObstKind::Spinner: spinner(mb, o); break;
        case ObstKind::Conveyor: conveyor(mb, o, g.t); break;
        case ObstKind::Table: table(mb, o); break;
        case ObstKind::Bumper: bumper(mb, o, t); break;
        case ObstKind::SlabGolem: slider(mb, o, t); break;
        }
    }
}

void finish_gate(MeshBuf& mb)
{
    // The gate has its own shade, apart from GOLD. Its coordinates are fixed here and not read
    // from the course, so they have to follow when the finish at z 83.5 moves.
    const Col gold = {255, 200, 64};
    emit_box(mb, Vec3{0, 0.815f, 83.5f}, Vec3{4.9f, 0.02f, 1.1f}, 0, Col{245, 245, 245}, Checker);
    emit_box(mb, Vec3{-4.3f, 2.7f, 83.5f}, Vec3{0.32f, 1.9f, 0.32f}, 0, gold, Lit);
    emit_box(mb, Vec3{4.3f, 2.7f, 83.5f}, Vec3{0.32f, 1.9f, 0.32f}, 0, gold, Lit);
    emit_box(mb, Vec3{0, 4.78f, 83.5f}, Vec3{4.85f, 0.34f, 0.4f}, 0, gold, Lit);
    emit_box(mb, Vec3{0, 4.3f, 83.5f}, Vec3{4.85f, 0.16f, 0.42f}, 0, Col{250, 250, 250}, Checker);
}

void crown_prop(MeshBuf& mb, const Course& c, float t)
{
    emit_cylinder(mb, Vec3{0, 1.68f, 88.6f}, 0.52f, 0.05f, 14, Col{230, 190, 60}, Col{230, 190, 60}, Lit, true);
    // Only the drawn crown bobs, by 0.05 each way; crownPos itself stays put.
    float b = 0.05f * sinf(2 * t);
    Vec3 p = c.crownPos;
    emit_cylinder(mb, Vec3{p.x, p.y + b - 0.12f, p.z}, 0.34f, 0.12f, 12, GOLD, GOLD, Unlit, true);
    const float angles[3] = {0, -2.0943952f, 2.0943952f};
    for (float th : angles) {
        emit_cylinder(mb, Vec3{p.x + 0.22f * cosf(th), p.y + b + 0.1f, p.z + 0.22f * sinf(th)}, 0.06f, 0.1f, 6, GOLD,
                      GOLD, Unlit, true);
    }
    emit_sphere(mb, Vec3{p.x, p.y + b - 0.02f, p.z + 0.3f}, 0.08f, 2, 6, GEM, Unlit);
}

void clouds(MeshBuf& mb, double t)
{
    for (int j = 0; j < 10; ++j) {
        // The drift wraps over 104 units, from -52 to 52. y, z and size come from j alone, so a
        // cloud keeps them from frame to frame: cloud 1 starts at x 9.7, y 14, z 57 with radius
        // 3.2.
        float x = (float)(fmod(1.1 * t + 61.7 * j, 104.0) - 52);
        float y = 13 + (float)(37 * j % 6);
        float z = 4 + (float)(53 * j % 92);
        float r = 2.4f + 0.8f * (float)(j % 3);
        emit_ellipsoid(mb, Vec3{x, y, z}, Vec3{r, 0, 0}, Vec3{0, 0.85f, 0}, Vec3{0, 0, 0.6f * r}, 3, 8,
                       Col{250, 252, 255}, Unlit);
    }
}

void racing_beans(MeshBuf& mb, const Game& g)
{
    for (const Bean& b : g.beans) {
        if (!b.active) {
            continue;
        }
        GroundHit h = course_ground_at(g.course, b.pos.x, b.pos.z, b.pos.y + 0.05f);
        float above = b.pos.y - h.y;
        // The shadow shrinks with height: radius 0.4 on the ground, 0.2 at 2.75 above it. The
        // limit of 4 ends it at about 0.11, well before the factor would reach zero at 5.5 and
        // turn negative.
        if (h.kind != GROUND_NONE && above < 4) {
            emit_shadow_disc(mb, b.pos.x, h.y + 0.02f, b.pos.z, 0.4f * (1 - above / 5.5f), SHADOW_COL);
        }
        draw_bean(mb, b.pos, b.vel, b.yaw, b.spin, b.stride, b.squash, b.diveT > 0, b.col, g.winnerId == b.id);
    }
}

void confetti(MeshBuf& mb, const Game& g)
{
    float t = (float)g.t;
    for (size_t i = 0; i < g.parts.size(); ++i) {
        const Particle& p = g.parts[i];
        float h = 0.09f * p.size;
        emit_box(mb, p.pos, Vec3{h, h, h}, 6 * t + (float)i, p.col, Unlit);
    }
}

void course_scene(MeshBuf& mb, const Game& g)
{
    emit_box(mb, Vec3{0, -7.5f, 45}, Vec3{90, 2, 130}, 0, Col{238, 80, 158}, Lit);
    platforms(mb, g.course);
    obstacles(mb, g);
    finish_gate(mb);
    if (g.course.crown) {
        crown_prop(mb, g.course, (float)g.t);
    }
    clouds(mb, g.t);
    racing_beans(mb, g);
    confetti(mb, g);
}

void bean_crown(MeshBuf& mb, Vec3 c, float yaw)
{
    // c is the body's centre, not the feet. The crown follows yaw only, so it stays level while
    // the body tilts or spins, and its gem faces the yaw direction.
    float top = c.y + 0.56f;
    emit_cylinder(mb, Vec3{c.x, top + 0.05f, c.z}, 0.19f, 0.06f, 8, GOLD, GOLD, Unlit, false);
    const float turns[3] = {yaw, yaw + 2.0943952f, yaw + 4.1887903f};
    for (float b : turns) {
        emit_box(mb, Vec3{c.x + 0.13f * sinf(b), top + 0.16f, c.z + 0.13f * cosf(b)}, Vec3{0.035f, 0.07f, 0.035f}, yaw,
                 GOLD, Unlit);
    }
    emit_sphere(mb, Vec3{c.x + 0.17f * sinf(yaw), top + 0.03f, c.z + 0.17f * cosf(yaw)}, 0.045f, 2, 6, GEM, Unlit);
}

}  // namespace

// Builds three perpendicular unit vectors from yaw, tilt and spin (F forward, U up, R sideways)
// and places body, feet and eyes along them. With all three angles zero, F is +z, U is +y and R is
// -x.
void draw_bean(MeshBuf& mb, Vec3 pos, Vec3 vel, float yaw, float spin, float stride, float squash, bool diving,
               Col col, bool crowned)
{
    // Lean grows with ground speed and stops at 0.38 radians: speed 4 gives 0.18, and the limit is
    // reached near 8.4. The dive is added after the clamp, so a fast dive reaches 1.33, still
    // short of a quarter turn.
    float lean = clampf(0.045f * sqrtf(vel.x * vel.x + vel.z * vel.z), 0, 0.38f);
    if (diving) {
        lean += 0.95f;
    }
    float tilt = lean * (1 - 0.6f * squash);
    float sy = sinf(yaw), cy = cosf(yaw);
    float st = sinf(tilt), ct = cosf(tilt);
    float sr = sinf(spin), cr = cosf(spin);
    Vec3 F = {sy * ct, st, cy * ct};
    Vec3 U0 = {-sy * st, ct, -cy * st};
    // Spin rolls R and U around F, so F needs no change. Half a turn of spin makes U the opposite
    // of U0 and the bean is upside down.
    Vec3 R = vec_add(vec_scale(U0, sr), vec_scale(Vec3{-cy, 0, sy}, cr));
    Vec3 U = vec_add(vec_scale(U0, cr), vec_scale(Vec3{cy, 0, -sy}, sr));
    // Squash lowers the centre as well as the body's height, which keeps the underside near the
    // feet: at squash 1 the centre drops from 0.44 to 0.308 and the half height from 0.46 to
    // 0.276.
    Vec3 C = vec_add(pos, Vec3{0, 0.44f * (1 - 0.3f * squash), 0});
    emit_ellipsoid(mb, C, vec_scale(R, 0.34f * (1 + 0.3f * squash)), vec_scale(U, 0.46f * (1 - 0.4f * squash)),
                   vec_scale(F, 0.36f * (1 + 0.3f * squash)), 6, 12, col, Lit);
    // One foot gets +w and the other -w along F, so they swing in opposite directions.
    float w = 0.13f * sinf(stride);
    Col foot = col_scale(col, 0.72f);
    Vec3 lift = {0, 0.1f, 0};
    emit_sphere(mb, vec_add(vec_add(vec_sub(pos, vec_scale(R, 0.17f)), lift), vec_scale(F, w)), 0.105f, 3, 7, foot, Lit);
    emit_sphere(mb, vec_sub(vec_add(vec_add(pos, vec_scale(R, 0.17f)), lift), vec_scale(F, w)), 0.105f, 3, 7, foot, Lit);
    Vec3 E = vec_add(C, vec_add(vec_scale(F, 0.27f), vec_scale(U, 0.16f)));
    Vec3 eyes[2] = {vec_add(E, vec_scale(R, 0.115f)), vec_sub(E, vec_scale(R, 0.115f))};
    for (Vec3 e : eyes) {
        emit_sphere(mb, e, 0.07f, 3, 7, Col{250, 250, 252}, Lit);
    }
    for (Vec3 e : eyes) {
        // The pupil reaches 0.045 + 0.036 = 0.081 forward, just beyond the eye's radius of 0.07.
        // Nearer to the eye's centre it would vanish inside.
        emit_sphere(mb, vec_add(e, vec_scale(F, 0.045f)), 0.036f, 2, 6, Col{28, 30, 42}, Lit);
    }
    if (crowned) {
        bean_crown(mb, C, yaw);
    }
}

void scene_build(MeshBuf& mb, const Game& g)
{
    mb.prims.clear();
    if (g.phase == Phase::Title) {
        title_stage(mb, g);
    } else {
        course_scene(mb, g);
    }
}

void render_frame(const Game& g, FB& fb)
{
    // Static, so that the prim storage survives from frame to frame; two calls must therefore not
    // run at the same time.
    static MeshBuf mb;
    Camera cam = camera_make(g.camPos, g.camTarget, SCENE_FOV, fb.width, fb.height);
    begin_frame(fb, cam);
    if (mb.prims.capacity() < SCENE_RESERVE) {
        mb.prims.reserve(SCENE_RESERVE);
    }
    scene_build(mb, g);
    draw_mesh(fb, cam, mb);
    hud_draw(fb, g, cam);
}
