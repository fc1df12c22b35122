/*
 * Draws the creatures, bodies, vehicles and props of one view with the camera, lights and fog the
 * frame already holds. drawWorldPassEntities wraps the context and frame in an EntityStep and runs
 * its steps in a fixed order; a step draws nothing when the renderer it needs is null. Creatures
 * come from the client's list on a joined game seen in the player's own dimension, else from the
 * viewed dimension's entity manager. Walk phases and the dealership site cache live in the context
 * across frames, and the portal double reuses the walk phase after the player's own body has been
 * drawn.
 */
#include "session/view/WorldPass.h"

#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/DodivuvStory.h"
#include "game/sidemodes/FishingGame.h"
#include "game/sidemodes/MushroomTrip.h"
#include "game/portalguns/PortalGun.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/InterpBuffer.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "render/PlayerSkinRenderer.h"
#include "render/SelectionRenderer.h"
#include "render/StaticModelRenderer.h"
#include "inventory/Inventory.h"
#include "util/FrameProfiler.h"
#include "settings/Settings.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/structures/SurfaceSites.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tevak2 {

namespace {

constexpr float kRadToDeg = 57.29578f;

// Players in the two Sol modes move with the moveset's pose from their record.
std::optional<SolPose> remoteSolPose(const net::RemotePlayer& r)
{
    // The mode arrives as a plain number; a value that is neither Sol mode yields no pose and so
    // the walking body.
    const auto mode = static_cast<GameMode>(r.gameMode);
    if (mode != GameMode::Sol && mode != GameMode::SolQuorrin)
        return std::nullopt;
    // A peer's action past the last one is drawn as the last one.
    constexpr auto kLastAction = static_cast<uint8_t>(SolAction::BirdGlide);
    const auto action = static_cast<SolAction>(std::min(r.solAction, kLastAction));
    // The second parameter goes in without its sign. The third is also the value that
    // otherPlayersAndPhantoms takes over as the walk phase.
    return SolMoveset::poseFor(action, r.solParams[0], std::fabs(r.solParams[1]), r.solParams[2], r.solParams[3]);
}

// Entity types are compared as plain numbers here, so these must match the values of the entity
// type enum.
constexpr int kZuvovoz = 115;
constexpr int kRetroPhone = 112;
// The showroom's cars are all drawn one length; the display case of its pump
// shotgun stands above the cars' floor height.
constexpr float kShowroomCarLength = 4.25f;
constexpr float kShowroomShotgunRise = 1.15f;
constexpr float kShowroomShotgunLength = 2.2f;

// Holds references only and lives for one call of drawWorldPassEntities. p is the local player
// even when the view looks out of a portal, so the distance limits below are measured from the
// player and not from the view's eye. f.world must be set: the light lookups use it without a
// test.
struct EntityStep {
    WorldPassContext& ctx;
    WorldPassFrame& f;
    const Player& p;
    float daylight;

    // Daylight dims only the sky's share, so a lamp keeps its strength at night: with daylight
    // 0.2, sky 15 and block light 9 the result is max(3, 9) / 15 = 0.6.
    float cellLight(const glm::ivec3& c) const
    {
        const float s = static_cast<float>(f.world->getSky(c.x, c.y, c.z));
        const float b = static_cast<float>(f.world->getBlockLight(c.x, c.y, c.z));
        return std::max(daylight * s, b) / 15.0f;
    }
    // floor, not a plain cast, keeps negative positions in the right cell: -0.3 belongs to cell
    // -1, while a cast would give 0. The lift samples above the feet, so feet at 63.99 with a lift
    // of 0.5 read cell 64 and not the block stood on.
    static glm::ivec3 cellOf(const glm::vec3& pos, float lift)
    {
        return {static_cast<int>(std::floor(pos.x)), static_cast<int>(std::floor(pos.y + lift)),
                static_cast<int>(std::floor(pos.z))};
    }
    // Maps light 0..1 to 0.2..1, so a body in full darkness still shows.
    float bodyBrightness(const glm::vec3& pos) const
    {
        return p.fullbright ? 1.0f : cellLight(cellOf(pos, 0.5f)) * 0.8f + 0.2f;
    }
    // The callers pass a scale and a floor that add up to 1, which keeps a fully lit prop at
    // exactly 1.
    float propBrightness(const glm::ivec3& cell, float scale, float floor) const
    {
        return p.fullbright ? 1.0f : cellLight(cell) * scale + floor;
    }
    int entityDistance() const { return ctx.settings != nullptr ? ctx.settings->entityRenderDist : 128; }

    // A joined game has the host's creatures only for the dimension the player is in; a view into
    // another one falls back to that dimension's own manager. Null when there is neither, so
    // callers test the result.
    const std::vector<Entity>* listForPass() const
    {
        if (ctx.client != nullptr && f.sameDim)
            return &ctx.client->entities;
        return f.entities != nullptr ? &f.entities->entities() : nullptr;
    }

