#include "server/DimensionTable.h"
#include "server/DimensionTravel.h"
#include "server/HostTravel.h"
#include "server/DeathPlaces.h"
#include "server/GuestGifts.h"
#include "server/GuestTravel.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/progression/ArkProgression.h"
#include "dimension/ProgressionLandmarks.h"
#include "server/GuestChecks.h"
#include "server/HostWorld.h"
#include "server/PlayerTravel.h"
#include "server/SixfoldGateWorld.h"
#include "server/WorldSave.h"
#include "server/WorldSession.h"
#include "server/HostAnswers.h"
#include "server/HostPreviews.h"
#include "server/Respawn.h"
#include "server/ScatlingDock.h"
#include "server/WorldGates.h"
#include "world/structures/ScatlingLandmarks.h"
#include "game/portalguns/JorvPocket.h"
#include "net/Host.h"
#include "util/AABB.h"
#include "util/Log.h"
#include "collision/Physics.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "dimension/PortalArrival.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint8_t kTripOverworld = dimByte(DimId::Overworld);
constexpr uint8_t kTripInferno = dimByte(DimId::Inferno);
constexpr uint8_t kTripArk = dimByte(DimId::NoahsArk);
constexpr uint8_t kTripFractal = dimByte(DimId::Fractal);
constexpr uint8_t kTripDungeon = dimByte(DimId::Dungeon);
constexpr uint8_t kTripZodazed = dimByte(DimId::Zodazed);
constexpr uint8_t kTripPocket = dimByte(DimId::JorvPocket);
constexpr uint8_t kTripJade = dimByte(DimId::Jade);
constexpr uint8_t kTripSecond = dimByte(DimId::Second);
constexpr uint8_t kTripSea = dimByte(DimId::Poop);
constexpr uint8_t kTripLatte = dimByte(DimId::Latte);
constexpr uint8_t kTripWing = dimByte(DimId::Crucible);
// A way back into the Zodazed from its Latte gate is raised clear of the gate.
constexpr float kLatteReturnRaise = 4.0f;
constexpr float kWingReturnRaise = 0.2f; // as the wing keeps a player alone's way out
constexpr float kTripCompanionReach = 48.0f;
constexpr float kGuestWakeClearRadius = 16.0f;

// Positions no world can hold: the transport refuses them too.
bool tripPlaceable(const glm::vec3& p)
{
    return finiteVec(p) && std::fabs(p.x) <= 3e7f && std::fabs(p.z) <= 3e7f && std::fabs(p.y) <= 4096.0f;
}

} // namespace

