/*
 * Takes the local player from one dimension to another and decides whether the trip may happen at
 * all. travelToDimension lets admit refuse or redirect the trip, hands a client's own wish to
 * askHost, and otherwise captures a Snapshot, switches the active dimension and ends in one of
 * three ways: finishFollowingHost, finishSilently or land. Only land can still fail after the
 * switch, and it then goes through abortTravel, which puts the Snapshot back. The steps share
 * DimensionTravelRefs, whose optional hooks are tested before each call. The Snapshot has to be
 * captured before the player or the Inferno return point is overwritten.
 */
#include "server/DimensionTravel.h"

#include "block/BlockRegistry.h"
#include "server/WorldEvents.h"
#include "entity/EntityManager.h"
#include "dimension/ProgressionLandmarks.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/crucible/CrucibleChambers.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/themed/LatteIslands.h"
#include "level/LevelData.h"
#include "world/Lighting.h"
#include "dimension/PortalArrival.h"
#include "game/progression/Achievements.h"

#include <array>
#include <cmath>
#include <string>

namespace tevak2 {

const char* travelLabel(DimId d)
{
    // The position in this table is the numeric value of DimId, so the order has to follow the
    // enum: id 4 reads "JADE". An id of 15 or more gets the fallback below.
    static constexpr std::array<const char*, 15> kLabels = {
        "OVERWORLD",   "INFERNO",          "THE SECOND",    "REVAV ARI", "JADE",
        "WEED",        "ANOTHER DIMENSION", "NOAH'S ARK",   "AVELDRA",   "SCATLING",
        "THE DUNGEON", "LIMINAL LATTE ISLANDS", "THE ZODAZED", "JORV'S DIMENSION", "CRUCIBLE LABS",
    };
    const auto i = static_cast<size_t>(d);
    return i < kLabels.size() ? kLabels[i] : "ANOTHER DIMENSION";
}

namespace {

using Cause = JadeTravel::Cause;

constexpr uint32_t kLatteSeedTag = 0x41455448;
constexpr float kRefusalVolume = 0.35f;

// What the rollback puts back.
struct Snapshot {
    DimId from;
    glm::vec3 pos, vel;
    bool flying, onGround;
    float fallStartY;
    bool infernoReturnValid;
    double infernoReturnX, infernoReturnY, infernoReturnZ;
    // Not restored by the rollback: it records that the trip goes from the Inferno to the
    // Overworld, which makes landingCell use the safe-arrival search.
    bool infernoToOverworld;
};

int floorInt(float v)
{
    // A plain cast would round toward zero and pick the wrong cell at negative coordinates: -0.5
    // must give -1, not 0.
    return static_cast<int>(std::floor(v));
}

bool is(DimId d, DimId e)
{
    return d == e;
}

void say(DimensionTravelRefs& r, const std::string& line)
{
    r.events.say(line);
}

bool refuse(DimensionTravelRefs& r, const char* line)
{
    // Returns false so that a caller can say the line and leave with a single return statement.
    say(r, line);
    return false;
}

// Points the controller and the camera at the dimension the player is in.
void pointControllerAt(DimensionTravelRefs& r, Dimension* d, DimId id)
{
    // With no controller or no dimension the controller keeps its old pointers, but the camera is
    // still synced to the player's position. Callers therefore set the position first.
    if (r.controller != nullptr && d != nullptr) {
        r.controller->world = &d->world;
        r.controller->fluid = d->fluid.get();
        r.controller->dimension = id;
    }
    r.player.syncCamera();
}

void setActive(DimensionTravelRefs& r, DimId d)
{
    // The active id is held in two places. currentDimension is given only the table while admit
    // reads activeDim, so writing one alone would let them disagree about where the player is.
    r.activeDim = d;
    r.dims.activeDim = d;
}

// The Jade binding: may a travel with this cause leave from for target?
bool jadeAllows(bool bound, DimId from, DimId target, Cause c)
{
    const auto any = [c](std::initializer_list<Cause> l) {
        for (Cause x : l)
            if (x == c)
                return true;
        return false;
    };
    // Has to come before the general Jade rule below, which also accepts Release: a bound player
    // cannot use Release to enter the Dungeon.
    if (bound && is(from, DimId::Jade) && is(target, DimId::Dungeon))
        return any({Cause::DungeonGate, Cause::FollowHost, Cause::Pass});
    // For a bound player the Dungeon leads only to Jade. Respawn is accepted here, unlike on the
    // way in, so a death in the maze can bring the player back to Jade.
    if (bound && is(from, DimId::Dungeon))
        return any({Cause::DungeonGate, Cause::Respawn, Cause::FollowHost, Cause::Pass}) && is(target, DimId::Jade);
    // An unbound player, a trip into Jade and a trip that starts elsewhere are free. What remains
    // is a bound player leaving Jade for somewhere other than the Dungeon.
    if (is(target, DimId::Jade) || !is(from, DimId::Jade) || !bound)
        return true;
    return any({Cause::Release, Cause::FollowHost, Cause::Pass});
}

// The redirects and the refusals. False refuses (the line is said).
bool admit(DimensionTravelRefs& r, DimId target, glm::vec3& pos, bool followHost, Cause cause)
{
    const DimId from = r.activeDim;
    // Every way into the wing remembers the way back, a lift pad straight into a chamber too.
    if (is(target, DimId::Crucible) && !is(from, DimId::Crucible)) {
        // Recorded only when coming from outside, so a move from one chamber to another does not
        // replace the way home with a spot inside the wing.
        r.level.crucibleReturnValid = true;
        r.level.crucibleReturnDim = static_cast<uint8_t>(from);
        r.level.crucibleReturnPoint = r.player.pos + glm::vec3(0.0f, 0.2f, 0.0f);
    }
    // Where the host places this player it lands: the host redirected its trip already.
    if (!followHost)
        pos = redirectedArrival(target, pos, r.dims.worldSeed);
    if (is(target, DimId::NoahsArk) && !followHost) {
        // Only a game that is not a client waits for the offerings to be ready. Creative mode
        // passes the lock below but not this wait.
        if (!r.client && !r.travel.arkOfferingsReady)
            return refuse(r, "[GATE] Saved offerings are not ready. Travel paused.");
        // Without the arkUnlocked hook the gate counts as locked.
        const bool unlocked = r.arkUnlocked && r.arkUnlocked();
        if (!unlocked && r.player.mode != GameMode::Creative)
            return refuse(r, "[GATE] Deposit the six shards at the Sixfold Gate first.");
    }
    // 14 is the last id with an entry of its own in travelLabel.
    if (static_cast<int>(target) > 14 || is(target, DimId::Skyblock))
        return refuse(r, "[WORLD] That retired dimension is no longer available.");
    // Following the host overrides whatever cause the caller passed, so the Jade rule judges the
    // trip as FollowHost.
    const Cause c = followHost ? Cause::FollowHost : cause;
    if (!jadeAllows(r.level.jadeBound, from, target, c)) {
        say(r, is(from, DimId::Dungeon) ? "[DUNGEON] The maze seals ordinary dimension travel. Use its central "
                                          "Dungeon Gate to return to Jade."
                                        : "[JADE] The dimension holds you here. Craft and use a Jade Dimensional "
                                          "Gate to leave.");
        if (r.refusalSound)
            r.refusalSound();
        return false;
    }
    return true;
}

// A client asks its host; the answer comes later as a follow-host travel.
bool askHost(DimensionTravelRefs& r, DimId target)
{
    // Neither the player nor the active dimension changes here, so a request that is never
    // answered needs no rollback. A missing hook counts as a failed send.
    const bool sent = r.requestTravel && r.requestTravel(target);
    if (!sent)
        return refuse(r, "[MULTIPLAYER] Could not send the dimension request.");
    TravelStatus& t = r.travel.status;
    // Asked again while the host has not answered (a portal it still stands
    // in): the wait keeps its start, so a trip the host dropped still times out.
    if (!t.requested)
        t.startTime = r.now;
    // Lines or an achievement left from an earlier trip would otherwise be delivered by
    // finishFollowingHost when this one is answered.
    t.landingLines.clear();
    t.landingAchievement = -1;
    t.journeyFarewell = -1;
    t.requested = true;
    t.screenVisible = true;
    t.progress = 0.0f;
    t.label = "THE NEXT DIMENSION";
    say(r, "[MULTIPLAYER] Dimension travel requested.");
    return true;
}

void screen(DimensionTravelRefs& r, bool silent, float progress, const char* status)
{
    if (!silent && r.drawScreen)
        r.drawScreen(progress, status);
}

bool abortTravel(DimensionTravelRefs& r, const Snapshot& snap, DimId target, const char* reason)
{
    // The old id goes back first because currentDimension is asked for the dimension further down,
    // and the controller must be given the old world.
    setActive(r, snap.from);
    // travelToDimension filled this in on the way into the Fractal. A trip that began there keeps
    // its record, since the player still needs it to leave.
    if (is(target, DimId::Fractal) && !is(snap.from, DimId::Fractal))
        r.travel.fractalReturn.valid = false;
    Player& p = r.player;
    p.pos = snap.pos;
    p.vel = snap.vel;
    p.flying = snap.flying;
    p.onGround = snap.onGround;
    p.fallStartY = snap.fallStartY;
    // A trip from the Overworld to the Inferno overwrites this return point before the switch, so
    // an aborted one has to bring back the earlier point.
    r.level.infernoReturnValid = snap.infernoReturnValid;
    r.level.infernoReturnX = snap.infernoReturnX;
    r.level.infernoReturnY = snap.infernoReturnY;
    r.level.infernoReturnZ = snap.infernoReturnZ;
    // Comes after the position is restored, because it also syncs the camera to the player.
    pointControllerAt(r, currentDimension(r.dims), snap.from);
    say(r, std::string("[PORTAL] Travel aborted: ") + reason);
    logWarn("dimension transfer %d -> %d aborted: %s", static_cast<int>(snap.from), static_cast<int>(target), reason);
    r.travel.status.travelling = false;
    return false;
}

void moveCompanions(Dimension* from, Dimension* to, const glm::vec3& origin, const glm::vec3& arrival, Cause cause)
{
    // On a respawn the companions stay where they were. A trip within one dimension is skipped as
    // well, since source and destination would be the same entity manager.
    if (cause == Cause::Respawn || from == nullptr || to == nullptr || from == to || !from->entities ||
        !to->entities)
        return;
    from->entities->transferCompanionsTo(*to->entities, origin, arrival, 0, 0);
}

void setJadeSpawn(LevelData& l, const glm::vec3& p)
{
    // Stores the cell and not the exact point: (10.5, 64.0, -3.5) becomes (10, 64, -4).
    l.jadeSpawnValid = true;
    l.jadeSpawnX = floorInt(p.x);
    l.jadeSpawnY = floorInt(p.y);
    l.jadeSpawnZ = floorInt(p.z);
}

// The player's next fall starts where the trip put it, in its walk and in its moveset.
void fallStartsHere(DimensionTravelRefs& r)
{
    r.player.fallStartY = r.player.pos.y;
    if (r.controller != nullptr)
        r.controller->fallStartsHere();
}

void resetRagdoll(DimensionTravelRefs& r)
{
    if (r.controller != nullptr)
        r.controller->ragdoll.reset(r.player);
}

void achievementFor(DimensionTravelRefs& r, DimId target)
{
    // 0 stands for no achievement here, so targets other than these three unlock nothing.
    const int id = is(target, DimId::Inferno) ? 14 : is(target, DimId::Second) ? 15 : is(target, DimId::RevavAri) ? 16 : 0;
    if (id != 0 && r.achievement)
        r.achievement(id);
}

// The host decided; no warm-up, no landing search.
bool finishFollowingHost(DimensionTravelRefs& r, const Snapshot& snap, DimId target, bool silent)
{
    TravelStatus& t = r.travel.status;
    // The host's answer ends the wait that askHost began. The position was already set by
    // travelToDimension before this runs.
    t.requested = false;
    t.screenVisible = !silent;
    t.progress = 0.0f;
    if (r.resetClientChunks)
        r.resetClientChunks(silent);
    Player& p = r.player;
    // Flight is first set by the target alone: on in the Fractal, off elsewhere. Leaving the
    // Fractal then replaces it with the flight and view saved on entry, and clears the record so
    // that it is used once.
    p.flying = is(target, DimId::Fractal);
    FractalReturn& fr = r.travel.fractalReturn;
    if (is(snap.from, DimId::Fractal) && !is(target, DimId::Fractal) && fr.valid) {
        p.flying = fr.flying;
        p.camera.yaw = fr.yaw;
        p.camera.pitch = fr.pitch;
        fr.valid = false;
        if (r.endMushroomTrip)
            r.endMushroomTrip();
    }
    // A body lying where the player was would hand that place back to it.
    resetRagdoll(r);
    p.onGround = false;
    fallStartsHere(r);
    p.syncCamera();
    // This path builds no return warp, so a warp cell recorded by an earlier landing must not
    // count for this arrival.
    if (is(target, DimId::Inferno))
        r.level.infernoWarpValid = false;
    achievementFor(r, target);
    // Coming back from the Dungeon is not a new arrival in Jade, so the spawn set on the first
    // entry stays.
    if (is(target, DimId::Jade) && !is(snap.from, DimId::Jade) && !is(snap.from, DimId::Dungeon))
        setJadeSpawn(r.level, p.pos);
    if (!silent)
        say(r, is(target, DimId::JorvPocket)
                   ? "[JORV PORTAL] Entering your addressed dimension. Other players can explore independently."
                   : "[MULTIPLAYER] Entering the destination dimension.");
    // The stored lines belong to one dimension. If the player ends up in another they are dropped
    // unsaid, since the clearing below runs either way.
    if (is(target, t.landingDim)) {
        if (t.landingAchievement >= 0)
            unlockAchievement(t.landingAchievement);
        for (const std::string& line : t.landingLines)
            say(r, line);
    }
    t.landingLines.clear();
    t.landingAchievement = -1;
    if (r.music)
        r.music();
    logInfo("followed host into dim %d at (%.1f,%.1f,%.1f)", static_cast<int>(target), p.pos.x, p.pos.y, p.pos.z);
    t.travelling = false;
    return true;
}

// The caller's exact position stands.
bool finishSilently(DimensionTravelRefs& r, const Snapshot& snap, Dimension* fromDim, DimId target, Cause cause)
{
    Player& p = r.player;
    if (is(target, DimId::Jade) && !is(snap.from, DimId::Jade) && !is(snap.from, DimId::Dungeon))
        setJadeSpawn(r.level, p.pos);
    // The player already stands at the destination, so the point the companions left from has to
    // come from the snapshot.
    moveCompanions(fromDim, currentDimension(r.dims), snap.pos, p.pos, cause);
    resetRagdoll(r);
    p.onGround = false;
    fallStartsHere(r);
    p.syncCamera();
    if (r.music)
        r.music();
    r.travel.status.travelling = false;
    return true;
}

void relightChanged(Dimension& d, const std::vector<glm::ivec3>& cells)
{
    for (const glm::ivec3& c : cells)
        d.world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
}

// The landing cell; U < 0 for none.
glm::ivec3 landingCell(DimensionTravelRefs& r, Dimension& d, DimId target, const glm::vec3& pos, bool infernoToOverworld)
{
    // The height starts at -1, the mark for no landing. A search that finds nothing leaves it
    // there, and land aborts on a negative height.
    glm::ivec3 c{floorInt(pos.x), -1, floorInt(pos.z)};
    if (is(target, DimId::Inferno) || infernoToOverworld) {
        // The roof limit is passed only for a landing in the Inferno; the way back to the
        // Overworld passes -1.
        const int top = is(target, DimId::Inferno) ? Portal::kInfernoRoofSafeLimit : -1;
        const Portal::SafeArrival a = Portal::findSafeArrival(d.world, pos, 16, 96, top);
        if (a.found)
            c = a.feet;
    } else if (is(target, DimId::Fractal) || is(target, DimId::Crucible)) {
        // These two take the requested height as it is, with no search for ground.
        c.y = floorInt(pos.y);
    } else if (is(target, DimId::Second)) {
        // The floor is laid before the second warm-up, which is centred on the landing column at
        // feet height. The feet height is then a constant, because the obsidian lies one block
        // below it at y 62.
        buildSecondLandingFloor(d.world, c.x, c.z);
        if (r.warmUp)
            r.warmUp(glm::vec3(c.x + 0.5f, 63.0f, c.z + 0.5f));
        c.y = kSecondLandingFeet;
    } else {
        c.y = Portal::columnLandingFeet(d.world, c.x, c.z, pos.y);
    }
    return c;
}

// The return gateway; false rolls back with the reason.
const char* buildReturnGateway(DimensionTravelRefs& r, Dimension& d, DimId target, const glm::ivec3& c, const Snapshot& snap)
{
    // Returns nullptr on success, and also for a target that builds no gateway. Any other result
    // is the reason text that land hands to abortTravel.
    if (is(target, DimId::Inferno)) {
        const Portal::ReturnWarp w = Portal::buildInfernoReturnWarp(d.world, c);
        // Queued before success is tested, so cells listed by a failed attempt are relit as well.
        relightChanged(d, w.changed);
        if (w.success)
            relightChanged(d, Portal::floorInfernoLanding(d.world, c));
        // Runs after both the warp and the landing floor are in place, so the lighting takes in
        // both.
        Lighting::computeRegion(d.world, ChunkPos{c.x >> 4, c.z >> 4}, 1);
        if (!w.success)
            return "no protected reachable return-warp site was available";
        r.level.infernoWarpValid = true;
        r.level.infernoWarp = w.entry;
        // Set once and then kept: later landings in the Inferno do not move the first arrival.
        if (!r.travel.firstInfernoArrivalSet) {
            r.travel.firstInfernoArrivalSet = true;
            r.travel.firstInfernoArrival = c;
        }
        say(r, kInfernoWarpLine);
    } else if (is(target, DimId::Zodazed)) {
        // The camera's facing is passed in because the gateway is meant to stand behind the
        // player.
        const Portal::ReturnWarp w = Portal::buildZodazedReturnWarp(d.world, c, r.player.camera.front());
        if (!w.success)
            return "no safe return-gateway site behind the landing";
        relightChanged(d, w.changed);
        // Each changed cell is read back from the world, so the recorded edit holds the block that
        // really stands there.
        for (const glm::ivec3& cell : w.changed) {
            if (r.recordEdit)
                r.recordEdit(DimId::Zodazed, cell, d.world.getBlock(cell.x, cell.y, cell.z));
        }
        // A trip that starts in the Zodazed itself keeps the earlier way home, which would
        // otherwise point back into the same dimension.
        if (!is(snap.from, DimId::Zodazed)) {
            r.level.zodazedReturnValid = true;
            r.level.zodazedReturnDim = static_cast<int32_t>(snap.from);
            r.level.zodazedReturnX = snap.pos.x;
            r.level.zodazedReturnY = snap.pos.y + 1.0;
            r.level.zodazedReturnZ = snap.pos.z;
        }
        say(r, kZodazedReturnLine);
    }
    return nullptr;
}

// A gate home stands near every arrival in Jade.
void jadeGate(DimensionTravelRefs& r, Dimension& d, const glm::ivec3& c)
{
    // An empty result means a gate already stands near or the cell could not take one. Nothing is
    // recorded then, but the line is still said.
    if (const std::optional<glm::ivec3> g = placeJadeGateBeside(d.world, c); g && r.recordEdit)
        r.recordEdit(DimId::Jade, *g, BlockId::JadeDimensionalGate);
    say(r, kJadeGateLine);
}

void scatlingArrival(DimensionTravelRefs& r)
{
    r.travel.scatlingBannerUntil = r.now + 9.0;
    for (const std::string& line : scatlingArrivalLines())
        say(r, line);
}

// The arrival beside the Ark's return gate, its site found once and the
// progression saved with it before anything moves; none when either fails.
std::optional<glm::vec3> arkArrival(DimensionTravelRefs& r, Dimension& ark)
{
    // Works on a copy, so a failed search or save leaves the level's progression as this function
    // found it. The revision rises only when a site was newly found.
    ArkProgression::State copy = r.level.progression;
    if (!copy.arkReturn.valid && r.locateArkReturn) {
        copy.arkReturn = r.locateArkReturn(ark);
        ++copy.revision;
    }
    // The save is required even when the site was known before: without the hook, or when it
    // returns false, there is no arrival.
    if (!copy.arkReturn.valid || !r.saveArkProgression || !r.saveArkProgression(copy))
        return std::nullopt;
    return ArkProgression::arrival(copy.arkReturn);
}

// The return gate stands in the Ark; built whole while its frame is missing.
void buildArkLandmark(const ArkProgression::State& state, Dimension& ark)
{
    const glm::ivec3 g = state.arkReturn.pos;
    // The block at the gate's own position is the test for the whole frame. If it is not ArkFrame,
    // the edits for a full build are asked for.
    const bool full = ark.world.getBlock(g.x, g.y, g.z) != BlockId::ArkFrame;
    std::vector<World::BlockChange> changes;
    for (const ProgressionLandmarks::Placement& p : ProgressionLandmarks::edits(state, DimId::NoahsArk, full))
        changes.push_back({p.pos.x, p.pos.y, p.pos.z, p.block, p.state});
    if (changes.empty())
        return;
    const World::BlockBatchResult done = ark.world.setBlocks(changes, false);
    for (const ChunkPos& c : done.chunks) {
        ark.world.queueRelight(c);
        if (ark.cm)
            ark.cm->markUrgentRemesh(c);
    }
}

// Warm-up, landing and arrival.
bool land(DimensionTravelRefs& r, const Snapshot& snap, Dimension* fromDim, DimId target, Cause cause)
{
    Player& p = r.player;
    // Without the hook the landing goes on at once; only a warm-up that returns false aborts the
    // trip.
    if (r.warmUp && !r.warmUp(p.pos))
        return abortTravel(r, snap, target, "the landing area did not finish loading");
    Dimension* d = currentDimension(r.dims);
    if (is(target, DimId::Poop)) {
        // The dock is stamped, and the Ark landmark built below, before the landing search, so the
        // search sees the finished blocks.
        if (r.ensureScatlingDock)
            r.ensureScatlingDock();
        if (!r.level.scatlingArrived)
            scatlingArrival(r);
    }
    if (is(target, DimId::NoahsArk))
        buildArkLandmark(r.level.progression, *d);
    screen(r, false, 0.94f, "Checking the arrival and return route...");
    const glm::ivec3 c = landingCell(r, *d, target, p.pos, snap.infernoToOverworld);
    if (c.y < 0)
        return abortTravel(r, snap, target, "no protected two-block landing space was found");
    // The last step that can abort. The player's final position, the Jade binding and the
    // companions are changed only after it, so a rollback never has to undo them.
    if (const char* reason = buildReturnGateway(r, *d, target, c, snap))
        return abortTravel(r, snap, target, reason);
    resetRagdoll(r);
    // The player is centred on the cell with its feet on the cell's floor: cell (10, 64, -4) gives
    // (10.5, 64, -3.5).
    p.pos = glm::vec3(c.x + 0.5f, static_cast<float>(c.y), c.z + 0.5f);
    p.vel = glm::vec3(0.0f);
    // A player that jumped or fell into the portal lands with no fall behind it.
    fallStartsHere(r);
    p.syncCamera();
    if (is(target, DimId::Jade) && !is(snap.from, DimId::Jade) && !is(snap.from, DimId::Dungeon)) {
        setJadeSpawn(r.level, p.pos);
        jadeGate(r, *d, c);
    } else if (cause == Cause::Release && is(snap.from, DimId::Jade) && !is(target, DimId::Jade) && r.level.jadeBound) {
        r.level.jadeBound = false;
        r.level.jadeSpawnValid = false;
    }
    achievementFor(r, target);
    if (is(target, DimId::Fractal)) {
        p.flying = true;
        p.fallDamageNegated = true;
    }
    if (r.music)
        r.music();
    // Needs the final landing position, so that the companions arrive beside the player and not at
    // the point first asked for.
    moveCompanions(fromDim, d, snap.pos, p.pos, cause);
    logInfo("entered dim %d at (%d,%d,%d)", static_cast<int>(target), c.x, c.y, c.z);
    r.travel.status.travelling = false;
    return true;
}

bool gateNear(const World& w, const glm::ivec3& c)
{
    // Looks through 13 x 7 x 13 cells, 1183 in all. The gate is placed two cells east of a
    // landing, well inside this box, so landing at the same spot again finds it and adds no second
    // one.
    for (int dz = -6; dz <= 6; ++dz)
        for (int y = c.y - 3; y <= c.y + 3; ++y)
            for (int dx = -6; dx <= 6; ++dx)
                if (w.getBlock(c.x + dx, y, c.z + dz) == BlockId::JadeDimensionalGate)
                    return true;
    return false;
}

} // namespace

const char* const kJadeGateLine =
    "[JADE] A Jade Dimensional Gate stands beside you. Use it to go home whenever you like.";
const char* const kZodazedReturnLine = "[THE ZODAZED] Your return portal is behind you. Its location survives saving.";
const char* const kInfernoWarpLine = "[INFERNO] A return warp has formed beside your safe landing point.";

const std::vector<std::string>& scatlingArrivalLines()
{
    static const std::vector<std::string> kLines = {
        "[SCATLING] You washed up on the arrival dock. Three steps clean this sea:",
        "[SCATLING] 1) repair a Pump Station  2) win the Sewer World Cup  3) start the Grand Purifier.",
        "[SCATLING] Right-click the Pipe Terminal on the dock: it rides the pipes to your next step.",
        "[SCATLING] An empty Bucket (right-click) flushes you home at any time.",
    };
    return kLines;
}

glm::vec3 redirectedArrival(DimId target, const glm::vec3& pos, uint32_t worldSeed)
{
    // A negative result from chamberAt means the point lies in no chamber.
    if (is(target, DimId::Crucible) && crucible::chamberAt(pos) < 0)
        return crucible::chamber(0).start;
    if (is(target, DimId::Latte) && !latte::columnAt(worldSeed ^ kLatteSeedTag, floorInt(pos.x), floorInt(pos.z)).land)
        return glm::vec3(0.5f, 106.0f, 0.5f);
    return pos;
}

std::vector<glm::ivec3> buildSecondLandingFloor(World& world, int s, int q)
{
    std::vector<glm::ivec3> cells;
    for (int dz = -2; dz <= 2; ++dz) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Writes 25 columns of four cells, so the returned list holds 100 entries. Whatever
            // stood in the three layers above the obsidian is cleared to make room for the player.
            world.setBlock(s + dx, 62, q + dz, BlockId::Obsidian);
            cells.emplace_back(s + dx, 62, q + dz);
            for (int y = 63; y <= 65; ++y) {
                world.setBlock(s + dx, y, q + dz, BlockId::Air);
                cells.emplace_back(s + dx, y, q + dz);
            }
        }
    }
    // The square can cross a chunk border: around s = 0 it covers x from -2 to 2, which lies in
    // chunks -1 and 0.
    Lighting::computeRegion(world, ChunkPos{s >> 4, q >> 4}, 1);
    return cells;
}

