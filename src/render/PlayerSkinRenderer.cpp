/*
 * Builds the skin meshes and owns the renderer's GPU resources and skins. init creates the
 * pipelines, meshes and built-in textures; setActiveSkin and setRemoteSkin then replace or add
 * textures, and resolve picks one for a drawing call. The active and default hashes are stored
 * beside their skins, and resolve compares against them before it searches the remote skins. Those
 * are held in a map with a queue of arrival order, and the two have to be changed together.
 */
#include "render/PlayerSkinRenderer.h"

#include "render/PlayerSkinMesh.h"
#include "render/rhi/Rhi.h"
#include "util/Paths.h"

#include <glm/vec3.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

// Turns four corners into two triangles that share the diagonal from 0 to 2, and texture pixels
// into fractions of the 64-pixel skin. renderRagdoll picks corners out of this order by index, so
// a change here has to be made there too.
void skinQuad(std::vector<SkinVertex>& out, const glm::vec3 (&p)[4], const float (&uv)[4][2], float shade)
{
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({p[i].x, p[i].y, p[i].z, uv[i][0] / 64.0f, uv[i][1] / 64.0f, shade});
}

rhi::PipelineDesc skinPipeline(bool translucent, bool plain = false)
{
    rhi::PipelineDesc d;
    if (plain)
        d.defines = {"PLAIN", "SKIN"};
    d.name = "entity";
    // Three position floats, two texture floats and one shade float make 24 bytes, with offsets 0,
    // 12 and 20.
    d.stride = 24;
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0}, {1, 2, rhi::AttribFormat::Float, 12},
                    {2, 1, rhi::AttribFormat::Float, 20}};
    d.blend = translucent ? rhi::BlendMode::Alpha : rhi::BlendMode::Opaque;
    d.depth = translucent ? rhi::DepthMode::TestNoWrite : rhi::DepthMode::TestWrite;
    d.cull = rhi::CullMode::Back;
    return d;
}

struct PropBox {
    glm::vec3 scale, offset;
};

const PropBox kPropBoxes[4] = {{{0.088f, 0.088f, 0.36f}, {0, 0, -0.18f}},
                               {{0.072f, 0.056f, 0.072f}, {-0.046f, -0.016f, 0.024f}},
                               {{0.072f, 0.056f, 0.072f}, {0.046f, -0.016f, 0.024f}},
                               {{0.12f, 0.12f, 0.12f}, {0, 0, -0.4f}}};

rhi::BufferHandle skinBuffer(rhi::Device& d, const std::vector<SkinVertex>& v, rhi::BufferUsage usage)
{
    return d.createBuffer(rhi::BufferKind::Vertex, usage, v.size() * sizeof(SkinVertex), v.data());
}

} // namespace

// Unfolds the box as a strip 2 * (d + w) pixels wide and d + h high. For the head at (0, 0) with 8
// x 8 x 8 pixels, the +z face covers u 8 to 16 and v 8 to 16, and the -z face u 24 to 32. Corners
// run counter-clockwise seen from outside, which back-face culling needs to be the same on all six
// faces. The last argument is a fixed shade, brightest on top.
void addCuboid(std::vector<SkinVertex>& out, float u, float v, float w, float h, float d)
{
    const float m = -0.5f, p = 0.5f;
    skinQuad(out, {{m, m, p}, {p, m, p}, {p, p, p}, {m, p, p}},
             {{u + d, v + d + h}, {u + d + w, v + d + h}, {u + d + w, v + d}, {u + d, v + d}}, 0.88f);
    skinQuad(out, {{p, m, m}, {m, m, m}, {m, p, m}, {p, p, m}},
             {{u + 2 * d + w, v + d + h}, {u + 2 * d + 2 * w, v + d + h}, {u + 2 * d + 2 * w, v + d},
              {u + 2 * d + w, v + d}},
             0.82f);
    skinQuad(out, {{p, m, p}, {p, m, m}, {p, p, m}, {p, p, p}},
             {{u + d + w, v + d + h}, {u + 2 * d + w, v + d + h}, {u + 2 * d + w, v + d}, {u + d + w, v + d}}, 0.72f);
    skinQuad(out, {{m, m, m}, {m, m, p}, {m, p, p}, {m, p, m}},
             {{u, v + d + h}, {u + d, v + d + h}, {u + d, v + d}, {u, v + d}}, 0.72f);
    skinQuad(out, {{m, p, p}, {p, p, p}, {p, p, m}, {m, p, m}},
             {{u + d, v + d}, {u + d + w, v + d}, {u + d + w, v}, {u + d, v}}, 1.0f);
    skinQuad(out, {{m, m, m}, {p, m, m}, {p, m, p}, {m, m, p}},
             {{u + d + w, v + d}, {u + d + 2 * w, v + d}, {u + d + 2 * w, v}, {u + d + w, v}}, 0.55f);
}

