/*
 * Picks and plays out what a mob does while idle: standing, grazing, looking about, strolling or
 * frolicking. wanderWish is the driver: it takes the time step and returns a horizontal wish
 * velocity, steering a running stroll or counting down the current act. When an act or stroll
 * ends, chooseIdleAct rolls the next one from weights shaped by kind, age, night and herd. Walks
 * get their goal from pickWanderGoal, which tests the ground cell by cell. All progress is kept on
 * the Entity, so the timers and flags must stay consistent between calls.
 */
#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "world/World.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {


// Kinds without a flavour of their own in the mob table.
constexpr IdleFlavor kPlainFlavor   = {0.5f, 0.0f, 0.2f, 0.3f, 0.0f, 0.0f, 240.0f, false, false, false};

constexpr uint8_t kStand = static_cast<uint8_t>(IdleAct::Rest);
constexpr uint8_t kStroll = static_cast<uint8_t>(IdleAct::Amble);
constexpr uint8_t kGraze = static_cast<uint8_t>(IdleAct::Graze);
constexpr uint8_t kLook = static_cast<uint8_t>(IdleAct::Look);
constexpr uint8_t kFrolic = static_cast<uint8_t>(IdleAct::Play);
constexpr uint8_t kInterrupted = static_cast<uint8_t>(IdleAct::Interrupted);

// What an idle mob knows of its own kind around it.
struct Herd {
    // The pointers here lead into the entity vector, so a Herd must be used up before anything is
    // added to or removed from that vector.
    const Entity* nearest = nullptr;  // any age
    float nearestDist = 0.0f;
    const Entity* nearestAdult = nullptr;
    float adultDist = 0.0f;
    bool hasCentre = false;
    glm::vec3 centre{0.0f};           // mean of the adults, x and z
    float centreDist = 0.0f;
    const Entity* leader = nullptr;   // nearest adult setting off on a stroll
    Entity* mates[4] = {};            // idle adults close by
    int mateCount = 0;
};

// One pass over the list, keeping the same kind within 16 blocks sideways and 6 in height. Babies
// can only become nearest; centre, leader and mates come from adults. The mob itself is left out,
// so a lone one gets null pointers and no centre.
Herd gatherHerd(std::vector<Entity>& list, const Entity& self)
{
    Herd h;
    float leaderDist = 0.0f;
    glm::vec3 sum(0.0f);
    int adults = 0;
    for (Entity& o : list) {
        if (&o == &self || !o.alive || o.type != self.type)
            continue;
        const float d = horizontalDistance(o.pos, self.pos);
        if (d > 16.0f || std::abs(o.pos.y - self.pos.y) > 6.0f)
            continue;
        if (h.nearest == nullptr || d < h.nearestDist) {
            h.nearest = &o;
            h.nearestDist = d;
        }
        // A negative age marks a baby, which must not pull the herd centre or lead a stroll.
        if (o.age < 0.0f)
            continue;
        ++adults;
        sum += o.pos;
        if (h.nearestAdult == nullptr || d < h.adultDist) {
            h.nearestAdult = &o;
            h.adultDist = d;
        }
        // A stroll ending within 3 blocks of this mob is no reason to follow, since that adult is
        // already coming here.
        const bool settingOff =
            o.strolling && o.idleAct == kStroll && horizontalDistance(o.strollGoal, self.pos) > 3.0f;
        if (settingOff && (h.leader == nullptr || d < leaderDist)) {
            h.leader = &o;
            leaderDist = d;
        }
        // Only mobs standing or grazing may be nudged later. The first four in list order are
        // kept, not the four closest.
        const bool idle = !o.strolling && o.idleLife && (o.idleAct == kStand || o.idleAct == kGraze);
        if (d <= 6.0f && idle && h.mateCount < 4)
            h.mates[h.mateCount++] = &o;
    }
    if (adults > 0) {
        h.hasCentre = true;
        // The height is the mob's own, so a vector to the centre is purely horizontal. Adults at x
        // 2 and 6 give a centre x of 4.
        h.centre = glm::vec3(sum.x / adults, self.pos.y, sum.z / adults);
        h.centreDist = horizontalDistance(h.centre, self.pos);
    }
    return h;
}

