// The per-frame scene as a flat list of flat-shaded triangles and quads in world
// space, and the emitters that append boxes, cylinders, ellipsoids and shadow discs.
#pragma once

#include "types.h"

#include <vector>

enum ShadeMode : uint8_t {
    Lit = 0,      // colour times the light factor
    Checker = 1,  // lit, every other 1.25-unit cell darkened
    Stripes = 2,  // lit, every other 4/3-unit band across x grey
    Unlit = 3,    // colour as is (still fogged)
};

struct Prim {
    Vec3 v[4];  // corners in drawing order; the fourth is zero for a triangle
    Vec3 n;     // unit normal, zero for a degenerate polygon
    Col col;
    uint8_t mode;
    uint8_t count;  // 3 or 4
    uint8_t twoSided;
};

struct MeshBuf {
    std::vector<Prim> prims;  // only ever grows by appending; emptied by clear()
};

void emit_tri(MeshBuf& mb, Vec3 a, Vec3 b, Vec3 c, Col col, int mode, bool twoSided);
void emit_quad(MeshBuf& mb, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Col col, int mode, bool twoSided);
void emit_box(MeshBuf& mb, Vec3 centre, Vec3 half, float yaw, Col col, int mode);
void emit_cylinder(MeshBuf& mb, Vec3 centre, float radius, float halfHeight, int segments, Col side, Col cap, int mode,
                   bool caps);
// ay is the pole axis; rings run from +ay to -ay.
void emit_ellipsoid(MeshBuf& mb, Vec3 centre, Vec3 ax, Vec3 ay, Vec3 az, int rings, int segments, Col col, int mode);
void emit_shadow_disc(MeshBuf& mb, float x, float y, float z, float radius, Col col);
