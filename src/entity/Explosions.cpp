// Explosions: the crater, the simple fall-off damage of blastlings and
// exploding shots, sky impacts that push, and the wave of detonating charges.

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "world/dynamics/BlastPhysics.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

using K = EntityType;

// Breaks blocks in a sphere and, separately, hurts and throws the bodies near a centre. explode
// only edits the world; blast calls applyExplosionDamage and then adds its own push, while
// blastWave works out harm and push itself from distance, cover and water. Distances to bodies are
// measured from the middle of their height, not from their feet. Harm to players leaves through
// callbacks, whereas mobs lose health here and go to killMob as the last step of their turn.
glm::vec3 bodyCentre(const Entity& e) { return e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f); }
glm::vec3 bodyCentre(const Player& p) { return p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f); }

bool takesBlastHarm(const Entity& e)
{
    return e.alive && isMobType(e.type) && canonicalEntityType(e.type) != K::Tevak8dos;
}

// The player's share of a push: a pull always moves him, a push only past 9.
float playerPushScale(float push, bool implode)
{
    // A push of 18 gives 9 / 18 = 0.5, and 9 or less gives 0. The lower bound of 1 keeps a zero
    // push from dividing by zero.
    return implode ? 1.35f : std::max(push - 9.0f, 0.0f) / std::max(push, 1.0f);
}

// A negative hardness marks a block that no blast breaks.
bool breaksInBlast(BlockId id)
{
    const BlockDef& def = BlockRegistry::get(id);
    return def.shape != BlockShape::Empty && def.hardness >= 0.0f && !BlockRegistry::explosionProof(id);
}

} // namespace

void EntityManager::explode(const glm::vec3& centre, float radius)
{
    if (onExplosion)
        onExplosion(centre);
    // Written as a negated comparison so that a NaN radius is refused too. One sum tests all three
    // coordinates, since NaN or infinity in any of them carries through. onExplosion has already
    // been called by then.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(centre.x + centre.y + centre.z))
        return;
    const int r = static_cast<int>(std::ceil(radius));
    const glm::ivec3 c(detail::floorInt(centre.x), detail::floorInt(centre.y), detail::floorInt(centre.z));
    const float r2 = radius * radius;
    std::vector<ChunkPos> touched;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dz = -r; dz <= r; ++dz) {
            for (int dx = -r; dx <= r; ++dx) {
                // Cuts the cube down to a ball, measured from cell to cell. With radius 2.5 the
                // limit is 6.25, so offset (2, 1, 1) with 6 is inside and (2, 2, 0) with 8 is not.
                if (static_cast<float>(dx * dx + dy * dy + dz * dz) > r2)
                    continue;
                const glm::ivec3 cell = c + glm::ivec3(dx, dy, dz);
                // A cell the callback claims is left alone here, so it is neither cleared nor
                // reported as blasted.
                if (onIgniteTnt && onIgniteTnt(cell))
                    continue;
                const BlockId old = world_.getBlock(cell.x, cell.y, cell.z);
                if (!breaksInBlast(old))
                    continue;
                // Read before the block is replaced, because onBlockBlasted needs the state it
                // had.
                const uint8_t oldState = world_.getBlockState(cell.x, cell.y, cell.z);
                world_.setBlock(cell.x, cell.y, cell.z, BlockId::Air);
                // The world's edit guard may keep the block: then nothing broke.
                if (world_.getBlock(cell.x, cell.y, cell.z) != BlockId::Air)
                    continue;
                if (onBlockBlasted)
                    onBlockBlasted(cell, old, oldState);
                // The shift rounds down for negatives as well: x 15 is in chunk 0, x -1 in chunk
                // -1.
                const ChunkPos chunk{cell.x >> 4, cell.z >> 4};
                if (std::find(touched.begin(), touched.end(), chunk) == touched.end())
                    touched.push_back(chunk);
            }
        }
    }
    // Reported after the whole crater is done, so each chunk is announced once however many of its
    // blocks broke.
    if (onChunkEdited) {
        for (const ChunkPos& chunk : touched)
            onChunkEdited(chunk);
    }
}