std::vector<SkinVertex> buildSkinMesh(bool slim)
{
    const float a = slim ? 3.0f : 4.0f;
    std::vector<SkinVertex> out;
    out.reserve(432);
    // Each row holds u, v, w, h and d. Rows 0 to 5 are the body parts and row k + 6 is the overlay
    // of part k; the draw offsets depend on this order.
    const float parts[12][5] = {{0, 0, 8, 8, 8},   {16, 16, 8, 12, 4}, {40, 16, a, 12, 4}, {32, 48, a, 12, 4},
                                {0, 16, 4, 12, 4}, {16, 48, 4, 12, 4}, {32, 0, 8, 8, 8},   {16, 32, 8, 12, 4},
                                {40, 32, a, 12, 4}, {48, 48, a, 12, 4}, {0, 32, 4, 12, 4}, {0, 48, 4, 12, 4}};
    for (const auto& p : parts)
        addCuboid(out, p[0], p[1], p[2], p[3], p[4]);
    return out;
}

PlayerSkinRenderer::~PlayerSkinRenderer()
{
    // The device stays null if init was never called. Otherwise it has to outlive this object,
    // since the buffers and pipelines are released through it.
    if (device != nullptr) {
        for (rhi::BufferHandle b : {classicMesh, slimMesh, propMesh, softBuffer})
            if (b.id != 0)
                device->destroyBuffer(b);
        for (rhi::PipelineHandle p : {opaquePipeline, translucentPipeline, armPipelines[0], armPipelines[1]})
            if (p.id != 0)
                device->destroyPipeline(p);
    }
    remoteOrder.clear();
    remoteSkins.clear();
}

bool PlayerSkinRenderer::init(rhi::Device& d)
{
    device = &d;
    opaquePipeline = d.createPipeline(skinPipeline(false));
    translucentPipeline = d.createPipeline(skinPipeline(true));
    if (opaquePipeline.id == 0 || translucentPipeline.id == 0)
        return false;
    // A failure here does not stop init, unlike one in the two pipelines above.
    armPipelines[0] = d.createPipeline(skinPipeline(false, true));
    armPipelines[1] = d.createPipeline(skinPipeline(true, true));
    softBuffer = d.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 24, nullptr);
    classicMesh = skinBuffer(d, buildSkinMesh(false), rhi::BufferUsage::Static);
    slimMesh = skinBuffer(d, buildSkinMesh(true), rhi::BufferUsage::Static);
    std::vector<SkinVertex> prop;
    for (const PropBox& b : kPropBoxes) {
        const size_t first = prop.size();
        addCuboid(prop, 0, 0, 8, 8, 8);
        // Starts at first so that boxes already placed are not scaled and moved again.
        for (size_t i = first; i < prop.size(); ++i) {
            prop[i].x = b.scale.x * prop[i].x + b.offset.x;
            prop[i].y = b.scale.y * prop[i].y + b.offset.y;
            prop[i].z = b.scale.z * prop[i].z + b.offset.z;
        }
    }
    propVertexCount = static_cast<uint32_t>(prop.size());
    propMesh = skinBuffer(d, prop, rhi::BufferUsage::Static);
    // If a mesh failed, the textures are not created either, and the check at the end then reports
    // the failure.
    if (classicMesh.id != 0 && slimMesh.id != 0) {
        defaults = PlayerSkin::makeDefault();
        active = defaults;
        defaultHash = activeHash = defaults.hash();
        defaultTexture.create2D(d, PlayerSkin::kSize, PlayerSkin::kSize, defaults.pixels.data(), true);
        activeTexture.create2D(d, PlayerSkin::kSize, PlayerSkin::kSize, active.pixels.data(), true);
        std::string error;
        // The alternate skin is optional: if it does not load, init can still succeed and
        // renderZuvovozWorld uses the default skin.
        if (PlayerSkin::loadPng(paths::assetPath("img/mobs/zuvovoz_skin.png"), alternate, &error)) {
            alternateTexture.create2D(d, PlayerSkin::kSize, PlayerSkin::kSize, alternate.pixels.data(), true);
            alternateLoaded = true;
        }
    }
    return defaultTexture.handle.id != 0 && activeTexture.handle.id != 0;
}

