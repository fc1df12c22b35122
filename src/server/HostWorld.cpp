/*
 * Writes block edits into a dimension, passes edits, loot and hurts on to the guests, and carries
 * a guest's items, place and dungeon run from one connection to the next. writeEdit changes only
 * the host's world; replicateEdit or revertClientEdit separately records what the clients see. The
 * glue works through HostSink and HostRoster, whose functions may be empty, and a step without its
 * function is skipped. hostSink and the WorldSession form of configureHost fill them with lambdas
 * holding plain pointers, so the host and the session must outlive them. What onPlayerLeft stores,
 * by name for runs and by account for guests, onPlayerJoined reads back.
 */
#include "server/HostWorld.h"

#include "entity/EntityManager.h"
#include "net/Host.h"
#include "net/InterpBuffer.h"
#include "world/ChunkManager.h"
#include "world/Chisel.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "level/LevelData.h"
#include "world/dynamics/FireSystem.h"
#include "world/machines/JadeMachines.h"
#include "world/Lighting.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"
#include "block/BlockRegistry.h"
#include "server/DimensionTable.h"
#include "server/WorldFiles.h"
#include "server/WorldSession.h"
#include "player/PlayerSkin.h"

#include <algorithm>
#include <ctime>

namespace tevak2 {

namespace {

// Air counts as fluid so that both filling and draining qualify: writeEdit asks this of the old
// and the new block, so Water to Air passes and Water to a solid block does not.
bool fluidCell(BlockId b)
{
    return b == BlockId::Air || b == BlockId::Water || b == BlockId::Lava;
}

// The shift rounds down for negative coordinates too: x = -1 lies in chunk -1, where a division by
// 16 would give 0.
ChunkPos chunkOf(int x, int z)
{
    return ChunkPos{x >> 4, z >> 4};
}

// A multiblock controller whose structure the cell belongs to: the controller
// owning the cell, or the block itself when it is a complete controller.
struct Controller {
    glm::ivec3 cell{0};
    BlockId block = BlockId::Air;
    // The low two bits of the controller's block state, so 0 to 3.
    int facing = 0;
};
// Block and state must be what the cell holds at the moment of the call, because the lookup reads
// the world and the fallback trusts the arguments. writeEdit calls it once with the old content
// and once with the new.
std::optional<Controller> controllerOf(const World& w, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    glm::ivec3 at(0);
    if (JadeMachines::multiblockControllerAt(w, cell, at)) {
        const uint8_t s = w.getBlockState(at.x, at.y, at.z);
        return Controller{at, w.getBlock(at.x, at.y, at.z), s & 3};
    }
    // Reached when the world names no owning controller; a controller block whose structure is
    // incomplete still gives none.
    if (JadeMachines::isMultiblockController(block) && JadeMachines::structureComplete(w, cell, block, state & 3))
        return Controller{cell, block, state & 3};
    return std::nullopt;
}

// The parts come from the controller's block and facing, not from the world, so a structure the
// edit has just broken can still be walked and its remaining parts refreshed.
void refreshStructure(World& w, const Controller& c)
{
    for (const StructurePreviewCell& part : JadeMachines::structurePreview(c.block, c.facing))
        PowerGrid::refreshConnections(w, c.cell + part.offset);
}

// The edited cell's chunk, and the neighbour across an edge it lies on.
void remeshEdited(ChunkManager& cm, int x, int z)
{
    const ChunkPos chunk = chunkOf(x, z);
    cm.markUrgentRemesh(chunk);
    // The mask gives 0 to 15 for negative coordinates as well: x = -1 gives 15, so chunk -1 and
    // its neighbour 0 are both remeshed. A corner cell marks the neighbour on each axis but not
    // the diagonal one.
    const int lx = x & 15;
    const int lz = z & 15;
    if (lx == 0 || lx == 15)
        cm.markUrgentRemesh({chunk.x + (lx == 0 ? -1 : 1), chunk.z});
    if (lz == 0 || lz == 15)
        cm.markUrgentRemesh({chunk.x, chunk.z + (lz == 0 ? -1 : 1)});
}

} // namespace

// The order matters: the old content and its controller are read first, then the block is written,
// then connections, light, meshes and at last the fluid and fire schedules follow from the new
// content. Nothing is recorded for the clients here.
void writeEdit(Dimension& dim, int x, int y, int z, BlockId block, uint8_t state, double time)
{
    World& w = dim.world;
    const BlockId old = w.getBlock(x, y, z);
    // An edit that changes neither block nor state ends here, so replaying it costs no relight,
    // remesh or scheduling.
    if (old == block && w.getBlockState(x, y, z) == state)
        return;
    // A change between fluids and air needs no connection or structure refresh, so it takes the
    // short path with its light alone. That path is taken only with the chunk present; otherwise
    // even a fluid edit goes through the general path below.
    if (fluidCell(old) && fluidCell(block) && w.getChunk(chunkOf(x, z))) {
        w.setFluidCell(x, y, z, block, state);
        Lighting::editLight(w, x, y, z, old, block);
        return;
    }
    const glm::ivec3 cell(x, y, z);
    // Must be read before the write: once a part is gone the structure may no longer be found, and
    // its other parts would keep their old connections.
    const std::optional<Controller> before = controllerOf(w, cell, old, w.getBlockState(x, y, z));
    w.setBlockWithState(x, y, z, block, state);
    PowerGrid::refreshConnections(w, cell);
    if (before)
        refreshStructure(w, *before);
    // Catches a structure this edit completes. When an edit leaves a structure standing, it is
    // refreshed both as the old and as the new one.
    if (const std::optional<Controller> after = controllerOf(w, cell, block, state))
        refreshStructure(w, *after);
    // Either the light is repaired at once around the cell, or the whole chunk is queued for a
    // relight.
    if (Lighting::incrementalEnabled())
        Lighting::editLight(w, x, y, z, old, block);
    else
        w.queueRelight(chunkOf(x, z));
    // After the repair: a mesh copied while the block stood beside its old light
    // is dropped, and the next copy sees both.
    if (dim.cm)
        remeshEdited(*dim.cm, x, z);
    // A dimension may lack fluid or fire. Both are scheduled from the caller's time, so it has to
    // be on the same clock they are stepped with.
    if (dim.fluid)
        dim.fluid->scheduleAround(cell, time);
    if (dim.fire)
        dim.fire->scheduleAround(cell, time);
}

// Full pieces come first and the rest last: 150000 gives 65535, 65535 and 18930.
std::vector<uint16_t> lootPieces(int64_t count)
{
    std::vector<uint16_t> pieces;
    while (count > 0) {
        // The minimum is taken in 64 bits before the cast, so a large count cannot wrap in the
        // 16-bit piece.
        const int64_t piece = std::min<int64_t>(count, 65535);
        pieces.push_back(static_cast<uint16_t>(piece));
        count -= piece;
    }
    return pieces;
}

// The lambdas copy a pointer to the host, so the sink may be copied freely but must not be called
// after the host is gone.
HostSink hostSink(net::Host& host)
{
    net::Host* h = &host;
    HostSink sink;
    sink.recordEdit = [h](DimId dim, const glm::ivec3& c, BlockId b, uint8_t s) {
        h->recordEdit(static_cast<uint8_t>(dim), c.x, c.y, c.z, static_cast<uint16_t>(b), s);
    };
    sink.recordEditForClient = [h](uint8_t player, DimId dim, const glm::ivec3& c, BlockId b, uint8_t s) {
        h->recordEditForClient(player, static_cast<uint8_t>(dim), c.x, c.y, c.z, static_cast<uint16_t>(b), s);
    };
    sink.recordEditForGroup = [h](uint32_t group, const glm::ivec3& c, BlockId b, uint8_t s, DimId dim) {
        h->recordEditForDungeonGroup(group, c.x, c.y, c.z, static_cast<uint16_t>(b), s, static_cast<uint8_t>(dim));
    };
    sink.sendLoot = [h](uint8_t player, ItemId item, uint16_t count) { h->sendLoot(player, item, count, 0); };
    // A refund gives back only what the pack still holds: a spent claim of nothing stays spent.
    sink.sendRefund = [h](uint8_t player, ItemId item, uint16_t count) {
        // All or nothing: with 3 of an item still counted, a refund of 5 sends nothing rather than
        // 3.
        if (h->givenCount(player, item) >= count)
            h->sendRefund(player, item, count);
    };
    sink.sendHurt = [h](uint8_t player, float amount, const glm::vec3& source, uint8_t kind) {
        h->sendHurt(player, amount, source, kind);
    };
    return sink;
}

// The dimension alone picks the log. A dungeon or pocket edit whose function is empty is dropped;
// it does not fall back to recordEdit, which would show it to the wrong clients.
void replicateEdit(const HostSink& sink, uint8_t editor, uint32_t pocketInstance, DimId dim, const glm::ivec3& cell,
                   BlockId block, uint8_t state)
{
    if (dim == DimId::Dungeon) {
        if (sink.recordEditForClient)
            sink.recordEditForClient(editor, dim, cell, block, state);
    } else if (dim == DimId::JorvPocket) {
        if (sink.recordEditForGroup)
            sink.recordEditForGroup(pocketInstance, cell, block, state, dim);
    } else if (sink.recordEdit) {
        sink.recordEdit(dim, cell, block, state);
    }
}

// Uses the single-client log in every dimension, where replicateEdit would choose by dimension.
void revertClientEdit(const HostSink& sink, uint8_t editor, DimId dim, const glm::ivec3& cell, BlockId hostBlock,
                      uint8_t hostState)
{
    if (sink.recordEditForClient)
        sink.recordEditForClient(editor, dim, cell, hostBlock, hostState);
}

// The sink may be null. The count is split by lootPieces, so one large credit becomes several
// sendLoot calls.
void creditLoot(const HostSink* sink, uint8_t player, ItemId item, int64_t count)
{
    if (sink == nullptr || !sink->sendLoot || player == 0 || item == ITEM_NONE)
        return;
    for (uint16_t piece : lootPieces(count))
        sink->sendLoot(player, item, piece);
}

// Draining hands over the manager's lists, so an entry skipped here is dropped and not tried again
// on the next step.
void sendCredits(net::Host& h, EntityManager& em)
{
    const HostSink sink = hostSink(h);
    for (const EntityManager::CreditedLoot& l : em.drainCreditedLoot()) {
        // The check comes before the cast to 8 bits, which would turn 257 into player 1.
        if (l.player <= 0 || l.player > 255)
            continue;
        const auto id = static_cast<uint8_t>(l.player);
        // An entry is one of three kinds: an item, a kill, or bare experience. A kill is sent even
        // with 0 experience, while bare experience needs more than 0.
        if (l.item != EntityManager::CreditedLoot::kExperienceOnly) {
            // The loot packet carries the item as its 16-bit id.
            if (l.item >= 0 && l.item < ITEM_NONE)
                creditLoot(&sink, id, static_cast<ItemId>(l.item), l.count);
        } else if (l.killed != EntityType::COUNT)
            h.sendKill(id, l.experience, static_cast<uint8_t>(l.killed));
        else if (l.experience > 0)
            h.sendExperience(id, l.experience);
    }
    for (const EntityManager::RemotePickup& p : em.drainRemotePickups())
        if (p.player > 0 && p.player <= 255)
            h.sendStackGrant(static_cast<uint8_t>(p.player), p.stack);
}

namespace {

void announce(const HostRoster& roster, const std::string& line)
{
    if (roster.say)
        roster.say(line);
    if (roster.broadcast)
        roster.broadcast(line);
}

} // namespace

namespace {

// A roster without the lookup is treated like a guest that proved no account.
std::optional<net::Key32> accountOf(const HostRoster& roster, uint8_t id)
{
    return roster.accountOf ? roster.accountOf(id) : std::nullopt;
}

// A guest the host knows by its account: the items it gave it before, and a
// wait for its place unless it goes into a dungeon run instead.
// A guest the host never saw carries what its game's new joined world starts it with.
std::map<uint16_t, uint32_t> newGuestStart()
{
    // The kit is given to a scratch inventory and then counted, so the counts follow
    // giveNewWorldKit without a second list to maintain. The granted flag is needed for the call
    // and then discarded.
    Inventory kit;
    bool granted = false;
    giveNewWorldKit(kit, granted);
    std::map<uint16_t, uint32_t> counts;
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        if (!kit.slot(i).empty())
            counts[kit.slot(i).id] += static_cast<uint32_t>(kit.slot(i).count);
    // Storage adds to the hotbar's counts, so stacks of one item are summed: 10 in the hotbar and
    // 5 in storage give 15.
    for (const ItemStack& st : kit.storage())
        if (!st.empty())
            counts[st.id] += static_cast<uint32_t>(st.count);
    return counts;
}

// An unknown guest gets the starting counts and nothing else. A known one gets back its given
// items and held counts, and is then held for its old place unless placedElsewhere says a dungeon
// rejoin decides where it goes.
void welcomeBack(HostPlayers& players, const HostRoster& roster, uint8_t id, bool placedElsewhere)
{
    const std::optional<net::Key32> account = accountOf(roster, id);
    // No account and an account without a record both end as the end iterator, so they share the
    // branch for unknown guests.
    const auto known = account ? players.guests.byAccount.find(*account) : players.guests.byAccount.end();
    if (known == players.guests.byAccount.end()) {
        if (roster.giveBackHeld)
            roster.giveBackHeld(id, newGuestStart());
        return;
    }
    const GuestRecord& r = known->second;
    if (roster.giveBack && !r.given.empty())
        roster.giveBack(id, r.given);
    if (roster.giveBackHeld && !r.held.empty())
        roster.giveBackHeld(id, r.held);
    if (placedElsewhere || !r.placed || !roster.holdWelcome)
        return;
    roster.holdWelcome(id);
    // Stamped with the game time at which the wait began, or 0 without a clock. The entry also
    // tells onPlayerLeft that this guest never took its place.
    players.returning[id] = ReturningGuest{r.dim, r.pos, roster.now ? roster.now() : 0.0};
}

} // namespace

void onPlayerJoined(HostPlayers& players, const HostRoster& roster, uint8_t id, const std::string& name)
{
    announce(roster, name + " joined the game");
    // The pending run is looked up before welcomeBack, which must know whether the dungeon will
    // place the guest. When the account does not match, the entry stays in the map for its owner
    // and this guest is welcomed as if there were no run.
    auto it = players.pendingDungeonRejoins.find(name);
    // A name is only a claim: a run left by a guest with an account waits for that account.
    if (it != players.pendingDungeonRejoins.end() && it->second.account && it->second.account != accountOf(roster, id))
        it = players.pendingDungeonRejoins.end();
    welcomeBack(players, roster, id, it != players.pendingDungeonRejoins.end());
    if (it == players.pendingDungeonRejoins.end())
        return;
    // Copied because the erase below ends the entry the iterator points to.
    const HostPlayers::Rejoin rejoin = it->second;
    players.pendingDungeonRejoins.erase(it);
    const std::optional<DungeonRunInfo> run = roster.findRun ? roster.findRun(rejoin.run) : std::nullopt;
    if (run) {
        players.dungeonGroupOfPlayer[id] = run->number;
        if (roster.setClientDungeonGroup)
            roster.setClientDungeonGroup(id, run->number);
        if (roster.transitionClient)
            roster.transitionClient(id, DimId::Dungeon, run->entry);
    } else if (roster.transitionClient) {
        // Half a cell centres the guest, and 1.01 sets its feet just above the cell's top: source
        // (10, 64, -3) gives (10.5, 65.01, -2.5).
        roster.transitionClient(id, DimId::Jade, glm::vec3(rejoin.source) + glm::vec3(0.5f, 1.01f, 0.5f));
    }
}

// Keeps two separate memories: a guest record under the account, and a dungeon rejoin under the
// name. The second is written only if the run still exists, so leaving an ended run brings no
// transition at the next join.
void onPlayerLeft(HostPlayers& players, const HostRoster& roster, uint8_t id, const std::string& name)
{
    announce(roster, name + " left the game");
    if (roster.forget)
        roster.forget(id);
    // One held for its place never stood in the world: its record stays as it was.
    const bool held = players.returning.erase(id) != 0;
    const std::optional<net::Key32> account = accountOf(roster, id);
    // Without a last state there is no place to note, so an existing record is left untouched.
    const std::optional<net::PlayerState> last = roster.stateOf ? roster.stateOf(id) : std::nullopt;
    if (account && last && !held)
        noteGuest(players.guests, *account, *last, roster.givenOf ? roster.givenOf(id) : std::vector<uint16_t>{},
                  roster.wallClock ? roster.wallClock() : 0,
                  roster.heldOf ? roster.heldOf(id) : std::map<uint16_t, uint32_t>{});
    const auto it = players.dungeonGroupOfPlayer.find(id);
    if (it == players.dungeonGroupOfPlayer.end())
        return;
    if (const std::optional<DungeonRunInfo> run = roster.findRun ? roster.findRun(it->second) : std::nullopt)
        players.pendingDungeonRejoins[name] = HostPlayers::Rejoin{run->number, run->source, account};
    // The entry goes even when the run has ended, or a later player with the same id would be
    // taken for a member of that group.
    players.dungeonGroupOfPlayer.erase(it);
}

// Configuring a host

namespace {

// A client's chat line goes into the host's own chat as it came.
void showChatLine(WorldSession& w, uint8_t, const std::string& line)
{
    w.events.say(line);
}

} // namespace

// Callbacks, profile and skin are replaced on each call, also when it returns false; the result
// speaks of the session information alone.
bool configureHost(net::Host& host, const HostProfile& profile, const net::PlayerSkinData& skin,
                   const HostCallbacks& callbacks)
{
    host.onClientJoined = callbacks.joined;
    host.onClientLeft = callbacks.left;
    host.onChat = callbacks.chatLine;
    host.setLocalProfile(profile.name, profile.pronouns, profile.politics);
    host.setLocalSkin(skin);
    const net::Host::SessionInfo info{255, profile.gameMode};
    // Comparing first keeps repeated calls with the same mode from marking the roster dirty each
    // time.
    if (host.sessionInfo() == info)
        return false;
    host.setSessionInfo(info);
    host.markRosterDirty();
    return true;
}

// Does nothing without a host. The roster is a local, but the callbacks below capture copies of
// it, so they stay valid after this returns.
void configureHost(WorldSession& w, net::Host* host, const HostProfile& profile, const net::PlayerSkinData& skin)
{
    if (host == nullptr)
        return;
    host->setPlayerLimit(w.args.maxPlayers);
    host->setLocalBody(!w.args.dedicated);
    WorldSession* world = &w;
    HostRoster roster;
    roster.say = [world](const std::string& line) { world->events.say(line); };
    roster.broadcast = [host](const std::string& line) { host->broadcastChatLine(line); };
    // Copies the few fields a join or leave needs, so no pointer to the run is kept after the
    // lookup.
    roster.findRun = [world](uint32_t run) -> std::optional<DungeonRunInfo> {
        const VoroRadeveve::Run* r = world->dungeons.runById(run);
        if (r == nullptr)
            return std::nullopt;
        return DungeonRunInfo{r->groupId, r->spawn, r->sourceGate};
    };
    roster.setClientDungeonGroup = [host](uint8_t player, uint32_t run) { host->setClientDungeonGroup(player, run); };
    roster.transitionClient = [host](uint8_t player, DimId dim, const glm::vec3& pos) {
        host->transitionClient(player, static_cast<uint8_t>(dim), pos);
    };
    roster.accountOf = [host](uint8_t player) { return host->guestAccount(player); };
    roster.stateOf = [host](uint8_t player) { return host->guestState(player); };
    roster.givenOf = [host](uint8_t player) { return host->givenItems(player); };
    roster.holdWelcome = [host](uint8_t player) { host->holdWelcome(player); };
    roster.giveBack = [host](uint8_t player, const std::vector<uint16_t>& items) { host->addGivenItems(player, items); };
    roster.heldOf = [host](uint8_t player) { return host->givenCounts(player); };
    roster.giveBackHeld = [host](uint8_t player, const std::map<uint16_t, uint32_t>& held) {
        host->addGivenCounts(player, held);
    };
    roster.now = [world] { return world->now; };
    roster.wallClock = [] { return static_cast<int64_t>(std::time(nullptr)); };
    // These maps are keyed by player id, so a later guest given the same id would otherwise start
    // with the leaver's ride, open container and the rest.
    roster.forget = [world](uint8_t player) {
        world->hostPlayers.rides.erase(player);
        world->hostPlayers.fellings.erase(player);
        forgetGuestMining(world->hostPlayers.mining, player);
        world->hostPlayers.shots.erase(player);
        world->hostPlayers.catches.readyAt.erase(player);
        world->hostPlayers.containers.erase(player);
        forgetGuestRefusals(world->hostPlayers.refusals, player);
    };
    HostCallbacks callbacks;
    callbacks.joined = [world, roster](uint8_t id, const std::string& name) {
        onPlayerJoined(world->hostPlayers, roster, id, name);
    };
    callbacks.left = [world, roster](uint8_t id, const std::string& name) {
        onPlayerLeft(world->hostPlayers, roster, id, name);
    };
    callbacks.chatLine = [world](uint8_t id, const std::string& line) { showChatLine(*world, id, line); };
    configureHost(*host, profile, skin, callbacks);
}

// Acting for remote players

void feedRemotePlayers(net::InterpBuffer& buffer, const std::vector<net::RemotePlayer>& players, DimId here,
                       double now)
{
    // A player in another dimension is simply no longer pushed, so it is not removed at once but
    // goes stale and is dropped by the eviction below.
    for (const net::RemotePlayer& p : players)
        if (p.dim == static_cast<uint8_t>(here))
            buffer.push(p.id, p.pos, p.yaw, now);
    buffer.evictStale(now, 1.5);
}

// Both id and dimension must match, so an edit for a dimension the player has already left finds
// no eye. A scale of 0.5 puts the eye 0.81 above the feet.
std::optional<glm::vec3> clientEyePosition(const std::vector<net::PlayerState>& players, uint8_t player, DimId dim,
                                           float heightScale)
{
    for (const net::PlayerState& p : players)
        if (p.id == player && p.dimension == static_cast<uint8_t>(dim))
            return p.pos + glm::vec3(0.0f, 1.62f * heightScale, 0.0f);
    return std::nullopt;
}

// The transfer gives moved mobs new net ids and returns pairs of old and new. The ride is looked
// up first so that the ridden mob can be recognised among them; a player without a ride passes 0
// as the ridden id.
void moveCompanions(HostPlayers& players, uint8_t player, EntityManager& from, EntityManager& to, DimId toDim,
                    const glm::vec3& fromPos, const glm::vec3& toPos)
{
    const auto ride = players.rides.find(player);
    if (ride == players.rides.end()) {
        from.transferCompanionsTo(to, fromPos, toPos, player, 0);
        return;
    }
    const uint32_t ridden = ride->second.netId;
    for (const auto& [oldId, newId] : from.transferCompanionsTo(to, fromPos, toPos, player, ridden))
        if (oldId == ridden) {
            // Dimension and net id change together, since the id belongs to the manager of that
            // dimension. Without a matching pair the ride stays as it was.
            ride->second.dim = static_cast<uint8_t>(toDim);
            ride->second.netId = newId;
        }
}

// The result is a plain pointer that shares no ownership: it lasts only as long as the run, the
// player's pocket entry or the shared dimension keeps its world. A player without a run or pocket
// of its own falls through to the shared lookup, and null comes back when that is not given.
Dimension* dimensionForRemotePlayer(const HostPlayers& players, const VoroRadeveve& runs, uint8_t player, DimId dim,
                                    const std::function<Dimension*(DimId)>& shared)
{
    if (dim == DimId::Dungeon) {
        const auto run = players.dungeonGroupOfPlayer.find(player);
        if (run != players.dungeonGroupOfPlayer.end())
            if (const std::shared_ptr<Dimension> d = runs.dimensionForRun(run->second))
                return d.get();
    } else if (dim == DimId::JorvPocket) {
        const auto pocket = players.pockets.find(player);
        if (pocket != players.pockets.end() && pocket->second)
            return pocket->second.get();
    }
    return shared ? shared(dim) : nullptr;
}

// The manager holds one set of hooks, so binding for another player replaces this one; bind before
// each update made around a different player. With no sendHurt the old hooks stay.
void bindRemotePlayerHurts(EntityManager& em, uint8_t player, const HostSink& sink)
{
    const auto send = sink.sendHurt;
    if (!send)
        return;
    const auto forwardHurt = [send, player](float amount, const glm::vec3& source) {
        send(player, amount, source, 255);
    };
    // A negative amount marks a hurt that cannot be blocked. The absolute value makes the sign
    // certain: 4 and -4 are both sent as -4.
    const auto forwardUnblockableHurt = [send, player](float amount, const glm::vec3& source) {
        send(player, -std::fabs(amount), source, 255);
    };
    // Sends to the id the hook names, not to the bound player, as the hook with a kind below also
    // does.
    const auto forwardHurtById = [send](uint8_t id, float amount, const glm::vec3& source) {
        send(id, -std::fabs(amount), source, 255);
    };
    // A curse travels in the hurt message with no damage, its element in the place of the kind.
    const auto forwardCurse = [send, player](uint8_t element, const glm::vec3& at) { send(player, 0.0f, at, element); };
    const auto forwardHurtWithKind = [send](uint8_t id, float amount, const glm::vec3& source, uint8_t kind) {
        send(id, amount, source, kind);
    };
    em.onPlayerHurt = forwardHurt;
    em.onPlayerHitUnblockable = forwardUnblockableHurt;
    em.onLeafBacklash = forwardHurtById;
    em.onElementalCurse = forwardCurse;
    em.onRemotePlayerHit = forwardHurtWithKind;
}

// The hooks keep a plain pointer to the pocket, so they must not run after it is destroyed. The
// sink's function and the clock are copied, so the caller's own may go away.
void bindRemotePocket(Dimension& pocket, const HostSink& sink, const std::function<double()>& clock)
{
    const auto record = sink.recordEditForGroup;
    if (!record)
        return;
    const uint32_t instance = pocket.seed; // the pocket's address
    Dimension* d = &pocket;
    // The clock is read when the mob acts, not when the hook is bound. The block is recorded with
    // state 0, since the hook passes no state.
    auto mobEdit = [record, instance, d, clock](const glm::ivec3& cell, BlockId block) {
        const double now = clock ? clock() : 0.0;
        if (d->fluid)
            d->fluid->scheduleAround(cell, now);
        if (d->fire)
            d->fire->scheduleAround(cell, now);
        record(instance, cell, block, 0, DimId::JorvPocket);
    };
    // The block in the hook is the one that was broken; the clients need what is there now, so Air
    // is recorded.
    const auto recordPocketMobBreak = [mobEdit](const glm::ivec3& cell, BlockId) { mobEdit(cell, BlockId::Air); };
    const auto recordPocketMobPlace = mobEdit;
    if (d->entities) {
        d->entities->onMobBrokeBlock = recordPocketMobBreak;
        d->entities->onMobPlacedBlock = recordPocketMobPlace;
    }
    // For changes made by fluid and fire themselves: they are recorded with their state, without
    // the extra scheduling that mob edits get.
    const auto recordPocketEdit = [record, instance](const glm::ivec3& cell, BlockId block, uint8_t state) {
        record(instance, cell, block, state, DimId::JorvPocket);
    };
    if (d->fluid)
        d->fluid->onEdit = recordPocketEdit;
    if (d->fire)
        d->fire->onBlockChanged = recordPocketEdit;
}

// Scans downwards and takes the first solid cell, so an overhang up to 4 above the hint counts as
// ground. With a hint of 64 it looks from 68 to 54, and a solid cell at 63 gives 64, its top face.
// The terrain fallback adds 1 for the same reason.
float vehicleGroundHeight(const World& world, const WorldGen& gen, int x, int z, int yHint)
{
    for (int y = yHint + 4; y >= yHint - 10; --y)
        if (BlockRegistry::get(world.getBlock(x, y, z)).solid)
            return static_cast<float>(y + 1);
    return static_cast<float>(gen.terrainHeightAt(x, z) + 1);
}

bool vehicleSolidAt(const World& world, int x, int y, int z)
{
    return BlockRegistry::get(world.getBlock(x, y, z)).solid;
}

} // namespace tevak2
