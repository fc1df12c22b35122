/*
 * Applies block edits to a dimension's world, works out what a broken block leaves behind, and
 * passes edits, loot and joins on to the players. applyEdit keeps light and fluid in step with the
 * blocks, while applyClientEditEffects adds spills, drops and the removal of paired halves,
 * working from the block and state as they were before the break. The network is reached through
 * the hooks of HostSink and HostRoster, each tested before its call. Joining and leaving share
 * HostPlayers, which lets a player return to a dungeon run by name.
 */
#include "main/HostGlue.h"

#include "entity/EntityManager.h"
#include "net/Session.h"
#include "main/BlockDrops.h"
#include "ui/Chat.h"
#include "world/Chisel.h"
#include "world/Dimension.h"
#include "world/Fluid.h"
#include "world/LevelData.h"
#include "world/Lighting.h"

#include <algorithm>

namespace tevak2 {

namespace {

// An edit from one of these to another takes the short path in applyEdit.
bool fluidCell(BlockId b)
{
    return b == BlockId::Air || b == BlockId::Water || b == BlockId::Lava;
}

ChunkPos chunkOf(int x, int z)
{
    // The shift rounds down, so x = -1 falls in chunk -1, where a division by 16 would give 0.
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
    if (!l.campfireSpawnValid || l.campfireSpawnDim != static_cast<int32_t>(ctx.dimId) ||
        glm::ivec3(l.campfireSpawnX, l.campfireSpawnY, l.campfireSpawnZ) != cell)
        return;
    // Only the flag is dropped; the stored dimension and coordinates stay as they were.
    l.campfireSpawnValid = false;
    if (ctx.chat != nullptr)
        ctx.chat->addLine(line);
}

void removeOtherHalf(HostBreakContext& ctx, const glm::ivec3& other, BlockId block)
{
    World& w = ctx.dim.world;
    // The other half may be gone or replaced already, and a different block there must survive.
    if (w.getBlock(other.x, other.y, other.z) != block)
        return;
    EditTarget target{ctx.dim, false, nullptr};
    applyEdit(target, other.x, other.y, other.z, BlockId::Air, 0, 0.0);
    if (ctx.recordRemoval)
        ctx.recordRemoval(other, BlockId::Air, 0);
}

// Bits 1 and 2 of the state pick the step from head to foot, and bit 3 marks the head. State 10 at
// x = 5 is a head with step (1, 0, 0), so its foot is at x = 6; state 2 at x = 6 is that foot, and
// its head is at 6 - 1 = 5. The anchor is compared with the foot, so breaking either half clears
// it.
void bedHalves(HostBreakContext& ctx, const glm::ivec3& cell, uint8_t oldState)
{
    static constexpr glm::ivec3 kStep[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const glm::ivec3 o = kStep[(oldState >> 1) & 3];
    const bool head = (oldState & 8) != 0;
    const glm::ivec3 foot = head ? cell + o : cell;
    const glm::ivec3 other = head ? foot : cell - o;
    removeOtherHalf(ctx, other, BlockId::Bed);
    clearAnchorAt(ctx, foot, "[SPAWN] Bed spawn cleared.");
}

void graveItems(HostBreakContext& ctx, const glm::ivec3& cell)
{
    std::vector<ItemStack>* grave = ctx.dim.graves.get(cell);
    if (grave == nullptr)
        return;
    if (ctx.dim.entities)
        for (const ItemStack& s : *grave)
            if (!s.empty())
                ctx.dim.entities->spawnDrop(centreOf(cell) + glm::vec3(0.0f, 0.35f, 0.0f), s, glm::vec3(0.0f));
    // The entry goes last because grave points at its list during the loop.
    ctx.dim.graves.erase(cell);
}

} // namespace

void applyEdit(EditTarget& t, int x, int y, int z, BlockId block, uint8_t state, double time)
{
    World& w = t.dim.world;
    // This comes before the test for an unchanged cell: a chiselled block may keep its id and
    // state while its carving differs, so the chunk is marked for refetching even then.
    if (block == BlockId::ChiseledBlock && t.isClient && t.chiselRefetch != nullptr)
        t.chiselRefetch->insert(chunkOf(x, z));
    // The old block has to be read before the write, since the light update compares old with new.
    const BlockId old = w.getBlock(x, y, z);
    if (old == block && w.getBlockState(x, y, z) == state)
        return;
    // Fluid and air swaps in a loaded chunk are written as fluid cells and return here, without
    // queueing a chunk relight or scheduling the neighbours.
    if (fluidCell(old) && fluidCell(block) && w.getChunk(chunkOf(x, z))) {
        w.setFluidCell(x, y, z, block, state);
        Lighting::editLight(w, x, y, z, old, block);
        return;
    }
    // Light follows the write, either at this cell at once or by queueing its whole chunk.
    w.setBlockWithState(x, y, z, block, state);
    if (Lighting::incrementalEnabled())
        Lighting::editLight(w, x, y, z, old, block);
    else
        w.queueRelight(chunkOf(x, z));
    if (t.dim.fluid)
        t.dim.fluid->scheduleAround(glm::ivec3(x, y, z), time);
}

void applyClientEditEffects(HostBreakContext& ctx, const ClientBreak& edit, BlockId oldBlock, uint8_t oldState)
{
    const glm::ivec3 cell = edit.cell;
    // Player 0 is the host's own player.
    const bool remote = edit.playerId != 0;
    const bool creative = edit.gameMode == 1;
    // A guest's break spills in Creative too, as this stands ahead of the return below; for the
    // host's own break only the locker does.
    if (remote || oldBlock == BlockId::ZodazedSchoolLocker)
        spillContainer(ctx.dim, cell, oldBlock, oldState, true, ctx.worldSeed);
    if (oldBlock == BlockId::ChiseledBlock)
        dropChiselMaterials(ctx.dim, cell, remote && !creative);
    // From here on the break is a guest's outside Creative.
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
    if (const ItemId forage = forageDrop(ctx.dim, cell, oldBlock); forage != ITEM_NONE && em != nullptr)
        em->spawnDrop(centreOf(cell) + glm::vec3(0.0f, 0.25f, 0.0f), forage, 1);
    if (oldBlock == BlockId::Campfire || oldBlock == BlockId::CampfireLit)
        clearAnchorAt(ctx, cell, "[SPAWN] Campfire spawn cleared.");
    if (oldBlock == BlockId::Bed)
        bedHalves(ctx, cell, oldState);
    if (oldBlock == BlockId::ZodazedSchoolDoor) {
        // Bit 3 marks the upper half: state 8 at y = 65 looks for its partner at y = 64, a state
        // without that bit one block above.
        const glm::ivec3 other = cell + glm::ivec3(0, (oldState & 8) != 0 ? -1 : 1, 0);
        removeOtherHalf(ctx, other, BlockId::ZodazedSchoolDoor);
    }
}

std::vector<uint16_t> lootPieces(int64_t count)
{
    // A loot message carries a 16-bit count, so 70000 becomes 65535 and 4465. Zero or a negative
    // count gives no pieces.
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
    // The hooks keep this bare pointer, so the host must outlive the sink and its copies.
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
    return sink;
}

void replicateEdit(const HostSink& sink, uint8_t editor, uint32_t pocketInstance, DimId dim, const glm::ivec3& cell,
                   BlockId block, uint8_t state)
{
    // A dungeon edit is recorded for its editor alone and a pocket edit for the group of that
    // pocket instance; other dimensions use the general record.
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

void revertClientEdit(const HostSink& sink, uint8_t editor, DimId dim, const glm::ivec3& cell, BlockId hostBlock,
                      uint8_t hostState)
{
    // The host's own block goes back to the editor alone in both instanced dimensions, so unlike
    // in replicateEdit a pocket's group is not addressed.
    if (dim == DimId::Dungeon || dim == DimId::JorvPocket) {
        if (sink.recordEditForClient)
            sink.recordEditForClient(editor, dim, cell, hostBlock, hostState);
    } else if (sink.recordEdit) {
        sink.recordEdit(dim, cell, hostBlock, hostState);
    }
}

void creditLoot(const HostSink* sink, uint8_t player, ItemId item, int64_t count)
{
    // Player 0 gets no loot message, and neither does an empty item.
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

void onPlayerJoined(HostPlayers& players, const HostRoster& roster, uint8_t id, const std::string& name)
{
    announce(roster, name + " joined the game");
    // Pending rejoins are kept by name because the player may come back under another id.
    const auto it = players.pendingDungeonRejoins.find(name);
    if (it == players.pendingDungeonRejoins.end())
        return;
    const HostPlayers::Rejoin rejoin = it->second;
    // Taken out before the run is looked up, so an entry serves one join whether or not the run
    // still exists.
    players.pendingDungeonRejoins.erase(it);
    const std::optional<DungeonRunInfo> run = roster.findRun ? roster.findRun(rejoin.run) : std::nullopt;
    if (run) {
        players.dungeonGroupOfPlayer[id] = run->number;
        if (roster.setClientDungeonGroup)
            roster.setClientDungeonGroup(id, run->number);
        if (roster.transitionClient)
            roster.transitionClient(id, DimId::Dungeon, run->entry);
    } else if (roster.transitionClient) {
        // The run is over, so the player lands at the centre of the source block, just above its
        // top: source (10, 64, 3) gives (10.5, 65.01, 3.5).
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
    // A rejoin is stored only while the run can still be found; an earlier entry under the same
    // name is overwritten. The group entry is erased afterwards in either case.
    if (const std::optional<DungeonRunInfo> run = roster.findRun ? roster.findRun(it->second) : std::nullopt)
        players.pendingDungeonRejoins[name] = HostPlayers::Rejoin{run->number, run->source};
    players.dungeonGroupOfPlayer.erase(it);
}

} // namespace tevak2