namespace {

std::set<uint8_t> travellingClients(const std::vector<net::PlayerState>& states)
{
    std::set<uint8_t> out;
    for (const net::PlayerState& p : states)
        out.insert(p.id);
    return out;
}

const net::PlayerState* travellerState(const std::vector<net::PlayerState>& states, uint8_t client)
{
    for (const net::PlayerState& p : states)
        if (p.id == client)
            return &p;
    return nullptr;
}

// The guest's tamed or leashed companions near where it left, which must have
// room at the arrival.
bool hasTripCompanions(const Dimension& from, uint8_t client, const glm::vec3& fromPos)
{
    if (!from.entities)
        return false;
    for (const Entity& e : from.entities->entities()) {
        if (!e.alive || e.ownerPlayer != client)
            continue;
        if (e.leashed || (e.type == EntityType::ToskoCube && e.tamed && glm::distance(e.pos, fromPos) <= kTripCompanionReach))
            return true;
    }
    return false;
}

// Where a waiting trip goes: the Zodazed unless its arrival is given, or the
// guest's pocket; and the arrival it waits for the ground of.
uint8_t waitingTarget(const net::InWorldTravel& r)
{
    return r.pocketFlag != 0 ? kTripPocket : r.arrivalGiven != 0 ? r.target : kTripZodazed;
}

glm::vec3 waitingArrival(const net::InWorldTravel& r)
{
    return r.arrivalGiven != 0 ? r.arrival : glm::vec3(0.5f, 96.0f, 0.5f);
}

void waitForArrival(HostTravelState& t, const net::InWorldTravel& r)
{
    t.pending.emplace(r.clientId, r); // a second waiting trip of the same guest is dropped
}

// The return portal cells written on arrival: relit and sent to that world's guests.
void recordArrivalStructure(WorldSession& w, Dimension& d, uint8_t dim, const std::vector<glm::ivec3>& cells)
{
    for (const glm::ivec3& c : cells) {
        d.world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
        w.host->recordEdit(dim, c.x, c.y, c.z, static_cast<uint16_t>(d.world.getBlock(c.x, c.y, c.z)),
                                 d.world.getBlockState(c.x, c.y, c.z));
    }
}

// The world keeps where the first trip into the Inferno left the overworld, once;
// a trip from any other world has no overworld place to come back to.
void noteFirstInfernoPortal(LevelData& level, const net::InWorldTravel& r)
{
    if (level.infernoReturnValid || r.fromDimension != kTripOverworld)
        return;
    level.infernoReturnValid = true;
    level.infernoReturnX = r.position.x;
    level.infernoReturnY = r.position.y;
    level.infernoReturnZ = r.position.z;
}

// A trip into the Ark arrives at its return gate, found once and saved with the
// progression before anyone moves; a trip out of it into the overworld arrives
// at the gateway when there is one. False (the trip is dropped) when the return
// gate cannot be found or the progression cannot be written.
bool arkTripArrival(WorldSession& w, const GuestRequestReach& reach, uint8_t target, Dimension& dest, glm::vec3& arrival)
{
    if (target == kTripArk) {
        ArkProgression::State copy = w.level.progression;
        if (!copy.arkReturn.valid) {
            copy.arkReturn = ProgressionLandmarks::locateArkReturn(dest);
            if (!copy.arkReturn.valid)
                return false;
            ++copy.revision;
        }
        if (!saveWorldProgression(w, copy))
            return false;
        arrival = ArkProgression::arrival(copy.arkReturn);
    } else if (target == kTripOverworld && w.level.progression.gateway.valid) {
        arrival = ArkProgression::arrival(w.level.progression.gateway);
    }
    // The landmark stands before the guest arrives; whole when its frame is missing.
    const ArkProgression::Site& gate = target == kTripArk ? w.level.progression.arkReturn : w.level.progression.gateway;
    if ((target == kTripArk || target == kTripOverworld) && gate.valid) {
        const bool frameMissing = dest.world.getBlock(gate.pos.x, gate.pos.y, gate.pos.z) != BlockId::ArkFrame;
        onGateSiteArrival(w, target == kTripArk ? DimId::NoahsArk : DimId::Overworld, frameMissing,
                          reach.joined);
    }
    return true;
}

// The cells of the sea's dock stamped where it was missing, recorded for the guests.
void restoreDockFor(WorldSession& w, Dimension& sea)
{
    std::vector<glm::ivec3> cells;
    for (const World::BlockChange& c : restoreScatlingDockIn(sea.world, sea.entities.get(), sea.cm.get()))
        cells.emplace_back(c.x, c.y, c.z);
    recordArrivalStructure(w, sea, kTripSea, cells);
}

// Into The Second: a walk into a sheet arrives where the host's own walk does,
// on the floor every arrival there gets. False while the ground is not there.
bool secondArrival(WorldSession& w, net::InWorldTravel& r, Dimension& dest, const Dimension& source,
                   const glm::vec3& feet, glm::vec3& arrival)
{
    if (r.arrivalGiven != 0 && tripPlaceable(r.arrival)) {
        arrival = r.arrival;
    } else if (standsAtPortal(source.world, BlockId::SecondPortal, feet)) {
        if (const std::optional<GateTravel> g = gateTravelFor(BlockId::SecondPortal, static_cast<DimId>(r.fromDimension),
                                                             feet, w.level, std::nullopt, std::nullopt))
            arrival = g->arrival;
    }
    if (!arrivalTerrainReady(dest, arrival)) {
        r.arrival = arrival;
        r.arrivalGiven = 1;
        waitForArrival(w.hostState.travel, r);
        return false;
    }
    const int s = static_cast<int>(std::floor(arrival.x)), q = static_cast<int>(std::floor(arrival.z));
    recordArrivalStructure(w, dest, kTripSecond, buildSecondLandingFloor(dest.world, s, q));
    arrival = glm::vec3(static_cast<float>(s) + 0.5f, static_cast<float>(kSecondLandingFeet),
                        static_cast<float>(q) + 0.5f);
    return true;
}

// Structures a trip builds at its arrival, and the lines it says there once
// carried out; false when the trip waits or is dropped.
bool prepareArrival(WorldSession& w, const GuestRequestReach& reach, net::InWorldTravel& r, uint8_t target, Dimension& dest, const Dimension& source,
                    const net::PlayerState& who, glm::vec3& arrival, std::vector<std::string>& lines)
{
    HostTravelState& t = w.hostState.travel;
    const float yaw = who.yaw;
    if (r.spawn || r.pocketFlag != 0)
        return true;
    const bool walkedIn = !r.portal && r.fromDimension != target;
    if (walkedIn)
        arrival = redirectedArrival(static_cast<DimId>(target), arrival, w.seed);
    if (walkedIn && target == kTripSea)
        arrival = Structures::scatlingDockArrival();
    // Through the Latte gate, or out of the Zodazed by its portal, with no way
    // back kept: the gate's own arrival, as for a player alone (the islands'
    // start, beside the Zodazed's gate, the world's centre).
    const BlockId gateWalked = portalBlockOfTrip(r.fromDimension, target);
    const bool byLatteGate = walkedIn && gateWalked == BlockId::CirrusPortal && latteWayBack(r, t) == nullptr &&
                             standsAtPortal(source.world, gateWalked, r.position);
    const bool outOfZodazed = walkedIn && gateWalked == BlockId::ZodazedPortal && r.fromDimension == kTripZodazed &&
                              zodazedWayBack(r, t) == nullptr && standsAtPortal(source.world, gateWalked, r.position);
    if (byLatteGate || outOfZodazed)
        if (const std::optional<GateTravel> g =
                gateTravelWithoutWaysBack(w, gateWalked, static_cast<DimId>(r.fromDimension), r.position);
            g && dimByte(g->target) == target)
            arrival = g->arrival;
    if (byLatteGate && target == kTripZodazed) {
        if (!arrivalTerrainReady(dest, arrival)) {
            r.arrival = arrival;
            r.arrivalGiven = 1;
            waitForArrival(t, r);
            return false;
        }
    } else if (target == kTripZodazed && r.fromDimension != kTripZodazed && latteWayBack(r, t) == nullptr) {
        const glm::vec3 centre(0.5f, 96.0f, 0.5f);
        if (!arrivalTerrainReady(dest, centre)) {
            waitForArrival(t, r);
            return false;
        }
        const Portal::SafeArrival safe = Portal::findSafeArrival(dest.world, centre, 5, 96, -1);
        if (safe.found) {
            const float rad = glm::radians(yaw);
            const glm::vec3 facing(std::cos(rad), 0.0f, std::sin(rad));
            const Portal::ReturnWarp warp = Portal::buildZodazedReturnWarp(dest.world, safe.feet, facing);
            recordArrivalStructure(w, dest, target, warp.changed);
            arrival = glm::vec3(safe.feet) + glm::vec3(0.5f, 0.0f, 0.5f);
            if (warp.success)
                lines.emplace_back(kZodazedReturnLine);
        }
        t.zodazedReturns[r.clientId] = JorvReturn{r.fromDimension, r.position};
    } else if (target == kTripInferno || target == kTripArk || r.fromDimension == kTripArk) {
        if (!arrivalTerrainReady(dest, arrival)) {
            r.arrival = arrival;
            r.arrivalGiven = 1;
            waitForArrival(t, r);
            return false;
        }
        if (target != kTripInferno)
            return arkTripArrival(w, reach, target, dest, arrival);
        // With no standing place there is no return portal either: the trip is
        // dropped rather than landing the guest in rock.
        const Portal::SafeArrival safe = Portal::findSafeArrival(dest.world, arrival, 16, 96, Portal::kInfernoRoofSafeLimit);
        if (!safe.found) {
            logInfo("net: client %u's trip into the Inferno dropped: no place to stand near (%.0f, %.0f)", r.clientId,
                    arrival.x, arrival.z);
            return false;
        }
        const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(dest.world, safe.feet);
        if (!warp.success)
            return false;
        recordArrivalStructure(w, dest, target, warp.changed);
        recordArrivalStructure(w, dest, target, Portal::floorInfernoLanding(dest.world, safe.feet));
        arrival = glm::vec3(safe.feet) + glm::vec3(0.5f, 0.0f, 0.5f);
        quietInfernoLanding(dest, arrival, w.now);
        t.infernoReturns[r.clientId] = JorvReturn{r.fromDimension, r.position};
        noteFirstInfernoPortal(w.level, r);
        lines.emplace_back(kInfernoWarpLine);
    } else if (target == kTripPocket && r.fromDimension != kTripFractal) {
        arrival = glm::vec3(0.5f, static_cast<float>(dest.generator().jorvArrivalY()) + 1.01f, 0.5f);
    } else if (walkedIn && target == kTripSecond) {
        if (!secondArrival(w, r, dest, source, who.pos, arrival))
            return false;
    } else if (arrivalLandsByScan(r, target, t)) {
        // The bare point of the request may be in the air or in the ground.
        if (!arrivalTerrainReady(dest, arrival)) {
            r.target = target; // a way back may lead elsewhere than the guest asked
            r.arrival = arrival;
            r.arrivalGiven = 1;
            waitForArrival(t, r);
            return false;
        }
        const int ground = dest.generator().terrainHeightAt(static_cast<int>(std::floor(arrival.x)),
                                                            static_cast<int>(std::floor(arrival.z)));
        if (walkedIn && target == kTripSea) {
            restoreDockFor(w, dest);
            lines.insert(lines.end(), scatlingArrivalLines().begin(), scatlingArrivalLines().end());
        }
        arrival = guestLanding(dest.world, arrival, r.fromDimension == kTripInferno && target == kTripOverworld, ground);
        // A gate home beside every arrival in Jade but one out of its runs.
        if (walkedIn && target == kTripJade && r.fromDimension != kTripDungeon) {
            if (const std::optional<glm::ivec3> gate = placeJadeGateBeside(dest.world, cellOf(arrival)))
                recordArrivalStructure(w, dest, target, {*gate});
            lines.emplace_back(kJadeGateLine);
        }
    }
    if (hasTripCompanions(source, r.clientId, r.position) && !arrivalTerrainReady(dest, arrival)) {
        r.arrival = arrival;
        r.arrivalGiven = 1;
        waitForArrival(t, r);
        return false;
    }
    // A walk into a gate: what the gate says to a player alone, after the
    // arrival's own lines as there.
    const BlockId gate = portalBlockOfTrip(r.fromDimension, target);
    if (walkedIn && (gate == BlockId::ZodazedPortal || gate == BlockId::CirrusPortal) &&
        standsAtPortal(source.world, gate, r.position))
        for (const std::string& line : gateArrivalLines(w, gate, source.id, r.position))
            lines.push_back(line);
    return true;
}

// The return points a carried-out trip uses up or sets.
void afterGuestTrip(WorldSession& w, const net::InWorldTravel& r, uint8_t target)
{
    HostTravelState& t = w.hostState.travel;
    const bool exit = r.spawn;
    noteFractalStay(t, r.clientId, r.fromDimension, target, w.now);
    if (target == kTripFractal && r.fromDimension != kTripFractal)
        t.fractalReturns[r.clientId] = JorvReturn{r.fromDimension, r.position};
    else if (r.fromDimension == kTripFractal)
        t.fractalReturns.erase(r.clientId);
    // Into the Latte islands by their gate the Zodazed's way back is kept for
    // the walk home; the islands keep where the guest came in from.
    if (r.fromDimension == kTripZodazed && (exit || target != kTripLatte))
        t.zodazedReturns.erase(r.clientId);
    if (!exit && target == kTripLatte && r.fromDimension != kTripLatte)
        t.latteReturns[r.clientId] =
            JorvReturn{r.fromDimension, r.position + glm::vec3(0.0f, r.fromDimension == kTripZodazed ? kLatteReturnRaise : 0.0f, 0.0f)};
    else if (r.fromDimension == kTripLatte && target != kTripLatte)
        t.latteReturns.erase(r.clientId);
    // The way out of the test wing is kept from the step in until the guest leaves it.
    if (target == kTripWing && r.fromDimension != kTripWing)
        t.wingReturns[r.clientId] = JorvReturn{r.fromDimension, r.position + glm::vec3(0.0f, kWingReturnRaise, 0.0f)};
    else if (r.fromDimension == kTripWing && target != kTripWing)
        t.wingReturns.erase(r.clientId);
    if (r.fromDimension == kTripInferno && !exit)
        if (const auto back = t.infernoReturns.find(r.clientId); back != t.infernoReturns.end() && back->second.dim == target)
            t.infernoReturns.erase(back);
    auto& pockets = w.hostPlayers.pockets;
    const auto own = pockets.find(r.clientId);
    // A pocket kept for the guest's way back from the Fractal is saved as it
    // leaves, not only at the next save of the world.
    if (r.fromDimension == kTripPocket && !exit && target == kTripFractal && own != pockets.end() && own->second &&
        !own->second->saveJorvState())
        logWarn("jorv: the pocket %u that client %u left could not be saved", own->second->seed, r.clientId);
    if (r.fromDimension == kTripPocket && (exit || target != kTripFractal) && own != pockets.end()) {
        t.pocketReturns.erase(r.clientId);
        if (own->second) {
            if (own->second->cm)
                own->second->cm->saveDirty();
            own->second->saveJorvState();
        }
        pockets.erase(own);
    }
    // The pocket left behind when a new one was made keeps its Jorv state.
    if (const auto stashed = t.pocketStash.find(r.clientId); stashed != t.pocketStash.end()) {
        if (stashed->second)
            stashed->second->saveJorvState();
        t.pocketStash.erase(stashed);
    }
    if (r.fromDimension == kTripDungeon)
        leaveDungeonRun(w, r.clientId);
    w.host->broadcastChatLine("[MULTIPLAYER] Player " + std::to_string(r.clientId) + " entered dimension " +
                                    std::to_string(target) + ".");
}

constexpr int kTripPocketAddressTries = 1024;

// A plain trip into a pocket without a given arrival makes the guest a new
// pocket (the address it names, or the next free one); false when none can be made.
bool makeGuestPocket(WorldSession& w, const GuestRequestReach& reach, const net::InWorldTravel& r)
{
    HostTravelState& t = w.hostState.travel;
    auto& pockets = w.hostPlayers.pockets;
    const auto own = pockets.find(r.clientId);
    const bool hasPocket = own != pockets.end() && own->second;
    const auto back = t.fractalReturns.find(r.clientId);
    if (r.fromDimension == kTripFractal && hasPocket && back != t.fractalReturns.end() && back->second.dim == kTripPocket)
        return true; // coming back to the pocket it left
    uint32_t address = 0;
    if (r.pocketFlag != 0 && r.pocketAddress != 0 && !(hasPocket && own->second->seed == r.pocketAddress))
        address = r.pocketAddress;
    for (int i = 0; i < kTripPocketAddressTries && address == 0; ++i)
        address = jorvPocketAddress(w.seed, ++t.pocketCounter);
    if (address == 0)
        return false;
    std::shared_ptr<Dimension> pocket = hostPocketFor(w, reach, address);
    if (!pocket)
        return false;
    if (hasPocket && own->second != pocket) {
        if (own->second->cm)
            own->second->cm->saveDirty();
        t.pocketStash[r.clientId] = own->second;
    }
    pockets[r.clientId] = pocket;
    w.host->setClientDungeonGroup(r.clientId, address);
    if (r.fromDimension != kTripPocket)
        t.pocketReturns[r.clientId] = JorvReturn{r.fromDimension, r.position};
    return true;
}

// Out of a dungeon run: a safe place by the cell the run was entered from; none
// when the guest has no run or the run is gone.
std::optional<glm::vec3> dungeonExitArrival(WorldSession& w, uint8_t client, Dimension& dest)
{
    const auto it = w.hostPlayers.dungeonGroupOfPlayer.find(client);
    const VoroRadeveve::Run* run = it != w.hostPlayers.dungeonGroupOfPlayer.end() ? w.dungeons.runById(it->second)
                                                                                 : nullptr;
    if (run == nullptr)
        return std::nullopt;
    return VoroRadeveve::safeReturnPosition(dest.world, run->sourceGate);
}

// A guest coming back to spawn wakes at the host's world spawn in the
// overworld, standing on ground out of any fluid or block, with no hostile
// creature beside it; false while the terrain there is still being made (the
// trip then waits for it).
bool respawnPlace(WorldSession& w, net::InWorldTravel& r, uint8_t target, Dimension& dest, glm::vec3& at)
{
    if (target == kTripOverworld) {
        WorldRefs refs = worldOnlyRefs(w);
        at = findSpawnPosition(refs);
    }
    if (!arrivalTerrainReady(dest, at)) {
        r.target = target;
        r.arrival = at;
        r.arrivalGiven = 1;
        waitForArrival(w.hostState.travel, r);
        return false;
    }
    at = respawnStand(dest.world, at);
    if (dest.entities)
        dest.entities->quietAroundWaking(at, kGuestWakeClearRadius, w.now + kWakeGraceSeconds);
    return true;
}

enum class AnchorWake { None, Wait, There };

// A guest whose bed or lit campfire the host saw it use wakes there while it
// still stands; a broken or blocked one is forgotten, with the line a player
// alone reads. Wait: the trip waits for the anchor's ground.
AnchorWake anchorWake(WorldSession& w, net::InWorldTravel& r, uint8_t& dim, glm::vec3& at, bool& bed)
{
    auto& anchors = w.hostState.travel.spawnAnchors;
    const auto it = anchors.find(r.clientId);
    if (it == anchors.end() || it->second.dim >= kDimCount)
        return AnchorWake::None;
    const GuestSpawnAnchor a = it->second;
    Dimension* d = getOrCreateDimension(w, static_cast<DimId>(a.dim), true);
    if (d == nullptr)
        return AnchorWake::None;
    at = glm::vec3(a.cell) + glm::vec3(0.5f, 1.01f, 0.5f);
    if (!arrivalTerrainReady(*d, at)) {
        r.target = a.dim;
        r.arrival = at;
        r.arrivalGiven = 1;
        waitForArrival(w.hostState.travel, r);
        return AnchorWake::Wait;
    }
    if (!spawnAnchorUsable(d->world, a.cell, bed)) {
        anchors.erase(it);
        w.host->tellChatLine(r.clientId, kSpawnAnchorGoneLine);
        return AnchorWake::None;
    }
    dim = a.dim;
    if (d->entities)
        d->entities->quietAroundWaking(at, kGuestWakeClearRadius, w.now + kWakeGraceSeconds);
    return AnchorWake::There;
}

// On a restricted (public or dedicated) host a walking guest goes through a
// portal only from one: the host's world says where it stands. A private host
// runs every command its guests type, and a guest's own "/dimension" asks for
// the same plain trip.
bool tripFromWhereItStands(WorldSession& w, const net::InWorldTravel& r, const std::vector<net::PlayerState>& states)
{
    if (!publicSession(w.args.dedicated, w.args.isPublic, w.host->isPublic()))
        return true;
    const std::optional<uint8_t> mode = w.host->guestMode(r.clientId);
    const bool walking = mode && (*mode == static_cast<uint8_t>(GameMode::Survival) ||
                                  *mode == static_cast<uint8_t>(GameMode::Adventure));
    const net::PlayerState* who = travellerState(states, r.clientId);
    Dimension* source = r.fromDimension < kDimCount ? requestDimension(w, r.clientId, r.fromDimension) : nullptr;
    if (!walking || who == nullptr || source == nullptr || tripStartsAtItsPortal(source->world, r, who->pos))
        return true;
    logInfo("net: client %u's trip from dimension %u to %u refused: no portal where it stands", r.clientId, r.fromDimension,
            r.target);
    return false;
}

void carryOut(WorldSession& w, const GuestRequestReach& reach, net::InWorldTravel r, const std::vector<net::PlayerState>& states)
{
    if (travelRefused(r, ArkProgression::unlocked(w.level.progression), w.level.jadeBound))
        return;
    const net::PlayerState* who = travellerState(states, r.clientId);
    Dimension* source = requestDimension(w, r.clientId, r.fromDimension);
    if (who == nullptr || source == nullptr)
        return;

    const bool pocketTrip = r.target == kTripPocket && !r.spawn && r.arrivalGiven == 0;
    if (pocketTrip && !makeGuestPocket(w, reach, r))
        return;
    uint8_t target = travelTarget(r, w.hostState.travel, w.level.jadeBound);
    const bool runExit = r.spawn && r.fromDimension == kTripDungeon;
    // A dead guest's way back to spawn wakes it at its bed when it has one; a
    // living one's (its "/spawn") goes to the world spawn, as for a player alone.
    glm::vec3 woke{0.0f};
    bool wokeInBed = false;
    AnchorWake wake = AnchorWake::None;
    if (r.spawn && !runExit && target == kTripOverworld && !(who->health > 0.0f)) {
        wake = anchorWake(w, r, target, woke, wokeInBed);
        if (wake == AnchorWake::Wait)
            return;
    }
    Dimension* dest = target == kTripPocket ? requestDimension(w, r.clientId, kTripPocket)
                                            : getOrCreateDimension(w, static_cast<DimId>(target), true);
    if (dest == nullptr)
        return;
    std::optional<glm::vec3> arrival =
        runExit ? dungeonExitArrival(w, r.clientId, *dest)
                : travelArrival(r, target, w.hostState.travel,
                                [dest](int x, int z) { return dest->generator().terrainHeightAt(x, z); });
    if (!arrival)
        return;
    if (r.pocketFlag != 0 && !pocketArrivalReady(*dest, r)) {
        waitForArrival(w.hostState.travel, r);
        return;
    }
    glm::vec3 at = *arrival;
    if (wake == AnchorWake::There)
        at = woke;
    else if (r.spawn && !runExit && !respawnPlace(w, r, target, *dest, at))
        return;
    std::vector<std::string> lines;
    if (!prepareArrival(w, reach, r, target, *dest, *source, *who, at, lines) || !tripPlaceable(at))
        return;
    if (!w.host->transitionClient(r.clientId, target, at))
        return;
    for (const std::string& line : lines)
        w.host->tellChatLine(r.clientId, line);
    if (!r.spawn && source->entities && dest->entities)
        moveCompanions(w.hostPlayers, r.clientId, *source->entities, *dest->entities, static_cast<DimId>(target),
                       r.position, at);
    if (wake == AnchorWake::There)
        w.host->tellChatLine(r.clientId, spawnWakeLine(wokeInBed));
    afterGuestTrip(w, r, target);
}

} // namespace

