#include "raster.h"

#include <math.h>
#include <string.h>

#include <algorithm>

namespace {

const Vec3 LIGHT_DIR = {-0.4198111f, 0.8196312f, 0.3898246f};
const float FOG_COL[3] = {204, 226, 244};
const float STRIPE_COL[3] = {74, 76, 92};
constexpr float PATTERN_INSET = 0.01f;

Vec3 view_point(const Camera& cam, Vec3 p)
{
    const float (*m)[4] = cam.view;
    return Vec3{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 view_dir(const Camera& cam, Vec3 d)
{
    const float (*m)[4] = cam.view;
    return Vec3{m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
                m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
}

// One corner on its way through clipping: view and world position.
struct ClipVert {
    Vec3 view;
    Vec3 world;
};

// One corner on screen: pixel position, 1/w and the world position times 1/w.
struct ScreenVert {
    float x, y, iw;
    Vec3 world_iw;
};

// The colours one prim can take: variant 0 plain, variant 1 the pattern's other cell or band.
// Each is already multiplied by the light; `packed` is the unfogged pixel.
struct Surface {
    int mode;
    float lit[2][3];
    uint32_t packed[2];
    // The pattern is read a little inside the surface: a side face lying exactly on a cell or
    // band border would otherwise flicker between two cells with the rounding of each pixel.
    float inset_x, inset_z;
};

inline int fog_channel(float c, float fog, float f)
{
    float v = c + (fog - c) * f;
    return (int)(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline uint32_t to_pixel(const float c[3], float f)
{
    return pack_rgb(fog_channel(c[0], FOG_COL[0], f), fog_channel(c[1], FOG_COL[1], f),
                    fog_channel(c[2], FOG_COL[2], f));
}

Surface surface_of(const Prim& p)
{
    Surface s;
    s.mode = p.mode;
    float shade = 1;
    if (p.mode != Unlit) {
        Vec3 n = p.n;
        float inv = 1.0f / sqrtf(vec_dot(n, n) + 1e-12f);
        float d = vec_dot(vec_scale(n, inv), LIGHT_DIR);
        shade = 0.54f + 0.52f * fmaxf(d, 0);
    }
    float base[3] = {(float)p.col.r, (float)p.col.g, (float)p.col.b};
    float alt[3] = {base[0], base[1], base[2]};
    if (p.mode == Checker) {
        for (int k = 0; k < 3; ++k) alt[k] = base[k] * 0.84f;
    } else if (p.mode == Stripes) {
        for (int k = 0; k < 3; ++k) alt[k] = STRIPE_COL[k];
    }
    for (int k = 0; k < 3; ++k) {
        s.lit[0][k] = base[k] * shade;
        s.lit[1][k] = alt[k] * shade;
    }
    s.packed[0] = to_pixel(s.lit[0], 0);
    s.packed[1] = to_pixel(s.lit[1], 0);
    s.inset_x = -p.n.x * PATTERN_INSET;
    s.inset_z = -p.n.z * PATTERN_INSET;
    return s;
}

// floor() of a float within +-1e6 without a library call: shifted positive in double
// precision (exact), truncation is the floor.
inline int floor_int(float v)
{
    return (int)((double)v + 1048576.0) - 1048576;
}

// Which colour variant a pattern gives at a world point.
int pattern_variant(int mode, float wx, float wz)
{
    if (mode == Checker) {
        float u = 0.8f * wx;
        float v = 0.8f * wz;
        if (fabsf(u) < 1e6f && fabsf(v) < 1e6f) {
            return ((floor_int(u) + floor_int(v)) & 1) == 0 ? 1 : 0;
        }
        return fmodf(floorf(u) + floorf(v), 2.0f) == 0 ? 1 : 0;
    }
    if (mode == Stripes) {
        float v = wx * 0.75f + 16;
        if (v >= 0 && v < 16777216.0f) {
            return (int)v & 1;  // fmod(v, 2) >= 1 exactly when the whole part is odd
        }
        return fmodf(v, 2.0f) >= 1 ? 1 : 0;
    }
    return 0;
}

// Sutherland-Hodgman against the near plane; returns the number of corners kept.
int clip_near(const ClipVert* in, int n, ClipVert* out)
{
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVert& a = in[i];
        const ClipVert& b = in[(i + 1) % n];
        bool ain = a.view.z > NEAR_Z;
        bool bin = b.view.z > NEAR_Z;
        if (ain) {
            out[m++] = a;
        }
        if (ain != bin) {
            float t = (NEAR_Z - a.view.z) / (b.view.z - a.view.z);
            ClipVert c;
            c.view = vec_add(a.view, vec_scale(vec_sub(b.view, a.view), t));
            c.world = vec_add(a.world, vec_scale(vec_sub(b.world, a.world), t));
            out[m++] = c;
        }
    }
    return m;
}

// Pixel-box bounds, clamped in float first so no huge value is ever converted.
void pixel_range(float lo, float hi, int limit, int& first, int& last)
{
    float f = floorf(lo);
    float c = ceilf(hi);
    first = f < 0 ? 0 : f > (float)limit ? limit : (int)f;
    last = c > (float)(limit - 1) ? limit - 1 : c < -1 ? -1 : (int)c;
}

constexpr float EDGE_EPS = 1e-6f;
constexpr float DEPTH_TIE = 1 + 1e-4f;
// Nearer than this (1/w a little above 1/30) there is surely no fog: the colour is the prim's own.
constexpr float IW_NO_FOG = 1.0f / 29.99f;

struct Tri {
    ScreenVert v[3];
};

// One edge in a fixed orientation (its lexicographically smaller end first), so the two
// triangles sharing it compute bit-identical values of opposite sign and no pixel on it is lost.
struct Edge {
    float ax, ay;  // reference end
    float dx, dy;  // towards the other end
    float sign;    // orientation and the triangle's winding folded together
};

Edge make_edge(const ScreenVert& from, const ScreenVert& to, float sigma)
{
    bool swap = to.x < from.x || (to.x == from.x && to.y < from.y);
    const ScreenVert& a = swap ? to : from;
    const ScreenVert& b = swap ? from : to;
    return Edge{a.x, a.y, b.x - a.x, b.y - a.y, swap ? -sigma : sigma};
}

// Edge value at a pixel centre: its row part r = dx * (py - ay) is shared by the whole row.
inline float edge_at(const Edge& e, float r, float px)
{
    return e.sign * (r - e.dy * (px - e.ax));
}

// Every pixel of a row between the first and the last covered one is covered (a
// triangle is convex), so only the ends are searched with the exact edge test.
struct RowSpan {
    int x0, x1;
};

inline bool covered(const Edge* edges, const float* r, int x)
{
    float px = (float)x + 0.5f;
    return edge_at(edges[0], r[0], px) >= -EDGE_EPS && edge_at(edges[1], r[1], px) >= -EDGE_EPS &&
           edge_at(edges[2], r[2], px) >= -EDGE_EPS;
}

// Where each edge crosses a row, and on which side of it the triangle lies.
struct EdgeCross {
    float slope;  // x per row along the edge
    int side;     // +1 covered right of the crossing, -1 left of it, 0 a horizontal edge
};

EdgeCross edge_cross(const Edge& e)
{
    if (e.dy == 0) {
        return EdgeCross{0, 0};
    }
    return EdgeCross{e.dx / e.dy, -e.sign * e.dy > 0 ? 1 : -1};
}

// The covered pixels of one row: bounds from the edge crossings with a pixel to spare,
// then the exact test walks in from both ends.
RowSpan row_span(const Edge* edges, const EdgeCross* cross, const float* r, float py, int bx0, int bx1)
{
    float lo = (float)bx0;
    float hi = (float)bx1;
    for (int k = 0; k < 3; ++k) {
        if (cross[k].side == 0) {
            if (edge_at(edges[k], r[k], edges[k].ax) < -EDGE_EPS) {
                return RowSpan{bx0, bx0 - 1};
            }
            continue;
        }
        float x = edges[k].ax + (py - edges[k].ay) * cross[k].slope - 0.5f;
        if (cross[k].side > 0) {
            lo = fmaxf(lo, x - 1);
        } else {
            hi = fminf(hi, x + 1);
        }
    }
    if (!(lo <= hi)) {
        return RowSpan{bx0, bx0 - 1};
    }
    RowSpan span = {(int)lo, (int)hi};  // both inside [bx0, bx1] here
    while (span.x0 <= span.x1 && !covered(edges, r, span.x0)) ++span.x0;
    while (span.x1 >= span.x0 && !covered(edges, r, span.x1)) --span.x1;
    return span;
}

// A value known at the three corners, linear over the screen once divided by w.
struct Gradient {
    float at0;  // at the first pixel of the row
    float dx;   // per pixel
};

Gradient gradient(const Edge* edges, const float* r, float inv_area, float px, const float value[3])
{
    Gradient g = {0, 0};
    for (int k = 0; k < 3; ++k) {
        g.at0 += edge_at(edges[k], r[k], px) * inv_area * value[k];
        g.dx += -edges[k].sign * edges[k].dy * inv_area * value[k];
    }
    return g;
}

void raster_tri(FB& fb, const Tri& t, const Surface& s)
{
    const ScreenVert& a = t.v[0];
    const ScreenVert& b = t.v[1];
    const ScreenVert& c = t.v[2];
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(fabsf(area) >= 1e-7f)) {
        return;
    }
    int bx0, bx1, by0, by1;
    pixel_range(fminf(a.x, fminf(b.x, c.x)), fmaxf(a.x, fmaxf(b.x, c.x)), fb.width, bx0, bx1);
    pixel_range(fminf(a.y, fminf(b.y, c.y)), fmaxf(a.y, fmaxf(b.y, c.y)), fb.height, by0, by1);
    if (bx0 > bx1 || by0 > by1) {
        return;
    }
    // Edge k is opposite corner k; with the winding folded in, a covered pixel has all three >= -eps.
    float sigma = area > 0 ? 1.0f : -1.0f;
    const Edge edges[3] = {make_edge(b, c, sigma), make_edge(c, a, sigma), make_edge(a, b, sigma)};
    const EdgeCross cross[3] = {edge_cross(edges[0]), edge_cross(edges[1]), edge_cross(edges[2])};
    float inv_area = 1.0f / (area * sigma);
    bool patterned = s.mode == Checker || s.mode == Stripes;
    const float iws[3] = {a.iw, b.iw, c.iw};
    const float wxs[3] = {a.world_iw.x, b.world_iw.x, c.world_iw.x};
    const float wzs[3] = {a.world_iw.z, b.world_iw.z, c.world_iw.z};
    for (int y = by0; y <= by1; ++y) {
        float py = (float)y + 0.5f;
        float r[3];
        for (int k = 0; k < 3; ++k) {
            r[k] = edges[k].dx * (py - edges[k].ay);
        }
        RowSpan span = row_span(edges, cross, r, py, bx0, bx1);
        if (span.x0 > span.x1) {
            continue;
        }
        float px0 = (float)span.x0 + 0.5f;
        Gradient iw = gradient(edges, r, inv_area, px0, iws);
        Gradient wx = {0, 0}, wz = {0, 0};
        if (patterned) {
            wx = gradient(edges, r, inv_area, px0, wxs);
            wz = gradient(edges, r, inv_area, px0, wzs);
        }
        uint32_t* prow = &fb.px[(size_t)y * fb.width];
        float* zrow = &fb.zbuf[(size_t)y * fb.width];
        for (int x = span.x0; x <= span.x1; ++x) {
            float n = (float)(x - span.x0);
            float z = iw.at0 + iw.dx * n;
            // Equal depths keep the first surface; "equal" allows for the rounding of two
            // triangles that lie in one plane, or overlapping coplanar platforms shimmer.
            if (z <= 1e-7f || z <= zrow[x] * DEPTH_TIE) {
                continue;
            }
            zrow[x] = z;
            if (!patterned && z > IW_NO_FOG) {
                prow[x] = s.packed[0];
                continue;
            }
            float w = 1.0f / z;
            int variant = 0;
            if (patterned) {
                float px = (wx.at0 + wx.dx * n) * w + s.inset_x;
                float pz = (wz.at0 + wz.dx * n) * w + s.inset_z;
                variant = pattern_variant(s.mode, px, pz);
            }
            if (w <= 30) {
                prow[x] = s.packed[variant];
                continue;
            }
            float f = w < 100 ? (w - 30) * (1.0f / 70) * 0.92f : 0.92f;
            prow[x] = to_pixel(s.lit[variant], f);
        }
    }
}

bool sphere_culled(const Camera& cam, const Prim& p, int n, float kx, float ky)
{
    Vec3 c = {0, 0, 0};
    for (int i = 0; i < n; ++i) c = vec_add(c, p.v[i]);
    c = vec_scale(c, 1.0f / (float)n);
    float r = 0;
    for (int i = 0; i < n; ++i) r = fmaxf(r, vec_len(vec_sub(p.v[i], c)));
    Vec3 vc = view_point(cam, c);
    float p00 = cam.proj[0][0];
    float p11 = cam.proj[1][1];
    return vc.z + r < NEAR_Z || vc.z - r > FAR_Z || p00 * fabsf(vc.x) > vc.z + r * kx ||
           p11 * fabsf(vc.y) > vc.z + r * ky;
}

void draw_prim(FB& fb, const Camera& cam, const Prim& p, float kx, float ky)
{
    int n = p.count;
    if ((n != 3 && n != 4) || sphere_culled(cam, p, n, kx, ky)) {
        return;
    }
    if (!p.twoSided && vec_dot(view_point(cam, p.v[0]), view_dir(cam, p.n)) >= 0) {
        return;
    }
    ClipVert in[4];
    for (int i = 0; i < n; ++i) {
        in[i] = ClipVert{view_point(cam, p.v[i]), p.v[i]};
    }
    ClipVert clipped[8];
    int m = clip_near(in, n, clipped);
    if (m < 3) {
        return;
    }
    ScreenVert sv[8];
    float p00 = cam.proj[0][0];
    float p11 = cam.proj[1][1];
    for (int i = 0; i < m; ++i) {
        float w = clipped[i].view.z;
        if (w < 1e-5f) {
            return;
        }
        float iw = 1.0f / w;
        sv[i].x = (0.5f + 0.5f * (p00 * clipped[i].view.x) * iw) * (float)cam.width;
        sv[i].y = (0.5f - 0.5f * (p11 * clipped[i].view.y) * iw) * (float)cam.height;
        sv[i].iw = iw;
        sv[i].world_iw = vec_scale(clipped[i].world, iw);
    }
    Surface s = surface_of(p);
    for (int i = 1; i + 1 < m; ++i) {
        raster_tri(fb, Tri{{sv[0], sv[i], sv[i + 1]}}, s);
    }
}

}  // namespace

void fb_init(FB& fb, int w, int h)
{
    fb.width = w;
    fb.height = h;
    fb.px.resize((size_t)w * h, 0);
    fb.zbuf.resize((size_t)w * h, 0.0f);
}

Camera camera_make(Vec3 eye, Vec3 target, float fovDegrees, int w, int h)
{
    Camera cam;
    memset(&cam, 0, sizeof cam);
    Vec3 f = vec_norm(vec_sub(target, eye));
    Vec3 r = vec_norm(Vec3{f.z, 0, -f.x});
    Vec3 u = vec_cross(f, r);
    const Vec3 rows[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        cam.view[i][0] = rows[i].x;
        cam.view[i][1] = rows[i].y;
        cam.view[i][2] = rows[i].z;
        cam.view[i][3] = -vec_dot(rows[i], eye);
    }
    cam.view[3][3] = 1;
    float t = 1.0f / tanf(fovDegrees * PI_F / 360.0f);
    float aspect = (float)w / (float)h;
    cam.proj[0][0] = t / aspect;
    cam.proj[1][1] = t;
    cam.proj[2][2] = FAR_Z / (FAR_Z - NEAR_Z);
    cam.proj[2][3] = -NEAR_Z * FAR_Z / (FAR_Z - NEAR_Z);
    cam.proj[3][2] = 1;
    cam.eye = eye;
    cam.width = w;
    cam.height = h;
    return cam;
}

void begin_frame(FB& fb, const Camera& cam)
{
    Vec3 f = {cam.view[2][0], cam.view[2][1], cam.view[2][2]};
    float hl = sqrtf(f.x * f.x + f.z * f.z);
    Vec3 p = cam.eye;
    if (hl >= 1e-9f) {
        p = vec_add(cam.eye, vec_scale(Vec3{f.x, 0, f.z}, 500.0f / hl));
    }
    Vec3 v = view_point(cam, p);
    float clip_y = cam.proj[1][1] * v.y;
    float clip_w = v.z;
    float u = clip_w > 0.001f ? 0.5f - 0.5f * clip_y / clip_w : 0.5f;
    float hf = clampf(u * (float)fb.height, -(float)fb.height, 2.0f * (float)fb.height);
    fb.horizon = (int)hf;
    int m = std::max(fb.horizon, 0);
    int d = fb.height - m >= 2 ? fb.height - m : 1;
    for (int y = 0; y < fb.height; ++y) {
        uint32_t colour;
        if (y < fb.horizon) {
            float s = powf(clampf((float)y / (float)m, 0, 1), 0.85f);
            colour = pack_rgb((int)(96 + 102 * s), (int)(176 + 52 * s), (int)(246 + 4 * s));
        } else {
            float k = clampf(1.7f * (float)(y - m) / (float)d, 0, 1);
            colour = pack_rgb((int)(255 - 49 * k), (int)(142 - 90 * k), (int)(192 - 60 * k));
        }
        uint32_t* row = &fb.px[(size_t)y * fb.width];
        std::fill(row, row + fb.width, colour);
    }
    std::fill(fb.zbuf.begin(), fb.zbuf.end(), 0.0f);
}

bool project_point(const Camera& cam, Vec3 p, float& sx, float& sy)
{
    Vec3 v = view_point(cam, p);
    if (v.z <= NEAR_Z + 0.01f) {
        return false;
    }
    float w = v.z;
    if (w <= 0.001f) {
        return false;
    }
    float x = cam.proj[0][0] * v.x / w;
    float y = cam.proj[1][1] * v.y / w;
    if (x < -1.05f || x > 1.05f || y < -1.05f || y > 1.05f) {
        return false;
    }
    sx = (0.5f + 0.5f * x) * (float)cam.width;
    sy = (0.5f - 0.5f * y) * (float)cam.height;
    return true;
}

void draw_mesh(FB& fb, const Camera& cam, const MeshBuf& mb)
{
    if (fb.width <= 0 || fb.height <= 0 || fb.px.size() < (size_t)fb.width * fb.height ||
        fb.zbuf.size() < fb.px.size()) {
        return;
    }
    float p00 = cam.proj[0][0];
    float p11 = cam.proj[1][1];
    float kx = sqrtf(p00 * p00 + 1);
    float ky = sqrtf(p11 * p11 + 1);
    for (const Prim& p : mb.prims) {
        draw_prim(fb, cam, p, kx, ky);
    }
}
