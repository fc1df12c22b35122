// The bosses of the Scatling sea: the Septic Tank armoured by closed valves,
// the Dungworm Queen that breeds worms, and the Great Clog with its volleys
// and Cloglings. The queen's and the Clog's cooldowns run at twice the rate.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "util/Numeric.h"
#include "world/World.h"
#include "world/themed/ScatlingContent.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using detail::floorInt;
using detail::yawOf;
using K = EntityType;

// The tank starts behind its shield, in its first stage.
void septicTankSetup(Entity& e, EntityManager& /*mobs*/)
{
    e.shielded = true;
    // The variant holds the armour stage, and shielded is true exactly while it is above zero.
    // Both are set together here and in the tank's recount.
    e.variant = 3;
}

namespace {

constexpr uint8_t kSludgeShot = 2;

// Falls back to +z for a vector too short to divide by its length, so callers get a usable
// direction even when boss and target coincide.
glm::vec3 sewerUnit(const glm::vec3& v)
{
    const float len = glm::length(v);
    return len > 0.0001f ? v / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

void faceFlat(Entity& e, const glm::vec3& flatDir)
{
    // Keeps the old yaw when the target is straight above or below.
    if (detail::horizontalLength(flatDir) > 0.01f)
        e.yaw = yawOf(flatDir.x, flatDir.z);
}

// Open valves in the box around the tank; unloaded chunks read as air and never count.
int countOpenSewerValves(const World& world, const glm::vec3& pos)
{
    // The box spans 31 by 31 columns and up to 14 layers, 13454 cells, which is why the tank
    // counts once a second and not every step. Layers are clipped to 0 to 255: with by = 3 it
    // reads 0 to 11. Bit 0 of the block state marks a valve as open.
    const int bx = floorInt(pos.x);
    const int by = floorInt(pos.y);
    const int bz = floorInt(pos.z);
    int open = 0;
    for (int x = bx - 15; x <= bx + 15; ++x)
        for (int z = bz - 15; z <= bz + 15; ++z)
            for (int y = std::max(by - 5, 0); y <= std::min(by + 8, 255); ++y)
                if (world.getBlock(x, y, z) == BlockId::PipeValve && (world.getBlockState(x, y, z) & 1) != 0)
                    ++open;
    return open;
}

void stepSewerBoss(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt,
                   bool playerTargetable)
{
    const float speed = mobDef(e.type).moveSpeed;
    if (e.type == K::SepticTank) {
        e.idleTimer -= dt;
        if (e.idleTimer <= 0.0f) {
            e.idleTimer = 1.0f;
            const int open = countOpenSewerValves(mobs.world(), e.pos);
            e.variant = static_cast<uint8_t>(ScatlingContent::septicArmorForOpenValves(open));
            e.shielded = e.variant > 0;
            // For the tank, specialCd only spaces out this message. While the armour stays at zero
            // it can repeat after the cooldown, and without a chat callback the cooldown is not
            // spent.
            if (e.variant == 0 && mobs.onChatLine && e.specialCd <= 0.0f) {
                mobs.onChatLine("[SEPTIC TANK] ALL VALVES OPEN \xE2\x80\x94 ARMOR DRAINED!");
                e.specialCd = 12.0f;
            }
        }
        if (f.flatDist > 0.01f) {
            // Height is damped and not normalized again, so a steep approach is slower: u = (0.6,
            // 0.8, 0) gives about 0.66 of full speed. Directly over or under the target the tank
            // drifts along +z instead.
            const glm::vec3 u = sewerUnit(f.toAim);
            e.wishDir = glm::vec3(u.x, 0.35f * u.y, u.z) * speed;
        } else {
            e.wishDir = glm::vec3(0.0f, 0.0f, speed);
        }
        faceFlat(e, f.flatDir);
        mobs.strike(e, player, 3.7f);
        if (f.flatDist < 34.0f && e.shootCd <= 0.0f) {
            mobs.spawnFireball(e.pos + glm::vec3(0.0f, 0.6f * e.size.y, 0.0f), sewerUnit(f.toAim) * 10.0f, kSludgeShot,
                               0, false);
            // Losing its armour makes the tank fire more often, every 1.8 instead of 2.7.
            e.shootCd = e.shielded ? 2.7f : 1.8f;
        }
        return;
    }

    // The queen and the Clog share this part and never walk; they only turn to face the player.
    e.wishDir = glm::vec3(0.0f);
    faceFlat(e, f.flatDir);
    e.shootCd -= dt;
    if (e.type == K::DungwormQueen) {
        if (f.flatDist < 24.0f && playerTargetable && e.shootCd <= 0.0f) {
            for (int i = 0; i < 2; ++i) {
                const float a = tevak2::kTwoPi * mobs.uniform();
                mobs.queue(
                    mobs.makeMob(K::Dungworm, e.pos + glm::vec3(std::cos(a) * 3.0f, 0.2f, std::sin(a) * 3.0f)));
            }
            // The queen uses shootCd as her breeding timer. At the doubled rate, 8.0 lasts about
            // four seconds.
            e.shootCd = 8.0f;
        }
        return;
    }

    e.specialCd -= dt;
    if (f.flatDist < 38.0f && playerTargetable && e.shootCd <= 0.0f) {
        // The small offsets keep normalize from getting a zero vector when the aim is zero.
        const glm::vec3 n = glm::normalize(glm::vec3(f.toAim.x + 0.001f, f.toAim.y, f.toAim.z + 0.001f));
        const glm::vec3 muzzle = e.pos + glm::vec3(0.0f, 0.62f * e.size.y, 0.0f);
        // Side shots shift the aim by fixed amounts on x and z. An aim of (0, 0, 1) puts left
        // about 8.7 degrees off and right about 12.4.
        const glm::vec3 left = glm::normalize(glm::vec3(n.x - 0.18f, n.y, n.z + 0.18f));
        const glm::vec3 right = glm::normalize(glm::vec3(n.x + 0.18f, n.y, n.z - 0.18f));
        mobs.spawnFireball(muzzle, left * 9.0f, kSludgeShot, 0, false);
        mobs.spawnFireball(muzzle, n * 9.0f, kSludgeShot, 0, false);
        mobs.spawnFireball(muzzle, right * 9.0f, kSludgeShot, 0, false);
        e.shootCd = 2.25f;
    }
    // Cloglings have their own cooldown and a shorter range than the volley, so both can happen in
    // the same step. The three appear at random angles on a circle of radius 7.
    if (playerTargetable && f.flatDist < 32.0f && e.specialCd <= 0.0f) {
        for (int i = 0; i < 3; ++i) {
            const float a = tevak2::kTwoPi * mobs.uniform();
            mobs.queue(mobs.makeMob(K::Clogling, e.pos + glm::vec3(std::cos(a) * 7.0f, 0.2f, std::sin(a) * 7.0f)));
        }
        e.specialCd = 11.0f;
    }
    mobs.strike(e, player, 4.2f);
}

} // namespace

void sewerBossBrain(Entity& e, const MobBrainCall& c)
{
    stepSewerBoss(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
