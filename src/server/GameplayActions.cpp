// The gameplay requests that act on an entity or a shared story: riding, the
// spirits and hologram cats, balls, leads, the story objective, the gate, the
// chisel and the winter quest. Every field of a request is the guest's word:
// positions, ids, types and items are checked against the host's own world and
// the sender's replicated state before anything changes.

#include "server/GameplayActionsInternal.h"

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "collision/LiquidGun.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "game/SolGrab.h"
#include "game/UltraParry.h"
#include "player/UltraMoveset.h"
#include "server/GuestCarries.h"
#include "game/progression/WinterQuest.h"
#include "inventory/Inventory.h"
#include "server/HostWorld.h"
#include "net/SessionRecords.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2::gameplay {

namespace {

constexpr float kReach = 8.0f;
constexpr float kNearReach = 5.0f;
constexpr float kQuestReach = 6.0f;
constexpr float kGateReach = 7.0f;
constexpr float kSpiritOffset = 1.25f;
constexpr uint8_t kAdventure = 2;
constexpr uint8_t kJade = dimByte(DimId::Jade);
constexpr uint8_t kArk = dimByte(DimId::NoahsArk);
constexpr uint8_t kDungeon = dimByte(DimId::Dungeon);
constexpr uint8_t kPocket = dimByte(DimId::JorvPocket);
constexpr uint32_t kPurr = 787; // the hairball's item: the client shows the purr
constexpr uint8_t kStrayVariant = 0xFF;
constexpr uint16_t kChiselable = 0xFFFF;

bool rideable(EntityType t)
{
    return t == EntityType::ToskoCube || t == EntityType::LegacyOhioMob || t == EntityType::Dungworm ||
           t == EntityType::ScatlingRaft || t == EntityType::Donkey;
}

// The live entity a request names, or null.
Entity* target(const GameplayWorld& w, uint32_t netId)
{
    if (w.entities == nullptr || netId == 0)
        return nullptr;
    const int i = w.entities->indexOfNetId(netId);
    if (i < 0)
        return nullptr;
    Entity& e = w.entities->mutableEntities()[static_cast<size_t>(i)];
    return e.alive ? &e : nullptr;
}

bool within(const GameplaySender& s, const glm::vec3& p, float reach)
{
    return finiteVec(p) && glm::distance(s.pos, p) <= reach;
}

// The point 1.25 blocks ahead of the sender along its yaw, a little raised.
glm::vec3 ahead(const GameplaySender& s, float yawDeg)
{
    const float yaw = glm::radians(yawDeg);
    return s.pos + glm::vec3(std::cos(yaw) * kSpiritOffset, 0.1f, std::sin(yaw) * kSpiritOffset);
}

void consume(net::GameplayResult& out, uint16_t item, uint16_t count, uint8_t mode)
{
    if (mode == kCreativeMode)
        return;
    out.consumeItem = item;
    out.consumeCount = count;
}

void mount(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, net::GameplayResult& out)
{
    Entity* e = target(w, r.entityNetId);
    if (!s.present || e == nullptr || w.rides == nullptr || !rideable(e->type))
        return;
    for (const auto& [player, ride] : *w.rides)
        if (player != r.clientId && ride.dim == r.dimension && ride.netId == r.entityNetId)
            return; // another guest rides it
    const bool owned = e->tamed && e->ownerPlayer == r.clientId;
    if ((!owned && e->type != EntityType::ScatlingRaft) || !within(s, e->pos, kNearReach))
        return;
    e->ownerPlayer = r.clientId;
    (*w.rides)[r.clientId] = RemoteRide{r.dimension, r.entityNetId};
    out.success = 1;
    out.entityNetId = r.entityNetId;
}

void dismount(const net::GameplayRequest& r, const GameplayWorld& w, net::GameplayResult& out)
{
    if (w.rides == nullptr)
        return;
    const auto it = w.rides->find(r.clientId);
    if (it == w.rides->end() || (r.entityNetId != 0 && r.entityNetId != it->second.netId))
        return;
    w.rides->erase(it);
    out.success = 1;
}

// A living mob of the type the guest named; the guest's type is checked, not trusted.
Entity* namedMob(const net::GameplayRequest& r, const GameplayWorld& w)
{
    Entity* e = target(w, r.entityNetId);
    if (e == nullptr || static_cast<uint8_t>(e->type) != r.entityType || !isMobType(e->type))
        return nullptr;
    return e;
}

void wolfSpirit(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w,
                net::GameplayResult& out)
{
    Entity* e = namedMob(r, w);
    if (s.heldItem != items::WolfSpiritTome || e == nullptr || !finiteNum(r.yaw))
        return;
    if ((e->type == EntityType::Wolfinia && e->variant == kStrayVariant) || !within(s, e->pos, kReach))
        return;
    const uint32_t id = w.entities->summonSpiritWolf(ahead(s, r.yaw), r.entityNetId, r.clientId);
    if (id == 0)
        return;
    out.success = 1;
    out.entityNetId = id;
}

// The creator takes one Yarn Block for a cat: out of the pack, outside Creative.
void catCreator(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
                net::GameplayResult& out, const char** why)
{
    if (r.dimension != kJade || r.entityType != static_cast<uint8_t>(EntityType::HologramCat) || w.entities == nullptr ||
        !w.blockAt || !within(s, r.pos, kReach) || !finiteNum(r.yaw))
        return;
    const glm::ivec3 below = cellOf(r.pos) - glm::ivec3(0, 1, 0);
    if (static_cast<BlockId>(w.blockAt(below)) != BlockId::JadeCityCatCreator)
        return;
    constexpr uint16_t kYarn = itemOfBlock(BlockId::YarnBlock);
    if (mode != kCreativeMode && w.packCount && w.packCount(kYarn) == 0) {
        if (why != nullptr)
            *why = "no Yarn Block in the guest's pack";
        return;
    }
    consume(out, kYarn, 1, mode);
    Entity& cat = w.entities->spawn(EntityType::HologramCat, r.pos);
    cat.cosmeticColor = r.entityNetId | 0xFFu;
    cat.variant = r.yaw > 0.5f ? 1 : 0;
    cat.tamed = true;
    cat.ownerPlayer = r.clientId;
    cat.homePos = s.pos;
    out.success = 1;
    out.entityNetId = cat.netId;
}

void teaserWand(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w,
                net::GameplayResult& out)
{
    Entity* e = target(w, r.entityNetId);
    if (s.heldItem != items::TeaserWand || e == nullptr || !isMobType(e->type) || e->type == EntityType::HologramCat ||
        !within(s, e->pos, kReach))
        return;
    if (w.entities->commandHologramCats(r.entityNetId, r.clientId) > 0)
        out.success = 1;
}

void petCat(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, net::GameplayResult& out)
{
    Entity* e = target(w, r.entityNetId);
    if (e == nullptr || e->type != EntityType::HologramCat || !within(s, e->pos, kNearReach))
        return;
    if (e->tamed && e->ownerPlayer != r.clientId)
        return;
    out.success = 1;
    if (w.entities->petHologramCat(r.entityNetId))
        out.entityNetId = kPurr;
}

bool ballType(uint8_t type)
{
    return type == static_cast<uint8_t>(EntityType::SoftbodyBall) || type == static_cast<uint8_t>(EntityType::PhysicsBall);
}

// The item a ball becomes in hand: the physics ball's, or the soft ball of its shape.
uint16_t ballItem(const Entity& e)
{
    if (e.type == EntityType::PhysicsBall)
        return items::PhysicsBall;
    return softbodyItemForShape(e.variant & 7);
}

void ballPickup(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w,
                net::GameplayResult& out)
{
    Entity* e = target(w, r.entityNetId);
    if (e == nullptr || !ballType(r.entityType) || static_cast<uint8_t>(e->type) != r.entityType ||
        !within(s, e->pos, kReach) || !w.grant)
        return;
    e->alive = false;
    w.grant(ballItem(*e), 1);
    out.success = 1;
}

void ballPlacement(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
                   net::GameplayResult& out)
{
    if (!ballType(r.entityType) || w.entities == nullptr || !w.solidAt)
        return;
    const bool physics = r.entityType == static_cast<uint8_t>(EntityType::PhysicsBall);
    const bool shaped = softbodyItemShape(r.stack.id) != 0;
    const bool rightItem = physics ? r.stack.id == items::PhysicsBall : (r.stack.id == items::SoftbodyBall || shaped);
    if (!rightItem || r.stack.count != 1 || r.stack.id != s.heldItem || !within(s, r.pos, kReach) || !finiteVec(r.velocity))
        return;
    if (r.pos.y < 0.0f || r.pos.y > 255.0f || w.solidAt(cellOf(r.pos)))
        return;
    Entity& ball = w.entities->spawn(static_cast<EntityType>(r.entityType), r.pos);
    ball.vel = r.velocity;
    if (!physics)
        ball.variant = softbodyItemShape(r.stack.id);
    out.success = 1;
    out.entityNetId = ball.netId;
    consume(out, r.stack.id, 1, mode);
}

void lunarTrinity(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w,
                  net::GameplayResult& out)
{
    Entity* e = namedMob(r, w);
    if (e == nullptr || s.heldItem != items::LunarTrinityGift || !within(s, e->pos, kReach) || !finiteNum(r.yaw))
        return;
    const bool bound = e->type == EntityType::Kith67 || e->type == EntityType::Kith68 || e->type == EntityType::Wolfinia;
    if (bound && e->variant == kStrayVariant)
        return;
    if (w.entities->summonSpiritTrinity(ahead(s, r.yaw), r.entityNetId, r.clientId) >= 1) {
        out.success = 1;
        out.entityNetId = r.entityNetId;
    }
}

void story(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, net::GameplayResult& out)
{
    if (!isDim(r.dimension, DimId::Overworld) || !w.advanceStory)
        return;
    out.success = w.advanceStory(r.entityNetId, r.entityType, s.pos) ? 1 : 0;
}

void leadOrTame(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
                net::GameplayResult& out)
{
    Entity* e = target(w, r.entityNetId);
    if (e == nullptr || static_cast<uint8_t>(e->type) != r.entityType || !within(s, e->pos, kNearReach))
        return;
    if (e->leashed) {
        if (e->ownerPlayer != r.clientId)
            return;
        e->leashed = false;
        out.success = 1;
        if (mode != kCreativeMode && w.grant)
            w.grant(items::Lead, 1);
        return;
    }
    const bool tamedByOther = e->tamed && e->ownerPlayer != r.clientId;
    if (isLeashableAnimal(e->type) && !tamedByOther && s.heldItem == items::Lead) {
        e->leashed = true;
        e->ownerPlayer = r.clientId;
        out.success = 1;
        consume(out, items::Lead, 1, mode);
        return;
    }
    if (e->type != EntityType::ToskoCube)
        return;
    if (!e->tamed && s.heldItem == itemOfBlock(BlockId::Corn)) {
        e->tamed = true;
        e->ownerPlayer = r.clientId;
        e->homePos = s.pos;
        out.success = 1;
        consume(out, itemOfBlock(BlockId::Corn), 1, mode);
    } else if (e->tamed && e->ownerPlayer == r.clientId && !e->stickyTosko && s.heldItem == items::Slimeball) {
        e->stickyTosko = true;
        out.success = 1;
        consume(out, items::Slimeball, 1, mode);
    }
}

void gate(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, net::GameplayResult& out)
{
    if (r.dimension != kArk || !w.startGateEncounter || glm::distance(s.pos, glm::vec3(-12.0f, 65.0f, 0.0f)) > kGateReach)
        return;
    out.success = w.startGateEncounter(r.clientId) ? 1 : 0;
}

// Why a chisel stroke is refused before it is tried; null when it may be.
const char* chiselRefusal(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w,
                          uint8_t mode)
{
    if (mode == kAdventure)
        return "the guest's mode carves nothing";
    if (s.heldItem != items::Chisel)
        return "the guest's hand holds no chisel";
    if (r.dimension == kDungeon || r.dimension == kPocket)
        return "no chisel carves in that world";
    const int res = r.entityType;
    if (res != 1 && res != 2 && res != 4 && res != 8)
        return "a tip the chisel does not have";
    if (!finiteVec(r.velocity) || !finiteVec(r.pos))
        return "a stroke at no place";
    const glm::ivec3 sub = cellOf(r.velocity);
    for (int i = 0; i < 3; ++i)
        if (sub[i] < 0 || sub[i] > 15 || sub[i] % res != 0)
            return "a sub-cell its tip cannot cut";
    const glm::ivec3 cell = cellOf(r.pos);
    if (cell.y < 0 || cell.y > 255)
        return "a cell outside the world";
    const glm::vec3 centre = glm::vec3(cell) + (glm::vec3(sub) + 0.5f * static_cast<float>(res)) / 16.0f;
    if (!(glm::distance(centre, s.pos + glm::vec3(0.0f, 1.6f, 0.0f)) <= kReach))
        return "the cell is out of the guest's reach";
    if (r.entityNetId != 1)
        return nullptr;
    if (r.stack.count < 1 || r.stack.id >= kBlockCount || !Chisel::chiselable(blockOfItem(r.stack.id)))
        return "a material no chisel adds";
    // The material added is the guest's claim: a block a Survival player could hold.
    if (mode != kCreativeMode && !senderCouldHold(w, r.stack.id))
        return "a material a Survival player cannot hold";
    // Added to a cell with no carving yet, it is a placement like a block's.
    if (mode != kCreativeMode && w.blockAt && static_cast<BlockId>(w.blockAt(cell)) != BlockId::ChiseledBlock) {
        if (!w.chiselFillRefusal)
            return "the host cannot judge that placement";
        return w.chiselFillRefusal(cell, sub, res);
    }
    return nullptr;
}

void chisel(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
            net::GameplayResult& out, const char** why)
{
    if (!w.chisel)
        return;
    if (const char* refusal = chiselRefusal(r, s, w, mode)) {
        if (why != nullptr)
            *why = refusal;
        return;
    }
    const int res = r.entityType;
    const glm::ivec3 sub = cellOf(r.velocity);
    const glm::ivec3 cell = cellOf(r.pos);
    const bool add = r.entityNetId == 1;
    const GameplayWorld::ChiselOutcome done = w.chisel(cell, sub, res, add ? r.stack.id : kChiselable);
    out.success = done.ok ? 1 : 0;
    if (!done.ok || mode == kCreativeMode)
        return;
    out.consumeItem = done.consumedBlock;
    out.consumeCount = done.consumedBlock == kChiselable ? 0 : 1;
    if (w.grant)
        for (const uint16_t item : done.yields)
            w.grant(item, 1);
}

// Winter herself, or for the rescue the lost kith47 that carries the quest's mark.
bool winterCharacter(const Entity& e, uint8_t stop)
{
    if (stop == WinterQuest::Winter)
        return e.type == EntityType::Winter;
    return WinterQuest::isLostVillagePet(e.type, e.variant);
}

// A stop is made where its character stands, or at the clue block the guest used.
void winterStop(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w,
                net::GameplayResult& out)
{
    const uint8_t stop = r.entityType;
    if (!isDim(r.dimension, DimId::Overworld) || stop >= 5 || !w.winterStop)
        return;
    glm::vec3 at = r.pos;
    uint32_t pet = 0;
    if (stop == WinterQuest::Winter || stop == WinterQuest::Pet) {
        const Entity* e = target(w, r.entityNetId);
        if (e == nullptr || !winterCharacter(*e, stop))
            return;
        at = e->pos;
        pet = stop == WinterQuest::Pet ? e->netId : 0;
    }
    if (!within(s, at, kQuestReach))
        return;
    const int value = w.winterStop(stop, at, pet);
    if (value < 0)
        return;
    out.success = 1;
    out.entityNetId = static_cast<uint32_t>(value);
}

// The Sol modes' hands: a grab reaches 3.4 blocks from them (birds further),
// plus what the guest may have moved since the host last heard of it. A block
// is lifted from where the guest could aim at it.
constexpr float kSolGrabReach = 3.4f;
constexpr float kSolGrabSlack = 1.5f;
constexpr uint8_t kSolMode = 6;
constexpr uint8_t kSolQuorrinMode = 7;

bool solMode(uint8_t mode)
{
    return mode == kSolMode || mode == kSolQuorrinMode;
}

glm::vec3 solHands(const GameplaySender& s, uint8_t mode)
{
    return s.pos + glm::vec3(0.0f, 1.95f * (mode == kSolQuorrinMode ? 0.5f : 1.0f), 0.0f);
}

bool solGrabbable(const Entity& e)
{
    if (e.ridden || e.heldByPlayer || e.vehicleNetId != 0)
        return false;
    return e.type == EntityType::ChamberCube || e.type == EntityType::ChamberTurret ||
           (isMobType(e.type) && e.type != EntityType::Tevak8dos);
}

// A creature near the sender's hands, or a breakable solid block within reach
// with nothing in the sender's hand, goes over its head.
void solGrab(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
             net::GameplayResult& out)
{
    if (!solMode(mode))
        return;
    const float scale = mode == kSolQuorrinMode ? 0.5f : 1.0f;
    if (r.entityNetId != 0) {
        const Entity* e = target(w, r.entityNetId);
        if (e == nullptr || !solGrabbable(*e) || !w.solGrab)
            return;
        const glm::vec3 centre = e->pos + glm::vec3(0.0f, 0.5f * e->size.y, 0.0f);
        if (glm::distance(solHands(s, mode), centre) > mobGrabReach(e->type, kSolGrabReach * scale) + kSolGrabSlack)
            return;
        if (!w.solGrab(r.entityNetId))
            return;
        out.success = 1;
        out.entityNetId = r.entityNetId;
        return;
    }
    if (s.heldItem != ITEM_NONE || !finiteVec(r.pos) || !w.blockAt || !w.solLift)
        return;
    const glm::ivec3 cell = cellOf(r.pos);
    if (cell.y < 0 || cell.y > 255 || !within(s, glm::vec3(cell) + glm::vec3(0.5f), kReach))
        return;
    const BlockDef& def = BlockRegistry::get(static_cast<BlockId>(w.blockAt(cell)));
    if (!def.solid || def.hardness < 0.0f || !w.solLift(cell))
        return;
    out.success = 1;
}

// What the sender holds goes off at its velocity, held to the fastest throw.
void solThrow(const net::GameplayRequest& r, const GameplayWorld& w, net::GameplayResult& out)
{
    if (!w.solRelease || !w.solRelease(r.entityNetId, heldThrow(r.velocity), r.stack.count != 0))
        return;
    out.success = 1;
    out.entityNetId = r.entityNetId;
}

// The dealership's display case, opened for the sender where it stands; a
// refusal says whether the case is empty already.
void takeShotgun(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w,
                 net::GameplayResult& out, const char** why)
{
    if (!isDim(r.dimension, DimId::Overworld) || !w.takeShotgun) {
        if (why != nullptr)
            *why = "no dealership stands in that world";
        return;
    }
    const GameplayWorld::ShotgunTake took = w.takeShotgun(s.pos);
    if (took.refusal != nullptr) {
        if (why != nullptr)
            *why = took.refusal;
        out.entityNetId = took.caseEmpty ? 1u : 0u;
        return;
    }
    out.success = 1;
}

// An Ultra guest's parry, judged from where the host sees the guest: the shot
// must be the host's own, in the punch's cone and not flying away; the reach
// allows for what the guest and the shot moved since the host last heard.
constexpr float kParryReach = 4.6f;
constexpr float kParrySlack = 1.5f;
constexpr float kParryCone = 0.45f;
constexpr float kGuestEyeHeight = 1.62f;
constexpr uint8_t kUltraMode = 8;

void ultraParry(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
                net::GameplayResult& out, const char** why)
{
    const auto refuse = [why](const char* reason) {
        if (why != nullptr)
            *why = reason;
    };
    if (mode != kUltraMode)
        return refuse("a parry outside the Ultra mode");
    if (w.entities == nullptr || !finiteVec(r.velocity) || glm::length(r.velocity) < 0.0001f)
        return refuse("a parry along no direction");
    const Entity* e = target(w, r.entityNetId);
    if (e == nullptr)
        return refuse("a parry of nothing the host has there");
    const glm::vec3 look = glm::normalize(r.velocity);
    const glm::vec3 eye = s.pos + glm::vec3(0.0f, kGuestEyeHeight, 0.0f);
    if (!UltraMoveset::parryCone(eye, look, e->pos, e->vel, kParryReach + kParrySlack, kParryCone))
        return refuse("a parry of a shot out of the punch's reach");
    const int index = w.entities->indexOfNetId(r.entityNetId);
    if (!deflectProjectile(w.entities->mutableEntities(), index, look))
        return refuse("a parry of something that is no shot");
    // Sent back by the guest, it is the guest's shot now, as a parry of the host's own is the host's.
    w.entities->mutableEntities()[static_cast<size_t>(index)].ownerPlayer = r.clientId;
    out.success = 1;
    out.entityNetId = r.entityNetId;
}

// How far from its eye the sender's muzzle may be.
constexpr float kMuzzleReach = 2.0f;

void liquidParcel(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
                  net::GameplayResult& out, const char** why)
{
    const auto refuse = [why](const char* reason) {
        if (why != nullptr)
            *why = reason;
    };
    const bool water = r.stack.id == items::WaterBucket;
    if (!water && r.stack.id != items::LavaBucket)
        return refuse("a parcel of no liquid the gun throws");
    if (s.heldItem != items::LiquidDispersalGun)
        return refuse("a parcel with no liquid gun in hand");
    // The hand is the guest's word; the gun must be in the pack the host counts.
    if (mode != kCreativeMode && w.packCount && w.packCount(items::LiquidDispersalGun) == 0)
        return refuse("a parcel from a liquid gun the pack does not hold");
    if (mode != kCreativeMode && w.packCount && w.packCount(r.stack.id) == 0)
        return refuse("a parcel from a bucket the pack does not hold");
    const glm::vec3 eye = s.pos + glm::vec3(0.0f, kGuestEyeHeight, 0.0f);
    if (!finiteVec(r.pos) || glm::distance(r.pos, eye) > kMuzzleReach)
        return refuse("a parcel from a muzzle away from the guest");
    const float length = finiteVec(r.velocity) ? glm::length(r.velocity) : 0.0f;
    if (!(length > 0.5f && length < 1.5f))
        return refuse("a parcel along no direction");
    if (!w.launchParcel ||
        !w.launchParcel(static_cast<uint16_t>(water ? BlockId::Water : BlockId::Lava), r.pos,
                        r.velocity / length * kLiquidGunMuzzleSpeed))
        return refuse("a parcel the liquids would not take there");
    out.success = 1;
    // The full bucket leaves the pack and the empty one comes back, as the gun alone swaps them.
    consume(out, r.stack.id, 1, mode);
    if (mode != kCreativeMode && w.grant)
        w.grant(items::Bucket, 1);
}

} // namespace