// Harm falls off in a straight line: with radius 4 and power 20, a body 1 away takes 0.75 * 20 =
// 15, before armour for mobs. Walls do not matter here, and source itself is skipped.
void EntityManager::applyExplosionDamage(Player& player, const Entity* source, const glm::vec3& centre, float radius,
                                         float power, bool hurtPlayer)
{
    if (!(radius > 0.0f))
        return;
    if (hurtPlayer) {
        const float d = glm::length(bodyCentre(player) - centre);
        const float harm = (1.0f - d / radius) * power;
        if (d < radius && harm > 0.1f && onPlayerHurt)
            onPlayerHurt(harm, centre);
    }
    const bool ultraShot =
        source && canonicalEntityType(source->type) == K::Projectile && isUltraProjectileVariant(source->variant);
    // Only an ultra projectile passes its owner on to killMob; other blasts pass -1.
    const int credited = ultraShot ? source->ownerPlayer : -1;
    for (size_t i = 0; i < entities_.size(); ++i) {
        Entity& e = entities_[i];
        if (&e == source || !takesBlastHarm(e))
            continue;
        const glm::vec3 off = bodyCentre(e) - centre;
        const float d = glm::length(off);
        if (d >= radius)
            continue;
        const float t = 1.0f - d / radius;
        if (t * power <= 0.1f)
            continue;
        const EntityType type = canonicalEntityType(e.type);
        e.health -= t * power * (1.0f - armorReduction(mobArmorPoints(e)));
        e.hurtTime = 0.35f;
        if (onMobSound)
            onMobSound(MobSound::Hurt, e.type, e.pos);
        if (type != K::Buffalo) {
            // At the very centre there is no direction to divide out, so the mob is lifted but not
            // thrown sideways.
            const glm::vec3 n = d < 0.0001f ? glm::vec3(0.0f) : off / d;
            e.vel.x += n.x * (4.0f + 8.0f * t);
            e.vel.z += n.z * (4.0f + 8.0f * t);
            // Raises the upward speed to a floor instead of adding to it, so repeated blasts do
            // not stack. At t 0.75 the floor is 7.75.
            e.vel.y = std::max(e.vel.y, 4.0f + 5.0f * t);
            if (isPassive(type)) {
                e.wishDir = glm::vec3(n.x, 0.0f, n.z) * mobDef(type).moveSpeed * 1.8f;
                e.idleTimer = 4.0f;
            }
        }
        if (isHostile(type))
            e.angry = true;
        if (e.health <= 0.0f)
            killMob(static_cast<int>(i), credited);
    }
}

// Harm comes first, so the push loop tests alive again and skips mobs that died of it.
void EntityManager::blast(Player& player, const glm::vec3& centre, float radius, float damage, float push, bool implode)
{
    applyExplosionDamage(player, nullptr, centre, radius, damage, true);
    const float k = playerPushScale(push, implode);
    // Returns false and leaves out untouched beyond the radius or at the centre. At distance 2 of
    // radius 8, a push of 12 gives 9, turned inward when imploding.
    auto impulse = [&](const glm::vec3& body, glm::vec3& out) {
        const glm::vec3 o = body - centre;
        const float d = glm::length(o);
        if (d >= radius || d < 0.0001f)
            return false;
        const float s = (1.0f - d / radius) * push;
        out = (o / d) * (implode ? -s : s);
        return true;
    };
    glm::vec3 imp(0.0f);
    if (impulse(bodyCentre(player), imp))
        player.vel += imp * k * player.knockbackTaken();
    for (Entity& e : entities_) {
        if (!e.alive || !isMobType(e.type) || !impulse(bodyCentre(e), imp))
            continue;
        // applyExplosionDamage has just thrown the mobs outward, so most of that sideways speed is
        // taken off before the inward pull is added.
        if (implode) {
            e.vel.x *= 0.25f;
            e.vel.z *= 0.25f;
        }
        e.vel += imp;
    }
}