    // A model standing on p, scaled to the given length along its longer horizontal side.
    void placeModel(StaticModelRenderer* r, const glm::vec3& pos, float yaw, float length, float zAngle, float xAngle)
    {
        if (r == nullptr || !r->ready)
            return;
        const StaticModel& m = r->model;
        const glm::vec3 size = m.size();
        const float extent = std::max(size.x, size.z);
        // A mesh 2 wide and 5 deep drawn at length 4.25 is scaled by 0.85. One with no horizontal
        // extent keeps its size, which avoids a division by zero.
        const float scale = extent <= 0.001f ? 1.0f : length / extent;
        const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
        // The matrices act on the mesh in reverse of the order written: centre it with its lowest
        // point at height 0, scale, turn, tilt, turn to the heading, and move to pos last. Another
        // order would tilt the model about the world's axes or swing it around the origin.
        glm::mat4 model = glm::translate(glm::mat4(1.0f), pos);
        model = glm::rotate(model, glm::radians(-yaw), glm::vec3(0, 1, 0));
        model = glm::rotate(model, glm::radians(zAngle), glm::vec3(0, 0, 1));
        model = glm::rotate(model, glm::radians(xAngle), glm::vec3(1, 0, 0));
        // This turn comes before the tilts on the mesh's side: it lays the mesh's z axis along x,
        // the axis xAngle rolls about.
        model = glm::rotate(model, glm::radians(90.0f), glm::vec3(0, 1, 0));
        model = glm::scale(model, glm::vec3(scale));
        model = glm::translate(model, glm::vec3(-centre.x, -m.boundsMin.y, -centre.z));
        r->drawWorld(f.vp, model, p.eyePos(), propBrightness(cellOf(pos, 0.5f), 0.7f, 0.3f), f.lights,
                     f.sky.fogColor, f.fogStart, f.fogEnd, 0.0f);
    }

    // Called for whole entity lists, so it filters by type itself. Draws the figure at 2.25 times
    // size, then what it holds, then its car if it drives one.
    void zuvovoz(const Entity& e)
    {
        if (!e.alive || static_cast<int>(e.type) != kZuvovoz || ctx.skins == nullptr)
            return;
        const float reach = static_cast<float>(entityDistance());
        if (glm::length(e.pos - p.eyePos()) > reach)
            return;
        // Two bits of the variant choose the pose; when both are set, driving wins. With neither,
        // posePtr stays null and the figure walks.
        const bool driving = (e.variant & 0x80) != 0;
        const bool stance = (e.variant & 0x40) != 0;
        // A stand-alone Car filled from the entity, only so that carSeatPosition can work out the
        // seat with the same yaw, pitch and roll the car is drawn with.
        Car car;
        car.pos = e.pos;
        car.yaw = e.yaw;
        car.model = 2;
        car.pitch = e.carState.pitch;
        car.roll = e.carState.roll;
        SolPose pose;
        glm::vec3 drawPos = e.pos;
        const SolPose* posePtr = nullptr;
        if (driving) {
            const glm::vec3 seat = carSeatPosition(car);
            // The seat's offset grows with the enlarged car, then the body is lowered from seat to
            // draw position. A seat 1.0 above the car's position gives 2.25 - 2.52, so the body is
            // placed 0.27 below it.
            drawPos = car.pos + (seat - car.pos) * 2.25f - glm::vec3(0.0f, 2.52f, 0.0f);
            pose.bodyPitchDeg = 7, pose.bodyLiftY = -0.18f, pose.armRPitchDeg = pose.armLPitchDeg = -56;
            pose.legRPitchDeg = pose.legLPitchDeg = -72;
            posePtr = &pose;
        } else if (stance) {
            pose.bodyPitchDeg = 13, pose.bodyLiftY = -0.42f, pose.armRPitchDeg = -38;
            pose.legRPitchDeg = pose.legLPitchDeg = -24;
            posePtr = &pose;
        }
        const float bright = p.fullbright ? 1.0f : cellLight(cellOf(e.pos, 1.0f)) * 0.8f + 0.2f;
        PlayerSkinGait gait;
        gait.speed = glm::length(glm::vec2(e.vel.x, e.vel.z));
        gait.onGround = e.onGround != 0;
        gait.verticalSpeed = e.vel.y;
        // Keyed by netId, so the stride carries on however the list is reordered; an id seen for
        // the first time starts at phase 0.
        float& phase = ctx.zuvovozWalkPhases[e.netId];
        ctx.skins->renderZuvovozWorld(drawPos, e.yaw, gait, phase, ctx.frameDt, f.vp, bright, f.lights, posePtr,
                                      2.25f);
        // A guest's copy carries what the boss holds as the item it shows.
        const uint16_t held = e.displayMain != 0xFFFF ? e.displayMain : e.equipMain;
        if (held != 0xFFFF && ctx.mobs != nullptr && ctx.blockAtlas != nullptr) {
            // The hand uses the body's own pose so that the item stays in it. The walking figure
            // has none, so its arm is taken as raised by a fixed 34 degrees.
            SolPose hand = posePtr != nullptr ? *posePtr : SolPose{};
            if (posePtr == nullptr)
                hand.armRPitchDeg = -34.0f;
            const glm::mat4 m =
                ctx.skins->worldHandMatrix(drawPos, e.yaw, glm::vec3(2.25f), hand, PlayerSkin::Model::Classic) *
                glm::scale(glm::mat4(1.0f), glm::vec3(ctx.skins->handItemSize(held)));
            ctx.mobs->renderItemAt(f.vp, m, held, *ctx.blockAtlas, bright, f.lights);
        }
        StaticModelRenderer* model = ctx.carModels[2];
        if (driving && model != nullptr && model->ready) {
            const float length = carTuning(2).renderLength;
            const glm::vec3 size = model->model.size();
            const float extent = std::max(size.x, size.z);
            // The same 2.25 as the driver's, so seat and body still fit. The steps below mirror
            // placeModel, but the car shares the driver's brightness instead of sampling its own.
            const float scale = extent <= 0.001f ? 2.25f : length / extent * 2.25f;
            const glm::vec3 centre = (model->model.boundsMin + model->model.boundsMax) * 0.5f;
            glm::mat4 mm = glm::translate(glm::mat4(1.0f), e.pos);
            mm = glm::rotate(mm, glm::radians(-e.yaw), glm::vec3(0, 1, 0));
            mm = glm::rotate(mm, glm::radians(e.carState.pitch), glm::vec3(0, 0, 1));
            mm = glm::rotate(mm, glm::radians(e.carState.roll), glm::vec3(1, 0, 0));
            mm = glm::rotate(mm, glm::radians(90.0f), glm::vec3(0, 1, 0));
            mm = glm::scale(mm, glm::vec3(scale));
            mm = glm::translate(mm, glm::vec3(-centre.x, -model->model.boundsMin.y, -centre.z));
            model->drawWorld(f.vp, mm, p.eyePos(), bright, f.lights, f.sky.fogColor, f.fogStart, f.fogEnd, 0.0f);
        }
    }

