/*
 * Drains the gameplay requests guests have queued with the host and sends one result back for
 * each. A request is matched to its sender's replicated state and to a dimension, then goes either
 * to a dedicated answer function (crafts, trades, gifts, prizes and the like) or to
 * answerGameplayRequest. For the latter, a GameplayWorld is filled with hooks that act on that
 * dimension, the session and the host, so the checks stay apart from the world they change. Pack
 * counts, carries, rides and refusal notes live in the session and the host, so they outlast the
 * request. A refusal that comes back with a reason is noted against the guest.
 */
#include "server/GameplayRequests.h"
#include "server/DimensionTable.h"
#include "server/HostReplication.h"
#include "server/GuestCarries.h"
#include "server/GuestCatches.h"
#include "server/GuestChambers.h"
#include "server/GuestChecks.h"
#include "server/GuestGifts.h"
#include "server/GuestPrizes.h"
#include "server/GuestCrafts.h"
#include "server/GuestEdits.h"
#include "server/GuestJobs.h"
#include "server/GuestTrades.h"
#include "server/HeistWorld.h"
#include "server/GuestRefusals.h"
#include "server/SurvivalItems.h"

#include "block/ItemRegistry.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "block/SpawnEggs.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"
#include "world/dynamics/Fluid.h"
#include "server/WorldEdits.h"
#include "world/ChunkManager.h"
#include "net/Host.h"
#include "dimension/Dimension.h"
#include "world/machines/VoroRadeveve.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/WinterQuest.h"
#include "server/WinterQuestInPlay.h"
#include "game/sidemodes/DodivuvStory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace tevak2 {

