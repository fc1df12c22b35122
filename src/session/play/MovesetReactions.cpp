/*
 * Turns the player controller's action, hit, rank, speed and shot callbacks into sounds, bursts,
 * camera shakes and area blows. Small tables map an action or shot kind to a cue, and the play,
 * play3D and burst helpers pass a cue on only when its sink is set. installMovesetHooks moves the
 * effects into shared storage that the callbacks capture, so a sink has to be set before that
 * call. movesetEffects fills the audio, particle and entity sinks and leaves the others empty for
 * its caller.
 */
#include "session/play/MovesetReactions.h"

#include "audio/AudioManager.h"
#include "entity/Entity.h"
#include "game/UltraParry.h"
#include "game/progression/Achievements.h"
#include "player/PlayerController.h"
#include "render/ParticleSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>

namespace tevak2 {

namespace {

// A volume of 0 marks silence: play drops such a cue, so the sound stored beside it has no effect.
struct Cue {
    SoundId sound;
    float volume;
};

// The jump-like cue of a Sol action; volume 0 for a silent one.
Cue solActionCue(SolAction a)
{
    switch (a) {
    case SolAction::Jump: return {SoundId::SolJump, 0.55f};
    case SolAction::DoubleJump: return {SoundId::SolJump, 0.7f};
    case SolAction::TripleJump: return {SoundId::SolJump, 0.95f};
    case SolAction::LongJump: return {SoundId::SolJump, 0.85f};
    case SolAction::Backflip:
    case SolAction::SideFlip: return {SoundId::SolJump, 0.8f};
    case SolAction::Dive: return {SoundId::SolJump, 0.45f};
    case SolAction::PoundSpin: return {SoundId::SolJump, 0.4f};
    case SolAction::WallKick: return {SoundId::SolJump, 0.65f};
    case SolAction::Punch1:
    case SolAction::Punch2:
    case SolAction::Kick: return {SoundId::SolPunch, 0.32f};
    // Actions without a case stay silent here. PoundFall is one of them: its sound comes from
    // solHit when the pound connects.
    default: return {SoundId::SolJump, 0.0f};
    }
}

Cue ultraActionCue(UltraAction a)
{
    switch (a) {
    case UltraAction::Dash: return {SoundId::SolJump, 0.4f};
    case UltraAction::Jump:
    case UltraAction::WallJump: return {SoundId::SolJump, 0.62f};
    case UltraAction::Slam: return {SoundId::SolJump, 0.38f};
    case UltraAction::Whiplash: return {SoundId::SolJump, 0.5f};
    case UltraAction::Punch: return {SoundId::SolPunch, 0.3f};
    case UltraAction::Parry: return {SoundId::SolPunch, 0.85f};
    default: return {SoundId::SolJump, 0.0f};
    }
}

} // namespace

// Red, green and blue from 0 to 1. Kinds without a case, such as Revolver and Shotgun, share the
// pale yellow of the default.
glm::vec3 ultraFireColour(UltraFireKind k)
{
    switch (k) {
    case UltraFireKind::PiercerBeam:
    case UltraFireKind::ElectricRail: return {0.2f, 0.72f, 1.0f};
    case UltraFireKind::Sharpshooter:
    case UltraFireKind::MaliciousRail:
    case UltraFireKind::Oil: return {1.0f, 0.22f, 0.12f};
    case UltraFireKind::Coin:
    case UltraFireKind::Magnet: return {0.25f, 1.0f, 0.38f};
    case UltraFireKind::Rocket:
    case UltraFireKind::Cannonball: return {1.0f, 0.62f, 0.1f};
    default: return {1.0f, 0.88f, 0.48f};
    }
}

namespace {

Cue fireCue(UltraFireKind k)
{
    switch (k) {
    case UltraFireKind::Revolver:
    case UltraFireKind::PiercerBeam: return {SoundId::SolPunch, 0.48f};
    case UltraFireKind::ElectricRail: return {SoundId::Explode, 0.92f};
    case UltraFireKind::Sharpshooter: return {SoundId::SolPunch, 0.62f};
    case UltraFireKind::Shotgun: return {SoundId::ShotgunBlast, 0.92f};
    case UltraFireKind::Jackhammer: return {SoundId::ShotgunBlast, 0.78f};
    case UltraFireKind::Chainsaw: return {SoundId::SolPunch, 0.56f};
    case UltraFireKind::Overheat: return {SoundId::ShotgunBlast, 0.64f};
    case UltraFireKind::Jumpstart: return {SoundId::Explode, 0.58f};
    case UltraFireKind::MaliciousRail: return {SoundId::Explode, 1.0f};
    case UltraFireKind::FreezeRockets: return {SoundId::Pickup, 0.52f};
    case UltraFireKind::CoreEject:
    case UltraFireKind::Rocket: return {SoundId::PortalFire, 0.46f};
    // Unlike the action tables, the default here is audible, so a shot kind added without a case
    // still makes a sound.
    default: return {SoundId::SolPunch, 0.46f};
    }
}

void play(const MovesetEffects& fx, Cue c)
{
    // The volume test comes first, so a silent cue never reaches the audio sink.
    if (c.volume > 0.0f && fx.play)
        fx.play(c.sound, c.volume);
}

void play3D(const MovesetEffects& fx, SoundId id, const glm::vec3& at, float volume)
{
    if (fx.play3D)
        fx.play3D(id, at, volume);
}

void burst(const MovesetEffects& fx, const glm::vec3& at, const glm::vec3& colour, int count, float spread)
{
    if (fx.burst)
        fx.burst(at, colour, count, spread);
}

void installSolHooks(PlayerController& c, const std::shared_ptr<MovesetEffects>& fx)
{
    c.solSound = [fx](SolAction a) {
        play(*fx, solActionCue(a));
        // A wall kick plays two sounds in one call: the jump cue from the table and a stone step
        // over it.
        if (a == SolAction::WallKick)
            play(*fx, {SoundId::StepStone, 0.5f});
    };
    // Damage and reach count only for the pound, which hands them to the pound sink for its area
    // blow. The other hits make a sound and a burst here and nothing more.
    c.solHit = [fx](SolAction a, const glm::vec3& at, float, float damage, float reach) {
        if (a == SolAction::PoundFall) {
            play3D(*fx, SoundId::SolPound, at, 1.0f);
            burst(*fx, at + glm::vec3(0.0f, 0.15f, 0.0f), {0.72f, 0.64f, 0.5f}, 30, 2.0f);
            if (fx->shake)
                fx->shake(7.0f);
            if (fx->pound)
                fx->pound(damage, reach);
        } else if (a == SolAction::Dive || a == SolAction::DiveSlide) {
            play3D(*fx, SoundId::SolPunch, at, 0.7f);
            burst(*fx, at, {0.85f, 0.85f, 0.9f}, 12, 1.3f);
        } else {
            play3D(*fx, SoundId::SolPunch, at, 0.85f);
            burst(*fx, at, {1.0f, 0.92f, 0.55f}, 9, 1.1f);
        }
    };
    c.onSpeedBanner = [fx](float speed) {
        if (fx->speedBanner)
            fx->speedBanner(speed);
        // The pitch climbs 2 Hz per unit of speed and stops rising at 180: speed 70 gives 204 Hz,
        // speed 180 and above give 424 Hz.
        if (fx->tone)
            fx->tone(64.0f + 2.0f * std::min(speed, 180.0f), 0.1f, 0.42f);
        if (speed > 60.0f)
            unlockAchievement(static_cast<int>(AchievementId::TopSpeed));
    };
}

void installUltraHooks(PlayerController& c, const std::shared_ptr<MovesetEffects>& fx)
{
    c.ultraSound = [fx](UltraAction a) {
        play(*fx, ultraActionCue(a));
        if (a == UltraAction::Parry)
            play(*fx, {SoundId::SolOneUp, 0.35f});
    };
    c.onUltraRankChange = [fx](UltraRank, UltraRank now) {
        const char* name = ultraRankName(now);
        // A rank with an empty name passes without a chat line or a sound.
        if (*name == '\0')
            return;
        if (fx->say)
            fx->say(std::string("[ULTRA] STYLE ") + name);
        play(*fx, {SoundId::SolOneUp, now == UltraRank::Ultra ? 1.0f : 0.55f});
    };
    c.ultraHit = [fx](UltraAction a, const glm::vec3& at, float, float damage, float reach) {
        switch (a) {
        // The whiplash hit adds only a burst; its sound was already cued through ultraSound.
        case UltraAction::Whiplash: burst(*fx, at, {0.95f, 0.2f, 0.28f}, 10, 1.4f); break;
        case UltraAction::Parry:
            play3D(*fx, SoundId::SolPunch, at, 1.0f);
            burst(*fx, at, {1.0f, 0.95f, 0.35f}, 22, 2.0f);
            break;
        case UltraAction::Slam:
            play3D(*fx, SoundId::SolPound, at, 1.0f);
            burst(*fx, at + glm::vec3(0.0f, 0.15f, 0.0f), {0.95f, 0.45f, 0.2f}, 28, 2.1f);
            if (fx->shake)
                fx->shake(6.0f);
            // The slam sink deals the area blow. Without it the slam still sounds, bursts and
            // shakes but strikes nothing from here.
            if (fx->slam)
                fx->slam(damage, reach);
            break;
        default:
            play3D(*fx, SoundId::SolPunch, at, 0.8f);
            burst(*fx, at, {1.0f, 0.55f, 0.25f}, 10, 1.2f);
            break;
        }
    };
    c.ultraFire = [fx](const UltraFireEvent& e, const glm::vec3& eye, const glm::vec3& look) {
        const float len = glm::length(look);
        // A look vector of almost no length cannot be normalised, so -z stands in for it. The
        // burst and the fire sink both get this unit direction, not the raw look: (0, 0, -4)
        // becomes (0, 0, -1).
        const glm::vec3 dir = len > 1e-6f ? look / len : glm::vec3(0.0f, 0.0f, -1.0f);
        burst(*fx, eye + 0.85f * dir, ultraFireColour(e.kind), 6, 1.5f);
        play(*fx, fireCue(e.kind));
        if (fx->fire)
            fx->fire(e, eye, dir);
    };
    c.parryProjectiles = [fx](const glm::vec3& eye, const glm::vec3& look, float range) {
        // The list is asked for on each call, not kept, because the player's current dimension can
        // change between two parries. With no sink or no list the answer is -1.
        const std::vector<Entity>* list = fx->entities ? fx->entities() : nullptr;
        return list ? parryProjectile(*list, eye, look, range) : -1;
    };
    c.deflectEntity = [fx](int32_t entity, const glm::vec3& dir) {
        std::vector<Entity>* list = fx->entities ? fx->entities() : nullptr;
        // The index is used to read the net id only after deflectProjectile has accepted it, so
        // this test must stay ahead of the lookup below.
        if (list == nullptr || !deflectProjectile(*list, entity, dir))
            return false;
        if (fx->askDeflect)
            fx->askDeflect((*list)[static_cast<size_t>(entity)].netId, dir);
        return true;
    };
}

} // namespace

// The sinks hold references to audio and particles, so both must outlive the returned effects and
// any controller hooks made from them.
MovesetEffects movesetEffects(AudioManager& audio, ParticleSystem& particles,
                              std::function<std::vector<Entity>*()> entities)
{
    MovesetEffects fx;
    fx.play = [&audio](SoundId id, float volume) { audio.play(id, volume); };
    fx.play3D = [&audio](SoundId id, const glm::vec3& at, float volume) { audio.play3D(id, at, volume); };
    fx.tone = [&audio](float hz, float seconds, float volume) { audio.playTone(hz, seconds, volume); };
    fx.burst = [&particles](const glm::vec3& at, const glm::vec3& colour, int count, float spread) {
        particles.spawnBurst(at, colour, count, spread);
    };
    fx.entities = std::move(entities);
    return fx;
}

std::vector<AreaBlowTarget> areaBlowTargets(const std::vector<Entity>& list, const glm::vec3& feet, float reach,
                                            float knock)
{
    std::vector<AreaBlowTarget> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const Entity& e = list[i];
        // The distance includes height and the edge counts as reached, though the push worked out
        // below is level.
        if (!e.alive || glm::length(e.pos - feet) > reach)
            continue;
        glm::vec3 away(e.pos.x - feet.x, 0.0f, e.pos.z - feet.z);
        const float len = glm::length(away);
        // Within 0.01 of the feet there is no usable direction, so the push goes along +x.
        // Otherwise the level offset is made unit length: an entity 3 along x and 4 along z from
        // the feet gets (0.6, 0, 0.8), and with knock 10 a push of (6, 0, 8).
        away = len < 0.01f ? glm::vec3(1.0f, 0.0f, 0.0f) : away / len;
        out.push_back({static_cast<int32_t>(i), away * knock});
    }
    return out;
}

void installMovesetHooks(PlayerController& controller, MovesetEffects effects)
{
    // Each callback keeps a share of this one object, so the sinks live as long as any callback
    // that uses them, after this function has returned.
    const auto fx = std::make_shared<MovesetEffects>(std::move(effects));
    installSolHooks(controller, fx);
    installUltraHooks(controller, fx);
}

} // namespace tevak2
