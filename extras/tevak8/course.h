// The fixed obstacle course of either round and its two spatial queries:
// how wide it is at a distance along it, and which surface lies under a point.
#pragma once

#include "types.h"

#include <vector>

// A static box, walkable on top and solid at the sides.
struct Plat {
    Vec3 pos;   // centre
    Vec3 half;  // half extents
    float yaw;
    Col col;
    int pattern;  // shading mode for the renderer: 0 plain, 1 checkered
    bool rails;
};

enum class ObstKind : int {
    Spinner = 0,    // rotating sweeper bar
    Conveyor = 1,   // belt that carries beans
    Table = 2,      // rotating round table
    Bumper = 3,     // round post that bounces beans away
    SlabGolem = 4,  // wall block sliding from side to side
};

struct Obst {
    ObstKind kind;
    Vec3 pos;
    Vec3 half;
    float speed;       // rad/s (spinner, table)
    float amp;         // slider travel along x
    float freq;        // slider cycles per second
    float startPhase;  // fraction of a turn or cycle
    float angle;       // current rotation (spinner, table)
    Vec3 dir;          // belt direction
    float belt;        // belt speed
    float radius;      // table, bumper
    Col col, col2;
};

struct GroundHit {
    float y;
    int kind;  // 0 none, 1 platform, 2 conveyor, 3 table
    int obst;  // index of the platform or obstacle, -1 none
};

enum { GROUND_NONE = 0, GROUND_PLATFORM = 1, GROUND_CONVEYOR = 2, GROUND_TABLE = 3 };

struct Course {
    struct Zone {
        float z0, z1, halfWidth;  // z0 inclusive, z1 exclusive
    };
    std::vector<Plat> plats;
    std::vector<Obst> obsts;
    std::vector<Vec3> path;   // bot waypoints
    std::vector<float> cpZ;   // checkpoint i counts once a bean is past this z
    std::vector<Vec3> cpPos;  // respawn point of checkpoint i
    std::vector<Zone> zones;
    float finishZ = 83;
    Vec3 crownPos = {0, 0, 0};
    bool crown = false;  // the final's course
};

// Builds round 2's crown course, or the heat course for any other round.
// The lists are emptied, never freed.
void course_build(Course& c, int round);

void add_plat(Course& c, float x, float top, float z, float hx, float hy, float hz, Col col, int pattern, bool rails);
Obst& add_obst(Course& c, ObstKind kind);

// Half width at z: the first zone holding z, else 5.
float course_width_at(const Course& c, float z);

// The highest walkable top under (x, z) that is not above yMax.
GroundHit course_ground_at(const Course& c, float x, float z, float yMax);

// Turns the spinners and tables to their angle at time t.
void course_animate(Course& c, double t);
