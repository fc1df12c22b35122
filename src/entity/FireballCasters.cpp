// The fireball casters: the two fliers that hover at their own distances and
// the walking Sleepy Stars with body blows; all lead the player with their aim.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;
using K = EntityType;

namespace {

// The rows below are filled by position, so the field order matters. In both of them engage >
// fireRange > approach > backOff, and stepFireballCaster relies on the first of these.
struct FlierRow {
    float engage, brake, hover, approach, backOff, backFactor, fireRange, muzzleLift, leadDiv, leadCap, spawnDist,
        shotSpeed, cooldown;
};

// leadDiv equals shotSpeed in both rows, which makes the lead the shot's flight time; change the
// two together.
constexpr FlierRow kWailerRow{44.0f, 0.92f, 6.0f, 24.0f, 12.0f, -1.0f, 40.0f, 0.0f, 14.0f, 1.5f, 1.5f, 14.0f, 3.0f};
constexpr FlierRow kEmberkinRow{22.0f, 0.9f, 2.0f, 12.0f, 4.0f, -0.5f, 18.0f, 0.6f, 12.0f, 1.2f, 1.0f, 12.0f, 2.4f};

// One fireball at the player's eye, led by the player's motion for the distance over leadDiv, at most leadCap s.
void castAimedFireball(EntityManager& mobs, const Player& player, const EntityManager::BrainFrame& f,
                       const glm::vec3& muzzle, float leadDiv, float leadCap, float spawnDist, float speed)
{
    // For the Wailer, 7 blocks give 0.5 s of lead, while 28 blocks would give 2 s and are cut to
    // 1.5.
    const float lead = std::min(glm::length(f.eyePoint - muzzle) / leadDiv, leadCap);
    const glm::vec3 aim = f.eyePoint + player.vel * lead - muzzle;
    const float len = glm::length(aim);
    // With the aim point on the muzzle there is no direction to normalise, so no shot is made.
    if (len <= 1e-6f)
        return;
    const glm::vec3 n = aim / len;
    mobs.spawnFireball(muzzle + n * spawnDist, n * speed, 0, 0, false);
}

// The Sleepy Stars walk, strike and shoot in a branch of their own that returns early; the fliers
// below it are steered by their row.
void stepFireballCaster(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    if (e.type == K::SleepyStar || e.type == K::MiniSleepyStar) {
        // Alert keeps the chase going without sight, towards focusPos, but 42 blocks end it even
        // in plain view.
        if ((!f.sees && e.alert <= 0.0f) || f.flatDist >= 42.0f) {
            e.wishDir = mobs.packIdleWish(e, speed * 0.5f, dt);
            if (glm::length(e.wishDir) > 0.01f)
                e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
            return;
        }
        e.wishDir = mobs.pathFollowWish(e, f.sees ? player.pos : e.focusPos, speed, dt, 2.4f);
        if (f.sees)
            e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        else if (glm::length(e.wishDir) > 0.01f)
            e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
        mobs.strike(e, player, e.size.x * 0.5f + 2.2f);
        // At 5 blocks or less it holds its fire and relies on the strike above.
        if (f.sees && f.flatDist > 5.0f && f.flatDist < 36.0f && e.shootCd <= 0.0f) {
            castAimedFireball(mobs, player, f, e.pos + glm::vec3(0.0f, 0.85f * e.size.y, 0.0f), 13.0f, 1.3f,
                              e.size.x * 0.5f + 0.5f, 13.0f);
            e.shootCd = 2.6f;
            if (mobs.onMobSound)
                mobs.onMobSound(MobSound::Shot, K::Wailer, e.pos);
        }
        return;
    }
    const FlierRow& row = e.type == K::Wailer ? kWailerRow : kEmberkinRow;
    if (f.flatDist >= row.engage || (!f.sees && e.alert <= 0.0f)) {
        // Applied on each call, so the drift fades instead of stopping dead: after ten calls 0.92
        // leaves about 43 percent.
        e.wishDir *= row.brake;
    } else {
        const glm::vec3 target = f.sees ? player.pos : e.focusPos;
        const glm::vec3 h(target.x - e.pos.x, 0.0f, target.z - e.pos.z);
        const float d = glm::length(h);
        const glm::vec3 u = d > 0.01f ? h / d : glm::vec3(0.0f);
        // Horizontal move by distance: a Wailer at 30 blocks approaches, at 18 holds and at 8
        // retreats at full speed. The Emberkin retreats at half speed, and only within 4.
        float radial = row.backFactor;
        if (d > row.approach)
            radial = 1.0f;
        else if (d >= row.backOff)
            radial = 0.0f;
        // Steers to a height of hover above the player's eye; the clamp gives full speed until the
        // last block, then eases off.
        const float v = std::clamp(f.eyePoint.y + row.hover - e.pos.y, -1.0f, 1.0f);
        e.wishDir = glm::vec3(radial * u.x * speed, v * speed, radial * u.z * speed);
        e.yaw = yawOf(u.x, u.z);
    }
    // fireRange lies inside engage and sight is required, so a flier that shoots has also been
    // steered towards its distance above.
    if (f.sees && f.flatDist < row.fireRange && e.shootCd <= 0.0f) {
        castAimedFireball(mobs, player, f, e.pos + glm::vec3(0.0f, row.muzzleLift * e.size.y, 0.0f), row.leadDiv,
                          row.leadCap, row.spawnDist, row.shotSpeed);
        e.shootCd = row.cooldown;
    }
}

} // namespace

void fireballCasterBrain(Entity& e, const MobBrainCall& c)
{
    stepFireballCaster(c.mobs, e, c.player, c.frame, c.dt);
}

} // namespace tevak2
