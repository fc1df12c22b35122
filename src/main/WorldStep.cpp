/*
 * Advances the world by one pass and prepares its view. worldStep streams chunks, ticks the active
 * dimension's fluids and, while the game is being played, runs the player's rules in
 * simulatePlayer. Those rules share the frame state: damage sets the hurt flash, the flash narrows
 * the field of view, and voidAndDeath comes last to act on the health the earlier steps left.
 * frameSky and renderWorldView then turn the same frame state into sky parameters and a drawn
 * view.
 */
#include "main/WorldStep.h"

#include "block/BlockRegistry.h"
#include "game/Achievements.h"
#include "main/SessionGlue.h"
#include "main/Startup.h"
#include "main/Streaming.h"
#include "player/Survival.h"
#include "util/FrameProfiler.h"
#include "world/Dimension.h"
#include "world/Fluid.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

bool survivalLike(const Player& p)
{
    return gmSurvivalRules(p.mode);
}

// The active dimension's fluids tick once per simulation sub-step, each tick with
// a share of the budget and the world time of its place in the frame.
void tickFluids(Session& s, Dimension& d)
{
    // A joined client does not simulate fluids itself.
    if (s.frame.client)
        return;
    ProfScope zone(FrameProfiler::FluidStep);
    const WorldClock::Step& step = s.frame.clockStep;
    // At least one tick runs, even in a frame without a simulation sub-step.
    const int32_t n = std::max(step.subSteps, 1);
    // Frames longer than 1/45 s get half the budget. Up to four sub-steps each receive it in full;
    // beyond that it is shared, so 8 sub-steps get 4/8 each and the frame's total stays at four
    // budgets.
    float budget = s.frame.frameDelta > 1.0 / 45.0 ? 1.0f : 2.0f;
    if (n >= 2)
        budget *= static_cast<float>(std::min(n, 4)) / static_cast<float>(n);
    for (int32_t i = 1; i <= n; ++i) {
        // Sub-steps are spaced evenly over the frame: going from 10 to 11 in two sub-steps ticks
        // at 10.5 and 11.
        double t = step.subSteps > 0
                       ? step.previousWorldTime + i * (step.worldTime - step.previousWorldTime) / step.subSteps
                       : step.worldTime;
        t -= step.offset;
        // In these modes time comes from the frame count at 60 per second, so it does not depend
        // on how fast the frames really run.
        if (s.args.portalCurrentScene || s.args.portalWater || s.args.fluidStress)
            t = s.frame.frameCounter / 60.0;
        d.fluid->tick(t, budget);
    }
}

// The hurt flash fades, the field of view and the eye height ease towards their
// goals, and the camera follows the body.
void smoothCamera(Session& s)
{
    Player& p = s.player;
    const float dt = s.frame.stepLength;
    s.frame.hurtFlash = std::max(s.frame.hurtFlash - dt, 0.0f);
    p.hurtTime = std::max(p.hurtTime - dt, 0.0f);
    // The factors multiply: sprinting while flying gives 1.12 * 1.12 = 1.2544 times the chosen
    // field of view.
    float factor = p.sprinting ? 1.12f : 1.0f;
    if (p.flying && p.sprinting)
        factor *= 1.12f;
    if (p.vel.y < -14.0f && !p.onGround)
        factor *= 1.06f;
    if (p.inLiquid)
        factor *= 0.93f;
    // The flash narrows the view in proportion to what is left of it: at 0.4 the factor is 1 -
    // 0.12 * 0.4 / 0.45, about 0.89.
    if (s.frame.hurtFlash > 0.0f)
        factor *= 1.0f - 0.12f * (s.frame.hurtFlash / 0.45f);
    // The share of the remaining gap closed in this step, 0.2 at 1/60 s. The cap at 1 makes a long
    // step land on the goal instead of overshooting it.
    const float ease = std::min(12.0f * dt, 1.0f);
    p.camera.fovDeg += (s.settings.fov * factor - p.camera.fovDeg) * ease;
    p.eyeHeight += (p.modeEyeHeight(p.sneaking) - p.eyeHeight) * ease;
    p.syncCamera();
}

// Air at the eye: a liquid that takes breath empties it, and drowning hurts.
void breathe(Session& s, Dimension& d)
{
    const glm::vec3 eye = s.player.eyePos();
    const BlockId atEye = d.world.getBlock(static_cast<int>(std::floor(eye.x)), static_cast<int>(std::floor(eye.y)),
                                           static_cast<int>(std::floor(eye.z)));
    const bool taken = BlockRegistry::get(atEye).liquid && Survival::liquidConsumesAir(d.id, atEye);
    if (tickAir(s.player, taken, s.frame.stepLength, s.frame.drowning)) {
        s.frame.hurtFlash = 0.4f;
        s.audio.play(SoundId::Hurt, 0.7f);
    }
}

void audioFeed(Session& s)
{
    const Camera& cam = s.player.camera;
    s.audio.setListener(s.player.eyePos(), cam.front(), cam.right());
    // Compares with the health at the start of the frame, so it reacts to the net loss, whatever
    // caused it. The small margin ignores rounding noise.
    if (s.player.health < s.frame.healthBeforeFrame - 0.001f)
        s.audio.play(SoundId::DamageTick, 0.72f);
}

// Below the world: a survival-like player dies; the death screen follows.
void voidAndDeath(Session& s, Dimension& d)
{
    Player& p = s.player;
    s.frame.fellOut = false;
    if (d.id != DimId::Second && survivalLike(p) && p.pos.y < -64.0f && p.health > 0.0f) {
        p.health = 0.0f;
        s.frame.fellOut = true;
    }
    if (p.health > 0.0f || !survivalLike(p))
        return;
    // Lives, forfeits, the chambers' checkpoint and the inventory lost to the void
    // land with the game session.
    s.audio.play(SoundId::Hurt, 1.0f);
    unlockAchievement(13);
    // Leaving Playing stops worldStep from simulating the player, so the death sound and the
    // achievement are not repeated on the next pass.
    s.frame.gameState = GameState::Dead;
    s.window->setCursorCaptured(false);
}

