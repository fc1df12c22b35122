/*
 * Draws entities that are not jointed mobs: projectiles, balls, dropped items and primed charges.
 * drawLooseEntity routes by the numeric entity type, and the chosen method sets uniforms on the
 * encoder held by the pass frame. The methods share that encoder's state, so an unlit cube mesh
 * with texturing off is the common ground: those that bind another mesh bind the cube again before
 * they return. Soft balls are the costliest case, since their triangles are deformed on the CPU
 * and uploaded for each draw.
 */
#include "render/MobRenderPassFrame.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "render/SoftbodyTriangle.h"
#include "render/rhi/Rhi.h"
#include "softbody/SoftbodyLattice.h"
#include "world/machines/VoroRadeveve.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The size scales the cube along its own axes, so one mesh serves as bolt, disc or block.
struct ShotLook {
    glm::vec3 size;
    int pattern;
    glm::vec3 accent;
    glm::vec3 color;
};

// Type 31 and type 29 return early with looks of their own, so of the types drawProjectile handles
// only type 30 reaches the switch. A variant listed there means nothing for the other two.
ShotLook projectileLook(int type, int v)
{
    if (type == 31) {
        if (v >= 10 && v <= 19) {
            // Variants 10 to 19 map to sky colours 0 to 9, so variant 13 takes colour 3. Variant
            // 10 alone is a tall box, and the accent is the same colour at 72 percent.
            const glm::vec3 jade = VoroRadeveve::skyColor(v - 10);
            return {v == 10 ? glm::vec3(0.24f, 0.62f, 0.24f) : glm::vec3(0.4f), 7, 0.72f * jade, jade};
        }
        return {glm::vec3(0.4f), 7, {0.9f, 0.18f, 0.05f}, {1.0f, 0.55f, 0.1f}};
    }
    if (type == 29) {
        if (v == 4)
            return {{0.42f, 0.11f, 0.11f}, 0, {0.82f, 1.0f, 1.0f}, {0.32f, 0.88f, 1.0f}};
        if (v == 2)
            return {{0.5f, 0.08f, 0.08f}, 0, {0.35f, 0.95f, 1.0f}, {0.22f, 0.78f, 1.0f}};
        return {{0.5f, 0.08f, 0.08f}, 0, {0.16f, 0.12f, 0.08f}, {0.3f, 0.25f, 0.2f}};
    }
    switch (v) {
    case 3: return {glm::vec3(0.3f), 5, {0.28f, 0.7f, 1.0f}, {0.38f, 0.08f, 0.78f}};
    case 32: return {{0.24f, 0.035f, 0.24f}, 7, {1.0f, 1.0f, 0.62f}, {1.0f, 0.82f, 0.12f}};
    case 33: return {glm::vec3(0.34f), 7, {0.72f, 0.92f, 1.0f}, {0.22f, 0.62f, 1.0f}};
    case 34:
    case 36: return {{0.48f, 0.07f, 0.48f}, 7, {0.2f, 0.62f, 1.0f}, {0.72f, 0.76f, 0.82f}};
    case 37: return {{0.24f, 0.34f, 0.24f}, 7, {0.78f, 1.0f, 0.82f}, {0.2f, 1.0f, 0.32f}};
    case 39: return {{0.22f, 0.22f, 0.62f}, 7, {1.0f, 0.86f, 0.22f}, {1.0f, 0.42f, 0.08f}};
    case 40: return {glm::vec3(0.46f), 7, {1.0f, 0.86f, 0.22f}, {1.0f, 0.42f, 0.08f}};
    case 41: return {glm::vec3(0.16f), 7, {1.0f, 0.18f, 0.06f}, {0.12f, 0.06f, 0.03f}};
    case 42: return {glm::vec3(0.22f), 7, {1.0f, 0.82f, 0.16f}, {1.0f, 0.3f, 0.04f}};
    case 35:
    case 38: return {glm::vec3(0.22f), 7, {0.2f, 0.62f, 1.0f}, {0.72f, 0.76f, 0.82f}};
    default: return {glm::vec3(0.22f), 0, {0.34f, 0.34f, 0.36f}, {0.56f, 0.55f, 0.52f}};
    }
}

// The angle is in radians and the axis must have unit length; the constant axes passed in this
// file do.
glm::quat rollOf(float angle, const glm::vec3& axis)
{
    return glm::angleAxis(angle, axis);
}

// Same lookup as MobRenderer::itemIconTile. Change both together, or a dropped item and a held one
// will show different fallback icons.
uint16_t iconTile(uint16_t item)
{
    const ItemDef& def = ItemRegistry::get(item);
    if (def.isBlock && def.blockId != BlockId::Air)
        return BlockRegistry::get(def.blockId).tiles[3];
    return def.icon;
}

} // namespace

