/*
 * Decides what each queued guest request may do and carries it out in the host's world. For every
 * request the handler looks up the sender's state, resolves the named dimension and binds that
 * dimension's operations into a GameplayWorld, whose hooks are how the answering code reaches the
 * session. Spawns, drops and the ice cream machine are judged here; other kinds go to the entity
 * actions. A result turns to ok only after its checks pass, and it goes back to the client even
 * when no world was found.
 */
#include "session/netplay/GameplayRequests.h"
#include "session/netplay/GameplayActionsInternal.h"
#include "session/netplay/GuestChecks.h"

#include "block/ItemRegistry.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "block/SpawnEggs.h"
#include "session/world/DimensionWiring.h"
#include "server/HostWorld.h"
#include "session/Session.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"
#include "server/WorldEdits.h"
#include "world/ChunkManager.h"
#include "net/Host.h"
#include "dimension/Dimension.h"
#include "world/machines/VoroRadeveve.h"
#include "session/story/SixfoldGate.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/WinterQuest.h"
#include "session/story/WinterQuestInPlay.h"
#include "game/sidemodes/DodivuvStory.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr uint8_t kSpawn = 0;
constexpr uint8_t kDrop = 1;
constexpr uint8_t kRepair = 11;
constexpr uint8_t kServe = 12;
constexpr uint8_t kCreative = 1;
constexpr uint8_t kSpectator = 3;
constexpr float kDropReach = 8.0f;
constexpr float kFreeSpawnReach = 512.0f;
constexpr int32_t kMostDropped = 4096;
constexpr size_t kMostEntities = 4096;
constexpr uint8_t kKindCount = 157;
constexpr int32_t kRepairWires = 16;

constexpr uint8_t kFirstVariantKind = 126;
constexpr uint8_t kSoftBall = 129;
constexpr uint32_t kSoftBallBits = 0x87;
constexpr uint32_t kVariantCount = 10;
constexpr int kRunFloor = 61;

// The kinds that carry a variant (126 to 129) take only the ones they have; the
// soft-body ball counts as a mob here.
bool spawnKindAllowed(EntityType type, uint8_t kind, uint32_t variant)
{
    // Tested before the mob check, which the ball need not pass. Only bits within 0x87 may be set:
    // 0x85 is taken, 0x08 is refused.
    if (kind == kSoftBall)
        return (variant & ~kSoftBallBits) == 0;
    if (!isMobType(type))
        return false;
    // Kinds below 126 pass whatever the variant says, as the spawn then ignores it; from 126 up it
    // must be 0 to 9.
    return kind < kFirstVariantKind || variant < kVariantCount;
}

// A mob (or a spawn egg's mob) placed by a guest; inside a dungeon run only on
// the maze floor (height 61) where a mob may stand.
void answerSpawn(const net::GameplayRequest& r, const GameplaySender& sender, const GameplayWorld& world,
                 uint8_t mode, net::GameplayResult& out)
{
    // The numbers must be finite before the distance check: a comparison with NaN is false, so
    // such a position would pass as near enough.
    if (r.entityType >= kKindCount || isDim(r.dim, DimId::NoahsArk) || !finiteVec(r.pos) || !std::isfinite(r.yaw))
        return;
    const auto type = static_cast<EntityType>(r.entityType);
    // In a private session a request naming no item needs no egg and reaches 512 blocks; any other
    // must name the held egg, a count of 1 and the egg's own mob, within 8 blocks.
    const bool free = world.privateSession && r.item == ITEM_NONE;
    if (!free && (r.item != sender.heldItem || r.count != 1 || !isSpawnEggItem(r.item) ||
                  entityForSpawnEgg(r.item) != type))
        return;
    if (!spawnKindAllowed(type, r.entityType, r.target))
        return;
    if (glm::distance(sender.pos, r.pos) > (free ? kFreeSpawnReach : kDropReach))
        return;
    if (r.pos.y < 0.0f || r.pos.y > 255.0f)
        return;
    if (isDim(r.dim, DimId::Dungeon)) {
        const glm::ivec3 cell = cellOf(r.pos);
        if (cell.y != kRunFloor || !world.runMobCell || !world.runMobCell(cell.x, cell.z))
            return;
    }
    // A hook left unbound refuses the spawn rather than being called. The limit counts pending
    // entities too, so those not yet in the main list also use it up.
    if (!world.entityCount || !world.solidAt || !world.spawnMob || world.entityCount() >= kMostEntities ||
        world.solidAt(cellOf(r.pos)) || !EntityManager::canExistInDimension(type, static_cast<DimId>(r.dim)))
        return;
    out.ok = 1;
    // -1 leaves the mob the variant it spawned with.
    const int32_t variant = r.entityType >= kFirstVariantKind ? static_cast<int32_t>(r.target) : -1;
    // The mob faces half a turn from the yaw in the request, and its net id goes back as the
    // value.
    out.value = world.spawnMob(r.entityType, r.pos, r.yaw + 180.0f, variant);
    if (!free && mode != kCreative) {
        out.consumedItem = r.item;
        out.consumedCount = 1;
    }
}

