/*
 * Gathers the dynamic lights for one rendered view, then draws blob shadows and bullet-hole decals
 * for it. Both entry points take the same context and frame and share the choice of entity list.
 * Lights are only added to the frame's set here, while shadows and decals are also drawn, each as
 * its own begin, add, draw batch. Most context pointers are optional and a null one skips its
 * part, but the player must be set.
 */
#include "session/view/WorldPass.h"

#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/BulletHoles.h"
#include "game/portalguns/PortalGun.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/InterpBuffer.h"
#include "entity/Player.h"
#include "render/BlobShadowRenderer.h"
#include "render/DecalRenderer.h"
#include "inventory/Inventory.h"
#include "settings/Settings.h"
#include "dimension/Dimension.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr uint16_t kTorch = 25;
constexpr uint16_t kLitTorch = 55;
constexpr uint16_t kCervicalDislocator = 974;

bool isTorch(uint16_t item)
{
    return item == kTorch || item == kLitTorch;
}

// A client's own entity list stands in only while the view is in the same dimension. For a view
// into another dimension a client falls back to the frame's entity manager, and null means there
// is nothing to walk.
const std::vector<Entity>* entityList(const WorldPassContext& ctx, const WorldPassFrame& f)
{
    if (ctx.client != nullptr && f.sameDim)
        return &ctx.client->entities;
    return f.entities != nullptr ? &f.entities->entities() : nullptr;
}

const std::vector<net::RemotePlayer>* remotePlayers(const WorldPassContext& ctx)
{
    // The host's list wins if both pointers are set; with neither, there are no remote players to
    // light.
    if (ctx.host != nullptr)
        return &ctx.host->remotePlayers;
    if (ctx.client != nullptr)
        return &ctx.client->remotePlayers;
    return nullptr;
}

void heldTorch(WorldPassContext& ctx, WorldPassFrame& f)
{
    if (ctx.inventory == nullptr)
        return;
    Inventory& inv = *ctx.inventory;
    const uint16_t main = inv.slot(std::clamp(inv.selectedHotbar(), 0, 8)).id;
    // 0xFFFF matches neither torch id, so while item 974 is in the main hand an offhand torch
    // gives no light.
    const uint16_t off = main == kCervicalDislocator ? uint16_t{0xFFFF} : inv.usableOffhand().id;
    if (!isTorch(main) && !isTorch(off))
        return;
    const Player& p = *ctx.player;
    // One light is added even with a torch in both hands, and the offhand then decides the side:
    // -0.34 along the camera's right vector puts it on the left.
    const float side = isTorch(off) ? -0.34f : 0.34f;
    const glm::vec3 pos =
        p.eyePos() + p.camera.front() * 0.5f + p.camera.right() * side + glm::vec3(0.0f, -0.35f, 0.0f);
    f.lights.add(pos, 11.0f, {1.0f, 0.72f, 0.36f}, 1.0f, 100.0f);
}

void entityLights(WorldPassContext& ctx, WorldPassFrame& f)
{
    const std::vector<Entity>* list = entityList(ctx, f);
    if (list == nullptr)
        return;
    for (const Entity& e : *list) {
        if (!e.alive)
            continue;
        DynamicLightSpec spec;
        spec.radius = 0.0f;
        spec.color = glm::vec3(1.0f);
        spec.intensity = 1.0f;
        // The torch branch is reached only when the type and variant have no light of their own.
        // Burning is tested separately below, so a burning entity can add two lights.
        if (dynamicLightForEntity(e.type, e.variant, spec)) {
            const float bias = static_cast<int>(e.type) == 31 ? 18.0f : 0.0f;
            f.lights.add(e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f), spec.radius, spec.color, spec.intensity,
                         bias);
        } else if (e.type == EntityType::DroppedItem && isTorch(e.itemId)) {
            f.lights.add(e.pos + glm::vec3(0.0f, 0.25f, 0.0f), 8.0f, {1.0f, 0.7f, 0.34f}, 0.8f, 4.0f);
        }
        if (e.burnTime > 0.0f)
            f.lights.add(e.pos + glm::vec3(0.0f, e.size.y * 0.55f, 0.0f), 6.5f, {1.0f, 0.3f, 0.05f}, 0.72f, 8.0f);
    }
}

void remoteLights(WorldPassContext& ctx, WorldPassFrame& f)
{
    const std::vector<net::RemotePlayer>* players = remotePlayers(ctx);
    if (players == nullptr)
        return;
    for (const net::RemotePlayer& r : *players) {
        // The dimension id is narrowed to a byte to match the player's field, so ids must stay
        // below 256 to remain distinct.
        if (r.dim != static_cast<uint8_t>(f.renderId))
            continue;
        glm::vec3 pos = r.pos;
        float yaw = r.yaw;
        // The last received position is the starting value and is used as it stands when there is
        // no interpolation buffer.
        if (ctx.interp != nullptr)
            ctx.interp->sample(r.id, ctx.gameClock, pos, yaw);
        if (isTorch(r.heldItem))
            f.lights.add(pos + glm::vec3(0.0f, 1.35f, 0.0f), 10.0f, {1.0f, 0.7f, 0.34f}, 0.9f, 25.0f);
        if ((r.flags & 2) != 0)
            f.lights.add(pos + glm::vec3(0.0f, 0.9f, 0.0f), 6.5f, {1.0f, 0.3f, 0.05f}, 0.72f, 9.0f);
    }
}