// The last branch takes every type not matched above, so a new loose type needs its own test here
// or it is drawn as a primed charge.
void MobRenderer::drawLooseEntity(PassFrame& f, const Entity& e)
{
    const int t = static_cast<int>(e.type);
    if (t >= 29 && t <= 31)
        drawProjectile(f, e);
    else if (t == 32 || t == 129)
        drawBall(f, e);
    else if (t == 33)
        drawDroppedItem(f, e);
    else
        drawPrimedCharge(f, e);
}

// Draws 36 vertices without binding a buffer, so it relies on the cube mesh being bound already.
void MobRenderer::drawProjectile(PassFrame& f, const Entity& e)
{
    rhi::CommandEncoder& enc = *f.enc;
    const int t = static_cast<int>(e.type);
    const int v = e.variant;
    // This pair is left undrawn, and the return comes before any uniform changes.
    if (t == 30 && v == 9)
        return;
    enc.setUniformInt("uTextured", 0);
    const glm::mat4 P = glm::rotate(glm::translate(glm::mat4(1.0f), e.pos), glm::radians(-e.yaw), glm::vec3(0, 1, 0));
    if (t == 31 && v == 1) {
        enc.setUniformInt("uPattern", 7);
        // Five boxes form a wriggling chain. Each is 0.48 long and sits 0.22 behind the one
        // before, so they overlap; the offset to alternate sides gives the zigzag, and the index
        // shifts the sine so the wave travels.
        for (int j = 0; j < 5; ++j) {
            const bool even = j % 2 == 0;
            enc.setUniformVec3("uAccent", even ? glm::vec3(1.0f, 0.82f, 0.08f) : glm::vec3(1.0f, 0.22f, 0.08f));
            enc.setUniformVec4("uColor", even ? glm::vec4(0.98f, 0.72f, 0.04f, 1) : glm::vec4(0.9f, 0.04f, 0.02f, 1));
            const glm::vec3 off(even ? -0.07f : 0.07f, 0.02f * std::sin(14.0f * e.age + static_cast<float>(j)),
                                -0.22f * static_cast<float>(j));
            enc.setUniformMat4("uModel", glm::scale(glm::translate(P, off), glm::vec3(0.16f, 0.12f, 0.48f)));
            enc.draw(36, 0);
        }
        return;
    }
    const ShotLook look = projectileLook(t, v);
    // The spin is added after the yaw, about the projectile's own y axis, which is the thin axis
    // of these flat discs.
    glm::mat4 m = P;
    if (t == 30 && (v == 32 || v == 34 || v == 36))
        m = glm::rotate(m, 15.0f * f.view.time, glm::vec3(0, 1, 0));
    enc.setUniformInt("uPattern", look.pattern);
    enc.setUniformVec3("uAccent", look.accent);
    enc.setUniformVec4("uColor", glm::vec4(look.color, 1.0f));
    enc.setUniformMat4("uModel", glm::scale(m, look.size));
    enc.draw(36, 0);
}