void answerEntityAction(const net::GameplayRequest& r, const GameplaySender& s, const GameplayWorld& w, uint8_t mode,
                        net::GameplayResult& out, const char** why)
{
    // Only the end of a ride or a carry may come from a sender the host cannot see.
    if (r.kind == 3) {
        dismount(r, w, out);
        return;
    }
    if (r.kind == 19) {
        solThrow(r, w, out);
        return;
    }
    const auto refuse = [why](const char* reason) {
        if (why != nullptr)
            *why = reason;
    };
    if (!s.present)
        return refuse("the host does not see the guest in that world");
    const bool spectatorsToo = r.kind == 2 || r.kind == 13;
    if (mode == kSpectatorMode && !spectatorsToo)
        return refuse("a spectator acts on nothing");
    // The hand is the guest's word: for the uses made with what it holds (a
    // tome, a wand, a gift, a lead or a tamer's food, a chisel), an item the
    // pack the host counts does not hold is an empty hand.
    GameplaySender hand = s;
    const bool handUse = r.kind == 4 || r.kind == 6 || r.kind == 10 || r.kind == 14 || r.kind == 16;
    if (handUse && mode != kCreativeMode && w.packCount && hand.heldItem != ITEM_NONE && hand.heldItem != 0 &&
        w.packCount(hand.heldItem) == 0)
        hand.heldItem = ITEM_NONE;
    switch (r.kind) {
    case 2: mount(r, s, w, out); break;
    case 4: wolfSpirit(r, hand, w, out); break;
    case 5: catCreator(r, s, w, mode, out, why); break;
    case 6: teaserWand(r, hand, w, out); break;
    case 7: petCat(r, s, w, out); break;
    case 8: ballPickup(r, s, w, out); break;
    case 9: ballPlacement(r, s, w, mode, out); break;
    case 10: lunarTrinity(r, hand, w, out); break;
    case 13: story(r, s, w, out); break;
    case 14: leadOrTame(r, hand, w, mode, out); break;
    case 15: gate(r, s, w, out); break;
    case 16: chisel(r, hand, w, mode, out, why); break;
    case 17: winterStop(r, s, w, out); break;
    case 18: solGrab(r, s, w, mode, out); break;
    case 20: takeShotgun(r, s, w, out, why); break;
    case 39: ultraParry(r, s, w, mode, out, why); break;
    case 40: liquidParcel(r, s, w, mode, out, why); break;
    default: break;
    }
}

} // namespace tevak2::gameplay