void leaveDungeonRun(WorldSession& w, uint8_t client)
{
    auto& groups = w.hostPlayers.dungeonGroupOfPlayer;
    const auto it = groups.find(client);
    if (it == groups.end())
        return;
    const uint32_t run = it->second;
    groups.erase(it);
    w.host->setClientDungeonGroup(client, 0);
    const std::shared_ptr<Dimension> d = w.dungeons.dimensionForRun(run);
    if (!d)
        return;
    std::vector<glm::vec3> inside;
    if (w.activeDim == DimId::Dungeon && w.dimensionRuns.dungeonGroup == run)
        inside.push_back(w.player.pos);
    for (const net::PlayerState& p : w.host->clientStates()) {
        const auto other = groups.find(p.id);
        if (other != groups.end() && other->second == run)
            inside.push_back(p.pos);
    }
    w.dungeons.retireIfUnoccupied(*d, run, inside);
}

bool guestTripAwaits(const WorldSession& w, DimId dim)
{
    for (const auto& [client, r] : w.hostState.travel.pending)
        if (waitingTarget(r) == dimByte(dim))
            return true;
    return false;
}

std::vector<AwaitedGround> awaitedTripGrounds(const WorldSession& w)
{
    std::vector<AwaitedGround> out;
    for (const auto& [client, r] : w.hostState.travel.pending) {
        const uint8_t target = waitingTarget(r);
        if (target < kDimCount && target != kTripPocket && tripPlaceable(waitingArrival(r)))
            out.push_back({client, static_cast<DimId>(target), waitingArrival(r)});
    }
    return out;
}