void MobRenderer::drawBall(PassFrame& f, const Entity& e)
{
    rhi::CommandEncoder& enc = *f.enc;
    const bool soft = static_cast<int>(e.type) == 129;
    // The position marks the bottom of the ball, so the centre is half its height above it.
    const glm::vec3 centre = e.pos + glm::vec3(0, e.size.y / 2.0f, 0);
    const glm::quat softRoll = rollOf(e.animPhase, {0.70982814f, 0.35491407f, 0.6084242f});
    const SoftbodyLattice* lattice = nullptr;
    if (soft) {
        lattice = findSoftbodyBallLattice(e.netId);
        if (lattice == nullptr || !lattice->ready()) {
            thread_local SoftbodyLattice preview;
            const glm::vec3 size = mobDef(e.type).size * softbodyMeshProfile().scale;
            preview.resetShape(centre, size, softRoll, e.variant & 7);
            lattice = preview.ready() ? &preview : nullptr;
        }
    }
    enc.setUniformInt("uTextured", 0);
    if (soft && lattice != nullptr && softSphereMesh.id != 0 && !sphereVertices.empty()) {
        // Keeps its capacity between balls to avoid repeated allocation, and so must be cleared
        // before use.
        thread_local std::vector<SoftbodyVertex> deformed;
        deformed.clear();
        const glm::vec3 c = lattice->center();
        // The variant packs two things: the low three bits pick shape and colour, and values from
        // 128 up turn on fuzz. Variant 131 is therefore fuzzy with index 3.
        const bool fuzzy = softbodyTune().fuzzy || e.variant >= 128;
        const std::vector<glm::vec3>& own = lattice->surface();
        // The shared sphere stores six floats per vertex, or 18 per triangle, of which the first
        // three are read as position. A lattice surface holds plain points, three per triangle.
        const size_t tris = own.empty() ? sphereVertices.size() / 18 : own.size() / 3;
        for (size_t j = 0; j < tris; ++j) {
            glm::vec3 q[3];
            for (size_t k = 0; k < 3; ++k) {
                const glm::vec3 rest = own.empty() ? glm::vec3(sphereVertices[(j * 3 + k) * 6],
                                                               sphereVertices[(j * 3 + k) * 6 + 1],
                                                               sphereVertices[(j * 3 + k) * 6 + 2])
                                                   : own[j * 3 + k];
                // Taking off the centre keeps the vertices local; the model matrix below adds it
                // back.
                q[k] = lattice->deformPoint(rest) - c;
            }
            // The seed depends only on the entity id and triangle index, so the same triangle gets
            // the same seed in each frame.
            softbodyTriangle(deformed, q[0], q[1], q[2], {}, {}, {}, fuzzy,
                             e.netId * 997u + static_cast<uint32_t>(j));
        }
        device->updateBuffer(softSphereMesh, deformed.data(), deformed.size() * sizeof(SoftbodyVertex));
        enc.bindVertexBuffer(softSphereMesh);
        static constexpr glm::vec3 colors[8] = {{0.38f, 0.86f, 0.92f}, {0.15f, 0.85f, 1.0f}, {1.0f, 0.8f, 0.22f},
                                                {0.74f, 0.42f, 1.0f},  {0.4f, 0.92f, 0.57f}, {1.0f, 0.35f, 0.5f},
                                                {0.32f, 0.48f, 1.0f},  {1.0f, 0.57f, 0.23f}};
        const glm::vec3 k = colors[e.variant & 7];
        enc.setUniformInt("uPattern", fuzzy ? 0 : 6);
        // Halfway between the ball colour and white: a channel of 0.38 becomes 0.69.
        enc.setUniformVec3("uAccent", 0.5f * k + glm::vec3(0.5f));
        enc.setUniformVec4("uColor", glm::vec4(k, 1.0f));
        enc.setUniformMat4("uModel", glm::translate(glm::mat4(1.0f), c));
        enc.draw(static_cast<uint32_t>(deformed.size()), 0);
        enc.bindVertexBuffer(cubeMesh);
        return;
    }
    // glm's quaternion constructor takes w first, so this is the identity. A soft ball that falls
    // through to here is drawn as an unturned sphere, while the other type rolls as a cube.
    const glm::quat q = soft ? glm::quat(1, 0, 0, 0) : rollOf(e.animPhase, {0.43643576f, 0.8728715f, 0.21821788f});
    enc.setUniformMat4("uModel", glm::scale(glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(q), e.size));
    enc.setUniformInt("uPattern", 6);
    if (soft) {
        enc.setUniformVec3("uAccent", {1.0f, 0.66f, 0.92f});
        enc.setUniformVec4("uColor", {0.38f, 0.86f, 0.92f, 0.92f});
        enc.bindVertexBuffer(sphereMesh);
        enc.draw(sphereVertexCount, 0);
    } else {
        enc.setUniformVec3("uAccent", {0.75f, 0.92f, 1.0f});
        enc.setUniformVec4("uColor", {0.2f, 0.42f, 0.95f, 1.0f});
        enc.draw(36, 0);
    }
    enc.bindVertexBuffer(cubeMesh);
}