void simulatePlayer(Session& s, Dimension& d)
{
    const bool wasInWater = s.player.inLiquid;
    smoothCamera(s);
    if (!wasInWater && s.player.inLiquid)
        s.audio.play(SoundId::Splash, 0.62f);
    // Air neither drains nor refills in this dimension, because tickAir is not reached.
    if (d.id != DimId::Fractal)
        breathe(s, d);
    // Runs before audioFeed and voidAndDeath so that effect damage is heard, and can kill, in the
    // same pass.
    tickEffects(s.player, s.frame.stepLength, s.frame.hurtFlash);
    audioFeed(s);
    s.frame.graceTimer = std::max(s.frame.graceTimer - s.frame.stepLength, 0.0f);
    updateActiveWorld(s, s.frame.now, s.frame.stepLength, s.frame.graceTimer);
    if (s.frame.activeDim != s.frame.previousDim)
        s.audio.play(SoundId::PortalWhoosh, 0.85f);
    // Updated after the comparison, so one change of dimension sounds once.
    s.frame.previousDim = s.frame.activeDim;
    voidAndDeath(s, d);
}

} // namespace

// Air drains at 1 per second and refills at 5. Once it is empty, drowning gathers time and each
// full second costs 2 health; the result is true just on the step that hurts. Leaving the liquid
// resets that timer, as do game modes without survival rules.
bool tickAir(Player& p, bool airTaken, float dt, float& drowning)
{
    if (!airTaken || !survivalLike(p)) {
        p.air = std::min(p.air + 5.0f * dt, p.maxAir);
        drowning = 0.0f;
        return false;
    }
    p.air = std::max(p.air - dt, 0.0f);
    if (p.air > 0.0f)
        return false;
    drowning += dt;
    if (drowning < 1.0f)
        return false;
    // Time beyond the second is dropped here, whereas effect pulses carry their remainder over.
    drowning = 0.0f;
    Survival::damage(p, 2.0f);
    return true;
}

void tickEffects(Player& p, float dt, float& hurtFlash)
{
    for (ActiveEffect& e : p.effects) {
        e.timeLeft -= dt;
        e.pulse += dt;
        const float strength = static_cast<float>(e.amplifier + 1);
        switch (e.type) {
        case EffectType::Cancer:
            // Subtracting the period keeps the remainder, so 1.6 leaves 0.1 and the average rate
            // holds at uneven step lengths. At most one pulse fires per call.
            if (e.pulse >= 1.5f) {
                e.pulse -= 1.5f;
                if (survivalLike(p)) {
                    Survival::damage(p, strength);
                    hurtFlash = 0.35f;
                }
            }
            break;
        case EffectType::Poison:
        case EffectType::MazePoison:
            if (e.pulse >= 1.5f) {
                e.pulse -= 1.5f;
                if (survivalLike(p)) {
                    const float floor = e.type == EffectType::Poison ? 1.0f : 0.0f;
                    // Poison stops at 1 health while MazePoison can reach 0. The inner minimum
                    // keeps the floor from healing: 1.5 health at strength 2 ends at 1, but 0.5
                    // stays 0.5.
                    p.health = std::max(p.health - strength, std::min(p.health, floor));
                }
            }
            break;
        case EffectType::Regen:
            if (e.pulse >= 2.0f) {
                e.pulse -= 2.0f;
                p.health = std::min(p.health + strength, p.maxHealth);
            }
            break;
        case EffectType::DungeonIce:
            if (e.pulse >= 1.0f) {
                e.pulse -= 1.0f;
                if (survivalLike(p))
                    Survival::damage(p, 2.0f);
            }
            break;
        default: break;
        }
    }
    // Expired effects go after the loop, which keeps its iteration valid and lets an effect
    // deliver a pulse that falls due on its last step.
    std::erase_if(p.effects, [](const ActiveEffect& e) { return e.timeLeft <= 0.0f; });
}

void worldStep(Session& s)
{
    ProfScope zone(FrameProfiler::WorldStep);
    streamDimensions(s);
    Dimension* d = activeDimension(s);
    if (d == nullptr)
        return;
    tickFluids(s, *d);
    // Streaming and fluids carry on in other game states; just the player's rules pause.
    if (s.frame.gameState == GameState::Playing)
        simulatePlayer(s, *d);
}

SkyParams frameSky(Session& s)
{
    const Dimension* d = activeDimension(s);
    SkyParams sky = dimSky(d != nullptr ? d->id : DimId::Overworld, SkyParams{});
    sky.fancySky = s.settings.fancySky ? 1.0f : 0.0f;
    const bool clouds = d != nullptr && (d->id == DimId::Overworld || d->id == DimId::RevavAri);
    // Clouds need both the setting and one of the two dimensions above; otherwise the amount is
    // forced to 0.
    sky.cloudAmt = s.settings.clouds && clouds ? sky.cloudAmt : 0.0f;
    sky.rain = s.weather.rainIntensity;
    return sky;
}

void renderWorldView(Session& s)
{
    WorldPassContext& c = s.worldPassContext;
    c.gameClock = s.frame.now;
    c.frameDt = s.frame.stepLength;
    c.camera.inGame = s.frame.gameState == GameState::Playing;
    // The post-effect target waits for its resolve; until then the view goes straight to the back buffer.
    s.frame.postTarget = false;
    (*s.worldPass)(frameSky(s), {});
}

} // namespace tevak2
