// The odd-card boss's first phase: a mirror of the player that re-decides one
// of eight tactics every fraction of a second, with the sword, the pump
// shotgun, cover and trap blocks, breaching, pillaring and a pursuit car.
// variant: low three bits the tactic, 0x40 a cover block tried, 0x80 driving.

#include "entity/EntityManager.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/ManagerMath.h"
#include "entity/Player.h"
#include "entity/ZuvovozTactics.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tevak2 {

using detail::floorInt;
using detail::horizontalLength;
using detail::yawOf;
using T = ZuvovozTactic;

namespace {

// Three bits hold the tactic numbers 0 to 7; 0x87, for example, reads as driving with tactic
// Drive.
constexpr uint8_t kZuvovozTacticBits = 0x07;
constexpr uint8_t kZuvovozCoverTried = 0x40;
constexpr uint8_t kZuvovozDriving = 0x80;
constexpr ItemId kZuvovozStone = static_cast<ItemId>(BlockId::Cobblestone);
constexpr ItemId kZuvovozPlanks = static_cast<ItemId>(BlockId::Planks);

// The registered sword with the strictly greatest damage (the first wins a tie).
ItemId strongestRegisteredSword()
{
    ItemId best = ITEM_NONE;
    float bestDamage = -1.0f;
    // Starting at kBlockCount skips the block ids. A sword with zero damage still beats the
    // starting -1, and without a registered sword the result is ITEM_NONE.
    for (int id = kBlockCount; id < ItemRegistry::count(); ++id) {
        const ItemDef& d = ItemRegistry::get(static_cast<ItemId>(id));
        if (d.tool == ToolType::Sword && d.attackDamage > bestDamage) {
            best = static_cast<ItemId>(id);
            bestDamage = d.attackDamage;
        }
    }
    return best;
}

// What the boss carries: the sword, a shotgun and shells, blocks and diamond tools.
std::array<std::pair<ItemId, int>, 8> zuvovozKit(ItemId sword)
{
    return {{{sword, 1},
             {items::Shotgun, 1},
             {items::ShotgunShell, 64},
             {kZuvovozStone, 64},
             {kZuvovozPlanks, 64},
             {items::DiamondPickaxe, 1},
             {items::DiamondAxe, 1},
             {items::DiamondShovel, 1}}};
}

} // namespace

// Zuvovoz comes armed and already hunting: the strongest sword in hand and the
// rest of its kit.
void zuvovozSetup(Entity& e, EntityManager& /*mobs*/)
{
    // The kit is built from equipMain, so the sword must be chosen first.
    e.equipMain = strongestRegisteredSword();
    for (const auto& [id, n] : zuvovozKit(e.equipMain))
        e.inventory.emplace_back(id, static_cast<int32_t>(n));
    e.angry = true;
    e.variant = 0;
    e.alert = 60.0f;
    // Marks the kit as handed out; tickZuvovozPhaseOne would otherwise add a second one.
    e.specialUsed = true;
}

namespace {

float zuvovozTacticTime(T t)
{
    // Seconds a choice stands before the next decision. Sword, Shotgun and Pillar take the short
    // default.
    switch (t) {
    case T::Flank: return 0.38f;
    case T::Cover: return 0.48f;
    case T::Trap: return 0.7f;
    case T::Drive: return 0.42f;
    case T::Breach: return 0.34f;
    default: return 0.28f;
    }
}

bool zuvovozCarries(const Entity& e, ItemId id) { return EntityManager::countMobItem(e, id) > 0; }

} // namespace

ZuvovozStats mirrorZuvovozStats(const Player& p)
{
    ZuvovozStats s;
    // The clamp keeps later divisions by maximum health away from zero and caps the boss at 200.
    s.maxHealth = std::clamp(p.maxHealth, 1.0f, 200.0f);
    s.sprintSpeed = 5.94f * p.movementSpeedMultiplier(true) * p.movementScale();
    s.attackMultiplier = p.attackMultiplier();
    s.miningMultiplier = p.miningMultiplier();
    s.defensePoints = p.naturalDefensePoints();
    return s;
}

