/*
 * Builds the eight gun meshes on the CPU and draws gun parts from them with few state changes. The
 * builders all end in gunTri, which drops empty triangles and settles winding, so their loops need
 * not care about corner order. When drawing, a material is set first, then draw emits a solid part
 * at once or queues a translucent one. flushGlass replays that queue through emit under a second
 * pipeline, so it belongs after the model's solid parts. The dirty flag and boundMesh mirror what
 * the encoder last received; code that changes encoder state behind them must reset them.
 */
#include "render/GunPainter.h"

#include "render/DynamicLights.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kGunPi = 3.14159265f;

void pushGunVertex(std::vector<GunVertex>& out, glm::vec3 p, glm::vec3 n)
{
    out.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
}

std::vector<GunVertex> gunCube()
{
    std::vector<GunVertex> out;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            // u and v are the other two axes in cyclic order, so the three indexed writes below
            // fill every component of a corner, which has no initial value to rely on.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 n(0.0f);
            n[axis] = static_cast<float>(side);
            glm::vec3 c[4];
            const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) {
                c[k][axis] = 0.5f * static_cast<float>(side);
                c[k][u] = corners[k][0];
                c[k][v] = corners[k][1];
            }
            gunTri(out, c[0], c[1], c[2], n, n, n);
            gunTri(out, c[0], c[2], c[3], n, n, n);
        }
    return out;
}

// The tube's centre line circles the y axis at radius 0.38 and the tube radius is 0.12, so the
// outer edge lands at 0.5 and the ring spans one unit like the other kit shapes.
std::vector<GunVertex> gunTorus()
{
    std::vector<GunVertex> out;
    auto at = [](float phi, float th, glm::vec3& n) {
        n = {std::cos(phi) * std::cos(th), std::sin(th), std::sin(phi) * std::cos(th)};
        return glm::vec3(std::cos(phi) * (0.38f + 0.12f * std::cos(th)), 0.12f * std::sin(th),
                         std::sin(phi) * (0.38f + 0.12f * std::cos(th)));
    };
    for (int j = 0; j < 40; ++j)
        for (int k = 0; k < 14; ++k) {
            const float p0 = static_cast<float>(j) * 2.0f * kGunPi / 40.0f;
            const float p1 = static_cast<float>(j + 1) * 2.0f * kGunPi / 40.0f;
            const float t0 = static_cast<float>(k) * 2.0f * kGunPi / 14.0f;
            const float t1 = static_cast<float>(k + 1) * 2.0f * kGunPi / 14.0f;
            glm::vec3 n00, n10, n11, n01;
            const glm::vec3 a = at(p0, t0, n00), b = at(p1, t0, n10), c = at(p1, t1, n11), d = at(p0, t1, n01);
            gunTri(out, a, b, c, n00, n10, n11);
            gunTri(out, a, c, d, n00, n11, n01);
        }
    return out;
}

// Lathes a half circle from the bottom pole to the top in 32 steps. The quads touching a pole
// collapse to one triangle each, and gunTri discards the empty half.
std::vector<GunVertex> gunSphere()
{
    std::vector<LatheRing> rings;
    for (int k = 0; k <= 32; ++k) {
        const float a = static_cast<float>(k) * kGunPi / 32.0f - kGunPi / 2.0f;
        rings.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    return buildLathe(rings, 48);
}

} // namespace

// Appends one triangle, wound counter-clockwise as seen from the side its normals point to.
// Callers may pass corners in either order.
void gunTri(std::vector<GunVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb,
            glm::vec3 nc)
{
    const glm::vec3 n = glm::cross(b - a, c - a);
    // The cross product's squared length is compared, so this drops slivers whose doubled area is
    // under 1e-7, such as those at lathe poles.
    if (glm::dot(n, n) < 1e-14f)
        return;
    // The face looks against its normals, so two corners trade places; their normals must move
    // with them or the shading would be mixed up.
    if (glm::dot(na + nb + nc, n) < 0.0f) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    pushGunVertex(out, a, na);
    pushGunVertex(out, b, nb);
    pushGunVertex(out, c, nc);
}

