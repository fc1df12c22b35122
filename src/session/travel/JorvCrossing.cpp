#include "session/travel/JorvCrossing.h"

#include "world/SoundId.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/PortalFluid.h"
#include "server/DimensionTable.h"
#include "session/travel/TravelScreen.h"
#include "server/DimensionWiring.h"
#include "server/DimensionTravel.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include <memory>

namespace tevak2 {

namespace {

// What a trip into a new pocket set aside, to put back when the travel fails.
struct PocketSwap {
    std::unique_ptr<Dimension> aside;
    uint32_t address = 0;
    uint32_t counter = 0;
    bool made = false;
};

// The host (or a single game) makes the next pocket and installs it in slot
// 13; the pocket that was there saves its chunks and is set aside. False, with
// nothing changed, when no address can be had.
bool makePocket(Session& s, PocketSwap& swap, glm::vec3& dest)
{
    LevelData& level = s.world.level;
    swap.address = level.jorvPocketSeed;
    swap.counter = level.jorvPocketSerial;
    uint32_t counter = level.jorvPocketSerial;
    const uint32_t address = nextPocketAddress(s.world.seed, counter, jorvPocketAddress);
    if (address == 0) {
        logWarn("jorv: no pocket address could be derived; the portal stays shut");
        return false;
    }
    std::unique_ptr<Dimension>& slot = s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)];
    if (slot) {
        slot->cm->saveDirty();
        swap.aside = std::move(slot);
    }
    level.jorvPocketSerial = counter;
    level.jorvPocketSeed = address;
    const std::string folder = jorvPocketDirectory(s.world.worldFolder, address);
    const JorvGenome genome = jorvGenomeRoll(address, jorvTuningBias(level.jorvSamples));
    if (!saveJorvGenome(folder, genome))
        logWarn("jorv: the genome of pocket %u could not be kept", address);
    Dimension* made = getOrCreateDimension(s.world, DimId::JorvPocket, false);
    swap.made = true;
    dest = glm::vec3(0.5f, static_cast<float>(made->generator().jorvArrivalY()) + 1.01f, 0.5f);
    return true;
}

// A failed trip drops the new pocket and puts the one set aside back.
void undoPocket(Session& s, PocketSwap& swap)
{
    if (!swap.made)
        return;
    std::unique_ptr<Dimension>& slot = s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)];
    slot.reset();
    slot = std::move(swap.aside);
    s.world.level.jorvPocketSeed = swap.address;
    s.world.level.jorvPocketSerial = swap.counter;
}

// After a successful trip the pocket left behind keeps its state and stays in
// the pocket table under its address.
void keepAside(Session& s, PocketSwap& swap)
{
    if (!swap.aside)
        return;
    if (!swap.aside->saveJorvState())
        logWarn("jorv: the state of pocket %u could not be saved", swap.aside->seed);
    const uint32_t key = swap.aside->seed;
    s.world.dimensionRuns.pockets[key] = std::move(swap.aside);
}

} // namespace

void openJorvHomePortal(Session& s, const glm::vec3& arrival, uint32_t address)
{
    JorvPortalShot& shot = s.play.jorvShot;
    shot.reset();
    shot.returnHome = true;
    if (const Dimension* d = currentDimension(s.world); d != nullptr && d->id == DimId::JorvPocket)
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

namespace {

void cross(Session& s, const PortalOpening& portal)
{
    JorvPortalShot& shot = s.play.jorvShot;
    LevelData& level = s.world.level;
    const bool client = s.frame.client != nullptr;
    const bool home = shot.returnHome;
    DimId target;
    glm::vec3 dest;
    PocketSwap swap;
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
        const DimId from = s.world.activeDim;
        const glm::vec3 at = s.world.player.pos;
        if (!client && !makePocket(s, swap, dest))
            return;
        if (from != DimId::JorvPocket)
            storeJorvReturn(level, static_cast<int32_t>(from), at, portal.normal);
    }
    if (!travelToDimension(s, target, dest, client, 0, false)) {
        // A trip that never started leaves the old way home in place.
        level.jorvReturnValid = returnBefore.valid;
        level.jorvReturnDim = returnBefore.dim;
        level.jorvReturnX = returnBefore.x;
        level.jorvReturnY = returnBefore.y;
        level.jorvReturnZ = returnBefore.z;
        undoPocket(s, swap);
        return;
    }
    s.play.lastPocketCrossing = s.world.now;
    if (target == DimId::JorvPocket) {
        if (const Dimension* d = currentDimension(s.world); d != nullptr && d->generator().jorvGenome())
            s.chat.addLine("[JORV] " + d->generator().jorvGenome()->describe());
    }
    s.audio.play(SoundId::PortalWhoosh, 0.8f);
    shot.reset();
    if (client) {
        // The host transfers the player; its answer is matched to this point.
        s.play.jorvArrival = dest;
        s.hostState.client.arrival = {true, s.world.player.vel};
        return;
    }
    keepAside(s, swap);
    s.world.player.pos = dest;
    s.world.player.onGround = false;
    s.world.player.syncCamera();
    if (s.controller)
        s.controller->launchPortalMomentum(s.world.player.vel);
    if (!home)
        openJorvHomePortal(s, dest, s.world.level.jorvPocketSeed);
}

} // namespace

void jorvShotStep(Session& s)
{
    JorvPortalShot& shot = s.play.jorvShot;
    Dimension* d = currentDimension(s.world);
    const Player& p = s.world.player;
    const glm::vec3 centre = p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
    const glm::vec3 before = s.play.lastJorvCentre;
    s.play.lastJorvCentre = centre;
    if (d == nullptr || shot.opening.dim != static_cast<int32_t>(d->id))
        return;
    if (shot.tick(d->world, s.world.stepLength))
        s.audio.play3D(SoundId::JorvPortalSplash, shot.opening.center, 0.9f);
    else if (shot.flying)
        s.particles.spawnBurst(shot.position, glm::vec3(0.3f, 1.0f, 0.4f), 3, 0.6f);
    const PortalOpening& portal = shot.opening;
    if (!portal.open || !jorvCrossingReady(portal.openT, s.world.now, s.play.lastPocketCrossing))
        return;
    float t = 0.0f;
    if (portalCrossed(portal, before, centre, t))
        cross(s, portal);
}

} // namespace tevak2
