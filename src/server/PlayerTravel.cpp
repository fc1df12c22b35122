/*
 * Binds the world record and the installed hooks into the refs that the travel routine works on,
 * then runs the player's travel through them. A host's own arrival in the Inferno is followed by a
 * quiet spell around the landing.
 */
#include "server/PlayerTravel.h"

#include "game/progression/Achievements.h"
#include "dimension/ProgressionLandmarks.h"
#include "server/ScatlingDock.h"
#include "server/WorldSave.h"
#include "server/WorldSession.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"

namespace tevak2 {

DimensionTravelRefs dimensionTravelRefs(WorldSession& w, DimensionTable& t, bool joined)
{
    const TravelHooks& h = w.travelHooks;
    DimensionTravelRefs r{t, w.activeDim, w.level, w.player, h.controller, w.events, w.travel};
    WorldSession* world = &w;
    r.now = w.clock ? w.clock() : w.now;
    r.client = joined;
    r.requestTravel = h.requestTravel;
    r.resetClientChunks = h.resetClientChunks;
    r.drawScreen = h.drawScreen;
    r.warmUp = h.warmUp;
    r.music = h.music;
    r.freshJourney = h.freshJourney;
    r.endMushroomTrip = h.endMushroomTrip;
    // The callbacks hold a pointer to the world, so w must outlive the returned refs.
    r.refusalSound = [world] { world->events.sound(SoundId::Hurt, 0.35f); };
    r.achievement = [](int id) { unlockAchievement(id); };
    r.recordEdit = [world](DimId dim, const glm::ivec3& cell, BlockId block) {
        world->edits.recordBlockEdit(dim, cell, block, 0, 0);
    };
    r.arkUnlocked = [world] { return ArkProgression::unlocked(world->level.progression); };
    r.locateArkReturn = [](Dimension& ark) { return ProgressionLandmarks::locateArkReturn(ark); };
    r.saveArkProgression = [world](const ArkProgression::State& state) { return saveWorldProgression(*world, state); };
    // The current dimension is looked up when the callback runs, not when it is built, so after a
    // move it is the one arrived in.
    r.ensureScatlingDock = [world, joined] { restoreScatlingDock(*world, currentDimension(*world), joined); };
    return r;
}

namespace {

constexpr float kInfernoQuietReach = 48.0f; // past the farthest flier's shot
constexpr double kInfernoQuietSeconds = 60.0;

} // namespace

void quietInfernoLanding(Dimension& inferno, const glm::vec3& at, double now)
{
    // A landing at 100 s is quiet until 160 s; without an entity manager nothing happens.
    if (inferno.entities)
        inferno.entities->quietAroundWaking(at, kInfernoQuietReach, now + kInfernoQuietSeconds);
}

bool travelToDimension(WorldSession& w, DimensionTable& t, DimId target, const glm::vec3& pos, bool followHost,
                       int32_t cause, bool silent, bool joined)
{
    DimensionTravelRefs r = dimensionTravelRefs(w, t, joined);
    // Causes run from 0 to 5, so -1 or 6 becomes 0.
    const auto c = static_cast<JadeTravel::Cause>(cause < 0 || cause > 5 ? 0 : cause);
    // Read before the travel, which can change activeDim; a move within the Inferno must not count
    // as a landing.
    const DimId from = w.activeDim;
    const bool moved = travelToDimension(r, target, pos, followHost, c, silent);
    // The host's own landing; a guest's is quieted by the host that lands it.
    if (moved && !joined && !followHost && !silent && target == DimId::Inferno && from != DimId::Inferno)
        if (Dimension* inferno = currentDimension(w))
            quietInfernoLanding(*inferno, w.player.pos, w.now);
    return moved;
}

} // namespace tevak2