// Here y is the cell the feet would occupy. Lava and fire are ruled out by id, whatever their
// block definition says.
bool footingAt(const World& w, int x, int y, int z)
{
    const BlockId below = w.getBlock(x, y - 1, z);
    const BlockDef& def = BlockRegistry::get(below);
    return def.solid && !def.liquid && below != BlockId::Lava && below != BlockId::Fire;
}

// Fire counts as blocking too: an idle animal never strolls into flames.
bool headroomAt(const World& w, int x, int y, int z, int cells)
{
    for (int k = 0; k < cells; ++k) {
        const BlockId b = w.getBlock(x, y + k, z);
        const BlockDef& def = BlockRegistry::get(b);
        if (def.solid || def.liquid || b == BlockId::Fire)
            return false;
    }
    return true;
}

// Brings an angle into -180 up to but not including 180. 190 becomes 370, then 10, then -170; for
// -190 fmod leaves -10, which the added 360 turns into 170.
float wrapYaw(float a)
{
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

// Yaw 0 faces +x and yaw 90 faces +z.
glm::vec3 facingOf(float yawDeg)
{
    const float y = yawDeg / kRadToDeg;
    return {std::cos(y), 0.0f, std::sin(y)};
}

} // namespace

const IdleFlavor& EntityManager::idleFlavor(EntityType type)
{
    const IdleFlavor* own = mobDef(type).idle;
    return own != nullptr ? *own : kPlainFlavor;
}

// Tries up to ten headings, each with a random length, and walks the straight line over the
// terrain. The out goal is written only on success, so callers must not read it after false.
bool EntityManager::pickWanderGoal(Entity& e, float minDist, float maxDist, glm::vec3& out,
                                   const glm::vec3* preferredDir, float spread)
{
    // A height of 1.8 needs 2 cells, and 2.005 still needs 2 thanks to the small allowance. The
    // lower bound keeps a tiny mob checking at least one cell.
    const int headCells = std::max(1, static_cast<int>(std::ceil(e.size.y - 0.01f)));
    const bool climbs = canStepJump(e.type);
    const bool preferred = preferredDir != nullptr && horizontalLength(*preferredDir) > 0.001f;
    const int startX = floorInt(e.pos.x);
    const int startZ = floorInt(e.pos.z);
    // Finds the feet cell despite small height errors: 63.95 and 64.05 both give 64. On a half
    // block at 64.5 it gives 65, so the footing test looks at the half block itself.
    const int startY = floorInt(e.pos.y - 0.08f) + 1;
    for (int attempt = 0; attempt < 10; ++attempt) {
        float heading;
        if (preferred) {
            // Each failed attempt widens the cone around the preferred direction. With spread 0.6
            // it starts at 0.6 radians to either side and reaches about 2.5 on the tenth try, so a
            // blocked direct way still leaves detours.
            const float t = std::min((1.0f + 0.35f * static_cast<float>(attempt)) * spread, kPi);
            heading = std::atan2(preferredDir->z, preferredDir->x) + (uniform() * 2.0f - 1.0f) * t;
        } else {
            heading = uniform() * 2.0f * kPi;
        }
        const float dist = minDist + (maxDist - minDist) * uniform();
        int x = startX;
        int y = startY;
        int z = startZ;
        bool failed = false;
        // Half-block steps keep the walk from leaping over a column; steps that stay in the same
        // column are skipped.
        for (float walked = 0.5f; walked <= dist && !failed; walked += 0.5f) {
            const int nx = floorInt(e.pos.x + std::cos(heading) * walked);
            const int nz = floorInt(e.pos.z + std::sin(heading) * walked);
            if (nx == x && nz == z)
                continue;
            auto standable = [&](int cy) { return footingAt(world_, nx, cy, nz) && headroomAt(world_, nx, cy, nz, headCells); };
            // Level ground is tried first, then one up, one down and two down. Climbing also needs
            // the cell above the head in the current column to be free, because the jump rises
            // there before moving on. Anything steeper rejects the whole heading.
            if (standable(y)) {
            } else if (climbs && standable(y + 1) && !BlockRegistry::get(world_.getBlock(x, y + headCells, z)).solid) {
                y += 1;
            } else if (standable(y - 1)) {
                y -= 1;
            } else if (standable(y - 2)) {
                y -= 2;
            } else {
                failed = true;
                break;
            }
            x = nx;
            z = nz;
        }
        if (failed)
            continue;
        const glm::vec3 goal(x + 0.5f, static_cast<float>(y), z + 0.5f);
        // Snapping to a cell centre can shorten the walk, so some loss is accepted: a minimum of 2
        // blocks passes from 1.2 upward.
        if (horizontalDistance(goal, e.pos) >= 0.6f * minDist) {
            out = goal;
            return true;
        }
    }
    return false;
}