// Makes a unit cube with edges rounded at radius r by laying a grid on each face and pulling its
// points onto the rounded surface. With r = 0.16 and n = 4 the flat core ends at 0.34, and ten
// coordinates give 9 x 9 quads per face.
std::vector<GunVertex> buildRoundBox(float r, int n)
{
    std::vector<GunVertex> out;
    if (n < 0)
        return out;
    const float b = 0.5f - r, c = -b;
    std::vector<float> coords;
    // Tangent spacing makes the rounding steps equal in angle rather than in distance: g = n gives
    // tan 45 degrees = 1 and lands on -0.5, g = 0 lands on the core's edge.
    for (int g = n; g >= 0; --g)
        coords.push_back(c - r * std::tan(static_cast<float>(g) * (kGunPi / 4.0f) / static_cast<float>(n)));
    for (int i = 0; i <= n; ++i)
        coords.push_back(b + r * std::tan(static_cast<float>(i) * (kGunPi / 4.0f) / static_cast<float>(n)));
    if (coords.size() <= 1)
        return out;
    // Clamps the point to the inner box, then steps out by r. A face point lies r beyond the core
    // along its axis, so with r above zero the difference can be normalized.
    auto mapped = [&](glm::vec3 p, glm::vec3& normal) {
        const glm::vec3 q = glm::clamp(p, glm::vec3(c), glm::vec3(b));
        normal = glm::normalize(p - q);
        return q + r * normal;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (size_t i = 0; i + 1 < coords.size(); ++i)
                for (size_t j = 0; j + 1 < coords.size(); ++j) {
                    auto corner = [&](float cu, float cv) {
                        glm::vec3 p(0.0f);
                        p[axis] = 0.5f * static_cast<float>(side);
                        p[u] = cu;
                        p[v] = cv;
                        return p;
                    };
                    glm::vec3 n0, n1, n2, n3;
                    const glm::vec3 p0 = mapped(corner(coords[i], coords[j]), n0);
                    const glm::vec3 p1 = mapped(corner(coords[i + 1], coords[j]), n1);
                    const glm::vec3 p2 = mapped(corner(coords[i + 1], coords[j + 1]), n2);
                    const glm::vec3 p3 = mapped(corner(coords[i], coords[j + 1]), n3);
                    gunTri(out, p0, p1, p2, n0, n1, n2);
                    gunTri(out, p0, p2, p3, n0, n2, n3);
                }
        }
    return out;
}

// Profile of a cylinder with base radius 0.5, top radius R and chamfer k; R = 0 closes the wall in
// a point at the top.
std::vector<GunVertex> buildCylinder(float R, float k)
{
    // The wall rises e while narrowing by g, so its outward normal is (e, g) normalized. For R =
    // 0.3 and k = 0.05 that is (0.9, 0.2), about (0.98, 0.22).
    const float e = 1.0f - 2.0f * k, g = 0.5f - R;
    const float len = std::sqrt(e * e + g * g);
    const float so = e / len, su = g / len;
    std::vector<LatheRing> rings;
    if (R > 0.0f)
        rings = {{0, -0.5f, 0, -1},          {0.5f - k, -0.5f, 0, -1},     {0.5f, k - 0.5f, so, su},
                 {R, 0.5f - k, so, su},       {R * (1.0f - 2.0f * k), 0.5f, 0, 1}, {0, 0.5f, 0, 1}};
    else
        rings = {{0, -0.5f, 0, -1}, {0.5f - k, -0.5f, 0, -1}, {0.5f, k - 0.5f, so, su}, {0, 0.5f, so, su}};
    return buildLathe(rings, 40);
}

// Spins a profile around the y axis, joining each pair of neighbouring rings with a band of quads.
// Fewer than two rings or no sides give an empty mesh. A ring's two normal parts must not both be
// zero, since they are normalized.
std::vector<GunVertex> buildLathe(const std::vector<LatheRing>& rings, int sides)
{
    std::vector<GunVertex> out;
    if (rings.size() < 2 || sides <= 0)
        return out;
    auto at = [](const LatheRing& r, float a, glm::vec3& n) {
        n = glm::normalize(glm::vec3(std::cos(a) * r.normalOut, r.normalUp, std::sin(a) * r.normalOut));
        return glm::vec3(std::cos(a) * r.radius, r.y, std::sin(a) * r.radius);
    };
    for (size_t i = 1; i < rings.size(); ++i)
        for (int j = 0; j < sides; ++j) {
            const float a0 = static_cast<float>(j) * 2.0f * kGunPi / static_cast<float>(sides);
            const float a1 = static_cast<float>(j + 1) * 2.0f * kGunPi / static_cast<float>(sides);
            glm::vec3 nl0, nl1, nu0, nu1;
            const glm::vec3 l0 = at(rings[i - 1], a0, nl0), l1 = at(rings[i - 1], a1, nl1);
            const glm::vec3 u0 = at(rings[i], a0, nu0), u1 = at(rings[i], a1, nu1);
            gunTri(out, l0, l1, u1, nl0, nl1, nu1);
            gunTri(out, l0, u1, u0, nl0, nu1, nu0);
        }
    return out;
}

// emit uses the GunMesh value as an index, so this order and the enum must change together.
std::array<std::vector<GunVertex>, 8> buildGunKit()
{
    return {gunCube(),          buildRoundBox(0.16f, 4),  buildRoundBox(0.42f, 6), buildCylinder(0.5f, 0.06f),
            buildCylinder(0.3f, 0.05f), buildCylinder(0.0f, 0.04f), gunTorus(),  gunSphere()};
}