void portalLights(WorldPassContext& ctx, WorldPassFrame& f)
{
    if (ctx.portalGun == nullptr)
        return;
    const int id = static_cast<int>(f.renderId);
    // Without an instance callback the instance is 0, so only openings whose address is 0 can
    // match.
    const uint32_t instance = ctx.instanceOf ? ctx.instanceOf(*f.renderDim) : 0u;
    static const glm::vec3 kColours[2] = {{0.3f, 0.68f, 1.0f}, {1.0f, 0.56f, 0.12f}};
    for (const PortalPair& pair : ctx.portalGun->pairs) {
        for (int side = 0; side < 2; ++side) {
            const PortalOpening& o = pair.p[side];
            if (!o.open || o.dim != id || o.address != instance)
                continue;
            // The offset along the normal lifts the light off the portal's surface. Intensity
            // follows the opening animation: openT 0.5 gives 0.425.
            f.lights.add(o.center + o.normal * 0.55f, 9.5f, kColours[side], o.openT * 0.85f, 40.0f);
        }
    }
}

} // namespace

void collectDynamicLights(WorldPassContext& ctx, WorldPassFrame& f)
{
    // The set is begun and limited before the fullbright exit, so that path still begins it for
    // this eye and adds nothing.
    f.lights.begin(f.eye);
    f.lights.setLimit(ctx.settings != nullptr ? ctx.settings->maxDynLights : DynamicLightSet::MaxLights);
    if (ctx.player->fullbright)
        return;
    heldTorch(ctx, f);
    entityLights(ctx, f);
    remoteLights(ctx, f);
    portalLights(ctx, f);
    if (ctx.bus != nullptr && ctx.bus->driving && static_cast<int>(f.renderId) == 0) {
        const float yaw = glm::radians(ctx.bus->yaw);
        // Yaw is in degrees and turns in the XZ plane: 0 puts the light 4.8 units along +X, 90
        // puts it along +Z.
        f.lights.add(ctx.bus->pos + glm::vec3(std::cos(yaw) * 4.8f, 0.9f, std::sin(yaw) * 4.8f), 8.0f,
                     {0.72f, 0.86f, 1.0f}, 0.55f, 0.0f);
    }
}

namespace {

// The kinds that cast no blob shadow: projectiles, drops, orbs, a chamber prop and primed TNT.
bool castsBlobShadow(EntityType type)
{
    // These are raw enum values, so renumbering EntityType means updating this list and the check
    // for 31 in entityLights.
    switch (static_cast<int>(type)) {
    case 29: case 30: case 31: case 33: case 34: case 153: case 156:
        return false;
    default:
        return true;
    }
}

} // namespace

void drawBlobShadowsAndDecals(WorldPassContext& ctx, WorldPassFrame& f)
{
    const Player& p = *ctx.player;
    const glm::vec3 eye = p.eyePos();
    if (ctx.blobShadows != nullptr && ctx.settings != nullptr && ctx.settings->blobShadows) {
        BlobShadowRenderer& shadows = *ctx.blobShadows;
        shadows.begin();
        const float reach = static_cast<float>(ctx.settings->entityRenderDist);
        if (const std::vector<Entity>* list = entityList(ctx, f)) {
            for (const Entity& e : *list) {
                if (!e.alive || !castsBlobShadow(e.type))
                    continue;
                const glm::vec3 d = e.pos - eye;
                // Squared lengths are compared to avoid a square root; an entity exactly at the
                // reach still gets a shadow.
                if (glm::dot(d, d) > reach * reach)
                    continue;
                // The wider horizontal side sets the size: a 0.6 by 1.0 footprint gives 0.85.
                shadows.add(*f.world, e.pos, std::max(e.size.x, e.size.z) * 0.85f);
            }
        }
        if (f.bodyVisible)
            shadows.add(*f.world, p.pos, 0.55f);
        shadows.draw(f.vp);
    }
    // Bullet holes are drawn only for the same dimension, whereas the shadows above are drawn for
    // other dimensions too.
    if (!f.sameDim || ctx.decals == nullptr || ctx.bulletHoles == nullptr || ctx.bulletHoles->holes().empty())
        return;
    DecalRenderer& decals = *ctx.decals;
    decals.begin();
    for (const BulletHole& h : ctx.bulletHoles->holes()) {
        const glm::vec3 d = h.pos - eye;
        // 9216 is 96 squared, so holes more than 96 units from the player's eye are left out.
        if (glm::dot(d, d) <= 9216.0f)
            decals.add(h.pos, h.normal, h.size, BulletHoles::fade(h) * 0.95f);
    }
    decals.draw(f.vp);
}

} // namespace tevak2
