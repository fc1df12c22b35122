/*
 * Applies block edits to a dimension with their side effects, and carries the results and other
 * events between the host's world and its guests. An edit runs through applyEdit, which keeps
 * light, power links, fluids and fire in step; applyClientEditEffects adds what a guest's break
 * leaves behind, and replicateEdit or revertClientEdit tells the guests. HostSink and HostRoster
 * hold optional callbacks, so the rules reach the network and chat without naming them, and an
 * unset callback skips its step. HostPlayers is the shared record of runs, pockets and rides by
 * player id, which joining, leaving and dimension changes keep current.
 */
#include "server/HostWorld.h"

#include "entity/EntityManager.h"
#include "net/Host.h"
#include "server/BlockDrops.h"
#include "ui/Chat.h"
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
#include "session/netplay/ClientChunks.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "player/PlayerSkin.h"

#include <algorithm>

namespace tevak2 {

namespace {

// Air counts as a fluid cell, so water or lava spreading and drying up both take the short path in
// applyEdit.
bool fluidCell(BlockId b)
{
    return b == BlockId::Air || b == BlockId::Water || b == BlockId::Lava;
}

ChunkPos chunkOf(int x, int z)
{
    // The shift rounds down for negative coordinates: x = -1 falls in chunk -1, where dividing by
    // 16 would give 0.
    return ChunkPos{x >> 4, z >> 4};
}

glm::vec3 centreOf(const glm::ivec3& c)
{
    return glm::vec3(c) + glm::vec3(0.5f);
}

// Clears the anchor when it is this dimension's and this cell.
void clearAnchorAt(HostBreakContext& ctx, const glm::ivec3& cell, const char* line)
{
    LevelData& l = ctx.level;
    // Dimension and cell must both match, since the same coordinates exist in other dimensions.
    if (!l.campfireSpawnValid || l.campfireSpawnDim != static_cast<int32_t>(ctx.dimId) ||
        glm::ivec3(l.campfireSpawnX, l.campfireSpawnY, l.campfireSpawnZ) != cell)
        return;
    l.campfireSpawnValid = false;
    if (ctx.chat != nullptr)
        ctx.chat->addLine(line);
}

// Removes the partner of a two-cell block, but only if that block still stands there, so a half
// left alone doesn't take an unrelated neighbour with it. It drops nothing, so a pair yields only
// the drops of the half the guest broke.
void removeOtherHalf(HostBreakContext& ctx, const glm::ivec3& other, BlockId block)
{
    World& w = ctx.dim.world;
    if (w.getBlock(other.x, other.y, other.z) != block)
        return;
    EditTarget target{ctx.dim, false, nullptr};
    applyEdit(target, other.x, other.y, other.z, BlockId::Air, 0, 0.0);
    // The guest reported only one cell, so the second removal has to be recorded separately.
    if (ctx.recordRemoval)
        ctx.recordRemoval(other, BlockId::Air, 0);
}

// Bits 1 and 2 of the state give the direction from head to foot, and bit 3 marks the head. State
// 10 is a head with direction 1, so the foot is at x + 1; state 2 is the matching foot, with its
// head at x - 1.
void bedHalves(HostBreakContext& ctx, const glm::ivec3& cell, uint8_t oldState)
{
    static constexpr glm::ivec3 kStep[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const glm::ivec3 o = kStep[(oldState >> 1) & 3];
    const bool head = (oldState & 8) != 0;
    const glm::ivec3 foot = head ? cell + o : cell;
    const glm::ivec3 other = head ? foot : cell - o;
    removeOtherHalf(ctx, other, BlockId::Bed);
    // The spawn is compared with the foot cell, so breaking either half clears it.
    clearAnchorAt(ctx, foot, "[SPAWN] Bed spawn cleared.");
}

// Throws out the stored stacks above the cell's centre, then erases the entry so that the same
// grave can't pay out twice. The erase comes last because the loop reads through a pointer to the
// stored list.
void graveItems(HostBreakContext& ctx, const glm::ivec3& cell)
{
    std::vector<ItemStack>* grave = ctx.dim.graves.get(cell);
    if (grave == nullptr)
        return;
    if (ctx.dim.entities)
        for (const ItemStack& s : *grave)
            if (!s.empty())
                ctx.dim.entities->spawnDrop(centreOf(cell) + glm::vec3(0.0f, 0.35f, 0.0f), s, glm::vec3(0.0f));
    ctx.dim.graves.erase(cell);
}

// A multiblock controller whose structure the cell belongs to: the controller
// owning the cell, or the block itself when it is a complete controller.
struct Controller {
    glm::ivec3 cell{0};
    BlockId block = BlockId::Air;
    // The low two bits of the controller's block state.
    int facing = 0;
};
// Ownership is tried first, so any cell of a structure leads to its controller. The second test
// covers a controller block that completes its own structure. No result means the cell belongs to
// no complete structure.
std::optional<Controller> controllerOf(const World& w, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    glm::ivec3 at(0);
    if (JadeMachines::multiblockControllerAt(w, cell, at)) {
        const uint8_t s = w.getBlockState(at.x, at.y, at.z);
        return Controller{at, w.getBlock(at.x, at.y, at.z), s & 3};
    }
    if (JadeMachines::isMultiblockController(block) && JadeMachines::structureComplete(w, cell, block, state & 3))
        return Controller{cell, block, state & 3};
    return std::nullopt;
}

// Refreshes the connections at each part of the structure, since forming or breaking it can matter
// to cells far from the edited one.
void refreshStructure(World& w, const Controller& c)
{
    for (const JadeStructurePreview::Part& part : JadeMachines::structurePreview(c.block, c.facing))
        PowerGrid::refreshConnections(w, c.cell + part.offset);
}

} // namespace

void applyEdit(EditTarget& t, int x, int y, int z, BlockId block, uint8_t state, double time)
{
    World& w = t.dim.world;
    // Comes before the early return below, so a chiseled cell whose block and state are unchanged
    // still marks its chunk for fetching again.
    if (block == BlockId::ChiseledBlock && t.isClient && t.chiselRefetch != nullptr)
        t.chiselRefetch->insert(chunkOf(x, z));
    const BlockId old = w.getBlock(x, y, z);
    // Repeating an edit is harmless: nothing is relit or scheduled.
    if (old == block && w.getBlockState(x, y, z) == state)
        return;
    // Changes among air, water and lava in a loaded chunk skip the structure, power and scheduling
    // work and only update the light. If the chunk isn't loaded, the edit takes the full path
    // below.
    if (fluidCell(old) && fluidCell(block) && w.getChunk(chunkOf(x, z))) {
        w.setFluidCell(x, y, z, block, state);
        Lighting::editLight(w, x, y, z, old, block);
        return;
    }
    const glm::ivec3 cell(x, y, z);
    // Must be looked up before the block changes: once a part is gone the structure is no longer
    // complete and its controller could not be found.
    const std::optional<Controller> before = controllerOf(w, cell, old, w.getBlockState(x, y, z));
    w.setBlockWithState(x, y, z, block, state);
    PowerGrid::refreshConnections(w, cell);
    if (before)
        refreshStructure(w, *before);
    // Looked up again with the new block in place, to catch a structure that this edit has
    // completed.
    if (const std::optional<Controller> after = controllerOf(w, cell, block, state))
        refreshStructure(w, *after);
    // With incremental lighting only the change around this cell is worked out; otherwise the
    // whole chunk is queued.
    if (Lighting::incrementalEnabled())
        Lighting::editLight(w, x, y, z, old, block);
    else
        w.queueRelight(chunkOf(x, z));
    // Neighbouring fluid, and fire below, are woken because the edit may have opened a path for
    // them or closed one.
    if (t.dim.fluid)
        t.dim.fluid->scheduleAround(cell, time);
    if (t.dim.fire)
        t.dim.fire->scheduleAround(cell, time);
}

// Leaves behind what a broken block held or was worth. It works from the old block and state,
// which the world may no longer hold. Player 0 is the host, for whom only the locker and chiseled
// block steps run.
void applyClientEditEffects(HostBreakContext& ctx, const ClientBreak& edit, BlockId oldBlock, uint8_t oldState)
{
    const glm::ivec3 cell = edit.cell;
    const bool remote = edit.playerId != 0;
    const bool creative = edit.gameMode == 1;
    // Runs before the creative test, so a container broken by a creative guest still spills its
    // contents.
    if (remote || oldBlock == BlockId::ZodazedSchoolLocker)
        spillContainer(ctx.dim, cell, oldBlock, oldState, true, ctx.worldSeed);
    if (oldBlock == BlockId::ChiseledBlock)
        dropChiselMaterials(ctx.dim, cell, remote && !creative);
    // Everything below is for guests outside creative mode: drops, graves, spawn anchors and
    // second halves.
    if (!remote || creative)
        return;
    EntityManager* em = ctx.dim.entities.get();
    if (oldBlock == BlockId::Secondcloud && em != nullptr)
        em->spawn(static_cast<EntityType>(22), glm::vec3(cell) + glm::vec3(0.5f, 0.1f, 0.5f));
    if (oldBlock == BlockId::Gravestone)
        graveItems(ctx, cell);
    if (em != nullptr)
        for (const BlockDrop& d : blockDrops(oldBlock, oldState, edit.tool, ctx.rng))
            em->spawnDrop(centreOf(cell), d.item, d.count);
    // Forage comes on top of the block's ordinary drops and starts a little higher in the cell.
    if (const ItemId forage = forageDrop(ctx.dim, cell, oldBlock); forage != ITEM_NONE && em != nullptr)
        em->spawnDrop(centreOf(cell) + glm::vec3(0.0f, 0.25f, 0.0f), forage, 1);
    // A campfire's anchor is its own cell, unlike a bed's, which is always the foot.
    if (oldBlock == BlockId::Campfire || oldBlock == BlockId::CampfireLit)
        clearAnchorAt(ctx, cell, "[SPAWN] Campfire spawn cleared.");
    if (oldBlock == BlockId::Bed)
        bedHalves(ctx, cell, oldState);
    if (oldBlock == BlockId::ZodazedSchoolDoor) {
        // Bit 3 marks the upper half, so its partner is one cell below; without the bit the
        // partner is one above.
        const glm::ivec3 other = cell + glm::ivec3(0, (oldState & 8) != 0 ? -1 : 1, 0);
        removeOtherHalf(ctx, other, BlockId::ZodazedSchoolDoor);
    }
}

// Splits a count into pieces that fit the 16-bit field of a loot message: 150000 becomes 65535,
// 65535 and 18930. Zero or a negative count gives no pieces.
std::vector<uint16_t> lootPieces(int64_t count)
{
    std::vector<uint16_t> pieces;
    while (count > 0) {
        const int64_t piece = std::min<int64_t>(count, 65535);
        pieces.push_back(static_cast<uint16_t>(piece));
        count -= piece;
    }
    return pieces;
}

HostSink hostSink(net::Host& host)
{
    // The callbacks keep this plain pointer, so the host must outlive the sink and every copy of
    // it.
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
    sink.sendHurt = [h](uint8_t player, float amount, const glm::vec3& source, uint8_t kind) {
        h->sendHurt(player, amount, source, kind);
    };
    return sink;
}

// Chooses the route by dimension. Dungeons and pockets exist in several instances under one
// dimension id, so a dungeon edit is routed by its editor and a pocket edit by the pocket's
// instance; other dimensions need only their id.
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

// Sends the host's own block back over a refused edit. In a pocket it goes to the editor alone,
// not to the group as in replicateEdit, because the others never received the refused change.
void revertClientEdit(const HostSink& sink, uint8_t editor, DimId dim, const glm::ivec3& cell, BlockId hostBlock,
                      uint8_t hostState)
{
    if (dim == DimId::Dungeon || dim == DimId::JorvPocket) {
        if (sink.recordEditForClient)
            sink.recordEditForClient(editor, dim, cell, hostBlock, hostState);
    } else if (sink.recordEdit) {
        sink.recordEdit(dim, cell, hostBlock, hostState);
    }
}

// Does nothing for the host player (0), for an empty item or without a way to send. Large counts
// go out as several messages.
void creditLoot(const HostSink* sink, uint8_t player, ItemId item, int64_t count)
{
    if (sink == nullptr || !sink->sendLoot || player == 0 || item == ITEM_NONE)
        return;
    for (uint16_t piece : lootPieces(count))
        sink->sendLoot(player, item, piece);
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

// Returns a guest who left during a dungeon run to that run. The entry is kept by name because the
// player id may differ on the next connection.
void onPlayerJoined(HostPlayers& players, const HostRoster& roster, uint8_t id, const std::string& name)
{
    announce(roster, name + " joined the game");
    const auto it = players.pendingDungeonRejoins.find(name);
    if (it == players.pendingDungeonRejoins.end())
        return;
    // Copied before the erase, which invalidates the iterator. The entry is used up whether or not
    // the run still exists.
    const HostPlayers::Rejoin rejoin = it->second;
    players.pendingDungeonRejoins.erase(it);
    const std::optional<DungeonRunInfo> run = roster.findRun ? roster.findRun(rejoin.run) : std::nullopt;
    if (run) {
        // The group is set on both sides before the move, so the guest already belongs to the run
        // when the dungeon is looked up for them.
        players.dungeonGroupOfPlayer[id] = run->number;
        if (roster.setClientDungeonGroup)
            roster.setClientDungeonGroup(id, run->number);
        if (roster.transitionClient)
            roster.transitionClient(id, DimId::Dungeon, run->entry);
    } else if (roster.transitionClient) {
        // The run has ended, so the guest is put on top of the gate it started from: a gate at
        // (10, 64, -3) gives (10.5, 65.01, -2.5).
        roster.transitionClient(id, DimId::Jade, glm::vec3(rejoin.source) + glm::vec3(0.5f, 1.01f, 0.5f));
    }
}

void onPlayerLeft(HostPlayers& players, const HostRoster& roster, uint8_t id, const std::string& name)
{
    announce(roster, name + " left the game");
    if (roster.forget)
        roster.forget(id);
    const auto it = players.dungeonGroupOfPlayer.find(id);
    if (it == players.dungeonGroupOfPlayer.end())
        return;
    // A return is offered only if the run still exists now. The gate is stored along with it, for
    // a run that ends before the guest is back.
    if (const std::optional<DungeonRunInfo> run = roster.findRun ? roster.findRun(it->second) : std::nullopt)
        players.pendingDungeonRejoins[name] = HostPlayers::Rejoin{run->number, run->source};
    // The id must not stay tied to the run, or a later player given the same id would inherit it.
    players.dungeonGroupOfPlayer.erase(it);
}

// ---- Configuring a host ----

bool configureHost(net::Host& host, const HostProfile& profile, const net::PlayerSkinData& skin,
                   const HostCallbacks& callbacks)
{
    host.onPlayerJoined = callbacks.joined;
    host.onPlayerLeft = callbacks.left;
    host.showChatLine = callbacks.chatLine;
    host.setLocalProfile(profile.name, profile.pronouns, profile.politics);
    host.setLocalSkin(skin);
    const net::Host::SessionInfo info{255, profile.gameMode};
    // Callbacks, profile and skin are set on each call, but the roster is marked dirty only when
    // the session info changed, which the result reports.
    if (host.sessionInfo() == info)
        return false;
    host.setSessionInfo(info);
    host.markRosterDirty();
    return true;
}

// Builds the roster and callbacks from the live session. They keep plain pointers to the session
// and the host, so both must stay alive for as long as the host can call them. A null host is
// ignored.
void configureHost(Session& s, net::Host* host)
{
    if (host == nullptr)
        return;
    Session* session = &s;
    HostRoster roster;
    roster.say = [session](const std::string& line) { session->chat.addLine(line); };
    roster.broadcast = [host](const std::string& line) { host->broadcastChatLine(line); };
    // Translates a run into the few facts that joining and leaving need; an unknown run number
    // gives no result.
    roster.findRun = [session](uint32_t run) -> std::optional<DungeonRunInfo> {
        const VoroRadeveve::Run* r = session->world.dungeons.runById(run);
        if (r == nullptr)
            return std::nullopt;
        return DungeonRunInfo{r->groupId, r->spawn, r->sourceGate};
    };
    roster.setClientDungeonGroup = [host](uint8_t player, uint32_t run) { host->setClientDungeonGroup(player, run); };
    roster.transitionClient = [host](uint8_t player, DimId dim, const glm::vec3& pos) {
        host->transitionClient(player, static_cast<uint8_t>(dim), pos);
    };
    // Drops the leaving player's ride, so that a later player with the same id doesn't start out
    // mounted.
    roster.forget = [session](uint8_t player) { session->world.hostPlayers.rides.erase(player); };
    HostCallbacks callbacks;
    callbacks.joined = [session, roster](uint8_t id, const std::string& name) {
        onPlayerJoined(session->world.hostPlayers, roster, id, name);
    };
    callbacks.left = [session, roster](uint8_t id, const std::string& name) {
        onPlayerLeft(session->world.hostPlayers, roster, id, name);
    };
    callbacks.chatLine = [session](uint8_t, const std::string& line) { session->chat.addLine(line); };
    s.skins.clearRemoteSkins();
    HostProfile profile{s.settings.playerName, s.settings.playerPronouns, s.settings.playerPolitics,
                        static_cast<uint8_t>(s.world.player.mode)};
    configureHost(*host, profile, localSkinData(s.skin), callbacks);
}

// ---- Acting for remote players ----

void feedRemotePlayers(net::InterpBuffer& buffer, const std::vector<net::RemotePlayer>& players, DimId here,
                       double now)
{
    // Only players in this dimension are fed. One who goes elsewhere gets no new samples and is
    // dropped by the eviction below.
    for (const net::RemotePlayer& p : players)
        if (p.dim == static_cast<uint8_t>(here))
            buffer.push(p.id, p.pos, p.yaw, now);
    buffer.evictStale(now, 1.5);
}

// Eye height scales with the player: at a scale of 0.5 it is 0.81 above the feet. There is no
// result if the player isn't in the given dimension.
std::optional<glm::vec3> clientEyePosition(const std::vector<net::RemotePlayer>& players, uint8_t player, DimId dim,
                                           float heightScale)
{
    for (const net::RemotePlayer& p : players)
        if (p.id == player && p.dim == static_cast<uint8_t>(dim))
            return p.pos + glm::vec3(0.0f, 1.62f * heightScale, 0.0f);
    return std::nullopt;
}

// Takes a guest's companions along to another dimension. Entities get new ids there, so the ride
// record must follow the mount's new id or it would point at nothing.
void moveCompanions(HostPlayers& players, uint8_t player, EntityManager& from, EntityManager& to, DimId toDim,
                    const glm::vec3& fromPos, const glm::vec3& toPos)
{
    const auto ride = players.rides.find(player);
    if (ride == players.rides.end()) {
        from.transferCompanionsTo(to, fromPos, toPos, player, 0);
        return;
    }
    const uint32_t ridden = ride->second.netId;
    // A mount that isn't among those transferred leaves the ride record as it was.
    for (const auto& [oldId, newId] : from.transferCompanionsTo(to, fromPos, toPos, player, ridden))
        if (oldId == ridden) {
            ride->second.dim = static_cast<uint8_t>(toDim);
            ride->second.netId = newId;
        }
}

// Finds the instance a guest is in: the run for a dungeon, the guest's own pocket for Jorv Pocket.
// If neither is on record, or for another dimension, the shared lookup decides. The returned
// pointer doesn't own the dimension.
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

// Turns what happens to a player in this entity manager into messages to that guest. One amount
// field carries two meanings: a blockable hit is sent as it is and an unblockable one as negative,
// so 4 goes out as -4. The earlier callbacks are replaced.
void bindRemotePlayerHurts(EntityManager& em, uint8_t player, const HostSink& sink)
{
    const auto send = sink.sendHurt;
    if (!send)
        return;
    em.onPlayerHurt = [send, player](float amount, const glm::vec3& source) { send(player, amount, source, 255); };
    em.onPlayerHitUnblockable = [send, player](float amount, const glm::vec3& source) {
        send(player, -std::fabs(amount), source, 255);
    };
    // Here and in onRemoteHit the event names its own victim, so the bound player isn't used.
    em.onLeafBacklash = [send](uint8_t id, float amount, const glm::vec3& source) {
        send(id, -std::fabs(amount), source, 255);
    };
    // A curse deals no damage itself: the amount is 0 and the element travels in the kind byte.
    em.onElementalCurse = [send, player](uint8_t element, const glm::vec3& at) { send(player, 0.0f, at, element); };
    em.onRemoteHit = [send](uint8_t id, float amount, const glm::vec3& source, uint8_t kind) {
        send(id, amount, source, kind);
    };
}

void bindRemotePocket(Dimension& pocket, const HostSink& sink, const std::function<double()>& clock)
{
    const auto record = sink.recordEditForGroup;
    if (!record)
        return;
    // The same seed serves as the group in replicateEdit and in container broadcasts, so all of a
    // pocket's changes reach the same guests.
    const uint32_t instance = pocket.seed; // the pocket's address
    Dimension* d = &pocket;
    // A mob's edit has to wake nearby fluid and fire itself. The fluid and fire callbacks below
    // only record, since those edits come from the systems themselves.
    auto mobEdit = [record, instance, d, clock](const glm::ivec3& cell, BlockId block) {
        const double now = clock ? clock() : 0.0;
        if (d->fluid)
            d->fluid->scheduleAround(cell, now);
        if (d->fire)
            d->fire->scheduleAround(cell, now);
        record(instance, cell, block, 0, DimId::JorvPocket);
    };
    if (d->entities) {
        d->entities->onMobBrokeBlock = [mobEdit](const glm::ivec3& cell, BlockId) { mobEdit(cell, BlockId::Air); };
        d->entities->onMobPlacedBlock = mobEdit;
    }
    auto edit = [record, instance](const glm::ivec3& cell, BlockId block, uint8_t state) {
        record(instance, cell, block, state, DimId::JorvPocket);
    };
    if (d->fluid)
        d->fluid->onEdit = edit;
    if (d->fire)
        d->fire->onBlockChanged = edit;
}

// Searches downwards from 4 above the hint to 10 below and returns the top of the first solid
// block: with a hint of 64 it looks from 68 to 54, and a solid block at 63 gives 64. If nothing
// solid is found, the generator's terrain height is used, which knows nothing of later edits.
float vehicleGroundHeight(const World& world, const WorldGen& gen, int x, int z, int yHint)
{
    for (int y = yHint + 4; y >= yHint - 10; --y)
        if (BlockRegistry::get(world.getBlock(x, y, z)).solid)
            return static_cast<float>(y + 1);
    return static_cast<float>(gen.terrainHeightAt(x, z) + 1);
}

// Goes by the registry's solid flag, the same test as the ground search above. Bus placement uses
// it for its two cells.
bool vehicleSolidAt(const World& world, int x, int y, int z)
{
    return BlockRegistry::get(world.getBlock(x, y, z)).solid;
}

} // namespace tevak2