    void dimensionEntities()
    {
        if (ctx.mobs == nullptr || f.entities == nullptr || ctx.blockAtlas == nullptr)
            return;
        ProfScope scope(FrameProfiler::Entities);
        // The glow boxes belong to the portal gun's chambers, so they are passed on only when both
        // the viewed dimension and the gun's state are dimension 14.
        const bool chambers = static_cast<int>(f.renderId) == 14 && ctx.portalGun != nullptr &&
                              ctx.portalGun->dim == 14;
        ctx.mobs->render(f.entities->entities(), f.vp, *f.world, daylight, ctx.gameClock, *ctx.blockAtlas, f.lights,
                         p.fullbright, p.eyePos(), entityDistance(), chambers ? ctx.glowBoxes : nullptr);
    }

    // The story town's figures, rebuilt from the story every frame.
    void townsfolk()
    {
        // Whether the figures show depends on the player's position, not on the view's eye.
        if (ctx.mobs == nullptr || ctx.level == nullptr || ctx.blockAtlas == nullptr || f.world == nullptr ||
            f.renderId != DimId::Overworld || !Dodivuv::visible(ctx.level->dodivuv, p.pos))
            return;
        const std::vector<Entity> folk = actorsOnDrawnColumns(Dodivuv::actors(ctx.level->dodivuv, ctx.gameClock), f.renders);
        ctx.mobs->render(folk, f.vp, *f.world, daylight, ctx.gameClock, *ctx.blockAtlas, f.lights, p.fullbright,
                         p.eyePos(), entityDistance(), nullptr);
    }

    void blobsAndPools()
    {
        if (ctx.mobs == nullptr)
            return;
        // One brightness serves all blobs and pools, with no light lookup per cell. The lower
        // bound of 0.35 keeps them visible at night: daylight 0.1 still gives 0.35.
        const float bright = p.fullbright ? 1.0f : std::max(daylight, 0.35f);
        // The gun's blobs exist in one dimension; without this test a portal view would show them
        // at the same coordinates in another.
        if (ctx.portalGun != nullptr && ctx.portalGun->dim == static_cast<int>(f.renderId) &&
            !ctx.portalGun->liquid.blobs.empty()) {
            ctx.mobs->drawLiquidBlobs(f.vp, liquidGunBlobVisuals(ctx.portalGun->liquid.blobs), bright, f.lights);
        }
        // Entities of type 30 with variant 9 are drawn as small dark red liquid blobs. The list is
        // gathered anew for each view, and their velocity goes along for the renderer.
        std::vector<MobRenderer::LiquidBlobVisual> globs;
        if (const std::vector<Entity>* list = listForPass())
            for (const Entity& e : *list)
                if (e.alive && static_cast<int>(e.type) == 30 && e.variant == 9)
                    globs.push_back({e.pos, e.vel, {0.55f, 0.015f, 0.03f}, 0.1f, 0});
        if (!globs.empty())
            ctx.mobs->drawLiquidBlobs(f.vp, globs, bright, f.lights);
        // The pools come from the dimension's manager even on a joined game, where the blobs above
        // come from the client's list.
        if (f.entities != nullptr)
            ctx.mobs->drawBloodPools(f.vp, f.entities->bloodPools().pools(), bright, f.lights);
    }

