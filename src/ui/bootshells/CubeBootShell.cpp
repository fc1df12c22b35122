/*
 * Plays a cube boot animation as a function of elapsed time t, keeping no state of its own between
 * calls. boot turns t into separate ramps for fade-in, edge tracing, spin, titles and fade-out.
 * projectCube turns the pose into one CubeFrame, which drawCubeBody and the travelling spark both
 * read, so they stay aligned. Faces go down before edges, and the closing black fill comes last so
 * that it covers everything.
 */
#include "ui/bootshells/CubeBootBody.h"

#include "render/HudRenderer.h"
#include "ui/bootshells/BootDraw.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::cubeboot {

namespace {

using bootdraw::lerpf;
using bootdraw::ramp;

// The count passed to stepOf in toneStep is this array's length, so the two have to change
// together.
constexpr float kCubeCues[] = {0.46f, 1.34f, 2.42f, 3.08f, 3.72f};
const glm::vec3 kCubeCorners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                   {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

glm::vec2 mix2(glm::vec2 a, glm::vec2 b, float f)
{
    return a + (b - a) * f;
}

} // namespace

// Each row walks round its face so that (b - a) x (d - a) points out of the cube. projectCube
// takes its normals from this winding and facePatch its u and v directions. Row 1 gives (2, 0, 0)
// x (0, 2, 0) = (0, 0, 4), which is outward for the z = +1 face.
const int kFaceCorners[6][4] = {{1, 0, 3, 2}, {4, 5, 6, 7}, {5, 1, 2, 6}, {0, 4, 7, 3}, {0, 1, 5, 4}, {7, 6, 2, 3}};
const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

float bootDuration()
{
    // Equals the end of the closing fade in boot; a change to one needs the other.
    return 6.15f;
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kCubeCues, 5);
}

// Pitches each corner about x, then yaws it about y, then divides by its distance in z from an eye
// at 3.65. Corners lie at most sqrt(3), about 1.73, from the origin, so the divisor stays above
// 1.9. With both angles 0, a z = +1 corner lands size / 2.65 from the centre on each axis and a z
// = -1 corner size / 4.65, so larger z is nearer.
CubeFrame projectCube(glm::vec2 centre, float size, float yaw, float pitch)
{
    CubeFrame f;
    const float cp = std::cos(pitch), sp = std::sin(pitch), cy = std::cos(yaw), sy = std::sin(yaw);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c = kCubeCorners[i];
        const float y1 = c.y * cp - c.z * sp;
        const float z1 = c.y * sp + c.z * cp;
        const float x2 = c.x * cy + z1 * sy;
        const float z2 = -c.x * sy + z1 * cy;
        f.rotated[i] = {x2, y1, z2};
        f.screen[i] = centre + glm::vec2(x2, y1) * size / (3.65f - z2);
    }
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 a = f.rotated[kFaceCorners[k][0]], b = f.rotated[kFaceCorners[k][1]];
        const glm::vec3 c = f.rotated[kFaceCorners[k][2]], d = f.rotated[kFaceCorners[k][3]];
        const glm::vec3 u = b - a, v = d - a;
        const glm::vec3 n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // The z part of the unit normal: 1 faces the viewer squarely, -1 points directly away.
        f.facing[k] = len > 0.0f ? n.z / len : 0.0f;
        f.depth[k] = (a.z + b.z + c.z + d.z) * 0.25f;
    }
    return f;
}

std::array<int, 6> facesFarToNear(const CubeFrame& frame)
{
    std::array<int, 6> order{0, 1, 2, 3, 4, 5};
    // Larger depth is nearer, so ascending order is far to near. The stable sort keeps faces of
    // equal depth in index order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return frame.depth[a] < frame.depth[b]; });
    return order;
}

void facePatch(HudRenderer& hud, const CubeFrame& frame, int face, float ua, float ub, float va, float vb,
               const glm::vec4& colour)
{
    const glm::vec2 c0 = frame.screen[kFaceCorners[face][0]], c1 = frame.screen[kFaceCorners[face][1]];
    const glm::vec2 c2 = frame.screen[kFaceCorners[face][2]], c3 = frame.screen[kFaceCorners[face][3]];
    // The second side runs from c3 to c2 because the corners go round the face; taking c2 to c3
    // would twist the patch across itself.
    auto at = [&](float u, float v) { return mix2(mix2(c0, c1, u), mix2(c3, c2, u), v); };
    hud.quad(at(ua, va), at(ub, va), at(ub, vb), at(ua, vb), colour);
}

void strip(HudRenderer& hud, glm::vec2 a, glm::vec2 b, float w, const glm::vec4& colour)
{
    const glm::vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // An edge that has only just started has nearly equal ends, and the division below needs a
    // usable length.
    if (len < 0.01f)
        return;
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (w * 0.5f);
    hud.quad(a + n, b + n, b - n, a - n, colour);
}

