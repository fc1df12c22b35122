/*
 * Builds the obstacle course from constant tables and answers questions about its shape.
 * course_build copies the rows into a Course, choosing the heat or crown values by round, and
 * replaces what the Course held before. After that, course_width_at and course_ground_at read it
 * without changing it, while course_animate sets the angles of the turning obstacles from the
 * clock. The course runs along +z, and tables, zones, path and checkpoints share those
 * coordinates, so moving one part usually means moving the others.
 */
#include "course.h"

namespace {

// Platforms; `wide` rows take the runway half-width of the round, `final_only` rows exist on the crown course.
struct PlatRow {
    // Here top is the height of the walking surface and hx, hy, hz are half extents; add_plat
    // turns them into a centre.
    float x, top, z, hx, hy, hz;
    Col col;
    int pattern;
    bool rails;
    bool wide;
    bool final_only;
};

// Each row covers z - hz to z + hz. The start pad ends at 10 and the spinner runway begins at
// 13.5, which leaves a gap of 3.5 to jump. Rows marked wide carry hx = 0, which course_build
// replaces.
const PlatRow PLATS[] = {
    {0, 0, 5, 6, 0.5f, 5, {168, 224, 178}, 1, false, false, false},            // start pad
    {0, 0, 21.75f, 0, 0.5f, 8.25f, {198, 198, 216}, 1, true, true, false},     // spinner runway
    {0, 0, 31.5f, 4, 0.5f, 1.5f, {198, 198, 216}, 0, false, false, false},     // landing before the table
    {0, 0, 43, 4, 0.5f, 1.5f, {198, 198, 216}, 0, false, false, false},        // landing after the table
    {0, 0, 52, 0, 0.5f, 8, {198, 198, 216}, 1, true, true, false},             // slider runway
    {-5.3f, 0.55f, 66, 0.45f, 0.8f, 6.2f, {255, 122, 172}, 0, false, false, false},  // wall left of the belt
    {5.3f, 0.55f, 66, 0.45f, 0.8f, 6.2f, {255, 122, 172}, 0, false, false, false},   // wall right of the belt
    {0, 0, 73.5f, 4, 0.5f, 1.5f, {198, 198, 216}, 0, true, false, false},      // landing after the belt
    {0, 0.4f, 76.5f, 4, 0.5f, 1.5f, {255, 200, 92}, 0, false, false, false},   // first step
    {0, 0.8f, 79.5f, 4, 0.5f, 1.5f, {255, 200, 92}, 0, false, false, false},   // second step
    {0, 0.8f, 84, 5, 0.5f, 3.2f, {150, 205, 235}, 1, false, false, false},     // finish platform
    {0, 1.2f, 88.6f, 2.6f, 0.5f, 1.6f, {150, 205, 235}, 1, false, false, true},  // crown podium
};

// Obstacles; where the rounds differ the heat value comes first.
struct ObstRow {
    // Which columns matter depends on the kind: speed for spinners and the table, amp and freq for
    // sliders, dir and belt for the conveyor, radius for the table and bumpers.
    ObstKind kind;
    Vec3 pos;
    Vec3 half;
    float speed_heat, speed_final;
    float amp_heat, amp_final;
    float freq_heat, freq_final;
    // Counted in whole turns, not radians: 0.85 becomes an angle of about 5.34, and the 0.5 of the
    // second slider puts it opposite the first.
    float startPhase;
    Vec3 dir;
    float belt_heat, belt_final;
    float radius;
    Col col, col2;
};

constexpr Col WHITE = {255, 255, 255};

const ObstRow OBSTS[] = {
    {ObstKind::Spinner, {0, 0.55f, 18}, {4.5f, 0.35f, 0.35f}, 0.95f, 1.7f, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, 0, {255, 82, 82}, {250, 250, 250}},
    {ObstKind::Spinner, {0, 0.55f, 26}, {4.5f, 0.35f, 0.35f}, 0.95f, -1.7f, 0, 0, 0, 0, 0.85f, {0, 0, 0}, 0, 0, 0, {255, 170, 60}, {250, 250, 250}},
    {ObstKind::Table, {0, -0.5f, 37.5f}, {0, 0, 0}, 0.8f, -1.45f, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, 4.5f, {74, 200, 190}, {255, 210, 90}},
    {ObstKind::Conveyor, {0, -0.5f, 66}, {4.4f, 0.5f, 6}, 0, 0, 0, 0, 0, 0, 0, {0, 0, -1}, 3.2f, 4.3f, 0, {96, 100, 126}, WHITE},
    {ObstKind::Bumper, {-2.2f, 0.28f, 64.5f}, {0.9f, 0.28f, 0.9f}, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, 0.9f, {255, 150, 50}, WHITE},
    {ObstKind::Bumper, {2.2f, 0.28f, 67.5f}, {0.9f, 0.28f, 0.9f}, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, 0.9f, {255, 150, 50}, WHITE},
    {ObstKind::SlabGolem, {-2.5f, 0.9f, 49}, {1.6f, 0.9f, 0.42f}, 0, 0, 3.2f, 3.5f, 0.45f, 0.62f, 0, {0, 0, 0}, 0, 0, 0, WHITE, WHITE},
    {ObstKind::SlabGolem, {2.5f, 0.9f, 55}, {1.6f, 0.9f, 0.42f}, 0, 0, 3.2f, 3.5f, 0.45f, 0.62f, 0.5f, {0, 0, 0}, 0, 0, 0, WHITE, WHITE},
};

// Must ascend, because first_waypoint_from takes the first entry not behind the bean as the next
// goal.
const float PATH_Z[] = {3, 11.8f, 16, 22, 29, 31.5f, 37.5f, 43, 46.5f, 52, 57.5f, 60.8f, 66, 71.5f, 73.8f, 77.5f, 80.5f};
const float PATH_HEAT_END[] = {84.5f};
const float PATH_FINAL_END[] = {84, 88.4f};

// Width zones; a negative half-width stands for the runway width of the round.
const Course::Zone ZONES[] = {
    {-999, 10, 6}, {13.5f, 30, -1}, {30, 33, 4}, {33, 42, 4.5f}, {42, 44, 4},
    {44, 60, -1},  {60, 72, 4.4f},  {72, 87, 5}, {87, 999, 3},
};

// Rows are kept in ascending trigger order, as reach_checkpoints stops at the first one not
// passed. After the first row, each respawn lies 1 unit beyond its trigger, so a bean returns onto
// solid ground.
struct CheckpointRow {
    float trigger;
    Vec3 respawn;
};

// The first trigger lies far behind the start, so checkpoint 0 always counts as reached.
const CheckpointRow CHECKPOINTS[] = {
    {-1000000000.0f, {0, 0.05f, 3}}, {13.5f, {0, 0.05f, 14.5f}}, {30, {0, 0.05f, 31}},
    {44, {0, 0.05f, 45}},            {60, {0, 0.05f, 61}},       {72, {0, 0.05f, 73}},
};

// The rows keep their order, so a row's position in the table is also its index in obsts, the one
// a table or belt hit reports.
void add_obstacles(Course& c, bool final_course)
{
    for (const ObstRow& r : OBSTS) {
        Obst& o = add_obst(c, r.kind);
        o.pos = r.pos;
        o.half = r.half;
        o.speed = final_course ? r.speed_final : r.speed_heat;
        o.amp = final_course ? r.amp_final : r.amp_heat;
        o.freq = final_course ? r.freq_final : r.freq_heat;
        o.startPhase = r.startPhase;
        o.dir = r.dir;
        o.belt = final_course ? r.belt_final : r.belt_heat;
        o.radius = r.radius;
        o.col = r.col;
        o.col2 = r.col2;
    }
}

void add_path(Course& c, bool final_course)
{
    for (float z : PATH_Z) {
        c.path.push_back(Vec3{0, 0, z});
    }
    if (final_course) {
        for (float z : PATH_FINAL_END) c.path.push_back(Vec3{0, 0, z});
    } else {
        for (float z : PATH_HEAT_END) c.path.push_back(Vec3{0, 0, z});
    }
}

}  // namespace