    void ropesAndGrab()
    {
        // The ropes start at the player's body, which is not in the viewed dimension when the two
        // differ.
        if (!f.sameDim || ctx.selection == nullptr)
            return;
        SelectionRenderer& sel = *ctx.selection;
        // Ropes start 1.25 above the feet and a quarter block to the camera's right, so they
        // follow the look and not the body's facing.
        const glm::vec3 anchor = p.pos + glm::vec3(0.0f, 1.25f, 0.0f) + p.camera.right() * 0.25f;
        // Without a client the local player is owner 0, so a host or a lone player sees only the
        // leashes with that owner.
        const uint8_t localId = ctx.client != nullptr ? ctx.client->localId : 0;
        // Ropes are gathered between beginRopes and drawRopes; one added after the draw would not
        // show in this view.
        sel.beginRopes();
        if (const std::vector<Entity>* list = listForPass())
            for (const Entity& e : *list)
                if (e.alive && e.leashed && e.ownerPlayer == localId)
                    sel.addRope(anchor, e.pos + glm::vec3(0.0f, e.size.y * 0.68f, 0.0f), 0.28f);
        // Relies on the order of the Phase values: each phase from Waiting onwards shows the line.
        if (ctx.fishing != nullptr && ctx.fishing->phase() >= FishingGame::Phase::Waiting)
            sel.addRope(anchor, ctx.fishing->bobber(), 0.45f);
        sel.drawRopes(f.vp);
        // The grab names a creature of the list the hands pick from: the host's on a joined game.
        const int grabbed = ctx.controller != nullptr ? ctx.controller->grabHighlight : -1;
        const std::vector<Entity>* grabList = ctx.client != nullptr ? &ctx.client->entities
                                              : f.entities != nullptr ? &f.entities->entities()
                                                                      : nullptr;
        // grabHighlight is an index into the list, and -1 means none. The list can shrink after it
        // was set, so both the range and the alive flag are tested before the box is drawn.
        if (f.solView && grabList != nullptr && grabbed >= 0 && grabbed < static_cast<int>(grabList->size())) {
            const Entity& e = (*grabList)[static_cast<size_t>(grabbed)];
            if (e.alive) {
                glm::vec3 mn, mx;
                grabHighlightBounds(e.pos, e.size, mn, mx);
                sel.drawAABB(f.vp, mn, mx);
            }
        }
    }

    // The gait is returned and the animation's time step goes out through dt, since the test mode
    // replaces both.
    PlayerSkinGait playerGait(float& dt) const
    {
        PlayerSkinGait g;
        g.speed = glm::length(glm::vec2(p.vel.x, p.vel.z));
        g.onGround = p.onGround;
        g.verticalSpeed = p.vel.y;
        g.sneaking = p.sneaking;
        g.sprinting = p.sprinting;
        g.sliding = p.sliding;
        g.crawling = p.crawling;
        dt = ctx.frameDt;
        // A fixed speed and a fixed step of 1/60 s make the stride independent of input and of the
        // real frame time.
        if (ctx.gaitTest) {
            g.speed = 4.5f;
            g.onGround = true;
            g.verticalSpeed = 0.0f;
            dt = 1.0f / 60.0f;
        }
        // Applied last, so a named pose wins over the test values: "sprint" turns 4.5 into 6.0. It
        // also works without the gait test, and a name not listed changes nothing. Fields a pose
        // does not set keep the player's values.
        const std::string& pose = ctx.gaitPose;
        if (pose == "jump")
            g.onGround = false, g.verticalSpeed = 5.0f;
        else if (pose == "sprint")
            g.sprinting = true, g.speed = 6.0f, g.onGround = true;
        else if (pose == "slide")
            g.sliding = true, g.speed = 8.0f, g.onGround = true;
        else if (pose == "crawl")
            g.crawling = true, g.speed = 1.0f, g.onGround = true;
        else if (pose == "sneak")
            g.sneaking = true, g.speed = 1.5f, g.onGround = true;
        else if (pose == "fall")
            g.onGround = false, g.verticalSpeed = -8.0f;
        return g;
    }

    // The pose the player's own body takes in the Sol view: the main loop's
    // override when one is set, else the moveset's (kept in scratch).
    const SolPose* solBodyPose(SolPose& scratch) const
    {
        // The result points either into the context or at scratch, so the caller's scratch must
        // live until the draw is done.
        if (ctx.solPoseOverride)
            return &ctx.solPose;
        // Needs a controller; both callers test for one first.
        scratch = ctx.controller->sol.pose();
        return &scratch;
    }

