/*
 * Adds the client's effects around the step of the active dimension. beforeActiveDimension hands
 * over the camera shake and drops stale remote players. afterActiveDimension spawns particles for
 * tornadoes, drains and portal openings, then ages particles and bullet holes, and last silences
 * an engine nobody drives. Timers and flags that must last between frames live in s.play.
 */
#include "session/world/WorldDynamics.h"

#include "world/SoundId.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "server/DimensionWiring.h"
#include "server/MobReplication.h"
#include "server/PortalDimensions.h"
#include "world/dynamics/Fluid.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "session/world/ClientWorldRefs.h"
#include "audio/AudioManager.h"
#include "game/sidemodes/BulletHoles.h"
#include "net/InterpBuffer.h"
#include "render/ParticleSystem.h"
#include "server/WorldSession.h"
#include "game/storms/CataclysmSystem.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Tornado.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kFoamStrength = 24.0f;
constexpr float kFoamReach = 90.0f;
constexpr double kFoamSoundGap = 1.5;
constexpr float kPortalAmbienceReach = 48.0f;
constexpr float kFunnelSightReach = 1.35f; // times the tornado's wind reach
constexpr float kFunnelSightFloor = 280.0f;
constexpr float kWarningFunnelIntensity = 0.45f;
constexpr int kWaterColumnScan = 8;

// The top of the water a funnel's base stands in or just over, when there is.
bool waterSurfaceUnder(const World& world, const glm::vec3& base, float& surface)
{
    // Floor and not a plain cast, so that -0.5 falls in block -1.
    const int x = static_cast<int>(std::floor(base.x)), z = static_cast<int>(std::floor(base.z));
    int y = static_cast<int>(std::floor(base.y));
    // The base may stand in water or in the cell right above it; anything higher returns false and
    // leaves surface untouched.
    if (world.getBlock(x, y, z) != BlockId::Water) {
        --y;
        if (world.getBlock(x, y, z) != BlockId::Water)
            return false;
    }
    // With water from y 60 to 62 and the base at 60, y ends at 62 and the surface is 63. The climb
    // stops after 8 blocks, so in deeper water the result can lie below the real top.
    for (int up = 0; up < kWaterColumnScan && world.getBlock(x, y + 1, z) == BlockId::Water; ++up)
        ++y;
    surface = static_cast<float>(y + 1);
    return true;
}

// The funnels of the frame's tornadoes near enough to be seen (a forming one
// faint), and a waterspout where one that has touched down stands on water.
void tornadoAmbience(ClientWorldRefs& s, const Dimension& d, const std::vector<TornadoState>& tornadoes)
{
    const glm::vec3 player = s.world.player.pos;
    for (const TornadoState& t : tornadoes) {
        if (t.phase == TornadoPhase::Idle)
            continue;
        // A reach of 100 gives 135 and is raised to 280; a reach of 300 gives 405. The distance is
        // horizontal, so height does not hide a funnel.
        const float seen = std::max(kFunnelSightReach * tornadoReach(t), kFunnelSightFloor);
        if (glm::length(glm::vec2(t.pos.x - player.x, t.pos.z - player.z)) >= seen)
            continue;
        // A copy, so that dimming a forming funnel leaves the tornado's own state unchanged.
        TornadoState shown = t;
        if (t.phase == TornadoPhase::Warning)
            shown.intensity *= kWarningFunnelIntensity;
        s.particles.spawnTornadoFunnel(shown, s.world.now);
        float surface = 0.0f;
        if (t.phase == TornadoPhase::Active && waterSurfaceUnder(d.world, t.pos, surface))
            s.particles.spawnWaterspout({t.pos.x, surface, t.pos.z}, std::max(0.55f * t.radius, 2.0f), t.rotation,
                                        t.intensity, s.world.stepLength);
    }
}