// Leaves idleAct to the caller and changes no stroll field when no goal is found. The zero
// strollTime matters: wanderWish reads it as leave to turn on the spot before walking.
bool EntityManager::beginStroll(Entity& e, float minDist, float maxDist, float speedFactor,
                                const glm::vec3* preferredDir, float spread)
{
    glm::vec3 goal;
    if (!pickWanderGoal(e, minDist, maxDist, goal, preferredDir, spread))
        return false;
    e.strollGoal = goal;
    e.strolling = true;
    e.strollTime = 0.0f;
    e.strollStall = 0.0f;
    e.strollSpeed = speedFactor;
    return true;
}

// Returns true only when a new look begins, which tells wanderWish not to choose another act in
// the same call.
bool EntityManager::noticeIdleWatcher(Entity& e, float dt)
{
    e.watchCheckTimer -= dt;
    if (e.watchCheckTimer > 0.0f)
        return false;
    // The random interval spreads the scans of many mobs over different ticks.
    e.watchCheckTimer = 0.3f + 0.2f * uniform();
    const IdleWatcher* nearest = nullptr;
    float best = 0.0f;
    for (const IdleWatcher& w : idleWatchers) {
        const float dx = w.pos.x - e.pos.x;
        const float dz = w.pos.z - e.pos.z;
        const float d2 = dx * dx + dz * dz;
        // Distances are compared squared: 100 is 10 blocks, and further down 64 is 8 and 81 is 9.
        if (d2 >= 100.0f || std::abs(w.pos.y - e.pos.y) >= 6.0f)
            continue;
        if (nearest == nullptr || d2 < best) {
            nearest = &w;
            best = d2;
        }
    }
    if (nearest == nullptr) {
        e.watching = false;
        return false;
    }
    const float toward = yawOf(nearest->pos.x - e.pos.x, nearest->pos.z - e.pos.z);
    // While already watching, only the direction is refreshed. idleTimer is left alone, so a
    // watcher who stays near can't hold the mob in this act.
    if (e.idleAct == kLook && e.watching) {
        e.lookYaw = toward;
        return false;
    }
    // A calm watcher needs the cooldown fully run out and 8 blocks or less between them. One
    // faster than 5 is noticed a little farther off and while up to 5 seconds of cooldown remain.
    const bool close = e.watchCooldown <= 0.0f && best < 64.0f;
    const bool rushing = e.watchCooldown <= 5.0f && best < 81.0f && nearest->speed > 5.0f;
    if (!close && !rushing)
        return false;
    e.idleAct = kLook;
    e.watching = true;
    e.lookYaw = toward;
    e.idleTimer = 1.6f + 2.4f * uniform();
    e.watchCooldown = 8.0f + 8.0f * uniform();
    return true;
}

