/*
 * Puts the dead local player back into the world and restores their state. respawnPlayer tries the
 * places in a fixed order, and the first one that takes the player ends the search: chamber,
 * dungeon exit, Jade, bed or campfire, world spawn. The helpers move the player, by travel where
 * another dimension is needed, and reviveAfterRespawn then resets health, timers and effects at
 * the final position. A client outside the chambers sends a travel request to its host and is
 * revived without being placed here.
 */
#include "session/sim/Respawn.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "session/Session.h"
#include "session/netplay/VehicleSnapshot.h"
#include "session/travel/TravelScreen.h"
#include "server/DeathPlaces.h"
#include "server/DimensionTable.h"
#include "server/DimensionTravel.h"
#include "server/DimensionWiring.h"
#include "session/world/LandingWarmup.h"
#include "session/WorldViews.h"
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

// The fall start is moved along with the position, so the height between the place of death and
// the new place is not counted as a fall. The camera is synced last because it depends on the
// position.
void standRespawnedAt(Player& p, const glm::vec3& at)
{
    p.pos = at;
    p.vel = glm::vec3(0.0f);
    p.fallStartY = at.y;
    p.syncCamera();
}

// Step 8: whole again where the player now stands.
void reviveAfterRespawn(Session& s)
{
    Player& p = s.world.player;
    p.vel = glm::vec3(0.0f);
    p.flying = false;
    p.effects.clear();
    p.hurtTime = p.invulnTime = p.zorvekGrabTime = p.burnTime = 0.0f;
    p.stunTime = p.dodgeTime = p.rageTime = p.drownTimer = 0.0f;
    p.speedBoostTime = p.bigSpeedBoostTime = 0.0f;
    p.rageLevel = 0;
    p.air = p.maxAir;
    p.maxHealthPenalty = 0.0f;
    // The order matters: the penalty is dropped and the stat bonuses are applied first, so that
    // health is then filled to the new maximum and not to the old one.
    p.applyStatBonuses();
    p.health = p.maxHealth;
    p.hunger = p.maxHunger;
    p.saturation = 5.0f;
    p.fallStartY = p.pos.y;
    p.syncCamera();
    s.frame.fellOut = false;
}

// Step 3: back to the start of the chamber the player died in.
void respawnInChambers(Session& s)
{
    ActiveWorldState& aw = s.activeWorld;
    // The chamber is the one at the player's position, else the one of the current run, else the
    // furthest one reached, capped at 23. With no run and a stored value of 30, chamber 23 is
    // taken.
    int c = crucible::chamberAt(s.world.player.pos);
    if (c < 0)
        c = aw.run.chamber >= 0 ? aw.run.chamber : std::min<int>(s.world.level.crucibleChamberReached, kLastChamberIndex);
    if (aw.carriedPropId != 0) {
        Dimension* d = currentDimension(s.world);
        if (Entity* prop = d && d->entities ? d->entities->entityByNetId(aw.carriedPropId) : nullptr) {
            prop->heldByPlayer = false;
            // A prop that has a home position is removed, while one without (all zero) stays where
            // it was let go. The carried id is cleared below even when the entity no longer
            // exists.
            if (prop->homePos != glm::vec3(0.0f))
                prop->alive = false;
        }
        aw.carriedPropId = 0;
    }
    const crucible::Chamber& chamber = crucible::chamber(c);
    Player& p = s.world.player;
    p.pos = chamber.start;
    p.camera.yaw = chamber.startYaw;
    p.camera.pitch = 0.0f;
    p.gelWalking = false;
    p.gelUp = {0.0f, 1.0f, 0.0f};
    p.syncCamera();
    aw.lastSafeSpot = chamber.start;
    aw.containmentArmed = true;
    // The run is reset after its chamber was read above. Its last position is set to the start, so
    // the jump from the place of death does not show up as movement in the new run.
    aw.run = ChamberRunState{};
    aw.run.lastPlayerPos = chamber.start;
    s.chat.addLine(std::string("[CRUCIBLE LABS] Testing resumes at ") + chamber.title + ".");
}

// Step 4: a dungeon run still open returns the player beside its gate in Jade.
bool respawnOutOfDungeon(Session& s)
{
    DimensionRuns& runs = s.world.dimensionRuns;
    const uint32_t id = runs.dungeonGroup;
    const VoroRadeveve::Run* run = id != 0 && runs.dungeonRun ? s.world.dungeons.runById(id) : nullptr;
    if (run == nullptr)
        return false;
    // The gate is copied and the dimension held by a shared pointer up front, because both are
    // needed after the travel, when the run may be retired and the session's own pointer dropped.
    const glm::ivec3 gate = run->sourceGate;
    const std::shared_ptr<Dimension> runDim = runs.dungeonRun;
    Dimension* jade = getOrCreateDimension(s.world, DimId::Jade, true);
    const glm::vec3 back = VoroRadeveve::safeReturnPosition(jade->world, gate);
    if (!travelToDimension(s, DimId::Jade, back, false, kRespawnCause, false))
        return false;
    if (s.world.host) {
        // A host gathers the guests still inside this run, matched by both group and dimension, so
        // the run is not retired under them. The local player has already left by now.
        std::vector<glm::vec3> inside;
        for (const net::PlayerState& p : s.world.host->remoteStates()) {
            const auto it = s.world.hostPlayers.dungeonGroupOfPlayer.find(p.playerId);
            if (it != s.world.hostPlayers.dungeonGroupOfPlayer.end() && it->second == id &&
                p.dimension == static_cast<uint8_t>(DimId::Dungeon))
                inside.push_back(p.pos);
        }
        s.world.dungeons.retireIfUnoccupied(*runDim, id, inside);
        // Looking the id up again shows whether the run was retired. If so, the references to it
        // and the saved resume data are cleared, so nothing leads back to a run that is gone.
        if (s.world.dungeons.runById(id) == nullptr) {
            runs.dungeonRun.reset();
            runs.dungeonGroup = 0;
            s.world.level.dungeonResumeValid = false;
            s.world.level.dungeonInstanceId.clear();
        }
    }
    s.chat.addLine("[DUNGEON] You keep your inventory as the collapsing maze returns you.");
    return true;
}