// A queued part keeps its own copy of the material, because the painter's fields will have moved
// on to other parts by the time the glass is drawn.
void GunPainter::draw(GunMesh mesh, const glm::mat4& local)
{
    const glm::mat4 model = base * local;
    if (color.a >= 0.999f)
        emit(mesh, model);
    else
        glass.push_back({mesh, model, color, matParams, emissive});
}

void GunPainter::emit(GunMesh mesh, const glm::mat4& model)
{
    // Code that writes the material fields directly must set dirty too, or the previous part's
    // material stays in force.
    if (dirty) {
        encoder->setUniformVec4("uColor", color);
        encoder->setUniformVec4("uMatParams", matParams);
        encoder->setUniformVec4("uEmissive", emissive);
        dirty = false;
    }
    const int32_t m = static_cast<int32_t>(mesh);
    if (m != boundMesh) {
        encoder->bindVertexBuffer((*buffers)[static_cast<size_t>(m)]);
        boundMesh = m;
    }
    encoder->setUniformMat4("uModel", model);
    encoder->draw((*counts)[static_cast<size_t>(m)], 0);
    ++drawCount;
}

// Stretches the unit cylinder between two points: scaled to the length, turned from +y to the
// direction, then moved to the midpoint. Points closer than 1e-5 draw nothing, as they give no
// direction.
void GunPainter::rod(const glm::vec3& a, const glm::vec3& b, float d)
{
    const glm::vec3 v = b - a;
    const float L = glm::length(v);
    if (L < 1e-5f)
        return;
    const glm::vec3 dir = v / L;
    // The cross product vanishes when the rod runs along y. Pointing up then needs no turn, and
    // pointing down takes a half turn about x.
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), dir);
    glm::mat4 R(1.0f);
    if (glm::length(axis) > 1e-5f)
        R = glm::rotate(R, std::acos(std::clamp(dir.y, -1.0f, 1.0f)), glm::normalize(axis));
    else if (dir.y < 0.0f)
        R = glm::rotate(R, kGunPi, glm::vec3(1, 0, 0));
    draw(GunMesh::Cylinder, glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * R * glm::scale(glm::mat4(1.0f),
                                                                                                glm::vec3(d, L, d)));
}

void GunPainter::flushGlass(rhi::PipelineHandle glassPipeline, const glm::mat4& viewProj, const glm::vec3& eye,
                            float light, const DynamicLightSet* lights, rhi::PipelineHandle restorePipeline)
{
    // With no glass pipeline the queue is left as it is, not cleared.
    if (glass.empty() || glassPipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = *encoder;
    enc.bindPipeline(glassPipeline);
    enc.setUniformMat4("uMVP", viewProj);
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformFloat("uLight", light);
    if (lights != nullptr)
        lights->upload(enc, glm::vec3(0.0f));
    else
        enc.setUniformInt("uDynLightCount", 0);
    enc.setUniformInt("uTextured", 0);
    enc.setUniformInt("uPattern", 0);
    enc.setUniformVec3("uAccent", glm::vec3(0.0f));
    enc.setUniformInt("uAtlas", 0);
    enc.setUniformInt("uEntityTexture", 1);
    enc.setUniformInt("uMaterial", 1);
    enc.setUniformVec3("uEye", eye);
    // Forces the first glass part to bind its vertex buffer again after the pipeline change.
    boundMesh = -1;
    // Parts draw in the order they were queued, without a depth sort. The painter's material
    // fields are overwritten and end up holding the last part's values.
    for (const GlassPart& p : glass) {
        color = p.color;
        matParams = p.matParams;
        emissive = p.emissive;
        dirty = true;
        emit(p.mesh, p.model);
    }
    glass.clear();
    enc.bindPipeline(restorePipeline);
    boundMesh = -1;
}

void GunPainter::material(const glm::vec4& c, const glm::vec4& params, const glm::vec4& glow)
{
    color = c;
    matParams = params;
    emissive = glow;
    dirty = true;
}

// Alpha is 1 in both lamp presets, so lamps take the immediate path in draw, never the glass
// queue. The emissive value carries the hue in xyz and the strength in w.
void GunPainter::Glow(const glm::vec3& hue, float strength)
{
    material(glm::vec4(0.3f * hue, 1.0f), glm::vec4(0.25f, 40.0f, 0.03f, 0.30f), glm::vec4(hue, strength));
}

void GunPainter::Unlit(const glm::vec3& hue)
{
    material(glm::vec4(0.16f * hue, 1.0f), glm::vec4(0.70f, 90.0f, 0.05f, 0.60f), glm::vec4(hue, 0.06f));
}

// Keeps the fraction of a hugely scaled sine, so equal inputs repeat and near ones scatter. The
// large factor magnifies the smallest rounding difference; replacing fma with a plain multiply and
// add can change the results.
float blinkHash(float x)
{
    const float v = std::sin(std::fma(127.1f, x, 311.7f)) * 43758.547f;
    return v - std::floor(v);
}

} // namespace tevak2