namespace {

// Starts the look act: at a watcher, at a herd-mate or just aside.
void lookAround(EntityManager& m, Entity& e, const Herd& herd)
{
    e.idleAct = kLook;
    e.watching = false;
    e.idleTimer = 1.4f + 2.4f * m.uniform();
    // One roll decides between all targets. With a watcher and a herd-mate in range, 0.3 picks the
    // watcher, 0.5 the mate and 0.8 a look aside; without a watcher, 0.3 picks the mate too.
    const float c = m.uniform();
    for (const EntityManager::IdleWatcher& w : m.idleWatchers) {
        if (horizontalDistance(w.pos, e.pos) > 8.0f || std::abs(w.pos.y - e.pos.y) > 6.0f)
            continue;
        if (c < 0.4f) {
            e.lookYaw = yawOf(w.pos.x - e.pos.x, w.pos.z - e.pos.z);
            e.watching = true;
            e.watchCooldown = 8.0f + 8.0f * m.uniform();
            return;
        }
        // Only the first watcher in range is considered, so more watchers don't raise the chance.
        break;
    }
    if (herd.nearest != nullptr && herd.nearestDist > 0.8f && c < 0.7f) {
        e.lookYaw = yawOf(herd.nearest->pos.x - e.pos.x, herd.nearest->pos.z - e.pos.z);
        return;
    }
    // Turns 40 to 150 degrees to a random side. From yaw 100 a swing of 120 gives 220, stored as
    // -140.
    const float swing = 40.0f + 110.0f * m.uniform();
    e.lookYaw = wrapYaw(e.yaw + ((m.rng() & 1) != 0 ? swing : -swing));
}

} // namespace

