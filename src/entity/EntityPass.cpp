// The per-entity pass of the frame update: effects, bounces, manure,
// burning, behaviour, locomotion, leads, motion, throws and debris hits,
// pickups, death, despawning and falling out of the world.

#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/ThrowDamage.h"
#include "entity/UpdateContext.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "util/AABB.h"
#include "world/DimId.h"
#include "world/machines/ElementalGear.h"
#include "world/dynamics/Burning.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevak2 {

using detail::attacksInMode;
using detail::bodyBox;
using detail::floorInt;
using detail::horizontalLength;
using K = EntityType;

namespace {

// Seconds of hurtTime set on a mob by each damage source in this pass that lowers health directly
// instead of going through damageEntity.
constexpr float kHurtFlash = 0.35f;

// The items of a remote player's pack, one entry an item, with the held item
// among them (one of it when the pack does not count it).
std::vector<ItemStack> packOf(const std::vector<ItemStack>& pack, ItemId held)
{
    // Stacks with the same id are merged, so slots of 40 and 30 of one item come out as a single
    // entry of 70. Empty and non-positive stacks are dropped.
    std::vector<ItemStack> out;
    for (const ItemStack& s : pack) {
        if (s.id == ITEM_NONE || s.count <= 0)
            continue;
        auto it = std::find_if(out.begin(), out.end(), [&s](const ItemStack& o) { return o.id == s.id; });
        if (it == out.end())
            out.push_back(s);
        else
            it->count += s.count;
    }
    if (held != ITEM_NONE && std::none_of(out.begin(), out.end(), [held](const ItemStack& o) { return o.id == held; }))
        out.emplace_back(held, 1);
    return out;
}

// A stand-in for a remote player carries its pack: the held item in the hand
// (as many as a hand holds), the rest in storage.
void fillStandIn(Inventory& inv, const std::vector<ItemStack>& pack)
{
    // Slot 0 must already name the held item when this is called; its count is then overwritten
    // from the pack total.
    const ItemId held = inv.slot(0).id;
    int next = 0;
    for (ItemStack carried : packOf(pack, held)) {
        if (carried.id == held) {
            // With 100 carried and a hand limit of 64, slot 0 gets 64 and the remaining 36 go on
            // to the storage loop below.
            const int inHand = std::min(carried.count, Inventory::maxStackFor(held));
            inv.slot(0) = ItemStack(held, inHand);
            carried.count -= inHand;
        }
        // The floor of one keeps the loop going forward: a limit of zero would place nothing and
        // never reduce carried.count.
        const int most = std::max(Inventory::storageMaxStackFor(carried.id), 1);
        while (carried.count > 0) {
            const int n = std::min(carried.count, most);
            inv.storageSlot(next++) = ItemStack(carried.id, n);
            carried.count -= n;
        }
    }
}

// Exempts a type from the distance check in stepDeathAndDespawn only; falling below the world
// still removes these.
bool neverDespawns(K t)
{
    switch (t) {
    case K::Zuvovoz:
    case K::PrimedTnt:
    case K::ScatlingRaft:
    case K::RetroPhone:
    case K::SoftbodyBall:
    case K::CrucibleCube:
    case K::CrucibleTurret:
    case K::CruciblePlatform:
    case K::PhysicsBall: return true;
    default: return false;
    }
}

// Variant 255 marks this form, and only on these three types. stepBurning keeps such an entity
// from ever burning.
bool isSpiritForm(const Entity& e)
{
    return e.variant == 255 && (e.type == K::Kith67 || e.type == K::Kith68 || e.type == K::Wolfinia);
}

// Gives the first matching effect with time left, or null. The pointer goes into e.effects, so it
// must not be kept across a change to that vector.
const ActiveEffect* runningEffect(const Entity& e, EffectType type)
{
    for (const ActiveEffect& fx : e.effects) {
        if (fx.type == type && fx.timeLeft > 0.0f)
            return &fx;
    }
    return nullptr;
}

void dropExpiredEffects(Entity& e)
{
    e.effects.erase(std::remove_if(e.effects.begin(), e.effects.end(),
                                   [](const ActiveEffect& fx) { return fx.timeLeft <= 0.0f; }),
                    e.effects.end());
}

// Smallest box holding both. Given the boxes before and after a move, it covers the path between
// them, so a fast body can't skip past a target within one frame.
AABB unionBox(const AABB& a, const AABB& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// Horizontal unit vector of v. When v is almost vertical the tiny remainder is returned unscaled,
// which avoids dividing by a length near zero.
glm::vec3 flatDirection(const glm::vec3& v)
{
    glm::vec3 d(v.x, 0.0f, v.z);
    const float len = glm::length(d);
    return len > 0.01f ? d / len : d;
}

bool isCollectorMob(K t) { return t == K::Zombie || t == K::Skeleton || t == K::Secondman || t == K::Zuvovoz; }

// How far off a drop comes to a player, across and up, by what its hands hold:
// an elemental tool reaches furthest, then a magnet.
glm::vec2 pickupReach(uint16_t held, uint16_t off)
{
    // Either hand counts, and the elemental check comes first, so an elemental tool in one hand
    // and a magnet in the other gives 5.5, not 3.5.
    const auto magnet = [](uint16_t id) { return id == 562 || (id >= 576 && id <= 579); };
    if (ElementalGear::isElementalTool(held) || ElementalGear::isElementalTool(off))
        return {5.5f, 5.5f};
    if (magnet(held) || magnet(off))
        return {3.5f, 3.5f};
    return {1.5f, 2.0f};
}

// A box test, not a sphere. The vertical centre is 0.6 above the feet, so the bare-handed reach of
// 2.0 spans from 1.4 below the feet to 2.6 above them.
bool inPickupReach(const glm::vec3& drop, const glm::vec3& feet, const glm::vec2& reach)
{
    return std::fabs(drop.x - feet.x) <= reach.x && std::fabs(drop.z - feet.z) <= reach.x &&
           std::fabs(drop.y - (feet.y + 0.6f)) <= reach.y;
}

} // namespace

// Runs one entity through one frame. The order matters: behaviour sets wishDir, the effects scale
// it, the lead may replace it, physics then moves the body, and the impact steps compare the
// result with the state saved before the move.
void EntityManager::stepEntity(int index, StepContext& ctx)
{
    const float dt = ctx.dt;
    Player& player = ctx.player;
    Entity& e = entities_[static_cast<size_t>(index)];
    const bool mob = isMobType(e.type);

    // This type can't be worn down: health, burning, anger and fuse are reset each frame, and its
    // effects run out without stepEffects applying them.
    if (e.type == K::Tevak8dos) {
        e.health = mobDef(e.type).maxHealth;
        e.burnTime = e.burnTick = e.hurtTime = e.alert = e.thunderFlash = 0.0f;
        e.angry = false;
        e.fuse = -1.0f;
        for (ActiveEffect& fx : e.effects)
            fx.timeLeft -= dt;
        // A false result means the effects killed the mob, so nothing else of the frame may run on
        // it.
        dropExpiredEffects(e);
    } else if (mob && !e.effects.empty() && !stepEffects(index, dt)) {
        return;
    }

    if (e.type == K::DealDough)
        stepDoughBounce(e, player, ctx.playerTargetable);
    if (e.age >= 0.0f && hasAnimalGenetics(e.type))
        stepManure(e, dt);
    if (mob)
        stepBurning(e, dt, ctx.raining);

    // A carried entity only has its timers run down and its walk animation advanced. Behaviour,
    // physics, pickups and the death check are skipped, though effects and burning above have
    // already been applied.
    if (e.heldByPlayer) {
        e.hurtTime = std::max(e.hurtTime - dt, 0.0f);
        e.attackCooldown = std::max(e.attackCooldown - dt, 0.0f);
        e.shootCd = std::max(e.shootCd - dt, 0.0f);
        e.walkPhase += 2.0f * dt;
        return;
    }
    // An entity with a vehicle is likewise not moved here; just its cooldowns keep running.
    if (e.vehicleNetId != 0) {
        e.attackCooldown = std::max(e.attackCooldown - dt, 0.0f);
        e.shootCd = std::max(e.shootCd - dt, 0.0f);
        e.hurtTime = std::max(e.hurtTime - dt, 0.0f);
        e.alert = std::max(e.alert - dt, 0.0f);
        return;
    }

    // A ridden entity skips governLocomotion, as its wishDir comes from stepRiddenTosko.
    stepBehaviour(e, ctx);
    if (!e.ridden)
        governLocomotion(e, dt);
    // The factors multiply wishDir after the governor has run, and they stack: Speed with
    // DungeonDusk gives 1.2 * 0.5 = 0.6 of the wished pace.
    if (runningEffect(e, EffectType::Speed))
        e.wishDir *= 1.2f;
    if (runningEffect(e, EffectType::DungeonDusk))
        e.wishDir *= 0.5f;
    if (runningEffect(e, EffectType::DungeonDawn))
        e.wishDir *= 0.65f;
    // A floor on the rise, not an added push: an entity already going up faster than 2.8 keeps its
    // speed.
    if (runningEffect(e, EffectType::Levitation))
        e.vel.y = std::max(e.vel.y, 2.8f);
    // Damping of 0.9 per sixtieth of a second, written as a power so that it holds at other frame
    // lengths, plus a steady lift. At dt = 1/60 a step is 0.9 * v + 0.05, which settles at a rise
    // of 0.5.
    if (runningEffect(e, EffectType::DungeonWater))
        e.vel.y = std::pow(0.9f, 60.0f * dt) * e.vel.y + 3.0f * dt;
    stepLead(e, ctx);

    // Saved before physics because a collision can change the velocity. The impact steps need the
    // speed the body arrived with and the place it came from.
    const glm::vec3 oldPos = e.pos;
    const glm::vec3 oldVel = e.vel;
    if (e.debris) {
        e.debrisLife = std::max(e.debrisLife - dt, 0.0f);
        e.debrisHitCd = std::max(e.debrisHitCd - dt, 0.0f);
        // Debris whose life has run out goes at once, before it can move, hit or be picked up.
        if (e.debrisLife <= 0.0f) {
            e.alive = false;
            return;
        }
    }
    if (!(e.type == K::Zuvovoz && e.variant >= 128))
        stepPhysics(e, player, dt);
    // Must follow stepPhysics, or the rider would be placed by last frame's position.
    if (e.ridden)
        syncRider(e, player, dt);

    if (e.alive && e.thrownTime > 0.0f)
        stepThrownMob(index, oldPos, oldVel, dt);
    if (e.alive && e.debris)
        stepDebrisImpact(index, player, oldPos, oldVel);

    // Anything that is not debris counts as settled. Debris has to be on the ground and nearly
    // still, so a flying block can't be collected in mid-air; once a thrown block settles, it
    // loses both flags and is an ordinary drop from then on.
    const bool settled = !e.debris || (e.onGround && horizontalLength(e.vel) < 1.25f && std::fabs(e.vel.y) < 0.5f);
    if (settled && e.thrownBlock) {
        e.thrownBlock = false;
        e.debris = false;
    }
    if (e.alive && (e.type == K::XpOrb || (e.type == K::DroppedItem && settled)))
        stepPickups(e, player, ctx.inventory);
    stepDeathAndDespawn(e, player, dt);
}

// Advances each effect and applies what it does. Returns false when the mob died of it, after
// killMob has been called. Expired effects are removed only after the loop, so the vector does not
// change while it is being walked.
bool EntityManager::stepEffects(int index, float dt)
{
    Entity& e = entities_[static_cast<size_t>(index)];
    const float maxHealth = mobDef(e.type).maxHealth;
    e.thunderFlash = std::max(e.thunderFlash - dt, 0.0f);
    for (ActiveEffect& fx : e.effects) {
        fx.timeLeft -= dt;
        fx.tickClock += dt;
        switch (fx.type) {
        case EffectType::Cancer:
        case EffectType::Poison:
        case EffectType::MazePoison:
            // One hit every 1.5 seconds, of amplifier + 1 health: amplifier 2 takes 3. Poison
            // stops at one health and so can't kill, while the other two go down to zero.
            if (fx.tickClock >= 1.5f) {
                fx.tickClock = 0.0f;
                const float floor = fx.type == EffectType::Poison ? 1.0f : 0.0f;
                e.health = std::max(e.health - static_cast<float>(fx.amplifier + 1), floor);
                e.hurtTime = kHurtFlash;
            }
            break;
        case EffectType::Regen:
            if (fx.tickClock >= 2.0f) {
                fx.tickClock = 0.0f;
                e.health = std::min(e.health + static_cast<float>(fx.amplifier + 1), maxHealth);
            }
            break;
        // Only keeps the burn time topped up to a second; the damage itself comes from stepBurning
        // later in the same frame.
        case EffectType::DungeonFire: e.burnTime = std::max(e.burnTime, 1.0f); break;
        case EffectType::DungeonIce:
            if (fx.tickClock >= 2.0f) {
                fx.tickClock = 0.0f;
                e.health -= 2.0f;
                e.hurtTime = kHurtFlash;
            }
            break;
        case EffectType::DungeonThunder:
            e.thunderTimer -= dt;
            // A flash lasts half a second and the next one is set 2 to 5 seconds ahead. While
            // thunderFlash is above zero, stepBehaviour holds the mob still.
            if (e.thunderTimer <= 0.0f) {
                e.thunderFlash = 0.5f;
                e.thunderTimer = 2.0f + 3.0f * uniform();
            }
            break;
        default: break;
        }
    }
    dropExpiredEffects(e);
    // Once the effect has ended the flash is cleared, so the mob is not left frozen, and the timer
    // is put back so that a new effect starts with a two second wait.
    if (!runningEffect(e, EffectType::DungeonThunder)) {
        e.thunderFlash = 0.0f;
        e.thunderTimer = 2.0f;
    }
    if (e.health <= 0.0f) {
        killMob(index, -1);
        return false;
    }
    return true;
}

// Throws a player who lands on top back up. The dough's own attackCooldown is the gap between
// bounces, so one landing does not count on several frames in a row.
void EntityManager::stepDoughBounce(Entity& e, Player& player, bool playerTargetable)
{
    if (e.attackCooldown > 0.0f)
        return;
    const float top = e.pos.y + e.size.y;
    const auto onTop = [&](const glm::vec3& feet) {
        // Feet count as on top from 0.22 below the upper face to 0.42 above it, and within 0.92 of
        // the centre across. The slack catches a player who sank in or stopped short within one
        // frame.
        return detail::horizontalDistance(feet, e.pos) < 0.92f && feet.y >= top - 0.22f && feet.y <= top + 0.42f;
    };
    bool bounced = false;
    // A player on the way up is ignored; otherwise the launch speed given here could set off
    // another bounce.
    if (playerTargetable && player.vel.y <= 0.0f && onTop(player.pos)) {
        player.pos.y = top + 0.04f;
        player.vel.y = 10.8f;
        player.onGround = false;
        bounced = true;
    }
    // A remote player bounces in its own game; here the dough answers it.
    for (size_t i = 1; !bounced && i < anchors_.size(); ++i) {
        const ActivityAnchor& a = anchors_[i];
        bounced = a.playerId >= 1 && a.playerId <= 255 && attacksInMode(a.gameMode) && a.health > 0.0f && onTop(a.pos);
    }
    if (!bounced)
        return;
    // The dough is pressed down and moves to the next of four variants, 3 going back to 0.
    e.vel.y = -1.8f;
    e.variant = static_cast<uint8_t>((e.variant + 1) % 4);
    e.attackCooldown = 0.24f;
    if (onMobSound)
        onMobSound(MobSound::Ambient, e.type, e.pos);
}

// Counts down at a pace set by the manureRate trait, read as a percentage: 100 runs in real time,
// 50 at half pace, and the clamp keeps extremes between 0.4 and 2.2 times.
void EntityManager::stepManure(Entity& e, float dt)
{
    e.manureTimer -= dt * std::clamp(static_cast<float>(e.traits.manureRate) * 0.01f, 0.4f, 2.2f);
    if (e.manureTimer > 0.0f)
        return;
    // A rate of 180 or more also doubles the drop. The next wait is 210 to 360 seconds before the
    // trait's pace is applied.
    spawnDrop(e.pos + glm::vec3(0.0f, 0.12f, 0.0f), static_cast<uint16_t>(BlockId::Manure),
              e.traits.manureRate < 180 ? 1 : 2, glm::vec3(0.0f));
    e.manureTimer = 210.0f + 150.0f * uniform();
}

// Lights the mob from the blocks it stands in, lets water or rain act on the fire through
// tickBurning, and takes 2 health for each tick returned. Death is left to stepDeathAndDespawn.
void EntityManager::stepBurning(Entity& e, float dt, bool raining)
{
    if (e.type == K::Tevak8dos || isSpiritForm(e) || isFireImmune(e.type)) {
        e.burnTime = 0.0f;
        e.burnTick = 0.0f;
        return;
    }
    const int x = floorInt(e.pos.x);
    const int z = floorInt(e.pos.z);
    // Two samples, just above the feet and a little over halfway up, so a tall mob with only its
    // legs or only its body in fire or liquid is still noticed.
    const BlockId feet = world_.getBlock(x, floorInt(e.pos.y + 0.1f), z);
    const BlockId body = world_.getBlock(x, floorInt(e.pos.y + 0.55f * e.size.y), z);
    // Taking the larger value means a refresh never shortens a burn: stepping from lava into fire
    // with 7 seconds left keeps the 7.
    if (feet == BlockId::Fire || body == BlockId::Fire)
        e.burnTime = std::max(e.burnTime, 4.0f);
    if (feet == BlockId::Lava || body == BlockId::Lava)
        e.burnTime = std::max(e.burnTime, 8.0f);
    // Lava is left out, as it would otherwise count as the liquid a burning mob is standing in.
    const auto wet = [](BlockId b) { return b != BlockId::Lava && BlockRegistry::get(b).liquid; };
    const bool inLiquid = wet(feet) || wet(body);
    // Sky light is read at the top of the body, and only a value above 14 counts as open to the
    // rain.
    const bool rainExposed = raining && world_.getSky(x, floorInt(e.pos.y + e.size.y), z) > 14;
    const int ticks = tickBurning(e.burnTime, e.burnTick, dt, inLiquid, rainExposed);
    if (ticks > 0) {
        e.health -= 2.0f * static_cast<float>(ticks);
        e.hurtTime = kHurtFlash;
        if (onMobSound)
            onMobSound(MobSound::Hurt, e.type, e.pos);
    }
}

// Picks a single source for wishDir, the first that applies: the rider, then a throw or thunder
// flash that stops it dead, then a stun that lets it fade, and the brain only when none of these
// holds.
void EntityManager::stepBehaviour(Entity& e, StepContext& ctx)
{
    e.idleLife = false;
    e.grazePose = 0;
    if (e.ridden)
        stepRiddenTosko(e, ctx.player, ctx.dt);
    else if (e.thrownTime > 0.0f || e.thunderFlash > 0.0f)
        e.wishDir = glm::vec3(0.0f);
    else if (e.stunTime > 0.0f)
        e.wishDir *= std::max(1.0f - 2.0f * ctx.dt, 0.0f);
    else
        stepBrainFor(e, ctx);
}

// Chooses whom the creature acts on and runs stepAI for that player. The local player is used
// directly; a remote one is represented by a temporary Player and Inventory, with the callbacks
// redirected to that player for the length of the call.
void EntityManager::stepBrainFor(Entity& e, StepContext& ctx)
{
    Player& player = ctx.player;
    // The local player's squared distance is the one to beat, or infinity when it can't be
    // targeted. A remote player is chosen only when strictly closer, so the local player wins a
    // tie.
    float best = ctx.playerTargetable && player.health > 0.0f ? glm::dot(e.pos - player.pos, e.pos - player.pos)
                                                              : std::numeric_limits<float>::infinity();
    const ActivityAnchor* target = nullptr;
    if (onRemotePlayerHit && isHostile(e.type) && dim_ != DimId::Jade) {
        for (const ActivityAnchor& a : ctx.passed) {
            if (a.playerId == 0 || !attacksInMode(a.gameMode) || a.health <= 0.0f)
                continue;
            const float d = glm::dot(e.pos - a.pos, e.pos - a.pos);
            if (d < best) {
                best = d;
                target = &a;
            }
        }
    }
    // A creature no hunter by nature goes for the guest that provoked it; a
    // tame one keeps to its owner.
    if (onRemotePlayerHit && e.angry && !e.tamed && e.angeredBy != 0 && !isHostile(e.type) && dim_ != DimId::Jade) {
        for (const ActivityAnchor& a : ctx.passed) {
            if (a.playerId == e.angeredBy && attacksInMode(a.gameMode) && a.health > 0.0f) {
                target = &a;
                break;
            }
        }
    }
    // Runs last so that ownership overrides any target picked above.
    if (e.tamed && e.ownerPlayer != 0) {
        for (const ActivityAnchor& a : ctx.passed) {
            if (a.playerId == e.ownerPlayer) {
                target = &a;
                break;
            }
        }
        // With its owner not among the passed anchors, this kind stands still instead of falling
        // through to the local player.
        if (target == nullptr && canonicalEntityType(e.type) == K::ToskoCube) {
            e.wishDir = glm::vec3(0.0f);
            return;
        }
    }
    if (target == nullptr) {
        stepAI(e, player, ctx.inventory, ctx.dt, ctx.time, ctx.night, ctx.playerTargetable && player.health > 0.0f,
               ctx.timeOfDay);
        return;
    }

    // A copy, so the values used after stepAI do not depend on the target pointer still being
    // good.
    const ActivityAnchor a = *target;
    const auto id = static_cast<uint8_t>(a.playerId);
    Player proxy;
    proxy.pos = a.pos;
    proxy.vel = a.vel;
    proxy.mode = static_cast<GameMode>(a.gameMode);
    proxy.health = a.health;
    proxy.difficulty = player.difficulty;
    // Modes 5 and 7 have a half-size body: 0.3 by 0.9 with the eyes at 0.81. Size and eye height
    // must shrink together, as both describe the same body.
    const float s = (a.gameMode == 5 || a.gameMode == 7) ? 0.5f : 1.0f;
    proxy.size = glm::vec3(0.6f * s, 1.8f * s, 0.6f * s);
    proxy.eyeHeight = 1.62f * s;
    proxy.syncCamera();
    Inventory proxyInventory;
    proxyInventory.slot(0) = ItemStack(a.heldItem, a.heldItem == ITEM_NONE ? 0 : 1);
    const std::vector<ItemStack> pack = remotePack ? remotePack(id) : std::vector<ItemStack>{};
    fillStandIn(proxyInventory, pack);
    proxyInventory.armor(0) = ItemStack(a.headItem, a.headItem == ITEM_NONE ? 0 : 1);

    // The real callbacks are saved here and put back after stepAI. Any new return in between would
    // leave later creatures reporting their hits to this player.
    const auto hurt = onPlayerHurt;
    const auto contact = onPlayerHitUnblockable;
    const auto effect = onProjectileEffect;
    const auto remote = onRemotePlayerHit;
    const auto said = onChatLine;
    onPlayerHurt = [remote, id](float amount, const glm::vec3& at) {
        if (remote)
            remote(id, amount, at, 255);
    };
    // A negative amount tells the receiver that the hit is unblockable; fabs makes the sign
    // certain whatever was passed in.
    onPlayerHitUnblockable = [remote, id](float amount, const glm::vec3& at) {
        if (remote)
            remote(id, -std::fabs(amount), at, 255);
    };
    onProjectileEffect = [remote, id](uint8_t kind, const glm::vec3& at) {
        if (remote)
            remote(id, 0.0f, at, kind);
    };
    localBehindStandIn_ = {&player, ctx.playerTargetable && player.health > 0.0f, hurt};
    // A line a creature has for the player it acts on is that player's to read too.
    if (onRemoteChatLine)
        onChatLine = [said, told = onRemoteChatLine, id](const std::string& line) {
            if (said)
                said(line);
            told(id, line);
        };
    const auto grab = remoteGrabs_.find(id);
    const float heldBefore = grab != remoteGrabs_.end() ? grab->second : 0.0f;
    proxy.zorvekGrabTime = heldBefore;
    stepAI(e, proxy, proxyInventory, ctx.dt, ctx.time, ctx.night, true, ctx.timeOfDay);
    // The boss's hold and throw are the host's to decide; the player's game
    // carries them out.
    if (proxy.zorvekGrabTime > 0.0f)
        remoteGrabs_[id] = proxy.zorvekGrabTime;
    else if (grab != remoteGrabs_.end())
        remoteGrabs_.erase(id);
    if (remote && heldBefore <= 0.0f && proxy.zorvekGrabTime > 0.0f)
        remote(id, 0.0f, proxy.pos, kRemoteHitGrabHold);
    if (remote && heldBefore > 0.0f && proxy.zorvekGrabTime <= 0.0f)
        remote(id, 0.0f, proxy.vel, kRemoteHitGrabFling);
    localBehindStandIn_ = {};
    onPlayerHurt = hurt;
    onPlayerHitUnblockable = contact;
    onProjectileEffect = effect;
    onChatLine = said;
    // What the creature took from the stand-in leaves the player's own pack.
    if (onRemoteTaken)
        for (const ItemStack& carried : packOf(pack, a.heldItem))
            if (const int gone = carried.count - proxyInventory.count(carried.id); gone > 0)
                onRemoteTaken(id, carried.id, gone);
}

// Runs after the behaviour and effects and overwrites wishDir once the lead is taut, so a leashed
// animal follows whatever else it wanted. Within 2.3 it is left to itself.
void EntityManager::stepLead(Entity& e, const StepContext& ctx)
{
    if (!e.leashed || e.stunTime > 0.0f || !isLeashableAnimal(e.type))
        return;
    glm::vec3 holder = ctx.player.pos;
    if (e.ownerPlayer != 0) {
        // If the owner is not among the passed anchors, the holder stays at the animal's own
        // position. The distance is then zero and the lead neither pulls nor teleports.
        holder = e.pos;
        for (const ActivityAnchor& a : ctx.passed) {
            if (a.playerId == e.ownerPlayer) {
                holder = a.pos;
                break;
            }
        }
    }
    const glm::vec3 to(holder.x - e.pos.x, 0.0f, holder.z - e.pos.z);
    const float d = horizontalLength(to);
    const glm::vec3 u = to / std::max(d, 0.001f);
    if (d > 2.3f) {
        const float trait = hasAnimalGenetics(e.type)
                                ? std::clamp(static_cast<float>(e.traits.moveSpeed) * 0.01f, 0.4f, 2.2f)
                                : 1.0f;
        // The pace grows with distance: 0.85 at 2.3, 1.41 at 5.8, and capped at 2.25 from about
        // 11. The trait and the mob's own speed then scale it.
        const float speed =
            std::clamp(0.85f + (d - 2.3f) * 0.16f, 0.85f, 2.25f) * trait * mobDef(e.type).moveSpeed;
        e.wishDir = u * speed;
        e.wishDir.y = 0.0f;
        e.yaw = std::atan2(u.z, u.x) * detail::kRadToDeg;
        // Beyond 8 walking is helped by a direct pull on the velocity: at 12 it is 3.6 per second,
        // up to at most 8.
        if (d > 8.0f) {
            const float pull = std::min((d - 8.0f) * 0.9f, 8.0f) * ctx.dt;
            e.vel.x += u.x * pull;
            e.vel.z += u.z * pull;
        }
    }
    // The last resort for an animal that is stuck. The velocity is cleared so the pull built up on
    // the way does not carry it past the holder.
    if (d > 24.0f) {
        teleport(e, holder);
        e.vel = glm::vec3(0.0f);
    }
}

// Handles a thrown mob striking another mob or the ground. It needs the position and velocity from
// before physics, since landing may already have stopped the body.
void EntityManager::stepThrownMob(int index, const glm::vec3& oldPos, const glm::vec3& oldVel, float dt)
{
    Entity& e = entities_[static_cast<size_t>(index)];
    e.thrownTime = std::max(e.thrownTime - dt, 0.0f);
    const float speed = glm::length(oldVel);
    const float volume = e.size.x * e.size.y * e.size.z;
    if (speed >= 6.0f) {
        const float damage = thrownMobDamage(volume, speed);
        const AABB swept = unionBox(AABB::fromFeet(oldPos, e.size), bodyBox(e));
        for (size_t j = 0; j < entities_.size(); ++j) {
            const Entity& o = entities_[j];
            if (static_cast<int>(j) == index || !o.alive || !isMobType(o.type) || !bodyBox(o).intersects(swept))
                continue;
            // Both sides pay: the thrown mob loses the same amount it deals. Only the first mob
            // found is struck, after which the throw ends and the body rebounds at a quarter of
            // its speed.
            damageEntity(static_cast<int>(j), damage, flatDirection(oldVel), false, -1);
            e.health -= damage;
            e.hurtTime = kHurtFlash;
            if (onMobSound)
                onMobSound(MobSound::Hurt, e.type, e.pos);
            e.thrownTime = 0.0f;
            e.vel *= -0.25f;
            break;
        }
    }
    // A hard landing costs 60 percent of the impact damage. It is checked separately, so a mob
    // that struck another and came down in the same frame can pay for both.
    if (e.alive && speed >= 12.0f && e.onGround) {
        e.health -= 0.6f * thrownMobDamage(volume, speed);
        e.hurtTime = kHurtFlash;
        if (onMobSound)
            onMobSound(MobSound::Hurt, e.type, e.pos);
        e.thrownTime = 0.0f;
    }
    if (e.health <= 0.0f)
        killMob(index, -1);
}

// Lets flying debris hit at most one target: the local player first, then whatever onDebrisImpact
// reports, then the first mob in the swept box. Below a speed of 7, or during its hit cooldown, it
// does nothing.
void EntityManager::stepDebrisImpact(int index, Player& player, const glm::vec3& oldPos, const glm::vec3& oldVel)
{
    Entity& e = entities_[static_cast<size_t>(index)];
    const float speed = glm::length(oldVel);
    if (e.debrisHitCd > 0.0f || speed < 7.0f)
        return;
    const AABB swept = unionBox(AABB::fromFeet(oldPos, e.size), bodyBox(e));
    // For debris that is not a thrown block, speed 7 gives 0.56, raised to 1; speed 15 gives 2.8;
    // the cap of 10 is reached at about 41.
    const float damage = e.thrownBlock ? thrownBlockDamage(blockOfItem(e.itemId), speed)
                                       : std::clamp((speed - 5.0f) * 0.28f, 1.0f, 10.0f);
    // A point one unit back along the flight path, so the victim sees the blow come from there.
    // Speed is at least 7 here, so the division can't meet zero.
    const glm::vec3 source = e.pos - oldVel / speed;
    const auto mode = static_cast<uint32_t>(player.mode);
    bool hit = false;
    if ((attacksInMode(mode) || mode == 4) && player.health > 0.0f &&
        AABB::fromFeet(player.pos, player.size).intersects(swept)) {
        if (onPlayerHurt)
            onPlayerHurt(damage, source);
        hit = true;
    }
    if (!hit && onDebrisImpact)
        hit = onDebrisImpact(DebrisImpact{swept.min, swept.max, damage, source});
    if (!hit) {
        for (size_t j = 0; j < entities_.size(); ++j) {
            const Entity& o = entities_[j];
            if (static_cast<int>(j) == index || !o.alive || !isMobType(o.type) || !bodyBox(o).intersects(swept))
                continue;
            damageEntity(static_cast<int>(j), damage, flatDirection(oldVel), false, -1);
            hit = true;
            break;
        }
    }
    if (hit) {
        // The cooldown stops the same piece from hitting again on the next frame, and the pickup
        // delay keeps it from being collected the moment it strikes.
        e.debrisHitCd = 0.65f;
        e.pickupDelay = std::max(e.pickupDelay, 0.55f);
        e.vel.x *= 0.38f;
        e.vel.z *= 0.38f;
    }
}

// Offers an orb or drop to takers in a fixed order: the local player, remote players by anchor
// order, then collector mobs. The first in reach settles it for this frame.
void EntityManager::stepPickups(Entity& e, Player& player, Inventory& inventory)
{
    if (e.pickupDelay > 0.0f)
        return;
    if (e.type == K::XpOrb) {
        // Taken by the player it drifts to, at its eyes or at the chest it
        // drifts to: an orb on the ground never rises to a standing player's eyes.
        const OrbTaker taker = nearestOrbTaker(e, player);
        if (taker.anchor < 0 ||
            (glm::length(e.pos - taker.eye) >= 1.2f && glm::length(e.pos - taker.chest) >= 1.2f))
            return;
        e.alive = false;
        if (taker.anchor > 0) {
            // A remote player's experience goes to its game as a kill's does.
            const auto id = static_cast<int32_t>(anchors_[static_cast<size_t>(taker.anchor)].playerId);
            creditedLoot_.push_back({id, CreditedLoot::kExperienceOnly, 0, static_cast<int32_t>(e.xpValue)});
            return;
        }
        player.xp += e.xpValue;
        if (onPickupSound)
            onPickupSound();
        return;
    }
    // The full stack in e.item is preferred because it can hold more than an id; a plain stack is
    // built from itemId otherwise. The count always comes from itemCount.
    ItemStack offered = e.item.count >= 1 && e.item.id != ITEM_NONE ? e.item : ItemStack(e.itemId, 0);
    offered.count = e.itemCount;

    const glm::vec2 reach = pickupReach(inventory.slot(inventory.selectedHotbar()).id, inventory.offhand().id);
    if (player.health > 0.0f && inPickupReach(e.pos, player.pos, reach)) {
        const int remaining = inventory.addCollected(offered);
        if (remaining < offered.count && onPickupSound)
            onPickupSound();
        // What did not fit stays on the ground, with both counts updated so they agree. The return
        // holds even when nothing fitted, so a full local player still keeps others from taking
        // the drop this frame.
        if (remaining > 0) {
            e.itemCount = remaining;
            e.item.count = remaining;
        } else {
            e.alive = false;
        }
        return;
    }
    // A remote player's reach is its held item's, as the host's own (the host
    // hears of no offhand).
    for (const ActivityAnchor& a : anchors_) {
        if (a.playerId < 1 || a.health <= 0.0f)
            continue;
        if (inPickupReach(e.pos, a.pos, pickupReach(a.heldItem, ITEM_NONE))) {
            // The whole stack is queued for the remote player and the drop ends at once, so no one
            // else can take it as well.
            remotePickups_.push_back({a.playerId, offered});
            e.alive = false;
            return;
        }
    }
    // Mobs receive only an id and a count through addMobItem, so an occupied cage would lose what
    // is inside it.
    if (e.item.caged.occupied())
        return;
    for (Entity& m : entities_) {
        if (!m.alive || !isCollectorMob(m.type))
            continue;
        const glm::vec3 middle = m.pos + glm::vec3(0.0f, m.size.y * 0.5f, 0.0f);
        if (glm::length(middle - e.pos) > 1.8f || !addMobItem(m, e.itemId, e.itemCount))
            continue;
        if (onPickupSound)
            onPickupSound();
        e.alive = false;
        // The mob's loot target is cleared along with the drop, so it does not go on heading for
        // something that is gone.
        if (m.lootTargetNetId == e.netId)
            m.lootTargetNetId = 0;
        tryMobCrafting(m, false);
        return;
    }
}

// Last step of the frame. It settles deaths from damage taken earlier in the pass, removes
// entities far from every anchor, and deals with those below the world.
void EntityManager::stepDeathAndDespawn(Entity& e, Player& player, float dt)
{
    if (e.type == K::Tevak8dos) {
        e.health = mobDef(e.type).maxHealth;
        e.hurtTime = 0.0f;
    } else if (isMobType(e.type) && e.health <= 0.0f) {
        e.alive = false;
    }
    // The rider has to be released whenever the mount goes, or the player would be left riding an
    // entity that no longer lives.
    if (!e.alive && e.ridden) {
        e.ridden = false;
        clearRidingState(player);
    }

    // Straight-line distance to the closest anchor, height included. With no anchors it stays
    // infinite, which counts as far away.
    float nearest = std::numeric_limits<float>::infinity();
    for (const ActivityAnchor& a : anchors_)
        nearest = std::min(nearest, glm::length(e.pos - a.pos));
    // Keeps this type from being dropped for distance while it is below the world, so it reaches
    // the reset to its return point further down.
    const bool fallenDough = e.type == K::Tevak8dos && e.pos.y < -10.0f;
    if (e.alive && nearest > 110.0f && !neverDespawns(e.type) && !e.tamed && !e.leashed && !e.debris &&
        e.stunTime <= 0.0f && !fallenDough)
        e.alive = false;

    if (e.pos.y >= -10.0f)
        return;
    if (e.type == K::Tevak8dos) {
        e.pos = glm::vec3(0.5f, 106.0f, 0.5f);
        e.wishDir = glm::vec3(0.0f);
        e.vel = glm::vec3(0.0f);
        // Moves the rider along with the mount at once; otherwise the player would stay below the
        // world until the next sync.
        if (e.ridden)
            syncRider(e, player, dt);
        return;
    }
    if (e.ridden) {
        e.ridden = false;
        clearRidingState(player);
    }
    e.alive = false;
}

} // namespace tevak2
