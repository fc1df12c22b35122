#include "server/GameplayAnswers.h"
#include "server/GameplayActionsInternal.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "net/Host.h"
#include "server/GuestChecks.h"
#include "server/HostRequests.h"
#include "server/HostWorld.h"
#include "server/SurvivalItems.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr uint8_t kSpawn = static_cast<uint8_t>(net::GameplayActionKind::Summon);
constexpr uint8_t kDrop = static_cast<uint8_t>(net::GameplayActionKind::DropItem);
constexpr uint8_t kRepair = 11;
constexpr uint8_t kServe = 12;
constexpr uint8_t kPlaceBall = 9;
constexpr uint8_t kChiselKind = static_cast<uint8_t>(net::GameplayActionKind::Chisel);
constexpr uint8_t kCreative = 1;
constexpr uint8_t kSpectator = 3;
constexpr float kDropReach = 8.0f;
constexpr float kFreeSpawnReach = 512.0f;
constexpr int32_t kMostDropped = 4096;
constexpr size_t kMostEntities = 4096;
constexpr uint8_t kKindCount = 157;
constexpr int32_t kRepairWires = 16;

constexpr uint8_t kFirstVariantKind = 126;
constexpr uint8_t kLastDungeonKind = 128;
constexpr uint8_t kSoftBall = 129;
constexpr uint32_t kSoftBallBits = 0x87;
constexpr uint32_t kVariantCount = 10;
constexpr int kRunFloor = 61;

// Only the dungeon kinds and the soft-body ball carry the guest's variant.
bool takesRequestVariant(uint8_t kind)
{
    return kind >= kFirstVariantKind && kind <= kSoftBall;
}

// The kinds that carry a variant (126 to 129) take only the ones they have; the
// soft-body ball counts as a mob here. Later kinds ignore the request's variant.
bool spawnKindAllowed(EntityType type, uint8_t kind, uint32_t variant)
{
    if (kind == kSoftBall)
        return (variant & ~kSoftBallBits) == 0;
    if (!isMobType(type))
        return false;
    return kind < kFirstVariantKind || kind > kLastDungeonKind || variant < kVariantCount;
}

// A mob (or a spawn egg's mob) placed by a guest; inside a dungeon run only on
// the maze floor (height 61) where a mob may stand.
void answerSpawn(const net::GameplayRequest& r, const GameplaySender& sender, const GameplayWorld& world,
                 uint8_t mode, net::GameplayResult& out, const char** why)
{
    if (r.entityType >= kKindCount || isDim(r.dimension, DimId::NoahsArk) || !finiteVec(r.pos) || !std::isfinite(r.yaw))
        return;
    const auto type = static_cast<EntityType>(r.entityType);
    const bool free = world.privateSession && r.stack.id == ITEM_NONE;
    // An egg no Survival player comes by hatches nothing outside Creative.
    if (!free && mode != kCreative && !senderCouldHold(world, r.stack.id)) {
        if (why != nullptr)
            *why = "a spawn egg a Survival player cannot hold";
        return;
    }
    if (!free && (r.stack.id != sender.heldItem || r.stack.count != 1 || !isSpawnEggItem(r.stack.id) ||
                  entityForSpawnEgg(r.stack.id) != type))
        return;
    if (!spawnKindAllowed(type, r.entityType, r.entityNetId))
        return;
    if (glm::distance(sender.pos, r.pos) > (free ? kFreeSpawnReach : kDropReach))
        return;
    if (r.pos.y < 0.0f || r.pos.y > 255.0f)
        return;
    if (isDim(r.dimension, DimId::Dungeon)) {
        const glm::ivec3 cell = cellOf(r.pos);
        if (cell.y != kRunFloor || !world.runMobCell || !world.runMobCell(cell.x, cell.z))
            return;
    }
    if (!world.entityCount || !world.solidAt || !world.spawnMob || world.entityCount() >= kMostEntities ||
        world.solidAt(cellOf(r.pos)) || !EntityManager::canExistInDimension(type, static_cast<DimId>(r.dimension)))
        return;
    out.success = 1;
    // Every other kind keeps the variant its own setup rolls.
    const int32_t variant = takesRequestVariant(r.entityType) ? static_cast<int32_t>(r.entityNetId) : -1;
    out.entityNetId = world.spawnMob(r.entityType, r.pos, r.yaw + 180.0f, variant);
    if (!free && mode != kCreative) {
        out.consumeItem = r.stack.id;
        out.consumeCount = 1;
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
        out.success = 1;
        return;
    }
    const ItemId wire = itemOfBlock(BlockId::ItemTransferWire);
    if (r.stack.id != wire || r.stack.count != kRepairWires || block != BlockId::BrokenIceCreamMachine || !world.setBlock)
        return;
    world.setBlock(cell, static_cast<uint16_t>(BlockId::IceCreamMachine), world.stateAt ? world.stateAt(cell) : 0);
    out.success = 1;
    if (mode != kCreative) {
        out.consumeItem = wire;
        out.consumeCount = kRepairWires;
    }
}

} // namespace

