#include "session/play/PlayerMotion.h"

#include "world/SoundId.h"
#include "block/BlockId.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "game/portalguns/PortalGun.h"
#include "collision/PortalOpening.h"
#include "session/play/HeldWeapons.h"
#include "session/play/PlayerHookBodies.h"
#include "server/DimensionTable.h"
#include "server/PortalDimensions.h"
#include "server/PortalCrossing.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "game/sidemodes/MushroomTrip.h"
#include "input/Input.h"
#include "player/PlayerController.h"
#include "render/ParticleSystem.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "ui/Chat.h"
#include "ui/DebugSuite.h"
#include "session/world/Streaming.h"
#include "net/Client.h"
#include "net/WireCodecs.h"
#include "player/Survival.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kOpeningTime = 0.22f;
constexpr double kHazardInterval = 2.0;
// How far past its own half an exit a body still counts as coming out of it:
// a frame's move at a fast fall.
constexpr float kComingOutReach = 1.0f;

// The keys and pointer a screen leaves the body: none.
Input& blankInput()
{
    static Input none;
    return none;
}

BlockId blockUnderFeet(const Dimension& d, const Player& p)
{
    return d.world.getBlock(static_cast<int>(std::floor(p.pos.x)), static_cast<int>(std::floor(p.pos.y - 0.2f)),
                            static_cast<int>(std::floor(p.pos.z)));
}

// Whether the pair is the one the body came out of into this world and the
// body is still partly through its exit here. Until the host has shown the
// pair from this side, the crossing's own pair says where the exit's wall is
// open; without it the body would be stuck in the exit's support cells and
// pushed out of them. Once the body is clear, the record is dropped.
bool stillComingOut(PlayState& ps, const PortalPair& pair, const Dimension& d, const Player& p)
{
    const PortalPair& crossed = ps.crossedPair;
    if (!crossed.linked() || !net::samePortalPair(pair.p[0], pair.p[1], crossed.p[0], crossed.p[1]))
        return false;
    const glm::vec3 centre = p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
    const PortalOpening& exit = crossed.p[1];
    if (exit.dim == static_cast<int32_t>(d.id) && portalStraddleAllowed(exit, centre, p.size, kComingOutReach))
        return true;
    ps.crossedPair.clear();
    return false;
}

// The record the physics carries the body with, for the active world.
// It walks a copy of the pairs: those with an opening that cannot lead anywhere
// from here, and in a joined game those the host has not prepared (but the one
// the body is coming out of), are cleared in the copy, never in the player's own.
void rebuildMotion(PlayRefs& s, const Dimension& d)
{
    Physics::PortalMotion& m = s.play.motion;
    resetPortalMotion(m);
    m.body = &s.world.player.pos;
    m.dimension = static_cast<int>(d.id);
    // Openings in a dungeon run or a pocket carry that instance's key.
    m.instance = static_cast<int32_t>(dimensionInstanceId(s.world.dimensionRuns, d));
    m.look = s.world.player.camera.front();
    s.play.motionPairs = s.world.portalGun.pairs;
    clearUnusablePairs(s.play.motionPairs, d, s.world.dimensionRuns);
    if (s.frame.client) {
        PortalPair& crossed = s.play.crossedPair;
        for (PortalPair& pair : s.play.motionPairs) {
            if (!s.frame.client->portalPrepared(pair.p[0], pair.p[1])) {
                if (!stillComingOut(s.play, pair, d, s.world.player))
                    pair.clear();
            } else if (pair.linked() && crossed.linked() &&
                       net::samePortalPair(pair.p[0], pair.p[1], crossed.p[0], crossed.p[1])) {
                crossed.clear(); // shown from this side: an ordinary pair again
            }
        }
    }
    m.openings = s.play.motionPairs.data();
}

// The controller's own step, with the portal record lent while travel
// is allowed; the mode guide and the debug palette hold the step.
void moveThePlayer(PlayRefs& s, Dimension& d, bool blank)
{
    if (!s.controller)
        return;
    PlayerController& c = *s.controller;
    c.world = &d.world;
    c.fluid = d.fluid.get();
    c.dimension = d.id;
    c.rules = &s.world.level.gameRules;
    const bool carry = carriedThroughPortals(s.world.player, portalTravelAllowed(s.world.portalGun));
    c.portalMotion = carry ? &s.play.motion : nullptr;
    c.portalHoles = &s.world.activeWorld.portalHoles; // the current dimension's
    if (!s.modeGuide.open && !s.debugSuite.paletteOpen) {
        Input& in = blank ? blankInput() : s.input;
        c.update(in, s.world.stepLength, !blank, s.world.now, s.frame.lookSensitivity);
    }
    c.portalMotion = nullptr;
    c.portalHoles = nullptr;
}