// The order of the tests is the priority: the first match wins. Several tactics have a wider range
// when they were also the last one, so a player hovering at a limit doesn't make the boss flip
// between two tactics.
ZuvovozTactic chooseZuvovozTactic(const ZuvovozSituation& s)
{
    const float h = std::max(s.bodyScale, 1.0f);
    // With the boss's scale of 2.25, close means under 5.74 blocks away and under 3.375 in height.
    // A player below a fifth of their health counts as close at any distance, which keeps the boss
    // from retreating into Cover.
    const bool close = s.playerHealthFraction < 0.2f || (std::abs(s.heightDiff) < 1.5f * h && s.distance < 2.55f * h);
    const auto last = static_cast<T>(s.lastTactic);
    // Pillar starts above 2.2 blocks of height and holds down to 1.35: at 1.8 it continues but
    // doesn't begin.
    if (s.hasBlocks && s.healthFraction >= 0.36f &&
        ((s.distance < 18.0f && s.heightDiff > 2.2f) || (s.distance < 20.0f && s.heightDiff > 1.35f && last == T::Pillar)))
        return T::Pillar;
    if (s.stuck)
        return T::Breach;
    const float t = std::max(s.bossSpeed, 0.1f);
    // Drive starts beyond 32 blocks and holds down to 13.5. From 24 blocks a fleeing player is
    // enough: at a boss speed of 5.94 that means moving away faster than 1.66 and running faster
    // than 4.87.
    if (s.driveReady && (s.distance > 32.0f || (last == T::Drive && s.distance > 13.5f) ||
                         (s.distance > 24.0f && s.closingSpeed < -0.28f * t && s.playerSpeed > 0.82f * t)))
        return T::Drive;
    // Cover begins below 36% health and, once begun, lasts until 50% while the player is over 2.4
    // blocks away.
    if (s.hasBlocks && !close &&
        (s.healthFraction < 0.36f || (s.distance > 2.4f && s.healthFraction < 0.5f && last == T::Cover)))
        return T::Cover;
    // The 0.4 seconds out of sight keep a brief loss of view from starting Breach.
    if (!s.seesPlayer &&
        ((s.distance < 22.0f && s.unseenTime >= 0.4f) || (s.distance < 26.0f && last == T::Breach)))
        return T::Breach;
    // At scale 2.25 Sword starts within 5.29 blocks and holds to 6.41.
    if (std::abs(s.heightDiff) < 1.5f * h && (s.distance < 2.35f * h || (last == T::Sword && s.distance < 2.85f * h)))
        return T::Sword;
    // Sword is tested first, so at scale 2.25 a fresh Trap needs a height difference of at least
    // 3.375 blocks.
    if (s.hasBlocks && !s.playerAirborne && (s.distance < 5.0f || (s.distance < 6.2f && last == T::Trap)))
        return T::Trap;
    if (s.seesPlayer && (s.distance <= 19.0f || (s.distance <= 22.0f && last == T::Shotgun)))
        return T::Shotgun;
    // What is left, such as a visible player 25 blocks off who isn't fleeing.
    return T::Flank;
}

ZuvovozTactic chooseZuvovozTactic(float distance, float heightDiff, float playerSpeed, float bossSpeed,
                                  float healthFraction, bool seesPlayer, bool stuck, bool hasBlocks)
{
    // Fields not set here keep their defaults: the car is ready, the scale is 1 and the closing
    // speed 0, so Drive needs more than 32 blocks.
    ZuvovozSituation s;
    s.distance = distance;
    s.heightDiff = heightDiff;
    s.playerSpeed = playerSpeed;
    s.bossSpeed = bossSpeed;
    s.healthFraction = healthFraction;
    s.seesPlayer = seesPlayer;
    s.stuck = stuck;
    s.hasBlocks = hasBlocks;
    // No test looks for Flank as the last tactic, so the wider holding ranges stay out of play.
    s.lastTactic = static_cast<uint8_t>(T::Flank);
    // One second passes the 0.4 second wait, so an unseen player within 22 blocks counts for
    // Breach at once.
    s.unseenTime = seesPlayer ? 0.0f : 1.0f;
    return chooseZuvovozTactic(s);
}

glm::vec3 zuvovozShotgunAim(const glm::vec3& muzzle, const glm::vec3& target, const glm::vec3& targetVel)
{
    const float d = glm::length(target - muzzle);
    if (d < 0.001f)
        return target;
    // Leads by the pellets' flight time at 48 blocks per second, capped at 0.55 seconds. At 24
    // blocks that is 0.5 seconds, so a player moving at 4 is led by 2 blocks. The 48 must match
    // the speed in fireZuvovozShotgun.
    return target + targetVel * std::min(d / 48.0f, 0.55f);
}