namespace {

// A Sol guest's carry: one thing at a time, held where the host has its hands.
void bindSolCarry(WorldSession& w, net::Host& h, Dimension& d, uint8_t client, GameplayWorld& world)
{
    // The hooks capture pointers and references to the dimension, the host and the session's
    // carries, so they may not be kept longer than these live. The caller's world lasts for one
    // request.
    Dimension* dp = &d;
    GuestCarries& carries = w.hostPlayers.carries;
    const uint8_t dim = static_cast<uint8_t>(d.id);
    // Looks the sender up when the hook runs, not when it is bound. No value means the client has
    // no state in this dimension, and both grabbing and lifting then fail.
    const auto handsNow = [&h, client, dim]() -> std::optional<glm::vec3> {
        for (const net::PlayerState& p : h.clientStates())
            if (p.id == client && p.dimension == dim)
                return guestHands(p);
        return std::nullopt;
    };
    // The checks run left to right, so grabMob, which acts on the creature, is reached only once
    // the guest is known to have free hands and a place in this dimension. One entry per client in
    // carries is what keeps it to one thing at a time, across all dimensions.
    world.solGrab = [&carries, dp, client, dim, handsNow](uint32_t netId) {
        const std::optional<glm::vec3> hands = handsNow();
        if (carries.count(client) != 0 || !hands || !dp->entities->grabMob(dp->entities->indexOfNetId(netId)))
            return false;
        // A carried creature is stored by its network id with Air as its block; a carried block is
        // stored with id 0. solRelease tells the two apart by that id.
        carries[client] = GuestCarry{dim, netId, BlockId::Air, 0, *hands};
        return true;
    };
    // Captures a copy of world as it stands now, so setBlock must already be bound at this point.
    // If it were bound later, the copy would hold an empty hook and each lift would return false.
    world.solLift = [&carries, world, dp, client, dim, handsNow](const glm::ivec3& c) {
        const std::optional<glm::vec3> hands = handsNow();
        if (carries.count(client) != 0 || !hands || !world.setBlock)
            return false;
        // Block and state are read before the cell is emptied, because the carry needs them for
        // the throw and the world no longer has them afterwards.
        const BlockId block = dp->world.getBlock(c.x, c.y, c.z);
        const uint8_t state = dp->world.getBlockState(c.x, c.y, c.z);
        world.setBlock(c, static_cast<uint16_t>(BlockId::Air), 0);
        if (dp->world.getBlock(c.x, c.y, c.z) != BlockId::Air)
            return false; // a block the world keeps
        carries[client] = GuestCarry{dim, 0, block, state, *hands};
        return true;
    };
    world.solRelease = [&carries, dp, client, dim](uint32_t netId, const glm::vec3& velocity, bool) {
        const auto it = carries.find(client);
        // The id must match the carry: a guest holding a block (id 0) cannot release creature 12,
        // and one holding creature 12 cannot release it as a block. A carry begun in another
        // dimension is refused too and stays in place.
        if (it == carries.end() || it->second.dim != dim || it->second.netId != netId)
            return false;
        // Copied out first, since erasing the entry invalidates the iterator. The carry ends here
        // even if releaseMobByNetId then returns false.
        const GuestCarry c = it->second;
        carries.erase(it);
        if (netId != 0)
            return dp->entities->releaseMobByNetId(netId, velocity);
        dp->entities->spawnThrownBlock(c.hands, velocity, c.block, client);
        return true;
    };
}

void bindWorld(WorldSession& w, const GuestRequestReach& reach, net::Host& h, Dimension& d, uint8_t client,
               GameplayWorld& world)
{
    // Each hook below works on this one dimension through the pointer, and some also hold
    // references to the session, the host or reach. All of them must outlive world.
    Dimension* dp = &d;
    world.spawnDrop = [dp, &h, client](const net::GameplayRequest& q) {
        // Only the id, the count and the caged animal are taken over from the request's stack. The
        // animal is set separately because the constructor is given just the first two.
        ItemStack stack(q.stack.id, q.stack.count);
        stack.caged = q.stack.caged;
        dp->entities->spawnDrop(q.pos, stack, q.velocity);
        // Whoever picks the cage up is handed its animal.
        h.noteCagedLeft(client, q.stack.caged);
    };
    world.blockAt = [dp](const glm::ivec3& c) { return static_cast<uint16_t>(dp->world.getBlock(c.x, c.y, c.z)); };
    world.stateAt = [dp](const glm::ivec3& c) { return dp->world.getBlockState(c.x, c.y, c.z); };
    world.solidAt = [dp](const glm::ivec3& c) { return dp->world.isSolid(c.x, c.y, c.z); };
    // Pending entities count as well, so the limit in answerSpawn covers both lists: 4000 present
    // and 96 pending make 4096, and the next spawn is refused.
    world.entityCount = [dp] { return dp->entities->entities().size() + dp->entities->pending().size(); };
    world.spawnMob = [dp](uint8_t type, const glm::vec3& pos, float yaw, int32_t variant) {
        Entity& e = dp->entities->spawn(static_cast<EntityType>(type), pos);
        e.yaw = yaw;
        // answerSpawn passes -1 for kinds that do not take the request's variant, and the entity
        // then keeps what spawn gave it. For the others it has already limited the value to what
        // fits in a byte.
        if (variant >= 0)
            e.variant = static_cast<uint8_t>(variant);
        return e.netId;
    };
    world.advanceStory = [&w](uint32_t revision, uint8_t choice, const glm::vec3& at) {
        return Dodivuv::advance(w.level.dodivuv, revision, choice, at);
    };
    world.setBlock = [&w, dp](const glm::ivec3& c, uint16_t block, uint8_t state) {
        // Four things go together for one edit: the block itself, its light, the chunk's mesh and
        // the record of the edit. Leaving one out would let the world, its picture and the record
        // drift apart.
        dp->world.setBlockWithState(c.x, c.y, c.z, static_cast<BlockId>(block), state);
        // The shift turns a block coordinate into its chunk of 16, rounding down: x = 35 gives 2,
        // and x = -1 gives -1, where a division would give 0.
        dp->world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
        dp->cm->markUrgentRemesh(ChunkPos{c.x >> 4, c.z >> 4});
        // A seed goes with the edit only for JorvPocket; edits in the other dimensions are
        // recorded with 0.
        w.edits.recordBlockEdit(dp->id, c, static_cast<BlockId>(block), state, dp->id == DimId::JorvPocket ? dp->seed : 0);
    };
    world.grant = [&h, client](uint16_t item, uint16_t count) { h.sendLoot(client, item, count, 0); };
    world.launchParcel = [dp](uint16_t fluid, const glm::vec3& pos, const glm::vec3& vel) {
        if (!dp->fluid)
            return false;
        FluidParcel p;
        p.fluid = static_cast<BlockId>(fluid);
        p.volume = p.fluid == BlockId::Water ? 16 : 4;
        p.pos = pos;
        p.vel = vel;
        // From where the liquids have got to: the host's clock and its fluids' may stand apart.
        return dp->fluid->launchAt(p, dp->fluid->lastTickTime());
    };
    world.entities = dp->entities.get();
    world.rides = &w.hostPlayers.rides;
    world.chisel = [&w, dp](const glm::ivec3& cell, const glm::ivec3& sub, int res, uint16_t add) {
        // 0xFFFF means carve. Any other value is an item id, which blockOfItem turns into the
        // block to add; a carving stroke passes Air instead.
        const bool fill = add != 0xFFFF;
        // The request check has seen the sender hold one block of an added material.
        const Chisel::StrokeResult r = w.edits.applyChiselStroke(*dp, dp->id, Chisel::Target{cell, sub, res},
                                                                 fill ? blockOfItem(add) : BlockId::Air, true);
        GameplayWorld::ChiselOutcome out;
        out.ok = r.applied;
        // Air as the cost means nothing was spent, and consumedBlock then keeps its default of
        // 0xFFFF.
        if (r.cost != BlockId::Air)
            out.consumedBlock = static_cast<uint16_t>(r.cost);
        for (const BlockId b : r.refund)
            out.yields.push_back(static_cast<uint16_t>(b));
        return out;
    };
    // The inner callback may be empty, in which case the encounter counts as not started. The
    // client number is not passed on.
    world.startGateEncounter = [&reach](uint8_t) { return reach.startGateEncounter && reach.startGateEncounter(); };
    world.winterStop = [&w, dp, client](uint8_t stop, const glm::vec3& at, uint32_t petId) {
        glm::ivec3 village{0};
        // Floor, not a cast, so that negative positions land in the right cell: -0.5 belongs to
        // cell -1, while a cast would give 0.
        const glm::ivec3 cell(glm::floor(at));
        Entity* pet = petId != 0 && dp->entities ? dp->entities->entityByNetId(petId) : nullptr;
        // Must be read before winterQuestStop runs, as the stage is read again afterwards and the
        // two are compared to see whether this very stop brought the quest home.
        const WinterQuest::Stage before = w.level.winterQuest.stage;
        // siteAt fills in village, which winterQuestStop then uses, so the order matters. If
        // either returns false the answer is -1, which no stage with or without the added bit is
        // mistaken for.
        if (!WinterQuest::siteAt(dp->generator(), dp->world, static_cast<WinterQuest::Stop>(stop), cell, village) ||
            !winterQuestStop(w, *dp, stop, village, pet, client))
            return -1;
        const WinterQuest::Stage stage = w.level.winterQuest.stage;
        // True only on the step into Home. A stop taken when the stage was Home already returns
        // the bare stage, so the 0x100 bit is not reported a second time.
        const bool granted = stage == WinterQuest::Stage::Home && before != WinterQuest::Stage::Home;
        return static_cast<int>(stage) | (granted ? 0x100 : 0);
    };
    world.chiselFillRefusal = [&w, dp, client](const glm::ivec3& cell, const glm::ivec3& sub, int res) {
        return guestChiselFillRefusal(w, *dp, client, cell, sub, res);
    };
    // Bound only in the Overworld. Elsewhere the hook stays empty, which by the rule of
    // GameplayWorld refuses the request.
    if (dp->id == DimId::Overworld)
        world.takeShotgun = [&w, client](const glm::vec3& feet) { return guestTakesShotgun(w, client, feet); };
    // answerSpawn asks for this hook only for a request in the Dungeon, and refuses the spawn
    // there if it is empty.
    if (dp->id == DimId::Dungeon)
        world.runMobCell = [dp](int x, int z) { return VoroRadeveve::validMobSpawnCell(dp->world, x, z); };
    // Has to come after setBlock is bound, because solLift takes its own copy of world.
    bindSolCarry(w, h, *dp, client, world);
}

// A guest's craft moves its pack by the host's own recipe table and world.
net::GameplayResult answerCraft(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                const GameplaySender& sender, Dimension* d)
{
    GuestCrafter crafter;
    // Without a dimension the guest counts as absent, and blockAt below is left empty.
    crafter.present = sender.present && d != nullptr;
    crafter.pos = sender.pos;
    crafter.gameMode = sender.gameMode;
    crafter.difficulty = static_cast<uint8_t>(w.player.difficulty);
    if (d != nullptr)
        crafter.blockAt = [d](int x, int y, int z) { return static_cast<uint16_t>(d->world.getBlock(x, y, z)); };
    // Both hooks go to the host's own tally of what this client was given, so a craft is measured
    // against that and not against a count the guest sends.
    crafter.packCount = [&h, client = r.clientId](ItemId item) { return h.givenCount(client, item); };
    crafter.pack = [&h, client = r.clientId](ItemId item, int64_t n) { h.movePack(client, item, n); };
    const char* why = nullptr;
    const net::GameplayResult result = answerGuestCraft(r, crafter, &why);
    if (why != nullptr)
        noteGuestRefusal(w.hostPlayers.refusals, r.clientId, GuestRequestKind::Gameplay, "craft", why, w.now);
    return result;
}

// A guest's trade moves its pack by the host's own offers and standing, and
// pleases the host's village.
net::GameplayResult answerTrade(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                const GameplaySender& sender)
{
    GuestTrader trader;
    trader.present = sender.present;
    trader.gameMode = sender.gameMode;
    // Set before recordTrade runs below, so the trade is judged by the standing the village had
    // beforehand.
    trader.reputation = w.level.villagerReputation;
    trader.packCount = [&h, client = r.clientId](uint16_t item) { return h.givenCount(client, item); };
    trader.pack = [&h, client = r.clientId](uint16_t item, int64_t n) { h.movePack(client, item, n); };
    const char* why = nullptr;
    const net::GameplayResult result = answerGuestTrade(r, trader, &why);
    if (why != nullptr)
        noteGuestRefusal(w.hostPlayers.refusals, r.clientId, GuestRequestKind::Gameplay, "trade", why, w.now);
    else
        recordTrade(w.level, nullptr);
    return result;
}

// A job, a fusion, a fill, a catch, the hiatus shard or the pedestal's device:
// answered with the host's own grant; false for any other kind.
bool answerHostGrant(WorldSession& w, net::Host& h, const net::GameplayRequest& r, const GameplaySender& sender,
                     Dimension* d)
{
    using K = net::GameplayActionKind;
    // Each branch sets both what and result, so the shared tail can send and note them. A new kind
    // needs its own branch here, or it falls through to false with nothing sent.
    const char* why = nullptr;
    const char* what = nullptr;
    net::GameplayResult result;
    if (r.kind == static_cast<uint8_t>(K::JobDone)) {
        what = "job";
        result = answerJobDone(w, h, r, sender, d, &why);
    } else if (r.kind == static_cast<uint8_t>(K::MoonFusion)) {
        what = "moon fusion";
        result = answerMoonFusion(h, r, sender, d, &why);
    } else if (r.kind == static_cast<uint8_t>(K::FillVessel)) {
        what = "fill";
        result = answerFillVessel(w, h, r, sender, d, &why);
    } else if (r.kind == static_cast<uint8_t>(K::FishingCatch)) {
        what = "catch";
        result = answerFishingCatch(w, h, r, sender, d, &why);
    } else if (r.kind == static_cast<uint8_t>(K::JadeHiatusShard)) {
        what = "hiatus shard";
        result = answerJadeHiatusShard(h, r, sender, &why);
    } else {
        return false;
    }
    h.sendGameplayResult(r.clientId, result);
    if (why != nullptr)
        noteGuestRefusal(w.hostPlayers.refusals, r.clientId, GuestRequestKind::Gameplay, what, why, w.now);
    return true;
}

} // namespace