// The world's holes, and the cells behind the opening when the body moved
// with its pair this frame: those cells held it back no more than they held
// its move. The world's holes may be another world's after a crossing, or
// lack an opening whose far side this game has not loaded.
std::vector<AABB> carvedFor(const std::vector<AABB>& holes, const PortalOpening& o, bool passable)
{
    std::vector<AABB> out;
    if (passable) {
        const int cells = std::min<int>(o.supportCount, PortalOpening::kMaxSupports);
        if (cells == 0)
            out.push_back(portalHole(o));
        for (int k = 0; k < cells; ++k)
            out.push_back({glm::vec3(o.supports[k]), glm::vec3(o.supports[k]) + glm::vec3(1.0f)});
    }
    out.insert(out.end(), holes.begin(), holes.end());
    return out;
}

// A body straddling an opening whose wall it has sunk into is pushed
// back out along the opening's normal. The first straddled pair counts. The
// wall is the carved one: the cells behind the opening hold no body back, or a
// walk into the opening would end a push short of its face.
void pushOutOfPortalWalls(PlayRefs& s, const Dimension& d)
{
    Player& p = s.world.player;
    const glm::vec3 centre = p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
    for (size_t i = 0; i < s.world.portalGun.pairs.size(); ++i) {
        const PortalPair& pair = s.world.portalGun.pairs[i];
        for (int side = 0; side < 2; ++side) {
            const PortalOpening& o = pair.p[side];
            const PortalOpening& partner = pair.p[1 - side];
            if (!o.open || !partner.open || o.dim != static_cast<int32_t>(d.id))
                continue;
            if (!portalStraddleAllowed(o, centre, p.size, 0.0f))
                continue;
            const glm::vec3 half = p.size * 0.5f;
            const float extent =
                std::abs(o.normal.x) * half.x + std::abs(o.normal.y) * half.y + std::abs(o.normal.z) * half.z;
            const float depth = extent - glm::dot(centre - o.center, o.normal);
            const std::vector<AABB> holes =
                carvedFor(s.world.activeWorld.portalHoles, o, i < s.play.motionPairs.size() && s.play.motionPairs[i].linked());
            const Physics::MoveContext carved(d.world, holes.empty() ? nullptr : holes.data(),
                                              static_cast<int>(holes.size()));
            if (depth > 0.0f && Physics::boxCollides(carved, AABB::fromFeet(p.pos, p.size))) {
                p.pos += o.normal * (depth + 0.03f);
                p.syncCamera();
            }
            return;
        }
    }
}

// A dash that runs into a mob hits it once. A joined game looks in
// the host's entity list and its blow goes through the host.
void dashHit(PlayRefs& s, Dimension& d)
{
    PlayState& ps = s.play;
    if (!dashMayHit(ps.dashTimer, ps.dashHit, s.world.stepLength))
        return;
    const std::vector<Entity>* list = s.frame.client ? &s.frame.client->entities
                                      : d.entities   ? &d.entities->entities()
                                                     : nullptr;
    if (list == nullptr)
        return;
    Player& p = s.world.player;
    const int32_t i = dashHitIndex(*list, AABB::fromFeet(p.pos, p.size));
    if (i < 0)
        return;
    const glm::vec3 front = p.camera.front();
    glm::vec3 flat(front.x, 0.0f, front.z);
    const float len = glm::length(flat);
    flat = len > 1e-4f ? flat / len : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 at = (*list)[static_cast<size_t>(i)].pos;
    const float damage = p.damageFromBase(50.0f);
    if (s.frame.client)
        attackEntityBody(s, i, damage, flat * 1.6f, false, false);
    else
        d.entities->damageEntity(i, damage, flat * 1.6f, false, 0);
    ps.dashHit = true;
    s.particles.spawnBurst(at + glm::vec3(0.0f, 0.8f, 0.0f), glm::vec3(0.9f, 0.9f, 0.85f), 18, 3.0f);
    s.audio.play(SoundId::Hurt, 0.55f);
}

// A trip in the Weed world runs on the pass's time scale.
void tripClock(PlayRefs& s, const Dimension& d)
{
    if (d.id == DimId::Weed && gmSurvivalRules(s.world.player.mode) && s.trip.active())
        s.trip.advance(s.frame.clock.scale);
}

// The blocks under the feet.
void feetBlocks(PlayRefs& s, const Dimension& d)
{
    Player& p = s.world.player;
    const BlockId under = blockUnderFeet(d, p);
    if (under == BlockId::ShinyMoonCrystal && gmSurvivalRules(p.mode) && p.moonChargeActive) {
        p.moonCharge = std::min(p.moonCharge + 4.0f * s.world.stepLength, p.moonChargeMax);
    }
    if (under == BlockId::LevitationBlock && !p.hasEffect(EffectType::Levitation)) {
        p.addEffect(EffectType::Levitation, 5.0f, 0);
        unlockAchievement(33);
    }
}

// The Second's hazards at the player's position.
void secondHazards(PlayRefs& s, const Dimension& d)
{
    if (d.id != DimId::Second)
        return;
    const SecondContent::HazardSample h = SecondContent::hazardAt(d.seed, s.world.player.pos);
    const bool immune = s.world.player.invulnTime > 0.0f;
    const HazardOutcome o =
        applySecondHazard(s.world.player, h, s.world.now, s.world.stepLength, s.play.lastHazardDamage, immune);
    if (o.harmed) {
        s.frame.effects.hurtFlash = 0.35f;
        s.audio.play(SoundId::Hurt, 0.35f);
    }
    if (starfallHurtTold(o.harmed, s.world.now, s.play.lastStarfallTold))
        s.chat.addLine(kStarfallHurtLine);
}

} // namespace

