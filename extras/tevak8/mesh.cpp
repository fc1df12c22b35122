/*
 * Builds geometry by appending triangles and quads to a MeshBuf. Boxes, cylinders, ellipsoids and
 * shadow discs all go through emit_tri or emit_quad, which compute a normal from the corner order.
 * Shapes that know a better normal overwrite it on prims.back() right after the call, before
 * anything else is appended.
 */
#include "mesh.h"

namespace {

struct BoxFace {
    int8_t corner[4][3];
    int8_t normal[3];
};

// Corners run counter-clockwise seen from outside, so the cross product in emit_quad points along
// the listed normal. Reversing a face would turn it inward.
const BoxFace BOX_FACES[6] = {
    {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}, {1, 0, 0}},
    {{{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}}, {-1, 0, 0}},
    {{{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, {0, 1, 0}},
    {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {0, -1, 0}},
    {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {0, 0, 1}},
    {{{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}, {0, 0, -1}},
};

// The reference holds only until the next append, which may move the vector's storage. The caller
// still fills v[0] to v[2] and n; v[3] is zeroed because a triangle never sets it.
Prim& append(MeshBuf& mb, Col col, int mode, bool twoSided, int count)
{
    mb.prims.emplace_back();
    Prim& p = mb.prims.back();
    p.v[3] = Vec3{0, 0, 0};
    p.col = col;
    p.mode = (uint8_t)mode;
    p.count = (uint8_t)count;
    p.twoSided = twoSided ? 1 : 0;
    return p;
}

// Ellipsoid grid points and corner normals, kept between calls: the program draws on one thread.
struct EllipsoidGrid {
    std::vector<Vec3> pos;
    std::vector<Vec3> nrm;
};

EllipsoidGrid& grid_scratch()
{
    static EllipsoidGrid grid;
    return grid;
}

}  // namespace

void emit_tri(MeshBuf& mb, Vec3 a, Vec3 b, Vec3 c, Col col, int mode, bool twoSided)
{
    Prim& p = append(mb, col, mode, twoSided, 3);
    p.v[0] = a;
    p.v[1] = b;
    p.v[2] = c;
    p.n = vec_norm(vec_cross(vec_sub(b, a), vec_sub(c, a)));
}

void emit_quad(MeshBuf& mb, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Col col, int mode, bool twoSided)
{
    Prim& p = append(mb, col, mode, twoSided, 4);
    p.v[0] = a;
    p.v[1] = b;
    p.v[2] = c;
    p.v[3] = d;
    // Taken from a, b and d alone, so c should lie in their plane.
    p.n = vec_norm(vec_cross(vec_sub(b, a), vec_sub(d, a)));
}

void emit_box(MeshBuf& mb, Vec3 centre, Vec3 half, float yaw, Col col, int mode)
{
    float s = sinf(yaw);
    float c = cosf(yaw);
    for (const BoxFace& f : BOX_FACES) {
        Vec3 q[4];
        for (int k = 0; k < 4; ++k) {
            float lx = half.x * f.corner[k][0];
            float ly = half.y * f.corner[k][1];
            float lz = half.z * f.corner[k][2];
            // Positive yaw turns +z towards +x: after a quarter turn the local point (0, 0, 1)
            // lands on (1, 0, 0).
            q[k] = Vec3{centre.x + lx * c + lz * s, centre.y + ly, centre.z + lz * c - lx * s};
        }
        emit_quad(mb, q[0], q[1], q[2], q[3], col, mode, false);
        float nx = f.normal[0];
        float ny = f.normal[1];
        float nz = f.normal[2];
        mb.prims.back().n = Vec3{nx * c + nz * s, ny, nz * c - nx * s};
    }
}

void emit_cylinder(MeshBuf& mb, Vec3 centre, float radius, float halfHeight, int segments, Col side, Col cap, int mode,
                   bool caps)
{
    if (segments < 1) {
        return;
    }
    float y0 = centre.y - halfHeight;
    float y1 = centre.y + halfHeight;
    Vec3 top = {centre.x, y1, centre.z};
    Vec3 bottom = {centre.x, y0, centre.z};
    float a0 = 0;
    float c0 = cosf(a0);
    float s0 = sinf(a0);
    for (int i = 0; i < segments; ++i) {
        float a1 = TAU_F * (float)(i + 1) / (float)segments;
        float c1 = cosf(a1);
        float s1 = sinf(a1);
        float x0 = centre.x + radius * c0, z0 = centre.z + radius * s0;
        float x1 = centre.x + radius * c1, z1 = centre.z + radius * s1;
        emit_quad(mb, Vec3{x1, y0, z1}, Vec3{x0, y0, z0}, Vec3{x0, y1, z0}, Vec3{x1, y1, z1}, side, mode, false);
        // The side faces the middle of its segment: with 4 segments the first spans 0 to 90
        // degrees and points to 45.
        float m = (a0 + a1) / 2;
        mb.prims.back().n = Vec3{cosf(m), 0, sinf(m)};
        if (caps) {
            emit_tri(mb, top, Vec3{x1, y1, z1}, Vec3{x0, y1, z0}, cap, mode, false);
            emit_tri(mb, bottom, Vec3{x0, y0, z0}, Vec3{x1, y0, z1}, cap, mode, false);
        }
        a0 = a1;
        c0 = c1;
        s0 = s1;
    }
}

void emit_ellipsoid(MeshBuf& mb, Vec3 centre, Vec3 ax, Vec3 ay, Vec3 az, int rings, int segments, Col col, int mode)
{
    if (rings < 1 || segments < 1) {
        return;
    }
    EllipsoidGrid& g = grid_scratch();
    // The extra column repeats the first at a full turn, so the quad loop needs no wrap-around.
    size_t cols = (size_t)segments + 1;
    g.pos.resize(((size_t)rings + 1) * cols);
    g.nrm.resize(g.pos.size());
    float ax2 = vec_dot(ax, ax), ay2 = vec_dot(ay, ay), az2 = vec_dot(az, az);
    // A zero axis (a flat cloud) contributes nothing to the gradient.
    float iax = ax2 > 0 ? 1 / ax2 : 0, iay = ay2 > 0 ? 1 / ay2 : 0, iaz = az2 > 0 ? 1 / az2 : 0;
    for (int i = 0; i <= rings; ++i) {
        float phi = PI_F * (float)i / (float)rings;
        float sp = sinf(phi), cp = cosf(phi);
        for (int j = 0; j <= segments; ++j) {
            float th = TAU_F * (float)j / (float)segments;
            float st = sinf(th), ct = cosf(th);
            Vec3 a = vec_scale(ax, sp * ct);
            Vec3 b = vec_scale(ay, cp);
            Vec3 c = vec_scale(az, sp * st);
            g.pos[i * cols + j] = vec_add(centre, vec_add(vec_add(a, b), c));
            // Takes the axes as perpendicular. Dividing by the squared length leans the normal
            // towards the short axis: an offset of 1.4 along an axis of length 2 counts 0.35,
            // while 0.7 along one of length 1 counts 0.7.
            g.nrm[i * cols + j] = vec_norm(vec_add(vec_add(vec_scale(a, iax), vec_scale(b, iay)), vec_scale(c, iaz)));
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            size_t k00 = i * cols + j, k01 = k00 + 1, k10 = k00 + cols, k11 = k10 + 1;
            emit_quad(mb, g.pos[k00], g.pos[k01], g.pos[k11], g.pos[k10], col, mode, false);
            Vec3 n = vec_add(vec_add(g.nrm[k00], g.nrm[k01]), vec_add(g.nrm[k11], g.nrm[k10]));
            // In the first ring corners a and b meet at the pole and emit_quad's cross product
            // vanishes, so the mean of the corner normals is used throughout.
            mb.prims.back().n = vec_norm(n);
        }
    }
}

// A flat fan of nine triangles at height y; k = 9 returns to the starting edge and closes it.
void emit_shadow_disc(MeshBuf& mb, float x, float y, float z, float radius, Col col)
{
    Vec3 centre = {x, y, z};
    Vec3 prev = {x + radius, y, z};
    for (int k = 1; k <= 9; ++k) {
        float a = TAU_F * (float)k / 9.0f;
        Vec3 p = {x + radius * cosf(a), y, z + radius * sinf(a)};
        emit_tri(mb, centre, p, prev, col, Unlit, true);
        prev = p;
    }
}