// The ice cream machine: sixteen transfer wires mend a broken one; a working
// one serves one ice cream.
void answerIceCream(const net::GameplayRequest& r, const GameplaySender& sender, const GameplayWorld& world,
                    uint8_t mode, net::GameplayResult& out)
{
    if (!finiteVec(r.pos) || glm::distance(sender.pos, r.pos) > kDropReach || !world.blockAt)
        return;
    const glm::ivec3 cell = cellOf(r.pos);
    const auto block = static_cast<BlockId>(world.blockAt(cell));
    if (r.kind == kServe) {
        if (block != BlockId::IceCreamMachine || !world.grant)
            return;
        world.grant(items::IceCream, 1);
        out.ok = 1;
        return;
    }
    const ItemId wire = itemOfBlock(BlockId::ItemTransferWire);
    if (r.item != wire || r.count != kRepairWires || block != BlockId::BrokenIceCreamMachine || !world.setBlock)
        return;
    // The mended block keeps the broken one's state byte, or takes 0 when no state hook is bound.
    world.setBlock(cell, static_cast<uint16_t>(BlockId::IceCreamMachine), world.stateAt ? world.stateAt(cell) : 0);
    out.ok = 1;
    if (mode != kCreative) {
        out.consumedItem = wire;
        out.consumedCount = kRepairWires;
    }
}

} // namespace

net::GameplayResult answerGameplayRequest(const net::GameplayRequest& r, const GameplaySender& sender,
                                          const GameplayWorld& world)
{
    net::GameplayResult out;
    out.id = r.id;
    out.kind = r.kind;
    // Mode bytes of 10 and up are judged as 2, which is neither Creative nor Spectator here.
    const uint8_t mode = sender.gameMode >= 10 ? 2 : sender.gameMode;
    // A replicated position that is not a number places the sender nowhere.
    if (!finiteVec(sender.pos)) {
        GameplaySender nowhere;
        return answerGameplayRequest(r, nowhere, world);
    }
    // These leave before the presence and Spectator checks below, so the entity actions receive
    // absent senders too and have to judge them; a ride can thus end without a world.
    if (r.kind != kSpawn && r.kind != kDrop && r.kind != kRepair && r.kind != kServe) {
        gameplay::answerEntityAction(r, sender, world, mode, out);
        return out;
    }
    if (!sender.present || mode == kSpectator)
        return out;
    if (r.kind == kSpawn) {
        answerSpawn(r, sender, world, mode, out);
        return out;
    }
    if (r.kind == kRepair || r.kind == kServe) {
        answerIceCream(r, sender, world, mode, out);
        return out;
    }
    // The stack must be the item the sender holds, in a count a stack may have.
    if (r.item == ITEM_NONE || r.item != sender.heldItem || r.count < 1 || r.count > kMostDropped)
        return out;
    // Both vectors reach the spawned entity, so each must be finite; the drop may start at most 8
    // blocks from the sender.
    if (!finiteVec(r.pos) || !finiteVec(r.vec) || glm::distance(sender.pos, r.pos) > kDropReach)
        return out;
    if (world.spawnDrop)
        world.spawnDrop(r);
    out.ok = 1;
    out.consumedItem = r.item;
    // At most 4096 by the check above, so the cast loses nothing. The stack is taken in Creative
    // as well.
    out.consumedCount = static_cast<uint16_t>(r.count);
    return out;
}