glm::vec3 zuvovozPursuitPoint(const glm::vec3& from, const glm::vec3& target, const glm::vec3& targetVel, float speed,
                              float maxLead)
{
    // The inner max keeps the clamp's upper bound from falling below its lower one. From 10 blocks
    // at speed 5.94 the travel time is 1.68 seconds, which a maxLead of 0.35 cuts to 0.35.
    const float lead =
        std::clamp(detail::horizontalDistance(target, from) / std::max(speed, 0.1f), 0.0f, std::max(maxLead, 0.0f));
    return {target.x + targetVel.x * lead, target.y, target.z + targetVel.z * lead};
}

glm::ivec3 zuvovozEscapeBlock(const glm::vec3& playerPos, const glm::vec3& playerVel, const glm::vec3& toPlayer)
{
    float ux = playerVel.x;
    float uz = playerVel.z;
    // Below 0.6 blocks per second the velocity says little about an escape route, so the line from
    // boss to player is used, which puts the cell behind the player.
    if (ux * ux + uz * uz < 0.36f) {
        ux = toPlayer.x;
        uz = toPlayer.z;
    }
    // Boss and player on one spot give no direction; +x stands in and avoids a division by zero.
    if (ux * ux + uz * uz < 1e-6f) {
        ux = 1.0f;
        uz = 0.0f;
    }
    const float len = std::sqrt(ux * ux + uz * uz);
    ux /= len;
    uz /= len;
    // A player at x 10.5 running towards +x gets the cell at x 12, at foot height.
    return {floorInt(playerPos.x + 2.0f * ux), floorInt(playerPos.y), floorInt(playerPos.z + 2.0f * uz)};
}

int zuvovozFlankSign(const glm::vec3& toPlayer, const glm::vec3& facing)
{
    const float dl = toPlayer.x * toPlayer.x + toPlayer.z * toPlayer.z;
    const float fl = facing.x * facing.x + facing.z * facing.z;
    if (dl < 1e-6f || fl < 1e-6f)
        return 1;
    const float dx = toPlayer.x / std::sqrt(dl);
    const float dz = toPlayer.z / std::sqrt(dl);
    const float fx = facing.x / std::sqrt(fl);
    const float fz = facing.z / std::sqrt(fl);
    // The expression is the player's facing measured along the side vector (-d.z, d.x) of
    // tickZuvovozPhaseOne. The opposite sign sends the boss to the side the player looks away
    // from: with the player towards +x and facing +z the result is -1, the -z side.
    return fz * dx - fx * dz > 0.0f ? -1 : 1;
}

namespace {

// A cover, trap or pillar block from what the boss carries: cobblestone, else planks.
bool placeZuvovozBlock(EntityManager& mobs, Entity& e, const Player& player, const glm::ivec3& cell)
{
    const bool stone = zuvovozCarries(e, kZuvovozStone);
    if (!stone && !zuvovozCarries(e, kZuvovozPlanks))
        return false;
    const BlockId block = stone ? BlockId::Cobblestone : BlockId::Planks;
    // A refused cell costs neither a block nor the cooldown, so the caller can try another cell in
    // the same frame.
    if (!mobs.tryMobPlaceBlock(e, player, cell, block))
        return false;
    EntityManager::removeMobItem(e, stone ? kZuvovozStone : kZuvovozPlanks, 1);
    e.actionCd = 0.075f;
    return true;
}

} // namespace