void handleWorldTravel(WorldSession& w, const GuestRequestReach& reach)
{
    net::Host& h = *w.host;
    HostTravelState& t = w.hostState.travel;
    const std::vector<net::PlayerState> states = h.clientStates();
    const std::set<uint8_t> connected = travellingClients(states);
    // A way back is the guest's own: the next guest seated under its id has none.
    for (auto* table : {&t.pocketReturns, &t.fractalReturns, &t.zodazedReturns, &t.infernoReturns, &t.latteReturns, &t.wingReturns})
        for (auto it = table->begin(); it != table->end();)
            it = connected.count(it->first) != 0 ? std::next(it) : table->erase(it);
    std::erase_if(t.spawnAnchors, [&connected](const auto& a) { return connected.count(a.first) == 0; });
    std::erase_if(t.fractalEnteredAt, [&connected](const auto& a) { return connected.count(a.first) == 0; });
    std::erase_if(t.shoreGiftsOwed, [&connected](uint8_t id) { return connected.count(id) == 0; });

    std::vector<net::InWorldTravel> ready;
    for (auto it = t.pending.begin(); it != t.pending.end();) {
        const net::PlayerState* who = travellerState(states, it->first);
        if (who == nullptr || who->dimension != it->second.fromDimension) {
            it = t.pending.erase(it);
            continue;
        }
        const net::InWorldTravel& r = it->second;
        const uint8_t target = waitingTarget(r);
        const glm::vec3 at = waitingArrival(r);
        Dimension* d = target == kTripPocket  ? requestDimension(w, r.clientId, kTripPocket)
                       : target < kDimCount ? getOrCreateDimension(w, static_cast<DimId>(target), true)
                                            : nullptr;
        if (d == nullptr || !tripPlaceable(at)) {
            it = t.pending.erase(it);
            continue;
        }
        // A pocket is the guest's own; the ground of a world others stand in
        // comes with theirs in the world step's streaming.
        if (d->cm && target == kTripPocket)
            d->cm->update(std::vector<glm::vec3>{at}, 2, 1, false);
        if (arrivalTerrainReady(*d, at)) {
            ready.push_back(r);
            it = t.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (net::InWorldTravel& r : h.drainWorldTravelRequests())
        if (tripFromWhereItStands(w, r, states))
            ready.push_back(std::move(r));
    for (const net::InWorldTravel& r : ready)
        carryOut(w, reach, r, states);
}

} // namespace tevak2