// Builds the weights first, then may follow a leader, and only then rolls. Each way out leaves
// idleAct set, together with either a running stroll or a fresh idleTimer.
void EntityManager::chooseIdleAct(Entity& e, float activity, float idleMin, float idleMax, bool afterStroll)
{
    const IdleFlavor& p = idleFlavor(e.type);
    const bool baby = isPassive(e.type) && e.age < 0.0f;
    const bool resting = isNight && p.rests;
    // The scan is skipped for adults of kinds without cohesion. Herd then keeps its empty
    // defaults, which the tests below rely on.
    Herd herd;
    if (p.cohesion > 0.0f || baby)
        herd = gatherHerd(entities_, e);
    const bool far = p.cohesion > 0.0f && herd.hasCentre && herd.centreDist > p.radius;

    // Weights need not add up to 1. For a kind without its own, activity 0.5 gives stroll 0.5,
    // look 0.2 and stand 0.3.
    float s = p.ownWeights ? p.stroll : activity;
    float k = p.ownWeights ? p.look : (1.0f - activity) * 0.4f;
    float t = p.ownWeights ? p.stand : (1.0f - activity) * 0.6f;
    float r = p.graze;
    float f = baby ? 0.9f : 0.0f;
    if (baby) {
        r *= 0.3f;
        t *= 0.6f;
    }
    if (resting) {
        r *= 0.6f;
        // The added 0.2 lets even a kind with no stand weight pause at night; a weight of 0.3
        // becomes 0.95.
        t = t * 2.5f + 0.2f;
        s *= 0.45f;
        f *= 0.3f;
    }
    if (afterStroll) {
        s *= 0.25f;
        f *= 0.5f;
    }
    // The pull grows with the distance beyond the radius. With radius 8, centre 12 away and weight
    // 0.1, the weight is raised to 0.25 and multiplied by 4.4, giving 1.1.
    if (far)
        s = std::max(s, 0.25f) * ((herd.centreDist - p.radius) * 0.6f + 2.0f);
    const bool catchingUp = baby && herd.nearestAdult != nullptr && herd.adultDist > 3.5f;
    // A baby left behind gets at least weight 1: 0.9 doubles to 1.8, while 0.45 after a stroll is
    // lifted to 1.
    if (catchingUp)
        f = f >= 0.5f ? 2.0f * f : 1.0f;

    // Following aims at a random point 1.5 to 3 blocks around the leader's goal, so followers
    // don't crowd onto one cell. If no walkable goal turns up, the normal roll still happens.
    if (e.age >= 0.0f && !resting && herd.leader != nullptr && uniform() < p.cohesion * 0.6f) {
        const float angle = uniform() * 2.0f * kPi;
        const float radius = 1.5f + 1.5f * uniform();
        const glm::vec3 point = herd.leader->strollGoal + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
        const float n = std::min(horizontalDistance(point, e.pos), 10.0f);
        if (n > 2.0f) {
            const glm::vec3 toward = point - e.pos;
            glm::vec3 goal;
            if (pickWanderGoal(e, std::max(n - 1.5f, 2.0f), n + 0.5f, goal, &toward, 0.35f)) {
                e.strollGoal = goal;
                e.strolling = true;
                e.strollTime = 0.0f;
                e.strollStall = 0.0f;
                e.strollSpeed = 0.85f + 0.15f * uniform();
                e.idleAct = kStroll;
                e.strollChain = 0;
                return;
            }
        }
    }

    // The roll is shifted down by f, so a negative value means frolic, and each later weight is
    // subtracted in turn. With f 0.9, s 0.5, r 0.2, k 0.2 and t 0.3, a draw of 0.6 gives 1.26 -
    // 0.9 = 0.36; taking off s leaves -0.14, a stroll. Standing takes whatever remains, even when
    // all weights are zero.
    float m = (f + s + r + k + t) * uniform() - f;
    if (m < 0.0f) {
        const glm::vec3 toAdult = herd.nearestAdult != nullptr ? herd.nearestAdult->pos - e.pos : glm::vec3(0.0f);
        glm::vec3 goal;
        if (pickWanderGoal(e, 1.5f, 4.0f, goal, catchingUp ? &toAdult : nullptr, 0.6f)) {
            e.strollGoal = goal;
            e.strolling = true;
            e.strollTime = 0.0f;
            e.strollStall = 0.0f;
            e.strollSpeed = 1.45f + 0.35f * uniform();
            e.idleAct = kFrolic;
            e.strollChain = static_cast<uint8_t>(rng() % 3);
            // The hop starts only from the ground, and max keeps a faster rise that is already
            // under way.
            if (e.onGround)
                e.vel.y = std::max(e.vel.y, 4.2f);
        } else {
            lookAround(*this, e, herd);
        }
        return;
    }
    if ((m -= s) < 0.0f) {
        const bool longStroll = uniform() < 0.35f;
        const float speedFactor = (resting ? 0.5f : 0.6f) + 0.4f * uniform();
        bool started = false;
        if (far) {
            const glm::vec3 toCentre = herd.centre - e.pos;
            // A single walk back covers at most 9 blocks; a mob farther out needs several strolls.
            started = beginStroll(e, 2.0f, std::clamp(herd.centreDist, 3.0f, 9.0f), speedFactor, &toCentre, 0.6f);
        } else {
            const float lo = longStroll ? 4.0f : 2.0f;
            const float hi = longStroll ? 9.0f : 5.0f;
            started = beginStroll(e, lo, hi, speedFactor, nullptr, kPi);
            // A random goal more than 2 blocks outside the herd radius may be redrawn toward the
            // centre. beginStroll has already set the strolling state, so only the goal is
            // replaced.
            if (started && herd.hasCentre && p.cohesion > 0.0f &&
                horizontalDistance(e.strollGoal, herd.centre) > p.radius + 2.0f && uniform() < p.cohesion) {
                const glm::vec3 toCentre = herd.centre - e.pos;
                glm::vec3 goal;
                started = pickWanderGoal(e, lo, hi, goal, &toCentre, 1.0f);
                if (started)
                    e.strollGoal = goal;
                else
                    e.strolling = false; // no way back toward the herd: it stays and looks
            }
        }
        if (!started) {
            lookAround(*this, e, herd);
            return;
        }
        e.idleAct = kStroll;
        e.strollChain = uniform() < 0.35f ? static_cast<uint8_t>((rng() & 1) + 1) : 0;
        // Cuts the wait of idle mates to between 0.4 and 1.6 seconds. They then choose anew while
        // this mob is probably still walking, and can find it as their leader in gatherHerd.
        if (longStroll && !resting) {
            for (int i = 0; i < herd.mateCount; ++i) {
                if (uniform() < p.cohesion * 0.6f)
                    herd.mates[i]->idleTimer = std::min(herd.mates[i]->idleTimer, 0.4f + 1.2f * uniform());
            }
        }
        return;
    }
    if ((m -= r) < 0.0f) {
        e.idleAct = kGraze;
        const float q = uniform();
        e.idleTimer = p.quick ? 3.0f + 4.0f * q : 5.0f + 7.0f * q;
        // The sign of grazeTimer holds the phase: below zero the mob stands and the timer counts
        // up, above zero it shuffles forward and the timer counts down.
        e.grazeTimer = p.quick ? -(0.5f + 1.2f * uniform()) : -(1.2f + 2.5f * uniform());
        return;
    }
    if ((m -= k) < 0.0f) {
        lookAround(*this, e, herd);
        return;
    }
    e.idleAct = kStand;
    e.idleTimer = (resting ? 1.4f : 1.0f) * (idleMin + (idleMax - idleMin) * uniform());
}