    void ownBody()
    {
        if (ctx.skins == nullptr || ctx.controller == nullptr)
            return;
        const bool equipment = ctx.inventory != nullptr && ctx.inventory->wearingBooty();
        const float bright = bodyBrightness(p.pos);
        // Seen from the ragdoll's own head, bodyVisible is false, so this is the one draw of the
        // body and the test below returns. An override view skips it and goes by bodyVisible.
        if (f.ragdollCamera && !f.overrideActive)
            ctx.skins->renderRagdoll(ctx.controller->ragdoll.pose(), f.vp, bright, f.lights, nullptr,
                                     PlayerSkin::Model::Classic, true, equipment);
        if (!f.bodyVisible)
            return;
        float dt = 0.0f;
        const PlayerSkinGait gait = playerGait(dt);
        // The far orbit shows the ordinary walking body even in a Sol mode, turned to the camera's
        // yaw.
        const bool solPose = f.solView && !ctx.camera.farOrbit;
        SolPose moveset;
        const SolPose* pose = solPose ? solBodyPose(moveset) : nullptr;
        // In the Sol view the body faces where the moveset runs, not the orbit camera.
        const float yaw = solPose ? ctx.controller->sol.facingYaw : p.camera.yaw;
        if (ctx.controller->ragdoll.active())
            ctx.skins->renderRagdoll(ctx.controller->ragdoll.pose(), f.vp, bright, f.lights, nullptr,
                                     PlayerSkin::Model::Classic, false, equipment);
        else
            ctx.skins->renderWorld(p.pos, yaw, gait, ctx.playerWalkPhase, dt, f.vp, bright, f.lights, nullptr,
                                   PlayerSkin::Model::Classic, p.modeBodySize(), pose, equipment);
        // The carried block and the held item below are drawn only along with a Sol pose.
        if (!solPose || ctx.mobs == nullptr || ctx.blockAtlas == nullptr)
            return;
        // Kept above zero because the held item's scale is divided by it below.
        const glm::vec3 body = glm::max(p.modeBodySize(), glm::vec3(0.01f));
        const auto carried = static_cast<uint16_t>(ctx.controller->carriedBlock);
        if (carried != 0) {
            const glm::mat4 m = glm::translate(glm::mat4(1.0f), ctx.skins->carriedBlockCenter(p.pos, body.y / 1.8f)) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(90.0f - yaw), glm::vec3(0, 1, 0));
            ctx.mobs->renderItemAt(f.vp, m, carried, *ctx.blockAtlas, bright, f.lights);
        }
        if (ctx.inventory != nullptr) {
            // The selected slot is clamped to the nine hotbar slots, so a value outside 0..8
            // cannot index another part of the inventory.
            const ItemStack& held = ctx.inventory->slot(std::clamp(ctx.inventory->selectedHotbar(), 0, 8));
            if (held.id != 0xFFFF && held.count > 0) {
                const SolPose handPose = pose != nullptr ? *pose : SolPose{};
                // The hand matrix is built for the body's size, so the item's own size is divided
                // by it: an item of size 0.4 on a body of 0.5 gets a factor of 0.8.
                const glm::mat4 m = ctx.skins->worldHandMatrix(p.pos, yaw, body, handPose, PlayerSkin::Model::Classic) *
                                    glm::scale(glm::mat4(1.0f), glm::vec3(ctx.skins->handItemSize(held.id)) / body);
                ctx.mobs->renderItemAt(f.vp, m, held.id, *ctx.blockAtlas, bright, f.lights);
            }
        }
    }

    // While the player stands in a portal opening, draws the body a second time where the portal's
    // transform puts it, so that the half that has passed through shows on the other side.
    void doubleInPortal()
    {
        if (ctx.portalGun == nullptr || ctx.skins == nullptr)
            return;
        const PortalStraddle& s = ctx.portalGun->straddle;
        // Skipped in another dimension, outside the game, for a limp body, and when the view
        // itself already looks through the straddled opening.
        if (!s.active || s.dim != static_cast<int>(f.renderId) || !ctx.camera.inGame ||
            (ctx.controller != nullptr && ctx.controller->ragdoll.active()) ||
            (f.overrideActive && ctx.override->throughStraddledPortal))
            return;
        // Only the light is looked up at the mapped position; the draw itself keeps p.pos and
        // takes the transform in its matrix.
        const glm::vec3 mapped = transformPoint(s.transform, p.pos);
        const float bright = bodyBrightness(mapped);
        // A copy with a time step of 0, so the double shows the stride that ownBody has just drawn
        // and does not advance it a second time. That is why ownBody runs first.
        float phase = ctx.playerWalkPhase;
        float dt = 0.0f;
        const PlayerSkinGait gait = playerGait(dt);
        SolPose moveset;
        const bool solPose = f.solView && !ctx.camera.farOrbit && ctx.controller != nullptr;
        const SolPose* pose = solPose ? solBodyPose(moveset) : nullptr;
        ctx.skins->renderWorld(p.pos, p.camera.yaw, gait, phase, 0.0f, f.vp * s.transform, bright, f.lights, nullptr,
                               PlayerSkin::Model::Classic, p.modeBodySize(), pose,
                               ctx.inventory != nullptr && ctx.inventory->wearingBooty());
    }

    void drivenBus()
    {
        if (static_cast<int>(f.renderId) != 0 || ctx.bus == nullptr || ctx.busModel == nullptr ||
            !ctx.busModel->ready)
            return;
        const StaticModel& m = ctx.busModel->model;
        const glm::vec3 size = m.size();
        const float extent = std::max(size.x, size.z);
        // The longer horizontal side becomes 12 blocks: a mesh 4 units long is scaled by 3.
        const float scale = extent <= 0.01f ? 1.0f : 12.0f / extent;
        const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
        glm::mat4 mm = glm::translate(glm::mat4(1.0f), ctx.bus->pos);
        mm = glm::rotate(mm, glm::radians(-ctx.bus->yaw), glm::vec3(0, 1, 0));
        mm = glm::rotate(mm, glm::radians(ctx.bus->pitch), glm::vec3(0, 0, 1));
        mm = glm::rotate(mm, glm::radians(ctx.bus->roll), glm::vec3(1, 0, 0));
        // The fixed turn that lines the bus mesh up with its heading; the car meshes take 90
        // degrees at the same place in the chain.
        mm = glm::rotate(mm, glm::radians(135.0f), glm::vec3(0, 1, 0));
        mm = glm::scale(mm, glm::vec3(scale));
        mm = glm::translate(mm, glm::vec3(-centre.x, -m.boundsMin.y, -centre.z));
        ctx.busModel->drawWorld(f.vp, mm, p.eyePos(), propBrightness(cellOf(ctx.bus->pos, 0.5f), 0.75f, 0.25f),
                                f.lights, f.sky.fogColor, f.fogStart, f.fogEnd, 0.0f);
    }