void EntityManager::blastWave(Player& player, const glm::vec3& centre, float radius, float damageScale, float push,
                              bool implode, float exposureScale)
{
    const bool submergedCharge = BlastPhysics::submerged(world_, centre);
    struct Wave {
        float intensity = 0.0f;
        float damage = 0.0f;
        glm::vec3 push{0.0f};
    };
    // Fills w only when it returns true, so callers must check the result before reading it; the
    // entity loop reuses one w for all bodies.
    auto waveOn = [&](const glm::vec3& p, const glm::vec3& size, Wave& w) {
        const glm::vec3 body = p + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
        const float dist = glm::length(body - centre);
        const float f = BlastPhysics::harmFraction(dist, radius);
        if (f <= 0.0f)
            return false;
        const glm::vec3 lo(p.x - size.x * 0.5f, p.y, p.z - size.z * 0.5f);
        const glm::vec3 hi(p.x + size.x * 0.5f, p.y + size.y, p.z + size.z * 0.5f);
        // Full cover still lets 0.12 through, while an exposure of 1 gives the whole strength.
        float g = (0.12f + 0.88f * BlastPhysics::exposure(world_, centre, lo, hi)) * exposureScale;
        if (submergedCharge && BlastPhysics::submerged(world_, body))
            g *= 1.6f;
        w.intensity = f * g;
        w.damage = w.intensity * damageScale;
        const glm::vec3 dir = dist <= 0.0001f ? glm::vec3(0.0f, 1.0f, 0.0f) : (body - centre) / dist;
        // The square root makes push fade more slowly than harm: at f 0.25 a quarter of the harm
        // remains but half of the push.
        w.push = dir * push * std::sqrt(f) * g * (implode ? -1.0f : 1.0f);
        return true;
    };

    Wave w;
    if (waveOn(player.pos, player.size, w)) {
        if (w.damage > 0.1f && onPlayerHurt)
            onPlayerHurt(w.damage, centre);
        player.vel += w.push * playerPushScale(push, implode) * player.knockbackTaken();
    }
    // The remote players standing in it are hurt too, through their own games,
    // which throw them back from the centre.
    for (const ActivityAnchor& a : anchors_) {
        Wave rw;
        // The id range keeps the cast to uint8_t exact. waveOn must stand before the damage test,
        // which reads what it fills in.
        if (a.playerId >= 1 && a.playerId <= 255 && a.health > 0.0f && onRemotePlayerHit &&
            waveOn(a.pos, glm::vec3(0.6f, 1.8f, 0.6f), rw) && rw.damage > 0.1f)
            onRemotePlayerHit(static_cast<uint8_t>(a.playerId), rw.damage, centre, 255);
    }
    for (size_t i = 0; i < entities_.size(); ++i) {
        Entity& e = entities_[i];
        if (!e.alive || !waveOn(e.pos, e.size, w))
            continue;
        const EntityType type = canonicalEntityType(e.type);
        // These bodies are thrown but lose no health, and they leave the loop before the mob
        // rules. Primed charges are thrown harder than the rest.
        if (type == K::PhysicsBall || type == K::DroppedItem || type == K::SoftbodyBall || type == K::PrimedTnt) {
            if (w.intensity > 0.0f) {
                const bool charge = type == K::PrimedTnt;
                e.vel += w.push * (charge ? 1.15f : 0.9f);
                e.vel.y += w.intensity * (charge ? 5.0f : 3.0f);
            }
            continue;
        }
        if (!takesBlastHarm(e) || w.damage <= 0.1f)
            continue;
        e.health -= w.damage * (1.0f - armorReduction(mobArmorPoints(e)));
        e.hurtTime = 0.35f;
        if (onMobSound)
            onMobSound(MobSound::Hurt, e.type, e.pos);
        if (type != K::Buffalo) {
            e.vel.x += w.push.x;
            e.vel.z += w.push.z;
            // Only an upward push counts, so an implosion never drives a mob down. At intensity
            // 0.25 the floor is 1.5 + 1 = 2.5 plus that push.
            e.vel.y = std::max(e.vel.y, std::max(w.push.y, 0.0f) + 3.0f * std::sqrt(w.intensity) + 1.0f);
        }
        if (isPassive(type)) {
            // Without sideways push there is no heading to take, so the old wishDir stays.
            if (detail::horizontalLength(w.push) >= 0.0001f)
                e.wishDir = detail::flatUnit(w.push) * mobDef(type).moveSpeed * 1.8f;
            e.idleTimer = 4.0f;
        }
        if (isHostile(type))
            e.angry = true;
        if (e.health <= 0.0f)
            killMob(static_cast<int>(i), -1);
    }
}

} // namespace tevak2