bool senderCouldHold(const GameplayWorld& world, uint16_t item)
{
    return world.couldHold ? world.couldHold(item) : survivalHoldable(item);
}

namespace {

// A stack thrown into the world, from the hand or from any slot of the
// inventory screen: no more than a stack of an item the sender could hold.
const char* dropRefusal(const net::GameplayRequest& r, const GameplaySender& sender, const GameplayWorld& world,
                        uint8_t mode)
{
    if (r.stack.id == ITEM_NONE || r.stack.count < 1 || r.stack.id >= ItemRegistry::count())
        return "the stack is no item";
    // A stack as large as an inventory's storage holds one.
    if (r.stack.count > kMostDropped || r.stack.count > Inventory::storageMaxStackFor(r.stack.id))
        return "more than one stack of the item";
    if (mode != kCreative && !senderCouldHold(world, r.stack.id))
        return "an item a Survival player cannot hold";
    // A full cage carries an animal a cage may hold, as a released one must.
    if (r.stack.caged.occupied() && (r.stack.id != items::AnimalCage || !cagedRecordValid(r.stack.caged)))
        return "a cage no animal could be in";
    if (r.stack.caged.occupied() && mode != kCreative && world.holdsCaged && !world.holdsCaged(r.stack.caged))
        return "a caged animal the host never handed the guest";
    if (!finiteVec(r.pos) || !finiteVec(r.velocity) || glm::distance(sender.pos, r.pos) > kDropReach)
        return "the drop is out of the guest's reach";
    return nullptr;
}

// How many of the request's stack it spends when carried out: a drop and a
// repair their whole stack, an egg, a ball and an added chisel material one.
int32_t stackSpent(const net::GameplayRequest& r)
{
    if (r.stack.id == ITEM_NONE || r.stack.count < 1)
        return 0;
    switch (r.kind) {
    case kDrop:
    case kRepair: return r.stack.count;
    case kSpawn:
    case kPlaceBall: return 1;
    case kChiselKind: return r.entityNetId == 1 ? 1 : 0;
    default: return 0;
    }
}

// Outside Creative what a request spends comes out of the sender's pack.
const char* packRefusal(const net::GameplayRequest& r, const GameplayWorld& world, uint8_t mode)
{
    const int32_t spent = stackSpent(r);
    if (mode == kCreative || spent == 0 || !world.packCount)
        return nullptr;
    return static_cast<int64_t>(world.packCount(r.stack.id)) < spent ? "more than the guest's pack holds" : nullptr;
}

} // namespace

net::GameplayResult answerTo(const net::GameplayRequest& r)
{
    net::GameplayResult out;
    out.seq = r.seq;
    out.kind = r.kind;
    return out;
}

net::GameplayResult refusedWith(net::GameplayResult out, const char* why, const char** whyOut)
{
    if (whyOut != nullptr)
        *whyOut = why;
    return out;
}

net::GameplayResult answerGameplayRequest(const net::GameplayRequest& r, const GameplaySender& sender,
                                          const GameplayWorld& world, const char** why)
{
    net::GameplayResult out = answerTo(r);
    const auto mode = static_cast<uint8_t>(gameModeFrom(sender.gameMode, GameMode::Adventure));
    // A replicated position that is not a number places the sender nowhere.
    if (!finiteVec(sender.pos)) {
        GameplaySender nowhere;
        return answerGameplayRequest(r, nowhere, world, why);
    }
    // A stack the pack does not hold is refused whatever else the request says
    // (a kind's own check names an item no Survival player holds, and a drop's
    // a stack no player holds, first).
    const bool packFirst = r.kind != kDrop && r.stack.id < ItemRegistry::count() && senderCouldHold(world, r.stack.id);
    if (const char* refusal = packFirst ? packRefusal(r, world, mode) : nullptr; refusal != nullptr) {
        if (why != nullptr)
            *why = refusal;
        return out;
    }
    if (r.kind != kSpawn && r.kind != kDrop && r.kind != kRepair && r.kind != kServe) {
        gameplay::answerEntityAction(r, sender, world, mode, out, why);
        return out;
    }
    if (!sender.present || mode == kSpectator)
        return out;
    if (r.kind == kSpawn) {
        answerSpawn(r, sender, world, mode, out, why);
        return out;
    }
    if (r.kind == kRepair || r.kind == kServe) {
        answerIceCream(r, sender, world, mode, out);
        return out;
    }
    const char* refusal = dropRefusal(r, sender, world, mode);
    if (refusal == nullptr)
        refusal = packRefusal(r, world, mode);
    if (refusal != nullptr) {
        if (why != nullptr)
            *why = refusal;
        return out;
    }
    if (world.spawnDrop)
        world.spawnDrop(r);
    out.success = 1;
    out.consumeItem = r.stack.id;
    out.consumeCount = static_cast<uint16_t>(r.stack.count);
    return out;
}

} // namespace tevak2