    // The dealerships near the player, found again only once the player crosses
    // into another 128-block cell, the world or the render distance changes.
    void refreshDealershipSites(const WorldGen& gen)
    {
        const int32_t bx = static_cast<int32_t>(std::floor(p.pos.x));
        const int32_t bz = static_cast<int32_t>(std::floor(p.pos.z));
        WorldPassContext::SiteCache& c = ctx.siteCache;
        // Shifting by 7 divides by 128 and rounds down for negative values too, so x = -1 is in
        // cell -1 and x = 300 in cell 2. All four values must match: a changed generator or render
        // distance makes the stored sites stale even if the player has not moved.
        if (c.cellX == (bx >> 7) && c.cellZ == (bz >> 7) && c.generator == gen.identity() && c.renderDistance == f.rd0)
            return;
        c.cellX = bx >> 7;
        c.cellZ = bz >> 7;
        c.generator = gen.identity();
        c.renderDistance = f.rd0;
        c.dealerships.clear();
        // The first part is at least the distance showroom draws to; the extra 128 covers the
        // player's way across the cell before the next search. A render distance of 8 gives 192 +
        // 128 = 320 blocks to each side.
        const int32_t r = std::max(f.rd0 * 16 + 64, 96) + 128;
        for (const SurfaceStructureSite& site : Structures::surfaceSitesNearTiled(gen, bx - r, bx + r, bz - r, bz + r))
            if (site.kind == SurfaceStructureKind::EVCODealership)
                c.dealerships.push_back(site.center);
    }

    // The showroom's cars that are still there, on the dealership's floor.
    void showroom(const WorldGen& gen, const glm::ivec2& site, float reach)
    {
        // A site is a pair of x and z, so its y is the world's z here and below. The half block
        // measures from the middle of the centre block.
        if (glm::length(glm::vec2(site.x + 0.5f - p.pos.x, site.y + 0.5f - p.pos.z)) > reach)
            return;
        // The height comes from the generator: ground at 70 puts the cars at 71.03.
        const float y = static_cast<float>(gen.terrainHeightAt(site.x, site.y)) + 1.03f;
        // Bit s stands for slot s: a value of 5 leaves out slots 0 and 2. With no record at all
        // the showroom is full.
        const uint8_t taken = ctx.dealershipCarsTaken != nullptr ? *ctx.dealershipCarsTaken : 0;
        for (int slot = 0; slot < 5; ++slot) {
            if ((taken & (1u << slot)) != 0)
                continue;
            const glm::vec2 o = dealershipCarOffset(slot);
            const int model = dealershipCarModel(slot);
            const glm::vec3 at(static_cast<float>(site.x) + o.x, y, static_cast<float>(site.y) + o.y);
            // The slot's model number indexes carModels directly, so dealershipCarModel must stay
            // within its three entries.
            placeModel(ctx.carModels[static_cast<size_t>(model)], at, dealershipCarYaw(slot), kShowroomCarLength, 0.0f,
                       0.0f);
        }
        // The pump shotgun lies in its display case until it is taken.
        if (ctx.dealershipShotgunTaken == nullptr || !*ctx.dealershipShotgunTaken)
            placeModel(ctx.shotgunModel,
                       glm::vec3(static_cast<float>(site.x), y + kShowroomShotgunRise, static_cast<float>(site.y) + 5.5f),
                       90.0f, kShowroomShotgunLength, 0.0f, 0.0f);
    }

    void carsAndDealership()
    {
        // Showrooms and cars exist only in dimension 0. No shifted coordinate can equal INT32_MIN,
        // so this forces a new search at the next view of that dimension.
        if (static_cast<int>(f.renderId) != 0) {
            ctx.siteCache.dealerships.clear();
            ctx.siteCache.cellX = ctx.siteCache.cellZ = INT32_MIN;
            return;
        }
        const float reach = static_cast<float>(f.rd0 * 16 + 64);
        const WorldGen& gen = f.renderDim->generator();
        refreshDealershipSites(gen);
        for (const glm::ivec2& site : ctx.siteCache.dealerships)
            showroom(gen, site, reach);
        if (ctx.cars == nullptr)
            return;
        for (const Car& car : *ctx.cars) {
            const glm::vec2 d(car.pos.x - p.pos.x, car.pos.z - p.pos.z);
            if (glm::length(d) > reach)
                continue;
            // A model number past the known ones is drawn as model 0, which keeps the index inside
            // carModels.
            const int model = car.model >= kCarModelCount ? 0 : car.model;
            placeModel(ctx.carModels[static_cast<size_t>(model)], car.pos, car.yaw, carTuning(model).renderLength, car.pitch,
                       car.roll);
        }
    }