// Converts the surface height to a centre: top 0.4 with hy 0.5 gives -0.1. The yaw is 0, which
// course_ground_at relies on.
void add_plat(Course& c, float x, float top, float z, float hx, float hy, float hz, Col col, int pattern, bool rails)
{
    c.plats.push_back(Plat{Vec3{x, top - hy, z}, Vec3{hx, hy, hz}, 0, col, pattern, rails});
}

// The reference points into the vector, so it has to be filled in before the next obstacle is
// added, which may move the storage.
Obst& add_obst(Course& c, ObstKind kind)
{
    Obst o{};
    o.kind = kind;
    o.col = WHITE;
    o.col2 = WHITE;
    c.obsts.push_back(o);
    return c.obsts.back();
}

void course_build(Course& c, int round)
{
    c.plats.clear();
    c.obsts.clear();
    c.path.clear();
    c.cpZ.clear();
    c.cpPos.clear();
    c.zones.clear();
    c.crown = round == 2;
    // Runway half-width, narrower on the crown course. It fills both the wide platforms and the
    // negative zones, which keeps the checkpoint width in step with the floor.
    float w = c.crown ? 4.0f : 5.0f;
    for (const PlatRow& r : PLATS) {
        if (r.final_only && !c.crown) {
            continue;
        }
        add_plat(c, r.x, r.top, r.z, r.wide ? w : r.hx, r.hy, r.hz, r.col, r.pattern, r.rails);
    }
    add_obstacles(c, c.crown);
    add_path(c, c.crown);
    for (const Course::Zone& z : ZONES) {
        c.zones.push_back(Course::Zone{z.z0, z.z1, z.halfWidth < 0 ? w : z.halfWidth});
    }
    // Pushes to both lists together, because a bean's cp indexes the trigger and the respawn point
    // alike.
    auto checkpoint = [&c](float trigger, Vec3 respawn) {
        c.cpZ.push_back(trigger);
        c.cpPos.push_back(respawn);
    };
    for (const CheckpointRow& r : CHECKPOINTS) {
        checkpoint(r.trigger, r.respawn);
    }
    c.finishZ = 83;
    // On other courses crownPos is left untouched, so readers have to test crown first.
    if (c.crown) {
        c.crownPos = Vec3{0, 2, 88.6f};
    }
    // Gives the obstacles a valid angle before the first course_animate call.
    for (Obst& o : c.obsts) {
        o.angle = o.startPhase * TAU_F;
    }
}

