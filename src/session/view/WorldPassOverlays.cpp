/*
 * Draws the markers and portal surfaces of one world pass: the cross-hair outline first, then a
 * batch of tool and debug boxes, then the portals. The outline goes straight to the selection
 * renderer, while the batch is gathered between beginOverlay and drawOverlay. Portals use a
 * renderer of their own, so they still appear when the selection renderer is null. The frame
 * supplies the world, dimension and matrix, and the context supplies the player, tools and
 * session. While overrideActive is set, the beacon and the Jorv portals are left out.
 */
#include "session/view/WorldPass.h"

#include "block/BlockRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "game/portalguns/JorvPortalShot.h"
#include "game/portalguns/PortalGun.h"
#include "net/Client.h"
#include "net/Host.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "render/PortalRenderer.h"
#include "render/SelectionRenderer.h"
#include "render/Texture.h"
#include "ui/DebugSuite.h"
#include "inventory/Inventory.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"
#include "dimension/Dimension.h"
#include "world/machines/JadeMachines.h"
#include "level/LevelData.h"
#include "world/machines/TechScan.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevak2 {

namespace {

// Compared with the id in the selected hotbar slot; a match on a carvable block switches the
// outline to the carve group.
constexpr uint16_t kChiselItem = 977;
constexpr int kMaxDebugEntities = 256;
constexpr int kMaxPathCells = 256;
constexpr float kBeaconRange = 240.0f;
constexpr float kBeaconHeight = 56.0f;

bool isDim(DimId id, DimId want)
{
    return id == want;
}

// The block under the cross-hair: the chisel's carve group, a carved cell's
// bounds, or the block's outline with its mining crack.
void drawBlockOutline(WorldPassContext& ctx, const WorldPassFrame& f)
{
    // The ray runs from the eye along the camera's front, only as far as the player's reach, so a
    // block beyond reach gets no outline. The context must hold a player once the renderer and the
    // world are there.
    SelectionRenderer* sel = ctx.selection;
    if (sel == nullptr || f.world == nullptr)
        return;
    const Player& player = *ctx.player;
    const RaycastHit hit = raycast(*f.world, player.eyePos(), player.camera.front(), player.reachDistance(), false);
    if (!hit.hit)
        return;
    const glm::ivec3 c = hit.cell;
    const BlockId block = f.world->getBlock(c.x, c.y, c.z);
    // Without an inventory the hand counts as empty, which leads to the ordinary outlines below.
    const uint16_t held = ctx.inventory != nullptr ? ctx.inventory->slot(ctx.inventory->selectedHotbar()).id : ITEM_NONE;
    if (held == kChiselItem && (block == BlockId::ChiseledBlock || Chisel::chiselable(block))) {
        // Only the low two bits of the group size count, as a power of two: 0, 1, 2 and 3 give 1,
        // 2, 4 and 8.
        const Chisel::Target target = Chisel::carveTarget(c, hit.normal, hit.point, 1 << (ctx.chiselGroupSize & 3));
        const AABB box = Chisel::groupBox(target);
        sel->drawAABB(f.vp, box.min, box.max);
        return;
    }
    if (block == BlockId::ChiseledBlock) {
        // The volume's bounds are relative to the cell, so the cell's corner is added to place
        // them in the world. The shared pointer keeps the volume alive while its box is drawn;
        // with no volume nothing is drawn, and the full block outline is skipped either way.
        if (std::shared_ptr<const BitVolume> volume = f.world->chiselAt(c.x, c.y, c.z))
            sel->drawAABB(f.vp, glm::vec3(c) + volume->bounds.min, glm::vec3(c) + volume->bounds.max);
        return;
    }
    sel->drawBlock(f.vp, c, block, f.world->getBlockState(c.x, c.y, c.z));
    const float progress = ctx.controller != nullptr ? ctx.controller->breakProgress : 0.0f;
    // Progress is cut down to a whole crack stage: 0.5 gives 4, and stage 9 needs a progress of
    // 1.0.
    if (progress > 0.0f && ctx.blockAtlas != nullptr)
        sel->drawCrack(f.vp, c, static_cast<int>(progress * 9.0f), *ctx.blockAtlas);
}

// The beacon needs the Poop dimension, the player's own dimension being drawn, no view override,
// an active beacon and a level that hasn't marked it done. A null level counts as not done. The
// range is measured on the ground plane, so height makes no difference, and squares are compared
// to avoid a root; at exactly 240 blocks it is already hidden.
bool beaconShows(const WorldPassContext& ctx, const WorldPassFrame& f)
{
    const SewerBeacon& b = ctx.sewerBeacon;
    if (!f.sameDim || f.overrideActive || !isDim(f.renderId, DimId::Poop) || !b.active)
        return false;
    if (ctx.level != nullptr && ctx.level->sewerBeaconDone)
        return false;
    const glm::vec3 p = ctx.player->pos;
    const float dx = p.x - b.pos.x, dz = p.z - b.pos.z;
    return dx * dx + dz * dz < kBeaconRange * kBeaconRange;
}

void addBeacon(SelectionRenderer& sel, const SewerBeacon& b)
{
    const glm::vec4 colour(0.72f, 1.0f, 0.32f, 0.9f);
    // Four boxes of shrinking half-width share one base and one height, which nests them into a
    // column rather than a single thin frame.
    for (float h : {0.7f, 0.55f, 0.4f, 0.25f})
        sel.addOverlayAABB({b.pos.x - h, b.pos.y, b.pos.z - h}, {b.pos.x + h, b.pos.y + kBeaconHeight, b.pos.z + h},
                           colour, true);
}

void addTechScan(SelectionRenderer& sel, const TechScanState& scan)
{
    for (const TechScanNode& node : scan.nodes) {
        const glm::vec4 colour = TechScan::nodeColor(node);
        const glm::vec3 p(node.pos);
        // A node that isn't live gets just a low slab at the bottom of its cell, and the continue
        // keeps it from ever showing a progress bar.
        if (!node.live) {
            sel.addOverlayAABB(p + glm::vec3(0.1f, -0.01f, 0.1f), p + glm::vec3(0.9f, 0.16f, 0.9f), colour, false);
            continue;
        }
        sel.addOverlayCell(node.pos, colour, -0.02f, false);
        if (node.progress > 0) {
            // A total below 2 counts as 1, which also keeps the division away from zero. The fill
            // is held between 0.06 and 1, so the first bit of progress is visible and an excess
            // can't stretch the bar. Progress 3 of 4 gives 0.75, a bar 0.525 high standing 1.06
            // above the cell's base.
            const float capacity = node.total < 2 ? 1.0f : static_cast<float>(node.total);
            const float fill = std::clamp(static_cast<float>(node.progress) / capacity, 0.06f, 1.0f);
            sel.addOverlayAABB(p + glm::vec3(0.38f, 1.06f, 0.38f), p + glm::vec3(0.62f, 1.06f + 0.7f * fill, 0.62f),
                               colour, false);
        }
    }
    // These cells carry no node of their own, so a temporary one is built just to get its colour
    // from nodeColor.
    for (const glm::ivec3& cell : scan.firstCells)
        sel.addOverlayCell(cell, TechScan::nodeColor(TechScanNode{cell, 4}), 0.38f, true);
    for (const glm::ivec3& cell : scan.secondCells)
        sel.addOverlayCell(cell, TechScan::nodeColor(TechScanNode{cell, 3}), -0.02f, true);
}

// A joined game takes the client's entity list while the drawn dimension is the player's own;
// otherwise the frame's entity manager supplies it. The result is null when neither applies, and
// it points into a list owned elsewhere, so it is for use within the frame.
const std::vector<Entity>* debugEntities(const WorldPassContext& ctx, const WorldPassFrame& f)
{
    if (ctx.client != nullptr && f.sameDim)
        return &ctx.client->entities;
    return f.entities != nullptr ? &f.entities->entities() : nullptr;
}

// Hit boxes of the nearby entities; returns the inspected entity when it is among them.
const Entity* addHitboxes(SelectionRenderer& sel, const std::vector<Entity>& list, const glm::vec3& eye,
                          const DebugSuite& debug, bool boxes)
{
    const Entity* inspected = nullptr;
    const int n = std::min(static_cast<int>(list.size()), kMaxDebugEntities);
    for (int i = 0; i < n; ++i) {
        const Entity& e = list[static_cast<size_t>(i)];
        if (!e.alive)
            break;
        // An inspected id of 0 means that nothing is inspected, so an entity whose net id is 0
        // can't match by accident.
        const bool isInspected = debug.inspectedEntity != 0 && e.netId == debug.inspectedEntity;
        if (isInspected)
            inspected = &e;
        // The inspected entity is noted before this test, so its path can be drawn when boxes are
        // off or when it stands more than 96 blocks away (96 squared is 9216).
        const glm::vec3 d = e.pos - eye;
        if (!boxes || glm::dot(d, d) > 9216.0f)
            continue;
        glm::vec4 colour(0.18f, 0.94f, 0.6f, 0.82f);
        if (debug.enabled[static_cast<size_t>(DebugView::PathView)] && isInspected)
            colour = {1.0f, 0.9f, 0.18f, 1.0f};
        else if (isHostile(e.type))
            colour = {1.0f, 0.22f, 0.22f, 0.86f};
        // An entity's position is the centre of its feet: the box spreads half the size to each
        // side but rises the full height from pos.y.
        sel.addOverlayAABB({e.pos.x - e.size.x * 0.5f, e.pos.y, e.pos.z - e.size.z * 0.5f},
                           {e.pos.x + e.size.x * 0.5f, e.pos.y + e.size.y, e.pos.z + e.size.z * 0.5f}, colour, false);
    }
    return inspected;
}

void addPath(SelectionRenderer& sel, const Entity& e)
{
    // An index at or past the end becomes the path's size, which leaves a count of zero; the
    // subtraction below therefore can't wrap around.
    const size_t from = e.pathIndex < e.path.size() ? static_cast<size_t>(e.pathIndex) : e.path.size();
    const size_t count = std::min<size_t>(e.path.size() - from, kMaxPathCells);
    const float n = static_cast<float>(std::max<size_t>(count, 1));
    // Cells fade with their distance along the path: of 10 cells the first has alpha 1.0 and the
    // last 1 - 0.55 * 0.9 = 0.505.
    for (size_t k = 0; k < count; ++k)
        sel.addOverlayCell(e.path[from + k], {0.12f, 0.86f, 1.0f, 1.0f - 0.55f * static_cast<float>(k) / n}, 0.34f,
                           true);
    if (e.pathGoal != glm::ivec3(kNoPathGoal))
        sel.addOverlayCell(e.pathGoal, {1.0f, 0.78f, 0.12f, 1.0f}, 0.18f, true);
    // A steer target at almost zero length is taken as unset and gets no marker.
    if (glm::dot(e.steerTarget, e.steerTarget) > 0.001f)
        sel.addOverlayAABB(e.steerTarget - glm::vec3(0.22f), e.steerTarget + glm::vec3(0.22f),
                           {1.0f, 0.22f, 0.72f, 1.0f}, true);
}

// Ghost blocks where the structure still lacks its blocks; cells marked by state.
void addJadePreview(WorldPassContext& ctx, const WorldPassFrame& f, SelectionRenderer& sel,
                    const JadeStructurePreview& preview)
{
    for (const StructurePreviewCell& part : preview.parts) {
        const glm::ivec3 p = preview.anchor + part.offset;
        const BlockId w = f.world->getBlock(p.x, p.y, p.z);
        const bool expectAir = part.block == BlockId::Air;
        // A missing block shows as a stronger ghost (0.36) than one whose place is taken by
        // another block (0.2). Cells that should be air have no block to show.
        if (w != part.block && !expectAir && ctx.blockAtlas != nullptr)
            sel.drawGhostBlock(f.vp, p, part.block, *ctx.blockAtlas, w == BlockId::Air ? 0.36f : 0.2f);
        glm::vec4 colour(1.0f, 0.26f, 0.24f, 0.78f);
        if (w == part.block)
            colour = {0.22f, 0.94f, 0.54f, 0.74f};
        else if (w == BlockId::Air)
            colour = {1.0f, 0.74f, 0.18f, 0.62f};
        // Marks go only to cells meant to be empty and to cells holding a wrong block. An expected
        // air cell is green when clear and red when filled; a wrong block gets red on top of its
        // faint ghost. A correctly placed block gets no mark, and a missing one has just its
        // ghost.
        if (expectAir || (w != part.block && w != BlockId::Air))
            sel.addOverlayCell(p, colour, expectAir ? 0.08f : 0.02f, w != BlockId::Air);
    }
}

void addChunkBorders(SelectionRenderer& sel, const glm::vec3& playerPos)
{
    // Flooring before the mask keeps negative positions in the right chunk: x = -0.5 floors to -1
    // and masks to -16, while a plain cast would give 0 and the neighbouring chunk.
    const int X = static_cast<int>(std::floor(playerPos.x)) & ~15;
    const int Z = static_cast<int>(std::floor(playerPos.z)) & ~15;
    const glm::vec4 colour(1.0f, 0.84f, 0.18f, 0.92f);
    // Seven by seven columns centred on the player's chunk. Each is drawn 0.02 inside its borders,
    // so the faces of two neighbours don't coincide.
    for (int j = -3; j <= 3; ++j) {
        for (int i = -3; i <= 3; ++i) {
            const float x0 = static_cast<float>(X + 16 * i), z0 = static_cast<float>(Z + 16 * j);
            sel.addOverlayAABB({x0 + 0.02f, 0.02f, z0 + 0.02f}, {x0 + 15.98f, 255.98f, z0 + 15.98f}, colour, true);
        }
    }
}

// One batch of debug and tool overlays, opened only when one of them shows.
void drawOverlayBatch(WorldPassContext& ctx, const WorldPassFrame& f)
{
    SelectionRenderer* sel = ctx.selection;
    if (sel == nullptr || f.world == nullptr)
        return;
    const bool scan = ctx.techScan != nullptr && ctx.techScan->active;
    const bool jade = ctx.jadePreview != nullptr && ctx.jadePreview->active;
    const bool beacon = beaconShows(ctx, f);
    const bool debugOn = ctx.debugSuite != nullptr && ctx.debugSuite->overlayVisible;
    const bool hitboxes = debugOn && ctx.debugSuite->showing(DebugView::Hitboxes);
    const bool paths = debugOn && ctx.debugSuite->showing(DebugView::PathView);
    if (!scan && !ctx.chunkBorders && !jade && !beacon && !hitboxes && !paths)
        return;
    // The adders below only queue boxes, so they have to run after this call and before
    // drawOverlay.
    sel->beginOverlay();
    if (beacon)
        addBeacon(*sel, ctx.sewerBeacon);
    if (scan)
        addTechScan(*sel, *ctx.techScan);
    // Paths alone also go through addHitboxes, with its boxes switched off, because that loop is
    // what finds the inspected entity.
    if (hitboxes || paths) {
        if (const std::vector<Entity>* list = debugEntities(ctx, f)) {
            const Entity* inspected = addHitboxes(*sel, *list, ctx.player->eyePos(), *ctx.debugSuite, hitboxes);
            if (paths && inspected != nullptr)
                addPath(*sel, *inspected);
        }
    }
    if (jade && isDim(f.renderId, DimId::Jade))
        addJadePreview(ctx, f, *sel, *ctx.jadePreview);
    if (ctx.chunkBorders)
        addChunkBorders(*sel, ctx.player->pos);
    sel->drawOverlay(f.vp);
}

// A remote player's open Jorv portal as an opening of its size.
PortalOpening remoteJorvOpening(const net::RemotePlayer& r)
{
    PortalOpening o;
    o.open = 1;
    o.dim = r.dim;
    o.center = r.jorvPortalCenter;
    o.normal = r.jorvPortalNormal;
    o.up = r.jorvPortalUp * r.jorvPortalSize;
    // Right is up crossed with the normal, in that order: up (0,1,0) and normal (0,0,1) give
    // (1,0,0). Swapping the operands would mirror the opening. Both axes carry the size in their
    // length.
    o.right = glm::cross(r.jorvPortalUp, r.jorvPortalNormal) * r.jorvPortalSize;
    o.openT = 1.0f;
    return o;
}

void drawPortalSurfaces(WorldPassContext& ctx, const WorldPassFrame& f)
{
    PortalRenderer* portals = ctx.portals;
    if (portals == nullptr || !portals->ready)
        return;
    const float clock = static_cast<float>(ctx.gameClock);
    const int renderDim = static_cast<int>(f.renderId);
    // Portals are matched by dimension and by instance; without a lookup function the instance is
    // 0. With one, the frame must have a renderDim.
    const uint32_t instance = ctx.instanceOf ? ctx.instanceOf(*f.renderDim) : 0;
    if (const PortalGunState* gun = ctx.portalGun) {
        for (int k = 0; k < 9; ++k) {
            for (int colour = 0; colour < 2; ++colour) {
                const PortalOpening& o = gun->pairs[static_cast<size_t>(k)].p[colour];
                // Each pair takes two neighbouring indices, one per colour: pair 4 has 8 and 9.
                // The override's portalIndex and viewDrawn use the same numbering.
                const int index = 2 * k + colour;
                if (!o.open || o.dim != renderDim || o.address != instance)
                    continue;
                // The opening that the override names is left out of its own view, and no opening
                // shows a nested view there, since showsView is false under an override.
                if (f.overrideActive && index == ctx.override->portalIndex)
                    continue;
                const bool showsView = !f.overrideActive && gun->viewDrawn[static_cast<size_t>(index)];
                portals->drawOpening(f.vp, o, static_cast<PortalColor>(colour), index, showsView, clock, glm::vec3(-1.0f));
            }
        }
    }
    if (f.overrideActive)
        return;
    // The host's roster comes before the client's; outside a session there is none and the loop is
    // skipped.
    const std::vector<net::RemotePlayer>* remote =
        ctx.host != nullptr ? &ctx.host->remotePlayers : ctx.client != nullptr ? &ctx.client->remotePlayers : nullptr;
    if (remote != nullptr) {
        // Only the low two bits hold the state tested here, so 6 passes just as 2 does, while 3
        // doesn't.
        for (const net::RemotePlayer& r : *remote)
            if (r.dim == renderDim && (r.jorvPortal & 3) == 2)
                portals->drawJorvOpening(f.vp, remoteJorvOpening(r), clock);
    }
    if (ctx.jorvShot != nullptr && ctx.jorvShot->world == f.world && ctx.jorvShot->opening.open)
        portals->drawJorvOpening(f.vp, ctx.jorvShot->opening, clock);
}

} // namespace

void drawWorldPassOverlays(WorldPassContext& ctx, WorldPassFrame& f)
{
    drawBlockOutline(ctx, f);
    drawOverlayBatch(ctx, f);
    drawPortalSurfaces(ctx, f);
}

} // namespace tevak2
