// The race's 3D core on the processor: framebuffer with colour and reciprocal
// depth, the look-at camera, the sky backdrop, a point projector and the rasterizer.
#pragma once

#include "mesh.h"
#include "types.h"

#include <stdint.h>

#include <vector>

struct FB {
    int width = 0;
    int height = 0;
    int horizon = 0;            // row where the sky ends, set by begin_frame
    std::vector<uint32_t> px;   // 0xFF000000 | r<<16 | g<<8 | b, top row first
    std::vector<float> zbuf;    // 1/z of the nearest surface, 0 = nothing drawn
};

struct Camera {
    Vec3 eye;
    float view[4][4];  // world to view, row-major
    float proj[4][4];  // view to clip, row-major; clip w is the view depth
    int width, height;
};

constexpr float NEAR_Z = 0.08f;
constexpr float FAR_Z = 220.0f;

inline uint32_t pack_rgb(int r, int g, int b)
{
    return 0xFF000000u | (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b;
}

// Sets the size; new elements are zero, existing content is kept.
void fb_init(FB& fb, int w, int h);
Camera camera_make(Vec3 eye, Vec3 target, float fovDegrees, int w, int h);
// Sky above the horizon row, pink void below; clears the depth.
void begin_frame(FB& fb, const Camera& cam);
// True with the pixel position when p is visible; outputs untouched otherwise.
bool project_point(const Camera& cam, Vec3 p, float& sx, float& sy);
void draw_mesh(FB& fb, const Camera& cam, const MeshBuf& mb);
