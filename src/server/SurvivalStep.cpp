/*
 * Advances the player's breath, burning, timed effects and hunger warnings by one step, and
 * settles what a death costs. The functions keep no state of their own: clocks and last warning
 * times come in by reference, so the caller must hold them between steps. Poisoned air, radiation
 * and the rabbit curse only add an effect to the player; the harm comes when tickEffects runs. In
 * the same way the fire curse only raises burnTime, which burnStep turns into damage.
 */
#include "server/SurvivalStep.h"

#include "block/ItemIds.h"
#include "entity/ActiveEffect.h"
#include "entity/Player.h"
#include "player/Survival.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "level/LevelData.h"
#include "world/dynamics/Burning.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kRabbitPeriod = 18.0f;
constexpr double kStarvingWarningInterval = 30.0;

bool survivalLike(const Player& p)
{
    return gmSurvivalRules(p.mode);
}

void say(const EffectEnv& env, const std::string& line)
{
    if (env.say)
        env.say(line);
}

// Every period seconds of the effect's own clock; true when one came due.
bool due(ActiveEffect& e, float period)
{
    // At most one period is paid per call and the rest is kept: a clock of 1.6 with a period of
    // 1.5 returns true and leaves 0.1. After a long frame the backlog is paid over the following
    // steps.
    if (e.tickClock < period)
        return false;
    e.tickClock -= period;
    return true;
}

void thunderCurse(float dt, EffectClocks& clocks, const EffectEnv& env)
{
    clocks.thunderInterval -= dt;
    if (clocks.thunderInterval > 0.0f)
        return;
    clocks.thunderFlash = 0.5f;
    clocks.thunderInterval = 2.0f;
    // Without a generator the interval stays at the 2 seconds set above; with one, the next strike
    // comes 2 to 5 seconds later.
    if (env.random != nullptr)
        clocks.thunderInterval = std::uniform_real_distribution<float>(2.0f, 5.0f)(*env.random);
    clocks.screenFlicker = std::max(clocks.screenFlicker, 0.22f);
}

// Two hearts of the maximum fade with every period; the last takes the player.
void rabbitCurse(Player& p, ActiveEffect& e, EffectClocks& clocks, const EffectEnv& env)
{
    // Refilled at each tick, so the removal in tickEffects never finds this curse expired.
    e.timeLeft = 1e9f;
    // due comes first so that the clock is also spent in modes without survival rules; otherwise
    // the saved periods would strike one after another once the mode changed.
    if (!due(e, kRabbitPeriod) || !survivalLike(p))
        return;
    p.maxHealthPenalty += 2.0f;
    p.applyStatBonuses();
    // The clamp must follow applyStatBonuses, so that health is held to the maximum as it stands
    // after the new penalty.
    p.health = std::min(p.health, p.maxHealth);
    clocks.hurtFlash = 0.45f;
    if (p.maxHealth <= 0.0f) {
        p.health = 0.0f;
        say(env, "[RABBIT CURSE] Your last heart is gone.");
    }
}

void tickEffect(Player& p, ActiveEffect& e, float dt, EffectClocks& clocks, const EffectEnv& env)
{
    // Amplifiers count from 0, so amplifier 0 acts with strength 1.
    const float strength = static_cast<float>(e.amplifier + 1);
    switch (e.type) {
    case EffectType::Cancer:
        if (due(e, 1.5f) && survivalLike(p)) {
            Survival::damage(p, strength);
            clocks.hurtFlash = 0.35f;
        }
        break;
    case EffectType::Poison:
    case EffectType::MazePoison:
        if (due(e, 1.5f) && survivalLike(p)) {
            const float floor = e.type == EffectType::Poison ? 1.0f : 0.0f;
            const float before = p.health;
            // Poison stops at 1 health while maze poison can kill. The inner min keeps the floor
            // from healing: at strength 2, health 1.5 drops to 1, but health 0.5 stays 0.5.
            p.health = std::max(p.health - strength, std::min(p.health, floor));
            if (p.health < before)
                p.lastHarm = HarmKind::Other;
        }
        break;
    case EffectType::Regen:
        if (due(e, 2.0f) && !env.healingBlocked)
            p.health = std::min(p.health + strength, p.maxHealth);
        break;
    case EffectType::DungeonThunder: thunderCurse(dt, clocks, env); break;
    case EffectType::DungeonShiny:
        // The clock keeps growing in the dark, so stepping into full sky light after a second or
        // more hurts at once. It is then zeroed rather than reduced by a period, or the stored
        // time would hurt on every following step.
        if (e.tickClock >= 1.0f && env.skyAtEye >= 15) {
            e.tickClock = 0.0f;
            if (survivalLike(p))
                Survival::damage(p, 2.0f);
        }
        break;
    case EffectType::DungeonIce:
        if (due(e, 1.0f) && survivalLike(p))
            Survival::damage(p, 2.0f);
        break;
    case EffectType::DungeonFire: p.burnTime = std::max(p.burnTime, 1.0f); break;
    case EffectType::RabbitCurse: rabbitCurse(p, e, clocks, env); break;
    default: break;
    }
}