std::optional<glm::ivec3> placeJadeGateBeside(World& w, const glm::ivec3& c)
{
    const glm::ivec3 g{c.x + 2, c.y, c.z};
    // The cell must be replaceable and have a solid block under it, so a gate never overwrites a
    // building or hangs in the air.
    if (gateNear(w, c) || !BlockRegistry::get(w.getBlock(g.x, g.y, g.z)).replaceable || !w.isSolid(g.x, g.y - 1, g.z))
        return std::nullopt;
    w.setBlock(g.x, g.y, g.z, BlockId::JadeDimensionalGate);
    w.queueRelight(ChunkPos{g.x >> 4, g.z >> 4});
    return g;
}

bool travelToDimension(DimensionTravelRefs& r, DimId target, glm::vec3 pos, bool followHost,
                       JadeTravel::Cause cause, bool silent)
{
    // admit takes pos by reference and may move it, so everything below works with the redirected
    // position.
    if (!admit(r, target, pos, followHost, cause))
        return false;
    // A client's own wish ends here. Its position is not sent; the switch happens when this
    // function is called again with followHost set.
    if (r.client && !followHost)
        return askHost(r, target);

    TravelStatus& t = r.travel.status;
    // Every way out below has to clear this flag: the three finishes, the abort and the Ark
    // refusal each do so.
    t.travelling = true;
    t.startTime = r.now;
    t.label = travelLabel(target);
    screen(r, silent, 0.02f, "Leaving the current dimension...");

    Player& p = r.player;
    const DimId from = r.activeDim;
    // Captured before the Inferno return point is overwritten just below; otherwise a rollback
    // would restore the new point.
    const Snapshot snap{from,
                        p.pos,
                        p.vel,
                        p.flying,
                        p.onGround,
                        p.fallStartY,
                        r.level.infernoReturnValid,
                        r.level.infernoReturnX,
                        r.level.infernoReturnY,
                        r.level.infernoReturnZ,
                        is(from, DimId::Inferno) && is(target, DimId::Overworld)};
    // Only an entry from the Overworld moves the return point. Coming from another dimension
    // leaves the earlier one in place.
    if (is(target, DimId::Inferno) && is(from, DimId::Overworld) && !followHost) {
        r.level.infernoReturnValid = true;
        r.level.infernoReturnX = p.pos.x;
        r.level.infernoReturnY = p.pos.y;
        r.level.infernoReturnZ = p.pos.z;
    }
    Dimension* fromDim = currentDimension(r.dims);
    // A pocket keeps its containers and creatures in a file of its own: it is
    // saved whole as it is left, its chunks with it.
    if (!silent && fromDim != nullptr && fromDim->id == DimId::JorvPocket) {
        if (!fromDim->saveJorvState())
            logWarn("jorv: the pocket %08X left could not be saved", fromDim->seed);
    } else if (!silent && fromDim != nullptr && fromDim->cm) {
        fromDim->cm->saveDirty();
    }
    Dimension* to = getOrCreateDimension(r.dims, target, !followHost);

    // Settled before the active id changes, so a refusal here only has to clear the travelling
    // flag and needs no rollback.
    if (is(target, DimId::NoahsArk) && !followHost) {
        const std::optional<glm::vec3> arrival = arkArrival(r, *to);
        if (!arrival) {
            t.travelling = false;
            return refuse(r, "[GATE] No safe return-gateway site is available. Travel paused.");
        }
        pos = *arrival;
    }

    setActive(r, target);
    if (is(target, DimId::Fractal) && !is(from, DimId::Fractal)) {
        // Reads position, flight and view while they still belong to the departure; the next lines
        // overwrite the position.
        r.travel.fractalReturn = FractalReturn{true, static_cast<uint8_t>(from), p.pos, p.flying, p.camera.yaw,
                                               p.camera.pitch};
        if (r.freshJourney)
            r.freshJourney();
    }
    p.pos = pos;
    p.vel = glm::vec3(0.0f);
    pointControllerAt(r, to, target);

    // Tested before silent, so a silent trip that follows the host also ends in
    // finishFollowingHost.
    if (followHost) {
        // Back from the islands by their gate the Zodazed's way home stands, as
        // the host keeps it: its return portal is asked for that world still.
        if (is(target, DimId::Zodazed) && !is(from, DimId::Zodazed) && !is(from, DimId::Latte)) {
            r.level.zodazedReturnValid = true;
            r.level.zodazedReturnDim = static_cast<int32_t>(from);
            r.level.zodazedReturnX = snap.pos.x;
            r.level.zodazedReturnY = snap.pos.y + 1.0;
            r.level.zodazedReturnZ = snap.pos.z;
        }
        return finishFollowingHost(r, snap, target, silent);
    }
    if (silent)
        return finishSilently(r, snap, fromDim, target, cause);
    return land(r, snap, fromDim, target, cause);
}

} // namespace tevak2