// Guns, sprites and boxes each use a different mesh, and the lines at the end restore texturing,
// block atlas and cube mesh for all of them.
void MobRenderer::drawDroppedItem(PassFrame& f, const Entity& e)
{
    rhi::CommandEncoder& enc = *f.enc;
    const uint16_t item = e.itemId;
    const float T = f.view.time;
    const ItemGeometry kind = itemGeometry(item);
    if (kind == ItemGeometry::Model) {
        const glm::mat4 model = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1.0f), e.pos + glm::vec3(0, 0.3f, 0)), T, glm::vec3(0, 1, 0)),
            glm::vec3(0.6f));
        // The gun context is shared by the pass, so its light must be set to this entity's value
        // before the model is drawn.
        f.gun.light = f.light;
        drawGunModel(enc, model, item, f.gun, 0.0f, false);
    } else {
        // Age shifts the phase, so items dropped at different times bob out of step. Sprites move
        // between 0.26 and 0.42 above their position, boxes between 0.17 and 0.33.
        const float bob = 0.08f * std::sin(3.0f * T + e.age);
        enc.setUniformInt("uPattern", 0);
        if (kind == ItemGeometry::Sprite) {
            enc.bindVertexBuffer(quadMesh);
            // With atlas pixels a mesh with thickness can be built, so the item may turn freely.
            // Without them the flat quad would vanish edge-on, so it is turned to the camera and
            // rolls in its own plane instead.
            const bool spins = itemAtlasPixels != nullptr;
            const float angle = spins ? 1.5f * T + e.age
                                      : std::atan2(f.view.camera.x - e.pos.x, f.view.camera.z - e.pos.z);
            const float roll = spins ? 0.0f : 0.7f * T;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), e.pos + glm::vec3(0, 0.34f + bob, 0));
            m = glm::scale(glm::rotate(glm::rotate(m, angle, glm::vec3(0, 1, 0)), roll, glm::vec3(0, 0, 1)),
                           glm::vec3(0.44f));
            const bool atlasUsable = itemAtlas != nullptr && itemAtlas->handle.id != 0 && item < 979;
            // The extruded mesh is tried first; if it cannot be drawn, the quad takes over.
            // Texture and layer must switch together, since the item atlas is indexed by item id
            // and the block atlas by tile.
            if (!(atlasUsable && drawExtrudedItem(enc, m, item))) {
                enc.setUniformInt("uTextured", 1);
                enc.bindTexture(0, atlasUsable ? itemAtlas->handle : f.view.blockAtlas->handle, {});
                enc.setUniformFloat("uLayer", static_cast<float>(atlasUsable ? item : iconTile(item)));
                enc.bindVertexBuffer(quadMesh);
                enc.setUniformMat4("uModel", m);
                enc.draw(12, 0);
            }
        } else {
            enc.bindVertexBuffer(cubeMesh);
            const glm::mat4 m = glm::scale(
                glm::rotate(glm::translate(glm::mat4(1.0f), e.pos + glm::vec3(0, 0.25f + bob, 0)), 1.5f * T,
                            glm::vec3(0, 1, 0)),
                glm::vec3(0.3f));
            drawBlockItem(enc, m, ItemRegistry::get(item).blockId, *f.view.blockAtlas, false);
        }
    }
    enc.setUniformInt("uTextured", 0);
    enc.bindTexture(0, f.view.blockAtlas->handle, {});
    enc.bindVertexBuffer(cubeMesh);
}

// Shows a block that flashes faster and then swells as its fuse runs down.
void MobRenderer::drawPrimedCharge(PassFrame& f, const Entity& e)
{
    rhi::CommandEncoder& enc = *f.enc;
    const ItemDef& def = ItemRegistry::get(e.itemId);
    // An item without a real block is shown as block 30.
    const BlockId block = def.isBlock && def.blockId != BlockId::Air ? def.blockId : static_cast<BlockId>(30);
    const float fuse = 0.05f * static_cast<float>(e.variant);
    // The variant counts the fuse in steps of 0.05. At 40 the fuse is 2.0 and the period 0.44; at
    // 4 it is 0.2, and the period is held at the 0.06 minimum.
    const float period = std::clamp(0.22f * fuse, 0.06f, 0.5f);
    // A full cycle is two periods, lit in the first and normal in the second. The id term keeps
    // neighbouring charges from flashing in unison.
    const float phase = std::fmod(static_cast<float>(e.netId % 7) * 0.11f + f.view.time, 2.0f * period);
    const bool lit = phase < period;
    // Swelling starts at a fuse of 0.5 without a jump: 0.2 gives a factor of 1.096 and 0 gives
    // 1.16.
    const float s = e.size.x * (fuse < 0.5f ? 1.0f + 0.32f * (0.5f - fuse) : 1.0f);
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), e.pos + glm::vec3(0, e.size.y / 2.0f, 0)),
                                   glm::vec3(s));
    enc.setUniformInt("uPattern", 0);
    // The flash is 3.2 times the light but never below 1.92, the value at light 0.6, so it still
    // shows in the dark.
    enc.setUniformFloat("uLight", lit ? (f.light < 0.6f ? 1.92f : 3.2f * f.light) : f.light);
    drawBlockItem(enc, m, block, *f.view.blockAtlas, false);
    // Puts the normal light back so that later draws do not inherit the flash.
    enc.setUniformFloat("uLight", f.light);
    enc.setUniformInt("uTextured", 0);
    enc.bindTexture(0, f.view.blockAtlas->handle, {});
    enc.bindVertexBuffer(cubeMesh);
}

} // namespace tevak2
