/*
 * Builds and holds what the entity pass draws with: pipelines, unit meshes and mob textures. init
 * has to succeed before drawing and gives up on a failed main pipeline or mesh, yet it carries on
 * without a picture, since mobTextureLoaded lets the pass fall back to flat part colours.
 * reloadTextures runs the same loader again later. Helpers such as modelMetrics and
 * eyeFromViewProj work from part lists or a matrix alone and need no device.
 */
#include "render/MobRenderer.h"

#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "mobmodel/MobModel.h"
#include "render/rhi/Rhi.h"
#include "util/Paths.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <stb_image.h>

#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

struct MobTextureFile {
    const char* path;
    bool nearest;
};

// The position in this table is the slot in mobTextures and mobTextureLoaded, and drawBoxMob
// computes slots 2 to 8 from part numbers, so reordering rows would put the wrong skin on mobs.
const MobTextureFile kMobTextureFiles[9] = {
    {"img/mobs/tosko_pet.png", false},    {"img/mobs/homeroomraid.png", false}, {"img/mobs/cow_hide.png", true},
    {"img/mobs/pig_skin.png", true},      {"img/mobs/sheep_fleece.png", true},  {"img/mobs/zint.png", true},
    {"img/mobs/zuvovoz.png", true},       {"img/mobs/shrill_otter.png", true},  {"img/mobs/deal_dough.png", true},
};

rhi::PipelineDesc entityPipeline(rhi::BlendMode blend, rhi::DepthMode depth, rhi::CullMode cull, bool bias)
{
    rhi::PipelineDesc d;
    d.name = "entity";
    d.stride = sizeof(EntityVertex);
    // Locations 0, 1 and 2 are position, texture coordinates and shade at byte offsets 0, 12 and
    // 20. They have to match the field order of EntityVertex.
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0}, {1, 2, rhi::AttribFormat::Float, 12},
                    {2, 1, rhi::AttribFormat::Float, 20}};
    d.blend = blend;
    d.depth = depth;
    d.cull = cull;
    d.depthBias = bias;
    // The bias amounts are filled in for every pipeline, but depthBias decides whether they are
    // asked for.
    d.depthBiasFactor = -2.0f;
    d.depthBiasUnits = -8.0f;
    return d;
}

struct CubeFace {
    glm::vec3 a, b, c, d;
    float shade;
};

