#include "server/JorvCrossing.h"

#include "dimension/Dimension.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvPortalShot.h"
#include "game/portalguns/PortalFluid.h"
#include "level/LevelData.h"
#include "player/PlayerController.h"
#include "server/JorvTrips.h"
#include "server/PlayerTravel.h"
#include "server/WorldSession.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/SoundId.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include <memory>

namespace tevak2 {

namespace {

// What a trip into a new pocket set aside, to put back when the travel fails.
struct JorvPocketSwap {
    std::unique_ptr<Dimension> aside;
    uint32_t address = 0;
    uint32_t counter = 0;
    bool made = false;
};

// The host (or a single game) makes the next pocket and installs it in slot
// 13; the pocket that was there saves its chunks and is set aside. False, with
// nothing changed, when no address can be had.
bool makeJorvPocket(WorldSession& w, DimensionTable t, JorvPocketSwap& swap, glm::vec3& dest)
{
    LevelData& level = w.level;
    swap.address = level.jorvPocketSeed;
    swap.counter = level.jorvPocketSerial;
    uint32_t counter = level.jorvPocketSerial;
    const uint32_t address = nextPocketAddress(w.seed, counter, jorvPocketAddress);
    if (address == 0) {
        logWarn("jorv: no pocket address could be derived; the portal stays shut");
        return false;
    }
    std::unique_ptr<Dimension>& slot = w.dimensions[static_cast<size_t>(DimId::JorvPocket)];
    if (slot) {
        slot->cm->saveDirty();
        swap.aside = std::move(slot);
    }
    level.jorvPocketSerial = counter;
    level.jorvPocketSeed = address;
    const std::string folder = jorvPocketDirectory(w.worldFolder, address);
    const JorvGenome genome = jorvGenomeRoll(address, jorvTuningBias(level.jorvSamples));
    if (!saveJorvGenome(folder, genome))
        logWarn("jorv: the genome of pocket %u could not be kept", address);
    Dimension* made = getOrCreateDimension(t, DimId::JorvPocket, false);
    swap.made = true;
    dest = glm::vec3(0.5f, static_cast<float>(made->generator().jorvArrivalY()) + 1.01f, 0.5f);
    return true;
}

// A failed trip drops the new pocket and puts the one set aside back.
void undoJorvPocket(WorldSession& w, JorvPocketSwap& swap)
{
    if (!swap.made)
        return;
    std::unique_ptr<Dimension>& slot = w.dimensions[static_cast<size_t>(DimId::JorvPocket)];
    slot.reset();
    slot = std::move(swap.aside);
    w.level.jorvPocketSeed = swap.address;
    w.level.jorvPocketSerial = swap.counter;
}

// After a successful trip the pocket left behind keeps its state and stays in
// the pocket table under its address.
void keepJorvPocketAside(WorldSession& w, JorvPocketSwap& swap)
{
    if (!swap.aside)
        return;
    if (!swap.aside->saveJorvState())
        logWarn("jorv: the state of pocket %u could not be saved", swap.aside->seed);
    const uint32_t key = swap.aside->seed;
    w.dimensionRuns.pockets[key] = std::move(swap.aside);
}

JorvAsked crossJorvPortal(WorldSession& w, const JorvShotRefs& refs, const PortalOpening& portal,
                          const std::function<DimensionTable()>& table, bool joined)
{
    JorvPortalShot& shot = refs.shot;
    LevelData& level = w.level;
    const bool home = shot.returnHome;
    DimId target;
    glm::vec3 dest;
    JorvPocketSwap swap;
    const struct {
        bool valid;
        int32_t dim;
        double x, y, z;
    } returnBefore{level.jorvReturnValid, level.jorvReturnDim, level.jorvReturnX, level.jorvReturnY, level.jorvReturnZ};
    if (home) {
        const JorvDestination d = jorvHomeDestination(level);
        target = static_cast<DimId>(d.dim);
        dest = glm::vec3(d.pos);
    } else {
        target = DimId::JorvPocket;
        dest = glm::vec3(0.5f, 113.01f, 0.5f); // a joined game's host makes the pocket
        const DimId from = w.activeDim;
        const glm::vec3 at = w.player.pos;
        if (!joined && !makeJorvPocket(w, table(), swap, dest))
            return {};
        if (from != DimId::JorvPocket)
            storeJorvReturn(level, static_cast<int32_t>(from), at, portal.normal);
    }
    DimensionTable t = table();
    // A joined player asks its host, which makes the pocket and moves it; the
    // arrival is completed when the host's world comes.
    if (!travelToDimension(w, t, target, dest, false, 0, false, joined)) {
        // A trip that never started leaves the old way home in place.
        level.jorvReturnValid = returnBefore.valid;
        level.jorvReturnDim = returnBefore.dim;
        level.jorvReturnX = returnBefore.x;
        level.jorvReturnY = returnBefore.y;
        level.jorvReturnZ = returnBefore.z;
        undoJorvPocket(w, swap);
        return {};
    }
    refs.lastCrossing = w.now;
    // A joined player is still in its old world here: its game tells of the
    // pocket when the host's world for it arrives.
    if (target == DimId::JorvPocket && !joined) {
        if (const Dimension* d = currentDimension(w); d != nullptr && d->generator().jorvGenome())
            w.events.say("[JORV] " + d->generator().jorvGenome()->describe());
    }
    w.events.sound(SoundId::PortalWhoosh, 0.8f);
    shot.reset();
    if (joined)
        return {true, dest};
    keepJorvPocketAside(w, swap);
    w.player.pos = dest;
    w.player.onGround = false;
    w.player.syncCamera();
    if (w.travelHooks.controller != nullptr)
        w.travelHooks.controller->launchPortalMomentum(w.player.vel);
    if (!home)
        openJorvHomePortal(w, shot, dest, w.level.jorvPocketSeed);
    return {};
}

} // namespace

void openJorvHomePortal(WorldSession& w, JorvPortalShot& shot, const glm::vec3& arrival, uint32_t address)
{
    shot.reset();
    shot.returnHome = true;
    if (const Dimension* d = currentDimension(w); d != nullptr && d->id == DimId::JorvPocket)
        shot.world = &d->world;
    PortalOpening& o = shot.opening;
    o.open = 1;
    o.dim = static_cast<int32_t>(DimId::JorvPocket);
    o.address = address;
    o.center = arrival + glm::vec3(0.0f, 1.1f, 4.0f);
    o.normal = glm::vec3(0.0f, 0.0f, -1.0f);
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    o.right = glm::cross(o.up, o.normal);
    o.openT = 1.0f;
}

JorvAsked jorvShotStep(WorldSession& w, const JorvShotRefs& refs, const std::function<DimensionTable()>& table,
                       bool joined)
{
    JorvPortalShot& shot = refs.shot;
    Dimension* d = currentDimension(w);
    const Player& p = w.player;
    const glm::vec3 centre = p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
    const glm::vec3 before = refs.lastCentre;
    refs.lastCentre = centre;
    if (d == nullptr || shot.opening.dim != static_cast<int32_t>(d->id))
        return {};
    if (shot.tick(d->world, w.stepLength))
        w.events.soundAt(SoundId::JorvPortalSplash, shot.opening.center, 0.9f);
    else if (shot.flying)
        w.events.burst(shot.position, glm::vec3(0.3f, 1.0f, 0.4f), 3, 0.6f);
    const PortalOpening& portal = shot.opening;
    if (!portal.open || !jorvCrossingReady(portal.openT, w.now, refs.lastCrossing))
        return {};
    float t = 0.0f;
    if (portalCrossed(portal, before, centre, t))
        return crossJorvPortal(w, refs, portal, table, joined);
    return {};
}

} // namespace tevak2