    void phones()
    {
        StaticModelRenderer* r = ctx.phoneModel;
        const std::vector<Entity>* list = listForPass();
        if (r == nullptr || !r->ready || list == nullptr)
            return;
        const StaticModel& m = r->model;
        const glm::vec3 size = m.size();
        const float largest = std::max({size.x, size.y, size.z});
        // Scales by the largest of all three sides, so a tall mesh also ends up 0.86 blocks at its
        // longest.
        const float k = largest <= 0.001f ? 1.0f : 0.86f / largest;
        const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
        const float reach = static_cast<float>(entityDistance());
        for (const Entity& e : *list) {
            if (!e.alive || static_cast<int>(e.type) != kRetroPhone || glm::length(e.pos - p.eyePos()) > reach)
                continue;
            float yawOffset = 0.0f, zAngle = 0.0f, hop = 0.0f;
            // Variant 0 shakes: it swings by up to 5.8 degrees, tilts by up to 3.4 and hops by up
            // to 0.035 blocks. The netId shifts the time, so phones side by side do not move in
            // step.
            if (e.variant == 0) {
                const float a = 14.0f * static_cast<float>(ctx.gameClock) + static_cast<float>(e.netId % 32) * 0.27f;
                yawOffset = 5.8f * std::sin(a);
                zAngle = 3.4f * std::sin(0.73f * a);
                hop = std::fabs(std::sin(0.5f * a)) * 0.035f;
            }
            // The mesh is centred on its middle and turns about it, so it is lifted by half its
            // scaled height to stand on the entity's position. A mesh 2 units tall with k = 0.43
            // is raised by 0.43.
            glm::mat4 mm = glm::translate(glm::mat4(1.0f), e.pos + glm::vec3(0.0f, size.y * k / 2.0f + hop, 0.0f));
            mm = glm::rotate(mm, glm::radians(e.yaw + yawOffset), glm::vec3(0, 1, 0));
            mm = glm::rotate(mm, glm::radians(zAngle), glm::vec3(0, 0, 1));
            mm = glm::scale(mm, glm::vec3(k));
            mm = glm::translate(mm, -centre);
            r->drawWorld(f.vp, mm, p.eyePos(), propBrightness(cellOf(e.pos, 0.3f), 0.75f, 0.25f), f.lights,
                         f.sky.fogColor, f.fogStart, f.fogEnd, 0.0f);
        }
    }

    void otherPlayersAndPhantoms()
    {
        if (ctx.skins == nullptr)
            return;
        // A host reads its own records, a guest the client's; in a game played alone there are
        // none and the loop is skipped.
        const std::vector<net::RemotePlayer>* players =
            ctx.host != nullptr ? &ctx.host->remotePlayers : ctx.client != nullptr ? &ctx.client->remotePlayers : nullptr;
        if (players != nullptr) {
            for (const net::RemotePlayer& r : *players) {
                if (r.dim != static_cast<uint8_t>(f.renderId))
                    continue;
                // The record's own position and yaw are the starting values and stay in use when
                // there is no interpolation buffer.
                glm::vec3 pos = r.pos;
                float yaw = r.yaw;
                if (ctx.interp != nullptr)
                    ctx.interp->sample(r.id, ctx.gameClock, pos, yaw);
                PlayerSkinGait gait;
                gait.speed = r.speed;
                gait.onGround = (r.flags & 1) != 0;
                float& phase = ctx.remoteWalkPhases[r.id];
                // Written as not above zero, the same test as in remotePlayerPose, so that a
                // health that is not a number counts as dead in both.
                const bool dead = !(r.health > 0.0f);
                const std::optional<SolPose> sol = remotePlayerPose(r);
                // A living peer in a Sol mode brings its own phase, so its stride follows the
                // record and not the one counted here.
                if (sol && !dead)
                    phase = r.solParams[2];
                const glm::vec3 body = glm::max(r.bodySize, glm::vec3(0.01f));
                ctx.skins->renderWorld(pos, yaw, gait, phase, ctx.frameDt, f.vp, bodyBrightness(pos), f.lights, &r.skin,
                                       static_cast<PlayerSkin::Model>(r.model), r.bodySize, sol ? &*sol : nullptr,
                                       (r.flags & 8) != 0);
                // The item id comes from the peer, so it is checked against the registry before
                // anything looks it up. The dead show no item.
                if (!dead && r.heldItem != 0xFFFF && r.heldItem < ItemRegistry::count() && ctx.mobs != nullptr &&
                    ctx.blockAtlas != nullptr) {
                    SolPose hand = sol.value_or(SolPose{});
                    // How far the arm swings, in radians: full at a speed of 4.5, so 2.25 gives
                    // 0.39, about 22 degrees at the end of the swing. In the air it is a fixed
                    // 0.18.
                    const float w = gait.onGround ? std::clamp(r.speed / 4.5f, 0.0f, 1.0f) * 0.78f : 0.18f;
                    // Only a walking peer's arm follows the phase; a Sol pose already sets it, and
                    // a swing here would pull the item away from the drawn hand.
                    if (!sol)
                        hand.armRPitchDeg = std::sin(phase) * w * kRadToDeg;
                    const glm::mat4 m =
                        ctx.skins->worldHandMatrix(pos, yaw, body, hand, static_cast<PlayerSkin::Model>(r.model)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(ctx.skins->handItemSize(r.heldItem)) / body);
                    ctx.mobs->renderItemAt(f.vp, m, r.heldItem, *ctx.blockAtlas, bodyBrightness(pos), f.lights);
                }
            }
        }
        // The phantoms and the client's creatures belong to the player's own dimension and must
        // not show in a view of another.
        if (!f.sameDim)
            return;
        if (ctx.trip != nullptr && ctx.trip->smoothedIntensity() > 0.0f) {
            for (const TripPhantom& ph : ctx.trip->phantoms()) {
                PlayerSkinGait gait;
                gait.speed = ph.speed;
                // A copy and a time step of 0: the stride shown is the one the trip supplies.
                float phase = ph.walkPhase;
                ctx.skins->renderWorld(ph.pos, ph.yawDegrees, gait, phase, 0.0f, f.vp, bodyBrightness(ph.pos), f.lights,
                                       &ph.skinHash, ph.slim ? PlayerSkin::Model::Slim : PlayerSkin::Model::Classic,
                                       glm::vec3(1.0f), nullptr, false);
            }
        }
        // dimensionEntities draws what the local manager holds; the creatures the host sent are
        // drawn here.
        if (ctx.client != nullptr && ctx.mobs != nullptr && ctx.blockAtlas != nullptr)
            ctx.mobs->render(ctx.client->entities, f.vp, *f.world, daylight, ctx.gameClock, *ctx.blockAtlas,
                             f.lights, p.fullbright, p.eyePos(), entityDistance(), nullptr);
    }
};

} // namespace