Dimension* requestDimension(WorldSession& w, uint8_t client, uint8_t dim)
{
    // The callback lets guestDimension obtain a dimension by its id when it needs one. The result
    // can be null, and handleGameplayRequests checks for that before binding a world.
    return guestDimension(w.hostPlayers, w.dungeons, client, dim,
                          [&w](DimId id) { return getOrCreateDimension(w, id, true); });
}

void handleGameplayRequests(WorldSession& w, const GuestRequestReach& reach)
{
    net::Host& h = *w.host;
    const std::vector<net::GameplayRequest> requests = h.drainGameplayRequests();
    if (requests.empty())
        return;
    // Taken once for the whole batch, so several requests from one guest are all judged by the
    // same position, held item and game mode.
    const std::vector<net::PlayerState> states = h.clientStates();
    for (const net::GameplayRequest& r : requests) {
        GameplaySender sender;
        for (const net::PlayerState& p : states) {
            // The dimension must match as well as the id. A guest whose state is in another
            // dimension than its request names keeps the default sender, with present false and no
            // held item.
            if (p.id == r.clientId && p.dimension == r.dimension) {
                sender = {true, p.pos, p.held, p.gameMode};
                break;
            }
        }
        Dimension* d = requestDimension(w, r.clientId, r.dimension);
        if (r.kind == static_cast<uint8_t>(net::GameplayActionKind::Craft)) {
            h.sendGameplayResult(r.clientId, answerCraft(w, h, r, sender, d));
            continue;
        }
        if (r.kind == static_cast<uint8_t>(net::GameplayActionKind::Trade)) {
            h.sendGameplayResult(r.clientId, answerTrade(w, h, r, sender));
            continue;
        }
        const bool blockGift = r.kind == static_cast<uint8_t>(net::GameplayActionKind::BlockGift);
        if (blockGift || r.kind == static_cast<uint8_t>(net::GameplayActionKind::ShoreGift)) {
            const char* why = nullptr;
            h.sendGameplayResult(r.clientId, blockGift ? answerBlockGift(w, h, r, sender, d, &why)
                                                     : answerShoreGift(w, h, r, sender, &why));
            if (why != nullptr)
                noteGuestRefusal(w.hostPlayers.refusals, r.clientId, GuestRequestKind::Gameplay,
                                 blockGift ? "block gift" : "shore gift", why, w.now);
            continue;
        }
        const bool altar = r.kind == static_cast<uint8_t>(net::GameplayActionKind::AltarPrize);
        if (altar || r.kind == static_cast<uint8_t>(net::GameplayActionKind::WorldCupWin)) {
            const char* why = nullptr;
            h.sendGameplayResult(r.clientId, altar ? answerAltarPrize(w, h, r, sender, d, &why)
                                                 : answerWorldCupWin(w, h, r, sender, d, &why));
            if (why != nullptr)
                noteGuestRefusal(w.hostPlayers.refusals, r.clientId, GuestRequestKind::Gameplay,
                                 altar ? "altar prize" : "World Cup win", why, w.now);
            continue;
        }
        const bool heist = r.kind == static_cast<uint8_t>(net::GameplayActionKind::HeistLock);
        if (heist || r.kind == static_cast<uint8_t>(net::GameplayActionKind::ChamberLift) ||
            r.kind == static_cast<uint8_t>(net::GameplayActionKind::ChamberReturn)) {
            const char* why = nullptr;
            h.sendGameplayResult(r.clientId, heist ? answerHeistLock(w, r, sender, &why)
                                                 : answerChamberMove(h, r, sender, d, &why));
            if (why != nullptr)
                noteGuestRefusal(w.hostPlayers.refusals, r.clientId, GuestRequestKind::Gameplay,
                                 heist ? "heist lock" : "chamber move", why, w.now);
            continue;
        }
        // True means the result has been sent already; going on would answer the same request
        // twice.
        if (answerHostGrant(w, h, r, sender, d))
            continue;
        GameplayWorld world;
        world.dim = r.dimension;
        // In a private session a spawn request without an item is free: answerSpawn then skips the
        // egg checks and allows a distance of 512 instead of 8.
        world.privateSession = !w.args.isPublic;
        // Wider than the survival table alone: an item the host itself gave this client passes
        // too, even if no Survival player could otherwise come by it.
        world.couldHold = [&h, client = r.clientId](uint16_t item) {
            return survivalHoldable(item) || h.gaveItem(client, item);
        };
        // Bounds what a request may spend outside Creative. With 3 counted for the guest, a drop
        // of 5 is refused by packRefusal, while a drop of 3 passes.
        world.packCount = [&h, client = r.clientId](uint16_t item) { return h.givenCount(client, item); };
        world.holdsCaged = [&h, client = r.clientId](const CagedAnimalData& a) {
            return h.holdsCagedAnimals(client, {a});
        };
        if (d != nullptr && d->entities) {
            bindWorld(w, reach, h, *d, r.clientId, world);
        } else {
            // This also keeps a drop from being answered as a success: answerGameplayRequest skips
            // an empty spawnDrop and would still report the stack as consumed, but it returns
            // early for an absent sender.
            sender.present = false; // no world to carry it out in
            world.rides = &w.hostPlayers.rides; // a ride may still end
        }
        const char* why = nullptr;
        const net::GameplayResult result = answerGameplayRequest(r, sender, world, &why);
        // A refusal can leave why null, as when a spawn is too far away. The guest still gets a
        // result without success, but nothing is noted against it.
        if (why != nullptr) {
            char what[64];
            std::snprintf(what, sizeof what, "gameplay request of kind %u", static_cast<unsigned>(r.kind));
            noteGuestRefusal(w.hostPlayers.refusals, r.clientId, GuestRequestKind::Gameplay, what, why, w.now);
        }
        h.sendGameplayResult(r.clientId, result);
    }
}

} // namespace tevak2