// Step 6: the bed or campfire slept at, when it still stands.
bool respawnAtAnchor(Session& s)
{
    LevelData& l = s.world.level;
    const glm::ivec3 a(l.campfireSpawnX, l.campfireSpawnY, l.campfireSpawnZ);
    // The middle of the block's top face, just above it: an anchor at (10, 64, -3) gives (10.5,
    // 65.01, -2.5).
    const glm::vec3 at(a.x + 0.5f, a.y + 1.01f, a.z + 0.5f);
    // Travel comes before the anchor is tested, because the test reads blocks of the dimension the
    // player is then in.
    if (l.campfireSpawnDim >= 0 && static_cast<DimId>(l.campfireSpawnDim) != s.world.activeDim)
        travelToDimension(s, static_cast<DimId>(l.campfireSpawnDim), at, false, 0, false);
    bool bed = false;
    const Dimension* d = currentDimension(s.world);
    if (d != nullptr && spawnAnchorUsable(d->world, a, bed)) {
        standRespawnedAt(s.world.player, at);
        s.chat.addLine(bed ? "[SPAWN] You wake at your bed." : "[SPAWN] You wake beside your campfire.");
        return true;
    }
    // Forgetting the anchor makes the next death go straight to the world spawn, until a new one
    // is set.
    l.campfireSpawnValid = false;
    s.chat.addLine("[SPAWN] Your bed/campfire is unavailable. Returning to world spawn.");
    return false;
}

// Step 7: the overworld's spawn point.
void respawnAtWorldSpawn(Session& s)
{
    if (s.world.activeDim != DimId::Overworld)
        travelToDimension(s, DimId::Overworld, glm::vec3(0.5f, 82.0f, 0.5f), false, 0, false);
    // The active dimension and the controller's world and fluid are set here whatever the travel
    // returned, so findSpawn and the player's movement both work on the overworld.
    s.world.activeDim = DimId::Overworld;
    Dimension* overworld = getOrCreateDimension(s.world, DimId::Overworld, true);
    if (s.controller) {
        s.controller->world = &overworld->world;
        s.controller->fluid = overworld->fluid.get();
    }
    WorldRefs w = worldRefs(s, s.world.worldState);
    standRespawnedAt(s.world.player, findSpawn(w));
}

} // namespace

bool respawnPlayer(Session& s)
{
    if (s.controller)
        s.controller->ragdoll.reset(s.world.player);
    const DimId dim = s.world.activeDim;
    LevelData& l = s.world.level;
    // A client does not move itself, since the host decides on shared travel. The chambers are the
    // exception: there the client goes back to the chamber start by the local path below.
    if (s.frame.client && dim != DimId::Crucible) {
        const bool toJade = dim == DimId::Dungeon || l.jadeBound;
        s.frame.client->requestWorldTravel(static_cast<uint8_t>(toJade ? DimId::Jade : DimId::Overworld), true);
        reviveAfterRespawn(s);
        s.chat.addLine("[MULTIPLAYER] Shared return-to-spawn requested.");
        return true;
    }
    bool placed = false;
    if (dim == DimId::Crucible) {
        respawnInChambers(s);
        placed = true;
    }
    if (!placed && dim == DimId::Dungeon)
        placed = respawnOutOfDungeon(s);
    // Being bound to Jade ends the search even without a valid arrival point or when the travel is
    // refused: the player is then revived where they stand, and neither the anchor nor the world
    // spawn is tried.
    if (!placed && l.jadeBound) {
        if (l.jadeSpawnValid) {
            const glm::vec3 at(l.jadeSpawnX + 0.5f, static_cast<float>(l.jadeSpawnY), l.jadeSpawnZ + 0.5f);
            if (travelToDimension(s, DimId::Jade, at, false, kRespawnCause, false)) {
                standRespawnedAt(s.world.player, at);
                s.chat.addLine("[JADE] You reform at your Jade arrival point.");
            }
        }
        placed = true;
    }
    // The range check comes before the stored number is cast to a DimId.
    if (!placed && l.campfireSpawnValid && l.campfireSpawnDim >= 0 && l.campfireSpawnDim <= 14)
        placed = respawnAtAnchor(s);
    if (!placed)
        respawnAtWorldSpawn(s);
    // Runs after the placement, since it takes the fall start and the camera from the final
    // position.
    reviveAfterRespawn(s);
    return warmUpChunksAt(s, s.world.player.pos);
}

} // namespace tevak2