std::optional<SolPose> remotePlayerPose(const net::RemotePlayer& r)
{
    if (r.health > 0.0f)
        return remoteSolPose(r);
    // On its side, the arm it fell on flat on the ground.
    SolPose lying;
    lying.bodyRollDeg = 90.0f;
    // Lowers the point the body rolls about to 0.25 per unit of body height, so a body twice as
    // tall is lowered twice as far.
    lying.bodyLiftY = -(PlayerSkinRenderer::kSolBodyPivotY - 0.25f) * std::max(r.bodySize.y, 0.01f);
    lying.armRSplayDeg = 8.0f;
    lying.legRSplayDeg = 6.0f;
    return lying;
}

// Gives one visual per blob, in the same order. The last field is the drawing kind: 1 for mode 5,
// 2 for mode 6, 0 for the rest.
std::vector<MobRenderer::LiquidBlobVisual> liquidGunBlobVisuals(const std::vector<GelBlob>& blobs)
{
    std::vector<MobRenderer::LiquidBlobVisual> visuals;
    visuals.reserve(blobs.size());
    for (const GelBlob& b : blobs)
        visuals.push_back({b.pos, b.vel, liquidModeColor(static_cast<LiquidMode>(b.mode)), b.radius,
                           b.mode == 5 ? 1 : b.mode == 6 ? 2 : 0});
    return visuals;
}

std::vector<Entity> actorsOnDrawnColumns(std::vector<Entity> actors, const ChunkRenderMap* renders)
{
    std::erase_if(actors, [&](const Entity& e) {
        // Rounds down before the shift, so x = -0.5 falls into column -1 and not column 0. Without
        // a render map no column counts as drawn and the result is empty.
        const ChunkPos column{static_cast<int32_t>(std::floor(e.pos.x)) >> 4, static_cast<int32_t>(std::floor(e.pos.z)) >> 4};
        return renders == nullptr || renders->count(column) == 0;
    });
    return actors;
}

// p is the middle of the creature's foot, and the box stands 0.14 clear on each side. A size of
// 0.6 by 1.8 by 0.6 at height 64 gives a box 0.88 wide from 63.86 to 65.94.
void grabHighlightBounds(const glm::vec3& p, const glm::vec3& size, glm::vec3& outMin, glm::vec3& outMax)
{
    outMin = glm::vec3(p.x - size.x / 2.0f - 0.14f, p.y - 0.14f, p.z - size.z / 2.0f - 0.14f);
    outMax = glm::vec3(p.x + size.x / 2.0f + 0.14f, p.y + size.y + 0.14f, p.z + size.z / 2.0f + 0.14f);
}

// The fourth component of 1 lets the translation act. The result is not divided by w, so m must be
// affine and not a projection.
glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// The fourth component of 0 leaves the translation out. The result is not normalised: a scale in m
// changes its length.
glm::vec3 transformDir(const glm::mat4& m, const glm::vec3& d)
{
    return glm::vec3(m * glm::vec4(d, 0.0f));
}

void drawWorldPassEntities(WorldPassContext& ctx, WorldPassFrame& f)
{
    EntityStep step{ctx, f, *ctx.player, f.sky.dayLight};
    // Set before the first creature is drawn and at each pass, so a trip that has faded out does
    // not linger in the renderer.
    if (ctx.mobs != nullptr)
        ctx.mobs->mushroomTrip = ctx.trip != nullptr && ctx.trip->smoothedIntensity() > 0.0f ? ctx.trip : nullptr;
    step.dimensionEntities();
    step.blobsAndPools();
    step.townsfolk();
    // This loop and the one over the client's list exclude each other, so no figure is drawn
    // twice.
    if (ctx.client == nullptr && f.entities != nullptr)
        for (const Entity& e : f.entities->entities())
            step.zuvovoz(e);
    step.ropesAndGrab();
    step.ownBody();
    step.doubleInPortal();
    step.drivenBus();
    step.carsAndDealership();
    step.otherPlayersAndPhantoms();
    // Runs only in the player's own dimension, the one the client's list describes.
    if (ctx.client != nullptr && f.sameDim)
        for (const Entity& e : ctx.client->entities)
            step.zuvovoz(e);
    step.phones();
}

} // namespace tevak2