float easeBlend(float blend, bool on, float dt)
{
    const float goal = on ? 1.0f : 0.0f;
    // The step moves a share of the remaining distance, a quarter at dt 0.1. The cap at 1 keeps a
    // dt above 0.4 from overshooting the goal.
    return blend + (goal - blend) * std::min(2.5f * dt, 1.0f);
}

} // namespace

bool tickAir(Player& p, bool airTaken, float dt, float& drowning)
{
    if (!airTaken || !survivalLike(p)) {
        p.air = std::min(p.air + 5.0f * dt, p.maxAir);
        drowning = 0.0f;
        return false;
    }
    // The step that empties the air goes on to count its dt as drowning time.
    p.air = std::max(p.air - dt, 0.0f);
    if (p.air > 0.0f)
        return false;
    drowning += dt;
    if (drowning < 1.0f)
        return false;
    drowning = 0.0f;
    Survival::damage(p, 2.0f, HarmKind::Drowning);
    return true;
}

void tickEffects(Player& p, float dt, EffectClocks& clocks, const EffectEnv& env)
{
    clocks.thunderFlash = std::max(clocks.thunderFlash - dt, 0.0f);
    // The time is lowered before the effect acts and expired effects are erased after the loop, so
    // an effect still acts on its last step and the rabbit curse can refill its time. Code called
    // from here must not add to or remove from p.effects, which would invalidate the iteration.
    for (ActiveEffect& e : p.effects) {
        e.timeLeft -= dt;
        e.tickClock += dt;
        tickEffect(p, e, dt, clocks, env);
    }
    std::erase_if(p.effects, [](const ActiveEffect& e) { return e.timeLeft <= 0.0f; });
    // Without the curse its clocks return to their start, so a new one first strikes after 2
    // seconds.
    if (!p.hasEffect(EffectType::DungeonThunder)) {
        clocks.thunderFlash = 0.0f;
        clocks.thunderInterval = 2.0f;
    }
    p.moonCurseBlend = easeBlend(p.moonCurseBlend, p.hasEffect(EffectType::DungeonMoon), dt);
    p.sunCurseBlend = easeBlend(p.sunCurseBlend, p.hasEffect(EffectType::DungeonSun), dt);
}

void tickEffects(Player& p, float dt, float& hurtFlash)
{
    // Only hurtFlash is carried in and out; the other clocks start from their defaults at each
    // call.
    EffectClocks clocks;
    clocks.hurtFlash = hurtFlash;
    tickEffects(p, dt, clocks, EffectEnv{});
    hurtFlash = clocks.hurtFlash;
}

int burnStep(Player& p, const BurnEnv& env, float dt, float& burnTick)
{
    if (env.sunChestplate) {
        p.burnTime = 0.0f;
    } else {
        if (env.fireAtBody)
            p.burnTime = std::max(p.burnTime, 4.0f);
        if (env.lavaAtBody)
            p.burnTime = std::max(p.burnTime, 8.0f);
    }
    // Burning runs before the mode check, so the fire also burns down for players who take no
    // damage from it.
    const int ticks = tickBurning(p.burnTime, burnTick, dt, env.inWater, env.inRain);
    if (ticks <= 0 || !survivalLike(p))
        return 0;
    // Lava outranks fire when both touch the body; Burning is left for flames carried away from
    // their source.
    const HarmKind cause = env.lavaAtBody ? HarmKind::Lava : env.fireAtBody ? HarmKind::Fire : HarmKind::Burning;
    for (int i = 0; i < ticks; ++i)
        Survival::damage(p, 2.0f, cause);
    return ticks;
}

void radiationStep(Player& p, const Inventory& inventory)
{
    if (survivalLike(p) && inventory.count(items::NuclearWaste) > 0)
        p.addEffect(EffectType::Cancer, 8.0f, 0);
}