int cubeEdgesStarted(float p)
{
    // ceil counts the edge in progress: p = 0.3 gives 3.6, so 4 edges, three whole and one
    // partial. p = 0 gives none.
    return std::clamp(static_cast<int>(std::ceil(12.0f * p)), 0, 12);
}

void drawCubeBody(HudRenderer& hud, const CubeFrame& frame, float a, float p, int highlighted)
{
    // Back faces are drawn too and the fills are translucent, so the blend depends on this order.
    for (int f : facesFarToNear(frame)) {
        const float h = bootdraw::clampf(0.5f + 0.5f * frame.facing[f], 0.0f, 1.0f);
        glm::vec3 rgb(lerpf(0.025f, 0.13f, h), lerpf(0.018f, 0.095f, h), lerpf(0.075f, 0.31f, h));
        float alpha = 0.48f * a;
        if (f == highlighted) {
            rgb = rgb * 0.58f + glm::vec3(0.084f, 0.0504f, 0.1932f);
            alpha = 0.72f * a;
        }
        facePatch(hud, frame, f, 0.0f, 1.0f, 0.0f, 1.0f, glm::vec4(rgb, alpha));
        facePatch(hud, frame, f, 0.045f, 0.955f, 0.045f, 0.955f, glm::vec4(0.19f, 0.13f, 0.48f, (0.06f + 0.1f * h) * a));
        facePatch(hud, frame, f, 0.08f, 0.88f, 0.07f, 0.18f, glm::vec4(0.55f, 0.87f, 1.0f, (0.025f + 0.08f * h) * a));
    }
    const int n = cubeEdgesStarted(p);
    for (int k = 0; k < n; ++k) {
        const float s = ramp(12.0f * p - static_cast<float>(k), 0.0f, 1.0f);
        const glm::vec2 A = frame.screen[kEdges[k][0]];
        const glm::vec2 B = mix2(A, frame.screen[kEdges[k][1]], s);
        const float m = k % 3 == 0 ? 0.55f : 0.08f;
        strip(hud, A, B, 8.0f, glm::vec4(0.5f, 0.3f, 1.0f, 0.08f * a));
        strip(hud, A, B, 2.1f, glm::vec4(0.25f * m + 0.5f * (1.0f - m), 0.84f * m + 0.3f * (1.0f - m), 1.0f, 0.72f * a));
    }
}

void boot(HudRenderer& hud, float t, bool reduced)
{
    const float W = hud.width, H = hud.height;
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const float a = reduced ? ramp(t, 0.18f, 0.38f) : ramp(t, 0.18f, 0.82f);
    // Reduced motion holds s at 1, so the cube stands in its final pose from the start; its edges
    // are still traced, but within the short fade-in.
    const float s = reduced ? 1.0f : ramp(t, 2.4f, 3.55f);
    const float p = reduced ? a : ramp(t, 0.48f, 2.58f);
    const float yaw = -2.3f * (1.0f - s) + 0.34f * s;
    const float pitch = 1.1f * (1.0f - s) - 0.28f * s;
    // The sine is zero at both ends of the turn, so the cube rises by up to 18 midway and settles
    // back at its resting height.
    const float bounce = reduced ? 0.0f : 18.0f * std::sin(kPi * s);
    const CubeFrame frame = projectCube({W * 0.5f, 0.43f * H - bounce}, 0.67f * std::min(W, H), yaw, pitch);
    // No face has index -1, so none is highlighted here.
    drawCubeBody(hud, frame, a, p, -1);
    if (!reduced && p > 0.0f && p < 1.0f) {
        const float q = 12.0f * p;
        // At p = 0.3, q is 3.6, which puts the spark 0.6 of the way along edge 3.
        const int k = std::clamp(static_cast<int>(std::floor(q)), 0, 11);
        const float f = q - std::floor(q);
        const glm::vec2 at = mix2(frame.screen[kEdges[k][0]], frame.screen[kEdges[k][1]], f);
        hud.ellipse(at.x, at.y, 18.0f, 18.0f, glm::vec4(0.4f, 0.28f, 1.0f, 0.08f));
        hud.ellipse(at.x, at.y, 5.0f, 5.0f, glm::vec4(0.78f, 0.94f, 1.0f, 0.95f));
    }
    const float e = reduced ? ramp(t, 0.42f, 0.72f) : ramp(t, 3.34f, 4.02f);
    if (e > 0.0f) {
        bootdraw::centredText(hud, W * 0.5f, 0.755f * H, 3.1f, glm::vec4(0.94f, 0.96f, 1.0f, e), "TEVAK 2");
        bootdraw::centredText(hud, W * 0.5f, 0.825f * H, 0.92f, glm::vec4(0.5f, 0.3f, 1.0f, e),
                              "THE DREAM HAS SIX SIDES");
    }
    const float o = ramp(t, 5.46f, 6.15f);
    if (o > 0.0f)
        bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, o));
}

} // namespace tevak2::cubeboot
