/*
 * Picks one waking place for the dead local player, moves it there and then restores its body.
 * respawnInWorld tries the places in a fixed order and keeps the outcome in placed, so most
 * branches that fail hand over to the next. Travel may change the active dimension, so the current
 * dimension is looked up again afterwards. Reviving comes after placing, because the fall start
 * and the quiet circle are taken from the final position.
 */
#include "server/Respawn.h"

#include "server/ActiveWorld.h"
#include "server/DeathPlaces.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "server/PlayerTravel.h"
#include "server/WorldSession.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "util/Log.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/machines/Campfire.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

constexpr int32_t kRespawnCause = 3; // JadeTravel::Cause::Respawn
constexpr int kLastChamberIndex = 23;
constexpr float kWakeClearRadius = 16.0f;

// The fall start moves with the position, so the move itself is not measured as a fall.
void standRespawnedAt(Player& p, const glm::vec3& at)
{
    p.pos = at;
    p.vel = glm::vec3(0.0f);
    p.fallStartY = at.y;
    p.syncCamera();
}

bool respawnTravel(RespawnRefs& r, DimId target, const glm::vec3& at, int32_t cause)
{
    if (r.travel)
        return r.travel(target, at, cause);
    DimensionTable t = dimensionTable(r.world);
    return travelToDimension(r.world, t, target, at, false, cause, false, false);
}

} // namespace

void revivePlayer(Player& p, bool& fellOut)
{
    p.vel = glm::vec3(0.0f);
    p.flying = false;
    p.effects.clear();
    p.hurtTime = p.zorvekGrabTime = p.burnTime = p.hitFromTime = 0.0f;
    p.invulnTime = kWakeGraceSeconds;
    p.stunTime = p.dodgeTime = p.rageTime = p.drownTimer = 0.0f;
    p.speedBoostTime = p.bigSpeedBoostTime = 0.0f;
    p.rageLevel = 0;
    p.air = p.maxAir;
    p.maxHealthPenalty = 0.0f;
    // Bonuses are applied after the penalty is cleared and before health is filled, so health is
    // filled to the maximum that holds after both.
    p.applyStatBonuses();
    p.health = p.maxHealth;
    p.hunger = p.maxHunger;
    p.saturation = 5.0f;
    p.fallStartY = p.pos.y;
    p.syncCamera();
    fellOut = false;
}