void dungeonAirStep(Player& p, double now, double& lastWarning, const std::function<void(const std::string&)>& say)
{
    if (!survivalLike(p) || p.pos.y <= 70.0f)
        return;
    p.addEffect(EffectType::MazePoison, 3.0f, 0);
    // The poison is renewed on every step above the height; this limit holds back only the
    // message.
    if (now - lastWarning < 10.0)
        return;
    lastWarning = now;
    if (say)
        say("[DUNGEON] The air above the maze walls is poisonous. Stay inside the corridors.");
}

void starvingStep(const Player& p, double now, double& lastWarning, const std::function<void(const std::string&)>& say)
{
    const bool starving = survivalLike(p) && p.difficulty != Difficulty::Peaceful && p.hunger <= 0.0f &&
                          p.health > Survival::starvationFloor(p.difficulty);
    if (!starving) {
        // Only food clears the clock. If the spell pauses because health reached the starvation
        // floor, the 30 seconds keep running and a small recovery does not repeat the line early.
        if (p.hunger > 0.0f)
            lastWarning = -1e9;
        return;
    }
    if (now - lastWarning < kStarvingWarningInterval)
        return;
    lastWarning = now;
    if (say)
        say("[HEALTH] You are starving and losing health. Eat something.");
}

void secondAirStep(Player& p, const Inventory& inventory, bool sheltered, double now, double& lastWarning,
                   const std::function<void(const std::string&)>& say)
{
    if (!survivalLike(p) || sheltered || inventory.armor(0).id == items::SpaceHelmet)
        return;
    p.addEffect(EffectType::Poison, 4.0f, 0);
    if (now - lastWarning < 10.0)
        return;
    lastWarning = now;
    if (say)
        say("[THE SECOND] The air is poisonous. Equip a Space Helmet or find a glass shelter bubble.");
}

bool rabbitCurseStep(Player& p, bool fires, float& hurtFlash, const std::function<void(const std::string&)>& say)
{
    if (!fires)
        return false;
    p.addEffect(EffectType::RabbitCurse, 1e9f, 0);
    hurtFlash = 0.5f;
    if (say)
        say("[RABBIT CURSE] The blood soaks in. Your hearts will fade one by one until you die.");
    return true;
}

void recordDeath(LevelData& level, DimId dim, const glm::vec3& pos)
{
    level.lastDeathValid = true;
    level.lastDeathDim = static_cast<int32_t>(dim);
    level.lastDeathX = pos.x;
    level.lastDeathY = pos.y;
    level.lastDeathZ = pos.z;
}

bool heavyImpact(const Player& p, float healthBeforeFrame, int physicsMode)
{
    // A drop from 20 to 14 counts; a fatal one does not, since health must still be above 0.
    return physicsMode != 0 && p.health > 0.0f && healthBeforeFrame - p.health >= 6.0f;
}

DeathOutcome settleDeath(Player& p, Inventory& inventory, DimId dim, bool fellOut, bool keepItemsOnDeath)
{
    DeathOutcome o;
    if (gmIsSol(p.mode)) {
        // Raising lives to at least 1 first keeps the result from going negative: 3 becomes 2,
        // while 1, 0 or less becomes 0 and forfeits the world.
        p.solLives = std::max(p.solLives, 1) - 1;
        o.solLifeLost = true;
        if (p.solLives > 0) {
            o.lines.push_back("[SOL] Life lost. " + std::to_string(p.solLives) + " remaining.");
        } else {
            o.forfeit = true;
            o.lines.push_back("[SOL] No lives left. This world is forfeit.");
        }
        // Sol modes return here, so a fall into the void costs a life but leaves the inventory
        // untouched.
        return o;
    }
    if (fellOut && dim != DimId::Dungeon && dim != DimId::Crucible && !keepItemsOnDeath) {
        inventory.clearAll();
        inventory.selected = 0;
        o.inventoryLost = true;
        o.lines.push_back("[VOID] Everything you carried fell with you.");
    }
    return o;
}

float stepInterval(bool sprinting)
{
    return sprinting ? 0.255f : 0.34f;
}

float swimInterval(float speed)
{
    // Faster swimming shortens the interval: 0.64 at rest, 0.5 at speed 4, and 0.34 from about 8.6
    // upwards.
    return std::clamp(0.64f - 0.035f * speed, 0.34f, 0.64f);
}

float swimVolume(float speed)
{
    // Volume rises from 0.28 at rest to its cap of 0.46 at speed 10.
    return std::clamp(0.28f + 0.018f * speed, 0.28f, 0.46f);
}

} // namespace tevak2
