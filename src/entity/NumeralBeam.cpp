// The Four of the Zodazed: a wanderer until struck, then it closes to range,
// charges its eyes for a second and fires a beam that always hits. variant
// holds the beam state (0 idle, 1 charging, 2 firing), scratch timer A its clock.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

using detail::yawOf;
using K = EntityType;

namespace {

constexpr uint8_t kNumeralIdle = 0;
constexpr uint8_t kNumeralCharging = 1;
constexpr uint8_t kNumeralFiring = 2;

void stepNumeral(EntityManager& mobs, Entity& e, const EntityManager::BrainFrame& f, float dt, bool playerTargetable)
{
    const MobDef& def = mobDef(e.type);
    // Losing the target, the range or the alert drops anger and beam state together, so a
    // half-finished charge cannot carry over into the next fight.
    if (!playerTargetable || f.flatDist > 36.0f || e.alert <= 0.0f) {
        e.angry = false;
        e.variant = kNumeralIdle;
    }
    if (!e.angry) {
        e.idleTimer -= dt;
        if (e.idleTimer > 0.0f)
            return;
        e.idleTimer = 2.0f + 4.0f * mobs.uniform();
        const float a = tevak2::kTwoPi * mobs.uniform();
        e.wishDir = mobs.smartGroundWish(e, glm::vec3(std::cos(a), 0.0f, std::sin(a)), 1.6f);
        e.yaw = a * detail::kRadToDeg;
        return;
    }
    // Yaw stops following the player while the beam is out, which leaves the facing as it was when
    // the shot was aimed.
    if (e.variant != kNumeralFiring && f.flatDist > 0.01f)
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    e.wishDir = f.sees && f.flatDist < 24.0f ? glm::vec3(0.0f) : mobs.smartGroundWish(e, f.flatDir, def.moveSpeed);
    // This comes before the sight test, so breaking line of sight does not cut the 0.3 second beam
    // short.
    if (e.variant == kNumeralFiring && e.tacticTimer > 0.0f)
        return;
    if (!f.sees || f.flatDist > 28.0f) {
        e.variant = kNumeralIdle;
        return;
    }
    // Only a charge whose clock has run out gets past this block. Idle starts a one second charge
    // once shootCd is spent, a finished beam returns to idle, and an unfinished charge waits.
    if (e.variant != kNumeralCharging || e.tacticTimer > 0.0f) {
        if (e.variant != kNumeralCharging && e.shootCd <= 0.0f) {
            e.variant = kNumeralCharging;
            e.tacticTimer = 1.0f;
        } else if (e.variant == kNumeralFiring) {
            e.variant = kNumeralIdle;
        }
        return;
    }
    e.focusPos = f.eyePoint;
    aimNumeralBeam(e, f.eyePoint);
    e.variant = kNumeralFiring;
    e.tacticTimer = 0.3f;
    e.shootCd = 4.0f;
    if (mobs.onMobSound)
        mobs.onMobSound(MobSound::Shot, K::Numeral, e.pos);
    // Damage is reported directly, with no test along the beam. Cover therefore helps only before
    // the charge ends, when the sight check above cancels it.
    if (mobs.onPlayerHurt)
        mobs.onPlayerHurt(def.attackDamage, e.pos);
}

} // namespace

void numeralBrain(Entity& e, const MobBrainCall& c)
{
    stepNumeral(c.mobs, e, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