// Corners run counter-clockwise seen from outside, which back-face culling relies on. The last
// number is a baked shade, from 1.0 on top to 0.5 underneath.
const CubeFace kUnitCubeFaces[6] = {
    {{-.5f, -.5f, .5f}, {.5f, -.5f, .5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}, 0.85f},
    {{.5f, -.5f, -.5f}, {-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, 0.85f},
    {{.5f, -.5f, .5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}, 0.7f},
    {{-.5f, -.5f, -.5f}, {-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {-.5f, .5f, -.5f}, 0.7f},
    {{-.5f, .5f, .5f}, {.5f, .5f, .5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f}, 1.0f},
    {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f}, 0.5f},
};

// Splits the face into triangles abc and acd. That is six vertices a face and 36 for the cube, the
// count the draw calls pass as a literal.
void pushFace(std::vector<EntityVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float shade)
{
    const EntityVertex va{a.x, a.y, a.z, 0, 1, shade}, vb{b.x, b.y, b.z, 1, 1, shade};
    const EntityVertex vc{c.x, c.y, c.z, 1, 0, shade}, vd{d.x, d.y, d.z, 0, 0, shade};
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

std::vector<EntityVertex> unitCubeVertices()
{
    std::vector<EntityVertex> v;
    for (const CubeFace& f : kUnitCubeFaces)
        pushFace(v, f.a, f.b, f.c, f.d, f.shade);
    return v;
}

std::vector<EntityVertex> unitSphereVertices()
{
    constexpr float kSpherePi = 3.14159265f;
    std::vector<EntityVertex> v;
    // 16 bands of 24 cells with two triangles each: 16 * 24 * 6 = 2304 vertices.
    v.reserve(2304);
    auto point = [&](float a, float b, float vCoord) {
        // The radius is 0.5, so the sphere fills the same unit box as the cube and a part's size
        // scales either mesh alike.
        const glm::vec3 p(0.5f * std::cos(a) * std::cos(b), 0.5f * std::sin(a), 0.5f * std::cos(a) * std::sin(b));
        v.push_back({p.x, p.y, p.z, b / (2.0f * kSpherePi), vCoord, 0.82f + 0.18f * (p.y + 0.5f)});
    };
    for (int i = 0; i < 16; ++i) {
        // Latitude runs from -90 to 90 degrees, so band 8 starts at the equator. At the poles one
        // triangle of each cell collapses to no area, which keeps the vertex count regular.
        const float a0 = static_cast<float>(i) / 16.0f * kSpherePi - kSpherePi / 2.0f;
        const float a1 = static_cast<float>(i + 1) / 16.0f * kSpherePi - kSpherePi / 2.0f;
        const float v0 = static_cast<float>(i) / 16.0f, v1 = static_cast<float>(i + 1) / 16.0f;
        for (int j = 1; j <= 24; ++j) {
            const float b0 = static_cast<float>(j - 1) / 24.0f * 2.0f * kSpherePi;
            const float b1 = static_cast<float>(j) / 24.0f * 2.0f * kSpherePi;
            point(a0, b0, v0);
            point(a1, b1, v1);
            point(a0, b1, v0);
            point(a0, b0, v0);
            point(a1, b0, v1);
            point(a1, b1, v1);
        }
    }
    return v;
}

// The second face repeats the first with reversed winding, so the quad shows from both sides even
// when back faces are culled.
std::vector<EntityVertex> unitQuadVertices()
{
    std::vector<EntityVertex> v;
    pushFace(v, {-.5f, -.5f, 0}, {.5f, -.5f, 0}, {.5f, .5f, 0}, {-.5f, .5f, 0}, 1.0f);
    pushFace(v, {.5f, -.5f, 0}, {-.5f, -.5f, 0}, {-.5f, .5f, 0}, {.5f, .5f, 0}, 1.0f);
    return v;
}

rhi::BufferHandle staticBuffer(rhi::Device& device, const std::vector<EntityVertex>& v, rhi::BufferUsage usage)
{
    return device.createBuffer(rhi::BufferKind::Vertex, usage, v.size() * sizeof(EntityVertex), v.data());
}

} // namespace

MobRenderer::~MobRenderer()
{
    // The index is tested before it is lowered, so the unsigned counter ends the loop at 0 without
    // wrapping round into an access.
    for (size_t i = mobTextures.size(); i-- > 0;)
        mobTextures[i].destroy();
}

bool MobRenderer::init(rhi::Device& d)
{
    device = &d;
    using rhi::BlendMode;
    using rhi::CullMode;
    using rhi::DepthMode;
    const rhi::PipelineDesc descs[5] = {
        entityPipeline(BlendMode::Opaque, DepthMode::TestWrite, CullMode::Back, false),
        entityPipeline(BlendMode::Opaque, DepthMode::TestWrite, CullMode::None, false),
        entityPipeline(BlendMode::Alpha, DepthMode::TestNoWrite, CullMode::Back, false),
        entityPipeline(BlendMode::Alpha, DepthMode::TestWrite, CullMode::None, false),
        entityPipeline(BlendMode::Alpha, DepthMode::TestNoWrite, CullMode::None, true),
    };
    // The order must match descs entry by entry, since the loop pairs them by index.
    rhi::PipelineHandle* slots[5] = {&opaquePipeline, &twoSidedPipeline, &shellPipeline, &translucentPipeline,
                                     &overlayPipeline};
    for (int i = 0; i < 5; ++i) {
        *slots[i] = d.createPipeline(descs[i]);
        if (slots[i]->id == 0)
            return false;
    }
    cubeMesh = staticBuffer(d, unitCubeVertices(), rhi::BufferUsage::Static);
    const std::vector<EntityVertex> sphere = unitSphereVertices();
    sphereMesh = staticBuffer(d, sphere, rhi::BufferUsage::Static);
    // This copy is Dynamic, unlike the other meshes, and sphereVertices keeps the same data on the
    // CPU side.
    softSphereMesh = staticBuffer(d, sphere, rhi::BufferUsage::Dynamic);
    sphereVertexCount = static_cast<uint32_t>(sphere.size());
    // Reads the vertices as one run of floats, which holds only while EntityVertex is exactly six
    // packed floats. 2304 vertices give 13824 values.
    sphereVertices.assign(&sphere[0].x, &sphere[0].x + sphere.size() * 6);
    quadMesh = staticBuffer(d, unitQuadVertices(), rhi::BufferUsage::Static);
    if (cubeMesh.id == 0 || sphereMesh.id == 0 || softSphereMesh.id == 0 || quadMesh.id == 0 || !initGunMeshes())
        return false;
    // The result is only recorded, so one bad picture doesn't make init fail.
    for (size_t i = 0; i < mobTextures.size(); ++i)
        mobTextureLoaded[i] = loadMobTexture(i);
    for (int i = 0; i < 2; ++i) {
        // Copies the first two descriptions, opaque with and without culling, so those must stay
        // at the front of descs.
        rhi::PipelineDesc plain = descs[i];
        plain.defines = {"PLAIN"};
        heldPipelines[i] = d.createPipeline(plain);
    }
    return true;
}

bool MobRenderer::loadMobTextureFile(rhi::Device& device, Texture& texture, const std::string& path, bool nearest)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder return RGBA whatever the file holds; channels only reports
    // what was in the file.
    uint8_t* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr || w <= 0 || h <= 0) {
        if (pixels != nullptr)
            stbi_image_free(pixels);
        // The build makes every mob picture, so a missing one is worth a line too.
        std::fprintf(stderr, "[warn]  failed to load mob texture %s\n", path.c_str());
        return false;
    }
    texture.create2D(device, w, h, pixels, nearest);
    stbi_image_free(pixels);
    return texture.handle.id != 0;
}