// Skin, hash and texture change together, because resolve matches on the hash and hands out the
// texture. A skin set before init is replaced there by the default one.
void PlayerSkinRenderer::setActiveSkin(const PlayerSkin& skin)
{
    active = skin;
    activeHash = active.hash();
    if (device != nullptr)
        activeTexture.create2D(*device, PlayerSkin::kSize, PlayerSkin::kSize, active.pixels.data(), true);
}

void PlayerSkinRenderer::setRemoteSkin(const SkinHash& hash, const PlayerSkin& skin)
{
    // resolve answers these two hashes from its own textures, so a stored copy would just take up
    // a place.
    if (device == nullptr || hash == activeHash || hash == defaultHash)
        return;
    Texture texture;
    texture.create2D(*device, PlayerSkin::kSize, PlayerSkin::kSize, skin.pixels.data(), true);
    // Checked before the map is touched, so a failed upload neither evicts a skin nor replaces a
    // working one.
    if (texture.handle.id == 0)
        return;
    // A known hash keeps its place in the queue and just gets the new texture. A new one goes to
    // the back; with 96 held, the 97th pushes out the one that arrived first, however recently it
    // was drawn.
    if (remoteSkins.find(hash) == remoteSkins.end()) {
        remoteOrder.push_back(hash);
        while (remoteOrder.size() > kMaxRemoteSkins) {
            remoteSkins.erase(remoteOrder.front());
            remoteOrder.pop_front();
        }
    }
    remoteSkins[hash] = std::move(texture);
}

void PlayerSkinRenderer::clearRemoteSkins()
{
    remoteSkins.clear();
    remoteOrder.clear();
}

// A null hash gives the active skin with its own model, while a match with the active hash uses
// the caller's model. The returned pointer refers to a member or a map entry, so a remote one is
// valid until that skin is evicted, replaced by a clear or the renderer ends.
PlayerSkinRenderer::ResolvedSkin PlayerSkinRenderer::resolve(const SkinHash* hash, PlayerSkin::Model model) const
{
    if (hash == nullptr)
        return {&activeTexture, active.model};
    if (*hash == activeHash)
        return {&activeTexture, model};
    const bool zero = std::all_of(hash->begin(), hash->end(), [](uint8_t b) { return b == 0; });
    if (!zero && *hash != defaultHash)
        if (auto it = remoteSkins.find(*hash); it != remoteSkins.end())
            return {&it->second, model};
    // Reached also for a hash whose skin has not been stored yet. The default's own model is
    // returned, because the requested arm width may not fit its pixels.
    return {&defaultTexture, defaults.model};
}

} // namespace tevak2