namespace {

// Fills the hooks for one request. They hold the session, host and dimension by pointer or
// reference, so the world must not outlive any of them.
void bindWorld(Session& s, net::Host& h, Dimension& d, uint8_t client, GameplayWorld& world)
{
    Dimension* dp = &d;
    world.spawnDrop = [dp](const net::GameplayRequest& q) {
        dp->entities->spawnDrop(q.pos, ItemStack(q.item, q.count), q.vec);
    };
    world.blockAt = [dp](const glm::ivec3& c) { return static_cast<uint16_t>(dp->world.getBlock(c.x, c.y, c.z)); };
    world.stateAt = [dp](const glm::ivec3& c) { return dp->world.getBlockState(c.x, c.y, c.z); };
    world.solidAt = [dp](const glm::ivec3& c) { return dp->world.isSolid(c.x, c.y, c.z); };
    world.entityCount = [dp] { return dp->entities->entities().size() + dp->entities->pending().size(); };
    world.spawnMob = [dp](uint8_t type, const glm::vec3& pos, float yaw, int32_t variant) {
        Entity& e = dp->entities->spawn(static_cast<EntityType>(type), pos);
        e.yaw = yaw;
        if (variant >= 0)
            e.variant = static_cast<uint8_t>(variant);
        return e.netId;
    };
    world.advanceStory = [&s](uint32_t revision, uint8_t choice, const glm::vec3& at) {
        return Dodivuv::advance(s.world.level.dodivuv, revision, choice, at);
    };
    // The block changes first, so the relight and remesh queued after it work on the new one. The
    // shift rounds down for negative cells: an x of -1 lies in chunk -1, where dividing by 16
    // would give 0.
    world.setBlock = [&s, dp](const glm::ivec3& c, uint16_t block, uint8_t state) {
        dp->world.setBlockWithState(c.x, c.y, c.z, static_cast<BlockId>(block), state);
        dp->world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
        dp->cm->markUrgentRemesh(ChunkPos{c.x >> 4, c.z >> 4});
        s.world.edits.recordBlockEdit(dp->id, c, static_cast<BlockId>(block), state, dp->id == DimId::JorvPocket ? dp->seed : 0);
    };
    world.grant = [&h, client](uint16_t item, uint16_t count) { h.sendLoot(client, item, count, 0); };
    world.entities = dp->entities.get();
    world.rides = &s.world.hostPlayers.rides;
    world.chisel = [&s, dp](const glm::ivec3& cell, const glm::ivec3& sub, int res, uint16_t add) {
        // 0xFFFF as the material means carving, with air as the block; another value is the item
        // to fill with.
        const bool fill = add != 0xFFFF;
        // The request check has seen the sender hold one block of an added material.
        const Chisel::StrokeResult r = s.world.edits.applyChiselStroke(*dp, dp->id, Chisel::Target{cell, sub, res},
                                                                 fill ? blockOfItem(add) : BlockId::Air, true);
        GameplayWorld::ChiselOutcome out;
        out.ok = r.applied;
        // Air as the cost means the stroke used up no block, so consumedBlock keeps its default.
        if (r.cost != BlockId::Air)
            out.consumedBlock = static_cast<uint16_t>(r.cost);
        for (const BlockId b : r.refund)
            out.yields.push_back(static_cast<uint16_t>(b));
        return out;
    };
    world.startGateEncounter = [&s](uint8_t) { return gateEncounterStart(s, false); };
    world.winterStop = [&s, dp, client](uint8_t stop, const glm::vec3& at) {
        glm::ivec3 village{0};
        // Floored before the conversion, which alone would cut -0.5 to 0 instead of -1.
        const glm::ivec3 cell(glm::floor(at));
        if (!WinterQuest::siteAt(dp->generator(), dp->world, stop, cell, village) ||
            !winterQuestStop(s, *dp, stop, village, nullptr, client))
            return -1;
        return static_cast<int>(s.world.level.winterQuest.stage);
    };
    // Bound for dungeons only; the spawn check refuses a mob there without it.
    if (dp->id == DimId::Dungeon)
        world.runMobCell = [dp](int x, int z) { return VoroRadeveve::validMobSpawnCell(dp->world, x, z); };
}

} // namespace

Dimension* requestDimension(Session& s, uint8_t client, uint8_t dim)
{
    if (dim >= kDimCount)
        return nullptr;
    const auto id = static_cast<DimId>(dim);
    if (id == DimId::Dungeon || id == DimId::JorvPocket) {
        // A guest's own run or pocket, never a shared one made for a forged id.
        Dimension* own = dimensionForRemotePlayer(s.world.hostPlayers, s.world.dungeons, client, id, {});
        return own;
    }
    return getOrCreateDimension(s, id, true);
}

void handleGameplayRequests(Session& s)
{
    net::Host& h = *s.world.host;
    const std::vector<net::GameplayRequest> requests = h.drainGameplayRequests();
    if (requests.empty())
        return;
    const std::vector<net::PlayerState> states = h.remoteStates();
    for (const net::GameplayRequest& r : requests) {
        GameplaySender sender;
        for (const net::PlayerState& p : states) {
            // Both must match: a sender who has since changed dimension stays absent, and requests
            // that need presence are refused.
            if (p.playerId == r.client && p.dimension == r.dim) {
                sender = {true, p.pos, p.held, p.gameMode};
                break;
            }
        }
        Dimension* d = requestDimension(s, r.client, r.dim);
        GameplayWorld world;
        world.dim = r.dim;
        world.privateSession = !s.world.args.isPublic;
        if (d != nullptr && d->entities) {
            bindWorld(s, h, *d, r.client, world);
        } else {
            sender.present = false; // no world to carry it out in
            world.rides = &s.world.hostPlayers.rides; // a ride may still end
        }
        // Requests are answered in turn, each seeing the changes of the one before.
        h.sendGameplayResult(r.client, answerGameplayRequest(r, sender, world));
    }
}

} // namespace tevak2