// Nine pellets from the muzzle at the player's led eye point; the shells are not used up.
void EntityManager::fireZuvovozShotgun(Entity& e, const Player& player)
{
    // 3.0375 is 1.35 times the body scale of 2.25; a changed scale needs a new number here.
    glm::vec3 muzzle = e.pos + glm::vec3(0.0f, 3.0375f, 0.0f);
    if (zuvovozIsDriving(e.variant) && zuvovozCarSeat)
        muzzle = e.pos + (zuvovozCarSeat(e) - e.pos) * kZuvovozBodyScale + glm::vec3(0.0f, 0.27f, 0.0f);
    const glm::vec3 aim = zuvovozShotgunAim(muzzle, player.eyePos(), player.vel);
    const glm::vec3 to = aim - muzzle;
    if (glm::dot(to, to) < 0.001f)
        return;
    const glm::vec3 f = glm::normalize(to);
    glm::vec3 r(-f.z, 0.0f, f.x);
    // A vertical aim leaves no horizontal right vector; +x replaces it so that normalize never
    // gets a zero vector.
    r = glm::dot(r, r) < 0.001f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::normalize(r);
    const glm::vec3 u = glm::normalize(glm::cross(r, f));
    for (int i = 0; i < 9; ++i) {
        // Spreads each pellet by up to about 3.3 degrees sideways and 2.4 degrees up or down.
        const float a = (uniform() - 0.5f) * 0.115f;
        const float b = (uniform() - 0.5f) * 0.085f;
        const glm::vec3 w = glm::normalize(f + a * r + b * u);
        // The muzzle lies inside the enlarged body: the pellets pass out through it.
        spawnArrow(muzzle + 0.78f * w, 48.0f * w, 0, 5, e.mirroredAttackMultiplier, false, e.netId);
    }
    if (onMobSound)
        onMobSound(MobSound::Shot, e.type, e.pos);
}

// Steers the boss's pursuit car one step through the manager's zuvovozDriveCar hook.
void EntityManager::stepZuvovozCar(Entity& e, const Player& player, float dt)
{
    // Assuming at least 16 blocks per second keeps a standing car from aiming too far ahead: at 8
    // blocks the lead is 0.5 seconds.
    const glm::vec3 target = zuvovozPursuitPoint(e.pos, player.pos, player.vel, std::max(std::abs(e.carSpeed), 16.0f),
                                                 1.05f);
    const float heading = yawOf(target.x - e.pos.x, target.z - e.pos.z);
    // The car's physics winds yaw past whole turns; fmod keeps the sign of a negative sum.
    float diff = std::fmod(heading - e.yaw + 540.0f, 360.0f) - 180.0f;
    // Brings the turn back into half a circle either way. Heading 0 with yaw 730 gives -370 before
    // this step and -10 after it.
    if (diff < -180.0f)
        diff += 360.0f;
    EntityManager::ZuvovozCarInput in;
    // Steering is full from 38 degrees off and proportional below: 19 degrees gives half lock.
    // From 112 degrees the car reverses instead of circling round.
    in.steer = std::clamp(diff / 38.0f, -1.0f, 1.0f);
    in.forward = std::abs(diff) < 112.0f;
    in.reverse = !in.forward;
    in.handbrake = std::abs(diff) > 62.0f && std::abs(e.carSpeed) > 8.0f;
    in.boost = std::abs(diff) < 18.0f && detail::horizontalDistance(e.pos, player.pos) > 28.0f;
    // Without a hook no driving is done here and no crash is reported.
    const bool crashed = zuvovozDriveCar ? zuvovozDriveCar(e, in, dt) : false;
    const float yawRad = e.yaw / detail::kRadToDeg;
    // Built after the hook, so it follows the yaw and speed the hook left behind. Yaw 0 points
    // along +x.
    e.vel = glm::vec3(std::cos(yawRad) * e.carSpeed, 0.0f, std::sin(yawRad) * e.carSpeed);
    e.onGround = true;
    e.walkPhase += std::abs(e.carSpeed) * dt * 0.4f;
    if (crashed) {
        // One second exceeds the 0.75 stuck limit, and the zero timer forces a new decision next
        // frame: Breach, unless Pillar applies. Drive stays barred for five seconds.
        e.stuckTime = 1.0f;
        e.zuvovozDriveRetry = 5.0f;
        e.tacticTimer = 0.0f;
    }
}