bool MobRenderer::loadMobTexture(size_t index)
{
    return loadMobTextureFile(*device, mobTextures[index], paths::assetPath(kMobTextureFiles[index].path),
                              kMobTextureFiles[index].nearest);
}

// Joins the paths of unloaded slots with commas; the result is empty when all are loaded.
std::string MobRenderer::missingTextureNames() const
{
    std::string names;
    for (size_t i = 0; i < mobTextureLoaded.size(); ++i) {
        if (mobTextureLoaded[i])
            continue;
        if (!names.empty())
            names += ", ";
        names += kMobTextureFiles[i].path;
    }
    return names;
}

void MobRenderer::reloadTextures()
{
    if (device == nullptr)
        return;
    // A failed load doesn't clear the flag. When the file can't be read the loader returns before
    // touching the texture, so a slot loaded earlier goes on showing its old picture.
    for (size_t i = 0; i < mobTextures.size(); ++i)
        if (loadMobTexture(i))
            mobTextureLoaded[i] = true;
}

void MobRenderer::resetMaterial(rhi::CommandEncoder& encoder)
{
    encoder.setUniformInt("uMaterial", 0);
    encoder.setUniformVec4("uMatParams", glm::vec4(0.0f));
    encoder.setUniformVec4("uEmissive", glm::vec4(0.0f));
    encoder.setUniformVec3("uEye", glm::vec3(0.0f));
}

glm::vec3 MobRenderer::eyeFromViewProj(const glm::mat4& viewProj, const glm::vec3& fallback)
{
    // The eye is the point a perspective matrix sends to clip x, y and w of zero, so the inverse
    // of (0, 0, 1, 0) gives it up to a factor that dividing by w removes. An orthographic matrix
    // has no such point: w comes out near zero and the fallback is used.
    const glm::vec4 c = glm::inverse(viewProj) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    if (std::fabs(c.w) < 1e-7f)
        return fallback;
    const glm::vec3 p = glm::vec3(c) / c.w;
    // A matrix that can't be inverted yields infinities or NaN, which must not reach the uniforms.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return fallback;
    return p;
}

bool MobRenderer::hasProceduralModel(EntityType type)
{
    // Slime bodies count even without a part list, because drawBoxMob builds theirs from the
    // entity's height.
    return (mobDef(type).drawing.flags & MobLookFlag::SlimeBody) != 0 || !partsFor(type, 0).empty();
}

MobRenderer::ModelMetrics MobRenderer::modelMetrics(EntityType type)
{
    ModelMetrics m;
    const std::vector<Part>& parts = partsFor(type, 0);
    m.parts = static_cast<int>(parts.size());
    // A kind without parts returns here, before the huge starting bounds below could turn into a
    // nonsense extent.
    if (parts.empty())
        return m;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Part& p : parts) {
        m.eyes += p.eye != 0;
        m.feet += p.foot != 0;
        m.headParts += p.head != 0;
        m.arms += p.role == PartRole::Arm;
        const float values[9] = {p.center.x, p.center.y, p.center.z, p.size.x, p.size.y,
                                 p.size.z,   p.pitch,    p.yaw,      p.roll};
        // Once a value fails, finite stays false for the whole model.
        for (float v : values)
            m.finite = m.finite && std::isfinite(v);
        m.finite = m.finite && p.size.x > 0.0f && p.size.y > 0.0f && p.size.z > 0.0f;
        const glm::mat4 r = partRotation(p);
        for (int a = 0; a < 3; ++a) {
            float half = 0.0f;
            // Half the width of a turned box along axis a is the sum of its half sizes, each
            // weighted by how far that side points along a. A box 2 wide and 1 high, rolled by 90
            // degrees, measures 0.5 and 1 from its centre. glm stores columns first, hence
            // r[b][a].
            for (int b = 0; b < 3; ++b)
                half += 0.5f * std::fabs(r[b][a]) * p.size[b];
            lo[a] = std::min(lo[a], p.center[a] - half);
            hi[a] = std::max(hi[a], p.center[a] + half);
        }
    }
    m.extent = hi - lo;
    return m;
}

bool MobRenderer::showsEquipment(EntityType type)
{
    // One arm part in variant 0 is enough, and the answer then holds for the whole kind.
    for (const Part& p : partsFor(type, 0))
        if (p.role == PartRole::Arm)
            return true;
    return false;
}

glm::vec3 MobRenderer::armorTint(uint16_t item)
{
    static const glm::vec3 kArmorTints[4] = {
        {0.46f, 0.30f, 0.17f}, {0.74f, 0.76f, 0.80f}, {0.42f, 0.86f, 0.84f}, {0.92f, 0.78f, 0.24f}};
    return kArmorTints[armorTintIndex(item)];
}

int MobRenderer::armorTintIndex(uint16_t item)
{
    const uint16_t icon = ItemRegistry::get(item).icon;
    // Icons 117 to 132 repeat in groups of four: 117 gives 0, 118 gives 1 and 132 gives 3. Any
    // other icon gives 1, so the result stays inside the four tints.
    return icon >= 117 && icon <= 132 ? (icon - 1) % 4 : 1;
}

} // namespace tevak2