bool hiddenCompanion(const Entity& e)
{
    return (e.type == EntityType::Kith67 || e.type == EntityType::Kith68 || e.type == EntityType::Wolfinia) &&
           e.variant == 255;
}

int32_t dashHitIndex(const std::vector<Entity>& entities, const AABB& body)
{
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        if (!e.alive || !isMobType(e.type))
            continue;
        if (!hiddenCompanion(e) && AABB::fromFeet(e.pos, e.size).intersects(body))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool dashMayHit(float& timer, bool hit, float dt)
{
    if (timer <= 0.0f)
        return false;
    timer = std::max(timer - dt, 0.0f);
    return !hit;
}

bool openingUsable(const PortalOpening& o, const Dimension& here, const DimensionRuns& runs)
{
    if (!o.open || o.dim < 0 || o.dim >= static_cast<int32_t>(kDimCount))
        return false;
    if (openingInDimension(o, here, runs))
        return true;
    // Another instance of this world kind: only pockets are kept to go back to.
    if (o.dim == static_cast<int32_t>(here.id))
        return here.id == DimId::JorvPocket;
    if (o.dim == static_cast<int32_t>(DimId::Dungeon))
        return runs.dungeonGroup != 0 && o.address == runs.dungeonGroup;
    return true;
}

void clearUnusablePairs(std::array<PortalPair, 9>& pairs, const Dimension& here, const DimensionRuns& runs)
{
    for (PortalPair& pair : pairs)
        if (pair.p[0].open || pair.p[1].open)
            if (!openingUsable(pair.p[0], here, runs) || !openingUsable(pair.p[1], here, runs))
                pair.clear();
}

bool carriedThroughPortals(const Player& p, bool travelAllowed)
{
    return travelAllowed && p.mode != GameMode::Spectator && !p.riding && !p.inVehicle && p.portalHold == 0;
}

void growPortalOpenings(std::array<PortalPair, 9>& pairs, float dt)
{
    for (PortalPair& pair : pairs)
        for (PortalOpening& o : pair.p)
            if (o.open)
                o.openT = std::min(o.openT + dt / kOpeningTime, 1.0f);
}

bool starfallHurtTold(bool harmed, double now, double& lastTold)
{
    constexpr double kRetell = 30.0;
    if (!harmed || now - lastTold < kRetell)
        return false;
    lastTold = now;
    return true;
}

HazardOutcome applySecondHazard(Player& p, const SecondContent::HazardSample& h, double now, float dt,
                                double& lastHarm, bool immune)
{
    HazardOutcome out;
    const float t = static_cast<float>(now);
    if (h.flags & 1u) {
        p.vel.x += std::sin(t * 0.9f + p.pos.z * 0.08f) * 1.8f * dt;
        p.vel.z += std::cos(t * 0.7f + p.pos.x * 0.05f) * 1.2f * dt;
    }
    if (h.flags & 2u) {
        const glm::vec2 offset(h.pullCenter.x - p.pos.x, h.pullCenter.z - p.pos.z);
        const glm::vec2 pull = offset / std::max(glm::length(offset), 1.0f) * 3.2f * dt;
        p.vel.x += pull.x;
        p.vel.z += pull.y;
    }
    if (h.flags & 4u) {
        p.vel.y = std::max(p.vel.y, 9.0f);
        p.addEffect(EffectType::Levitation, 2.0f, 0);
        out.lifted = true;
    }
    if (h.flags & 16u) {
        p.vel.x *= 0.88f;
        p.vel.z *= 0.88f;
    }
    if ((h.flags & 8u) && !immune && gmSurvivalRules(p.mode) && now - lastHarm > kHazardInterval) {
        Survival::damage(p, 1.0f, HarmKind::Starfall);
        lastHarm = now;
        out.harmed = true;
    }
    if (h.flags & 128u) {
        p.addEffect(EffectType::Regen, 3.0f, 0);
        out.mended = true;
    }
    return out;
}

void playerMotionStep(PlayRefs& s, bool blank)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    heldWeaponsStep(s, blank);
    growPortalOpenings(s.world.portalGun.pairs, s.world.stepLength);
    rebuildMotion(s, *d);
    moveThePlayer(s, *d, blank);
    dashHit(s, *d);
    s.applyPortalCrossing();
    d = currentDimension(s.world);
    if (d == nullptr)
        return;
    pushOutOfPortalWalls(s, *d);
    s.networkChecks();
    s.jorvShotStep();
    d = currentDimension(s.world);
    if (d == nullptr)
        return;
    tripClock(s, *d);
    feetBlocks(s, *d);
    secondHazards(s, *d);
}

} // namespace tevak2
