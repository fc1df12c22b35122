/*
 * Sends guests the state of the worlds they stand in and carries out what they ask for there.
 * Outgoing state is gathered in publishSnapshots and replicateWorldState, while the request stages
 * drain queues of the net::Host and act on the entries. A request is tied to a dimension through
 * the GuestWorlds callback, and shots and animal requests must also name the world the sender is
 * replicated in. Several runs or pockets can exist under one dimension id, so the code tells them
 * apart by run number or by pointer.
 */
#include "server/HostReplication.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "net/Host.h"
#include "server/DimensionTable.h"
#include "server/GuestChecks.h"
#include "server/HostChunks.h"
#include "server/HostRequests.h"
#include "server/MobReplication.h"
#include "server/VehicleStates.h"
#include "server/WorldSave.h"
#include "server/WorldFiles.h"
#include "server/WorldSession.h"
#include "server/WorldSyncBlob.h"
#include "world/dynamics/Tornado.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <optional>

namespace tevak2 {

namespace {

std::vector<net::BloodPoolState> bloodPoolStates(const Dimension& d)
{
    std::vector<net::BloodPoolState> out;
    if (d.entities)
        for (const BloodPool& p : d.entities->bloodPools().pools())
            out.push_back({p.pos, p.radius, p.age});
    return out;
}

// The sender's replicated position in the dimension it names; none when it is
// not there.
std::optional<glm::vec3> senderIn(const std::vector<net::PlayerState>& states, uint8_t client, uint8_t dim)
{
    // Id and dimension must both match, so a request naming a world other than the one the guest
    // is replicated in finds no position, and the callers then do not carry it out.
    for (const net::PlayerState& p : states)
        if (p.id == client && p.dimension == dim)
            return p.pos;
    return std::nullopt;
}

} // namespace

void publishSpawnBiome(WorldSession& w, net::Host& h)
{
    net::Host::SessionInfo info = h.sessionInfo();
    // Until the first dimension exists the byte stays 255 and the next call tries again.
    if (info.spawnBiome != 255 || !w.dimensions[0])
        return;
    WorldRefs refs = worldOnlyRefs(w);
    const glm::vec3 spawn = findSpawnPosition(refs);
    // Floored before the cast, which would round toward zero: x = -0.5 lies in block -1, not 0.
    info.spawnBiome = static_cast<uint8_t>(w.dimensions[0]->generator().biomeAt(static_cast<int>(std::floor(spawn.x)),
                                                                                static_cast<int>(std::floor(spawn.z))));
    // info is a copy, so the biome counts only once it is stored back; the roster is marked after
    // that so that it carries the new value.
    h.setSessionInfo(info);
    h.markRosterDirty();
}

Dimension* guestDimension(const HostPlayers& players, const VoroRadeveve& runs, uint8_t client, uint8_t dim,
                          const std::function<Dimension*(DimId)>& shared)
{
    if (dim >= kDimCount)
        return nullptr;
    const auto id = static_cast<DimId>(dim);
    if (id == DimId::Dungeon || id == DimId::JorvPocket) {
        // A guest's own run or pocket, never a shared one made for a forged id.
        Dimension* own = dimensionForRemotePlayer(players, runs, client, id, {});
        return own;
    }
    // shared may be empty, which gives null here instead of a call that throws.
    return shared ? shared(id) : nullptr;
}

std::vector<glm::vec3> dimensionFocus(const WorldSession& w, DimId dim, const std::vector<net::PlayerState>& states)
{
    std::vector<glm::vec3> focus;
    // A dedicated host's idle player is nobody to show mobs to.
    if (dim == w.activeDim && !w.args.dedicated)
        focus.push_back(w.player.pos);
    for (const net::PlayerState& p : states)
        if (p.dimension == static_cast<uint8_t>(dim))
            focus.push_back(p.pos);
    return focus;
}

std::vector<glm::vec3> dungeonRunFocus(const WorldSession& w, uint32_t run, const std::vector<net::PlayerState>& states)
{
    std::vector<glm::vec3> focus;
    // Runs share the Dungeon id, so the host's player must also belong to this run's group.
    if (w.activeDim == DimId::Dungeon && w.dimensionRuns.dungeonGroup == run && !w.args.dedicated)
        focus.push_back(w.player.pos);
    for (const net::PlayerState& p : states) {
        // Membership alone is not enough: a guest may belong to the run while it stands in another
        // world.
        const auto it = w.hostPlayers.dungeonGroupOfPlayer.find(p.id);
        if (it != w.hostPlayers.dungeonGroupOfPlayer.end() && it->second == run &&
            p.dimension == static_cast<uint8_t>(DimId::Dungeon))
            focus.push_back(p.pos);
    }
    return focus;
}

bool inPocket(const HostPlayers& players, uint8_t guest, const Dimension& pocket)
{
    const auto it = players.pockets.find(guest);
    return it != players.pockets.end() && it->second.get() == &pocket;
}

std::vector<glm::vec3> pocketFocus(WorldSession& w, const Dimension& pocket, const std::vector<net::PlayerState>& states)
{
    std::vector<glm::vec3> focus;
    if (w.activeDim == DimId::JorvPocket && !w.args.dedicated && currentDimension(w) == &pocket)
        focus.push_back(w.player.pos);
    for (const net::PlayerState& p : states)
        if (p.dimension == static_cast<uint8_t>(DimId::JorvPocket) && inPocket(w.hostPlayers, p.id, pocket))
            focus.push_back(p.pos);
    return focus;
}

void publishSnapshots(WorldSession& w, net::Host& h)
{
    if (h.connectedRemotePlayers() == 0 || !h.snapshotDue())
        return;
    const std::vector<net::PlayerState> states = h.clientStates();
    for (int dim = 0; dim < kDimCount; ++dim) {
        Dimension* d = w.dimensions[static_cast<size_t>(dim)].get();
        if (d == nullptr)
            continue;
        const auto id = static_cast<DimId>(dim);
        const std::vector<glm::vec3> focus = dimensionFocus(w, id, states);
        const net::TornadoState tornado = d->tornado ? toNetTornado(d->tornado->state()) : net::TornadoState{};
        // Handed to collectReplicatedMobs to mark the mobs that guests ride. A shared world passes
        // no rider filter, since its id alone names it.
        const auto riders = [&w, id](std::vector<net::MobState>& mobs) {
            markRemoteRiders(mobs, w.hostPlayers.rides, id, {});
        };
        const net::CataclysmSnapshot cataclysm =
            id == DimId::RevavAri && d->cataclysm ? toNetCataclysm(id, *d->cataclysm) : net::CataclysmSnapshot{};
        h.setDimensionSnapshot(static_cast<uint8_t>(dim), tornado, cataclysm, collectReplicatedMobs(*d, id, focus, riders));
        h.setVehicleSnapshot(static_cast<uint8_t>(dim), id == DimId::Overworld ? collectVehicleStates(w.bus, w.cars)
                                                                               : std::vector<net::VehicleState>{});
        h.setBloodPoolSnapshot(static_cast<uint8_t>(dim), bloodPoolStates(*d));
    }
    // Each guest's own dungeon run.
    for (const auto& [guest, run] : w.hostPlayers.dungeonGroupOfPlayer) {
        const std::shared_ptr<Dimension> d = w.dungeons.dimensionForRun(run);
        if (!d || !d->entities)
            continue;
        const std::vector<glm::vec3> focus = dungeonRunFocus(w, run, states);
        const uint32_t ownRun = run;
        // The filter keeps out riders of other runs. With guest 1 in run 5 and guest 2 in run 7,
        // both riding in the Dungeon dimension, the list of run 5 takes only guest 1.
        const auto riders = [&w, ownRun](std::vector<net::MobState>& mobs) {
            markRemoteRiders(mobs, w.hostPlayers.rides, DimId::Dungeon, [&w, ownRun](uint8_t rider) {
                const auto it = w.hostPlayers.dungeonGroupOfPlayer.find(rider);
                return it != w.hostPlayers.dungeonGroupOfPlayer.end() && it->second == ownRun;
            });
        };
        h.setClientDungeonSnapshot(guest, collectReplicatedMobs(*d, DimId::Dungeon, focus, riders),
                                   dimByte(DimId::Dungeon), net::TornadoState{});
        h.setClientBloodPools(guest, bloodPoolStates(*d));
    }
    // Each guest's own pocket, which guests who came through the same opening share.
    for (const auto& [guest, pocket] : w.hostPlayers.pockets) {
        if (!pocket)
            continue;
        const std::vector<glm::vec3> focus = pocketFocus(w, *pocket, states);
        const Dimension* own = pocket.get();
        const auto riders = [&w, own](std::vector<net::MobState>& mobs) {
            markRemoteRiders(mobs, w.hostPlayers.rides, DimId::JorvPocket,
                             [&w, own](uint8_t rider) { return inPocket(w.hostPlayers, rider, *own); });
        };
        const net::TornadoState tornado = pocket->tornado ? toNetTornado(pocket->tornado->state()) : net::TornadoState{};
        // Pockets go through the same per-guest call as runs; the dimension byte tells which of
        // the two the mobs belong to.
        h.setClientDungeonSnapshot(guest, collectReplicatedMobs(*pocket, DimId::JorvPocket, focus, riders),
                                   static_cast<uint8_t>(DimId::JorvPocket), tornado);
        h.setClientBloodPools(guest, bloodPoolStates(*pocket));
    }
}

namespace {

// The seed the guests see: the local player's world, or its own pocket or run.
uint32_t replicatedSeed(const WorldSession& w, const std::function<const Dimension*()>& current)
{
    // A pocket or run carries its own seed. w.seed stands in when current is empty or gives null.
    if (w.activeDim == DimId::JorvPocket || w.activeDim == DimId::Dungeon)
        if (const Dimension* d = current ? current() : nullptr)
            return d->seed;
    return w.seed;
}

} // namespace

void replicateWorldState(WorldSession& w, net::Host& h, const std::function<const Dimension*()>& current)
{
    h.setReplicatedWorld(replicatedSeed(w, current), w.weather.timeOfDay, w.weather.rainIntensity, w.weather.flash);
    h.setReplicatedStory(w.level.dodivuv);
    h.gameRules = w.level.gameRules;
    h.winterQuest = w.level.winterQuest;
    h.scatlingCampaign = w.level.scatlingCampaign;
    h.village = {w.level.villagerReputation, w.level.villageProsperity, w.level.villagersHelped};
    const int level = static_cast<int>(w.player.difficulty);
    // A value outside 0 to 4 becomes 2 and not the nearest bound: 7 is sent as 2. The test is on
    // the int, before the narrowing could turn -1 into 255.
    h.difficulty = {static_cast<uint8_t>(level >= 0 && level <= 4 ? level : 2), w.level.nightmareLocked};
    h.arkState = w.level.progression;
}

void startWorldSyncs(WorldSession& w, net::Host& h, const GuestWorlds& worlds)
{
    for (const uint8_t client : h.takeClientsAwaitingSync()) {
        // The world comes from the host's record of the guest's dimension, and no sync is begun
        // when it resolves to none.
        const Dimension* d = worlds(client, h.clientDimension(client));
        if (d != nullptr)
            h.beginWorldSync(client, worldSyncBlobOf(*d), w.weather.timeOfDay, w.weather.rainIntensity);
    }
}

// Works in three passes over one order: plan each request, encode the batch's records together,
// then finish and send. Planning must be complete before the encoding, which fills the jobs, and
// the replies need the encoded records. The cache belongs to the caller and is not cleared here.
void serveChunks(net::Host& h, ChunkServeCache& cache, const GuestWorlds& worlds)
{
    const std::vector<net::InChunkRequest> requests = h.drainChunkRequests();
    if (requests.empty())
        return;
    const std::vector<net::PlayerState> states = h.clientStates();
    const auto where = [&states](uint8_t client) -> std::optional<ChunkPos> {
        // Non-finite positions are passed over, as casting them to an integer is undefined; such a
        // guest counts as unknown and its requests go last. Flooring and the shift both round
        // down: x = -20.5 gives -21, then chunk -2, where dividing by 16 would give -1.
        for (const net::PlayerState& s : states)
            if (s.id == client && std::isfinite(s.pos.x) && std::isfinite(s.pos.z))
                return ChunkPos{static_cast<int32_t>(std::floor(s.pos.x)) >> 4,
                                static_cast<int32_t>(std::floor(s.pos.z)) >> 4};
        return std::nullopt;
    };
    struct Planned {
        // Points into requests, which stays unchanged until the replies are sent.
        const net::InChunkRequest* request;
        Dimension* dimension;
        PlannedChunkReply plan;
    };
    std::vector<Planned> planned;
    planned.reserve(requests.size());
    ChunkEncodeBatch batch;
    for (const size_t i : nearestRequestsFirst(requests, where)) {
        const net::InChunkRequest& r = requests[i];
        // A request whose world resolves to none is dropped without a reply.
        if (Dimension* d = worlds(r.clientId, r.dimension))
            planned.push_back({&r, d, planChunkReply(*d, static_cast<DimId>(r.dimension), r.cp, cache, batch)});
    }
    encodeChunkRecords(batch);
    // planned kept the nearest-first order, so the replies leave in it too.
    for (const Planned& p : planned) {
        const net::InChunkRequest& r = *p.request;
        const std::vector<uint8_t>* bytes = nullptr;
        switch (finishChunkReply(p.plan, *p.dimension, static_cast<DimId>(r.dimension), r.cp, cache, batch, &bytes)) {
        case ChunkReply::Pristine: h.sendPristineChunk(r.clientId, r.cp); break;
        case ChunkReply::Bytes: h.sendChunk(r.clientId, r.cp, *bytes); break;
        case ChunkReply::None: break;
        }
    }
}

void fireProjectiles(net::Host& h, const std::vector<net::PlayerState>& states, const GuestWorlds& worlds)
{
    for (const net::InProjectile& r : h.drainProjectiles()) {
        // The position itself is not used here; it must only exist, which shows that the guest is
        // replicated in the world its shot names.
        Dimension* d = senderIn(states, r.clientId, r.dimension) ? worlds(r.clientId, r.dimension) : nullptr;
        if (d != nullptr && d->entities)
            fireGuestProjectile(*d->entities, r);
    }
}

void answerAnimals(WorldSession& w, net::Host& h, const std::vector<net::PlayerState>& states,
                   const GuestWorlds& worlds)
{
    // Resolves the sender's world for the four loops below. from is written only on success, so it
    // may be read only when the result is not null; otherwise it still holds an earlier sender's
    // position. The loops test d first for that reason.
    auto world = [&](uint8_t client, uint8_t dim, glm::vec3& from) -> Dimension* {
        const std::optional<glm::vec3> at = senderIn(states, client, dim);
        Dimension* d = at ? worlds(client, dim) : nullptr;
        if (d == nullptr || !d->entities)
            return nullptr;
        from = *at;
        return d;
    };
    glm::vec3 from(0.0f);
    for (const net::EntityRequest& r : h.drainCageCaptures()) {
        CagedAnimalData caught;
        Dimension* d = world(r.clientId, r.dimension, from);
        const bool ok = d != nullptr && answerCageCapture(*d->entities, r, from, caught);
        // Each capture gets an answer, and a refused one carries a blank animal even if the
        // attempt had begun to fill caught.
        h.sendCageCapture(r.clientId, ok, ok ? caught : CagedAnimalData{});
    }
    for (const net::InCageRelease& r : h.drainCageReleases()) {
        Dimension* d = world(r.clientId, r.dimension, from);
        // Asked again here: an earlier release of this frame may have let the animal out.
        const bool ok = d != nullptr && h.holdsCagedAnimals(r.clientId, {r.animal}) && answerCageRelease(*d, r, from);
        h.sendCageReleaseResult(r.clientId, ok, r.animal);
    }
    for (const net::EntityRequest& r : h.drainAnimalFeeds()) {
        Dimension* d = world(r.clientId, r.dimension, from);
        // 0 also answers a sender whose world was refused.
        h.sendAnimalFeedResult(r.clientId, d != nullptr ? answerAnimalFeed(*d->entities, r, from, w.dropRandom) : 0);
    }
    for (const net::InPhoneAnswer& r : h.drainPhoneAnswers()) {
        Dimension* d = world(r.clientId, r.dimension, from);
        // Unlike the requests above, a refused phone answer gets no reply.
        if (d == nullptr || !phoneAnswerAllowed(*d->entities, r, from))
            continue;
        // The caller speaks to the guest who picked up, not to the host's player.
        EntityManager& em = *d->entities;
        // The chat hook is lent to the guest for this one call, then put back. The lambda holds r
        // and h by reference, so it must not stay installed past this pass of the loop.
        auto said = std::move(em.onChatLine);
        em.onChatLine = [&h, &r](const std::string& line) { h.tellChatLine(r.clientId, line); };
        em.answerRetroPhone(r.phoneNetId);
        em.onChatLine = std::move(said);
    }
}

} // namespace tevak2