// Zones include their start and exclude their end, so z = 30 gives 4 from the zone that begins
// there. Places between zones, such as the gap at z = 12, fall back to 5.
float course_width_at(const Course& c, float z)
{
    for (const Course::Zone& zone : c.zones) {
        if (zone.z0 <= z && z < zone.z1) {
            return zone.halfWidth;
        }
    }
    return 5;
}

// Finds the highest surface at (x, z) not above yMax. At z = 75 the landing at 0 meets the first
// step at 0.4; feet at 0 with a limit of 0.45 get the step. With nothing found the kind is
// GROUND_NONE and y is -1000. The index counts plats or obsts, depending on the kind.
GroundHit course_ground_at(const Course& c, float x, float z, float yMax)
{
    GroundHit best = {-1000, GROUND_NONE, -1};
    // A later candidate must be strictly higher: ties keep the earlier one.
    auto offer = [&best, yMax](float top, int kind, int index) {
        if (top <= yMax && top > best.y) {
            best = GroundHit{top, kind, index};
        }
    };
    for (size_t i = 0; i < c.plats.size(); ++i) {
        const Plat& p = c.plats[i];
        // Compares along the world axes, so it holds for platforms with no yaw.
        if (fabsf(x - p.pos.x) <= p.half.x && fabsf(z - p.pos.z) <= p.half.z) {
            offer(p.pos.y + p.half.y, GROUND_PLATFORM, (int)i);
        }
    }
    // Tables and conveyors are the obstacles that offer ground; bumpers, spinners and sliders give
    // nothing to stand on.
    for (size_t i = 0; i < c.obsts.size(); ++i) {
        const Obst& o = c.obsts[i];
        if (o.kind == ObstKind::Table) {
            float dx = x - o.pos.x;
            float dz = z - o.pos.z;
            if (dx * dx + dz * dz <= o.radius * o.radius) {
                // The table's surface is 0.5 above its centre, which at -0.5 puts it level with
                // the landings at 0.
                offer(o.pos.y + 0.5f, GROUND_TABLE, (int)i);
            }
        } else if (o.kind == ObstKind::Conveyor) {
            if (fabsf(x - o.pos.x) <= o.half.x && fabsf(z - o.pos.z) <= o.half.z) {
                offer(o.pos.y + o.half.y, GROUND_CONVEYOR, (int)i);
            }
        }
    }
    return best;
}

// Computes angles from the total time instead of adding steps, so no error builds up and the same
// t gives the same pose. Sliders are absent because hit_slider derives their place from the clock
// itself.
void course_animate(Course& c, double t)
{
    float tf = (float)t;
    for (Obst& o : c.obsts) {
        if (o.kind == ObstKind::Spinner || o.kind == ObstKind::Table) {
            o.angle = o.speed * tf + o.startPhase * TAU_F;
        }
    }
}