namespace {

// Back to the start of the chamber the player died in; false: the host is
// asked to put the player there.
bool respawnInChambers(RespawnRefs& r)
{
    WorldSession& w = r.world;
    ActiveWorldState& aw = r.active;
    // The chamber is taken from the place of death, else from the run in progress, else from the
    // furthest one reached, capped at 23: with no run and a reached value of 30 the player
    // restarts in chamber 23.
    int c = crucible::chamberAt(w.player.pos);
    if (c < 0)
        c = aw.run.chamber >= 0 ? aw.run.chamber : std::min<int>(w.level.crucibleChamberReached, kLastChamberIndex);
    if (aw.carriedPropId != 0) {
        Dimension* d = currentDimension(w);
        // A prop with a homePos other than the origin is marked dead; one without is just let go.
        if (Entity* prop = d && d->entities ? d->entities->entityByNetId(aw.carriedPropId) : nullptr) {
            prop->heldByPlayer = false;
            if (prop->homePos != glm::vec3(0.0f))
                prop->alive = false;
        }
        aw.carriedPropId = 0;
    }
    const crucible::Chamber& chamber = crucible::chamber(c);
    Player& p = w.player;
    const bool asked = static_cast<bool>(r.askChamberStart);
    if (asked && !r.askChamberStart(chamber.start))
        logWarn("crucible: the host could not be asked for the start of chamber %d", c);
    // When the host was asked, the position is left for it to set, while camera, safe spot and run
    // are reset at once. The false result then makes respawnInWorld stop before revivePlayer.
    if (!asked)
        p.pos = chamber.start;
    p.camera.yaw = chamber.startYaw;
    p.camera.pitch = 0.0f;
    p.gelWalking = false;
    p.gelUp = {0.0f, 1.0f, 0.0f};
    p.syncCamera();
    aw.lastSafeSpot = chamber.start;
    aw.containmentArmed = true;
    aw.run = ChamberRunState{};
    aw.run.lastPlayerPos = chamber.start;
    w.events.say(std::string("[CRUCIBLE LABS] Testing resumes at ") + chamber.title + ".");
    return !asked;
}

// A dungeon run still open returns the player beside its gate in Jade.
bool respawnOutOfDungeon(RespawnRefs& r)
{
    WorldSession& w = r.world;
    DimensionRuns& runs = w.dimensionRuns;
    const uint32_t id = runs.dungeonGroup;
    const VoroRadeveve::Run* run = id != 0 && runs.dungeonRun ? w.dungeons.runById(id) : nullptr;
    if (run == nullptr)
        return false;
    // The gate is copied and the run's dimension is held by a reference of its own before
    // travelling, so both are still good when the run is retired below.
    const glm::ivec3 gate = run->sourceGate;
    const std::shared_ptr<Dimension> runDim = runs.dungeonRun;
    Dimension* jade = getOrCreateDimension(w, DimId::Jade, true);
    const glm::vec3 back = VoroRadeveve::safeReturnPosition(jade->world, gate);
    if (!respawnTravel(r, DimId::Jade, back, kRespawnCause))
        return false;
    if (w.host) {
        std::vector<glm::vec3> inside;
        // A guest counts as inside when it is in this run's group and also stands in the dungeon
        // dimension.
        for (const net::PlayerState& p : w.host->clientStates()) {
            const auto it = w.hostPlayers.dungeonGroupOfPlayer.find(p.id);
            if (it != w.hostPlayers.dungeonGroupOfPlayer.end() && it->second == id &&
                p.dimension == static_cast<uint8_t>(DimId::Dungeon))
                inside.push_back(p.pos);
        }
        w.dungeons.retireIfUnoccupied(*runDim, id, inside);
        // If the call above retired the run, the handle and the saved resume data go too, so
        // nothing points to a run that no longer exists.
        if (w.dungeons.runById(id) == nullptr) {
            runs.dungeonRun.reset();
            runs.dungeonGroup = 0;
            w.level.dungeonResumeValid = false;
            w.level.dungeonInstanceId.clear();
        }
    }
    w.events.say("[DUNGEON] You keep your inventory as the collapsing maze returns you.");
    return true;
}

// The bed or campfire slept at, when it still stands.
bool respawnAtAnchor(RespawnRefs& r)
{
    WorldSession& w = r.world;
    LevelData& l = w.level;
    const glm::ivec3 a(l.campfireSpawnX, l.campfireSpawnY, l.campfireSpawnZ);
    // Centre of the block and just above its top: an anchor at (10, 64, -3) wakes the player at
    // (10.5, 65.01, -2.5).
    const glm::vec3 at(a.x + 0.5f, a.y + 1.01f, a.z + 0.5f);
    if (l.campfireSpawnDim >= 0 && static_cast<DimId>(l.campfireSpawnDim) != w.activeDim)
        respawnTravel(r, static_cast<DimId>(l.campfireSpawnDim), at, 0);
    bool bed = false;
    const Dimension* d = currentDimension(w);
    if (d != nullptr && spawnAnchorUsable(d->world, a, bed)) {
        standRespawnedAt(w.player, at);
        w.events.say(spawnWakeLine(bed));
        return true;
    }
    // The anchor is forgotten, so the next death goes past it, and the false result sends this one
    // to the world spawn.
    l.campfireSpawnValid = false;
    w.events.say(kSpawnAnchorGoneLine);
    return false;
}

// The overworld's spawn point.
void respawnAtWorldSpawn(RespawnRefs& r)
{
    WorldSession& w = r.world;
    if (w.activeDim != DimId::Overworld)
        respawnTravel(r, DimId::Overworld, glm::vec3(0.5f, 82.0f, 0.5f), 0);
    w.activeDim = DimId::Overworld;
    Dimension* overworld = getOrCreateDimension(w, DimId::Overworld, true);
    // The controller holds raw pointers to the world and fluid it moves in, so they are set to the
    // overworld's here.
    if (r.controller) {
        r.controller->world = &overworld->world;
        r.controller->fluid = overworld->fluid.get();
    }
    standRespawnedAt(w.player, r.home ? r.home() : w.player.pos);
}

} // namespace

bool respawnInWorld(RespawnRefs& r)
{
    WorldSession& w = r.world;
    const DimId dim = w.activeDim;
    LevelData& l = w.level;
    bool placed = false;
    if (dim == DimId::Crucible) {
        if (!respawnInChambers(r))
            return false;
        placed = true;
    }
    if (!placed && dim == DimId::Dungeon)
        placed = respawnOutOfDungeon(r);
    if (!placed && l.jadeBound) {
        if (l.jadeSpawnValid) {
            const glm::vec3 at(l.jadeSpawnX + 0.5f, static_cast<float>(l.jadeSpawnY), l.jadeSpawnZ + 0.5f);
            if (respawnTravel(r, DimId::Jade, at, kRespawnCause)) {
                standRespawnedAt(w.player, at);
                w.events.say("[JADE] You reform at your Jade arrival point.");
            }
        }
        // Set even without an arrival point or after a failed travel: a player bound to Jade is
        // not sent on to its bed or the world spawn, but revived where it stands.
        placed = true;
    }
    if (!placed && l.campfireSpawnValid && l.campfireSpawnDim >= 0 && l.campfireSpawnDim <= 14)
        placed = respawnAtAnchor(r);
    if (!placed)
        respawnAtWorldSpawn(r);
    revivePlayer(w.player, r.fellOut);
    if (r.controller)
        r.controller->fallStartsHere(); // a moveset's jump before the death is no fall now
    if (Dimension* d = currentDimension(w); d != nullptr && d->entities)
        d->entities->quietAroundWaking(w.player.pos, kWakeClearRadius, w.now + kWakeGraceSeconds);
    return true;
}

} // namespace tevak2