// Foam over the strong drains near the player, with a gurgle now and then.
void drainAmbience(ClientWorldRefs& s, const Dimension& d)
{
    if (!d.fluid)
        return;
    for (const FluidDrain& drain : d.fluid->drains()) {
        if (drain.flow < kFoamStrength || glm::length(drain.pos - s.world.player.pos) > kFoamReach)
            continue;
        s.particles.spawnWhirlpoolFoam(drain.pos, drain.surfaceY, drain.radius(), drain.rotation, drain.strength(),
                                       s.world.stepLength);
        // One timer serves all drains: the first one in the list that is due takes the sound, and
        // the others stay silent for the next 1.5 s.
        if (s.world.now - s.play.lastFoamSound >= kFoamSoundGap) {
            s.audio.play3D(SoundId::Splash, drain.pos, 0.3f);
            s.play.lastFoamSound = s.world.now;
        }
    }
}

// A faint shimmer at the open openings of this world near the player.
void portalAmbience(ClientWorldRefs& s, const Dimension& d)
{
    for (size_t i = 0; i < s.world.portalGun.pairs.size(); ++i)
        for (int side = 0; side < 2; ++side) {
            const PortalOpening& o = s.world.portalGun.pairs[i].p[side];
            if (!o.open || !openingInDimension(o, d, s.world.dimensionRuns) ||
                glm::length(o.center - s.world.player.pos) > kPortalAmbienceReach)
                continue;
            const glm::vec3 colour = side == 0 ? glm::vec3(0.30f, 0.68f, 1.0f) : glm::vec3(1.0f, 0.56f, 0.12f);
            // Each opening emits on one frame in six, and the offset spreads the openings over
            // those frames: pair 0 emits at remainder 0 for side 0 and at remainder 5 for side 1.
            if ((s.frame.frameCounter + i * 2 + static_cast<size_t>(side)) % 6 == 0)
                s.particles.spawnBurst(o.center + o.normal * 0.1f, colour, 1, 0.3f);
        }
}

// The ambient effects, then the particles and bullet holes age.
void ambience(ClientWorldRefs& s, Dimension& d, const std::vector<TornadoState>& tornadoes)
{
    const WorldClock::Step& step = s.world.clockStep;
    // Particles follow the world clock's substeps. With none this frame they still get one update,
    // over the whole step length.
    const int32_t n = std::max(step.subSteps, 1);
    const float subDt = step.subSteps > 0 ? step.subStepLength : s.world.stepLength;
    tornadoAmbience(s, d, tornadoes);
    drainAmbience(s, d);
    portalAmbience(s, d);
    // Runs after the spawns above, so new particles already move in the frame that made them.
    for (int32_t i = 0; i < n; ++i)
        s.particles.update(d.world, subDt);
    s.bulletHoles.update(s.world.stepLength);
}

// The engine loop stops once no vehicle is driven.
void engineUpkeep(ClientWorldRefs& s)
{
    // The engine sounds on while either a car or the bus is driven. Clearing the flag makes the
    // stop a single call.
    if (s.play.enginePlaying && s.vehicleSeat.drivenCar < 0 && !s.world.bus.driving) {
        s.audio.setEngine(false, 1.0f, 0.0f);
        s.play.enginePlaying = false;
    }
}

} // namespace

void beforeActiveDimension(ClientWorldRefs& s)
{
    // The shake gathered since the last call is shown now and the collector emptied, so a shake
    // lasts one pass unless something raises it again.
    s.play.cameraShake = s.play.inputShake;
    s.play.inputShake = 0.0f;
    // Remote players exist only when hosting or joined; those whose data is more than 1.5 s old
    // are dropped.
    if (s.world.host || s.frame.client)
        s.remotePlayers.evictStale(s.world.now, 1.5);
}

void afterActiveDimension(ClientWorldRefs& s, Dimension& d, const std::vector<TornadoState>& tornadoes)
{
    ambience(s, d, tornadoes);
    engineUpkeep(s);
}

} // namespace tevak2