// Mirrors the player's stats, picks a tactic when tacticTimer has run out, then acts on the
// current one. Between decisions the tactic is read back from variant. Each path returns true.
bool EntityManager::tickZuvovozPhaseOne(Entity& e, Player& player, float dt, bool playerTargetable, bool sees)
{
    const ItemId sword = strongestRegisteredSword();
    // The boss's clocks run down once a frame: here, or in the action step when
    // this frame runs it (which counts them itself).
    const float actionCdBefore = e.actionCd;
    const float craftCdBefore = e.craftCd;
    e.actionCd = std::max(e.actionCd - dt, 0.0f);
    e.craftCd = std::max(e.craftCd - dt, 0.0f);
    bool counted = true;
    // Puts back the cooldowns from before this frame's subtraction, so dt isn't taken off twice:
    // 0.5 lowered to 0.45 becomes 0.5 again before the step. The flag stops a second call from
    // overwriting cooldowns the first one set.
    const auto actionStep = [&] {
        if (counted) {
            e.actionCd = actionCdBefore;
            e.craftCd = craftCdBefore;
            counted = false;
        }
        return tickMobActions(e, player, dt, true);
    };
    if (!e.specialUsed) {
        e.equipMain = sword;
        for (const auto& [id, n] : zuvovozKit(sword))
            EntityManager::addMobItem(e, id, n);
        e.specialUsed = true;
    }
    const ZuvovozStats stats = mirrorZuvovozStats(player);
    e.zuvovozDriveRetry = std::max(e.zuvovozDriveRetry - dt, 0.0f);
    // Zero means nothing has been mirrored yet, so health is merely capped. Later a changed
    // maximum keeps the fraction: 30 of 40 becomes 15 of 20.
    if (e.mirroredMaxHealth <= 0.0f)
        e.health = std::min(e.health, stats.maxHealth);
    else if (std::abs(e.mirroredMaxHealth - stats.maxHealth) > 0.01f)
        e.health = stats.maxHealth * std::clamp(e.health / e.mirroredMaxHealth, 0.0f, 1.0f);
    e.mirroredMaxHealth = stats.maxHealth;
    e.mirroredAttackMultiplier = stats.attackMultiplier;
    e.mirroredMiningMultiplier = stats.miningMultiplier;
    e.mirroredDefensePoints = static_cast<uint32_t>(std::max(stats.defensePoints, 0));
    e.size = player.modeBodySize() * kZuvovozBodyScale;
    e.alert = 60.0f;
    e.angry = true;

    if (!playerTargetable) {
        // Writing the bare tactic also clears the driving and cover bits.
        e.variant = static_cast<uint8_t>(T::Flank);
        e.wishDir = packIdleWish(e, 0.35f * stats.sprintSpeed, dt);
        e.tacticClock = 0.0f;
        return true;
    }

    const glm::vec3 toPlayer(player.pos.x - e.pos.x, 0.0f, player.pos.z - e.pos.z);
    const float dist = horizontalLength(toPlayer);
    // A zero direction when the two nearly coincide avoids dividing by zero.
    const glm::vec3 d = dist > 0.01f ? toPlayer / dist : glm::vec3(0.0f);
    // Counts the player's movement alone: positive towards the boss, negative when fleeing.
    const float closing = -glm::dot(glm::vec3(player.vel.x, 0.0f, player.vel.z), d);
    const float heightDiff = player.pos.y - e.pos.y;
    // Seconds since the player was last seen, fed to the choice as unseenTime.
    e.tacticClock = sees ? 0.0f : e.tacticClock + dt;
    const bool hasBlocks = zuvovozCarries(e, kZuvovozStone) || zuvovozCarries(e, kZuvovozPlanks);

    T tactic = static_cast<T>(e.variant & kZuvovozTacticBits);
    if (e.tacticTimer <= 0.0f) {
        ZuvovozSituation s;
        s.distance = dist;
        s.heightDiff = heightDiff;
        s.playerSpeed = horizontalLength(player.vel);
        s.bossSpeed = stats.sprintSpeed;
        s.healthFraction = e.health / std::max(stats.maxHealth, 1.0f);
        s.seesPlayer = sees;
        s.stuck = e.stuckTime > 0.75f;
        s.hasBlocks = hasBlocks;
        s.lastTactic = static_cast<uint8_t>(e.variant & kZuvovozTacticBits);
        s.closingSpeed = closing;
        s.playerHealthFraction = player.health / std::max(player.maxHealth, 1.0f);
        s.playerAirborne = !player.onGround && !player.flying;
        s.unseenTime = e.tacticClock;
        s.driveReady = e.zuvovozDriveRetry <= 0.0f;
        s.bodyScale = kZuvovozBodyScale;
        tactic = chooseZuvovozTactic(s);
        // Leaving the car must stop it, or its speed would carry over to the boss on foot.
        if (zuvovozIsDriving(e.variant) && tactic != T::Drive) {
            e.carSpeed = 0.0f;
            e.vel = glm::vec3(0.0f);
        }
        // Drops the flag bits; the Drive branch below sets its own again.
        e.variant = static_cast<uint8_t>(tactic);
        // The side survives repeated Flank decisions, so the boss doesn't swap sides at each one.
        // Another tactic clears it for a fresh pick.
        if (tactic != T::Flank)
            e.flankSign = 0;
        e.tacticTimer = zuvovozTacticTime(tactic);
    }

    if (tactic != T::Drive) {
        // Mining already under way goes on first and may take the whole frame.
        if (e.isMining && actionStep())
            return true;
        if (dist > 0.01f)
            e.yaw = yawOf(d.x, d.z);
    }
    glm::vec3 front = player.camera.front();
    front.y = 0.0f;
    // True when the player looks within about 57 degrees of the boss. A vertical look has no
    // horizontal part and is tested first, before normalize.
    const bool faced = glm::dot(front, front) > 0.0001f && -glm::dot(glm::normalize(front), d) > 0.55f;
    const glm::vec3 side(-d.z, 0.0f, d.x);

    if (tactic == T::Drive) {
        e.variant = kZuvovozDriving | static_cast<uint8_t>(T::Drive);
        e.equipMain = items::Shotgun;
        stepZuvovozCar(e, player, dt);
        T leaveFor = T::Shotgun;
        // Uses the distance from before the car moved. The boss stays in from 10.5 blocks, or from
        // 7.5 if the player flees: at 9 blocks and sprint speed 5.94, fleeing at 2 is enough,
        // standing still isn't.
        if (heightDiff > 3.2f && dist < 18.0f) {
            leaveFor = T::Pillar;
        } else if (dist >= 7.5f && (dist >= 10.5f || closing < -0.28f * stats.sprintSpeed)) {
            if (dist < 27.0f && sees && e.shootCd <= 0.0f) {
                fireZuvovozShotgun(e, player);
                e.shootCd = 1.05f;
            }
            return true;
        }
        // The zero timer brings a new choice next frame, so leaveFor serves as its last tactic and
        // gives Shotgun or Pillar the wider holding range.
        e.variant = static_cast<uint8_t>(leaveFor);
        e.carSpeed = 0.0f;
        e.vel = glm::vec3(0.0f);
        e.tacticTimer = 0.0f;
        return true;
    }

    switch (tactic) {
    case T::Trap:
        if (e.actionCd <= 0.0f) {
            const glm::ivec3 c = zuvovozEscapeBlock(player.pos, player.vel, d);
            const glm::ivec3 shifted = c + glm::ivec3(d.z > 0.0f ? 1 : -1, 0, 0);
            // Tries the escape cell, the one above, then the same pair one block aside, stopping
            // at the first success, so one block at most is placed.
            bool placed = placeZuvovozBlock(*this, e, player, c) ||
                          placeZuvovozBlock(*this, e, player, c + glm::ivec3(0, 1, 0)) ||
                          placeZuvovozBlock(*this, e, player, shifted) ||
                          placeZuvovozBlock(*this, e, player, shifted + glm::ivec3(0, 1, 0));
            if (!placed) {
                static constexpr int kRing[8][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
                // A random start varies the ring, and wrapping with 7 visits each cell at most
                // once. Odd entries lie one block above the feet.
                const uint32_t r = rng() & 7u;
                const glm::ivec3 base(floorInt(player.pos.x), floorInt(player.pos.y), floorInt(player.pos.z));
                for (uint32_t k = 0; k < 8 && !placed; ++k) {
                    const uint32_t j = (r + k) & 7u;
                    placed = placeZuvovozBlock(
                        *this, e, player, base + glm::ivec3(kRing[j][0], static_cast<int>((r + k) & 1u), kRing[j][1]));
                }
            }
        }
        // Trap also moves and shoots as Shotgun does; the test below keeps it from placing a
        // second block.
        [[fallthrough]];
    case T::Shotgun:
    case T::Cover: {
        // Cover tries whenever the cooldown allows, Shotgun with a 3.5% chance per frame.
        if (tactic != T::Trap && e.actionCd <= 0.0f && (tactic == T::Cover || uniform() < 0.035f)) {
            placeZuvovozBlock(*this, e, player,
                              {floorInt(e.pos.x + 2.7f * d.x), floorInt(e.pos.y), floorInt(e.pos.z + 2.7f * d.z)});
            // Records the attempt, whether or not a block was placed.
            e.variant |= kZuvovozCoverTried;
        }
        e.equipMain = items::Shotgun;
        if (tactic == T::Cover) {
            e.variant |= kZuvovozCoverTried;
            // Backs away, with more sidestep and speed while the player is looking.
            const glm::vec3 wish = -d + (faced ? 0.55f : 0.15f) * side;
            e.wishDir = smartGroundWish(e, wish, stats.sprintSpeed * (faced ? 0.62f : 0.45f));
        } else {
            // Gives ground within 7 blocks or when the player approaches faster than 1 block per
            // second; otherwise it advances at a slant.
            const glm::vec3 wish = dist < 7.0f || closing > 1.0f ? -d + (faced ? 1.0f : 0.7f) * side : d + 0.35f * side;
            e.wishDir = smartGroundWish(e, wish, 0.88f * stats.sprintSpeed);
        }
        break;
    }
    case T::Flank: {
        // Blocked for 0.55 seconds, the boss tries the other side. That comes before the 0.75
        // limit for Breach, and the reset gives the new side its own time.
        if (e.flankSign == 0 || e.stuckTime > 0.55f) {
            const bool flip = e.flankSign != 0 && e.stuckTime > 0.55f;
            e.flankSign = static_cast<int8_t>(flip ? -e.flankSign : zuvovozFlankSign(d, front));
            e.stuckTime = 0.0f;
        }
        // Aims beside the player and 2.4 blocks nearer the boss, swinging wider when watched.
        const glm::vec3 point =
            player.pos - 2.4f * d + static_cast<float>(e.flankSign) * (faced ? 7.5f : 5.5f) * side;
        e.tacticPos = point;
        e.wishDir = pathFollowWish(e, point, stats.sprintSpeed, dt, 0.35f);
        break;
    }
    case T::Breach:
        e.equipMain = items::DiamondPickaxe;
        e.wishDir = pathFollowWish(e, player.pos, stats.sprintSpeed, dt, 0.25f);
        if (actionStep())
            return true;
        break;
    case T::Pillar:
    case T::Sword:
    default: {
        if (tactic == T::Pillar && e.actionCd <= 0.0f && e.onGround) {
            // The jump makes room for the block under the feet; max keeps a faster rise. From y
            // 64.0 the 0.15 offset picks cell 63.
            e.vel.y = std::max(e.vel.y, 8.4f);
            placeZuvovozBlock(*this, e, player, {floorInt(e.pos.x), floorInt(e.pos.y - 0.15f), floorInt(e.pos.z)});
        }
        e.equipMain = sword;
        const glm::vec3 lead = zuvovozPursuitPoint(e.pos, player.pos, player.vel, stats.sprintSpeed, 0.35f);
        // Stops at 2.8125 blocks, inside the 3.7125 sword reach below. That reach is measured in
        // three dimensions, so height counts too.
        e.wishDir = dist > 2.8125f ? pathFollowWish(e, lead, stats.sprintSpeed, dt, 0.1f) : glm::vec3(0.0f);
        if (tactic == T::Sword) {
            if (sees && glm::length(player.pos - e.pos) < 3.7125f && e.attackCooldown <= 0.0f) {
                if (onPlayerHurt)
                    onPlayerHurt(ItemRegistry::get(sword).attackDamage * stats.attackMultiplier, e.pos);
                e.attackCooldown = 0.62f;
            }
            // Sword ends here and skips the crafting step.
            return true;
        }
        break;
    }
    }

    if (tactic == T::Shotgun || tactic == T::Flank || tactic == T::Cover || tactic == T::Trap) {
        // Closer than 3.2 blocks these tactics hold fire. Drive has its own shot above.
        if (dist > 3.2f && dist < 42.0f && sees && e.shootCd <= 0.0f) {
            fireZuvovozShotgun(e, player);
            e.shootCd = tactic == T::Cover ? 1.3f : 0.92f;
        }
    }
    // At most one crafting attempt per second, for tactics that haven't returned earlier.
    if (e.craftCd <= 0.0f) {
        EntityManager::tryMobCrafting(e, false);
        e.craftCd = 1.0f;
    }
    return true;
}

} // namespace tevak2