// Call once per tick with the elapsed time. The result is a wish only; yaw, jumps and timers are
// changed directly on the entity.
glm::vec3 EntityManager::wanderWish(Entity& e, float speed, float dt, float activity, float idleMin, float idleMax)
{
    e.idleLife = true;
    const IdleFlavor& p = idleFlavor(e.type);
    float turnRate = p.turnRate;
    if (isPassive(e.type) && e.age < 0.0f)
        turnRate = std::max(turnRate, 340.0f);
    e.watchCooldown = std::max(e.watchCooldown - dt, 0.0f);

    // After an interruption the old stroll goal is stale, so it is dropped and a new act follows
    // within 0.4 seconds.
    if (e.idleAct == kInterrupted) {
        e.idleAct = kStand;
        e.strolling = false;
        e.idleTimer = std::min(e.idleTimer, 0.4f);
    } else if (e.strolling) {
        e.grazePose = 0;
        const glm::vec3 delta(e.strollGoal.x - e.pos.x, 0.0f, e.strollGoal.z - e.pos.z);
        const float dist = glm::length(delta);
        // With more legs to come the mob turns off earlier, without slowing right down at each
        // goal.
        const float arrive = e.strollChain > 0 ? 0.9f : 0.6f;
        // Turns in place until the goal is within 55 degrees. strollTime stays at zero meanwhile,
        // so turning doesn't use up the stroll's time limit.
        if (e.strollTime <= 0.0f && dist >= arrive) {
            const float goalYaw = yawOf(delta.x, delta.z);
            if (std::abs(wrapYaw(goalYaw - e.yaw)) > 55.0f) {
                yawTurnToward(e.yaw, goalYaw, turnRate, dt);
                return glm::vec3(0.0f);
            }
        }
        e.strollTime += dt;
        // A stroll ends on arrival, after 14 seconds, or once 1.25 seconds of stall have built up.
        if (dist >= arrive && e.strollTime <= 14.0f && e.strollStall <= 1.25f) {
            // Speed ramps up over 0.45 seconds and eases off in the last 1.5 blocks. At 0.225
            // seconds and 0.9 blocks to go the factors are 0.5 and 0.6, so 0.3 of the stroll
            // speed.
            const float v = std::clamp(e.strollTime / 0.45f, 0.3f, 1.0f) * std::clamp(dist / 1.5f, 0.45f, 1.0f) *
                            e.strollSpeed * speed;
            // Moving at under a quarter of the wanted speed counts as stalled, but not during the
            // first 0.6 seconds, when the mob is still gaining speed. Free movement drains the
            // count at half that rate.
            if (e.strollTime > 0.6f && e.onGround && horizontalLength(e.vel) < v * 0.25f)
                e.strollStall += dt;
            else
                e.strollStall = std::max(e.strollStall - 0.5f * dt, 0.0f);
            glm::vec3 w = smartGroundWish(e, delta, v);
            if (glm::length(w) > 0.01f) {
                const float left = yawTurnToward(e.yaw, yawOf(w.x, w.z), turnRate, dt);
                // Slows the walk while the body still has to turn: 30 left gives 0.7, 12 or less
                // gives full speed.
                w *= std::clamp(1.2f - left / 60.0f, 0.4f, 1.0f);
                const bool aligned = glm::dot(flatUnit(w), delta / dist) > 0.9f;
                // Scaling the chance by dt gives about 1.3 hops a second at whatever tick length.
                if (e.idleAct == kFrolic && e.onGround && dist > 1.6f && aligned && uniform() < 1.3f * dt)
                    e.vel.y = std::max(e.vel.y, 3.8f);
            }
            return w;
        }
        e.strolling = false;
        // Only a real arrival leads to another leg; a timeout or stall ends the chain.
        if (dist < arrive && e.strollChain > 0) {
            --e.strollChain;
            const bool frolic = e.idleAct == kFrolic;
            const glm::vec3 facing = facingOf(e.yaw);
            glm::vec3 goal;
            if (pickWanderGoal(e, frolic ? 1.5f : 2.0f, frolic ? 3.5f : 5.0f, goal, &facing, 1.1f)) {
                e.strollGoal = goal;
                e.strolling = true;
                e.strollStall = 0.0f;
                // Starting at 0.3 skips the turn on the spot and enters the speed ramp at two
                // thirds, so the legs flow together.
                e.strollTime = 0.3f;
                if (frolic && e.onGround)
                    e.vel.y = std::max(e.vel.y, 3.8f);
                // The zero dt keeps this tick from being counted twice. strollChain has just
                // dropped, so the recursion ends.
                return wanderWish(e, speed, 0.0f, activity, idleMin, idleMax);
            }
        }
        e.strollChain = 0;
        chooseIdleAct(e, activity, idleMin, idleMax, true);
        return glm::vec3(0.0f);
    }

    const bool noticed = noticeIdleWatcher(e, dt);
    e.idleTimer -= dt;
    // A look that has just started must not be replaced, even if its timer is already tested here.
    if (e.idleTimer <= 0.0f && !noticed) {
        chooseIdleAct(e, activity, idleMin, idleMax, false);
        if (e.strolling)
            return glm::vec3(0.0f);
    }

    e.grazePose = e.idleAct == kGraze ? 1 : 0;
    if (e.idleAct == kGraze) {
        if (e.grazeTimer < 0.0f) {
            e.grazeTimer += dt;
            if (e.grazeTimer < 0.0f)
                return glm::vec3(0.0f);
            e.grazeTimer = p.quick ? 0.35f + 0.45f * uniform() : 0.7f + 0.8f * uniform();
            e.lookYaw = e.yaw + (uniform() - 0.5f) * (p.quick ? 140.0f : 70.0f);
        }
        e.grazeTimer -= dt;
        yawTurnToward(e.yaw, e.lookYaw, turnRate * 0.5f, dt);
        const glm::vec3 facing = facingOf(e.yaw);
        // When the shuffle time is up or the step ahead is blocked, the mob goes back to a
        // standing pause.
        if (e.grazeTimer > 0.0f && groundStepClear(e, facing))
            return facing * speed * (p.quick ? 0.45f : 0.28f);
        e.grazeTimer = p.quick ? -(0.5f + 1.4f * uniform()) : -(1.5f + 3.0f * uniform());
        return glm::vec3(0.0f);
    }
    if (e.idleAct == kLook)
        yawTurnToward(e.yaw, e.lookYaw, turnRate, dt);
    return glm::vec3(0.0f);
}

} // namespace tevak2
